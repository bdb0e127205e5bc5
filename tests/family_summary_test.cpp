#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/card_sorting_measures.h"
#include "report/measures/measure_text.h"
#include "report/report_page.h"
#include "support/log_texts.h"

namespace {

// The text of the page's summary box.
std::string summary_of(const std::string& html) {
    const std::size_t from = html.find("<section class=\"summary\">");
    EXPECT_NE(from, std::string::npos);
    if (from == std::string::npos) return {};
    return html.substr(from, html.find("</section>", from) - from);
}

}  // namespace

// A known small log: a session in January and four in March (one stopped after three cards). The
// summary counts the four weeks up to the newest day and compares the two newest whole sessions'
// accuracy within measurement error, and its caution is the page's.
TEST(FamilySummary, says_how_often_and_how_the_newest_whole_sessions_went_in_plain_words) {
    const std::string jan = "2024-01-15T10:00:00", feb = "2024-02-07T10:00:00", mar1 = "2024-03-01T10:00:00",
                      mar3 = "2024-03-03T10:00:00", mar5 = "2024-03-05T10:00:00";
    // All right on colour, or five right and five perseverative errors.
    const std::string trials = TRIAL_HEADER + v1_rows(jan, 1, 10) + v1_rows(feb, 1, 10) + level_one_rows(mar1) +
                               v1_rows(mar3, 1, 3) + v1_rows(mar5, 1, 10);
    struct Case {
        const char* mar1_status;
        const char* says;
    };
    const std::string sd = percent(headline_precision(Headline::Accuracy).sd);
    for (const Case& c : {Case{"completed",
                               "그 앞에 끝까지 한 회차(2024-03-01)는 50%였으니, 50%p 높아졌습니다."},
                          Case{"stopped",
                               "그 앞에 끝까지 한 회차(2024-02-07)는 100%였고, 차이가 측정 오차보다 작아 변화 없음 "
                               "(측정 오차 이내)으로 봅니다."}}) {
        SCOPED_TRACE(c.mar1_status);
        const std::string sessions = SESSION_HEADER + session_row("completed", jan, 10) +
                                     session_row("completed", feb, 10) + session_row(c.mar1_status, mar1, 10) +
                                     session_row("stopped", mar3, 3) + session_row("completed", mar5, 10);
        const std::string summary = summary_of(build_report_html(sessions, trials));
        // 2024-02-07 is 27 days before 2024-03-05, inside the four weeks; 2024-01-15 is not.
        EXPECT_NE(summary.find("<p>2024-03-05까지 4주 동안 4번 했습니다. 그 가운데 1번은 첫 단계를 마치기 전에 "
                               "멈췄습니다.</p>"),
                  std::string::npos)
            << summary;
        EXPECT_NE(summary.find("<p>끝까지 한 가장 최근 회차(2024-03-05)의 정답률은 100%입니다. " + std::string(c.says) +
                               "</p>"),
                  std::string::npos)
            << summary;
        EXPECT_NE(summary.find("± " + sd + " 정도 흔들립니다"), std::string::npos) << summary;
        EXPECT_NE(summary.find("진단이 아니고 견줄 규준도 없습니다"), std::string::npos);
    }
}

// Without a whole session the summary says so and compares nothing; without sessions there is none.
TEST(FamilySummary, compares_nothing_without_two_whole_sessions) {
    const std::string start = "2024-03-05T10:00:00";
    const std::string stopped =
        summary_of(build_report_html(SESSION_HEADER + session_row("stopped", start, 4), TRIAL_HEADER + v1_rows(start, 1, 4)));
    EXPECT_NE(stopped.find("아직 끝까지 한 회차가 없어 정답률을 견주지 않습니다."), std::string::npos) << stopped;
    const std::string one = summary_of(
        build_report_html(SESSION_HEADER + session_row("completed", start, 4), TRIAL_HEADER + v1_rows(start, 1, 4)));
    EXPECT_NE(one.find("정답률은 100%입니다. 그 앞에 끝까지 한 회차가 없어 견주지 않습니다."), std::string::npos) << one;
    EXPECT_EQ(build_report_html("", "").find("class=\"summary\""), std::string::npos);
}
