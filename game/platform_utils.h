#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <SDL.h>

#include "shared/program_dir.h"
#include "shared/ui_font.h"

// The platform identifier: "win32", "darwin", "linux", "emscripten", or SDL's own name.
std::string platform_identifier();
// "Windows", "macOS" or "Linux" by the identifier's prefix, else the identifier itself.
std::string platform_name_for(const std::string& identifier);
std::string get_platform();
bool is_windows();
bool is_macos();
bool is_linux();

// The surface size for a desktop of the given size: 1100-1440 by 740-900.
std::pair<int, int> screen_size_for_display(int display_width, int display_height);
// The surface size: 1440 x 900 in the browser, else from the desktop's display size.
std::pair<int, int> get_optimal_screen_size();
// Platform set-up done before SDL opens a window.
void setup_sdl_environment();
// Shuts SDL_image, SDL_ttf (when it is open) and SDL down, in that order, as the program ends.
void release_media_library();

// The names of this program's per-user data directory.
inline constexpr UserDataNames PROGRAM_NAMES{"Trivane", "Trivane"};

// This program's log directory for the run (see default_log_dir).
std::filesystem::path game_log_dir();
// The five-line start-up banner.
std::string banner_text();
void print_banner();

// The directory under which fonts and pictures are looked up.
std::filesystem::path resource_base_directory();
// The resource base directory joined with a relative path.
std::filesystem::path get_resource_path(const std::filesystem::path& relative_path);
// The first font candidate that exists under the resource base directory.
std::optional<std::filesystem::path> get_font_path(const std::filesystem::path& base = resource_base_directory());
// The installed family asked for on this operating system, lower case without blanks.
std::string get_font_name();
std::string font_name_for(const std::string& platform_name);

// An installed font file (and face index) by family name; nothing when none has that name.
struct InstalledFont {
    std::filesystem::path file;
    int face_index = 0;
};
std::optional<InstalledFont> find_installed_font(const std::string& family);

// The font at the given pixel size: a candidate file, else the installed family, else the
// built-in Korean font. Never fails.
std::unique_ptr<UiFont> load_ui_font(int size);
// The same search below another resource base directory (tests).
std::unique_ptr<UiFont> load_ui_font_from(const std::filesystem::path& base, int size);
// The built-in Korean font at a pixel size.
std::unique_ptr<UiFont> load_default_font(int size);
