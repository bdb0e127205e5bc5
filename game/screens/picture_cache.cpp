#include "game/screens/picture_cache.h"

#include <algorithm>
#include <cmath>

#include <SDL_image.h>

#include "game/content/constants.h"
#include "game/platform/platform_utils.h"
#include "shared/surface_draw.h"

namespace {

// SDL_image's decoders are set up once for the process, before the first picture is read.
void ensure_image_library() {
    static const bool ready = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)ready;
}

// SDL opens files by UTF-8 names on every platform.
std::string utf8_path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The file as a 32-bit picture with its alpha channel, or null when it cannot be used. The
// browser's build has no picture files (its card pictures are painted), so it reads none and
// links no image decoder.
IconSurface read_icon_file(const std::filesystem::path& file) {
    if (IS_WEB_PLATFORM) return nullptr;
    ensure_image_library();
    const IconSurface raw(IMG_Load(utf8_path(file).c_str()));
    // A picture without pixels cannot be scaled or placed, so it counts as unreadable.
    if (!raw || raw->w <= 0 || raw->h <= 0) return nullptr;
    return IconSurface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

}  // namespace

std::filesystem::path PictureCache::directory_path() const {
    return directory ? *directory : resource_base_directory() / "assets" / "icons";
}

SDL_Surface* PictureCache::load(const std::string& file_name, int max_size) {
    if (file_name.empty()) return nullptr;
    const auto key = std::make_pair(file_name, max_size);
    if (const auto cached = entries.find(key); cached != entries.end()) return cached->second.get();

    if (painter) {
        if (std::optional<IconSurface> painted = painter(file_name, max_size)) {
            return entries.emplace(key, std::move(*painted)).first->second.get();
        }
    }
    ++disk_loads;
    const std::filesystem::path name(std::u8string(file_name.begin(), file_name.end()));
    IconSurface picture = read_icon_file(directory_path() / name);
    if (picture) {
        const double width = picture->w;
        const double height = picture->h;
        const double scale = std::min({max_size / width, max_size / height, 1.0});
        if (scale < 1.0) {
            const int target_w = static_cast<int>(std::max(1.0, std::floor(width * scale)));
            const int target_h = static_cast<int>(std::max(1.0, std::floor(height * scale)));
            picture = IconSurface(scale_down_smooth(picture.get(), target_w, target_h));
        }
    }
    return entries.emplace(key, std::move(picture)).first->second.get();
}
