#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The character that stands for bytes that are not UTF-8.
inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Decodes the UTF-8 character at `at` (which must lie before the end) and moves past it. A
// malformed sequence gives U+FFFD for its longest valid prefix (at least one byte); overlong
// forms, surrogates and values past U+10FFFF are malformed.
char32_t next_code_point(std::string_view text, std::size_t& at);

// Appends the UTF-8 bytes of one code point (at most U+10FFFF) to `out`.
void append_utf8(std::string& out, char32_t c);
