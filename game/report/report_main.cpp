// trivane-report: reads the session and trial logs and writes the results page beside them.
// Usage: trivane-report [LOG_DIRECTORY]   (default: session_logs beside the program)
#include <cstdio>
#include <filesystem>

#include "game/platform/platform_utils.h"
#include "game/report/report_page.h"
#include "shared/shared_session_logger.h"

int main(int argc, char** argv) {
    const std::filesystem::path log_dir = argc > 1 ? std::filesystem::path(argv[1]) : game_log_dir();
    const auto written = write_report(log_dir);
    if (!written) {
        std::fprintf(stderr, "trivane-report: cannot write the report in %s\n", log_dir.string().c_str());
        return 1;
    }
    std::printf("%s\n", written->string().c_str());
    return 0;
}
