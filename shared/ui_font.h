#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include <SDL.h>
#include <SDL_ttf.h>

#include "shared/color.h"

// A TrueType font opened at one pixel size. It remembers the texts it rendered and measured
// (keyed by text and colour), so a screen drawn every frame renders each text only once.
class UiFont {
public:
    // Takes ownership of an opened font.
    UiFont(TTF_Font* font, int pixel_size);
    // A font that `open` opens the first time the font draws or measures (a screen that draws
    // no text never pays for it); `open` gives null when no font can be opened.
    UiFont(std::function<TTF_Font*()> open, int pixel_size);
    // Frees the kept images and closes the font (when SDL_ttf is still open).
    ~UiFont();
    // Not copyable: the font handle has one owner.
    UiFont(const UiFont&) = delete;
    UiFont& operator=(const UiFont&) = delete;

    // The text rendered antialiased in colour on a transparent image as high as the font;
    // nullptr for the empty text (an image of width zero). The font keeps the image.
    SDL_Surface* render(const std::string& text, Color color);
    // Width and height of the rendered image, without rendering.
    std::pair<int, int> size(const std::string& text);
    // Width of the rendered image, for fitting and wrapping text.
    int width(const std::string& text) { return size(text).first; }
    // Recommended distance from one line to the next.
    int line_size() const;
    // Height of a rendered line.
    int height() const;
    // The size the font was opened at; also stands in for line metrics when the font is missing.
    int pixel_size() const { return pixel_size_; }
    // The SDL_ttf font, or null when none could be opened; the UiFont keeps ownership.
    TTF_Font* handle() const;

private:
    // Frees a kept image.
    struct SurfaceDeleter {
        // Called by the owning pointer when the image is dropped.
        void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    };
    // A rendered image owned by the font.
    using CachedSurface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
    // A rendered image and its place in the recently-used order.
    struct Entry {
        // The rendered image.
        CachedSurface surface;
        // The entry's key in recently_used_, to move it to the front when used again.
        std::list<std::string>::iterator age;
    };

    // The cache key of a text in a colour: the text, a zero byte and the three channels.
    static std::string key_of(const std::string& text, Color color);

    // The opened font, or null (then nothing renders, but sizes are still answered).
    mutable TTF_Font* font_ = nullptr;
    // Opens the font on first use; empty once it has run.
    mutable std::function<TTF_Font*()> open_;
    // The size the font was opened at.
    int pixel_size_;
    // Rendered images by key_of, a bounded number kept.
    std::unordered_map<std::string, Entry> rendered_;
    // The keys of rendered_, most recently used first, so the oldest is dropped when full.
    std::list<std::string> recently_used_;
    // Measured sizes by text, emptied when it grows too large.
    std::unordered_map<std::string, std::pair<int, int>> measured_;
};
