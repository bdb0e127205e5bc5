#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <SDL.h>

#include "game/engine/game_window.h"
#include "game/platform/host_page.h"
#include "shared/color.h"

// Shows the game's surface on the page's canvas, with no window surface of SDL's between.
//
// A frame of one colour (the start screen, whose menu is the page's own, or a surface drawn in
// one colour only) is not put pixel by pixel: the page shows that colour under an empty canvas,
// which spares the upload of every pixel and the canvas's own copy of them. Any other frame goes
// up a band of rows at a time, each 32-bit pixel turned into opaque R, G, B, A bytes in memory
// order, which the canvas takes as they are; the same band serves every band of rows, so a frame
// needs no second copy of the whole surface.
class CanvasPresenter : public SurfacePresenter {
public:
    // About this many bytes of canvas pixels are made and put at a time.
    static constexpr std::size_t BAND_BYTES = 256 * 1024;

    explicit CanvasPresenter(std::shared_ptr<HostPage> page) : page_(std::move(page)) {}

    // Shows the surface (32 bits per pixel; any other is left unshown).
    void present(const SDL_Surface& surface) override;
    void present_colour(Color colour) override;

private:
    // Shows the colour, 0xRRGGBB, unless the canvas shows it already.
    void show_colour(std::uint32_t colour);

    std::shared_ptr<HostPage> page_;
    // The rows converted for one put, made again for every band.
    std::vector<std::uint32_t> band_;
    // The colour the canvas shows whole, as 0xRRGGBB, while the last frame was of one colour.
    std::optional<std::uint32_t> shown_colour_;
};

// The colour of a surface of 32 bits per pixel drawn in one colour only, as 0xRRGGBB; nothing
// when two of its pixels differ (or it is not of 32 bits per pixel).
std::optional<std::uint32_t> one_colour_of(const SDL_Surface& surface);
