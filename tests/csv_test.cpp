// CSV lines written and read back, and the numbers in their fields.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/csv.h"

namespace {

using Fields = std::optional<std::vector<std::string>>;

}  // namespace

TEST(Csv, csv_lines_read_back_by_the_rule_they_were_written_by) {
    const std::vector<std::string> values{"", "plain", "a,b", "say \"hi\"", "line\r\nend", "빨강"};
    const std::string line = csv_line(values);
    // csv_line ends its line with CR LF, and the parser takes a line without its ending, so the
    // last two bytes are cut off first.
    EXPECT_EQ(parse_csv_line(line.substr(0, line.size() - 2)), Fields(values));

    struct Case {
        std::string line;
        Fields fields;
    };
    // An empty line is one empty field, not none. A quote may only open a field, and its closing
    // quote must be followed by a comma or the end; otherwise the whole line is refused. CR is
    // kept only inside quotes.
    for (const Case& c : {Case{"", Fields({""})}, Case{",", Fields({"", ""})}, Case{"\"\"", Fields({""})},
                          Case{"a,\"b\"\"c\",d", Fields({"a", "b\"c", "d"})}, Case{"\"a", std::nullopt},
                          Case{"a\"b", std::nullopt}, Case{"\"a\"b", std::nullopt}, Case{"a\r", std::nullopt},
                          Case{"\"x,\r\ny\",\"\",z", Fields({"x,\r\ny", "", "z"})}, Case{"\"a\"\r", std::nullopt}}) {
        EXPECT_EQ(parse_csv_line(c.line), c.fields) << c.line;
    }
    // A line of more fields than asked for is refused without storing past them.
    std::vector<std::string_view> fields;
    std::string unquoted;
    EXPECT_TRUE(split_csv_fields("a,b", fields, unquoted, 2));
    EXPECT_EQ(fields, (std::vector<std::string_view>{"a", "b"}));
    EXPECT_FALSE(split_csv_fields("a,b,c,d,e", fields, unquoted, 2));
    // At most two, not exactly two: how many fields a refused line leaves behind is not fixed.
    EXPECT_LE(fields.size(), 2u);
}

TEST(Csv, numbers_are_plain_digits_within_their_range) {
    struct Case {
        std::string text;
        std::optional<long long> value;
    };
    // Both ends of the range count: 100 passes and 101 does not. Leading zeros are allowed, as in
    // 0042, but the long run of zeros before a 1 is refused although its value fits, so length is
    // limited too.
    for (const Case& c : {Case{"0", 0}, Case{"0042", 42}, Case{"100", 100}, Case{"101", std::nullopt},
                          Case{"", std::nullopt}, Case{"-1", std::nullopt}, Case{"+1", std::nullopt},
                          Case{" 1", std::nullopt}, Case{"1.0", std::nullopt}, Case{"0000000000000000001", std::nullopt}}) {
        EXPECT_EQ(parse_csv_number(c.text, 0, 100), c.value) << c.text;
    }
}
