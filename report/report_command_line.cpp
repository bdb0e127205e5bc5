// Reading trivane-report's command line into what to do.
#include "report/report_command_line.h"

#include <string_view>

namespace {

ReportCommand refused(std::string why) {
    ReportCommand command;
    command.action = ReportCommand::Action::Refuse;
    command.error = std::move(why);
    return command;
}

}  // namespace

ReportCommand report_command_from_args(int argc, const char* const* argv) {
    ReportCommand command;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        std::string_view arg(argv[i]);
        if (arg.starts_with("--export=")) {
            command.action = ReportCommand::Action::Export;
            command.export_dir = std::filesystem::path(arg.substr(9));
            if (command.export_dir.empty()) return refused("--export needs a folder");
        } else if (arg == "--export") {
            // An option after it is no folder: a dataset is never written into "--open".
            if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("-")) return refused("--export needs a folder");
            command.action = ReportCommand::Action::Export;
            command.export_dir = std::filesystem::path(argv[++i]);
        } else if (arg == "--open") {
            command.open = true;
        } else if (arg == "--help" || arg == "-h") {
            return {ReportCommand::Action::Help, {}, {}, false, {}};
        } else if (arg == "--version") {
            return {ReportCommand::Action::Version, {}, {}, false, {}};
        } else if (arg.starts_with("-")) {
            return refused("unknown option " + std::string(arg));
        } else if (command.log_dir) {
            return refused("one folder of logs at most: " + std::string(arg));
        } else {
            command.log_dir = std::filesystem::path(arg);
        }
    }
    return command;
}

std::string report_usage_line() { return "usage: trivane-report [--export DIR] [--open] [LOG_DIRECTORY]\n"; }

std::string report_help_text() {
    return report_usage_line() +
           "Writes the results page of Trivane's logs beside them (zemmik_69_trivane_report.html),\n"
           "or with --export a Psych-DS dataset of them for researchers into DIR.\n"
           "  LOG_DIRECTORY  the folder of logs, read with every folder below it; by default the\n"
           "                 folder the game writes to\n"
           "  --export DIR   write the dataset into DIR instead of the page\n"
           "  --open         open what was written in the system's web browser\n"
           "  -h, --help     print this and exit\n"
           "  --version      print the version and exit\n";
}
