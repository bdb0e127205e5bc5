// The newest session's headline measures with their measurement error, beside the session before.
#include "report/page/headline_table.h"

#include <cmath>
#include <sstream>

#include "report/page/page_parts.h"
#include "report/report_charts.h"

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
