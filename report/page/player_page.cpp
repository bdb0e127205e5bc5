// One page of results: the whole of the logs, or one player's sessions as a family reads them.
#include "report/page/player_page.h"

#include <sstream>

#include "report/page/headline_table.h"
#include "report/page/logs_read.h"
#include "report/page/measure_tables.h"
#include "report/page/page_parts.h"
#include "report/page/reference_lines.h"
#include "report/page/session_charts.h"
#include "report/page/trial_strip.h"
#include "report/report_charts.h"

namespace {

void definitions(std::ostringstream& out) {
    out << R"(<h2>낱말 풀이</h2>
<dl>
<dt>카드 모양</dt><dd>회차가 카드를 보여 준 방식입니다. 글자는 "빨강  별  1개"처럼 글자로만, 그림은 색과 모양을 1~4개 그린 카드에 글자를 작게 곁들여 보여 준 것입니다. 두 방식의 기록은 서로 견주기 어려울 수 있습니다.</dd>
<dt>센 카드, 미리 누름</dt><dd>카드가 화면에 나오기 전에 눌린 선택(반응 시간이 없는 선택)은 미리 누름으로 따로 세고, 정답률과 오류와 그 밖의 모든 측정값에서 뺍니다.</dd>
<dt>정답률</dt><dd>센 카드 가운데 숨은 규칙에 맞게 놓은 카드의 비율입니다.</dd>
<dt>바뀐 첫 카드의 오류</dt><dd>규칙이 바뀐 첫 카드에서 틀린 횟수입니다. 규칙은 알림 없이 바뀌므로 이 카드는 누구도 미리 알 수 없고, 보속 오류에 넣지 않습니다.</dd>
<dt>바뀐 첫 카드 정답</dt><dd>규칙이 바뀐 첫 카드에서 맞힌 비율입니다. 바뀌는 때를 미리 짐작한다는 표시일 수 있습니다(단계마다 규칙이 이어지는 장 수가 정해져 있고, 문제 번호가 화면에 보입니다).</dd>
<dt>보속 오류</dt><dd>규칙이 바뀐 뒤 둘째 카드부터, 바뀌기 전의 규칙을 그대로 따른 틀린 선택입니다.</dd>
<dt>직전 선택 반복 오류</dt><dd>바로 앞에서 자기가 고른 것과 같은 기준(색, 모양, 개수)으로 고른 틀린 선택입니다(Nelson의 방식). 규칙이 바뀐 첫 카드는 누구도 미리 알 수 없으므로 넣지 않습니다.</dd>
<dt>자기 기준 고집 오류</dt><dd>틀린 뒤에는 그때 고른 더미의 기준(색, 모양, 개수)을 그 사람이 따르는 기준으로 봅니다. 가장 최근에 틀린 선택과 같은 기준으로 다시 틀린 선택의 수입니다(Heaton 등의 검사 설명서를 본뜬 방식). 규칙이 바뀐 첫 카드는 넣지 않습니다.</dd>
<dt>맞힌 뒤 같은 기준, 틀린 뒤 바꿈, 틀린 뒤 같은 기준</dt><dd>바로 앞 카드를 맞혔을 때 같은 기준으로 다시 고른 비율, 틀렸을 때 다른 더미로 옮긴 비율과 같은 기준으로 다시 고른 비율입니다. 괄호 안은 그 횟수와 바탕이 된 카드 수입니다. 바로 앞에서 아무것도 같지 않은 더미를 고른 경우와, 미리 누른 선택의 앞뒤는 세지 않습니다.</dd>
<dt>특이 오류, 기타 오류</dt><dd>바뀐 첫 카드가 아닌 카드의 틀린 선택 가운데, 아무것도 같지 않은 더미를 고른 것과 그 밖의 것입니다.</dd>
<dt>규칙 유지 실패</dt><dd>같은 규칙이 이어지는 동안 세 번 이상 잇달아 맞힌 뒤에 틀린 횟수입니다. 괄호 안은 그럴 수 있었던 카드 수(기회)입니다. 세 장씩 바뀌는 단계(13~20단계)에서도 같은 규칙이 다음 단계로 이어지면 기회가 생깁니다(알림만 보고 바꾸는 풀이에서는 기회의 약 17%). 바뀐 곳에 따른 측정값 표에 있습니다.</dd>
<dt>바뀐 뒤 첫 정답까지</dt><dd>규칙이 바뀐 카드부터 처음 맞힌 카드까지의 장 수의 평균입니다. 1이면 바뀐 첫 카드부터 맞힌 것입니다. 맞히지 못하고 구간이 끝난 변경은 그 구간의 장 수에 1을 더한 값으로 넣습니다. 회차가 중간에 끝나 끊긴 변경은 평균에서 빼고, 두 경우의 수를 따로 보여 드립니다.</dd>
<dt>반응 시간 중앙값</dt><dd>카드가 화면에 나온 때부터 더미를 누른 때까지 걸린 시간의 가운데 값을, 바로 앞 카드를 맞혔을 때와 틀렸을 때로 나누어 봅니다. 단계의 첫 카드는 안내 화면 뒤에 오므로 따로 봅니다.</dd>
<dt>바뀐 곳</dt><dd>규칙은 단계 안에서 바뀌기도 하고, 새 단계가 시작할 때 바뀌기도 합니다. 두 경우를 나누어 셉니다.</dd>
</dl>
<p>틀리면 "규칙이 바뀌었을 수 있습니다. 다시 살펴보세요."라는 말이 나오므로, 이 게임의 규칙 변경은 틀린 뒤에 알려지는 셈입니다.</p>
<p>이 게임은 규준 점수, 나이별 비교, 검사 결과를 내지 않습니다. 하루하루의 기록은 컨디션, 피로, 시력, 화면에 익숙한 정도에 따라서도 달라집니다. 걱정되는 변화가 있으면 이 기록으로 판단하지 마시고 의사 등 전문가와 상의해 주세요.</p>
)";
}

}  // namespace

