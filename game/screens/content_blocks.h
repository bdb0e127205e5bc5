#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "shared/color.h"
#include "shared/rect.h"

// A style value of a content block: a whole number, a fraction or a text.
using StyleValue = std::variant<int, double, std::string>;
// A style entry as the caller passes it; colours become "#rrggbb" texts.
using StyleInput = std::variant<int, double, std::string, Color>;

// One text that the host page shows over the canvas in the browser build: its rectangle,
// text and style entries in the order given.
struct ContentBlock {
    // Where the page lays the text out, in surface pixels.
    Rect rect;
    // The text to show; never empty.
    std::string text;
    // Extra named fields (font size, colour and the like) sent to the page with the block.
    std::vector<std::pair<std::string, StyleValue>> style;
};

// "#" and six lower-case hexadecimal digits.
std::string _css_color(Color color);

// The texts that one browser frame hands to the page instead of drawing them.
class ContentBlocks {
public:
    // Empty at the start of every frame.
    void reset() { blocks_.clear(); }
    // Adds a text with its style entries; an empty text adds nothing.
    void add(const Rect& rect, const std::string& text, const std::vector<std::pair<std::string, StyleInput>>& style);
    // The frame's blocks in the order added.
    const std::vector<ContentBlock>& blocks() const { return blocks_; }

private:
    // The blocks added since the last reset.
    std::vector<ContentBlock> blocks_;
};
