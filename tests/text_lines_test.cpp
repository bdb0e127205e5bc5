// Splitting a log's text into lines and dropping its byte order mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/text_lines.h"

TEST(TextLines, lines_end_with_lf_or_cr_lf_and_only_the_last_may_lack_one) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{"", {}}, Case{"a", {"a"}}, Case{"a\n", {"a"}}, Case{"\r\n", {""}},
                          Case{"a\r\nb\n\nc", {"a", "b", "", "c"}},
                          // A line cut between its CR and its LF keeps the CR: it never had its end.
                          Case{"a\r\nb\r", {"a", "b\r"}}, Case{"a\rb\n", {"a\rb"}}}) {
        EXPECT_EQ(split_lines(c.text), c.lines) << c.text;
    }
    EXPECT_EQ(without_byte_order_mark("\xEF\xBB\xBF" "a,b"), "a,b");
    EXPECT_EQ(without_byte_order_mark("\xEF\xBB" "a"), "\xEF\xBB" "a");
}
