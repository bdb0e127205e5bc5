// The page's charts of every session: accuracy, perseverative errors and the recovery after a change.
#pragma once

#include <sstream>
#include <vector>

#include "report/logs/report_data.h"

// The marks of the charts; a session's own marks only when the charts show one point per session.
void reference_legend(std::ostringstream& out, bool per_session);

// The charts of every session with the simulated players' lines and their legends, each chart
// with its heading in one group that print keeps on one page. The lines join only the sessions of
// a whole level or more; the short ones are named under the chart. A chart without a point is
// left out with one line that says why.
void charts(std::ostringstream& out, const std::vector<SessionSummary>& sessions);
