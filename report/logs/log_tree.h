// Finding the logs: the log files of a game in one folder, or in every folder of a tree (one a
// device), sync-conflict copies counted and passed over, zip files listed for a reader of zips.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "game/content/constants.h"
#include "report/logs/log_sources.h"

// The session file and every trial log version in log_dir with their numbered siblings, those
// that exist.
LogSources find_log_files(const std::filesystem::path& log_dir, std::string_view game_key = GAME_KEY);

// The place of a log file of the game among its folder's by its name: the trial log's version (0
// for the session file) and its number among its numbered siblings (1 for the file itself);
// nothing for a name that is no log file of the game.
std::optional<std::pair<int, int>> log_file_place(const std::string& name, std::string_view game_key = GAME_KEY);

// What a file-sync tool puts in the name of a conflict copy (Syncthing's
// `<name>.sync-conflict-<date>-<time>-<device><extension>`); such a file is not read.
inline constexpr std::string_view SYNC_CONFLICT_MARK = ".sync-conflict-";

// A folder of the tree that holds log files of the game: the logs of one device.
struct LogFolder {
    // The folder, as reached from the tree's top.
    std::filesystem::path path;
    // Its path relative to the tree's top with forward slashes, "." for the top itself.
    std::string relative;
    // The device: the id in the folder's device id file, else `relative`.
    std::string device;
};

// A zip file found in the tree, such as a browser's export of its logs.
struct LogZip {
    // The file.
    std::filesystem::path file;
    // Its path relative to the tree's top with forward slashes.
    std::string relative;
};

// Every log file of a game found under one folder, at any depth.
struct LogTree {
    // The folders that hold log files, in the order of their relative paths.
    std::vector<LogFolder> folders;
    // Their files in the order each folder's are read, each marked with its folder.
    LogSources sources;
    // Conflict copies of the game's log files left by a file-sync tool: counted, not read.
    int conflict_copies = 0;
    // Zip files, listed for a reader that can open them; their contents are not in `sources`.
    std::vector<LogZip> zips;
    // Folders below the top that could not be entered (a path past the system's limit, no
    // permission): counted, not read.
    int unread_folders = 0;
    // Entries of zips that were log files but were not read: too large, packed past the ratio a
    // log reaches, or past what one zip or the whole tree may unpack.
    int skipped_zip_entries = 0;
};

// The session files and trial logs of every version, numbered siblings included, in root and in
// every folder below it, each folder being one device's logs. Links to folders are not followed
// (one may lead back up the tree); a folder that cannot be entered is counted and passed over.
LogTree find_log_tree(const std::filesystem::path& root, std::string_view game_key = GAME_KEY);

// Adds another tree's folders, files and counts (the contents of zips) after the tree's own.
void add_log_tree(LogTree& tree, LogTree more);

