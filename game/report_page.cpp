#include "game/report_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "game/report_logs.h"

namespace {

std::string escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            // Control bytes from a damaged header are shown as nothing.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string percent(double fraction) { return fixed(std::round(fraction * 100.0), 0) + "%"; }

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

// The label of a session, with its number when another session began in the same second.
std::string session_label(const std::vector<SessionSummary>& sessions, const SessionSummary& s) {
    const auto same_second = std::count_if(sessions.begin(), sessions.end(),
                                           [&](const SessionSummary& o) { return o.started_at == s.started_at; });
    std::string label = short_time(s.started_at);
    if (same_second > 1) label += " (" + std::to_string(s.session_seq) + ")";
    return label;
}

std::string swatch(const char* color) {
    return std::string("<span class=\"swatch\" style=\"background:") + color + "\"></span>";
}

void session_chart(std::ostringstream& out, const std::vector<SessionSummary>& sessions) {
    const double width = 1100, height = 470, left = 90, right = 90, top = 60, bottom = 90;
    const double plot_w = width - left - right, plot_h = height - top - bottom;
    const double slot = plot_w / static_cast<double>(sessions.size());
    int most = 4;
    for (const auto& s : sessions) most = std::max(most, s.measures.perseverative_errors);
    const int step = most <= 8 ? 1 : most <= 20 ? 5 : most <= 50 ? 10 : 25;
    most = (most + step - 1) / step * step;
    const double bar_w = std::min(44.0, slot * 0.5);

    out << "<svg class=\"session-chart\" viewBox=\"0 0 " << width << ' ' << height
        << "\" role=\"img\" aria-label=\"회차별 정답률과 보속 오류\">\n";
    for (int p = 0; p <= 100; p += 25) {
        const double y = top + plot_h * (1.0 - p / 100.0);
        out << "<line class=\"grid\" x1=\"" << left << "\" x2=\"" << left + plot_w << "\" y1=\"" << y << "\" y2=\""
            << y << "\"/><text class=\"axis\" x=\"" << left - 12 << "\" y=\"" << y + 8
            << "\" text-anchor=\"end\">" << p << "%</text>\n";
    }
    for (int e = 0; e <= most; e += step) {
        const double y = top + plot_h * (1.0 - static_cast<double>(e) / most);
        out << "<text class=\"axis\" x=\"" << left + plot_w + 12 << "\" y=\"" << y + 8 << "\">" << e << "</text>\n";
    }
    out << "<text class=\"axis-title\" x=\"16\" y=\"" << top - 24 << "\">정답률</text><text class=\"axis-title\" x=\""
        << width - 16 << "\" y=\"" << top - 24 << "\" text-anchor=\"end\">보속 오류</text>\n";

    const std::size_t label_every = std::max<std::size_t>(1, (sessions.size() + 9) / 10);
    std::string points;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const SessionMeasures& m = sessions[i].measures;
        const double x = left + slot * (static_cast<double>(i) + 0.5);
        const double bar_h = std::max(3.0, plot_h * m.perseverative_errors / most);
        out << "<rect class=\"mark-perseverative\" x=\"" << fixed(x - bar_w / 2, 1) << "\" y=\""
            << fixed(top + plot_h - bar_h, 1) << "\" width=\"" << fixed(bar_w, 1) << "\" height=\"" << fixed(bar_h, 1)
            << "\" fill=\"#d75f5f\"><title>" << escape(session_label(sessions, sessions[i])) << " · 보속 오류 "
            << m.perseverative_errors << "</title></rect>\n";
        const double y = top + plot_h * (1.0 - m.accuracy.value_or(0.0));
        points += fixed(x, 1) + "," + fixed(y, 1) + " ";
        if (i % label_every == 0 || i + 1 == sessions.size()) {
            const std::string& iso = sessions[i].started_at;
            out << "<text class=\"axis\" x=\"" << fixed(x, 1) << "\" y=\"" << top + plot_h + 32
                << "\" text-anchor=\"middle\">" << escape(iso.substr(5, 5)) << "</text><text class=\"axis small\" x=\""
                << fixed(x, 1) << "\" y=\"" << top + plot_h + 60 << "\" text-anchor=\"middle\">"
                << escape(iso.substr(11, 5)) << "</text>\n";
        }
    }
    out << "<polyline class=\"accuracy-line\" points=\"" << points
        << "\" fill=\"none\" stroke=\"#30323e\" stroke-width=\"3\"/>\n";
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const SessionMeasures& m = sessions[i].measures;
        const double x = left + slot * (static_cast<double>(i) + 0.5);
        const double y = top + plot_h * (1.0 - m.accuracy.value_or(0.0));
        out << "<circle class=\"mark-accuracy\" cx=\"" << fixed(x, 1) << "\" cy=\"" << fixed(y, 1)
            << "\" r=\"9\" fill=\"#30323e\"><title>" << escape(session_label(sessions, sessions[i])) << " · 정답률 "
            << percent(m.accuracy.value_or(0.0)) << "</title></circle>\n";
    }
    out << "</svg>\n";
}

