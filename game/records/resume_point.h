// Where a player's last training session stopped, read from the end of this device's trial logs.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The level (2 to TOTAL_LEVELS) at which `player`'s last training session in log_dir stopped
// inside the game, the next level when it stopped after a level's last card; nothing when that
// session went to the end, stopped at the first level or none is found. An empty player is the
// device's sessions without a code. Only the logs' last rows are read, up to that session's last.
std::optional<int> resume_level(const std::filesystem::path& log_dir, std::string_view game_key,
                                std::string_view player);
