// The few plain sentences a family reads first: how often the player played, and how the
// accuracy of the newest whole sessions went.
#pragma once

#include <cstddef>
#include <sstream>
#include <vector>

#include "report/logs/report_data.h"

// How many sessions began in the four weeks (28 days) up to the newest session's day.
std::size_t sessions_in_last_four_weeks(const std::vector<SessionSummary>& sessions);

// The summary: the sessions of the last four weeks of the data, the newest whole session's
// accuracy beside the whole session before it (a change within measurement error said as none),
// and how far one game's accuracy moves by itself; nothing without sessions.
void family_summary(std::ostringstream& out, const std::vector<SessionSummary>& sessions);
