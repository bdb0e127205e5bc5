#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The game's facts that the host page needs, as one JSON object: the surface size, the game key,
// the log folder and the names of its files (every trial-log version with its header, the
// current one last) and the palette by its keys. The page takes them from here instead of
// keeping copies.
std::string page_facts_json(int surface_width, int surface_height, std::string_view game_key,
                            const std::filesystem::path& log_dir);
