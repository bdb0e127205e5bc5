/*
 * Turns each answer into a CSV line and passes it to the appender, which also holds the rows still
 * waiting to be written. start_session must come first, since it sets the start time and numbers
 * that log puts before the game's fields. Ending a session only stops logging; waiting rows stay
 * queued.
 */
#include "shared/trial_logger.h"

#include <utility>

#include "shared/csv.h"
#include "shared/log_files.h"

const std::vector<std::string>& TrialLogger::LEADING_COLUMNS() {
    static const std::vector<std::string> columns{"session_started_at", "session_seq", "trial"};
    return columns;
}

std::vector<std::string> TrialLogger::columns(const std::vector<std::string>& game_columns) {
    std::vector<std::string> all = LEADING_COLUMNS();
    all.insert(all.end(), game_columns.begin(), game_columns.end());
    return all;
}

TrialLogger::TrialLogger(std::string game_key, std::filesystem::path log_dir,
                         std::vector<std::string> game_columns, int version)
    : game_column_count_(game_columns.size()),
      appender_(log_dir / trial_log_file_name(game_key, version), csv_line(columns(game_columns))) {}

TrialLogger::~TrialLogger() { flush_pending(); }

void TrialLogger::start_session(const LocalDateTime& started_at) {
    active_ = true;
    started_at_ = started_at.iso();
    ++session_seq_;
    trial_count_ = 0;
}

void TrialLogger::end_session() { active_ = false; }

void TrialLogger::log(std::vector<std::string> game_fields) {
    if (!active_) return;
    // Counted before the append, so a row that has to wait keeps its number.
    ++trial_count_;
    // Keeps rows as wide as the header: with 4 game columns, 2 fields gain two empty ones, making
    // 3 + 4 = 7.
    game_fields.resize(game_column_count_);
    // Must stay in the order of LEADING_COLUMNS, which heads these values.
    std::vector<std::string> row{started_at_, std::to_string(session_seq_), std::to_string(trial_count_)};
    row.insert(row.end(), std::make_move_iterator(game_fields.begin()), std::make_move_iterator(game_fields.end()));
    appender_.append(csv_line(row));
}

bool TrialLogger::flush_pending() { return appender_.flush(); }

bool TrialLogger::flush_pending_into(const std::filesystem::path& dir) { return appender_.flush_into(dir); }
