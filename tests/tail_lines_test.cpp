// Reading a log from its end: lines last first, across blocks, stopping when told.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "shared/tail_lines.h"
#include "support/game_fixture.h"

namespace {

// Writes the bytes to a fresh file and returns the lines in the order the reader hands them over.
std::vector<std::string> lines_from_end(const std::string& bytes, std::size_t stop_after = 1000) {
    TempDir dir;
    const auto file = dir.path() / "log.csv";
    // The unnamed stream closes at the end of this statement, so the whole text is on disk before
    // the reading starts. Binary mode keeps each \n as it was given.
    std::ofstream(file, std::ios::binary) << bytes;
    std::vector<std::string> lines;
    for_each_line_from_end(file, [&](std::string_view line) {
        lines.emplace_back(line);
        // True asks for another line. With stop_after 2, the first line makes the size 1 and
        // reading goes on, the second makes it 2 and reading ends.
        return lines.size() < stop_after;
    });
    return lines;
}

}  // namespace

TEST(TailLines, hands_the_lines_last_first_across_blocks_and_stops_when_told) {
    const std::string long_line(70000, 'x');
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    for (const Case& c : {
             Case{"", {}},
             Case{"a\r\nb\r\n", {"b", "a"}},
             Case{"a\nb", {"b", "a"}},
             Case{"a\r\n\r\nb\r\n", {"b", "", "a"}},
             Case{"a\r\n" + long_line + "\r\nb\r\n", {"b", long_line, "a"}},
         }) {
        EXPECT_EQ(lines_from_end(c.bytes), c.lines) << c.bytes.substr(0, 20);
    }
    EXPECT_EQ(lines_from_end("a\nb\nc\n", 2), (std::vector<std::string>{"c", "b"}));
    EXPECT_FALSE(for_each_line_from_end("/nonexistent/log.csv", [](std::string_view) { return true; }));
}
