#include <algorithm>

#include "game/choice_engine.h"
#include "game/platform_utils.h"
#include "shared/keyboard_nav.h"
#include "shared/senior_helpers.h"
#include "shared/surface_draw.h"

void ChoiceGame::draw() {
    _reset_web_content_blocks();
    // An unchanged frame is not presented again. Natively it is not even drawn; in the browser
    // the draw still runs, since the page needs the frame's content blocks and captures.
    std::string key;
    if (present_only_changes) {
        key = frame_key();
        if (!is_web && presented_frame_key_ == key) return;
    }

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
    if (!present_only_changes || presented_frame_key_ != key) present();
    if (present_only_changes) presented_frame_key_ = std::move(key);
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
        for (const Rect& rect : option_rects) {
            add(std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.w) + "," +
                std::to_string(rect.h));
        }
        return key;
    }
    }
    return key;
}

void ChoiceGame::_draw_gameplay() {
    if (level_study_active()) {
        _draw_study_screen();
        return;
    }
    const Trial* trial = level_manager->get_current_trial();
    const LevelInfo info = level_manager->get_level_info();
    const LanguageManager& lang = language_manager;
    ui_renderer->draw_top_bar(
        {lang.get_text("level") + " " + std::to_string(info.level),
         lang.get_text("question") + " " + std::to_string(info.question) + " / " + std::to_string(info.total_questions)},
        lang.get_text(study_phase ? "study_now" : "pick_answer"),
        std::vector<std::string>{lang.get_text("score") + " " + std::to_string(info.score)});
    if (!board_rect || !prompt_rect) return;

    draw_panel(screen, *board_rect, COLORS.WHITE, COLORS.PANEL_BORDER, 24);
    if (trial != nullptr) {
        if (!trial->images.empty()) {
            _draw_image_row(*board_rect, trial->images);
        } else if (!trial->image.empty()) {
            _draw_single_image(*trial);
        } else {
            _draw_fitted_text(*prompt_rect, trial->prompt);
        }
    }
    if (study_phase) {
        if (trial != nullptr) _draw_study_panel(*trial);
        return;
    }

    UiFont& option_font = *ui_renderer->font_medium;
    const std::vector<std::string>* option_images =
        trial != nullptr && trial->option_images && !trial->option_images->empty() ? &*trial->option_images : nullptr;
    for (std::size_t i = 0; i < option_rects.size(); ++i) {
        const Rect& rect = option_rects[i];
        if (option_images != nullptr) {
            // A list shorter than the options leaves the remaining answers as empty panels.
            _draw_image_option(rect, i < option_images->size() ? (*option_images)[i] : std::string());
            continue;
        }
        const std::string text = trial != nullptr && i < trial->options.size() ? trial->options[i] : std::string();
        draw_button(screen, rect, is_web ? std::string() : text, option_font, COLORS.WHITE, COLORS.PANEL_BORDER,
                    COLORS.BLACK);
        if (is_web) {
            _add_web_content_block(rect, text,
                                   {{"fontSize", FONT_SIZE_MEDIUM},
                                    {"fontWeight", 800},
                                    {"color", COLORS.BLACK},
                                    {"paddingX", 14},
                                    {"paddingY", 8},
                                    {"lineHeight", 1.15}});
        }
    }
    if (!option_rects.empty()) {
        const std::size_t focus =
            std::clamp<std::size_t>(static_cast<std::size_t>(std::max(0, keyboard_focus_index)), 0, option_rects.size() - 1);
        draw_rect_focus(screen, option_rects[focus], COLORS.ACCENT);
    }
}

void ChoiceGame::_draw_fitted_text(const Rect& rect, const std::string& text) {
    const int floor_size = std::max(20, FONT_SIZE_SMALL * 9 / 10);
    int size = FONT_SIZE_MEDIUM;
    while (size > floor_size) {
        UiFont& font = _sized_font(size);
        const auto lines = static_cast<int>(wrap_text(text, font, rect.w).size());
        if (lines * (font.line_size() + 8) - 8 <= rect.h) break;
        size -= 2;
    }
    _draw_center_text(rect, text, _sized_font(size), size, 800);
}

void ChoiceGame::_draw_center_text(const Rect& rect, const std::string& text, UiFont& font, int font_size,
                                   int weight) {
    if (is_web) {
        _add_web_content_block(rect, text,
                               {{"fontSize", font_size},
                                {"fontWeight", weight},
                                {"color", COLORS.BLACK},
                                {"paddingX", 16},
                                {"paddingY", 10},
                                {"lineHeight", 1.25}});
        return;
    }
    draw_wrapped_text(screen, text, font, COLORS.BLACK, rect);
}

UiFont& ChoiceGame::_sized_font(int size) {
    auto& slot = _font_cache[size];
    if (!slot) slot = load_ui_font(size);
    return *slot;
}

void ChoiceGame::_add_web_content_block(const Rect& rect, const std::string& text,
                                       const std::vector<std::pair<std::string, StyleInput>>& style) {
    if (is_web) content_blocks.add(rect, text, style);
}

void ChoiceGame::_decorate_board(const Trial&, const Rect&) {}
