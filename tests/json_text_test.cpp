/*
 * Pins the JSON writer's exact output with tables of input and expected text: strings in the
 * default ASCII form, then numbers, then strings that keep their UTF-8.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shared/json_text.h"

TEST(JsonText, strings_are_pure_ascii_with_the_fixed_escapes) {
    // A character above U+FFFF needs a surrogate pair: U+1F0CF less 0x10000 is 0xF0CF, whose upper
    // bits give d83c and low ten bits dccf. Explicit lengths keep a NUL inside the string, and
    // split literals stop a hex escape from swallowing the letter after it.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"plain a/b ~", R"("plain a/b ~")"},
        {"say \"hi\" \\", R"("say \"hi\" \\")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
        {std::string("a\0b", 3), R"("a\u0000b")"},
        {"단계", R"("\ub2e8\uacc4")"},
        {"1·2", R"("1\u00b72")"},
        {"\xF0\x9F\x83\x8F", R"("\ud83c\udccf")"},
        {"\xF4\x8F\xBF\xBF", R"("\udbff\udfff")"},
        // Bytes that are not UTF-8: each maximal broken piece becomes one U+FFFD.
        {"a\xFF" "b", R"("a\ufffdb")"},
        {"\xEA\xB0", R"("\ufffd")"},
        {"\xEA\xB0" "A", R"("\ufffdA")"},
        {"\xC0\xAF", R"("\ufffd\ufffd")"},
        {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},
        {"\xF4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
        {"\x80가", R"("\ufffd\uac00")"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(json_string(input), expected) << expected;
}

TEST(JsonText, numbers_whole_plainly_and_fractions_shortest_with_a_point) {
    // No exponent may appear, however small or large the value; 1e21 exceeds any 64-bit integer,
    // and negative zero loses its sign.
    const std::vector<std::pair<double, std::string>> cases{
        {1.25, "1.25"}, {1.15, "1.15"}, {5.0, "5"},          {-2.5, "-2.5"},       {0.1, "0.1"},
        {-0.0, "0"},    {1e-7, "0.0000001"}, {1e21, "1000000000000000000000"}, {1.0 / 3, "0.3333333333333333"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(json_number(value), expected);
}

TEST(JsonText, strings_for_people_keep_their_utf8_and_escape_the_rest) {
    // DEL is escaped in this form too, and a broken byte becomes U+FFFD's own three bytes, EF BF
    // BD, not an escape.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"빨강 red", "\"빨강 red\""},
        {"say \"hi\" \\", R"("say \"hi\" \\")"},
        {"\n\x01\x7f", R"("\n\u0001\u007f")"},
        {"\xF0\x9F\x83\x8F", "\"\xF0\x9F\x83\x8F\""},
        {"a\xFF" "b", "\"a\xEF\xBF\xBD" "b\""},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(json_string(input, JsonCharacters::Utf8), expected) << expected;
}
