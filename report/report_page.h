#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/constants.h"

#include "report/logs/report_data.h"

// The whole results page, self-contained, from the texts of the two files (either may be empty;
// the trial log's version is read from its header).
std::string build_report_html(std::string_view sessions_csv, std::string_view trials_csv);

// The whole results page from what the readers kept of the logs.
std::string report_html(const ReportData& data);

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

// One player's part of the logs: the sessions whose trial rows name the code, as the report
// reads them, with the newest one's answers.
struct PlayerReport {
    // The player's code; empty for the sessions that name none.
    std::string code;
    // Those sessions (and the future-dated ones) with the newest one's answers card by card.
    ReportData data;
};

// Each player's part of the logs, by code; empty when no session names a player (the report is
// then the one page of all). The newest session of each player is read again from `trials`
// for its answers, unless it is the newest of all.
std::vector<PlayerReport> player_reports(const ReportData& data, const std::vector<LogSource>& trials);

// One player's page, as a family reads it: the charts, the measures and the newest session's
// answers of that player only, laid out for A4 paper.
std::string player_report_html(const PlayerReport& player);

// The index of a report of several players: each with the sessions, the last played and the
// trend of the headline measures, linked by `link` (the code to an address); the devices, the
// future-dated sessions and the files read.
std::string report_index_html(const ReportData& data, const std::vector<PlayerReport>& players,
                              const std::function<std::string(const std::string&)>& link);

// One page of all: the index with in-page links, then each player's page, each starting a
// printed sheet; the plain page of all when `players` is empty (the browser's results page).
std::string report_book_html(const ReportData& data, const std::vector<PlayerReport>& players);

// Where write_report puts a player's page: `<game key>_report_<code>.html` (`_none` for the
// sessions without a code) beside the index.
std::filesystem::path player_report_path(const std::filesystem::path& log_dir, std::string_view game_key,
                                         const std::string& code);
