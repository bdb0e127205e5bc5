// Which folders of logs trivane-report reads and where its page goes, from the command line or,
// where it names none, from the game's own folders.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "game/content/constants.h"
#include "report/report_command_line.h"

// The log folder, and after it the other folder when it holds logs of the game; nothing is
// created, and a fallback that is the log folder itself is read once.
std::vector<std::filesystem::path> own_log_folders(const std::filesystem::path& log_dir,
                                                   const std::optional<std::filesystem::path>& fallback,
                                                   std::string_view game_key = GAME_KEY);

// The folders given, else the game's: game_log_dir() and game_fallback_log_dir().
std::vector<std::filesystem::path> log_folders_of(const ReportCommand& command);

// --pages, else beside the first folder given, else `results` in the user's data folder (never
// in the game's session_logs, which a carer may sync elsewhere); nothing where there is none.
std::optional<std::filesystem::path> pages_folder_of(const ReportCommand& command);
