#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <SDL.h>

// Frees a picture held by the picture cache.
struct IconSurfaceFree {
    // Called by the owning pointer when the picture is dropped.
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
// A cached picture; null marks a file that could not be loaded at that size.
using IconSurface = std::unique_ptr<SDL_Surface, IconSurfaceFree>;

// Paints a picture that is made at run time instead of read from a file: the picture (null when
// it cannot be painted) for a name it knows, nothing for any other name.
using PicturePainter = std::function<std::optional<IconSurface>(const std::string& name, int max_size)>;

// Picture files read once per size and kept for the whole run, and painted pictures likewise.
class PictureCache {
public:
    // Where picture files are looked up; unset means assets/icons under the resource base
    // directory. Set it before the first picture loads: cached entries do not follow it.
    std::optional<std::filesystem::path> directory;
    // Pictures by (file name, maximum size); a null entry remembers a failure.
    std::map<std::pair<std::string, int>, IconSurface> entries;
    // How many times a picture file has been read from disk.
    int disk_loads = 0;
    // Asked first for every name not in the cache; its pictures are cached like loaded files.
    PicturePainter painter;

    // The directory that picture files are read from.
    std::filesystem::path directory_path() const;
    // The picture scaled down to fit a max_size square, or null; the cache keeps ownership.
    SDL_Surface* load(const std::string& file_name, int max_size);
};
