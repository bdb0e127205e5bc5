// trivane-report's command line: the page, its folder, the dataset, --open, and what is answered
// or refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "report/report_command_line.h"

namespace {

using Action = ReportCommand::Action;

ReportCommand read(const std::vector<const char*>& args) {
    return report_command_from_args(static_cast<int>(args.size()), args.data());
}

}  // namespace

// Every form the program takes: the folders of logs (none, one or several) and --open in any
// order, the export's folder and the page's after their option or its "=".
TEST(ReportCommandLine, the_folders_the_export_the_pages_and_open_are_read_in_any_order) {
    struct Case {
        std::vector<const char*> args;
        Action action;
        std::vector<std::filesystem::path> log_dirs;
        std::filesystem::path export_dir;
        bool open;
        std::optional<std::filesystem::path> pages_dir = std::nullopt;
    };
    const std::vector<Case> cases{
        {{"trivane-report"}, Action::Page, {}, "", false},
        {{"trivane-report", "logs"}, Action::Page, {"logs"}, "", false},
        {{"trivane-report", "--open"}, Action::Page, {}, "", true},
        {{"trivane-report", "logs", "--open"}, Action::Page, {"logs"}, "", true},
        {{"trivane-report", "logs", "--open", "기록", "more"}, Action::Page, {"logs", "기록", "more"}, "", true},
        {{"trivane-report", "--export", "out"}, Action::Export, {}, "out", false},
        {{"trivane-report", "--export", "out", "logs"}, Action::Export, {"logs"}, "out", false},
        {{"trivane-report", "logs", "--export=out", "--open"}, Action::Export, {"logs"}, "out", true},
        {{"trivane-report", "a", "--export", "out", "b"}, Action::Export, {"a", "b"}, "out", false},
        {{"trivane-report", "--pages", "결과", "logs"}, Action::Page, {"logs"}, "", false, "결과"},
        {{"trivane-report", "--open", "--pages=results"}, Action::Page, {}, "", true, "results"},
    };
    for (const Case& c : cases) {
        const ReportCommand command = read(c.args);
        ASSERT_EQ(command.action, c.action) << c.args.back() << ": " << command.error;
        EXPECT_EQ(command.log_dirs, c.log_dirs) << c.args.back();
        EXPECT_EQ(command.export_dir, c.export_dir) << c.args.back();
        EXPECT_EQ(command.open, c.open) << c.args.back();
        EXPECT_EQ(command.pages_dir, c.pages_dir) << c.args.back();
    }
}

// The help and the version answer at once; an unknown option or a missing folder is refused with its reason, never taken for a folder to write into.
TEST(ReportCommandLine, help_and_version_are_answered_and_a_bad_argument_is_refused) {
    struct Case {
        std::vector<const char*> args;
        Action action;
        std::string error;
    };
    const std::vector<Case> cases{
        {{"trivane-report", "--help"}, Action::Help, ""},
        {{"trivane-report", "-h"}, Action::Help, ""},
        {{"trivane-report", "logs", "--version"}, Action::Version, ""},
        {{"trivane-report", "--bogus", "--help"}, Action::Refuse, "unknown option --bogus"},
        {{"trivane-report", "-"}, Action::Refuse, "unknown option -"},
        {{"trivane-report", "--export"}, Action::Refuse, "--export needs a folder"},
        {{"trivane-report", "--export="}, Action::Refuse, "--export needs a folder"},
        {{"trivane-report", "--export", "--open"}, Action::Refuse, "--export needs a folder"},
        {{"trivane-report", "--pages"}, Action::Refuse, "--pages needs a folder"},
        {{"trivane-report", "--pages=", "logs"}, Action::Refuse, "--pages needs a folder"},
        {{"trivane-report", "--pages", "--open"}, Action::Refuse, "--pages needs a folder"},
        {{"trivane-report", "--pages", "a", "--export", "b"}, Action::Refuse, "--pages is for the page, not with --export"},
        {{"trivane-report", "--pagesx"}, Action::Refuse, "unknown option --pagesx"},
    };
    for (const Case& c : cases) {
        const ReportCommand command = read(c.args);
        EXPECT_EQ(command.action, c.action) << c.args.back();
        EXPECT_EQ(command.error, c.error) << c.args.back();
    }
}

// The usage is one line, and the help names every option and the folder.
TEST(ReportCommandLine, the_usage_is_one_line_and_the_help_names_every_option) {
    const std::string usage = report_usage_line();
    EXPECT_EQ(usage.find('\n'), usage.size() - 1);
    const std::string help = report_help_text();
    EXPECT_TRUE(help.starts_with(usage));
    for (const char* option : {"LOG_DIRECTORY", "--export DIR", "--pages DIR", "--open", "-h, --help", "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}
