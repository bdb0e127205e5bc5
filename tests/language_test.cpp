#include <gtest/gtest.h>

#include "game/language.h"

TEST(LanguageManager, missing_key_is_shown_as_itself) {
    LanguageManager lang;
    EXPECT_EQ(lang.get_text("no_such_key"), "no_such_key");
}
