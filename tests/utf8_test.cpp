/*
 * Checks next_code_point, which reads one character from a byte string at an offset and moves the
 * offset past what it read. The first test compares whole runs of results and offsets with a table
 * written by hand. The second encodes each scalar value with the local encode and reads it back.
 * The third sweeps four-byte strings built from range edges and checks progress, range and
 * shortest form. The helper encode is written separately from the decoder, so the two check each
 * other.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "shared/utf8.h"

namespace {

// Each character the decoder gives for some bytes, with the offset it stops at.
using Steps = std::vector<std::pair<char32_t, std::size_t>>;

// Feeds the offset left by one call into the next until the bytes run out. A step is recorded
// before the progress check, so a stalled or overrunning offset ends up in the list and fails the
// comparison.
Steps decode_all(const std::string& bytes) {
    Steps steps;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t before = at;
        const char32_t code = next_code_point(bytes, at);
        steps.emplace_back(code, at);
        // A step that did not move on would loop for ever.
        if (at <= before || at > bytes.size()) break;
    }
    return steps;
}

// The UTF-8 form of a Unicode scalar value, written out by the textbook rules.
std::string encode(char32_t code) {
    // Takes scalar values alone: surrogates and values past 0x10FFFF are not refused, so callers
    // must filter them first.
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // For 0xAC00 the three parts are 0xE0 | 0xA, 0x80 | 0x30 and 0x80 | 0x00, which gives EA
        // B0 80.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

constexpr char32_t BAD = REPLACEMENT_CHARACTER;

}  // namespace

TEST(Utf8, decodes_characters_and_replaces_each_malformed_piece_once) {
    struct Case {
        const char* name;
        std::string bytes;
        // The offsets count from the start of the whole string, not from the previous character.
        Steps expected;
    };
    // A broken sequence counts as one piece for as long as its bytes could still begin a
    // character. F0 9F 83 gives one replacement at 3, while in ED A0 80 the A0 cannot follow ED,
    // so the pieces end at 1, 2 and 3. The NUL case passes a length because a plain literal would
    // end at its first byte, and "\xEA\xB0" "A" is split so that A is not read as another hex
    // digit.
    const std::vector<Case> cases = {
        {"ASCII", "Az~", {{U'A', 1}, {U'z', 2}, {U'~', 3}}},
        {"NUL and DEL", std::string("\0\x7F", 2), {{0, 1}, {0x7F, 2}}},
        {"two bytes", "\xC2\x80\xC3\xA9\xDF\xBF", {{0x80, 2}, {0xE9, 4}, {0x7FF, 6}}},
        {"three bytes", "\xE0\xA0\x80\xEA\xB0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF",
         {{0x800, 3}, {0xAC00, 6}, {0xD7FF, 9}, {0xE000, 12}, {0xFFFF, 15}}},
        {"four bytes", "\xF0\x90\x80\x80\xF0\x9F\x83\x8F\xF4\x8F\xBF\xBF",
         {{0x10000, 4}, {0x1F0CF, 8}, {0x10FFFF, 12}}},
        {"overlong two-byte slash", "\xC0\xAF", {{BAD, 1}, {BAD, 2}}},
        {"overlong two-byte", "\xC1\xBF", {{BAD, 1}, {BAD, 2}}},
        {"overlong three-byte", "\xE0\x80\xAF", {{BAD, 1}, {BAD, 2}, {BAD, 3}}},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", {{BAD, 1}, {BAD, 2}, {BAD, 3}, {BAD, 4}}},
        {"surrogate", "\xED\xA0\x80", {{BAD, 1}, {BAD, 2}, {BAD, 3}}},
        {"last surrogate", "\xED\xBF\xBF", {{BAD, 1}, {BAD, 2}, {BAD, 3}}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {{BAD, 1}, {BAD, 2}, {BAD, 3}, {BAD, 4}}},
        {"lead past F4", "\xF5\x80\x80\x80", {{BAD, 1}, {BAD, 2}, {BAD, 3}, {BAD, 4}}},
        {"bytes never in UTF-8", "\xF8\xFE\xFF", {{BAD, 1}, {BAD, 2}, {BAD, 3}}},
        {"truncated at the end", "a\xEA\xB0", {{U'a', 1}, {BAD, 3}}},
        {"truncated four-byte", "\xF0\x9F\x83", {{BAD, 3}}},
        {"lone lead at the end", "\xE3", {{BAD, 1}}},
        {"truncated before ASCII", "\xEA\xB0" "A", {{BAD, 2}, {U'A', 3}}},
        {"truncated before a lead", "\xE3\xEA\xB0\x80", {{BAD, 1}, {0xAC00, 4}}},
        {"lone continuation byte", "\x80\xEA\xB0\x80", {{BAD, 1}, {0xAC00, 4}}},
        {"continuation bytes in a row", "\xBF\x80", {{BAD, 1}, {BAD, 2}}},
        {"one continuation too many", "\xC3\xA9\xA9", {{0xE9, 2}, {BAD, 3}}},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_all(c.bytes), c.expected) << c.name;
}

TEST(Utf8, every_scalar_value_reads_back_from_its_encoding) {
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        // Surrogates have no UTF-8 form; encode would give three bytes that the decoder replaces
        // one by one.
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        const std::string bytes = encode(code);
        std::size_t at = 0;
        // A fatal check ends the walk at the first mismatch instead of reporting it for up to a
        // million values.
        ASSERT_EQ(next_code_point(bytes, at), code) << std::hex << static_cast<unsigned long>(code);
        ASSERT_EQ(at, bytes.size()) << std::hex << static_cast<unsigned long>(code);
    }
}

TEST(Utf8, any_bytes_give_scalar_values_or_replacements_and_always_move_on) {
    // Every lead byte, followed by three bytes from the edges of the ranges that matter.
    const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                   0xBF, 0xC0, 0xC2, 0xE0, 0xED, 0xF0, 0xF4, 0xFF};
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop. With 16 edges in three places this makes 256 * 4096 = 1048576 strings.
    for (int lead = 0; lead < 256; ++lead) {
        for (unsigned char second : edges) {
            for (unsigned char third : edges) {
                for (unsigned char fourth : edges) {
                    const std::string bytes{static_cast<char>(lead), static_cast<char>(second),
                                            static_cast<char>(third), static_cast<char>(fourth)};
                    std::size_t at = 0;
                    while (at < bytes.size()) {
                        const std::size_t before = at;
                        const char32_t code = next_code_point(bytes, at);
                        // This has to be fatal, since the surrounding loop ends only if the offset
                        // grows.
                        ASSERT_GT(at, before) << ::testing::PrintToString(bytes);
                        ASSERT_LE(at, bytes.size()) << ::testing::PrintToString(bytes);
                        const bool scalar = code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
                        ASSERT_TRUE(scalar) << ::testing::PrintToString(bytes);
                        // A character is only ever read from its one shortest encoding.
                        if (code != BAD) {
                            // If E0 80 80 were read as 0, the three bytes taken would differ from
                            // the single byte encode gives, so an overlong form cannot pass.
                            ASSERT_EQ(bytes.substr(before, at - before), encode(code))
                                << ::testing::PrintToString(bytes);
                        }
                    }
                }
            }
        }
    }
}
