#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/constants.h"
#include "report/report_logs.h"

// What a researcher is told of one column of an exported data file.
struct ColumnDescription {
    // The column's header name.
    std::string_view name;
    // What the column holds, in plain English.
    std::string_view description;
    // The unit of its numbers ("ms", "cards"); empty when it has none.
    std::string_view unit = {};
    // The lowest value it can hold, for a number with a known floor.
    std::optional<double> min_value = {};
    // The highest value it can hold, for a number with a known ceiling.
    std::optional<double> max_value = {};
};

// One column of the sessions table: its description and its value for one session.
struct SessionColumn {
    // The column's name and what it holds.
    ColumnDescription info;
    // The session's value as the file writes it; empty when it has none.
    std::string (*value)(const SessionSummary& session);
};

// One measure of a kind of change, written once for all cards and once more for each kind of
// change under that kind's prefix.
struct ChangeColumn {
    // The measure's name without a prefix and what it holds over all cards.
    ColumnDescription info;
    // The measure's value as the file writes it; empty when it has none.
    std::string (*value)(const ChangeMeasures& measures);
};

// The sessions table's own columns after those that repeat the trial rows' session identity.
std::span<const SessionColumn> session_columns();
// The measures written for all cards and for each kind of change.
std::span<const ChangeColumn> change_columns();

// A column of a data file as it is written: its full name and what it holds.
struct ExportColumn {
    // The header name.
    std::string name;
    // What the column holds.
    std::string description;
    // The unit of its numbers; empty when it has none.
    std::string unit;
    // The lowest value it can hold, when known.
    std::optional<double> min_value;
    // The highest value it can hold, when known.
    std::optional<double> max_value;
};

// The trials table's columns: every trial-log column of the newest version.
std::vector<ExportColumn> trial_export_columns();
// The sessions table's columns: the session's identity, its session-file facts and every measure.
std::vector<ExportColumn> session_export_columns();

// The trials table's path inside an export.
inline constexpr std::string_view EXPORT_TRIALS_FILE = "data/study-trivane_table-trials_data.csv";
// The sessions table's path inside an export.
inline constexpr std::string_view EXPORT_SESSIONS_FILE = "data/study-trivane_table-sessions_data.csv";
// The dataset's description inside an export.
inline constexpr std::string_view EXPORT_DESCRIPTION_FILE = "dataset_description.json";

// The dataset's description: JSON-LD of schema.org's Dataset naming every column of both tables.
std::string dataset_description_json();

// What an export wrote, or why it wrote nothing.
struct ExportResult {
    // Why nothing was written; empty when the export was written.
    std::string error;
    // Sessions written to the sessions table.
    std::size_t sessions = 0;
    // Rows written to the trials table.
    std::size_t trial_rows = 0;
    // Trial lines left out: damaged, or a trial number the session already had.
    int skipped_trial_lines = 0;
};

// Writes the logs in log_dir as a Psych-DS dataset into out_dir, which is created; an existing
// out_dir must be empty or an earlier export, whose files are replaced and no other file touched.
ExportResult export_dataset(const std::filesystem::path& log_dir, const std::filesystem::path& out_dir,
                            std::string_view game_key = GAME_KEY);
