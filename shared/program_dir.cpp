#include "shared/program_dir.h"

#include <string>

#include <SDL.h>

std::filesystem::path path_from_utf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::filesystem::path program_directory() {
    // SDL asks the operating system where the executable lies (no SDL_Init needed). It only
    // fails on platforms without such a query, where the working directory is all there is.
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path dir = path_from_utf8(base).lexically_normal();
        SDL_free(base);
        return dir.has_filename() ? dir : dir.parent_path();
    }
    std::error_code error;
    return std::filesystem::absolute(".", error).lexically_normal();
}

std::optional<std::filesystem::path> user_data_directory(const UserDataNames& names) {
    char* pref = SDL_GetPrefPath(names.organization, names.application);
    if (pref == nullptr) return std::nullopt;
    std::filesystem::path dir = path_from_utf8(pref).lexically_normal();
    SDL_free(pref);
    return dir.has_filename() ? dir : dir.parent_path();
}
