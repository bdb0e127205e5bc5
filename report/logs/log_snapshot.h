// What one log gives every pass over it: its file held open and read up to the size it had when
// opened, or bytes already read (a zip's entry), so that a file a sync tool replaces while the
// report runs reads the same in every pass.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "report/logs/log_sources.h"
#include "shared/regular_file.h"

// The bytes that a log source's every pass reads.
struct LogSnapshot {
    // The file, held open; empty for bytes already read.
    std::optional<RegularFile> file;
    // The bytes, when there is no file.
    std::string bytes;
};

// Files held open at most, far below any system's limit of open files, so that the pages and the
// export can still be written; a tree of more log files than this holds its first ones.
inline constexpr std::size_t MAX_HELD_LOG_FILES = 512;

// Holds the files of `sources` open, each opened once, so that every later pass reads what the
// first did. A file that cannot be opened now (gone), or past MAX_HELD_LOG_FILES, stays unheld
// and is opened again by each pass, as a regular file only.
void hold_log_files(LogSources& sources);
