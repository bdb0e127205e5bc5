#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "game/content/constants.h"

// How long (ms) the right/wrong message shows in the browser.
inline constexpr int WEB_MESSAGE_MS = WEB_FEEDBACK_DURATION * 1000 / FPS;

// The game's facts that the host page needs, as one JSON object: the surface size, the game key,
// the log folder and the names of its files (every trial-log version with its header, the
// current one last), the palette by its keys, the press guard on double presses and how long
// the right/wrong message shows (both in ms). The page takes them from here instead of keeping
// copies.
std::string page_facts_json(int surface_width, int surface_height, std::string_view game_key,
                            const std::filesystem::path& log_dir);
