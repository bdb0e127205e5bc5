// The results page's files: where they go, written whole, from the logs of a folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/constants.h"

#include "report/logs/report_data.h"
#include "report/page/player_reports.h"

// The whole results page, self-contained, from the texts of the two files (either may be empty;
// the trial log's version is read from its header).
std::string build_report_html(std::string_view sessions_csv, std::string_view trials_csv);

// The results page from the game's logs (the session file, every trial log version) in log_dir
// and every folder below it, a missing one counting as empty, dated against the system's clock;
// the page that write_report saves and that the browser build hands to its page.
std::string report_html_from_dir(const std::filesystem::path& log_dir, std::string_view game_key = GAME_KEY);

// Where write_report puts the page: `<game key>_report.html` in log_dir.
std::filesystem::path report_path(const std::filesystem::path& log_dir, std::string_view game_key);

// Reads both logs in log_dir (a missing one counts as empty) and writes the page beside them;
// the page's path, or nothing when it could not be written. The logs are only read.
std::optional<std::filesystem::path> write_report(const std::filesystem::path& log_dir,
                                                  std::string_view game_key = GAME_KEY);

// Writes the page of `data` in log_dir, where write_report puts it: the page of all, or, when
// sessions name players, an index there and each player's page beside it (the newest sessions'
// answers read again from `trials`); the index's path, or nothing when a page could not be written.
std::optional<std::filesystem::path> write_report_page(const std::filesystem::path& log_dir, const ReportData& data,
                                                       const std::vector<LogSource>& trials,
                                                       std::string_view game_key = GAME_KEY);

// Where write_report puts a player's page: `<game key>_report_<code>.html` beside the index, the
// code in capitals as the logs read it (`_no-code`, a name no code can take in any case, for the
// sessions without a code).
std::filesystem::path player_report_path(const std::filesystem::path& log_dir, std::string_view game_key,
                                         const std::string& code);
