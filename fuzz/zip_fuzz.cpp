// libFuzzer target: a zip in a log tree (a browser's export) read as trivane-report reads it,
// within the zip bounds, and the logs found in it read as the report reads them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "report/logs/log_tree.h"
#include "report/logs/report_data.h"
#include "report/report_zips.h"
#include "shared/local_date_time.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ZipBudget budget;
    const LogTree tree =
        read_log_zip(std::string_view(reinterpret_cast<const char*>(data), size), "export.zip", budget);
    read_report_tree(tree, LocalDateTime{2030, 1, 1, 0, 0, 0});
    return 0;
}