// Writes the page's body: every section for the whole of the logs, or for one player's page only
// what a family reads (no devices, files or damaged lines).
void report_body(std::ostringstream& out, const ReportData& data, const std::string& title, bool whole) {
    const std::vector<SessionSummary>& sessions = data.sessions;
    std::size_t trial_count = 0;
    for (const auto& s : sessions) trial_count += s.cards;
    const StartCounts starts = start_counts(sessions);

    page_heading(out, title);
    if (whole) {
        what_was_read(out, data, trial_count);
    } else {
        out << "<p class=\"read-summary\">회차 " << sessions.size() << "개, 카드 " << trial_count << "장</p>\n";
    }
    future_sessions_table(out, data);

    if (sessions.empty()) {
        out << "<p class=\"empty\">아직 보여 드릴 카드 기록이 없습니다. 게임을 한 번 하고 나면 여기에 나타납니다.</p>\n";
        if (whole) files_section(out, data);
        definitions(out);
        return;
    }

    charts(out, sessions);
    headline_table(out, sessions, starts);

    const SessionSummary& latest = sessions.back();
    out << "<h2>가장 최근 회차의 카드별 기록</h2>\n<p>" << escape(session_label(starts, latest)) << "에 시작한 회차, "
        << card_mode_label(latest.card_mode) << " 카드 " << data.latest_trials.size() << "장. 막대 하나가 카드 한 장이며, 고른 더미가 카드와 무엇이 같았는지에 따라 색이 "
           "다릅니다. 위의 띠는 그때의 숨은 규칙, 막대 아래의 검은 표시는 틀린 카드, 점선은 규칙이 바뀐 곳입니다.</p>\n"
        << "<p class=\"legend\">";
    for (const char* match : {"color", "shape", "count", "none"}) {
        out << "<span class=\"item\">" << swatch(attribute_color(match)) << attribute_name(match) << "</span>";
    }
    out << "</p>\n";
    trial_strip(out, data.latest_trials);

    out << "<h2>회차별 측정값</h2>\n";
    if (table_start(sessions) > 0) {
        out << "<p class=\"newest-only\">가장 최근 " << TABLE_SESSIONS << "회차만 한 줄씩 보여 드립니다. 그 앞의 "
            << table_start(sessions) << "회차는 이 표 아래에 달마다 합쳐 보여 드립니다.</p>\n";
    }
    measures_table(out, sessions, starts);
    older_months_table(out, sessions);
    out << "<h2>바뀐 곳에 따른 측정값</h2>\n";
    if (table_start(sessions) > 0) out << "<p class=\"newest-only\">가장 최근 " << TABLE_SESSIONS << "회차입니다.</p>\n";
    change_kind_table(out, sessions, starts);
    reference_table(out);
    if (whole) files_section(out, data);
    definitions(out);
}

// The anchor of a player's part of a page that holds every player's.
std::string player_anchor(const std::string& code) { return "player-" + (code.empty() ? std::string("none") : code); }

// The title of a player's page (or part of a page): the code, or a note for the sessions that
// name none.
std::string player_page_title(const std::string& code) {
    return std::string(REPORT_TITLE) + ": " + (code.empty() ? "이용자 코드 없이 한 회차" : "이용자 " + code);
}

// The page from what the readers kept of the session files and the trial logs.
std::string report_html(const ReportData& data) {
    return whole_page(REPORT_TITLE, [&](std::ostringstream& out) { report_body(out, data, REPORT_TITLE, true); });
}

std::string player_report_html(const PlayerReport& player) {
    const std::string title = player_page_title(player.code);
    return whole_page(title, [&](std::ostringstream& out) { report_body(out, player.data, title, false); });
}
