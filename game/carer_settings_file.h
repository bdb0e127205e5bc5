#pragma once

// The carer's switches that this device remembers: settings.txt in the user's data folder,
// beside players.txt, one "name=0" or "name=1" a line.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The switches that the file holds; a switch it does not name is left to the older ways (the
// command line, choose_player.txt in the log folder).
struct KeptSettings {
    // picture_cards: the cards drawn as pictures.
    std::optional<bool> picture_cards;
    // choose_player: the player chooser before the start screen.
    std::optional<bool> choose_player;

    bool operator==(const KeptSettings&) const = default;
};

// Where this device keeps them: settings.txt in the user's data folder; nothing where there is none.
std::optional<std::filesystem::path> default_settings_file();
// The switches in a file's text; unknown names, other values and malformed lines are left out.
KeptSettings settings_from_text(std::string_view text);
// The file's text for the switches it names.
std::string settings_text(const KeptSettings& settings);
// The switches kept in `file`; none when it cannot be read.
KeptSettings read_settings(const std::filesystem::path& file);
// Writes them to `file` whole or not at all (its folder made first); false when it could not.
bool write_settings(const std::filesystem::path& file, const KeptSettings& settings);
