// Reading again the answers of a few sessions, card by card, from the trial logs.
#include "report/logs/trial_series.h"

#include <utility>

std::map<std::string, std::vector<TrialRecord>> read_trial_series(const std::vector<LogSource>& trials,
                                                                  const std::set<std::string>& session_ids) {
    std::map<std::string, std::vector<TrialRecord>> series;
    if (session_ids.empty()) return series;
    std::map<std::string, std::map<int, TrialRecord>> rows;
    for_each_trial_row(trials, [&](const TrialRecord& row, int) {
        // emplace leaves an entry that is already there, so when trial 7 comes twice for one
        // session the row read first stays. The inner map's key puts the trials in ascending
        // order, whatever order the sources gave them in.
        if (session_ids.count(row.session_id) > 0) rows[row.session_id].emplace(row.trial, row);
    });
    // A session that was asked for but has no row never got an entry in rows, so it is absent from
    // the result rather than mapped to an empty list.
    for (auto& [id, by_trial] : rows) {
        std::vector<TrialRecord>& answers = series[id];
        for (auto& [trial, row] : by_trial) answers.push_back(std::move(row));
    }
    return series;
}
