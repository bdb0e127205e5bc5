#pragma once

// Picture cards: the card and the piles drawn as coloured shapes, one to four of them, painted
// at run time into the picture cache (no picture files).

#include <array>
#include <optional>
#include <string>

#include "game/content/card_mode.h"
#include "game/screens/picture_cache.h"
#include "shared/color.h"

// The fill of each card colour, in the order of COLORS_NAMES (빨강, 파랑, 노랑, 초록). The four
// stay apart for red-blind and green-blind players too (checked by simulation in the tests).
inline constexpr std::array<Color, 4> CARD_PICTURE_COLORS{
    Color{180, 30, 25}, Color{40, 70, 220}, Color{250, 220, 20}, Color{0, 170, 140}};

// How many times wider than high a card picture is: room for four shapes in a row.
inline constexpr double CARD_PICTURE_ASPECT = 4.5;

// The card painted as a picture `size` high and CARD_PICTURE_ASPECT times as wide: a white card
// with the shapes in its colour side by side, nearly as high as the card, edges antialiased.
// Null when size is too small to paint.
IconSurface paint_card_picture(const Card& card, int size);
// The picture cache's painter: the card picture of a card picture name, max_size high, or
// nothing for any other name (the cache then reads a file).
std::optional<IconSurface> paint_named_card_picture(const std::string& name, int max_size);
