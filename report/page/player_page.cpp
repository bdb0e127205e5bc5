// One page of results: the whole of the logs, or one player's sessions as a family reads them.
#include "report/page/player_page.h"

#include <algorithm>
#include <sstream>

#include "report/page/family_summary.h"
#include "report/page/headline_table.h"
#include "report/page/logs_read.h"
#include "report/page/measure_tables.h"
#include "report/page/page_parts.h"
#include "report/page/page_texts.h"
#include "report/page/reference_lines.h"
#include "report/page/session_charts.h"
#include "report/page/trend_sessions.h"
#include "report/page/trial_strip.h"
#include "report/report_charts.h"

namespace {

// The words explained: in full, or folded under their heading, which a reader opens on screen
// and paper leaves shut; the closing words always show.
void glossary(std::ostringstream& out, bool folded) {
    if (folded) {
        out << "<details class=\"glossary\"><summary>" << page_text(PageText::GlossaryHeading) << "</summary>\n"
            << page_text(PageText::GlossaryTerms) << "</details>\n";
    } else {
        out << "<h2>" << page_text(PageText::GlossaryHeading) << "</h2>\n" << page_text(PageText::GlossaryTerms);
    }
    out << page_text(PageText::GlossaryClosing);
}

}  // namespace

void report_body(std::ostringstream& out, const ReportData& data, const std::string& title, bool whole) {
    const std::vector<SessionSummary>& sessions = data.sessions;
    std::size_t trial_count = 0;
    for (const auto& s : sessions) trial_count += s.cards;
    const StartCounts starts = start_counts(sessions);

    page_heading(out, title);
    family_summary(out, sessions);
    if (whole) {
        what_was_read(out, data, trial_count);
    } else {
        out << "<p class=\"read-summary\">"
            << page_text(PageText::PlayerReadSummary, {std::to_string(sessions.size()), std::to_string(trial_count)})
            << "</p>\n";
    }
    future_sessions_table(out, data);

    if (sessions.empty()) {
        out << "<p class=\"empty\">" << page_text(PageText::Empty) << "</p>\n";
        if (whole) files_section(out, data);
        glossary(out, true);
        return;
    }

    // A player of a few answers gets a short page: no session has a whole level, so the glossary
    // folds and the headline table may run on over the first sheet's end rather than leave it
    // half empty.
    const bool a_whole_level =
        std::any_of(sessions.begin(), sessions.end(), [](const SessionSummary& s) { return !short_session(s); });
    charts(out, sessions);
    out << (a_whole_level ? "<section class=\"chart-group\">\n" : "<section class=\"runs-on\">\n");
    headline_table(out, sessions, starts);
    out << "</section>\n";

    const SessionSummary& latest = sessions.back();
    if (!data.latest_trials.empty()) {
        out << "<section class=\"chart-group\">\n<h2>" << page_text(PageText::LatestTrialsHeading) << "</h2>\n<p>"
            << page_text(PageText::LatestTrialsNote, {escape(session_label(starts, latest)), card_mode_label(latest.card_mode),
                                                      std::to_string(data.latest_trials.size())})
            << "</p>\n<p class=\"legend\">";
        for (const char* match : {"color", "shape", "count", "none"}) {
            out << "<span class=\"item\">" << attribute_swatch(match) << attribute_name(match) << "</span>";
        }
        out << "</p>\n";
        trial_strip(out, data.latest_trials);
        out << "</section>\n";
    }

    out << "<h2>" << page_text(PageText::SessionMeasuresHeading) << "</h2>\n";
    if (table_start(sessions) > 0) {
        out << "<p class=\"newest-only\">"
            << page_text(PageText::NewestOnly, {std::to_string(TABLE_SESSIONS), std::to_string(table_start(sessions))})
            << "</p>\n";
    }
    measures_table(out, sessions, starts);
    older_months_table(out, sessions);
    // Sessions stopped before a whole level have too few changes to split, and with no chart drawn
    // the simulated players have no line to explain.
    if (a_whole_level) {
        out << "<h2>" << page_text(PageText::ChangeKindsHeading) << "</h2>\n";
        if (table_start(sessions) > 0) {
            out << "<p class=\"newest-only\">" << page_text(PageText::NewestOnlyShort, {std::to_string(TABLE_SESSIONS)})
                << "</p>\n";
        }
        change_kind_table(out, sessions, starts);
        reference_table(out);
    }
    if (whole) files_section(out, data);
    glossary(out, !a_whole_level);
}

std::string player_anchor(const std::string& code) { return "player-" + (code.empty() ? std::string("none") : code); }

std::string player_page_title(const std::string& code) {
    const char* title = page_text(PageText::ReportTitle);
    return code.empty() ? page_text(PageText::PlayerTitleNoCode, {title}) : page_text(PageText::PlayerTitle, {title, code});
}

// The page from what the readers kept of the session files and the trial logs.
std::string report_html(const ReportData& data) {
    const std::string title = page_text(PageText::ReportTitle);
    return whole_page(title, [&](std::ostringstream& out) { report_body(out, data, title, true); });
}

std::string player_report_html(const PlayerReport& player) {
    const std::string title = player_page_title(player.code);
    return whole_page(title, [&](std::ostringstream& out) { report_body(out, player.data, title, false); });
}
