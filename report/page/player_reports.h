// Each player's part of the logs: their sessions, with their newest one's answers.
#pragma once

#include <string>
#include <vector>

#include "report/logs/report_data.h"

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
