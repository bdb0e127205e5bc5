// The page's tables of each session's measures: over all cards, by where the change came, and
// the older sessions summed by month.
#include "report/page/measure_tables.h"

#include <sstream>
#include <utility>

#include "report/measures/measure_table.h"
#include "report/page/page_parts.h"
#include "report/page/page_texts.h"
#include "report/report_charts.h"

namespace {

// The header cells of a table's measures, from the table of measures.
void measure_headers(std::ostringstream& out, MeasureTable table) {
    // The heading row and the value rows both walk page_columns for the same table, which keeps
    // each heading over its own values. Filtering or reordering the list in one of the two
    // functions alone would shift the values under the wrong headings.
    for (const Measure* measure : page_columns(table)) {
        const PageColumn& column = measure->column(table);
        // A measure may have its own heading for this table; an empty one falls back to the
        // measure's general label. Either is written as it stands, without escaping, so any markup
        // in it takes effect.
        out << "<th>" << (column.header.empty() ? measure->label : column.header) << "</th>";
    }
}

// A row's cells of a table's measures.
void measure_cells(std::ostringstream& out, MeasureTable table, const SessionMeasures& session,
                   const ChangeMeasures& measures) {
    for (const Measure* measure : page_columns(table)) {
        // The cell gets two sets of measures: those of the whole session, and the part of them
        // that this row is about. A column can thus show a value of the row's own cards or one
        // that exists only for the session.
        out << "<td>" << measure->column(table).cell(session, measures) << "</td>";
    }
}

}  // namespace

// `starts` must count every session listed here, because session_label looks the start time up
// with at(), which throws for an unknown one. An empty list of sessions still gives the headings,
// over an empty body.
void measures_table(std::ostringstream& out, const std::vector<SessionSummary>& sessions, const StartCounts& starts) {
    out << "<div class=\"table-box\" role=\"region\" aria-label=\"" << page_text(PageText::SessionMeasuresHeading)
        << "\" tabindex=\"0\">\n<table class=\"measures\">\n<thead><tr><th>" << page_text(PageText::StartColumn)
        << "</th><th>" << page_text(PageText::StatusColumn) << "</th><th>" << page_text(PageText::CardModeColumn)
        << "</th>";
    measure_headers(out, MeasureTable::Sessions);
    out << "</tr></thead>\n<tbody>\n";
    // The newest session first: that is the one looked for.
    for (auto it = sessions.rbegin(); it != sessions.rend() - static_cast<std::ptrdiff_t>(table_start(sessions)); ++it) {
        out << "<tr><td>" << escape(session_label(starts, *it)) << "</td><td>" << status_name(it->session_row)
            << "</td><td class=\"card-mode\">" << card_mode_label(it->card_mode) << "</td>";
        // This row is about all cards, so the part handed over is `all` of the same session.
        measure_cells(out, MeasureTable::Sessions, it->measures, it->measures.all);
        out << "</tr>\n";
    }
    out << "</tbody>\n</table>\n</div>\n";
}

// Each session takes two rows here, one for each kind of change. The range of sessions is the same
// as in measures_table, so the two tables can be read side by side.
void change_kind_table(std::ostringstream& out, const std::vector<SessionSummary>& sessions,
                       const StartCounts& starts) {
    out << "<div class=\"table-box\" role=\"region\" aria-label=\"" << page_text(PageText::ChangeKindsHeading)
        << "\" tabindex=\"0\">\n<table class=\"change-kinds\">\n<thead><tr><th>" << page_text(PageText::StartColumn)
        << "</th><th>" << page_text(PageText::ChangeKindColumn) << "</th>";
    measure_headers(out, MeasureTable::ChangeKinds);
    out << "</tr></thead>\n<tbody>\n";
    // Walking backwards, the end is moved forward by the number of older sessions. With 60
    // sessions table_start gives 10, so the rows run from index 59 down to 10, and indexes 9 to 0
    // are left to the table of months. The offset is never more than the size, so the end stays
    // inside the list.
    for (auto it = sessions.rbegin(); it != sessions.rend() - static_cast<std::ptrdiff_t>(table_start(sessions)); ++it) {
        // Each kind is paired with the key of its name, so that the measures and the words of a
        // row cannot drift apart. The order of the pairs is the order of the rows within a
        // session.
        for (const auto& [kind, name] : {std::pair{ChangeKind::InsideLevel, PageText::InsideLevel},
                                         std::pair{ChangeKind::LevelStart, PageText::LevelStart}}) {
            out << "<tr><td>" << escape(session_label(starts, *it)) << "</td><td>" << page_text(name) << "</td>";
            // Only the counted part changes between a session's two rows; the whole session's
            // measures are the same in both.
            measure_cells(out, MeasureTable::ChangeKinds, it->measures, it->measures.of(kind));
            out << "</tr>\n";
        }
    }
    out << "</tbody>\n</table>\n</div>\n";
}

