#include <gtest/gtest.h>

#include <string>

#include "report/card_sorting_measures.h"
#include "report/measures/measure_table.h"
#include "report/page/headline_table.h"
#include "report/measures/measure_text.h"
#include "report/report_page.h"
#include "support/log_texts.h"

// The newest session's headline measures come with their precision, and against the newest whole
// session before it a change within measurement error reads as none. A: four cards all right; B:
// four all on the pile that shares nothing.
TEST(HeadlineTable, the_newest_whole_session_is_compared_within_measurement_error) {
    std::string trials = TRIAL_HEADER;
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        trials += A + n + ",1," + n + ",color,,,빨강,세모,2개,0,color,1,,800,mouse\r\n";
        trials += B + n + ",1," + n + ",color,,,빨강,세모,2개,3,none,0,unique,800,mouse\r\n";
    }
    struct Case {
        const char *a_status, *b_status;
        const char* says;
    };
    for (const Case& c : {Case{"completed", "completed", "<td class=\"headline-change\">100%p 낮아짐</td>"},
                          Case{"completed", "stopped", "끝까지 하지 않아 앞선 회차와 견주지 않습니다"},
                          Case{"stopped", "completed", "끝까지 한 앞선 회차가 없어 견주지 않습니다"}}) {
        SCOPED_TRACE(c.says);
        const std::string sessions =
            SESSION_HEADER + "zemmik_69_trivane," + c.a_status + ",2024-03-05T09:30:05,2024-03-05T09:40:05,600,ko,1,4,0,0,0,4\r\n" +
            "zemmik_69_trivane," + c.b_status + ",2024-03-06T10:00:00,2024-03-06T10:10:00,600,ko,1,0,4,0,0,0\r\n";
        const std::string html = build_report_html(sessions, trials);
        EXPECT_NE(html.find(c.says), std::string::npos);
        // B's accuracy with its precision; its error counts are within error of A's zero only when compared.
        EXPECT_NE(html.find("<td class=\"headline-value\">0% ± " + percent(headline_precision(Headline::Accuracy).sd)),
                  std::string::npos);
        const bool compared = std::string(c.a_status) == "completed" && std::string(c.b_status) == "completed";
        EXPECT_EQ(count_of(html, "<td class=\"headline-change\">변화 없음 (측정 오차 이내)"), compared ? 2u : 0u);  // Nelson's and the persisted principle's 0
        // Each measure under its name with its meaning in one plain line.
        for (Headline measure : HEADLINES) {
            EXPECT_NE(html.find(std::string("<th scope=\"row\">") + headline_name(measure) + "<span class=\"meaning\">" +
                                std::string(headline_measure(measure).plain_meaning) + "</span></th>"),
                      std::string::npos)
                << headline_name(measure);
        }
    }
}
