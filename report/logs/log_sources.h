// Which log files the report reads: one source (a file, or a text in memory) and a game's list.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

struct LogSnapshot;

// One log file to read line by line, or a text already in memory.
struct LogSource {
    // The file to read; empty for a text in memory.
    std::filesystem::path file;
    // The text, when there is no file.
    std::string_view text;
    // The trial log's version to read it by (1 to TRIAL_LOG_VERSION); a session file has none.
    int version = 1;
    // The folder of the tree that holds it, as an index of LogTree::folders; 0 outside a tree.
    int folder = 0;
    // What every pass reads instead of `file` once the file is held open, or a zip's entry read
    // into memory; null until then.
    std::shared_ptr<const LogSnapshot> snapshot = nullptr;
};

// The log files of a game, in the order they are read.
struct LogSources {
    // The session file, then its numbered siblings.
    std::vector<LogSource> sessions;
    // The trial log of each version with its numbered siblings, the first version first.
    std::vector<LogSource> trials;
};
