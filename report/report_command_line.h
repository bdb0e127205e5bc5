#pragma once

// trivane-report's command line: the page or the dataset, the folders of logs, the page's own
// folder, --open, and --help, --version and a refused argument, which the program answers
// without reading a log.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the command line asks trivane-report to do.
struct ReportCommand {
    // Write the results page or the dataset, print the help or the version, or refuse.
    enum class Action { Page, Export, Help, Version, Refuse };
    // What to do.
    Action action = Action::Page;
    // The folders of logs given, read as one tree; none for the game's own (game_log_dir and
    // its fallback folder).
    std::vector<std::filesystem::path> log_dirs;
    // Where the dataset goes (Export only).
    std::filesystem::path export_dir;
    // --pages: the folder the page goes into instead of the folder of logs (Page only).
    std::optional<std::filesystem::path> pages_dir;
    // --open: what was written is opened in the system's web browser.
    bool open = false;
    // Why the command line was refused, one line without the program's name (Refuse only).
    std::string error;
};

// The command line read in order: --help or -h and --version answer at once; --export and
// --pages take the next argument (or the text after "=") as their folder, and refuse each other;
// folders of logs may stand anywhere, as many as given; the first unknown option refuses it.
ReportCommand report_command_from_args(int argc, const char* const* argv);

// The one line of usage, ended by a line break.
std::string report_usage_line();
// The usage and a line for each option and argument, as --help prints them.
std::string report_help_text();
