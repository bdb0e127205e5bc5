#pragma once

// What the trial, picture and study screens draw with, handed in by the engine, and the text
// helpers that they share.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "game/content/language.h"
#include "game/content/level_provider.h"
#include "game/screens/content_blocks.h"
#include "game/screens/picture_cache.h"
#include "game/screens/ui.h"
#include "shared/rect.h"
#include "shared/ui_font.h"

// The fonts of the trial screen by pixel size.
using SizedFonts = std::map<int, std::unique_ptr<UiFont>>;

// The font at a pixel size, opened on first use and kept.
UiFont& sized_font(SizedFonts& fonts, int size);

// The surface and the parts that the trial screen is drawn with; none is owned.
struct TrialCanvas {
    // The surface drawn on.
    SDL_Surface* screen;
    // The shared screens' renderer: the heads-up bar and the three fonts.
    UIRenderer& renderer;
    // The hints' texts.
    const LanguageManager& language;
    // The pictures of the picture and study screens.
    PictureCache& pictures;
    // The fonts by pixel size.
    SizedFonts& fonts;
    // The texts that a browser frame hands to the page.
    ContentBlocks& content_blocks;
    // The browser variant: texts go to the page as content blocks instead of onto the surface.
    bool is_web;
    // Called after a single question picture is drawn, with where it lies; may be empty.
    std::function<void(const Trial&, const Rect&)> decorate_board;
};

// Adds a content block in the browser build; natively nothing.
void add_web_content_block(const TrialCanvas& canvas, const Rect& rect, const std::string& text,
                           const std::vector<std::pair<std::string, StyleInput>>& style);
// The text centred in rect; in the browser a content block instead.
void draw_center_text(const TrialCanvas& canvas, const Rect& rect, const std::string& text, UiFont& font,
                      int font_size, int weight = 800);
// The text centred in rect at the largest size down to a floor that fits it.
void draw_fitted_text(const TrialCanvas& canvas, const Rect& rect, const std::string& text);
