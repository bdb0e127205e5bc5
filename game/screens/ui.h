#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "game/content/language.h"
#include "game/flow/leave_dialog.h"
#include "shared/color.h"
#include "shared/rect.h"
#include "shared/text_lines.h"
#include "shared/ui_font.h"

// Draws the screens that every game of the family shares. The eight operations are virtual so
// that the browser overlay can take them over; callers always reach them through the game's
// renderer object.
class UIRenderer {
public:
    // Loads the three fonts, large, medium and small.
    UIRenderer(SDL_Surface* screen, const LanguageManager& lang);
    // Takes over the fonts of another renderer instead of opening them again.
    UIRenderer(SDL_Surface* screen, const LanguageManager& lang, UIRenderer&& fonts_from);
    // Lets the browser overlay's renderer be destroyed through this base.
    virtual ~UIRenderer() = default;

    // The surface every screen is drawn onto; the renderer does not own it.
    SDL_Surface* screen;
    // Where the screens' texts come from.
    const LanguageManager& lang;
    // The font of titles.
    std::unique_ptr<UiFont> font_large;
    // The font of prompts, buttons and messages.
    std::unique_ptr<UiFont> font_medium;
    // The font of hints, heads-up lines and the guide.
    std::unique_ptr<UiFont> font_small;

    // Whether the six shared screens below are drawn on the surface; the browser's renderer only
    // records them, for the page to show.
    virtual bool draws_shared_screens() const { return true; }
    // Called before a frame is drawn anew (never for a frame that is skipped as unchanged).
    virtual void begin_frame() {}
    // The start menu, with the carer's note when there is one (its lines one below the other).
    virtual void draw_menu(const std::string& note);
    // The heads-up bar at the top of the trial screen; with a leave label, a 메인으로 button at
    // its right end (leave_button_rect), the right lines beside it and the centre line between.
    virtual void draw_top_bar(const std::vector<std::string>& left_lines,
                              const std::optional<std::string>& center_line = std::nullopt,
                              const std::optional<std::vector<std::string>>& right_lines = std::nullopt,
                              const std::string& leave_label = {});
    // The right/wrong message box.
    virtual void draw_feedback(const std::string& text, Color color);
    // The level-complete overlay.
    virtual void draw_level_complete(const std::vector<std::string>& summary_lines, bool is_last_level);
    // The game-complete overlay.
    virtual void draw_game_complete(const std::vector<std::string>& summary_lines);
    // The game guide, scrolled by whole lines.
    virtual void draw_license(int scroll_offset = 0);
    // The 메인으로 dialog over the level (leave_dialog_layout): its question and its two buttons,
    // with the keyboard's focus ring on `focus`.
    virtual void draw_leave_dialog(LeaveChoice focus);

    // What a second copy shows while another one holds the log folder: one calm line and the
    // close button, with the keyboard's focus ring on it.
    void draw_already_open();
    // Where draw_already_open puts its close button.
    Rect already_open_button() const;

    // The distance between two guide lines: the small font's own line size.
    int guide_line_step() const;
    // The offset that brings the guide's last line into view; it never scrolls further.
    int guide_last_offset() const;
    // How many lines a page key moves the guide: a band of lines less one, kept for context.
    int guide_page_lines() const;
    // The lowest top at which a guide line is drawn (the highest is 80): low enough for whole
    // lines, high enough to leave the bottom line clear.
    int guide_band_bottom() const;

private:
    // The white layer at alpha with a title, the summary lines and a hint, placed about the
    // screen's centre by the given offsets.
    void draw_completion_overlay(std::uint8_t alpha, const std::string& title_key,
                                 const std::vector<std::string>& summary_lines, const std::string& hint_key,
                                 int title_dy, int lines_dy, int hint_dy);
};
