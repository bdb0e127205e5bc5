// trivane-report: reads the session and trial logs in the folders given and every folder and zip
// below them (one device's logs each) and writes the results page in the first (or with --pages
// into DIR), or with --export a Psych-DS dataset of them into DIR; --open then opens what it
// wrote in the web browser. With no folder it reads the game's log folder and its fallback folder
// and writes the page into `results` in the user's data folder.
// Usage: trivane-report [--export DIR | --pages DIR] [--open] [LOG_DIRECTORY...]
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/platform/platform_utils.h"
#include "report/export/dataset_files.h"
#include "report/logs/log_snapshot.h"
#include "report/logs/log_tree.h"
#include "report/logs/log_trees.h"
#include "report/logs/report_data.h"
#include "report/page_opener.h"
#include "report/report_command_line.h"
#include "report/report_folders.h"
#include "report/report_page.h"
#ifdef TRIVANE_HAVE_LIBZIP
#include "report/report_zips.h"
#endif
#include "shared/system_session_clock.h"

namespace {

// Opens what was written when asked; a page that cannot be opened is still written (status 1).
int opened(const std::filesystem::path& written, bool open) {
    if (!open || open_in_browser(written)) return 0;
    std::fprintf(stderr, "trivane-report: wrote %s but could not open it in a web browser\n", written.string().c_str());
    return 1;
}

int export_to(const std::filesystem::path& out_dir, const std::vector<std::filesystem::path>& log_dirs, bool open) {
    // Every session once, its rows joined from all the folders; each file held open once, so
    // that both tables come from the same bytes even if a file is replaced.
    LogTree tree = find_log_trees(log_dirs);
    hold_log_files(tree.sources);
    const ExportResult result = export_log_tree(tree, out_dir);
    if (!result.error.empty()) {
        std::fprintf(stderr, "trivane-report: %s\n", result.error.c_str());
        return 1;
    }
    std::printf("%s\n%zu sessions, %zu trial rows, %d trial lines skipped\n", out_dir.string().c_str(),
                result.sessions, result.trial_rows, result.skipped_trial_lines);
    std::fflush(stdout);
    return opened(out_dir, open);
}

int write_page(const std::vector<std::filesystem::path>& log_dirs, const std::optional<std::filesystem::path>& pages_dir,
               bool open) {
    if (!pages_dir) {
        std::fputs("trivane-report: there is no user data folder for the page; give --pages DIR\n", stderr);
        return 1;
    }
    LogTree tree = find_log_trees(log_dirs);
#ifdef TRIVANE_HAVE_LIBZIP
    // A browser's export of its logs, dropped into the tree as a zip, is read as one more folder.
    add_zipped_logs(tree);
#endif
    // Every pass over the logs (the sums, the players' newest answers) reads the same bytes.
    hold_log_files(tree.sources);
    const ReportData data = read_report_tree(tree, SystemSessionClock().local_now());
    const auto written = write_report_page(*pages_dir, data, tree.sources.trials);
    if (!written) {
        std::fprintf(stderr, "trivane-report: cannot write the report in %s\n", pages_dir->string().c_str());
        return 1;
    }
    std::printf("%s\n%s\n", written->string().c_str(), read_summary_line(data).c_str());
    std::fflush(stdout);
    return opened(*written, open);
}

}  // namespace

int main(int argc, char** argv) {
    // The command line is answered before the log folder is chosen, which may create it.
    const ReportCommand command = report_command_from_args(argc, argv);
    switch (command.action) {
        case ReportCommand::Action::Help:
            std::fputs(report_help_text().c_str(), stdout);
            return 0;
        case ReportCommand::Action::Version:
            std::printf("trivane-report %s\n", app_version().c_str());
            return 0;
        case ReportCommand::Action::Refuse:
            std::fprintf(stderr, "trivane-report: %s\n%s", command.error.c_str(), report_usage_line().c_str());
            return 2;
        case ReportCommand::Action::Export:
            return export_to(command.export_dir, log_folders_of(command), command.open);
        case ReportCommand::Action::Page:
            break;
    }
    return write_page(log_folders_of(command), pages_folder_of(command), command.open);
}
