#pragma once

#include <cstddef>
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
    ~UiFont();
    UiFont(const UiFont&) = delete;
    UiFont& operator=(const UiFont&) = delete;

    // The text rendered antialiased in colour on a transparent image as high as the font;
    // nullptr for the empty text (an image of width zero). The font keeps the image.
    SDL_Surface* render(const std::string& text, Color color);
    // Width and height of the rendered image, without rendering.
    std::pair<int, int> size(const std::string& text);
    int width(const std::string& text) { return size(text).first; }
    // Recommended distance from one line to the next.
    int line_size() const;
    // Height of a rendered line.
    int height() const;
    int pixel_size() const { return pixel_size_; }
    TTF_Font* handle() const { return font_; }

private:
    struct SurfaceDeleter {
        void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    };
    using CachedSurface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
    struct Entry {
        CachedSurface surface;
        std::list<std::string>::iterator age;
    };

    static std::string key_of(const std::string& text, Color color);

    TTF_Font* font_;
    int pixel_size_;
    std::unordered_map<std::string, Entry> rendered_;
    std::list<std::string> recently_used_;
    std::unordered_map<std::string, std::pair<int, int>> measured_;
};
