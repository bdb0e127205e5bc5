#include <algorithm>

#include "game/engine/choice_engine.h"
#include "game/screens/player_chooser_screen.h"
#include "shared/surface_draw.h"

bool ChoiceGame::draw() {
    // An unchanged frame is neither drawn nor presented again; its content blocks and the
    // renderer's records stay those of the frame that showed the same.
    FrameView view = build_frame_view(flow, *level_manager, language_manager);
    if (present_only_changes && presented_frame_ && view == drawn_frame_) return false;

    drawn_frame_ = std::move(view);
    const FrameView& shown = drawn_frame_;
    _reset_web_content_blocks();
    ui_renderer->begin_frame();
    fill_rect(screen, Rect{0, 0, screen->w, screen->h}, COLORS.BACKGROUND);
    switch (shown.state) {
    case GameState::Menu:
        if (shown.chooser) {
            draw_player_chooser(*ui_renderer, *shown.chooser);
        } else {
            ui_renderer->draw_menu(shown.menu_note);
            if (!shown.menu_player.empty()) draw_menu_player(*ui_renderer, shown.menu_player);
        }
        break;
    case GameState::Playing:
    case GameState::Feedback:
        if (shown.trial_screen) {
            _draw_gameplay(*shown.trial_screen);
            if (const auto& message = shown.trial_screen->message) {
                ui_renderer->draw_feedback(message->text, message->color);
            }
        }
        break;
    case GameState::LevelComplete: ui_renderer->draw_level_complete(shown.summary_lines, false); break;
    case GameState::GameComplete: ui_renderer->draw_game_complete(shown.summary_lines); break;
    case GameState::License: ui_renderer->draw_license(shown.guide_offset); break;
    }
    present();
    presented_frame_ = present_only_changes;
    return true;
}

void ChoiceGame::_add_web_content_block(const Rect& rect, const std::string& text,
                                       const std::vector<std::pair<std::string, StyleInput>>& style) {
    if (is_web) content_blocks.add(rect, text, style);
}

void ChoiceGame::_decorate_board(const Trial&, const Rect&) {}
