// What one log gives every pass over it: its file held open and read up to the size it had when
// opened, or bytes already read (a zip's entry), so that a file a sync tool replaces while the
// report runs reads the same in every pass.
#pragma once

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

// Holds every file of `sources` open, each opened once, so that every later pass reads what the
// first did; a source whose file cannot be opened as a regular file is dropped from its list.
void hold_log_files(LogSources& sources);
