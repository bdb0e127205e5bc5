#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/local_date_time.h"

// An open session as far as it has gone: what its row would hold if it ended now. Kept on
// disk while the session runs, so that a session whose program was killed still gets its row.
struct SessionJournal {
    // When the session started (local time).
    LocalDateTime started_at;
    // When these values were taken (local time): the row's ended_at.
    LocalDateTime updated_at;
    // Whole seconds from the start to updated_at, on the monotonic clock.
    long long duration_seconds = 0;
    // The session's text values (the language), by name.
    std::vector<std::pair<std::string, std::string>> metadata;
    // The session's counters, by name.
    std::vector<std::pair<std::string, long long>> metrics;
    // Session rows (each with its line end) that no folder has taken yet: those of this session
    // once it has ended, or of sessions before it, kept here so a kill loses none of them.
    std::vector<std::string> held_rows;
};

// The journal as text: a first line naming the format, then one `name=value` line each (a held
// row as `held=<row>`).
std::string journal_text(const SessionJournal& journal);
// The journal that journal_text wrote; nothing when the text is not a whole journal.
std::optional<SessionJournal> parse_journal(std::string_view text);

// Writes the journal to `file` whole or not at all (a synced temporary file renamed over it).
bool write_journal(const std::filesystem::path& file, const SessionJournal& journal);
// The journal in `file`; nothing when there is none or it cannot be read.
std::optional<SessionJournal> read_journal(const std::filesystem::path& file);
