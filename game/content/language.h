// The game's texts: the title, the guide and the table of every other text, looked up by key.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The message table, key to text. A "{}" in a text stands for a value that fill_text puts in.
inline constexpr auto TRANSLATIONS = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"press_space", "화면을 눌러 시작하세요"},
    {"controls", GAME_SUBTITLE},
    {"level", "단계"},
    {"question", "문항"},
    {"score", "점수"},
    {"found", "찾음"},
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
    {"already_open", "이미 다른 창에서 게임이 열려 있습니다."},
    {"close", "닫기"},
    {"rows_saved_elsewhere", "일부 기록을 다음 폴더에 저장했습니다:"},
    {"rows_not_saved", "일부 기록을 아직 저장하지 못했습니다. 저장 공간을 확인해 주세요."},
    {"leave", "메인으로"},
    {"leave_dialog_title", "그만하시겠어요?"},
    {"keep_playing", "계속하기"},
    {"stop_playing", "그만하기"},
    {"level_score", "이번 단계 점수 {} / {}"},
    {"total_score", "전체 점수 {} / {}"},
    {"default_caption", "인지 훈련"},
    {"banner_platform", "현재 플랫폼: {}"},
    {"color_red", "빨강"},
    {"color_blue", "파랑"},
    {"color_yellow", "노랑"},
    {"color_green", "초록"},
    {"shape_circle", "동그라미"},
    {"shape_triangle", "세모"},
    {"shape_square", "네모"},
    {"shape_star", "별"},
    {"count_1", "1개"},
    {"count_2", "2개"},
    {"count_3", "3개"},
    {"count_4", "4개"},
    {"chooser_title", "누가 하시나요?"},
    {"chooser_page", "{} / {} 쪽"},
    {"chooser_empty", "아직 이용자가 없습니다. 새 이용자를 눌러 주세요."},
    {"chooser_keys", "화살표와 스페이스로도 고를 수 있습니다"},
    {"previous_page", "이전"},
    {"next_page", "다음"},
    {"new_player", "새 이용자"},
    {"new_player_code", "번호 {} 를 드립니다. 별명은 이 기기에만 남습니다."},
    {"nickname_label", "별명 (적지 않아도 됩니다)"},
    {"nickname_example", "예: 김 할머니"},
    {"accept_code", "이 번호로 정하기"},
    {"new_player_back", "돌아가기"},
    {"new_player_keys", "Enter: 정하기   Esc: 돌아가기"},
    {"menu_player", "이용자: {}"},
    {"change_player", "이용자 바꾸기 (Esc)"},
    {"manage_players", "이용자 고치기"},
    {"manage_line", "고칠 분을 누르세요. 숨겨도 기록은 모두 남습니다."},
    {"manage_keys", "화살표와 스페이스로도 고를 수 있습니다   Esc: 돌아가기"},
    {"hidden_player", "{} · 숨김"},
    {"chooser_all_hidden", "모든 이용자가 숨겨져 있습니다. 이용자 고치기에서 다시 보이게 할 수 있습니다."},
    {"edit_player_code", "번호 {} 는 그대로이고, 기록도 모두 남습니다."},
    {"rename_player", "이 별명으로 바꾸기"},
    {"hide_player", "목록에서 숨기기"},
    {"show_player", "다시 보이기"},
    {"results_button", "결과 보기 (R)"},
    {"resume_button", "이어서 하기 ({}단계부터)"},
    {"results_making", "결과를 만드는 중입니다…"},
    {"results_no_program", "결과 프로그램이 없습니다."},
    {"results_failed", "결과를 만들지 못했습니다."},
    {"results_not_opened", "결과를 열지 못했습니다."},
    {"settings_button", "설정 (S)"},
    {"settings_title", "설정"},
    {"switch_picture_cards", "카드를 그림으로 보기"},
    {"switch_choose_player", "이용자 고르기"},
    {"switch_on", "켜짐"},
    {"switch_off", "꺼짐"},
    {"settings_close", "닫기"},
    {"settings_note", "이 기기가 기억합니다. 그림 카드는 다음 회차부터 보입니다."},
    {"settings_not_kept", "설정을 저장하지 못해 이번 실행에만 적용됩니다."},
    {"launch_refused_title", "Trivane을 시작하지 못했습니다"},
    {"launch_needs_value", "{} 뒤에 값을 적어 주세요."},
    {"launch_bad_seed", "--seed에는 0부터 {}까지의 정수를 적습니다. 적힌 값: '{}'"},
    {"launch_takes_no_value", "값을 붙이지 않는 설정입니다: '{}'"},
    {"launch_unknown_option", "없는 설정입니다: '{}'"},
    {"launch_unexpected_argument", "알 수 없는 값입니다: '{}'"},
    {"launch_allowed", "(쓸 수 있는 설정: --picture-cards, --fullscreen, --player 번호, --assessment, --choose-player, --seed 숫자)"},
    {"player_code_refused", "번호 '{}'는 쓸 수 없습니다. 번호는 영문자와 숫자 1~12자입니다."},
    {"guide_dialog_hint", "\"메인으로\" 버튼이나 Esc 키로 빠져나올 수 있습니다."},
    {"level_dialog_title", "단계를 마쳤습니다"},
    {"level_dialog_hint", "\"다음 단계\" 버튼이나 스페이스바로 계속 진행할 수 있습니다."},
    {"level_dialog_next", "다음 단계"},
    {"last_level_dialog_title", "마지막 단계를 마쳤습니다"},
    {"last_level_dialog_hint", "\"마무리 보기\" 버튼이나 스페이스바로 마무리 화면으로 넘어갑니다."},
    {"last_level_dialog_next", "마무리 보기"},
    {"game_dialog_title", "모든 단계를 마쳤습니다"},
    {"game_dialog_hint", "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다."},
});

// The table's text for a key written in the code; a key that the table lacks does not compile.
consteval std::string_view fixed_text(std::string_view key) {
    for (const auto& [entry_key, text] : TRANSLATIONS) {
        if (entry_key == key) return text;
    }
    throw "the text table has no such key";
}

// The text with each "{}" in turn replaced by the next value; a "{}" without a value stays.
std::string fill_text(std::string_view text, const std::vector<std::string>& values);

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
