/*
 * Draws rounded panels, buttons and wrapped text blocks onto an SDL surface, keeping no state
 * between calls. Buttons and text blocks both get their lines from wrap_text, which cuts the text
 * at line feeds, breaks each paragraph into words and joins them again for as long as the font
 * measures them within the width. The callers then turn the line count into a block height and
 * step down the surface line by line. Halves are rounded down through Rect, so odd sizes land on
 * the same pixel in each routine.
 */
#include "shared/senior_helpers.h"

#include <algorithm>
#include <cstddef>

#include "shared/surface_draw.h"
#include "shared/utf8.h"

namespace {

constexpr int BUTTON_RADIUS = 18;
constexpr int BUTTON_BORDER_WIDTH = 3;
// Room kept free beside a button's label (both sides together).
constexpr int BUTTON_TEXT_MARGIN = 28;
// Room kept free above and below a button's wrapped label (both together).
constexpr int BUTTON_VERTICAL_MARGIN = 12;

// The characters with Unicode's White_Space property.
bool is_white_space(char32_t c) {
    // No-break spaces (U+00A0, U+202F) are in the set too, so a line may be broken at them.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::vector<std::string> split_words(const std::string& paragraph) {
    std::vector<std::string> words;
    std::string word;
    std::size_t pos = 0;
    while (pos < paragraph.size()) {
        // A malformed piece decodes to U+FFFD, which is no blank, so it stays in its word.
        const std::size_t start = pos;
        // The call moves pos past the character, so start to pos spans its bytes.
        const char32_t c = next_code_point(paragraph, pos);
        if (is_white_space(c)) {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has unspecified contents, so it is cleared before the next word
            // is gathered.
            word.clear();
        } else {
            // The original bytes are copied, not the decoded value, so multi-byte characters and
            // malformed pieces come through unchanged.
            word.append(paragraph, start, pos - start);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

}  // namespace

void draw_panel(SDL_Surface* surface, const Rect& rect, Color fill_color, Color border_color, int radius,
                int border_width) {
    // The fill goes first, since it would otherwise cover the outline.
    fill_rounded_rect(surface, rect, fill_color, radius);
    draw_rounded_outline(surface, rect, border_color, border_width, radius);
}

void draw_button(SDL_Surface* surface, const Rect& rect, const std::string& label, UiFont& font, Color fill_color,
                 Color border_color, Color text_color) {
    draw_panel(surface, rect, fill_color, border_color, BUTTON_RADIUS, BUTTON_BORDER_WIDTH);
    const int inner_width = rect.w - BUTTON_TEXT_MARGIN;

    // A label that fits keeps its own spacing, so it is drawn whole rather than rejoined.
    SDL_Surface* whole = font.render(label, text_color);
    // A label without an image counts as width 0, which takes the early return and leaves the bare
    // panel.
    const int whole_width = whole != nullptr ? whole->w : 0;
    if (whole_width <= inner_width) {
        if (whole != nullptr) {
            const Rect box = place_rect(whole->w, whole->h, Anchor::Center, rect.centerx(), rect.centery());
            blit_blended(surface, whole, box.x, box.y);
        }
        return;
    }

    std::vector<std::string> lines = wrap_text(label, font, inner_width);
    const int line_height = std::max(1, font.line_size());
    const int fitting = (rect.h - BUTTON_VERTICAL_MARGIN) / line_height;
    // At least one line is kept even in a very low button. With 30-pixel lines, a height of 100
    // gives 88 / 30 = 2 lines, and a height of 40 gives 28 / 30 = 0, raised to 1.
    const auto kept = static_cast<std::size_t>(std::max(1, fitting));
    if (lines.size() > kept) lines.resize(kept);

    const int total = static_cast<int>(lines.size()) * line_height;
    // Two 30-pixel lines in a button with centre row 50 start at 50 - 30 = 20, so their own
    // centres fall on rows 35 and 65.
    int y = rect.centery() - Rect::floor_half(total);
    for (const std::string& line : lines) {
        draw_text(surface, font, line, text_color, Anchor::Center, rect.centerx(), y + Rect::floor_half(line_height));
        y += line_height;
    }
}

std::vector<std::string> wrap_text(const std::string& text, UiFont& font, int max_width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::vector<std::string> words = split_words(paragraph);
        // A blank paragraph still yields an empty line, so blank lines in the text keep their
        // place.
        if (words.empty()) {
            lines.emplace_back();
        } else {
            std::string current = words.front();
            for (std::size_t i = 1; i < words.size(); ++i) {
                std::string candidate = current + " " + words[i];
                if (font.width(candidate) <= max_width) {
                    current = std::move(candidate);
                } else {
                    lines.push_back(std::move(current));
                    // The word starts a new line without being measured, so one wider than
                    // max_width stands alone, uncut.
                    current = words[i];
                }
            }
            lines.push_back(std::move(current));
        }
        // This is tested after the paragraph is handled, so text ending in a line feed gets a
        // final empty line: "a\n" gives "a" and "".
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

void draw_wrapped_text(SDL_Surface* surface, const std::string& text, UiFont& font, Color color, const Rect& rect,
                       int line_gap, const std::string& align) {
    const std::vector<std::string> lines = wrap_text(text, font, rect.w);
    const int step = font.line_size() + line_gap;
    // The gap lies only between lines: three 20-pixel lines with gap 8 take 3 * 28 - 8 = 76
    // pixels, so in a rectangle 100 high they start 12 below its top.
    const int block_height = static_cast<int>(lines.size()) * step - line_gap;
    int y = rect.y + std::max(0, Rect::floor_half(rect.h - block_height));
    const bool left = align == "left";
    for (const std::string& line : lines) {
        SDL_Surface* image = font.render(line, color);
        if (image != nullptr) {
            const int x = left ? rect.x : rect.centerx() - Rect::floor_half(image->w);
            blit_blended(surface, image, x, y);
        }
        // The step is taken even when a line has no image, so empty lines keep their height.
        y += step;
    }
}
