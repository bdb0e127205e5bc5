/*
 * Pins down the Korean texts the game shows: the table of keys and texts, the title constants and
 * the guide. The expected wording is written out here a second time, so a changed word, dot or
 * line break in the game's own tables fails until it is changed here too. The last test checks
 * that the language stays Korean whatever is done to the manager.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/content/language.h"

namespace {

// U+00B7 MIDDLE DOT, spelled out byte by byte so that no look-alike dot can slip in.
#define MIDDLE_DOT "\xC2\xB7"

// The entries stand in the same order as TRANSLATIONS, because the test compares both lists
// position by position. MIDDLE_DOT stays a literal of its own: a hex escape runs on through any
// hex digits that follow it within the same literal.
const std::vector<std::pair<std::string, std::string>> EXPECTED_TEXTS{
    {"press_space", "화면을 눌러 시작하세요"},
    {"controls", "맞다" MIDDLE_DOT "틀리다 알림만 보고 숨은 규칙을 알아내 보세요."},
    {"level", "단계"},
    {"question", "문항"},
    {"score", "점수"},
    {"found", "찾음"},
    {"misses", "잘못 누름"},
    {"find_all", "카드를 놓을 자리를 골라 주세요."},
    {"study_hint", "연구 힌트"},
    {"paper_basis", "규칙 전환(집행기능) 훈련 " MIDDLE_DOT " 관련 연구를 참고했습니다"},
    {"study_now", "잘 보아 두세요."},
    {"study_continue", "화면을 누르거나 스페이스를 누르세요."},
    {"complete", "단계를 마쳤습니다."},
    {"all_complete", "모든 단계를 마쳤습니다."},
    {"next_level", "화면을 누르면 다음 단계로 갑니다."},
    {"menu", "화면을 누르면 처음 화면으로 돌아갑니다."},
    {"press_i", "I: 게임 안내"},
    {"license_title", "게임 안내"},
    {"press_esc", "ESC 또는 화면 터치로 처음 화면으로 돌아갑니다."},
    {"pick_answer", "카드를 놓을 자리를 골라 주세요."},
    {"correct", "맞았습니다."},
    {"wrong", "규칙이 바뀌었을 수 있습니다. 다시 살펴보세요."},
    {"trial_done", "다 하셨습니다."},
    {"already_open", "이미 다른 창에서 게임이 열려 있습니다."},
    {"close", "닫기"},
    {"rows_saved_elsewhere", "일부 기록을 다음 폴더에 저장했습니다:"},
    {"leave", "메인으로"},
};

// The lines are held without their line breaks, as std::getline returns them; an empty string is a
// blank line in the guide.
const std::vector<std::string> EXPECTED_GUIDE_LINES{
    "Trivane 안내",
    "",
    "연구 힌트",
    "- 규칙을 스스로 찾아내고, 바뀌면 갈아타는 힘을 집행기능이라고 합니다.",
    "- 쓰던 규칙이 더 이상 맞지 않을 때 그것을 놓는 일이 가장 어렵습니다.",
    "- 그래서 이 게임은 규칙이 바뀐다는 말을 미리 해 드리지 않습니다.",
    "",
    "조작 방법",
    "- 위에 카드가 하나 나옵니다. 어느 자리에 놓을지 골라 누르세요.",
    "- 색" MIDDLE_DOT "모양" MIDDLE_DOT "개수 가운데 무엇을 맞춰야 하는지는 알려 드리지 않습니다.",
    "- 맞다" MIDDLE_DOT "틀리다 알림을 보고 스스로 찾아내세요.",
    "- 잘 맞히다가 갑자기 틀리기 시작하면 규칙이 바뀐 것입니다.",
    "- 시간 제한이 없습니다.",
    "",
    "이 게임은 인지 훈련을 돕는 도구이며, 치매를 진단하거나 치료하지 않습니다.",
    "특정 기관의 검사나 프로그램과는 관련이 없습니다.",
    "자세한 참고 연구는 함께 들어 있는 RESEARCH_BASIS.md 에 적어 두었습니다.",
};

}  // namespace

TEST(LanguageManager, every_key_gives_its_exact_text_in_table_order) {
    const LanguageManager lang;
    for (const auto& [key, text] : EXPECTED_TEXTS) EXPECT_EQ(lang.get_text(key), text) << key;

    // Equal sizes come first: the loop below indexes both lists by the same number, and an extra
    // entry in the game's table would otherwise go unnoticed.
    ASSERT_EQ(TRANSLATIONS.size(), EXPECTED_TEXTS.size());
    for (std::size_t i = 0; i < TRANSLATIONS.size(); ++i) {
        EXPECT_EQ(TRANSLATIONS[i].first, EXPECTED_TEXTS[i].first) << "entry " << i;
    }
}

TEST(LanguageManager, missing_or_differently_spelled_key_is_shown_as_itself) {
    const LanguageManager lang;
    // Lookup is exact in case and spaces. The last entry is a text from the table, not a key, so
    // it too comes back unchanged.
    for (const std::string key : {"no_such_key", "Correct", "correct ", " correct", "CORRECT", "", "단계"}) {
        EXPECT_EQ(lang.get_text(key), key);
    }
}

TEST(LanguageManager, title_subtitle_and_constants) {
    const LanguageManager lang;
    EXPECT_EQ(lang.get_title(), "Trivane");
    EXPECT_EQ(GAME_TITLE, "Trivane");
    EXPECT_EQ(lang.get_subtitle(), "맞다" MIDDLE_DOT "틀리다 알림만 보고 숨은 규칙을 알아내 보세요.");
    // These texts can be reached both as constants and through the manager, and the two must
    // agree.
    EXPECT_EQ(GAME_SUBTITLE, lang.get_subtitle());
    EXPECT_EQ(PAPER_BASIS, lang.get_text("paper_basis"));
    EXPECT_EQ(PAPER_HINT, "연구 힌트: 규칙을 스스로 찾아내고, 바뀌면 갈아타는 힘을 집행기능이라고 합니다.");
}

TEST(LanguageManager, guide_text_is_seventeen_lines_each_ended_by_a_line_break) {
    const std::string guide = LanguageManager().get_license_text();
    EXPECT_EQ(guide, std::string(LICENSE_TEXT));
    ASSERT_FALSE(guide.empty());
    // Checked separately because std::getline returns the same last line with or without a final
    // line break.
    EXPECT_EQ(guide.back(), '\n');
    // A carriage return would stay at the end of each line, since std::getline splits at the line
    // feed alone.
    EXPECT_EQ(guide.find('\r'), std::string::npos);

    std::vector<std::string> lines;
    std::istringstream in(guide);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, EXPECTED_GUIDE_LINES);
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
