// The folders trivane-report reads and writes, by default the game's own.
#include "report/report_folders.h"

#include "game/platform/platform_utils.h"
#include "report/logs/log_tree.h"

// Turns the parsed command line into the folders to read and the one to write to: a folder named
// there is returned as given, with no look at the disk, and the platform's defaults are asked for
// only when none is named.
std::vector<std::filesystem::path> own_log_folders(const std::filesystem::path& log_dir,
                                                   const std::optional<std::filesystem::path>& fallback,
                                                   std::string_view game_key) {
    std::vector<std::filesystem::path> folders{log_dir};
    if (!fallback || *fallback == log_dir) return folders;
    const LogSources found = find_log_files(*fallback, game_key);
    // One file of either kind is enough to add the fallback, while log_dir stays first in the list
    // even when it holds no logs.
    if (!found.sessions.empty() || !found.trials.empty()) folders.push_back(*fallback);
    return folders;
}

std::vector<std::filesystem::path> log_folders_of(const ReportCommand& command) {
    if (!command.log_dirs.empty()) return command.log_dirs;
    return own_log_folders(game_log_dir(), game_fallback_log_dir());
}

std::optional<std::filesystem::path> pages_folder_of(const ReportCommand& command) {
    if (command.pages_dir) return command.pages_dir;
    if (!command.log_dirs.empty()) return command.log_dirs.front();
    return default_results_dir();
}
