// The results page's files: where they go, written whole, from the logs of a folder.
#include "report/report_page.h"

#include <system_error>
#include <vector>

#include "game/log_format/trial_record.h"
#include "report/logs/log_snapshot.h"
#include "report/logs/report_data.h"
#include "report/page/index_page.h"
#include "report/page/player_page.h"
#include "shared/durable_file.h"
#include "shared/log_files.h"
#include "shared/system_session_clock.h"

std::string build_report_html(std::string_view sessions_csv, std::string_view trials_csv) {
    LogSources sources;
    sources.sessions.push_back({{}, sessions_csv, 1});
    sources.trials.push_back({{}, trials_csv, guess_trial_log_version(trials_csv)});
    return report_html(read_report_data(sources));
}

std::filesystem::path report_path(const std::filesystem::path& log_dir, std::string_view game_key) {
    return log_dir / report_index_file_name(game_key);
}

std::filesystem::path player_report_path(const std::filesystem::path& log_dir, std::string_view game_key,
                                         const std::string& code) {
    // Codes are read in capitals and digits alone, so no two codes share a name even on a disk
    // that does not tell capitals from small letters; a name with a hyphen is one no code takes.
    const std::string name = code.empty() ? std::string("no-code") : player_code(code).value_or(code);
    return log_dir / (std::string(game_key) + "_report_" + name + ".html");
}

std::string report_html_from_dir(const std::filesystem::path& log_dir, std::string_view game_key) {
    LogTree tree = find_log_tree(log_dir, game_key);
    hold_log_files(tree.sources);
    const ReportData data = read_report_tree(tree, SystemSessionClock().local_now());
    return report_book_html(data, player_reports(data, tree.sources.trials));
}

std::optional<std::filesystem::path> write_report(const std::filesystem::path& log_dir, std::string_view game_key) {
    LogTree tree = find_log_tree(log_dir, game_key);
    hold_log_files(tree.sources);
    return write_report_page(log_dir, read_report_tree(tree, SystemSessionClock().local_now()), tree.sources.trials,
                             game_key);
}

std::optional<std::filesystem::path> write_report_page(const std::filesystem::path& log_dir, const ReportData& data,
                                                       const std::vector<LogSource>& trials,
                                                       std::string_view game_key) {
    std::error_code error;
    std::filesystem::create_directories(log_dir, error);
    const std::vector<PlayerReport> players = player_reports(data, trials);
    // Written aside and moved over, so an open page is never seen half written; the players'
    // pages first, so the index never links to a page not yet there.
    for (const PlayerReport& player : players) {
        if (!replace_file(player_report_path(log_dir, game_key, player.code), player_report_html(player))) {
            return std::nullopt;
        }
    }
    const std::string html =
        players.empty() ? report_html(data) : report_index_html(data, players, [&](const std::string& code) {
            return player_report_path(log_dir, game_key, code).filename().string();
        });
    const std::filesystem::path target = report_path(log_dir, game_key);
    if (!replace_file(target, html)) return std::nullopt;
    return target;
}
