// Picture cards: the painted cards read back from the screen, the colours under simulated colour
// blindness, the mode's choice per session and what the page is handed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "game/browser/web_dom_overlay.h"
#include "game/content/constants.h"
#include "game/content/levels.h"
#include "game/screens/card_pictures.h"
#include "support/game_fixture.h"
#include "support/surface_fixture.h"

using test_support::rgba_at;

namespace {

int index_of(const auto& values, const std::string& value) {
    return static_cast<int>(std::find(values.begin(), values.end(), value) - values.begin());
}

// The connected patches (8-neighbours) of pixels within 3 of `color` in each channel, inside
// rect; patches under min_area pixels are left out. Each patch is given as its pixel count and
// bounding box.
struct Patch {
    int area = 0;
    Rect box;
};
std::vector<Patch> patches_of(SDL_Surface* surface, const Rect& rect, Color color, int min_area = 10) {
    const auto near = [&](int x, int y) {
        const auto px = rgba_at(surface, x, y);
        return std::abs(px.r - color.r) <= 3 && std::abs(px.g - color.g) <= 3 && std::abs(px.b - color.b) <= 3;
    };
    std::vector<char> seen(static_cast<std::size_t>(rect.w * rect.h), 0);
    std::vector<Patch> patches;
    SDL_LockSurface(surface);
    for (int y0 = 0; y0 < rect.h; ++y0) {
        for (int x0 = 0; x0 < rect.w; ++x0) {
            if (seen[static_cast<std::size_t>(y0 * rect.w + x0)] || !near(rect.x + x0, rect.y + y0)) continue;
            Patch patch;
            int left = x0, right = x0, top = y0, bottom = y0;
            std::vector<std::pair<int, int>> stack{{x0, y0}};
            seen[static_cast<std::size_t>(y0 * rect.w + x0)] = 1;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                ++patch.area;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= rect.w || ny >= rect.h) continue;
                        char& mark = seen[static_cast<std::size_t>(ny * rect.w + nx)];
                        if (mark || !near(rect.x + nx, rect.y + ny)) continue;
                        mark = 1;
                        stack.emplace_back(nx, ny);
                    }
                }
            }
            patch.box = Rect{rect.x + left, rect.y + top, right - left + 1, bottom - top + 1};
            if (patch.area >= min_area) patches.push_back(patch);
        }
    }
    SDL_UnlockSurface(surface);
    return patches;
}

// The shape that a patch's fill of its bounding box points to: a square fills it, a circle
// about 0.78, a triangle about half, a star about 0.4 (the star's thin points, blended with the
// rim, fall outside the patch and raise its share a little at small sizes).
std::string shape_of(const Patch& patch) {
    const double fill = static_cast<double>(patch.area) / (patch.box.w * patch.box.h);
    if (fill > 0.9) return "네모";
    if (fill > 0.66) return "동그라미";
    if (fill > 0.47) return "세모";
    return "별";
}

// Checks that `where` on the screen shows `card`: only its colour of the four, as many patches
// as its count, each of its shape and at least as high as a pile's words in the words mode.
void expect_card_shown(SDL_Surface* screen, const Rect& where, const Card& card, const std::string& what) {
    SCOPED_TRACE(what + ": " + LevelManager::_card_text(card));
    const int colour = index_of(COLORS_NAMES, card.color);
    for (int other = 0; other < 4; ++other) {
        const auto patches = patches_of(screen, where, CARD_PICTURE_COLORS[static_cast<std::size_t>(other)]);
        if (other != colour) {
            EXPECT_TRUE(patches.empty()) << "shows " << COLORS_NAMES[static_cast<std::size_t>(other)];
            continue;
        }
        EXPECT_EQ(static_cast<int>(patches.size()), index_of(COUNTS, card.count) + 1);
        for (const Patch& patch : patches) {
            EXPECT_EQ(shape_of(patch), card.shape) << "area " << patch.area;
            EXPECT_GE(patch.box.h, FONT_SIZE_MEDIUM) << "area " << patch.area;
        }
    }
}

}  // namespace

TEST(CardPictures, every_card_has_a_name_that_leads_back_to_it_and_other_names_are_no_cards) {
    int cards = 0;
    for (const auto color : COLORS_NAMES) {
        for (const auto shape : SHAPES) {
            for (const auto count : COUNTS) {
                const Card card{std::string(color), std::string(shape), std::string(count)};
                const std::string name = card_picture_name(card);
                const auto back = card_of_picture_name(name);
                ASSERT_TRUE(back) << name;
                EXPECT_EQ(LevelManager::_card_text(*back), LevelManager::_card_text(card));
                ++cards;
            }
        }
    }
    EXPECT_EQ(cards, 64);
    EXPECT_EQ(card_picture_name(Card{"빨강", "별", "3개"}), "card:red:star:3");
    EXPECT_EQ(card_picture_name(Card{"보라", "별", "3개"}), "");
    for (const char* name : {"", "star.png", "card:", "card:red:star", "card:red:star:5", "card:red:star:0",
                             "card:pink:star:3", "card:red:hexagon:3", "card:red:star:33", "card:red:star:3:x",
                             "Card:red:star:3"}) {
        EXPECT_FALSE(card_of_picture_name(name)) << name;
        EXPECT_FALSE(paint_named_card_picture(name, 100)) << name;
    }
}

