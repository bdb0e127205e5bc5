// The text table's properties: every key the game looks up is there, no text is empty, the
// guide's lines are well formed, and fill_text puts values in their places.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/content/language.h"

namespace {

bool in_table(std::string_view key) {
    for (const auto& entry : TRANSLATIONS) {
        if (entry.first == key) return true;
    }
    return false;
}

std::string read_whole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The calls that take a text key, not its text: a key in them is looked up at run time, so
// only reading the sources finds one that the table lacks. (fixed_text's keys are checked
// by the compiler.)
const std::regex KEY_TAKING_CALL(R"((get_text|set_feedback|draw_completion_overlay)\()");
const std::regex STRING_LITERAL(R"re("([^"\\]*)")re");

// A literal key in a lookup, with the file and line that use it.
struct KeyUse {
    std::string key;
    std::string where;
};

// Every string literal among the arguments of a key-taking call in the game's sources.
std::vector<KeyUse> keys_looked_up_in_sources() {
    std::vector<KeyUse> uses;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TRIVANE_GAME_SOURCE_DIR)) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string text = read_whole(entry.path());
        const auto calls_end = std::sregex_iterator();
        for (auto call = std::sregex_iterator(text.begin(), text.end(), KEY_TAKING_CALL); call != calls_end; ++call) {
            // The call's arguments run to its matching closing parenthesis.
            const auto open = static_cast<std::size_t>(call->position() + call->length());
            std::size_t close = open;
            for (int depth = 1; close < text.size() && depth > 0; ++close) {
                if (text[close] == '(') ++depth;
                if (text[close] == ')') --depth;
            }
            const std::string arguments = text.substr(open, close - open);
            const auto line = 1 + std::count(text.begin(), text.begin() + call->position(), '\n');
            for (auto literal = std::sregex_iterator(arguments.begin(), arguments.end(), STRING_LITERAL);
                 literal != std::sregex_iterator(); ++literal) {
                uses.push_back({(*literal)[1].str(), entry.path().filename().string() + ":" + std::to_string(line)});
            }
        }
    }
    return uses;
}

std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string_view::npos; from = end + 1) {
        lines.emplace_back(text.substr(from, end - from));
    }
    return lines;
}

}  // namespace

TEST(LanguageManager, every_key_that_the_game_looks_up_is_in_the_table) {
    const std::vector<KeyUse> uses = keys_looked_up_in_sources();
    std::set<std::string> found;
    for (const KeyUse& use : uses) {
        found.insert(use.key);
        EXPECT_TRUE(in_table(use.key)) << use.where << " looks up \"" << use.key
                                       << "\", which TRANSLATIONS (game/content/language.h) lacks: the screen "
                                          "would show the key itself. Add the key to the table or mend its spelling.";
    }
    // The reading of the sources finds the lookups of the trial screen, the feedback and the
    // completion screens, so that a change of how they are written cannot empty this test.
    for (const char* key : {"level", "pick_answer", "correct", "wrong", "complete", "next_level", "menu"}) {
        EXPECT_TRUE(found.contains(key)) << "no lookup of \"" << key << "\" found under " << TRIVANE_GAME_SOURCE_DIR;
    }
}

TEST(LanguageManager, every_entry_has_its_own_plain_key_and_a_one_line_text) {
    std::set<std::string_view> keys;
    for (const auto& [key, text] : TRANSLATIONS) {
        SCOPED_TRACE(std::string(key));
        EXPECT_TRUE(keys.insert(key).second) << "a second entry with this key";
        EXPECT_TRUE(std::regex_match(std::string(key), std::regex("[a-z][a-z0-9_]*")));
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find_first_of("\r\n"), std::string_view::npos);
        EXPECT_NE(text.front(), ' ');
        EXPECT_NE(text.back(), ' ');
    }
}

TEST(LanguageManager, a_fixed_key_gives_the_text_that_a_lookup_gives) {
    const LanguageManager lang;
    EXPECT_EQ(lang.get_text("leave"), fixed_text("leave"));
    EXPECT_EQ(lang.get_text("color_red"), fixed_text("color_red"));
}

