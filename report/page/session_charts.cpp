// The page's charts of every session: accuracy, perseverative errors and the recovery after a change.
#include "report/page/session_charts.h"

#include <array>
#include <sstream>

#include "report/page/page_parts.h"
#include "report/page/reference_lines.h"
#include "report/report_charts.h"

// The marks of the charts; a session's own marks only when the charts show one point per session.
void reference_legend(std::ostringstream& out, bool per_session) {
    out << "<p class=\"legend\">";
    if (per_session) {
        out << "<span class=\"item\"><span class=\"swatch\" style=\"background:#30323e;border-radius:50%\">"
               "</span>끝까지 한 회차</span><span class=\"item\"><span class=\"swatch\" style=\"background:#fff;"
               "border:3px solid #30323e;border-radius:50%\"></span>중간에 멈춘 회차</span>";
    }
    for (const auto& [player, means] : references()) {
        if (!charted(player)) continue;
        out << "<span class=\"item\">" << swatch(reference_color(player)) << "점선: " << reference_player_name(player)
            << "</span>";
    }
    out << "</p>\n";
}

void charts(std::ostringstream& out, const std::vector<SessionSummary>& sessions) {
    out << "<p class=\"reference-note\">점선은 컴퓨터가 이 게임의 실제 카드 배치로 흉내 낸 세 가지 풀이 방식의 평균입니다"
           "(무작위로 누르기, 틀렸다는 알림만 보고 바로 다른 기준으로 바꾸기, 규칙이 바뀌는 때까지 알고 바꾸기). "
           "사람의 규준이 아니며, 견줄 만한 눈금으로만 보여 드립니다.</p>\n";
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
    out << "<h2>회차별 정답률</h2>\n";
    if (sessions.size() > MAX_CHART_POINTS) {
        out << "<p class=\"chart-period\">회차가 많아, 두 그림의 점 하나는 한 주(주가 많으면 한 달) 동안의 회차들의 "
               "평균입니다.</p>\n";
    }
    session_share_chart(out, sessions, accuracy, "정답률", "session-chart", accuracy_refs);
    // Only the random presser makes perseverative errors; the other two make none.
    perseveration_refs.push_back({reference_player_name(ReferencePlayer::Random), 0.25,
                                  reference_color(ReferencePlayer::Random)});
    out << "<h2>회차별 보속 오류 비율</h2>\n<p>규칙이 바뀐 뒤 둘째 카드부터의 카드 가운데 바뀌기 전 규칙을 따른 틀린 "
           "선택의 비율입니다. 알림만 보고 바꾸는 풀이와 일정까지 아는 풀이는 0%입니다.</p>\n";
    session_share_chart(out, sessions, perseveration, "보속 오류 비율", "perseveration-chart", perseveration_refs);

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
    std::vector<RecoveryCurve> curves{{"가장 최근 회차", shares(sessions.back().measures.all.recovery), "#30323e", false},
                                      {"모든 회차", shares(pooled), "#94689a", false}};
    for (const auto& [player, means] : references()) {
        if (player == ReferencePlayer::Random) continue;
        std::vector<std::optional<double>> ideal(means.recovery.begin(), means.recovery.end());
        curves.push_back({reference_player_name(player), ideal, reference_color(player), true});
        break;
    }
    out << "<h2>규칙이 바뀐 뒤의 회복</h2>\n<p>규칙이 바뀐 뒤 몇 번째 카드인지에 따른 정답률입니다.</p>\n"
        << "<p class=\"legend\"><span class=\"item\">" << swatch("#30323e") << "가장 최근 회차</span><span class=\"item\">"
        << swatch("#94689a") << "모든 회차</span><span class=\"item\">" << swatch(reference_color(ReferencePlayer::FeedbackIdeal))
        << "점선: " << reference_player_name(ReferencePlayer::FeedbackIdeal) << "</span></p>\n";
    recovery_chart(out, curves);
}
