#include "game/platform/platform_utils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <SDL_image.h>
#include <SDL_ttf.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// wingdi.h's ERROR would replace the palette key of the same name.
#undef ERROR
#endif
#ifdef TRIVANE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "game/content/constants.h"
#include "game/content/language.h"
#include "game/platform/default_font.h"
#include "shared/log_dir.h"
#include "shared/program_dir.h"

std::string platform_identifier() {
    const std::string sdl_name = SDL_GetPlatform();
    if (sdl_name == "Windows") return "win32";
    if (sdl_name == "Mac OS X") return "darwin";
    if (sdl_name == "Linux") return "linux";
    if (sdl_name == "Emscripten") return "emscripten";
    return sdl_name;
}

std::string platform_name_for(const std::string& identifier) {
    if (identifier.starts_with("win")) return "Windows";
    if (identifier.starts_with("darwin")) return "macOS";
    if (identifier.starts_with("linux")) return "Linux";
    return identifier;
}

std::string log_platform_name() {
    const std::string identifier = platform_identifier();
    return identifier == "emscripten" ? "web" : identifier;
}

#ifndef TRIVANE_APP_VERSION
#define TRIVANE_APP_VERSION "unknown"
#endif
std::string app_version() { return TRIVANE_APP_VERSION; }

std::string get_platform() { return platform_name_for(platform_identifier()); }
bool is_windows() { return platform_identifier().starts_with("win"); }
bool is_macos() { return platform_identifier().starts_with("darwin"); }
bool is_linux() { return platform_identifier().starts_with("linux"); }

std::pair<int, int> screen_size_for_display(int display_width, int display_height) {
    return {std::min(1440, std::max(1100, display_width - 60)),
            std::min(900, std::max(740, display_height - 90))};
}

std::pair<int, int> get_optimal_screen_size() {
    if (IS_WEB_PLATFORM) return {1440, 900};
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_Init(SDL_INIT_VIDEO) != 0) return {1440, 900};
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {1440, 900};
    return screen_size_for_display(mode.w, mode.h);
}

void setup_sdl_environment() {
#ifdef _WIN32
    // Without it Windows scales the window up and blurs the large type.
    using SetAwareFn = BOOL(WINAPI*)();
    if (HMODULE user32 = LoadLibraryW(L"user32.dll")) {
        // Through a generic function pointer: GetProcAddress's type says nothing of the real one.
        if (auto set_aware = reinterpret_cast<SetAwareFn>(
                reinterpret_cast<void (*)()>(GetProcAddress(user32, "SetProcessDPIAware")))) {
            set_aware();
        }
    }
#else
    if (is_linux() && !IS_WEB_PLATFORM && std::getenv("SDL_AUDIODRIVER") == nullptr) {
        setenv("SDL_AUDIODRIVER", "pulseaudio", 0);
    }
#endif
}

std::filesystem::path game_log_dir() {
    // Chosen once: a folder that becomes writable later must not move the logs mid-run.
    static const std::filesystem::path chosen = default_log_dir(PROGRAM_NAMES);
    return chosen;
}

std::optional<std::filesystem::path> game_fallback_log_dir() {
    if (IS_WEB_PLATFORM) return std::nullopt;
    // Where the logs went to the data folder, the program's own is the other one: a journal left
    // there is still found, and rows go there should the data folder fail.
    const std::filesystem::path beside = program_directory() / "session_logs";
    if (game_log_dir() != beside) return beside;
    const auto data_dir = user_data_directory(PROGRAM_NAMES);
    if (!data_dir) return std::nullopt;
    return *data_dir / "session_logs";
}

std::optional<std::filesystem::path> default_results_dir() {
    const auto data_dir = user_data_directory(PROGRAM_NAMES);
    if (!data_dir) return std::nullopt;
    return *data_dir / "results";
}

void release_media_library() {
    // The browser's build reads no picture files, so it never opened SDL_image.
    if (!IS_WEB_PLATFORM) IMG_Quit();
    if (TTF_WasInit() != 0) TTF_Quit();
    SDL_Quit();
}

std::string banner_text() {
    const std::string rule(60, '=');
    return rule + "\n" + std::string(GAME_TITLE) + "\n" + std::string(GAME_SUBTITLE) + "\n" + rule +
           "\n" + fill_text(fixed_text("banner_platform"), {get_platform()}) + "\n";
}

void print_banner() {
    // The browser's build logs the banner to its console itself, as one message (main_web.cpp).
    std::fputs(banner_text().c_str(), stdout);
    std::fflush(stdout);
}

std::filesystem::path resource_base_directory() { return program_directory(); }

std::filesystem::path get_resource_path(const std::filesystem::path& relative_path) {
    return resource_base_directory() / relative_path;
}

