// Writing the logs as a Psych-DS dataset: its folder, its two tables and its description.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/content/constants.h"
#include "report/logs/log_tree.h"

// The trials table's path inside an export.
inline constexpr std::string_view EXPORT_TRIALS_FILE = "data/study-trivane_table-trials_data.csv";
// The sessions table's path inside an export.
inline constexpr std::string_view EXPORT_SESSIONS_FILE = "data/study-trivane_table-sessions_data.csv";
// The dataset's description inside an export.
inline constexpr std::string_view EXPORT_DESCRIPTION_FILE = "dataset_description.json";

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

// Writes the logs of `tree` into out_dir as export_dataset does; its sources should be held
// (hold_log_files) so that both tables come from the same bytes.
ExportResult export_log_tree(const LogTree& tree, const std::filesystem::path& out_dir);