TEST(CardPictures, only_the_name_pictures_gives_picture_cards) {
    for (const auto& [name, mode] : {std::pair{"pictures", CardMode::Pictures}, std::pair{"words", CardMode::Words},
                                     std::pair{"", CardMode::Words}, std::pair{"Pictures", CardMode::Words}}) {
        EXPECT_EQ(card_mode_from_name(name), mode) << name;
    }
}

// Machado, Oliveira and Fernandes (2009) at full severity, on linear RGB; distances are CIEDE2000
// in CIELAB (D65).
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
constexpr Matrix PROTANOPIA{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216},
                             {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix DEUTERANOPIA{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413},
                               {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix NORMAL{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

std::array<double, 3> lab_seen(Color color, const Matrix& vision) {
    const auto linear = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const std::array<double, 3> rgb{linear(color.r), linear(color.g), linear(color.b)};
    std::array<double, 3> seen{};
    for (int i = 0; i < 3; ++i) {
        double sum = 0;
        for (int j = 0; j < 3; ++j) sum += vision[i][j] * rgb[j];
        seen[i] = std::clamp(sum, 0.0, 1.0);
    }
    const double x = (0.4124564 * seen[0] + 0.3575761 * seen[1] + 0.1804375 * seen[2]) / 0.95047;
    const double y = 0.2126729 * seen[0] + 0.7151522 * seen[1] + 0.0721750 * seen[2];
    const double z = (0.0193339 * seen[0] + 0.1191920 * seen[1] + 0.9503041 * seen[2]) / 1.08883;
    const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double ciede2000(const std::array<double, 3>& one, const std::array<double, 3>& two) {
    constexpr double pi = 3.14159265358979323846;
    const auto rad = [](double degrees) { return degrees * pi / 180; };
    const auto [l1, a1, b1] = one;
    const auto [l2, a2, b2] = two;
    const double c_mean = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
    const double g = 0.5 * (1 - std::sqrt(std::pow(c_mean, 7) / (std::pow(c_mean, 7) + std::pow(25.0, 7))));
    const double a1p = (1 + g) * a1, a2p = (1 + g) * a2;
    const double c1 = std::hypot(a1p, b1), c2 = std::hypot(a2p, b2);
    const auto hue = [&](double b, double a) {
        const double h = std::atan2(b, a) * 180 / pi;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(b1, a1p), h2 = hue(b2, a2p);
    double dh = 0;
    if (c1 * c2 != 0) dh = h2 - h1 > 180 ? h2 - h1 - 360 : h2 - h1 < -180 ? h2 - h1 + 360 : h2 - h1;
    const double d_l = l2 - l1, d_c = c2 - c1, d_h = 2 * std::sqrt(c1 * c2) * std::sin(rad(dh / 2));
    const double l_mean = (l1 + l2) / 2, cp_mean = (c1 + c2) / 2;
    double h_mean = h1 + h2;
    if (c1 * c2 != 0) {
        h_mean = std::abs(h1 - h2) <= 180 ? (h1 + h2) / 2 : h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(h_mean - 30)) + 0.24 * std::cos(rad(2 * h_mean)) +
                     0.32 * std::cos(rad(3 * h_mean + 6)) - 0.20 * std::cos(rad(4 * h_mean - 63));
    const double turn = 30 * std::exp(-std::pow((h_mean - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cp_mean, 7) / (std::pow(cp_mean, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(l_mean - 50, 2) / std::sqrt(20 + std::pow(l_mean - 50, 2));
    const double sc = 1 + 0.045 * cp_mean, sh = 1 + 0.015 * cp_mean * t;
    const double rt = -std::sin(rad(2 * turn)) * rc;
    return std::sqrt(std::pow(d_l / sl, 2) + std::pow(d_c / sc, 2) + std::pow(d_h / sh, 2) +
                     rt * (d_c / sc) * (d_h / sh));
}

}  // namespace

TEST(CardPictures, the_four_colours_stay_apart_for_red_blind_and_green_blind_players) {
    // Two pairs of Sharma, Wu and Dalal's published test data check the formula. A difference of
    // about 10 is plain at a glance; the four colours are held at 20 or more in every vision.
    EXPECT_NEAR(ciede2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(ciede2000({50, -1.3802, -84.2814}, {50, 0, -82.7485}), 1.0000, 1e-4);
    for (const auto& [name, vision] : {std::pair{"normal", NORMAL}, std::pair{"deuteranopia", DEUTERANOPIA},
                                       std::pair{"protanopia", PROTANOPIA}}) {
        double nearest = 1e9;
        for (std::size_t i = 0; i < 4; ++i) {
            for (std::size_t j = i + 1; j < 4; ++j) {
                nearest = std::min(nearest, ciede2000(lab_seen(CARD_PICTURE_COLORS[i], vision),
                                                      lab_seen(CARD_PICTURE_COLORS[j], vision)));
            }
        }
        std::cout << "card colours, " << name << ": nearest pair dE2000 " << nearest << "\n";
        EXPECT_GE(nearest, 20.0) << name;
    }
}

// Every card and pile of the first level's trials, read back from the screen at both sizes.
TEST(CardPictures, the_board_and_every_pile_show_the_cards_colour_shape_and_count) {
    for (const auto& [width, height] : {std::pair{1440, 900}, std::pair{1100, 740}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        GameHarness h({.width = width, .height = height, .card_mode = CardMode::Pictures});
        ChoiceGame& game = h.game();
        push_key(SDLK_SPACE);
        h.frames();
        for (int trial_number = 0; game.state == GAME_STATES::PLAYING; ++trial_number) {
            SCOPED_TRACE("trial " + std::to_string(trial_number + 1));
            const Trial& trial = *game.level_manager->get_current_trial();
            ASSERT_TRUE(trial.card);
            ASSERT_EQ(trial.image, card_picture_name(*trial.card));
            expect_card_shown(game.screen, *game.board_rect, *trial.card, "board");
            for (std::size_t i = 0; i < trial.piles.size(); ++i) {
                expect_card_shown(game.screen, game.option_rects[i], trial.piles[i], "pile " + std::to_string(i));
            }
            h.answer_by_click(h.correct_index());
        }
        EXPECT_EQ(game.total_trials, 10);
    }
}

// The page's choice counts from the next session on: a session keeps the mode it opened with.
TEST(CardPictures, the_page_chooses_the_mode_of_each_session_as_it_opens) {
    GameHarness h({.overlay = true});
    ChoiceGame& game = h.game();
    const auto shows_pictures = [&] { return !game.level_manager->get_current_trial()->image.empty(); };

    h.page().chosen_card_mode = "pictures";
    h.act("start");
    ASSERT_EQ(game.state, GAME_STATES::PLAYING);
    EXPECT_TRUE(shows_pictures());
    h.page().chosen_card_mode = "words";
    while (game.state == GAME_STATES::PLAYING) h.answer_by_click(h.correct_index());
    ASSERT_EQ(game.state, GAME_STATES::LEVEL_COMPLETE);
    h.act("next");
    EXPECT_TRUE(shows_pictures()) << "the open session keeps its mode into the next level";

    push_key(SDLK_ESCAPE);
    h.frames();
    h.act("start");
    EXPECT_FALSE(shows_pictures()) << "a new session takes the page's new choice";

    // A page that gives no choice leaves the command line's (here the words).
    h.page().chosen_card_mode = "";
    push_key(SDLK_ESCAPE);
    h.frames();
    h.act("start");
    EXPECT_FALSE(shows_pictures());
}

// In the browser the page keeps every text of the trial: the card's and each pile's words come
// as content blocks in the same order as with words, beside the pictures and in a smaller type.
TEST(CardPictures, the_page_gets_the_card_and_pile_words_beside_the_pictures) {
    for (const CardMode mode : {CardMode::Words, CardMode::Pictures}) {
        SCOPED_TRACE(std::string(card_mode_name(mode)));
        GameHarness h({.overlay = true});
        h.page().chosen_card_mode = std::string(card_mode_name(mode));
        h.act("start");
        ChoiceGame& game = h.game();
        const Trial& trial = *game.level_manager->get_current_trial();
        const std::vector<ContentBlock> blocks = game._build_web_content_blocks();
        ASSERT_EQ(blocks.size(), 5u);
        EXPECT_EQ(blocks[0].text, trial.prompt);
        EXPECT_TRUE(game.board_rect->contains(blocks[0].rect.centerx(), blocks[0].rect.centery()));
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(blocks[i + 1].text, trial.options[i]);
            const Rect& pile = game.option_rects[i];
            EXPECT_EQ(blocks[i + 1].rect.centery(), pile.centery());
            if (mode == CardMode::Pictures) {
                // The words stand right of the picture, inside the button.
                EXPECT_GT(blocks[i + 1].rect.x, pile.x + pile.h);
                EXPECT_LE(blocks[i + 1].rect.right(), pile.right());
            } else {
                EXPECT_EQ(blocks[i + 1].rect, pile);
            }
        }
        const auto font_size = [](const ContentBlock& block) {
            for (const auto& [key, value] : block.style) {
                if (key == "fontSize") return std::get<int>(value);
            }
            return 0;
        };
        EXPECT_EQ(font_size(blocks[1]), mode == CardMode::Pictures ? FONT_SIZE_SMALL * 4 / 5 : FONT_SIZE_MEDIUM);
    }
}
