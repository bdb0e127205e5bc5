#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report/page/page_texts.h"
#include "shared/utf8.h"

namespace {

std::size_t places_in(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t at = text.find("{}"); at != std::string_view::npos; at = text.find("{}", at + 2)) ++n;
    return n;
}

}  // namespace

// Every key the page can use has one text, at its own place, in well-formed UTF-8, with as many
// places as its row says.
TEST(PageTexts, every_key_has_one_text_with_the_places_its_row_names) {
    const auto rows = page_text_rows();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(PageText::Count));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PageText key = static_cast<PageText>(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].key, key);
        const std::string_view text = page_text(key);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.data(), rows[i].text);
        EXPECT_EQ(places_in(text), static_cast<std::size_t>(rows[i].places)) << text;
        for (std::size_t at = 0; at < text.size();) EXPECT_NE(next_code_point(text, at), REPLACEMENT_CHARACTER) << text;
    }
}

// Filling a text puts each value in its place, in order, and leaves no place open.
TEST(PageTexts, values_fill_the_places_in_order) {
    for (const PageTextRow& row : page_text_rows()) {
        // One value more than any text takes, which must be left out.
        const std::vector<std::string> values{"\x01" "a", "\x01" "b", "\x01" "c", "\x01" "d",
                                              "\x01" "e", "\x01" "f", "\x01" "g"};
        ASSERT_LT(row.places, static_cast<int>(values.size()));
        const std::string filled =
            page_text(row.key, {values[0], values[1], values[2], values[3], values[4], values[5], values[6]});
        EXPECT_EQ(places_in(filled), 0u) << row.text;
        std::size_t from = 0;
        for (int i = 0; i < row.places; ++i) {
            const std::size_t at = filled.find(values[static_cast<std::size_t>(i)], from);
            ASSERT_NE(at, std::string::npos) << row.text;
            from = at;
        }
        EXPECT_EQ(filled.find(values[static_cast<std::size_t>(row.places)]), std::string::npos) << row.text;
    }
}
