#include <algorithm>

#include "game/engine/choice_engine.h"
#include "shared/surface_draw.h"

bool ChoiceGame::draw() {
    // An unchanged frame is neither drawn nor presented again; its content blocks and the
    // renderer's records stay those of the frame that showed the same.
    std::string key;
    if (present_only_changes) {
        key = frame_key();
        if (presented_frame_key_ == key) return false;
    }

    _reset_web_content_blocks();
    ui_renderer->begin_frame();
    fill_rect(screen, Rect{0, 0, screen->w, screen->h}, COLORS.BACKGROUND);
    switch (state.value()) {
    case GameState::Menu: ui_renderer->draw_menu(); break;
    case GameState::Playing:
    case GameState::Feedback:
        _draw_gameplay();
        if (feedback_timer > 0) ui_renderer->draw_feedback(feedback_text, feedback_color);
        break;
    case GameState::LevelComplete: ui_renderer->draw_level_complete(summary_lines, false); break;
    case GameState::GameComplete:
        ui_renderer->draw_game_complete(
            {"전체 점수 " + std::to_string(total_score) + " / " + std::to_string(total_trials)});
        break;
    case GameState::License: ui_renderer->draw_license(license_scroll_offset); break;
    }
    present();
    if (present_only_changes) presented_frame_key_ = std::move(key);
    return true;
}

std::string ChoiceGame::frame_key() const {
    // Everything that any screen draws, joined with separators that no text contains.
    const GameState shown = state.value();
    std::string key(state_key(shown));
    const auto add = [&key](const std::string& part) {
        key += '\x1f';
        key += part;
    };
    switch (shown) {
    case GameState::Menu: return key;
    case GameState::LevelComplete:
        for (const auto& line : summary_lines) add(line);
        return key;
    case GameState::GameComplete: add(std::to_string(total_score) + "/" + std::to_string(total_trials)); return key;
    case GameState::License: add(std::to_string(license_scroll_offset)); return key;
    case GameState::Playing:
    case GameState::Feedback: {
        const LevelInfo info = level_manager->get_level_info();
        add(std::to_string(info.level) + "/" + std::to_string(info.question) + "/" +
            std::to_string(info.total_questions) + "/" + std::to_string(info.score));
        add(std::to_string(keyboard_focus_index) + (study_phase ? "s" : "") + "/" + std::to_string(study_index) +
            "/" + std::to_string(study_screens.size()));
        if (level_study_active()) {
            const StudyScreen& screen_shown = study_screens[static_cast<std::size_t>(study_index)];
            add(screen_shown.title);
            add(screen_shown.image);
            for (const auto& line : screen_shown.lines) add(line);
        }
        if (feedback_timer > 0) add(feedback_text + _css_color(feedback_color));
        if (const Trial* trial = level_manager->get_current_trial()) {
            add(trial->prompt);
            for (const auto& option : trial->options) add(option);
            add(trial->image);
            for (const auto& image : trial->images) add(image);
            if (trial->option_images) {
                for (const auto& image : *trial->option_images) add(image);
            }
            add(trial->study_text);
        }
        const auto add_rect = [&add](const Rect& rect) {
            add(std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.w) + "," +
                std::to_string(rect.h));
        };
        for (const Rect& rect : option_rects) add_rect(rect);
        if (board_rect) add_rect(*board_rect);
        if (prompt_rect) add_rect(*prompt_rect);
        return key;
    }
    }
    return key;
}

void ChoiceGame::_add_web_content_block(const Rect& rect, const std::string& text,
                                       const std::vector<std::pair<std::string, StyleInput>>& style) {
    if (is_web) content_blocks.add(rect, text, style);
}

void ChoiceGame::_decorate_board(const Trial&, const Rect&) {}
