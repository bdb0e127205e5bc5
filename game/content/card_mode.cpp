#include "game/content/card_mode.h"

#include <algorithm>
#include <array>

#include "game/content/constants.h"

namespace {

// English words of the attribute values in the order of COLORS_NAMES and SHAPES.
constexpr std::array<std::string_view, 4> COLOR_WORDS{"red", "blue", "yellow", "green"};
constexpr std::array<std::string_view, 4> SHAPE_WORDS{"circle", "triangle", "square", "star"};
constexpr std::string_view NAME_PREFIX = "card:";

template <std::size_t N>
int index_in(const std::array<std::string_view, N>& values, std::string_view value) {
    const auto at = std::find(values.begin(), values.end(), value);
    return at == values.end() ? -1 : static_cast<int>(at - values.begin());
}

}  // namespace

std::string_view card_mode_name(CardMode mode) { return mode == CardMode::Pictures ? "pictures" : "words"; }

CardMode card_mode_from_name(std::string_view name) {
    return name == "pictures" ? CardMode::Pictures : CardMode::Words;
}

std::optional<CardIndices> card_indices(const Card& card) {
    const CardIndices at{index_in(COLORS_NAMES, card.color), index_in(SHAPES, card.shape), index_in(COUNTS, card.count)};
    if (at.color < 0 || at.shape < 0 || at.count < 0) return std::nullopt;
    return at;
}

std::string card_picture_name(const Card& card) {
    const std::optional<CardIndices> at = card_indices(card);
    if (!at) return {};
    return std::string(NAME_PREFIX) + std::string(COLOR_WORDS[static_cast<std::size_t>(at->color)]) + ":" +
           std::string(SHAPE_WORDS[static_cast<std::size_t>(at->shape)]) + ":" + std::to_string(at->count + 1);
}

std::optional<Card> card_of_picture_name(std::string_view name) {
    if (name.substr(0, NAME_PREFIX.size()) != NAME_PREFIX) return std::nullopt;
    name.remove_prefix(NAME_PREFIX.size());
    const std::size_t first = name.find(':');
    const std::size_t second = first == std::string_view::npos ? first : name.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const int color = index_in(COLOR_WORDS, name.substr(0, first));
    const int shape = index_in(SHAPE_WORDS, name.substr(first + 1, second - first - 1));
    const std::string_view count = name.substr(second + 1);
    if (color < 0 || shape < 0 || count.size() != 1 || count[0] < '1' || count[0] > '4') return std::nullopt;
    return Card{std::string(COLORS_NAMES[static_cast<std::size_t>(color)]),
                std::string(SHAPES[static_cast<std::size_t>(shape)]),
                std::string(COUNTS[static_cast<std::size_t>(count[0] - '1')])};
}

