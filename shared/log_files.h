#pragma once

#include <string>
#include <string_view>

// The session file of a game in its log directory: `<game key>_sessions.csv`.
inline std::string session_log_file_name(std::string_view game_key) { return std::string(game_key) + "_sessions.csv"; }

// The trial log of a game in its log directory: `<game key>_trials.csv`.
inline std::string trial_log_file_name(std::string_view game_key) { return std::string(game_key) + "_trials.csv"; }
