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

// The files of the log folder that the game only ever appends to, as a JSON array of names: the
// session file and every trial-log version (their numbered siblings, `<stem>.N<ext>`, too). The
// page's store keeps only the new bytes of these; every other file of the folder (the journal,
// the device id) is replaced whole, and the store keeps it whole.
std::string appended_log_files_json(std::string_view game_key);
