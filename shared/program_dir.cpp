#include "shared/program_dir.h"

#include <SDL.h>

std::filesystem::path program_directory() {
    // SDL asks the operating system where the executable lies (no SDL_Init needed). It only
    // fails on platforms without such a query, where the working directory is all there is.
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path dir = std::filesystem::path(base).lexically_normal();
        SDL_free(base);
        return dir.has_filename() ? dir : dir.parent_path();
    }
    std::error_code error;
    return std::filesystem::absolute(".", error).lexically_normal();
}
