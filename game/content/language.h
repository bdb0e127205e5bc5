#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

// The game's name, shown large on the start menu and in the start-up banner.
inline constexpr std::string_view GAME_TITLE = "Trivane";
// The one-line goal under the title, also the menu's controls line.
inline constexpr std::string_view GAME_SUBTITLE = "맞다·틀리다 알림만 보고 숨은 규칙을 알아내 보세요.";
// The line that names the research the training draws on.
inline constexpr std::string_view PAPER_BASIS = "규칙 전환(집행기능) 훈련 · 관련 연구를 참고했습니다";
// The guide's first research hint as a single line.
inline constexpr std::string_view PAPER_HINT =
    "연구 힌트: 규칙을 스스로 찾아내고, 바뀌면 갈아타는 힘을 집행기능이라고 합니다.";
// The game guide: 17 lines, each ended by a line break.
extern const std::string_view LICENSE_TEXT;

// The message table, key to text, in display order.
extern const std::array<std::pair<std::string_view, std::string_view>, 27> TRANSLATIONS;

// Looks the game's texts up by key; the game has one language, Korean ("ko").
class LanguageManager {
public:
    // The language code; only "ko" is supported, and toggle_language puts it back if changed.
    std::string current_language = "ko";

    // The table's text for key, or the key itself when the table lacks it.
    std::string get_text(std::string_view key) const;
    // Always "ko".
    std::string get_current_language() const;
    // GAME_TITLE, for the start menu.
    std::string get_title() const;
    // GAME_SUBTITLE, for the start menu.
    std::string get_subtitle() const;
    // The game guide (LICENSE_TEXT), for the guide screen.
    std::string get_license_text() const;
    // Keeps Korean and says so; nothing in the game calls it.
    std::string toggle_language();
};
