/*
 * Gathers one frame's texts with their styles, in call order: add() copies what it is given into
 * blocks_ and rewrites colours as texts, so a stored block holds no Color and owns all its data.
 */
#include "game/screens/content_blocks.h"

#include <cstdio>
#include <type_traits>

std::string _css_color(Color color) {
    // Room for "#", six digits and the closing null; r 255, g 128, b 0 gives "#ff8000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color.r, color.g, color.b);
    return text;
}

void ContentBlocks::add(const Rect& rect, const std::string& text,
                        const std::vector<std::pair<std::string, StyleInput>>& style) {
    if (text.empty()) return;
    ContentBlock block{rect, text, {}};
    for (const auto& [name, value] : style) {
        std::visit(
            [&block, &name = name](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, Color>) {
                    block.style.emplace_back(name, _css_color(v));
                } else {
                    block.style.emplace_back(name, StyleValue{v});
                }
            },
            value);
    }
    blocks_.push_back(std::move(block));
}
