/*
 * Renders and measures text with SDL_ttf and reuses the results. Rendering, sizing and line
 * metrics first call handle(), which opens the font if needed, so the code after it can use font_
 * directly. Rendered images live in a map tied to a list of keys; both must change together,
 * because each entry holds an iterator into the list.
 */
#include "shared/ui_font.h"

#include <utility>

namespace {
// Enough for every text of several screens; older images are dropped first.
constexpr std::size_t RENDER_CACHE_LIMIT = 96;
constexpr std::size_t MEASURE_CACHE_LIMIT = 4096;
}  // namespace

UiFont::UiFont(TTF_Font* font, int pixel_size) : font_(font), pixel_size_(pixel_size) {}

UiFont::UiFont(std::function<TTF_Font*()> open, int pixel_size) : open_(std::move(open)), pixel_size_(pixel_size) {}

TTF_Font* UiFont::handle() const {
    // The opener is emptied before it runs, so it is called once; if it gives null, later calls
    // return null without trying again.
    if (open_) font_ = std::exchange(open_, nullptr)();
    return font_;
}

UiFont::~UiFont() {
    rendered_.clear();
    // Reads font_ rather than handle(), so an unused font is not opened just to be closed.
    if (font_ != nullptr && TTF_WasInit()) TTF_CloseFont(font_);
}

std::string UiFont::key_of(const std::string& text, Color color) {
    std::string key = text;
    key.push_back('\0');
    key.push_back(static_cast<char>(color.r));
    key.push_back(static_cast<char>(color.g));
    key.push_back(static_cast<char>(color.b));
    return key;
}

SDL_Surface* UiFont::render(const std::string& text, Color color) {
    if (text.empty() || handle() == nullptr) return nullptr;
    std::string key = key_of(text, color);
    if (auto it = rendered_.find(key); it != rendered_.end()) {
        // Splicing moves the node without copying it, so the iterator in age stays valid.
        recently_used_.splice(recently_used_.begin(), recently_used_, it->second.age);
        return it->second.surface.get();
    }
    CachedSurface surface(TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{color.r, color.g, color.b, 255}));
    if (!surface) return nullptr;
    // Run-length encoding lets every later blit skip the transparent pixels around the glyphs.
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceRLE(surface.get(), 1);
    if (rendered_.size() >= RENDER_CACHE_LIMIT) {
        // The erase reads its key from the list, so it comes before pop_back; it also frees the
        // image, which ends any pointer render() gave out for it.
        rendered_.erase(recently_used_.back());
        recently_used_.pop_back();
    }
    recently_used_.push_front(key);
    SDL_Surface* result = surface.get();
    rendered_.emplace(std::move(key), Entry{std::move(surface), recently_used_.begin()});
    return result;
}

std::pair<int, int> UiFont::size(const std::string& text) {
    if (text.empty() || handle() == nullptr) return {0, height()};
    if (auto it = measured_.find(text); it != measured_.end()) return it->second;
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) return {0, height()};
    if (measured_.size() >= MEASURE_CACHE_LIMIT) measured_.clear();
    measured_.emplace(text, std::pair{w, h});
    return {w, h};
}

int UiFont::line_size() const { return handle() ? TTF_FontLineSkip(font_) : pixel_size_; }

int UiFont::height() const { return handle() ? TTF_FontHeight(font_) : pixel_size_; }
