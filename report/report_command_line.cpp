// Reading trivane-report's command line into what to do.
#include "report/report_command_line.h"

#include <string_view>

namespace {

// Starts from a fresh ReportCommand, so folders and options read before the bad argument are
// dropped and the caller gets nothing but the refusal and its reason.
ReportCommand refused(std::string why) {
    ReportCommand command;
    command.action = ReportCommand::Action::Refuse;
    command.error = std::move(why);
    return command;
}

// Also a fresh command: "--export out --help" answers with Help and carries no export folder.
ReportCommand answered(ReportCommand::Action action) {
    ReportCommand command;
    command.action = action;
    return command;
}

// The folder of an option that takes one: the text after "--name=", else the next argument,
// which is no option (a dataset is never written into "--open"); nothing when there is none.
std::optional<std::filesystem::path> folder_of(std::string_view option, int argc, const char* const* argv, int& i) {
    // The caller has matched argv[i] with is_option first, so the option's name is known to stand
    // at the front. For "--export=out" the name has 8 characters, arg[8] is '=' and the folder is
    // the text from 9 on.
    const std::string_view arg(argv[i]);
    if (arg.size() > option.size() && arg[option.size()] == '=') {
        const std::string_view folder = arg.substr(option.size() + 1);
        // "--export=" is refused rather than taking the next argument as its folder.
        if (folder.empty()) return std::nullopt;
        return std::filesystem::path(folder);
    }
    // The null test comes before the string_view, which may not be built from a null pointer. A
    // folder whose name begins with "-" can still be given as "--pages=-out".
    if (i + 1 >= argc || argv[i + 1] == nullptr || std::string_view(argv[i + 1]).starts_with("-")) return std::nullopt;
    // Moves the caller's index too, so that its loop does not read the folder again as a folder of
    // logs.
    return std::filesystem::path(argv[++i]);
}

// Whether the argument is the option, alone or with "=" and its folder.
bool is_option(std::string_view arg, std::string_view option) {
    // The '=' test keeps a longer word apart: "--exports" has 's' there and ends as an unknown
    // option.
    return arg == option || (arg.starts_with(option) && arg.size() > option.size() && arg[option.size()] == '=');
}

}  // namespace

ReportCommand report_command_from_args(int argc, const char* const* argv) {
    ReportCommand command;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        std::string_view arg(argv[i]);
        if (is_option(arg, "--export")) {
            const auto folder = folder_of("--export", argc, argv, i);
            if (!folder) return refused("--export needs a folder");
            // A repeated --export replaces the folder given before it.
            command.action = ReportCommand::Action::Export;
            command.export_dir = *folder;
        } else if (is_option(arg, "--pages")) {
            command.pages_dir = folder_of("--pages", argc, argv, i);
            if (!command.pages_dir) return refused("--pages needs a folder");
        } else if (arg == "--open") {
            command.open = true;
        } else if (arg == "--help" || arg == "-h") {
            // Later arguments are not looked at: "--help --bogus" prints the help, while "--bogus
            // --help" is refused.
            return answered(ReportCommand::Action::Help);
        } else if (arg == "--version") {
            return answered(ReportCommand::Action::Version);
        } else if (arg.starts_with("-")) {
            return refused("unknown option " + std::string(arg));
        } else {
            command.log_dirs.emplace_back(arg);
        }
    }
    // The dataset has a folder of its own: a page's folder with it would go unused.
    if (command.action == ReportCommand::Action::Export && command.pages_dir) {
        // Tested after the loop, so the two options refuse each other in either order.
        return refused("--pages is for the page, not with --export");
    }
    return command;
}

std::string report_usage_line() {
    return "usage: trivane-report [--export DIR | --pages DIR] [--open] [LOG_DIRECTORY...]\n";
}

std::string report_help_text() {
    return report_usage_line() +
           "Writes the results page of Trivane's logs (zemmik_69_trivane_report.html), or with\n"
           "--export a Psych-DS dataset of them for researchers into DIR.\n"
           "  LOG_DIRECTORY  a folder of logs, read with every folder below it; several are read\n"
           "                 as one, and the page goes into the first. By default the folder the\n"
           "                 game writes to and the folder it saves rows in when that one fails\n"
           "                 (session_logs in the user's data folder, or beside the program), and\n"
           "                 the page goes into results in the user's data folder\n"
           "  --pages DIR    write the page (the index and each player's page) into DIR\n"
           "  --export DIR   write the dataset into DIR instead of the page\n"
           "  --open         open what was written in the system's web browser\n"
           "  -h, --help     print this and exit\n"
           "  --version      print the version and exit\n";
}