// The sessions before the newest TABLE_SESSIONS, summed month by month, the newest month first.
void older_months_table(std::ostringstream& out, const std::vector<SessionSummary>& sessions) {
    // The same split as in the other tables: indexes below `older` are summed here and the rest
    // have rows of their own, so no session is shown twice or lost. This needs the list sorted
    // oldest first. A month that the split falls into shows only its older part here.
    const std::size_t older = table_start(sessions);
    if (older == 0) return;
    // Only counts are kept, not shares, so that a month's accuracy can be worked out from its
    // cards at the end.
    struct Month {
        std::string name;
        int sessions = 0, completed = 0, trials = 0, correct = 0, perseverative = 0;
    };
    std::vector<Month> months;
    for (std::size_t i = 0; i < older; ++i) {
        const SessionSummary& s = sessions[i];
        // The first seven characters of the start time are its year and month: "2024-03" from
        // "2024-03-05T09:30:05".
        const std::string name = s.started_at.substr(0, 7);
        // Only the last month is compared, which is enough while the sessions are in order of
        // time; out of order, one month could get several rows. A new month starts with all its
        // counts at zero.
        if (months.empty() || months.back().name != name) months.push_back({name});
        // Taken after the push_back, which may move the months to new storage and would leave an
        // earlier reference dangling.
        Month& m = months.back();
        ++m.sessions;
        // A session resumed above the first level adds to the month's sessions but not to its
        // completed ones, even when it was played to the end.
        m.completed += completed(s) ? 1 : 0;
        m.trials += s.measures.all.trials;
        m.correct += s.measures.all.correct;
        m.perseverative += s.measures.all.perseverative_errors;
    }
    out << "<h2>" << page_text(PageText::OlderMonthsHeading, {std::to_string(older)}) << "</h2>\n"
        << "<table class=\"months\">\n<thead><tr><th>" << page_text(PageText::MonthColumn) << "</th><th>"
        << page_text(PageText::SessionsCompletedColumn) << "</th><th>" << page_text(PageText::CardsColumn)
        << "</th><th>" << page_text(PageText::AccuracyColumn) << "</th><th>" << page_text(PageText::PerseverativeColumn)
        << "</th></tr></thead>\n<tbody>\n";
    // The months were gathered oldest first, so they are walked backwards.
    for (auto it = months.rbegin(); it != months.rend(); ++it) {
        // The share comes from the summed cards, so a long session weighs more than a short one:
        // 30 of 40 and 10 of 60 correct give 40 of 100, or 0.40, not the 0.46 that averaging the
        // two shares would give. The cast keeps the division from being done in whole numbers, and
        // a month without counted cards gets a dash instead of a division by zero.
        out << "<tr><td>" << escape(it->name) << "</td><td>" << it->sessions << " (" << it->completed << ")</td><td>"
            << it->trials << "</td><td>"
            << (it->trials > 0 ? percent(static_cast<double>(it->correct) / it->trials) : "—") << " (" << it->correct
            << ")</td><td>" << it->perseverative << "</td></tr>\n";
    }
    out << "</tbody>\n</table>\n";
}
