// trivane-report: reads the session and trial logs in a folder and every folder and zip below it
// (one device's logs each) and writes the results page in that folder, or with --export a
// Psych-DS dataset of them into DIR.
// Usage: trivane-report [LOG_DIRECTORY]
//        trivane-report --export DIR [LOG_DIRECTORY]   (default: session_logs beside the program)
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "game/platform/platform_utils.h"
#include "report/export/dataset_files.h"
#include "report/logs/log_tree.h"
#include "report/logs/report_data.h"
#include "report/report_page.h"
#ifdef TRIVANE_HAVE_LIBZIP
#include "report/report_zips.h"
#endif
#include "shared/system_session_clock.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: trivane-report [LOG_DIRECTORY]\n"
                         "       trivane-report --export DIR [LOG_DIRECTORY]\n");
    return 2;
}

int export_to(const std::filesystem::path& out_dir, const std::filesystem::path& log_dir) {
    const ExportResult result = export_dataset(log_dir, out_dir);
    if (!result.error.empty()) {
        std::fprintf(stderr, "trivane-report: %s\n", result.error.c_str());
        return 1;
    }
    std::printf("%s\n%zu sessions, %zu trial rows, %d trial lines skipped\n", out_dir.string().c_str(),
                result.sessions, result.trial_rows, result.skipped_trial_lines);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--export") {
        if (argc < 3 || argc > 4) return usage();
        return export_to(argv[2], argc > 3 ? std::filesystem::path(argv[3]) : game_log_dir());
    }
    const std::filesystem::path log_dir = argc > 1 ? std::filesystem::path(argv[1]) : game_log_dir();
    LogTree tree = find_log_tree(log_dir);
#ifdef TRIVANE_HAVE_LIBZIP
    // A browser's export of its logs, dropped into the tree as a zip, is read as one more folder.
    const UnpackedZips zips(tree);
#endif
    const ReportData data = read_report_tree(tree, SystemSessionClock().local_now());
    const auto written = write_report_page(log_dir, data, tree.sources.trials);
    if (!written) {
        std::fprintf(stderr, "trivane-report: cannot write the report in %s\n", log_dir.string().c_str());
        return 1;
    }
    std::printf("%s\n%s\n", written->string().c_str(), read_summary_line(data).c_str());
    return 0;
}
