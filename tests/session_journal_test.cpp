// The open session's journal as text: written and read back, and refused when damaged.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shared/session_journal.h"

// A journal must come back field by field from its own text, and any damage to that text must give
// no journal at all.
TEST(SessionJournalText, reads_back_only_a_whole_journal) {
    // The line break inside the language value returns as a space, so a metadata value cannot
    // break the journal's own lines.
    const SessionJournal journal{{2024, 3, 5, 9, 30, 5}, {2024, 3, 5, 9, 31, 15}, 70,
                                 {{"language", "k\no"}, {"session_id", "s-1"}}, {{"correct_actions", 3}, {"score", -2}},
                                 {"zemmik_69_trivane,stopped,2024-03-05T09:29:00\r\n"}};
    const std::string text = journal_text(journal);
    const auto back = parse_journal(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->started_at.iso(), "2024-03-05T09:30:05");
    EXPECT_EQ(back->updated_at.iso(), "2024-03-05T09:31:15");
    EXPECT_EQ(back->duration_seconds, 70);
    EXPECT_EQ(back->metadata,
              (std::vector<std::pair<std::string, std::string>>{{"language", "k o"}, {"session_id", "s-1"}}));
    EXPECT_EQ(back->metrics, journal.metrics);
    // A session row that no folder took rides in the journal with its line end.
    EXPECT_EQ(back->held_rows, journal.held_rows);

    // Changes the first match only. If the searched text is absent, find gives npos and replace
    // throws, so a case that damages nothing cannot slip through.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string changed = text;
        changed.replace(changed.find(from), from.size(), to);
        return changed;
    };
    // Losing just the last byte is enough for refusal, so a write that stopped short is not taken
    // for a whole journal.
    for (const std::string& damaged :
         {std::string(), text.substr(0, text.size() - 1), text.substr(0, text.size() - 4),
          text.substr(0, text.find("duration")), replaced("open-session 1", "open-session 2"),
          replaced("09:31:15", "09:31:1x"), replaced("=70", "=7o"), replaced("score=-2", "score=")}) {
        EXPECT_FALSE(parse_journal(damaged).has_value()) << damaged;
    }
}
