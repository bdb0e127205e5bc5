// libFuzzer target: a zip in a log tree (a browser's export) unpacked as trivane-report unpacks
// it, and the logs taken out of it read as the report reads them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "report/logs/log_tree.h"
#include "report/logs/report_data.h"
#include "report/report_zips.h"
#include "shared/local_date_time.h"

namespace {

// A folder of this process's own that holds the zip being read, removed when the process ends.
struct WorkFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("trivane-zip-fuzz-" + std::to_string(getpid()));
    WorkFolder() { std::filesystem::create_directories(path); }
    ~WorkFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::filesystem::path& work_folder() {
    static const WorkFolder folder;
    return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path zip = work_folder() / "export.zip";
    {
        std::ofstream out(zip, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    LogTree tree;
    tree.zips.push_back(LogZip{zip, "export.zip"});
    const UnpackedZips unpacked(tree);
    read_report_tree(tree, LocalDateTime{2030, 1, 1, 0, 0, 0});
    return 0;
}