namespace {

std::filesystem::path font_relative_path() {
    std::filesystem::path path;
    for (std::string_view part : FONT_RELATIVE_PATH) path /= std::string(part);
    return path;
}

#ifdef TRIVANE_HAVE_FONTCONFIG
std::string family_key(std::string name) {
    std::string key;
    for (unsigned char c : name) {
        if (!std::isspace(c)) key.push_back(static_cast<char>(std::tolower(c)));
    }
    return key;
}

std::optional<InstalledFont> fontconfig_lookup(const std::string& family) {
    if (!FcInit()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    std::optional<InstalledFont> best;
    int best_distance = 0;
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        bool named = false;
        FcChar8* name = nullptr;
        for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
            named = named || family_key(reinterpret_cast<const char*>(name)) == family;
        }
        FcChar8* file = nullptr;
        if (!named || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        int index = 0;
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        // Of the family's faces, take the one nearest the regular weight.
        const int distance = std::abs(weight - FC_WEIGHT_REGULAR);
        if (!best || distance < best_distance) {
            best = InstalledFont{reinterpret_cast<const char*>(file), index};
            best_distance = distance;
        }
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return best;
}
#else
// Without fontconfig the families asked for are found at their usual places.
std::optional<InstalledFont> known_location_lookup(const std::string& family) {
    std::vector<std::filesystem::path> places;
    if (family == "malgungothic") {
        const char* windir = std::getenv("WINDIR");
        places.push_back(std::filesystem::path(windir ? windir : "C:\\Windows") / "Fonts" / "malgun.ttf");
    } else if (family == "applegothic") {
        places = {"/System/Library/Fonts/Supplemental/AppleGothic.ttf", "/Library/Fonts/AppleGothic.ttf"};
    }
    for (const auto& place : places) {
        std::error_code error;
        if (std::filesystem::is_regular_file(place, error)) return InstalledFont{place, 0};
    }
    return std::nullopt;
}
#endif

TTF_Font* open_font_file(const std::filesystem::path& file, int index, int size) {
    // SDL takes UTF-8 file names on every platform.
    const std::u8string name = file.u8string();
    return TTF_OpenFontIndex(std::string(name.begin(), name.end()).c_str(), size, index);
}

TTF_Font* open_default_font(int size) {
    if (TTF_WasInit() == 0) TTF_Init();
    const auto bytes = default_font_bytes();
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return stream ? TTF_OpenFontRW(stream, 1, size) : nullptr;
}

}  // namespace

std::optional<std::filesystem::path> get_font_path(const std::filesystem::path& base) {
    for (const std::filesystem::path& candidate :
         {font_relative_path(), std::filesystem::path("malgun.ttf"), std::filesystem::path("NotoSansKR-VF.ttf")}) {
        std::error_code error;
        const std::filesystem::path full = base / candidate;
        if (std::filesystem::exists(full, error)) return full;
    }
    return std::nullopt;
}

std::string font_name_for(const std::string& platform_name) {
    if (platform_name == "Windows") return "malgungothic";
    if (platform_name == "macOS") return "applegothic";
    return "notosanscjkkr";
}

std::string get_font_name() { return font_name_for(get_platform()); }

std::optional<InstalledFont> find_installed_font(const std::string& family) {
    // Listing the installed fonts is slow; the answer cannot change while the program runs.
    static std::mutex guard;
    static std::unordered_map<std::string, std::optional<InstalledFont>> answers;
    std::lock_guard lock(guard);
    if (auto it = answers.find(family); it != answers.end()) return it->second;
#ifdef TRIVANE_HAVE_FONTCONFIG
    auto found = fontconfig_lookup(family);
#else
    auto found = known_location_lookup(family);
#endif
    answers.emplace(family, found);
    return found;
}

std::unique_ptr<UiFont> load_default_font(int size) {
    // A font that cannot even open leaves a font object that renders nothing but still measures.
    return std::make_unique<UiFont>(open_default_font(size), size);
}

std::unique_ptr<UiFont> load_ui_font_from(const std::filesystem::path& base, int size) {
    // Opened when first drawn or measured with: the browser's start screen, whose texts are the
    // page's, never opens one.
    return std::make_unique<UiFont>(
        [base, size]() -> TTF_Font* {
            if (TTF_WasInit() == 0) TTF_Init();
            if (auto path = get_font_path(base)) {
                if (TTF_Font* font = open_font_file(*path, 0, size)) return font;
            }
            if (auto installed = find_installed_font(get_font_name())) {
                if (TTF_Font* font = open_font_file(installed->file, installed->face_index, size)) return font;
            }
            return open_default_font(size);
        },
        size);
}

std::unique_ptr<UiFont> load_ui_font(int size) { return load_ui_font_from(resource_base_directory(), size); }
