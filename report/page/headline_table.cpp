// The newest session's headline measures with their measurement error, beside the session before.
#include "report/page/headline_table.h"

#include <cmath>
#include <sstream>

#include "report/measures/measure_table.h"
#include "report/page/page_parts.h"
#include "report/page/page_texts.h"
#include "report/report_charts.h"

// A value that matches no case falls through to an empty name.
const char* headline_name(Headline measure) {
    switch (measure) {
    case Headline::Accuracy: return page_text(PageText::HeadlineAccuracy);
    case Headline::PerseverativeShare: return page_text(PageText::HeadlinePerseverativeShare);
    case Headline::LoseStay: return page_text(PageText::HeadlineLoseStay);
    case Headline::NelsonErrors: return page_text(PageText::HeadlineNelsonErrors);
    case Headline::PersistedPrinciple: return page_text(PageText::HeadlinePersistedPrinciple);
    case Headline::TrialsToFirstCorrect: return page_text(PageText::HeadlineTrialsToFirstCorrect);
    }
    return "";
}

// A headline value as the page writes it: a share in percent, else a number with `decimals`.
std::string headline_text(Headline measure, double value, int decimals) {
    // For a share `decimals` has no effect, since percent rounds to a whole number: 0.417 reads
    // "42%" whatever is passed.
    return headline_is_share(measure) ? percent(value) : fixed(value, decimals);
}

// `change` must be in the measure's own unit, a fraction for shares, because it is compared
// directly with mdc. A change exactly equal to mdc already counts as a change. If mdc were 0.10,
// 0.08 would give 0 and -0.12 would give -1.
int change_sign(Headline measure, double change) {
    if (std::abs(change) < headline_precision(measure).mdc) return 0;
    return change > 0 ? 1 : -1;
}

// A change between two whole sessions, or "no change" when it is within measurement error (MDC95).
std::string change_text(Headline measure, double change) {
    if (change_sign(measure, change) == 0) return page_text(PageText::NoChange);
    const bool share = headline_is_share(measure);
    // The size is written without its sign, as the sentence chosen below carries the direction. A
    // share change of -0.123 becomes "12%p", a count change of -2.5 becomes "2.5".
    const std::string size = share ? fixed(std::abs(change) * 100, 0) + "%p" : fixed(std::abs(change), 1);
    if (change > 0) return page_text(share ? PageText::ShareHigher : PageText::CountMore, {size});
    return page_text(share ? PageText::ShareLower : PageText::CountLess, {size});
}

// The newest session's headline measures with their precision, beside the newest whole session before it.
void headline_table(std::ostringstream& out, const std::vector<SessionSummary>& sessions, const StartCounts& starts) {
    // The caller must pass at least one session: back() on an empty vector is undefined, and the
    // search below steps past the first reverse element.
    const SessionSummary& latest = sessions.back();
    const SessionSummary* before = nullptr;
    // The search begins one step past the newest session, so that it is not compared with itself.
    // Testing completed(latest) in the loop condition means a newest session that was not
    // completed finds no partner, which leaves `before` null and the comparison columns as dashes.
    for (auto it = sessions.rbegin() + 1; completed(latest) && it != sessions.rend(); ++it) {
        if (completed(*it)) {
            before = &*it;
            break;
        }
    }
    out << "<h2>" << page_text(PageText::HeadlineHeading) << "</h2>\n<p>" << page_text(PageText::HeadlineIntro) << ' '
        << page_text(PageText::HeadlineNote) << "</p>\n";
    // At most one note appears. An incomplete newest session is reported first, because `before`
    // is null in that case too and would otherwise be explained as having no earlier session.
    if (!completed(latest)) {
        out << "<p class=\"no-comparison\">" << page_text(PageText::NoComparisonStopped) << "</p>\n";
    } else if (!before) {
        out << "<p class=\"no-comparison\">" << page_text(PageText::NoComparisonNone) << "</p>\n";
    }
    out << "<table class=\"headline\">\n<thead><tr><th>" << page_text(PageText::MeasureColumn) << "</th><th>"
        << page_text(PageText::LatestSession) << "<br>(" << escape(session_label(starts, latest)) << ")</th><th>"
        << page_text(PageText::BeforeColumn)
        << (before ? "<br>(" + escape(session_label(starts, *before)) + ")" : std::string())
        << "</th><th>" << page_text(PageText::ChangeColumn) << "</th></tr></thead>\n<tbody>\n";
    for (Headline measure : HEADLINES) {
        const std::optional<double> now = headline_value(latest.measures.all, measure);
        // Error counts are whole numbers in one session.
        const int decimals = measure == Headline::NelsonErrors || measure == Headline::PersistedPrinciple ? 0 : 1;
        // Both cells start as dashes and are replaced only when there is a value to show, so a
        // missing session and a missing measure look alike.
        std::string previous = "—", change = "—";
        if (before) {
            // The earlier value is shown even if the newest session has none for this measure; the
            // change needs both. It is newest minus earlier, so a positive result means the
            // measure rose.
            if (const std::optional<double> then = headline_value(before->measures.all, measure)) {
                previous = headline_text(measure, *then, decimals);
                if (now) change = change_text(measure, *now - *then);
            }
        }
        // The error keeps one decimal even where the value is a whole count, since it can be
        // fractional: a count of 3 with an sd of 1.24 reads "3 ± 1.2". It is printed only beside
        // an existing value.
        const std::string sd = headline_text(measure, headline_precision(measure).sd, 1);
        out << "<tr><th scope=\"row\">" << headline_name(measure) << "<span class=\"meaning\">"
            << headline_measure(measure).plain_meaning << "</span></th><td class=\"headline-value\">"
            << (now ? headline_text(measure, *now, decimals) + " ± " + sd : "—") << "</td><td>" << previous
            << "</td><td class=\"headline-change\">" << change << "</td></tr>\n";
    }
    out << "</tbody>\n</table>\n";
}