TEST(LanguageManager, missing_or_differently_spelled_key_is_shown_as_itself) {
    const LanguageManager lang;
    // Lookup is exact in case and spaces. The last entry is a text from the table, not a key, so
    // it too comes back unchanged.
    for (const std::string key : {"no_such_key", "Correct", "correct ", " correct", "CORRECT", "", "단계"}) {
        EXPECT_EQ(lang.get_text(key), key);
    }
}

TEST(LanguageManager, title_and_subtitle_are_the_menu_texts) {
    const LanguageManager lang;
    EXPECT_EQ(lang.get_title(), GAME_TITLE);
    EXPECT_EQ(GAME_TITLE, "Trivane");
    EXPECT_EQ(lang.get_subtitle(), GAME_SUBTITLE);
    EXPECT_EQ(lang.get_text("controls"), GAME_SUBTITLE);
}

// A dot that looks like U+00B7 MIDDLE DOT but is another character would show as a gap where
// the font lacks it.
TEST(LanguageManager, texts_use_the_middle_dot_and_none_that_looks_like_it) {
    std::vector<std::string_view> texts{GAME_SUBTITLE, PAPER_BASIS, PAPER_HINT, LICENSE_TEXT};
    for (const auto& entry : TRANSLATIONS) texts.push_back(entry.second);
    for (const std::string_view text : texts) {
        for (const char* look_alike : {"\xE2\x80\xA2", "\xE2\x80\xA7", "\xE2\x8B\x85", "\xE3\x83\xBB",
                                       "\xEF\xBD\xA5"}) {
            EXPECT_EQ(text.find(look_alike), std::string_view::npos) << text;
        }
    }
    EXPECT_NE(GAME_SUBTITLE.find("\xC2\xB7"), std::string_view::npos);
    EXPECT_NE(LICENSE_TEXT.find("\xC2\xB7"), std::string_view::npos);
}

TEST(LanguageManager, guide_lines_each_end_with_a_line_break_and_a_blank_line_only_parts_sections) {
    const std::string guide = LanguageManager().get_license_text();
    EXPECT_EQ(guide, LICENSE_TEXT);
    ASSERT_FALSE(guide.empty());
    EXPECT_EQ(guide.back(), '\n');
    EXPECT_EQ(guide.find('\r'), std::string::npos);
    const std::vector<std::string> lines = lines_of(guide);
    ASSERT_FALSE(lines.empty());
    EXPECT_FALSE(lines.front().empty());
    EXPECT_FALSE(lines.back().empty());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        if (lines[i].empty()) {
            EXPECT_FALSE(i > 0 && lines[i - 1].empty()) << "two blank lines in a row";
            continue;
        }
        EXPECT_NE(lines[i].front(), ' ');
        EXPECT_NE(lines[i].back(), ' ');
    }
}

TEST(FillText, each_placeholder_takes_the_next_value) {
    struct Case {
        std::string text;
        std::vector<std::string> values;
        std::string filled;
    };
    const Case cases[] = {
        {"{} / {}", {"3", "12"}, "3 / 12"},
        {"no placeholder", {"1"}, "no placeholder"},
        {"a {} b {}", {"1"}, "a 1 b {}"},
        {"{}{}", {"x", "y", "z"}, "xy"},
        {"{}", {""}, ""},
        {"{ }", {"1"}, "{ }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fill_text(c.text, c.values), c.filled);
    }
}

TEST(LanguageManager, language_is_always_korean) {
    LanguageManager lang;
    EXPECT_EQ(lang.current_language, "ko");
    EXPECT_EQ(lang.get_current_language(), "ko");
    // The field is public and can be overwritten, yet the getter still answers "ko";
    // toggle_language then puts the field itself back to "ko".
    lang.current_language = "en";
    EXPECT_EQ(lang.get_current_language(), "ko");
    EXPECT_EQ(lang.toggle_language(), "한글 안내를 사용합니다.");
    EXPECT_EQ(lang.current_language, "ko");
    EXPECT_EQ(lang.get_current_language(), "ko");
}
