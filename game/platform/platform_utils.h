#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <SDL.h>

#include "game/content/language.h"
#include "shared/program_dir.h"
#include "shared/ui_font.h"

// The platform identifier: "win32", "darwin", "linux", "emscripten", or SDL's own name.
std::string platform_identifier();
// "Windows", "macOS" or "Linux" by the identifier's prefix, else the identifier itself.
std::string platform_name_for(const std::string& identifier);
// The platform as the trial log names it: platform_identifier(), or "web" in the browser.
std::string log_platform_name();
// The program's version, as its package names it (TRIVANE_APP_VERSION at build time).
std::string app_version();
// The running platform's display name, as the start-up banner shows it.
std::string get_platform();
// Whether the program runs on Windows.
bool is_windows();
// Whether the program runs on macOS.
bool is_macos();
// Whether the program runs on Linux (the browser build is not).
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
inline constexpr UserDataNames PROGRAM_NAMES{GAME_TITLE.data(), GAME_TITLE.data()};

// This program's log directory, chosen by default_log_dir at the first call and kept for the run.
std::filesystem::path game_log_dir();
// The other folder of this run's logs, where rows and the journal go at once that the log
// directory cannot take: `session_logs` in the user's data folder, or beside the program when the
// log directory is the data folder's; nothing in the browser or where there is no data folder.
// Asking may create the data folder.
std::optional<std::filesystem::path> game_fallback_log_dir();
// `results` in the user's data folder, beside its session_logs, where the results' pages of this
// device's logs go; nothing where there is none. Asking creates the data folder.
std::optional<std::filesystem::path> default_results_dir();
// The five-line start-up banner.
std::string banner_text();
// Writes the banner to standard output as the native program starts.
void print_banner();

// The directory under which fonts and pictures are looked up.
std::filesystem::path resource_base_directory();
// The resource base directory joined with a relative path.
std::filesystem::path get_resource_path(const std::filesystem::path& relative_path);
// The first font candidate that exists under the resource base directory.
std::optional<std::filesystem::path> get_font_path(const std::filesystem::path& base = resource_base_directory());
// The installed family asked for on this operating system, lower case without blanks.
std::string get_font_name();
// The installed family asked for on a platform by display name (Noto Sans CJK KR outside Windows and macOS).
std::string font_name_for(const std::string& platform_name);

// An installed font file (and face index) by family name; nothing when none has that name.
struct InstalledFont {
    // The font file.
    std::filesystem::path file;
    // Which face of a collection file to open.
    int face_index = 0;
};
// The installed font of a family (lower case, no blanks), looked up once per run through fontconfig
// where the build has it, else at the family's usual places.
std::optional<InstalledFont> find_installed_font(const std::string& family);

// The font at the given pixel size: a candidate file, else the installed family, else the
// built-in Korean font, looked for and opened when the font is first drawn or measured with.
// Never fails.
std::unique_ptr<UiFont> load_ui_font(int size);
// The same search below another resource base directory (tests).
std::unique_ptr<UiFont> load_ui_font_from(const std::filesystem::path& base, int size);
// The built-in Korean font at a pixel size.
std::unique_ptr<UiFont> load_default_font(int size);
