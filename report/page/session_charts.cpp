// The page's charts of every session: accuracy, perseverative errors and the recovery after a change.
#include "report/page/session_charts.h"

#include <array>
#include <sstream>

#include "report/page/page_parts.h"
#include "report/page/page_texts.h"
#include "report/page/reference_lines.h"
#include "report/report_charts.h"

// The marks of the charts; a session's own marks only when the charts show one point per session.
void reference_legend(std::ostringstream& out, bool per_session) {
    out << "<p class=\"legend\">";
    if (per_session) {
        out << "<span class=\"item\"><span class=\"swatch\" style=\"background:#30323e;border-radius:50%\">"
               "</span>"
            << page_text(PageText::LegendCompleted)
            << "</span><span class=\"item\"><span class=\"swatch\" style=\"background:#fff;"
               "border:3px solid #30323e;border-radius:50%\"></span>"
            << page_text(PageText::LegendStopped) << "</span>";
    }
    for (const auto& [player, means] : references()) {
        if (!charted(player)) continue;
        out << "<span class=\"item\">" << swatch(reference_color(player))
            << page_text(PageText::DashedLine, {reference_player_name(player)}) << "</span>";
    }
    out << "</p>\n";
}

void charts(std::ostringstream& out, const std::vector<SessionSummary>& sessions) {
    out << "<p class=\"reference-note\">" << page_text(PageText::ReferenceNote) << "</p>\n";
    reference_legend(out, sessions.size() <= MAX_CHART_POINTS);
    std::vector<std::optional<double>> accuracy, perseveration;
    for (const SessionSummary& s : sessions) {
        accuracy.push_back(s.measures.all.accuracy);
        perseveration.push_back(headline_value(s.measures.all, Headline::PerseverativeShare));
    }
    std::vector<ReferenceLine> accuracy_refs, perseveration_refs;
    for (const auto& [player, means] : references()) {
        if (!charted(player)) continue;
        accuracy_refs.push_back({reference_player_name(player), means.accuracy, reference_color(player)});
    }
    out << "<h2>" << page_text(PageText::AccuracyHeading) << "</h2>\n";
    if (sessions.size() > MAX_CHART_POINTS) {
        out << "<p class=\"chart-period\">" << page_text(PageText::ChartPeriod) << "</p>\n";
    }
    session_share_chart(out, sessions, accuracy, page_text(PageText::HeadlineAccuracy), "session-chart", accuracy_refs);
    // Only the random presser makes perseverative errors; the other two make none.
    perseveration_refs.push_back({reference_player_name(ReferencePlayer::Random), 0.25,
                                  reference_color(ReferencePlayer::Random)});
    out << "<h2>" << page_text(PageText::PerseverationHeading) << "</h2>\n<p>" << page_text(PageText::PerseverationNote)
        << "</p>\n";
    session_share_chart(out, sessions, perseveration, page_text(PageText::HeadlinePerseverativeShare),
                        "perseveration-chart", perseveration_refs);

    std::array<Tally, RECOVERY_POSITIONS> pooled{};
    for (const SessionSummary& s : sessions) {
        for (std::size_t p = 0; p < pooled.size(); ++p) {
            pooled[p].cards += s.measures.all.recovery[p].cards;
            pooled[p].correct += s.measures.all.recovery[p].correct;
        }
    }
    const auto shares = [](const std::array<Tally, RECOVERY_POSITIONS>& tallies) {
        std::vector<std::optional<double>> out_shares;
        for (const Tally& t : tallies) out_shares.push_back(t.rate());
        return out_shares;
    };
    std::vector<RecoveryCurve> curves{
        {page_text(PageText::LatestSession), shares(sessions.back().measures.all.recovery), "#30323e", false},
        {page_text(PageText::AllSessions), shares(pooled), "#94689a", false}};
    for (const auto& [player, means] : references()) {
        if (player == ReferencePlayer::Random) continue;
        std::vector<std::optional<double>> ideal(means.recovery.begin(), means.recovery.end());
        curves.push_back({reference_player_name(player), ideal, reference_color(player), true});
        break;
    }
    out << "<h2>" << page_text(PageText::RecoveryHeading) << "</h2>\n<p>" << page_text(PageText::RecoveryNote)
        << "</p>\n<p class=\"legend\"><span class=\"item\">" << swatch("#30323e") << page_text(PageText::LatestSession)
        << "</span><span class=\"item\">" << swatch("#94689a") << page_text(PageText::AllSessions)
        << "</span><span class=\"item\">" << swatch(reference_color(ReferencePlayer::FeedbackIdeal))
        << page_text(PageText::DashedLine, {reference_player_name(ReferencePlayer::FeedbackIdeal)}) << "</span></p>\n";
    recovery_chart(out, curves);
}
