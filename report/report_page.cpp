#include "report/report_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

#include "report/logs/log_tree.h"
#include "report/logs/report_data.h"
#include "report/logs/row_readers.h"
#include "report/reference_players.h"
#include "report/report_charts.h"
#include "shared/durable_file.h"
#include "shared/system_session_clock.h"

namespace {

// Games per simulated player behind the reference lines.
constexpr int REPORT_REFERENCE_GAMES = 40;

// The tables show this many of the newest sessions one by one; older ones are summed by month.
constexpr std::size_t TABLE_SESSIONS = 50;

// The sessions that the tables show one by one: the newest TABLE_SESSIONS.
std::size_t table_start(const std::vector<SessionSummary>& sessions) {
    return sessions.size() > TABLE_SESSIONS ? sessions.size() - TABLE_SESSIONS : 0;
}

std::string seconds(std::optional<double> ms) { return ms ? fixed(*ms / 1000.0, 1) + "초" : "—"; }

// "2024-03-05 09:30" from "2024-03-05T09:30:05".
std::string short_time(const std::string& iso) { return iso.substr(0, 10) + " " + iso.substr(11, 5); }

const char* attribute_color(const std::string& match) {
    if (match == "color") return "#e0a020";
    if (match == "shape") return "#3b7dd8";
    if (match == "count") return "#2e9e6a";
    return "#9a9aa6";
}

const char* attribute_name(const std::string& match) {
    if (match == "color") return "색";
    if (match == "shape") return "모양";
    if (match == "count") return "개수";
    return "아무것도 아님";
}

const char* status_name(const std::optional<SessionRow>& row) {
    if (!row) return "기록 없음";
    return row->status == "completed" ? "끝까지 함" : "중간에 멈춤";
}

// How many sessions began at each start time.
using StartCounts = std::map<std::string_view, int>;

StartCounts start_counts(const std::vector<SessionSummary>& sessions) {
    StartCounts counts;
    for (const SessionSummary& s : sessions) ++counts[s.started_at];
    return counts;
}

// The label of a session, with its number when another session began in the same second.
std::string session_label(const StartCounts& starts, const SessionSummary& s) {
    std::string label = short_time(s.started_at);
    if (starts.at(s.started_at) > 1) label += " (" + std::to_string(s.session_seq) + ")";
    return label;
}

std::string swatch(const char* color) {
    return std::string("<span class=\"swatch\" style=\"background:") + color + "\"></span>";
}

void trial_strip(std::ostringstream& out, const std::vector<TrialRecord>& trials) {
    const double width = 1100, height = 270, left = 20, right = 20;
    const double plot_w = width - left - right;
    const double slot = plot_w / static_cast<double>(trials.size());
    const double mark_w = std::max(1.5, slot * 0.78);
    const double rule_y = 34, rule_h = 18, mark_y = 64, mark_h = 96, miss_y = 168, level_y = 232;

    out << "<svg class=\"trial-strip\" viewBox=\"0 0 " << width << ' ' << height
        << "\" role=\"img\" aria-label=\"가장 최근 회차의 카드별 선택\">\n";
    out << "<text class=\"axis small\" x=\"" << left << "\" y=\"" << rule_y - 8 << "\">규칙</text>\n";
    int last_level = 0;
    for (std::size_t i = 0; i < trials.size(); ++i) {
        const TrialRecord& t = trials[i];
        const double x = left + slot * static_cast<double>(i);
        const double mx = x + (slot - mark_w) / 2;
        out << "<rect class=\"rule-band\" x=\"" << fixed(x, 2) << "\" y=\"" << rule_y << "\" width=\""
            << fixed(slot, 2) << "\" height=\"" << rule_h << "\" fill=\"" << attribute_color(t.rule) << "\"/>";
        out << "<rect class=\"mark-trial\" data-match=\"" << escape(t.chosen_match) << "\" data-correct=\""
            << (t.correct ? 1 : 0) << "\" x=\"" << fixed(mx, 2) << "\" y=\"" << mark_y << "\" width=\""
            << fixed(mark_w, 2) << "\" height=\"" << mark_h << "\" fill=\"" << attribute_color(t.chosen_match)
            << "\"><title>" << t.trial << "번째 · " << t.level << "단계 " << t.question << "번 · 규칙 "
            << attribute_name(t.rule) << " · 고른 더미: " << attribute_name(t.chosen_match) << " 같음 · "
            << (t.correct ? "맞음" : "틀림") << "</title></rect>";
        if (!t.correct) {
            out << "<rect class=\"miss\" x=\"" << fixed(mx, 2) << "\" y=\"" << miss_y << "\" width=\""
                << fixed(mark_w, 2) << "\" height=\"14\" fill=\"#30323e\"/>";
        }
        if (t.trials_since_switch == 0) {
            out << "<line class=\"mark-switch\" x1=\"" << fixed(x, 2) << "\" x2=\"" << fixed(x, 2) << "\" y1=\""
                << rule_y - 6 << "\" y2=\"" << miss_y + 20
                << "\" stroke=\"#30323e\" stroke-width=\"3\" stroke-dasharray=\"6 4\"/>";
        }
        if (t.level != last_level) {
            out << "<line class=\"level-tick\" x1=\"" << fixed(x, 2) << "\" x2=\"" << fixed(x, 2) << "\" y1=\""
                << level_y - 22 << "\" y2=\"" << level_y - 8 << "\" stroke=\"#6a6e80\" stroke-width=\"2\"/>";
            if (trials.size() <= 60 || t.level % 2 == 1) {
                out << "<text class=\"axis small\" x=\"" << fixed(x + 2, 2) << "\" y=\"" << level_y + 16 << "\">"
                    << t.level << "</text>";
            }
            last_level = t.level;
        }
        out << '\n';
    }
    out << "<text class=\"axis small\" x=\"" << width - right << "\" y=\"" << level_y + 16
        << "\" text-anchor=\"end\">단계</text>\n";
    out << "</svg>\n";
}

std::string count_or_dash(const std::optional<double>& value, int decimals) {
    return value ? fixed(*value, decimals) : "—";
}

std::string share_of(const Tally& tally) {
    return tally.cards > 0 ? percent(*tally.rate()) + " (" + std::to_string(tally.correct) + "/" +
                                 std::to_string(tally.cards) + ")"
                           : "—";
}

// "95% (120/126)": a rate with the counts behind it.
std::string rate_of(int part, int whole) {
    return whole > 0 ? percent(static_cast<double>(part) / whole) + " (" + std::to_string(part) + "/" +
                           std::to_string(whole) + ")"
                     : "—";
}

// How a session showed the cards: 글자 (the words) or 그림 (pictures with the words).
const char* card_mode_label(const std::string& card_mode) { return card_mode == "pictures" ? "그림" : "글자"; }

void measures_table(std::ostringstream& out, const std::vector<SessionSummary>& sessions, const StartCounts& starts) {
    out << "<div class=\"table-box\" role=\"region\" aria-label=\"회차별 측정값\" tabindex=\"0\">\n"
           "<table class=\"measures\">\n<thead><tr><th>시작 시각</th><th>상태</th><th>카드 모양</th>"
           "<th>센 카드<br>(미리 누름)</th>"
           "<th>정답률</th><th>보속 오류<br>(바뀐 뒤 둘째 카드부터)</th><th>바뀐 첫 카드의 오류</th>"
           "<th>직전 선택 반복 오류</th><th>자기 기준 고집 오류</th><th>특이 오류</th><th>기타 오류</th>"
           "<th>맞힌 뒤 같은 기준</th><th>틀린 뒤 바꿈</th><th>틀린 뒤 같은 기준</th>"
           "<th>바뀐 뒤 첫 정답까지<br>(평균 장 수)</th><th>정답 없이 끝난 변경<br>/ 회차가 끝나 끊긴 변경</th>"
           "<th>반응 시간 중앙값<br>맞힌 다음 / 틀린 다음</th><th>단계 첫 카드<br>반응 시간</th></tr></thead>\n<tbody>\n";
    // The newest session first: that is the one looked for.
    for (auto it = sessions.rbegin(); it != sessions.rend() - static_cast<std::ptrdiff_t>(table_start(sessions)); ++it) {
        const ChangeMeasures& m = it->measures.all;
        out << "<tr><td>" << escape(session_label(starts, *it)) << "</td><td>" << status_name(it->session_row)
            << "</td><td class=\"card-mode\">" << card_mode_label(it->card_mode) << "</td><td>" << m.trials << " ("
            << it->measures.early_presses << ")</td><td>"
            << (m.accuracy ? percent(*m.accuracy) : "—") << " (" << m.correct << ")</td><td>" << m.perseverative_errors
            << "</td><td>" << m.first_card_errors << "</td><td>" << m.nelson_perseverative_errors << "</td><td>"
            << m.persisted_principle_errors << "</td><td>" << m.unique_errors << "</td><td>" << m.other_errors
            << "</td><td>" << rate_of(m.win_stays, m.wins) << "</td><td>"
            << rate_of(m.losses - m.lose_stays, m.losses) << "</td><td>" << rate_of(m.lose_stays, m.losses)
            << "</td><td>" << count_or_dash(m.mean_trials_to_first_correct, 1)
            << "</td><td>" << m.unsolved_changes << " / " << m.censored_changes << "</td><td>"
            << seconds(m.median_rt_after_correct_ms) << " / " << seconds(m.median_rt_after_error_ms) << "</td><td>"
            << seconds(m.median_rt_level_first_ms) << "</td></tr>\n";
    }
    out << "</tbody>\n</table>\n</div>\n";
}

// Each session's measures for the changes inside a level and those at a level's start, apart.
void change_kind_table(std::ostringstream& out, const std::vector<SessionSummary>& sessions,
                       const StartCounts& starts) {
    out << "<div class=\"table-box\" role=\"region\" aria-label=\"바뀐 곳에 따른 측정값\" tabindex=\"0\">\n"
           "<table class=\"change-kinds\">\n<thead><tr><th>시작 시각</th><th>바뀐 곳</th><th>변경 수</th>"
           "<th>바뀐 첫 카드 정답</th><th>정답률</th><th>보속 오류</th><th>직전 선택 반복 오류</th>"
           "<th>규칙 유지 실패<br>(기회)</th><th>바뀐 뒤 첫 정답까지</th><th>정답 없이 끝난 변경<br>/ 끊긴 변경</th>"
           "</tr></thead>\n<tbody>\n";
    for (auto it = sessions.rbegin(); it != sessions.rend() - static_cast<std::ptrdiff_t>(table_start(sessions)); ++it) {
        for (const auto& [kind, name] : {std::pair{ChangeKind::InsideLevel, "단계 안에서"},
                                         std::pair{ChangeKind::LevelStart, "단계가 시작할 때"}}) {
            const ChangeMeasures& m = it->measures.of(kind);
            out << "<tr><td>" << escape(session_label(starts, *it)) << "</td><td>" << name << "</td><td>"
                << m.changes << "</td><td>" << share_of(m.recovery[0]) << "</td><td>"
                << (m.accuracy ? percent(*m.accuracy) : "—") << "</td><td>" << m.perseverative_errors << "</td><td>"
                << m.nelson_perseverative_errors << "</td><td>" << m.failures_to_maintain_set << " ("
                << m.set_maintenance_opportunities << ")</td><td>" << count_or_dash(m.mean_trials_to_first_correct, 1)
                << "</td><td>" << m.unsolved_changes << " / " << m.censored_changes << "</td></tr>\n";
        }
    }
    out << "</tbody>\n</table>\n</div>\n";
}

// The sessions before the newest TABLE_SESSIONS, summed month by month, the newest month first.
void older_months_table(std::ostringstream& out, const std::vector<SessionSummary>& sessions) {
    const std::size_t older = table_start(sessions);
    if (older == 0) return;
    struct Month {
        std::string name;
        int sessions = 0, completed = 0, trials = 0, correct = 0, perseverative = 0;
    };
    std::vector<Month> months;
    for (std::size_t i = 0; i < older; ++i) {
        const SessionSummary& s = sessions[i];
        const std::string name = s.started_at.substr(0, 7);
        if (months.empty() || months.back().name != name) months.push_back({name});
        Month& m = months.back();
        ++m.sessions;
        m.completed += s.session_row && s.session_row->status == "completed" ? 1 : 0;
        m.trials += s.measures.all.trials;
        m.correct += s.measures.all.correct;
        m.perseverative += s.measures.all.perseverative_errors;
    }
    out << "<h2>그 앞의 " << older << "회차, 달마다</h2>\n"
        << "<table class=\"months\">\n<thead><tr><th>달</th><th>회차<br>(끝까지 함)</th><th>센 카드</th><th>정답률</th>"
           "<th>보속 오류</th></tr></thead>\n<tbody>\n";
    for (auto it = months.rbegin(); it != months.rend(); ++it) {
        out << "<tr><td>" << escape(it->name) << "</td><td>" << it->sessions << " (" << it->completed << ")</td><td>"
            << it->trials << "</td><td>"
            << (it->trials > 0 ? percent(static_cast<double>(it->correct) / it->trials) : "—") << " (" << it->correct
            << ")</td><td>" << it->perseverative << "</td></tr>\n";
    }
    out << "</tbody>\n</table>\n";
}

const char* PAGE_STYLE = R"(<style>
body { margin: 0 auto; max-width: 1200px; padding: 28px 40px 60px; background: #faf7fa; color: #30323e;
  font-family: "Noto Sans CJK KR", "Noto Sans KR", "Malgun Gothic", "Apple SD Gothic Neo", sans-serif;
  font-size: 24px; line-height: 1.6; }
h1 { font-size: 42px; color: #94689a; margin: 0 0 12px; }
h2 { font-size: 32px; margin: 40px 0 12px; }
.notice { background: #f4ecf6; border: 2px solid #c6a6ca; border-radius: 16px; padding: 14px 20px; }
.skipped { font-weight: 700; }
svg { width: 100%; height: auto; display: block; background: #ffffff; border: 2px solid #c6a6ca; border-radius: 16px; }
svg text { font-family: inherit; fill: #30323e; }
.axis { font-size: 22px; } .axis.small { font-size: 18px; } .axis-title { font-size: 22px; font-weight: 700; }
.grid { stroke: #eceef6; stroke-width: 2; }
.legend { margin: 8px 0 16px; }
.legend span.item { margin-right: 28px; white-space: nowrap; }
.swatch { display: inline-block; width: 26px; height: 26px; border-radius: 6px; vertical-align: -4px; margin-right: 8px; }
/* A wide table scrolls inside its own box, never the page. */
.table-box { max-width: 100%; overflow-x: auto; }
.table-box:focus-visible { outline: 4px solid #94689a; outline-offset: 2px; }
table { border-collapse: collapse; width: 100%; font-size: 21px; background: #ffffff; }
th, td { border: 2px solid #c6a6ca; padding: 8px 10px; text-align: center; }
th { background: #f4ecf6; font-size: 18px; line-height: 1.3; }
th, td, p, dd { word-break: keep-all; }
dt { font-weight: 700; margin-top: 12px; } dd { margin: 0 0 0 24px; }
@media (max-width: 1100px) { body { padding: 20px 20px 48px; } th, td { padding: 6px 6px; } }
.players a { color: #6b3f72; font-weight: 700; }
/* On paper (A4, for a family): the whole width, plain white, nothing split across pages. */
@page { size: A4; margin: 14mm; }
@media print {
  body { max-width: none; padding: 0; background: #ffffff; font-size: 12pt; line-height: 1.45; }
  h1 { font-size: 20pt; } h2 { font-size: 15pt; margin: 18pt 0 6pt; break-after: avoid; }
  table { font-size: 10pt; } th { font-size: 9pt; }
  svg, table, tr, .notice, .legend { break-inside: avoid; }
  .table-box { overflow: visible; }
  .player-page { break-before: page; }
}
</style>
)";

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

const char* headline_name(Headline measure) {
    switch (measure) {
    case Headline::Accuracy: return "정답률";
    case Headline::PerseverativeShare: return "보속 오류 비율";
    case Headline::LoseStay: return "틀린 뒤 같은 기준";
    case Headline::NelsonErrors: return "직전 선택 반복 오류";
    case Headline::PersistedPrinciple: return "자기 기준 고집 오류";
    case Headline::TrialsToFirstCorrect: return "바뀐 뒤 첫 정답까지(장)";
    }
    return "";
}

// A headline value as the page writes it: a share in percent, else a number with `decimals`.
std::string headline_text(Headline measure, double value, int decimals) {
    return headline_is_share(measure) ? percent(value) : fixed(value, decimals);
}

// A change between two whole sessions, or "no change" when it is within measurement error (MDC95).
std::string change_text(Headline measure, double change) {
    if (std::abs(change) < headline_precision(measure).mdc) return "변화 없음 (측정 오차 이내)";
    const bool share = headline_is_share(measure);
    const std::string size = share ? fixed(std::abs(change) * 100, 0) + "%p" : fixed(std::abs(change), 1);
    if (change > 0) return size + (share ? " 높아짐" : " 늘어남");
    return size + (share ? " 낮아짐" : " 줄어듦");
}

bool completed(const SessionSummary& s) { return s.session_row && s.session_row->status == "completed"; }

// The newest session's headline measures with their precision, beside the newest whole session before it.
void headline_table(std::ostringstream& out, const std::vector<SessionSummary>& sessions, const StartCounts& starts) {
    const SessionSummary& latest = sessions.back();
    const SessionSummary* before = nullptr;
    for (auto it = sessions.rbegin() + 1; completed(latest) && it != sessions.rend(); ++it) {
        if (completed(*it)) {
            before = &*it;
            break;
        }
    }
    out << "<h2>가장 최근 회차의 주요 측정값</h2>\n<p>± 뒤의 수는 같은 사람이 한 판을 끝까지 두 번 했을 때 한 판의 값이 "
           "흔들리는 정도(측정 오차)입니다. 두 회차의 차이가 이 오차로 설명될 만큼 작으면 \"변화 없음\"으로 "
           "보여 드립니다.</p>\n";
    if (!completed(latest)) {
        out << "<p class=\"no-comparison\">가장 최근 회차는 끝까지 하지 않아 앞선 회차와 견주지 않습니다.</p>\n";
    } else if (!before) {
        out << "<p class=\"no-comparison\">끝까지 한 앞선 회차가 없어 견주지 않습니다.</p>\n";
    }
    out << "<table class=\"headline\">\n<thead><tr><th>측정값</th><th>가장 최근 회차<br>("
        << escape(session_label(starts, latest)) << ")</th><th>끝까지 한 앞선 회차"
        << (before ? "<br>(" + escape(session_label(starts, *before)) + ")" : std::string())
        << "</th><th>달라진 정도</th></tr></thead>\n<tbody>\n";
    for (Headline measure : HEADLINES) {
        const std::optional<double> now = headline_value(latest.measures.all, measure);
        // Error counts are whole numbers in one session.
        const int decimals = measure == Headline::NelsonErrors || measure == Headline::PersistedPrinciple ? 0 : 1;
        std::string previous = "—", change = "—";
        if (before) {
            if (const std::optional<double> then = headline_value(before->measures.all, measure)) {
                previous = headline_text(measure, *then, decimals);
                if (now) change = change_text(measure, *now - *then);
            }
        }
        const std::string sd = headline_text(measure, headline_precision(measure).sd, 1);
        out << "<tr><th scope=\"row\">" << headline_name(measure) << "</th><td class=\"headline-value\">"
            << (now ? headline_text(measure, *now, decimals) + " ± " + sd : "—") << "</td><td>" << previous
            << "</td><td class=\"headline-change\">" << change << "</td></tr>\n";
    }
    out << "</tbody>\n</table>\n";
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

// Whether the page lists the devices and files: when the logs came from more than one folder or a
// file-sync tool left a conflict copy; one device's own folder needs no such list.
bool lists_devices(const ReportData& data) {
    return data.devices.size() > 1 || (data.devices.size() == 1 && data.devices[0].folders.size() > 1) ||
           data.conflict_copies > 0;
}

// The devices whose logs were read and the conflict copies passed over.
void devices_section(std::ostringstream& out, const ReportData& data) {
    if (!lists_devices(data)) return;
    out << "<h2>기록을 읽은 기기</h2>\n<table class=\"devices\">\n<thead><tr><th>기기</th><th>폴더</th><th>회차</th>"
           "<th>마지막으로 한 날</th></tr></thead>\n<tbody>\n";
    for (const DeviceSummary& d : data.devices) {
        out << "<tr><td>" << escape(d.device) << "</td><td>";
        for (std::size_t i = 0; i < d.folders.size(); ++i) out << (i ? "<br>" : "") << escape(d.folders[i]);
        out << "</td><td>" << d.sessions << "</td><td>"
            << (d.last_played.empty() ? std::string("—") : escape(short_time(d.last_played))) << "</td></tr>\n";
    }
    out << "</tbody>\n</table>\n";
    if (data.conflict_copies > 0) {
        out << "<p class=\"conflict-copies\">동기화 프로그램이 만든 충돌 사본 " << data.conflict_copies
            << "개는 읽지 않았습니다.</p>\n";
    }
}

// The files read, when the devices are listed.
void files_section(std::ostringstream& out, const ReportData& data) {
    if (!lists_devices(data)) return;
    out << "<h2>읽은 파일 " << data.files.size() << "개</h2>\n<ul class=\"files\">\n";
    for (const std::string& file : data.files) out << "<li>" << escape(file) << "</li>\n";
    out << "</ul>\n";
}

// Sessions dated after the report was made, kept out of the charts and tables: a device's clock
// was set wrong, and the newest of them would otherwise stand as the latest session.
void future_sessions_table(std::ostringstream& out, const ReportData& data) {
    if (data.future_sessions.empty()) return;
    out << "<h2>날짜가 미래인 기록</h2>\n<p>기기의 시계가 잘못 맞춰져 있었을 수 있어, 아래 "
        << data.future_sessions.size() << "회차는 그래프와 표에 넣지 않았습니다.</p>\n"
        << "<table class=\"future-sessions\">\n<thead><tr><th>시작 시각</th><th>기기</th><th>상태</th><th>센 카드</th>"
           "</tr></thead>\n<tbody>\n";
    for (const SessionSummary& s : data.future_sessions) {
        out << "<tr><td>" << escape(short_time(s.started_at)) << "</td><td>" << escape(s.device) << "</td><td>"
            << status_name(s.session_row) << "</td><td>" << s.measures.all.trials << "</td></tr>\n";
    }
    out << "</tbody>\n</table>\n";
}

// The page's title and the notice that it diagnoses nothing.
void page_heading(std::ostringstream& out, const std::string& title) {
    out << "<h1>" << escape(title) << "</h1>\n";
    out << "<p class=\"notice\">이 보고서는 게임 기록을 정리해 보여 줄 뿐이며, 진단이나 검사 결과가 아닙니다. "
           "비교할 기준 자료(규준)가 없습니다.</p>\n";
}

// What the whole report read: the sessions, cards and rows, the lines skipped, the columns not
// known and the devices.
void what_was_read(std::ostringstream& out, const ReportData& data, std::size_t trial_count) {
    const LogRead<SessionRow>& session_read = data.session_read;
    const int trial_skipped = data.trial_skipped;
    const std::vector<SessionSummary>& sessions = data.sessions;
    out << "<p class=\"read-summary\">읽은 기록: 회차 " << sessions.size() << "개, 카드 " << trial_count
        << "장, 회차 기록 줄 " << session_read.rows.size() << "개</p>\n";
    out << "<p class=\"skipped\">읽지 못해 건너뛴 줄: " << session_read.skipped + trial_skipped << "줄 (회차 기록 "
        << session_read.skipped << "줄, 카드 기록 " << trial_skipped << "줄)</p>\n";
    std::vector<std::string> unknown = session_read.unknown_columns;
    unknown.insert(unknown.end(), data.trial_unknown_columns.begin(), data.trial_unknown_columns.end());
    if (!unknown.empty()) {
        out << "<p class=\"unknown-columns\">알 수 없는 열 " << unknown.size() << "개는 읽지 않았습니다: ";
        for (std::size_t i = 0; i < unknown.size(); ++i) out << (i ? ", " : "") << escape(unknown[i]);
        out << "</p>\n";
    }
    devices_section(out, data);
}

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

// The start of a page of the given title, up to its body.
void page_start(std::ostringstream& out, const std::string& title) {
    out << "<!DOCTYPE html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>"
        << escape(title) << "</title>\n"
        << PAGE_STYLE << "</head>\n<body>\n";
}

constexpr const char* REPORT_TITLE = "트리베인 기록 보고서";

// The anchor of a player's part of a page that holds every player's.
std::string player_anchor(const std::string& code) { return "player-" + (code.empty() ? std::string("none") : code); }

// The title of a player's page (or part of a page): the code, or a note for the sessions that
// name none.
std::string player_page_title(const std::string& code) {
    return std::string(REPORT_TITLE) + ": " + (code.empty() ? "이용자 코드 없이 한 회차" : "이용자 " + code);
}

// A whole page of the given title, its body written by `body`.
std::string whole_page(const std::string& title, const std::function<void(std::ostringstream&)>& body) {
    std::ostringstream out;
    page_start(out, title);
    body(out);
    out << "</body>\n</html>\n";
    return out.str();
}

// The index's table: each player with the sessions, the last one played, and the newest whole
// session's headline measures beside the whole session before it. `link` gives each player's
// page (a file or an anchor).
void players_table(std::ostringstream& out, const std::vector<PlayerReport>& players,
                   const std::function<std::string(const std::string&)>& link) {
    out << "<h2>이용자별 기록</h2>\n<p>이용자 코드마다 한 쪽씩 있습니다. 코드를 누르면 그 이용자의 쪽으로 갑니다. "
           "값은 가장 최근 회차의 것이고, 그 아래의 달라진 정도는 끝까지 한 가장 최근 회차와 그 앞의 끝까지 한 "
           "회차를 견준 것이며, 측정 오차보다 작으면 \"변화 없음\"입니다.</p>\n<div class=\"table-box\" tabindex=\"0\">\n<table class=\"players\">\n<thead><tr>"
           "<th>이용자</th><th>회차</th><th>마지막으로 한 날</th>";
    for (Headline measure : HEADLINES) out << "<th>" << headline_name(measure) << "</th>";
    out << "</tr></thead>\n<tbody>\n";
    for (const PlayerReport& player : players) {
        const std::vector<SessionSummary>& sessions = player.data.sessions;
        out << "<tr><th scope=\"row\"><a href=\"" << escape(link(player.code)) << "\">"
            << escape(player.code.empty() ? "(코드 없음)" : player.code) << "</a></th><td>" << sessions.size()
            << "</td><td>" << (sessions.empty() ? "—" : escape(short_time(sessions.back().started_at))) << "</td>";
        // The newest session's value, and the change between the two newest whole sessions.
        std::vector<const SessionSummary*> whole;
        for (auto it = sessions.rbegin(); it != sessions.rend() && whole.size() < 2; ++it) {
            if (completed(*it)) whole.push_back(&*it);
        }
        for (Headline measure : HEADLINES) {
            const int decimals = measure == Headline::NelsonErrors || measure == Headline::PersistedPrinciple ? 0 : 1;
            const std::optional<double> now =
                sessions.empty() ? std::nullopt : headline_value(sessions.back().measures.all, measure);
            std::string cell = now ? headline_text(measure, *now, decimals) : "—";
            if (whole.size() == 2) {
                const std::optional<double> last = headline_value(whole[0]->measures.all, measure);
                const std::optional<double> then = headline_value(whole[1]->measures.all, measure);
                if (last && then) cell += "<br><span class=\"trend\">" + change_text(measure, *last - *then) + "</span>";
            }
            out << "<td>" << cell << "</td>";
        }
        out << "</tr>\n";
    }
    out << "</tbody>\n</table>\n</div>\n";
}

// The index of several players' pages: the players with their trend, then the devices, the
// future-dated sessions and the files read.
void index_body(std::ostringstream& out, const ReportData& data, const std::vector<PlayerReport>& players,
                const std::function<std::string(const std::string&)>& link) {
    page_heading(out, REPORT_TITLE);
    players_table(out, players, link);
    devices_section(out, data);
    future_sessions_table(out, data);
    files_section(out, data);
}

}  // namespace

// The page from what the readers kept of the session files and the trial logs.
std::string report_html(const ReportData& data) {
    return whole_page(REPORT_TITLE, [&](std::ostringstream& out) { report_body(out, data, REPORT_TITLE, true); });
}

std::vector<PlayerReport> player_reports(const ReportData& data, const std::vector<LogSource>& trials) {
    std::map<std::string, PlayerReport> by_code;
    for (const SessionSummary& s : data.sessions) {
        PlayerReport& player = by_code[s.player];
        player.code = s.player;
        player.data.sessions.push_back(s);
    }
    if (by_code.empty() || (by_code.size() == 1 && by_code.begin()->first.empty())) return {};
    for (const SessionSummary& s : data.future_sessions) {
        if (by_code.count(s.player) > 0) by_code[s.player].data.future_sessions.push_back(s);
    }
    // Each player's newest session shows its answers card by card: the newest of all sessions has
    // them in the data; any other is read again from the trial logs, all in one pass.
    const auto same = [](const SessionSummary& a, const SessionSummary& b) {
        return a.started_at == b.started_at && a.session_seq == b.session_seq && a.session_id == b.session_id;
    };
    std::set<std::string> wanted;
    for (auto& [code, player] : by_code) {
        const SessionSummary& newest = player.data.sessions.back();
        if (same(newest, data.sessions.back())) player.data.latest_trials = data.latest_trials;
        else if (!newest.session_id.empty()) wanted.insert(newest.session_id);
    }
    std::map<std::string, std::map<int, TrialRecord>> rows;
    if (!wanted.empty()) {
        for_each_trial_row(trials, [&](const TrialRecord& row, int) {
            if (wanted.count(row.session_id) > 0) rows[row.session_id].emplace(row.trial, row);
        });
    }
    std::vector<PlayerReport> players;
    for (auto& [code, player] : by_code) {
        const auto found = rows.find(player.data.sessions.back().session_id);
        if (found != rows.end()) {
            for (auto& [trial, row] : found->second) player.data.latest_trials.push_back(std::move(row));
        }
        players.push_back(std::move(player));
    }
    return players;
}

std::string player_report_html(const PlayerReport& player) {
    const std::string title = player_page_title(player.code);
    return whole_page(title, [&](std::ostringstream& out) { report_body(out, player.data, title, false); });
}

std::string report_index_html(const ReportData& data, const std::vector<PlayerReport>& players,
                              const std::function<std::string(const std::string&)>& link) {
    return whole_page(REPORT_TITLE, [&](std::ostringstream& out) { index_body(out, data, players, link); });
}

std::string report_book_html(const ReportData& data, const std::vector<PlayerReport>& players) {
    if (players.empty()) return report_html(data);
    return whole_page(REPORT_TITLE, [&](std::ostringstream& out) {
        index_body(out, data, players,
                   [](const std::string& code) { return std::string("#").append(player_anchor(code)); });
        for (const PlayerReport& player : players) {
            out << "<section class=\"player-page\" id=\"" << escape(player_anchor(player.code)) << "\">\n";
            report_body(out, player.data, player_page_title(player.code), false);
            out << "</section>\n";
        }
    });
}

std::string build_report_html(std::string_view sessions_csv, std::string_view trials_csv) {
    LogSources sources;
    sources.sessions.push_back({{}, sessions_csv, 1});
    sources.trials.push_back({{}, trials_csv, guess_trial_log_version(trials_csv)});
    return report_html(read_report_data(sources));
}

std::filesystem::path report_path(const std::filesystem::path& log_dir, std::string_view game_key) {
    return log_dir / (std::string(game_key) + "_report.html");
}

std::filesystem::path player_report_path(const std::filesystem::path& log_dir, std::string_view game_key,
                                         const std::string& code) {
    return log_dir / (std::string(game_key) + "_report_" + (code.empty() ? std::string("none") : code) + ".html");
}

std::string report_html_from_dir(const std::filesystem::path& log_dir, std::string_view game_key) {
    const LogTree tree = find_log_tree(log_dir, game_key);
    const ReportData data = read_report_tree(tree, SystemSessionClock().local_now());
    return report_book_html(data, player_reports(data, tree.sources.trials));
}

std::optional<std::filesystem::path> write_report(const std::filesystem::path& log_dir, std::string_view game_key) {
    const LogTree tree = find_log_tree(log_dir, game_key);
    return write_report_page(log_dir, read_report_tree(tree, SystemSessionClock().local_now()), tree.sources.trials,
                             game_key);
}

std::optional<std::filesystem::path> write_report_page(const std::filesystem::path& log_dir, const ReportData& data,
                                                       const std::vector<LogSource>& trials,
                                                       std::string_view game_key) {
    std::error_code error;
    std::filesystem::create_directories(log_dir, error);
    const std::vector<PlayerReport> players = player_reports(data, trials);
    // Written aside and moved over, so an open page is never seen half written; the players'
    // pages first, so the index never links to a page not yet there.
    for (const PlayerReport& player : players) {
        if (!replace_file(player_report_path(log_dir, game_key, player.code), player_report_html(player))) {
            return std::nullopt;
        }
    }
    const std::string html =
        players.empty() ? report_html(data) : report_index_html(data, players, [&](const std::string& code) {
            return player_report_path(log_dir, game_key, code).filename().string();
        });
    const std::filesystem::path target = report_path(log_dir, game_key);
    if (!replace_file(target, html)) return std::nullopt;
    return target;
}
