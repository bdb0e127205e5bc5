// The page's tables of each session's measures: over all cards, by where the change came, and
// the older sessions summed by month.
#pragma once

#include <sstream>
#include <vector>

#include "report/logs/report_data.h"
#include "report/page/page_parts.h"

// Each of the newest sessions' measures over all of its cards, the newest first; its measure
// columns are those of the table of measures.
void measures_table(std::ostringstream& out, const std::vector<SessionSummary>& sessions, const StartCounts& starts);

// Each of the newest sessions' measures for the changes inside a level and those at a level's
// start, apart.
void change_kind_table(std::ostringstream& out, const std::vector<SessionSummary>& sessions,
                       const StartCounts& starts);

// The sessions before the newest TABLE_SESSIONS, summed month by month, the newest month first.
void older_months_table(std::ostringstream& out, const std::vector<SessionSummary>& sessions);
