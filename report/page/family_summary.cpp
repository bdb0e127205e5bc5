// The few plain sentences a family reads first: how often the player played, and how the
// accuracy of the newest whole sessions went.
#include "report/page/family_summary.h"

#include <cmath>

#include "report/page/headline_table.h"
#include "report/page/page_parts.h"
#include "report/page/page_texts.h"
#include "report/page/trend_sessions.h"
#include "report/report_charts.h"

namespace {

// The days the summary counts back, the newest session's day among them.
constexpr long long FOUR_WEEKS = 28;

// The comparison is strict, so the newest day itself counts as one of the 28. With newest_day 100
// the bound is 72: days 73 to 100 pass and day 72 does not.
bool in_last_four_weeks(const SessionSummary& s, long long newest_day) {
    return day_number(s.started_at) > newest_day - FOUR_WEEKS;
}

// The newest whole session at or before `from` (counted from the newest), with an accuracy.
const SessionSummary* whole_before(const std::vector<SessionSummary>& sessions, std::size_t from) {
    // The test reads i before lowering it, so the session at `from` is itself left out: `from` 3
    // visits 2, 1, 0. With `from` 0 the body never runs, which keeps the unsigned index from
    // wrapping inside it.
    for (std::size_t i = from; i-- > 0;) {
        if (completed(sessions[i]) && sessions[i].measures.all.accuracy) return &sessions[i];
    }
    return nullptr;
}

// Works by pointer subtraction, so `s` must point into this very vector and not to a copy of a
// session.
std::size_t index_of(const std::vector<SessionSummary>& sessions, const SessionSummary* s) {
    return static_cast<std::size_t>(s - sessions.data());
}

// The sentence on the newest whole session's accuracy and its direction.
std::string accuracy_sentences(const std::vector<SessionSummary>& sessions) {
    // Passing the size, one past the last index, makes the search start with the newest session.
    const SessionSummary* latest = whole_before(sessions, sessions.size());
    if (!latest) return page_text(PageText::SummaryNoWhole);
    const double now = *latest->measures.all.accuracy;
    std::string text =
        page_text(PageText::SummaryAccuracy, {latest->started_at.substr(0, 10), percent(now)}) + ' ';
    // Starting from the latest session's own index excludes it, so the comparison never sets a
    // session against itself.
    const SessionSummary* before = whole_before(sessions, index_of(sessions, latest));
    if (!before) return text + page_text(PageText::SummaryNoBefore);
    const double then = *before->measures.all.accuracy;
    const std::string date = before->started_at.substr(0, 10);
    // The sign comes from the unrounded difference, so two accuracies can print as different
    // percentages and still be reported as no change.
    const int sign = change_sign(Headline::Accuracy, now - then);
    if (sign == 0) return text + page_text(PageText::SummaryNoChange, {date, percent(then)});
    // Percentage points, rounded from the raw difference rather than from the two printed values.
    // For 0.804 after 0.716 the text shows 80% and 72%, but the size is 9, from 8.8.
    const std::string size = fixed(std::abs(now - then) * 100, 0);
    return text + page_text(sign > 0 ? PageText::SummaryHigher : PageText::SummaryLower, {date, percent(then), size});
}

}  // namespace

std::size_t sessions_in_last_four_weeks(const std::vector<SessionSummary>& sessions) {
    if (sessions.empty()) return 0;
    // The window is anchored to the data and not to today's date, so an old log gives the same
    // count whenever the page is made. It needs the sessions ordered with the newest last.
    const long long newest_day = day_number(sessions.back().started_at);
    std::size_t n = 0;
    for (const SessionSummary& s : sessions) n += in_last_four_weeks(s, newest_day) ? 1 : 0;
    return n;
}

void family_summary(std::ostringstream& out, const std::vector<SessionSummary>& sessions) {
    if (sessions.empty()) return;
    const long long newest_day = day_number(sessions.back().started_at);
    std::size_t short_ones = 0;
    for (const SessionSummary& s : sessions) {
        // Uses the same window as sessions_in_last_four_weeks, so the short sessions are a subset
        // of the total printed before them.
        if (in_last_four_weeks(s, newest_day) && short_session(s)) ++short_ones;
    }
    out << "<section class=\"summary\">\n<h2>" << page_text(PageText::SummaryHeading) << "</h2>\n<p>"
        << page_text(PageText::SummarySessions, {sessions.back().started_at.substr(0, 10),
                                                 std::to_string(sessions_in_last_four_weeks(sessions))});
    if (short_ones > 0) out << ' ' << page_text(PageText::SummaryShortSessions, {std::to_string(short_ones)});
    out << "</p>\n<p>" << accuracy_sentences(sessions) << "</p>\n<p class=\"summary-caution\">"
        << page_text(PageText::SummaryCaution, {percent(headline_precision(Headline::Accuracy).sd)}) << "</p>\n</section>\n";
}
