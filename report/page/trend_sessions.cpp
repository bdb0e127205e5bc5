// Which sessions the trend lines join: those that started at the first level and answered at least
// a whole level's cards.
#include "report/page/trend_sessions.h"

#include "game/content/levels.h"
#include "report/page/page_parts.h"

std::size_t first_level_cards() {
    const LevelConfig first = get_level_config(0);
    return static_cast<std::size_t>(first.runs * first.run_length);
}

bool short_session(const SessionSummary& s) { return !resumed(s) && s.cards < first_level_cards(); }

std::vector<SessionSummary> trend_sessions(const std::vector<SessionSummary>& sessions) {
    std::vector<SessionSummary> trend;
    for (const SessionSummary& s : sessions) {
        if (!short_session(s) && !resumed(s)) trend.push_back(s);
    }
    return trend;
}
