// The page's charts of every session: accuracy, perseverative errors and the recovery after a change.
#include "report/page/session_charts.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "report/page/page_parts.h"
#include "report/page/page_texts.h"
#include "report/page/reference_lines.h"
#include "report/page/trend_sessions.h"
#include "report/report_charts.h"

namespace {

// The newest short sessions the page names one by one; older ones are only counted.
constexpr std::size_t SHORT_SESSIONS_NAMED = 10;

// The sessions kept out of the lines, named under the chart: the newest first.
void short_sessions_line(std::ostringstream& out, const std::vector<SessionSummary>& sessions) {
    // The pointers refer to elements of the caller's vector, which must stay unchanged while this
    // list is in use.
    std::vector<const SessionSummary*> short_ones;
    for (auto it = sessions.rbegin(); it != sessions.rend(); ++it) {
        if (short_session(*it)) short_ones.push_back(&*it);
    }
    if (short_ones.empty()) return;
    // Starts are counted over all the sessions, not just the short ones, so a label here is built
    // from the same counts as in the page's tables.
    const StartCounts starts = start_counts(sessions);
    out << "<p class=\"short-sessions\">"
        << page_text(PageText::ShortSessions,
                     {std::to_string(short_ones.size()), std::to_string(first_level_cards())});
    // The list is newest first, so the cap drops the oldest. With 13 short sessions, 10 are named
    // and the closing words count the other 3.
    for (std::size_t i = 0; i < short_ones.size() && i < SHORT_SESSIONS_NAMED; ++i) {
        out << (i > 0 ? ", " : " ")
            << page_text(PageText::ShortSessionItem,
                         {escape(session_label(starts, *short_ones[i])), std::to_string(short_ones[i]->cards)});
    }
    if (short_ones.size() > SHORT_SESSIONS_NAMED) {
        out << page_text(PageText::ShortSessionsMore, {std::to_string(short_ones.size() - SHORT_SESSIONS_NAMED)});
    }
    out << "</p>\n";
}

// The sessions that took a stopped one up again, kept out of the lines since they skipped the levels
// before theirs, named under the chart with the level each started at: the newest first.
void resumed_sessions_line(std::ostringstream& out, const std::vector<SessionSummary>& sessions) {
    std::vector<const SessionSummary*> resumed_ones;
    for (auto it = sessions.rbegin(); it != sessions.rend(); ++it) {
        // A resumed session never counts as short, however few its cards, so no session is named
        // in both lines.
        if (resumed(*it)) resumed_ones.push_back(&*it);
    }
    if (resumed_ones.empty()) return;
    const StartCounts starts = start_counts(sessions);
    out << "<p class=\"resumed-sessions\">"
        << page_text(PageText::ResumedSessions, {std::to_string(resumed_ones.size())});
    for (std::size_t i = 0; i < resumed_ones.size() && i < SHORT_SESSIONS_NAMED; ++i) {
        // Only the label is given here, without the number of cards that the short sessions show.
        out << (i > 0 ? ", " : " ") << escape(session_label(starts, *resumed_ones[i]));
    }
    if (resumed_ones.size() > SHORT_SESSIONS_NAMED) {
        out << page_text(PageText::ShortSessionsMore, {std::to_string(resumed_ones.size() - SHORT_SESSIONS_NAMED)});
    }
    out << "</p>\n";
}

// The recovery chart of the newest session and of all, beside the simulated player who changes
// on feedback alone; left out when no card followed a change.
void recovery_group(std::ostringstream& out, const std::vector<SessionSummary>& sessions) {
    // Cards and correct answers are added up per position before a rate is taken, so each card
    // weighs the same. Sessions with 1 of 2 and 8 of 8 right pool to 9 of 10, or 0.9, where
    // averaging their rates would give 0.75.
    std::array<Tally, RECOVERY_POSITIONS> pooled{};
    for (const SessionSummary& s : sessions) {
        for (std::size_t p = 0; p < pooled.size(); ++p) {
            pooled[p].cards += s.measures.all.recovery[p].cards;
            pooled[p].correct += s.measures.all.recovery[p].correct;
        }
    }
    // This also catches an empty list of sessions, whose tallies all stay at zero, before
    // sessions.back() is used below.
    if (std::all_of(pooled.begin(), pooled.end(), [](const Tally& t) { return t.cards == 0; })) {
        out << "<p class=\"chart-left-out\">" << page_text(PageText::RecoveryLeftOut) << "</p>\n";
        return;
    }
    const auto shares = [](const std::array<Tally, RECOVERY_POSITIONS>& tallies) {
        // The shares stay optional, so a position without a rate keeps its place in the curve and
        // the later ones don't shift.
        std::vector<std::optional<double>> out_shares;
        for (const Tally& t : tallies) out_shares.push_back(t.rate());
        return out_shares;
    };
    std::vector<RecoveryCurve> curves{
        {page_text(PageText::LatestSession), shares(sessions.back().measures.all.recovery), "#30323e", "",
         PointMark::Dot},
        {page_text(PageText::AllSessions), shares(pooled), "#94689a", "", PointMark::Square}};
    const ReferencePlayer ideal = ReferencePlayer::FeedbackIdeal;
    for (const auto& [player, means] : references()) {
        // The other simulated players are left out here, even those with a line on the accuracy
        // chart.
        if (player != ideal) continue;
        curves.push_back({reference_player_name(player), {means.recovery.begin(), means.recovery.end()},
                          reference_color(player), reference_dash(player), PointMark::None});
    }
    out << "<section class=\"chart-group\">\n<h2>" << page_text(PageText::RecoveryHeading) << "</h2>\n<p>"
        << page_text(PageText::RecoveryNote) << "</p>\n<p class=\"legend\">";
    for (const RecoveryCurve& c : curves) {
        // A curve without one share gets no legend entry, as when the newest session stopped
        // before its first change. It still goes to the chart with the others.
        if (std::none_of(c.shares.begin(), c.shares.end(), [](const auto& v) { return v.has_value(); })) continue;
        out << "<span class=\"item\">" << line_sample(c.color, c.dash, c.mark) << escape(c.name) << "</span>";
    }
    out << "</p>\n";
    recovery_chart(out, curves);
    out << "</section>\n";
}

}  // namespace

