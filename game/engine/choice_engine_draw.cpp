// What a frame draws: the frame view of the flow, onto the screen through the screens' functions.
#include <algorithm>

#include "game/engine/choice_engine.h"
#include "game/screens/picture_screen.h"
#include "game/screens/player_chooser_screen.h"
#include "game/screens/settings_panel_screen.h"
#include "game/screens/start_screen_results.h"
#include "game/screens/start_screen_resume.h"
#include "game/screens/study_screen.h"
#include "game/screens/trial_screen.h"
#include "shared/surface_draw.h"

namespace {

// Whether the frame is one of the shared screens alone: the start screen without the chooser,
// a player's line or a refused code's and without 결과 보기 or 설정, a level's or the game's end, the guide.
bool shared_screen_only(const FrameView& view) {
    switch (view.state) {
    case GameState::Menu:
        return !view.chooser && view.menu_player.empty() && !view.menu_change_player && view.menu_player_notice.empty() &&
               view.menu_results_label.empty() && view.menu_results_line.empty() && view.menu_settings_label.empty() &&
               !view.settings;
    case GameState::Playing:
    case GameState::Feedback: return false;
    case GameState::LevelComplete:
    case GameState::GameComplete:
    case GameState::License: return true;
    }
    return false;
}

}  // namespace

bool ChoiceGame::draw() {
    // An unchanged frame is neither drawn nor presented again; its content blocks and the
    // renderer's records stay those of the frame that showed the same.
    FrameView view = build_frame_view(flow, *level_manager, language_manager);
    if (present_only_changes && presented_frame_ && presents_after_window_change_ == 0 && view == drawn_frame_) {
        return false;
    }
    if (presents_after_window_change_ > 0) --presents_after_window_change_;

    drawn_frame_ = std::move(view);
    const FrameView& shown = drawn_frame_;
    _reset_web_content_blocks();
    ui_renderer->begin_frame();
    // A shared screen that the renderer only records (the browser page shows it) leaves the
    // surface untouched, and the frame is the background colour alone.
    const bool on_surface = ui_renderer->draws_shared_screens() || !shared_screen_only(shown);
    if (on_surface) fill_rect(screen, Rect{0, 0, screen->w, screen->h}, COLORS.BACKGROUND);
    switch (shown.state) {
    case GameState::Menu:
        if (shown.chooser) {
            draw_player_chooser(*ui_renderer, *shown.chooser);
        } else {
            ui_renderer->draw_menu(shown.menu_note);
            if (!shared_screen_only(shown)) {
                draw_menu_player(*ui_renderer, shown);
                draw_menu_results(*ui_renderer, shown);
                draw_menu_settings(*ui_renderer, shown);
            }
            // Beside the start prompt, which the browser's page shows with its own button.
            if (ui_renderer->draws_shared_screens()) draw_menu_resume(*ui_renderer, shown);
        }
        break;
    case GameState::Playing:
    case GameState::Feedback:
        if (shown.trial_screen) {
            _draw_gameplay(*shown.trial_screen);
            if (const auto& message = shown.trial_screen->message) {
                ui_renderer->draw_feedback(message->text, message->color);
            }
            if (const auto& focus = shown.trial_screen->leave_dialog) ui_renderer->draw_leave_dialog(*focus);
        }
        break;
    case GameState::LevelComplete: ui_renderer->draw_level_complete(shown.summary_lines, false); break;
    case GameState::GameComplete: ui_renderer->draw_game_complete(shown.summary_lines); break;
    case GameState::License: ui_renderer->draw_license(shown.guide_offset); break;
    }
    if (on_surface) present();
    else game_window.present_colour(COLORS.BACKGROUND);
    presented_frame_ = present_only_changes;
    return true;
}

TrialCanvas ChoiceGame::trial_canvas() {
    return TrialCanvas{screen,          *ui_renderer,   language_manager, pictures,
                       _font_cache,     content_blocks, is_web,
                       [this](const Trial& trial, const Rect& icon_rect) { _decorate_board(trial, icon_rect); }};
}

void ChoiceGame::_draw_gameplay(const TrialView& view) { draw_trial_screen(trial_canvas(), view); }

void ChoiceGame::_draw_fitted_text(const Rect& rect, const std::string& text) {
    draw_fitted_text(trial_canvas(), rect, text);
}

void ChoiceGame::_draw_center_text(const Rect& rect, const std::string& text, UiFont& font, int font_size,
                                   int weight) {
    draw_center_text(trial_canvas(), rect, text, font, font_size, weight);
}

UiFont& ChoiceGame::_sized_font(int size) { return sized_font(_font_cache, size); }

void ChoiceGame::_add_web_content_block(const Rect& rect, const std::string& text,
                                       const std::vector<std::pair<std::string, StyleInput>>& style) {
    add_web_content_block(trial_canvas(), rect, text, style);
}

void ChoiceGame::_draw_image_row(const Rect& board, const std::vector<std::string>& images) {
    draw_image_row(trial_canvas(), board, images);
}

void ChoiceGame::_draw_single_image(const TrialView& view, const Trial& trial) {
    draw_single_image(trial_canvas(), view, trial);
}

void ChoiceGame::_draw_image_option(const Rect& rect, const std::string& file_name, const std::string& words) {
    draw_image_option(trial_canvas(), rect, file_name, words);
}

void ChoiceGame::_draw_study_panel(const Rect& board, const Trial& trial) {
    draw_study_panel(trial_canvas(), board, trial);
}

void ChoiceGame::_draw_study_screen(const TrialView& view, const StudyScreen& record) {
    draw_study_screen(trial_canvas(), view, record);
}

int ChoiceGame::picture_words_size() const { return picture_words_font_size(); }

void ChoiceGame::_decorate_board(const Trial&, const Rect&) {}
