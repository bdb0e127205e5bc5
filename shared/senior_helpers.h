#pragma once

#include <string>
#include <vector>

#include <SDL.h>

#include "shared/color.h"
#include "shared/rect.h"
#include "shared/ui_font.h"

// A rounded panel: filled, then outlined inside its edge.
void draw_panel(SDL_Surface* surface, const Rect& rect, Color fill_color, Color border_color, int radius = 20,
                int border_width = 2);
// A large answer button: a panel (radius 18, outline 3) with its label centred, wrapped when
// it is wider than the button less 28 pixels, and cut to the lines that fit.
void draw_button(SDL_Surface* surface, const Rect& rect, const std::string& label, UiFont& font,
                 Color fill_color, Color border_color, Color text_color);
// Greedy word wrapping by measured width; paragraphs split at line feeds; never empty.
std::vector<std::string> wrap_text(const std::string& text, UiFont& font, int max_width);
// Wrapped lines stacked line_gap apart, the block centred vertically in rect (or starting at
// its top when taller), each line centred or, with align "left", at the left edge.
void draw_wrapped_text(SDL_Surface* surface, const std::string& text, UiFont& font, Color color, const Rect& rect,
                       int line_gap = 8, const std::string& align = "center");
