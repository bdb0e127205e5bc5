// The trial record's rules: player codes, the attribute a pile shares with the card, the classing
// of an answer, and session ids.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/content/levels.h"
#include "game/log_format/trial_record.h"

// A player code is a short pseudonym: letters and digits only, kept in capitals, so a name or
// a second spelling of one code never reaches a log.
TEST(TrialRecord, a_player_code_is_letters_and_digits_in_capitals) {
    EXPECT_EQ(player_code("a7k2"), "A7K2");
    EXPECT_EQ(player_code("ROOM12BED3XY"), "ROOM12BED3XY");
    for (const char* refused : {"", "Kim Minsu", "김민수", "A-7", "ROOM12BED3XYZ", "A7,K2"}) {
        EXPECT_EQ(player_code(refused), std::nullopt) << refused;
    }
}

TEST(TrialRecord, error_types_and_matches) {
    const Card card{"빨강", "세모", "2개"};
    struct Case {
        Card pile;
        std::string match;
    };
    for (const Case& c : {Case{{"빨강", "별", "4개"}, "color"}, Case{{"초록", "세모", "1개"}, "shape"},
                          Case{{"노랑", "별", "2개"}, "count"}, Case{{"파랑", "네모", "3개"}, "none"},
                          Case{{"빨강", "세모", "3개"}, ""}}) {
        EXPECT_EQ(shared_attribute(card, c.pile), c.match) << c.pile.color << c.pile.shape << c.pile.count;
    }

    struct Error {
        bool correct;
        std::string match, previous, expected;
    };
    for (const Error& e : {Error{true, "color", "color", ""}, Error{false, "shape", "shape", "perseverative"},
                           Error{false, "none", "", "unique"}, Error{false, "none", "color", "unique"},
                           Error{false, "count", "", "other"}, Error{false, "count", "shape", "other"}}) {
        EXPECT_EQ(error_type_of(e.correct, e.match, e.previous), e.expected) << e.match << "/" << e.previous;
    }
}

TEST(TrialRecord, session_ids_are_version_4_uuids) {
    EXPECT_EQ(uuid_v4(0, 0), "00000000-0000-4000-8000-000000000000");
    EXPECT_EQ(uuid_v4(~0ULL, ~0ULL), "ffffffff-ffff-4fff-bfff-ffffffffffff");
    const std::string a = new_session_id();
    EXPECT_TRUE(is_uuid_v4(a)) << a;
    EXPECT_NE(a, new_session_id());
    for (const char* bad : {"", "00000000-0000-3000-8000-000000000000", "00000000-0000-4000-c000-000000000000",
                            "00000000-0000-4000-8000-00000000000G", "00000000000004000800000000000000000"}) {
        EXPECT_FALSE(is_uuid_v4(bad)) << bad;
    }
}