void trial_strip(std::ostringstream& out, const SessionSummary& session) {
    const double width = 1100, height = 270, left = 20, right = 20;
    const double plot_w = width - left - right;
    const auto& trials = session.trials;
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

void measures_table(std::ostringstream& out, const std::vector<SessionSummary>& sessions) {
    out << "<table class=\"measures\">\n<thead><tr><th>시작 시각</th><th>상태</th><th>카드 수</th>"
           "<th>정답률</th><th>보속 오류</th><th>기타 오류</th><th>특이 오류</th><th>규칙 유지 실패</th>"
           "<th>바뀐 뒤 첫 정답까지<br>(평균 장 수)</th><th>반응 시간 중앙값<br>바뀐 직후</th>"
           "<th>반응 시간 중앙값<br>그 밖</th></tr></thead>\n<tbody>\n";
    // The newest session first: that is the one looked for.
    for (auto it = sessions.rbegin(); it != sessions.rend(); ++it) {
        const SessionMeasures& m = it->measures;
        out << "<tr><td>" << escape(session_label(sessions, *it)) << "</td><td>" << status_name(it->session_row)
            << "</td><td>" << m.trials << "</td><td>" << percent(m.accuracy.value_or(0.0)) << " (" << m.correct << ")"
            << "</td><td>" << m.perseverative_errors << "</td><td>" << m.other_errors << "</td><td>"
            << m.unique_errors << "</td><td>" << m.failures_to_maintain_set << "</td><td>"
            << (m.mean_trials_to_first_correct ? fixed(*m.mean_trials_to_first_correct, 1) : "—");
        if (m.changes_without_correct > 0) out << "<br><small>정답 없이 지나간 변경 " << m.changes_without_correct << "번</small>";
        out << "</td><td>" << seconds(m.median_rt_switch_ms) << "</td><td>" << seconds(m.median_rt_later_ms)
            << "</td></tr>\n";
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
table { border-collapse: collapse; width: 100%; font-size: 21px; background: #ffffff; }
th, td { border: 2px solid #c6a6ca; padding: 8px 10px; text-align: center; }
th { background: #f4ecf6; font-size: 18px; line-height: 1.3; }
th, td, p, dd { word-break: keep-all; }
dt { font-weight: 700; margin-top: 12px; } dd { margin: 0 0 0 24px; }
</style>
)";

void definitions(std::ostringstream& out) {
    out << R"(<h2>낱말 풀이</h2>
<dl>
<dt>정답률</dt><dd>그 회차에 놓은 카드 가운데 숨은 규칙에 맞게 놓은 카드의 비율입니다.</dd>
<dt>보속 오류</dt><dd>틀린 선택 가운데, 규칙이 바뀌기 전의 규칙을 그대로 따른 선택입니다(고집 반응).</dd>
<dt>특이 오류</dt><dd>틀린 선택 가운데, 카드와 아무것도 같지 않은 더미를 고른 선택입니다.</dd>
<dt>기타 오류</dt><dd>그 밖의 틀린 선택입니다. 예를 들어 지금 규칙도, 바로 전 규칙도 아닌 다른 기준을 따른 선택입니다.</dd>
<dt>규칙 유지 실패</dt><dd>같은 규칙이 이어지는 동안 세 번 이상 잇달아 맞힌 뒤에 틀린 횟수입니다.</dd>
<dt>바뀐 뒤 첫 정답까지</dt><dd>규칙이 바뀐 카드부터 처음 맞힌 카드까지의 장 수를 평균한 값입니다. 1이면 바뀐 첫 카드부터 맞힌 것입니다.</dd>
<dt>반응 시간 중앙값</dt><dd>카드가 화면에 나온 때부터 더미를 누른 때까지 걸린 시간의 가운데 값입니다. 규칙이 바뀐 첫 카드와 그 밖의 카드를 따로 셉니다. 처음 규칙이 바뀌기 전의 카드는 넣지 않습니다.</dd>
</dl>
<p>이 게임은 규준 점수, 나이별 비교, 검사 결과를 내지 않습니다. 하루하루의 기록은 컨디션, 피로, 시력, 화면에 익숙한 정도에 따라서도 달라집니다. 걱정되는 변화가 있으면 이 기록으로 판단하지 마시고 의사 등 전문가와 상의해 주세요.</p>
)";
}

}  // namespace

std::string build_report_html(std::string_view sessions_csv, std::string_view trials_csv) {
    const LogRead<SessionRow> session_read = read_session_log(sessions_csv);
    LogRead<TrialRecord> trial_read = read_trial_log(trials_csv);
    int duplicates = 0;
    const std::vector<SessionSummary> sessions =
        summarize_sessions(std::move(trial_read.rows), session_read.rows, duplicates);
    const int trial_skipped = trial_read.skipped + duplicates;
    std::size_t trial_count = 0;
    for (const auto& s : sessions) trial_count += s.trials.size();

    std::ostringstream out;
    out << "<!DOCTYPE html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>트리베인 기록 보고서</title>\n"
        << PAGE_STYLE << "</head>\n<body>\n<h1>트리베인 기록 보고서</h1>\n";
    out << "<p class=\"notice\">이 보고서는 게임 기록을 정리해 보여 줄 뿐이며, 진단이나 검사 결과가 아닙니다. "
           "비교할 기준 자료(규준)가 없습니다.</p>\n";
    out << "<p class=\"read-summary\">읽은 기록: 회차 " << sessions.size() << "개, 카드 " << trial_count
        << "장, 회차 기록 줄 " << session_read.rows.size() << "개</p>\n";
    out << "<p class=\"skipped\">읽지 못해 건너뛴 줄: " << session_read.skipped + trial_skipped << "줄 (회차 기록 "
        << session_read.skipped << "줄, 카드 기록 " << trial_skipped << "줄)</p>\n";
    std::vector<std::string> unknown = session_read.unknown_columns;
    unknown.insert(unknown.end(), trial_read.unknown_columns.begin(), trial_read.unknown_columns.end());
    if (!unknown.empty()) {
        out << "<p class=\"unknown-columns\">알 수 없는 열 " << unknown.size() << "개는 읽지 않았습니다: ";
        for (std::size_t i = 0; i < unknown.size(); ++i) out << (i ? ", " : "") << escape(unknown[i]);
        out << "</p>\n";
    }

    if (sessions.empty()) {
        out << "<p class=\"empty\">아직 보여 드릴 카드 기록이 없습니다. 게임을 한 번 하고 나면 여기에 나타납니다.</p>\n";
        definitions(out);
        out << "</body>\n</html>\n";
        return out.str();
    }

    out << "<h2>회차별 정답률과 보속 오류</h2>\n<p class=\"legend\"><span class=\"item\">"
        << "<span class=\"swatch\" style=\"background:#30323e;border-radius:50%\"></span>정답률(왼쪽 눈금)</span>"
        << "<span class=\"item\">" << swatch("#d75f5f") << "보속 오류 수(오른쪽 눈금)</span></p>\n";
    session_chart(out, sessions);

    const SessionSummary& latest = sessions.back();
    out << "<h2>가장 최근 회차의 카드별 기록</h2>\n<p>" << escape(session_label(sessions, latest)) << "에 시작한 회차, 카드 "
        << latest.trials.size() << "장. 막대 하나가 카드 한 장이며, 고른 더미가 카드와 무엇이 같았는지에 따라 색이 "
           "다릅니다. 위의 띠는 그때의 숨은 규칙, 막대 아래의 검은 표시는 틀린 카드, 점선은 규칙이 바뀐 곳입니다.</p>\n"
        << "<p class=\"legend\">";
    for (const char* match : {"color", "shape", "count", "none"}) {
        out << "<span class=\"item\">" << swatch(attribute_color(match)) << attribute_name(match) << "</span>";
    }
    out << "</p>\n";
    trial_strip(out, latest);

    out << "<h2>회차별 측정값</h2>\n";
    measures_table(out, sessions);
    definitions(out);
    out << "</body>\n</html>\n";
    return out.str();
}

std::filesystem::path report_path(const std::filesystem::path& log_dir, std::string_view game_key) {
    return log_dir / (std::string(game_key) + "_report.html");
}

std::string report_html_from_dir(const std::filesystem::path& log_dir, std::string_view game_key) {
    const LogTexts logs = read_log_texts(log_dir, game_key);
    return build_report_html(logs.sessions, logs.trials);
}

std::optional<std::filesystem::path> write_report(const std::filesystem::path& log_dir, std::string_view game_key) {
    const std::string html = report_html_from_dir(log_dir, game_key);
    const std::filesystem::path target = report_path(log_dir, game_key);
    std::error_code error;
    std::filesystem::create_directories(log_dir, error);
    // Written aside and moved over, so an open page is never seen half written.
    const std::filesystem::path part = target.string() + ".part";
    {
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        if (!file) return std::nullopt;
        file << html;
        file.close();
        if (!file) {
            std::filesystem::remove(part, error);
            return std::nullopt;
        }
    }
    std::filesystem::rename(part, target, error);
    if (error) {
        std::filesystem::remove(part, error);
        return std::nullopt;
    }
    return target;
}
