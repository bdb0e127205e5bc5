#pragma once

// How a session shows the card and the piles, and the names of the card pictures. Plain C++:
// the pictures themselves are painted in card_pictures.cpp.

#include <optional>
#include <string>
#include <string_view>

#include "game/content/level_provider.h"

// How the card and the piles are shown: as their words only, or as pictures with the words small
// beside them. A session keeps the mode it started with.
enum class CardMode { Words, Pictures };

// "words" or "pictures", as the trial log writes the mode.
std::string_view card_mode_name(CardMode mode);
// The mode named "pictures" is Pictures; any other text, also an empty one, is Words.
CardMode card_mode_from_name(std::string_view name);

// Where a card's colour, shape and count stand in COLORS_NAMES, SHAPES and COUNTS.
struct CardIndices {
    int color;
    int shape;
    int count;
};
// The card's indices, or nothing for a card with a value outside the game's lists.
std::optional<CardIndices> card_indices(const Card& card);

// The picture name of a card, "card:<colour>:<shape>:<count>" in English words (for example
// "card:red:star:3"), or empty for a card with a value outside the game's lists. A colon never
// stands in a file name, so no picture file is mistaken for a card picture.
std::string card_picture_name(const Card& card);
// The card that a picture name stands for, or nothing when the name is no card picture.
std::optional<Card> card_of_picture_name(std::string_view name);