void reference_legend(std::ostringstream& out, bool per_session) {
    out << "<p class=\"legend\">";
    // A filled dot stands for a completed session and a ring for a stopped one. These entries make
    // sense only while each point is a single session.
    if (per_session) {
        out << "<span class=\"item\"><span class=\"swatch\" style=\"background:#30323e;border-radius:50%\">"
               "</span>"
            << page_text(PageText::LegendCompleted)
            << "</span><span class=\"item\"><span class=\"swatch\" style=\"background:#fff;"
               "border:3px solid #30323e;border-radius:50%\"></span>"
            << page_text(PageText::LegendStopped) << "</span>";
    }
    for (const auto& [player, means] : references()) {
        // The same test picks the lines of the accuracy chart, so the legend and the drawn lines
        // name the same players.
        if (!charted(player)) continue;
        out << "<span class=\"item\">" << line_sample(reference_color(player), reference_dash(player), PointMark::None)
            << page_text(PageText::DashedLine, {reference_player_name(player)}) << "</span>";
    }
    out << "</p>\n";
}

void charts(std::ostringstream& out, const std::vector<SessionSummary>& sessions) {
    const std::vector<SessionSummary> trend = trend_sessions(sessions);
    // Sessions may exist and still give no trend, when each is short or resumed. The reason and
    // both lists are then written without a chart, and recovery is still tried, since it needs
    // only cards after a change.
    if (trend.empty()) {
        out << "<p class=\"chart-left-out\">" << page_text(PageText::TrendLeftOut, {std::to_string(first_level_cards())})
            << "</p>\n";
        short_sessions_line(out, sessions);
    resumed_sessions_line(out, sessions);
        recovery_group(out, sessions);
        return;
    }
    // Both lists run parallel to the trend: entry i belongs to session i. A missing value is
    // pushed as well, because skipping it would move later points onto the wrong session.
    std::vector<std::optional<double>> accuracy, perseveration;
    for (const SessionSummary& s : trend) {
        accuracy.push_back(s.measures.all.accuracy);
        perseveration.push_back(headline_value(s.measures.all, Headline::PerseverativeShare));
    }
    std::vector<ReferenceLine> accuracy_refs, perseveration_refs;
    for (const auto& [player, means] : references()) {
        if (!charted(player)) continue;
        accuracy_refs.push_back(
            {reference_player_name(player), means.accuracy, reference_color(player), reference_dash(player)});
    }
    out << "<section class=\"chart-group\">\n<h2>" << page_text(PageText::AccuracyHeading) << "</h2>\n"
        << "<p class=\"reference-note\">" << page_text(PageText::ReferenceNote) << "</p>\n";
    // At exactly MAX_CHART_POINTS sessions each still has its own mark; one more drops those marks
    // from the legend and brings in the note on periods below.
    reference_legend(out, trend.size() <= MAX_CHART_POINTS);
    if (trend.size() > MAX_CHART_POINTS) {
        out << "<p class=\"chart-period\">" << page_text(PageText::ChartPeriod) << "</p>\n";
    }
    session_share_chart(out, trend, accuracy, page_text(PageText::HeadlineAccuracy), "session-chart", accuracy_refs);
    // Both lines take the full list, since the trend has already lost the sessions they name. They
    // sit inside the section so that print keeps them with the chart.
    short_sessions_line(out, sessions);
    resumed_sessions_line(out, sessions);
    out << "</section>\n";

    // A trend with accuracy points can still lack this share in every session, so this chart is
    // left out on its own.
    if (std::none_of(perseveration.begin(), perseveration.end(), [](const auto& v) { return v.has_value(); })) {
        out << "<p class=\"chart-left-out\">" << page_text(PageText::PerseverationLeftOut) << "</p>\n";
    } else {
        // Only the random presser makes perseverative errors; the other two make none.
        const ReferencePlayer random = ReferencePlayer::Random;
        perseveration_refs.push_back(
            {reference_player_name(random), 0.25, reference_color(random), reference_dash(random)});
        out << "<section class=\"chart-group\">\n<h2>" << page_text(PageText::PerseverationHeading) << "</h2>\n<p>"
            << page_text(PageText::PerseverationNote) << "</p>\n";
        // No legend is written in this group; the random player's line keeps the colour and dashes
        // explained above the accuracy chart.
        session_share_chart(out, trend, perseveration, page_text(PageText::HeadlinePerseverativeShare),
                            "perseveration-chart", perseveration_refs);
        out << "</section>\n";
    }
    // Recovery takes every session, short and resumed ones included, because it pools cards by
    // their position after a change and joins no sessions into a line.
    recovery_group(out, sessions);
}
