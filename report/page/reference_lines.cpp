// The simulated players' means as the page shows them: dashed lines and a table, not norms.
#include "report/page/reference_lines.h"

#include <sstream>

#include "report/page/headline_table.h"
#include "report/report_charts.h"

// The simulated players' means, worked out once: the same seeds give the same page.
const std::vector<std::pair<ReferencePlayer, ReferenceMeans>>& references() {
    static const auto means = [] {
        std::vector<std::pair<ReferencePlayer, ReferenceMeans>> all;
        for (ReferencePlayer p : REFERENCE_PLAYERS) all.emplace_back(p, reference_means(p, REPORT_REFERENCE_GAMES));
        return all;
    }();
    return means;
}

// The players drawn as dashed lines on the charts; the others are in the reference table only.
bool charted(ReferencePlayer player) {
    return player == ReferencePlayer::Random || player == ReferencePlayer::FeedbackIdeal ||
           player == ReferencePlayer::ScheduleKnowing;
}

const char* reference_color(ReferencePlayer player) {
    switch (player) {
    case ReferencePlayer::Random: return "#d75f5f";
    case ReferencePlayer::FeedbackIdeal: return "#3b7dd8";
    default: return "#2e9e6a";
    }
}

// Every simulated player's mean of each headline measure over its games.
void reference_table(std::ostringstream& out) {
    out << "<h2>비교용 모의 풀이의 평균(한 판)</h2>\n<p>컴퓨터가 이 게임의 실제 카드 배치로 " << REPORT_REFERENCE_GAMES
        << "판씩 흉내 낸 풀이의 평균입니다. 사람의 규준이 아닙니다. 틀려도 세 장째까지 고집하는 풀이는 알림만 보고 "
           "바꾸는 풀이와 같지만, 틀린 뒤에도 같은 기준을 두 장 더 따른 다음에 바꿉니다. 한 가지 기준만 따르는 풀이는 "
           "한 판 내내 한 기준으로만 놓습니다.</p>\n"
           "<div class=\"table-box\" role=\"region\" aria-label=\"비교용 모의 풀이의 평균\" tabindex=\"0\">\n"
           "<table class=\"references\">\n<thead><tr><th>풀이</th>";
    for (Headline measure : HEADLINES) out << "<th>" << headline_name(measure) << "</th>";
    out << "</tr></thead>\n<tbody>\n";
    for (const auto& [player, means] : references()) {
        out << "<tr><th scope=\"row\">" << reference_player_name(player) << "</th>";
        for (Headline measure : HEADLINES) out << "<td>" << headline_text(measure, means.of(measure), 1) << "</td>";
        out << "</tr>\n";
    }
    out << "</tbody>\n</table>\n</div>\n";
}
