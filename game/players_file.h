#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/player_chooser.h"

// The name of the file in the log folder whose presence turns the player chooser on.
inline constexpr std::string_view CHOOSER_SETTING_FILE = "choose_player.txt";

// Where this device keeps its players: players.txt in the user's own settings folder, apart
// from the log folder that a carer may copy elsewhere; nothing where there is no such folder.
std::optional<std::filesystem::path> default_players_file();
// The third field of a hidden player's line; lines of files written before players could be
// hidden have two fields and read as shown.
inline constexpr std::string_view HIDDEN_PLAYER_MARK = "hidden";

// The players in the text of a players file, in their order: one "CODE<tab>nickname" a line,
// with "<tab>hidden" after it for a player kept off the chooser's list; a line without a valid
// code, or with a code already read, is left out.
std::vector<PlayerEntry> players_from_text(std::string_view text);
// The text of a players file for the list.
std::string players_text(const std::vector<PlayerEntry>& players);
// The players kept in `file`; none when it cannot be read.
std::vector<PlayerEntry> read_players(const std::filesystem::path& file);
// Writes the list to `file` whole or not at all (its folder made first); false when it could not.
bool write_players(const std::filesystem::path& file, const std::vector<PlayerEntry>& players);
