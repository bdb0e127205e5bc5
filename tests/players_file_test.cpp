#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/players_file.h"
#include "shared/durable_file.h"
#include "support/game_fixture.h"

// A players file from before players could be hidden reads as it always did, every player shown;
// a hidden player's line has a third field, and nothing else there hides anyone or reaches a
// nickname.
TEST(PlayersFile, old_files_read_as_shown_and_a_hidden_mark_reads_back) {
    struct Case {
        std::string text;
        std::vector<PlayerEntry> players;
    };
    const std::vector<Case> cases{
        {"A7K2\t김 할머니\nM3QX\t\nR9TC\n", {{"A7K2", "김 할머니"}, {"M3QX", ""}, {"R9TC", ""}}},
        {"A7K2\t김 할머니\thidden\r\nM3QX\t\thidden\n", {{"A7K2", "김 할머니", true}, {"M3QX", "", true}}},
        {"A7K2\t김 할머니\tshown\nM3QX\t박\thidden\tmore\n", {{"A7K2", "김 할머니"}, {"M3QX", "박"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(players_from_text(c.text), c.players) << c.text;
        EXPECT_EQ(players_from_text(players_text(c.players)), c.players) << c.text;
    }
    const std::vector<PlayerEntry> some_hidden{{"A7K2", "김 할머니"}, {"M3QX", "", true}, {"R9TC", "박"}};
    EXPECT_EQ(players_text(some_hidden), "A7K2\t김 할머니\nM3QX\t\thidden\nR9TC\t박\n");

    TempDir dir;
    const std::filesystem::path file = dir.path() / "players.txt";
    ASSERT_TRUE(write_players(file, some_hidden));
    EXPECT_EQ(read_players(file), some_hidden);
}
