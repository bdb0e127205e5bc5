// Each player's part of the logs: their sessions, with their newest one's answers.
#include "report/page/player_reports.h"

#include <map>
#include <set>
#include <utility>

#include "report/logs/trial_series.h"

std::vector<PlayerReport> player_reports(const ReportData& data, const std::vector<LogSource>& trials) {
    std::map<std::string, PlayerReport> by_code;
    for (const SessionSummary& s : data.sessions) {
        PlayerReport& player = by_code[s.player];
        player.code = s.player;
        player.data.sessions.push_back(s);
    }
    if (by_code.empty() || (by_code.size() == 1 && by_code.begin()->first.empty())) return {};
    for (const SessionSummary& s : data.future_sessions) {
        if (by_code.count(s.player) > 0) by_code[s.player].data.future_sessions.push_back(s);
    }
    // Each player's newest session shows its answers card by card: the newest of all sessions has
    // them in the data; any other is read again from the trial logs, all in one pass.
    const auto same = [](const SessionSummary& a, const SessionSummary& b) {
        return a.started_at == b.started_at && a.session_seq == b.session_seq && a.session_id == b.session_id;
    };
    std::set<std::string> wanted;
    for (auto& [code, player] : by_code) {
        const SessionSummary& newest = player.data.sessions.back();
        if (same(newest, data.sessions.back())) player.data.latest_trials = data.latest_trials;
        else if (!newest.session_id.empty()) wanted.insert(newest.session_id);
    }
    std::map<std::string, std::vector<TrialRecord>> series = read_trial_series(trials, wanted);
    std::vector<PlayerReport> players;
    for (auto& [code, player] : by_code) {
        const auto found = series.find(player.data.sessions.back().session_id);
        if (found != series.end()) player.data.latest_trials = std::move(found->second);
        players.push_back(std::move(player));
    }
    return players;
}
