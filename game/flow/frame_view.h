#pragma once

// What one frame shows, described from the flow's fields and the level on show: the screens draw
// it, the engine compares it with the last one drawn and the browser's payload reads it.

#include <optional>
#include <string>
#include <vector>

#include "game/content/language.h"
#include "game/content/level_provider.h"
#include "game/flow/game_flow.h"
#include "shared/color.h"
#include "shared/rect.h"

// The right/wrong message while its timer runs.
struct MessageView {
    // The message's text.
    std::string text;
    // The colour of its box.
    Color color;
    // Its text key ("correct" or "wrong"), which tells the page its kind.
    std::string key;

    bool operator==(const MessageView&) const = default;
};

// What the trial screen shows in one frame.
struct TrialView {
    // The heads-up bar: the lines on its left, the line in its centre and those on its right.
    std::vector<std::string> left_lines;
    std::string center_line;
    std::vector<std::string> right_lines;
    // The level study screen on show, in place of the board and the answers.
    std::optional<StudyScreen> study_screen;
    // The trial on show; none before the level manager has one.
    std::optional<Trial> trial;
    // The trial's study panel shows instead of its answers.
    bool study_phase = false;
    // The card board and the prompt area inside it; none before the first layout.
    std::optional<Rect> board;
    std::optional<Rect> prompt;
    // The answer buttons, in option order, and the one that the focus ring is on.
    std::vector<Rect> options;
    int focus_index = 0;
    // Whether the focus ring shows at all (hidden after a pointer answer until a key is used).
    bool focus_shown = true;
    // The right/wrong message, while it shows.
    std::optional<MessageView> message;
    // The label of the drawn 메인으로 button; empty where none is drawn.
    std::string leave_label;
    // The 메인으로 dialog over the level, by the button that the keyboard is on; none while closed.
    std::optional<LeaveChoice> leave_dialog;

    bool operator==(const TrialView&) const = default;
};

// Everything that one frame shows, built once per frame from the flow's fields and the level on
// show. The drawing reads nothing else, an unchanged frame is found by comparing two of them,
// and the browser's payload takes the state from it, so the three cannot disagree.
struct FrameView {
    // The screen on show.
    GameState state = GameState::Menu;
    // The trial screen, in the playing and feedback states.
    std::optional<TrialView> trial_screen;
    // The lines of the level-complete or game-complete screen.
    std::vector<std::string> summary_lines;
    // The first line of the guide on show.
    int guide_offset = 0;
    // The carer's line on the start screen; empty for none.
    std::string menu_note;
    // The player chooser, shown in place of the start screen.
    std::optional<ChooserView> chooser;
    // Who plays, on the start screen ("A7K2 (김 할머니)"), however the code came; empty for no one.
    std::string menu_player;
    // The start screen offers 이용자 바꾸기 (the chooser is on).
    bool menu_change_player = false;
    // The carer's line on a player code given but refused, on the start screen; empty for none.
    std::string menu_player_notice;
    // The label of the start screen's drawn 결과 보기 button; empty where none is offered.
    std::string menu_results_label;
    // The start screen's line about the results being made or why they could not be; empty for none.
    std::string menu_results_line;
    // The label of the start screen's 이어서 하기 button ("이어서 하기 (3단계부터)"); empty where none
    // is offered.
    std::string menu_resume_label;
    // The label of the start screen's drawn 설정 button; empty where none is offered.
    std::string menu_settings_label;
    // The 설정 panel, shown over the start screen (before the chooser, which waits under it).
    std::optional<SettingsView> settings;

    bool operator==(const FrameView&) const = default;
};

// The frame that the flow's fields, the level on show and the texts describe now.
FrameView build_frame_view(const GameFlow& flow, const LevelProvider& levels, const LanguageManager& language);
