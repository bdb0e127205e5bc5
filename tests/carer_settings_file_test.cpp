// The device's settings.txt: its lines read and written, and how it stands beside the older ways
// of turning the switches on (the command line, choose_player.txt in the log folder).
#include <gtest/gtest.h>

#include "game/carer_settings_file.h"
#include "game/game.h"
#include "game/players_file.h"
#include "shared/durable_file.h"
#include "support/game_fixture.h"

// What a carer's file may hold, whatever wrote it: the known names with 0 or 1, the last of a
// name winning; anything else is left out.
TEST(CarerSettingsFile, its_lines_are_read_back_as_written_and_anything_else_is_left_out) {
    struct Case {
        const char* text;
        KeptSettings kept;
    };
    for (const Case& c : {Case{"", {}}, Case{"picture_cards=1\nchoose_player=0\n", {true, false}},
                          Case{"\xEF\xBB\xBFpicture_cards=0\r\n", {false, std::nullopt}},
                          Case{"choose_player=1\nchoose_player=0\n", {std::nullopt, false}},
                          Case{"choose_player=yes\npicture_cards\nsound=1\n=1\nchoose_player = 1\n", {}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(settings_from_text(c.text), c.kept);
        EXPECT_EQ(settings_from_text(settings_text(c.kept)), c.kept);
    }
    EXPECT_EQ(settings_text({std::nullopt, true}), "choose_player=1\n");
}

// The command line decides for its run, then the device's file, then the older empty file in
// the log folder; a --player code means no chooser at all.
TEST(CarerSettingsFile, the_command_line_wins_for_its_run_then_the_file_then_the_older_file) {
    TempDir with_old_file;
    ASSERT_TRUE(replace_file(with_old_file.path() / CHOOSER_SETTING_FILE, ""));
    TempDir without;
    LaunchOptions choose;
    choose.choose_player = true;
    LaunchOptions player;
    player.player = "A7K2";
    struct Case {
        const char* what;
        const LaunchOptions& options;
        const TempDir& logs;
        KeptSettings kept;
        bool on;
    };
    const LaunchOptions none;
    for (const Case& c : {Case{"nothing", none, without, {}, false},
                          Case{"the older file", none, with_old_file, {}, true},
                          Case{"the file turned it on", none, without, {std::nullopt, true}, true},
                          Case{"the file turned it off over the older file", none, with_old_file, {std::nullopt, false}, false},
                          Case{"--choose-player over the file", choose, without, {std::nullopt, false}, true},
                          Case{"--player over the file", player, without, {std::nullopt, true}, false}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(chooser_turned_on(c.options, c.logs.path(), c.kept), c.on);
    }
    LaunchOptions pictures;
    pictures.card_mode = CardMode::Pictures;
    EXPECT_FALSE(picture_cards_turned_on(none, {}));
    EXPECT_TRUE(picture_cards_turned_on(none, {true, std::nullopt}));
    EXPECT_TRUE(picture_cards_turned_on(pictures, {false, std::nullopt}));
}
