// Which sessions the trend lines join: those that started at the first level and answered at least
// a whole level's cards.
#pragma once

#include <cstddef>
#include <vector>

#include "report/logs/report_data.h"

// The cards of the first level, which every session starts with.
std::size_t first_level_cards();

// Whether a session from the first level stopped before a whole level's cards: its few answers say
// too little to be joined into a line with whole games, so the page lists it apart.
bool short_session(const SessionSummary& s);

// The sessions that the trend lines join, oldest first: every session but the short ones and those
// that took a stopped one up again, which skipped the levels before theirs.
std::vector<SessionSummary> trend_sessions(const std::vector<SessionSummary>& sessions);
