// The file:// address a browser is given for a path.
#include <gtest/gtest.h>

#include <filesystem>

#include "shared/file_address.h"

// A browser takes the address of any path: absolute, with every byte that is not plain written %XX.
TEST(FileAddress, the_address_is_the_absolute_path_with_its_other_bytes_escaped) {
    EXPECT_EQ(file_address("/home/kim/logs/zemmik_69_trivane_report.html"),
              "file:///home/kim/logs/zemmik_69_trivane_report.html");
    EXPECT_EQ(file_address(std::filesystem::path(u8"/tmp/내 게임/a#b%c.html")),
              "file:///tmp/%EB%82%B4%20%EA%B2%8C%EC%9E%84/a%23b%25c.html");
    EXPECT_EQ(file_address("/tmp/logs/./../page.html"), "file:///tmp/page.html");
    EXPECT_EQ(file_address("page.html"), file_address(std::filesystem::current_path() / "page.html"));
}
