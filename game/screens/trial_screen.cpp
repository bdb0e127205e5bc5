// The trial screen drawn from its view.
#include "game/screens/trial_screen.h"

#include <algorithm>

#include "game/content/constants.h"
#include "game/layout/trial_layout.h"
#include "game/screens/picture_screen.h"
#include "game/screens/study_screen.h"
#include "shared/keyboard_nav.h"
#include "shared/senior_helpers.h"
#include "shared/surface_draw.h"

// Draws one frame in layers: the top bar, the board with its question, then either the study panel
// or the answers, and the focus ring last. A study screen replaces everything below the bar.
void draw_trial_screen(const TrialCanvas& canvas, const TrialView& view) {
    canvas.renderer.draw_top_bar(view.left_lines, view.center_line, view.right_lines, view.leave_label);
    if (view.study_screen) {
        draw_study_screen(canvas, view, *view.study_screen);
        return;
    }
    // Both rectangles are dereferenced below, so without either one the frame ends with the top
    // bar alone.
    if (!view.board || !view.prompt) return;

    draw_panel(canvas.screen, *view.board, COLORS.WHITE, COLORS.PANEL_BORDER, TrialScreenMetrics::BOARD_RADIUS);
    const Trial* trial = view.trial ? &*view.trial : nullptr;
    if (trial != nullptr) {
        // A row of pictures takes precedence over a single image, and the prompt is drawn as text
        // only when the trial names neither.
        if (!trial->images.empty()) {
            draw_image_row(canvas, *view.board, trial->images);
        } else if (!trial->image.empty()) {
            draw_single_image(canvas, view, *trial);
        } else {
            draw_fitted_text(canvas, *view.prompt, trial->prompt);
        }
    }
    // Returning here keeps the answers and their focus ring off the screen during the study phase,
    // even if the view already lists options.
    if (view.study_phase) {
        if (trial != nullptr) draw_study_panel(canvas, *view.board, *trial);
        return;
    }

    UiFont& option_font = *canvas.renderer.font_medium;
    // Null for no trial, no list or an empty list alike, so the loop needs one test to choose
    // between pictures and text buttons. A non-null value also means that trial can be
    // dereferenced there.
    const std::vector<std::string>* option_images =
        trial != nullptr && trial->option_images && !trial->option_images->empty() ? &*trial->option_images : nullptr;
    for (std::size_t i = 0; i < view.options.size(); ++i) {
        const Rect& rect = view.options[i];
        if (option_images != nullptr) {
            // A list shorter than the options leaves the remaining answers as empty panels.
            const bool words = trial->picture_words && i < trial->options.size();
            draw_image_option(canvas, rect, i < option_images->size() ? (*option_images)[i] : std::string(),
                               words ? trial->options[i] : std::string());
            continue;
        }
        const std::string text = trial != nullptr && i < trial->options.size() ? trial->options[i] : std::string();
        // In the browser the button is painted without its label, since the content block below
        // carries the text and it would otherwise appear twice.
        draw_button(canvas.screen, rect, canvas.is_web ? std::string() : text, option_font, COLORS.WHITE, COLORS.PANEL_BORDER,
                    COLORS.BLACK);
        if (canvas.is_web) {
            add_web_content_block(canvas, rect, text,
                                   {{"fontSize", FONT_SIZE_MEDIUM},
                                    {"fontWeight", 800},
                                    {"color", COLORS.BLACK},
                                    {"paddingX", TrialScreenMetrics::OPTION_PADDING_X},
                                    {"paddingY", TrialScreenMetrics::OPTION_PADDING_Y},
                                    {"lineHeight", 1.15}});
        }
    }
    if (!view.options.empty() && view.focus_shown) {
        // The negative index is raised to 0 before the cast; cast directly, -1 would become a huge
        // unsigned value and clamp to the last option. With four options, -1 gives 0 and 9 gives
        // 3. The check for empty options keeps size() - 1 from wrapping round.
        const std::size_t focus = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(0, view.focus_index)), 0,
                                                          view.options.size() - 1);
        draw_rect_focus(canvas.screen, view.options[focus], COLORS.ACCENT);
    }
}
