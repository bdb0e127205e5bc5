#pragma once

#include <string>
#include <string_view>

// The session file of a game in its log directory: `<game key>_sessions.csv`.
inline std::string session_log_file_name(std::string_view game_key) { return std::string(game_key) + "_sessions.csv"; }

// The first version's trial log of a game in its log directory: `<game key>_trials.csv`.
inline std::string trial_log_file_name(std::string_view game_key) { return std::string(game_key) + "_trials.csv"; }

// The journal of a game's open session in its log directory: `<game key>_open_session.txt`,
// there only while a session runs (or after a program that was killed during one).
inline std::string session_journal_file_name(std::string_view game_key) {
    return std::string(game_key) + "_open_session.txt";
}

// The note left in the folder that took, at a program's close, the rows that its own log
// directory could not: `<game key>_rows_saved_here.txt`, removed once the next start has told so.
inline std::string rows_saved_here_note_file_name(std::string_view game_key) {
    return std::string(game_key) + "_rows_saved_here.txt";
}

// The trial log of a given version: version 1 is `<game key>_trials.csv`; a later version N is
// `<game key>_vN_trials.csv`, so that rows under a new header never go under an old one.
inline std::string trial_log_file_name(std::string_view game_key, int version) {
    if (version <= 1) return trial_log_file_name(game_key);
    return trial_log_file_name(std::string(game_key) + "_v" + std::to_string(version));
}

// The results page of a game's logs, or the index of its players' pages: `<game key>_report.html`.
inline std::string report_index_file_name(std::string_view game_key) { return std::string(game_key) + "_report.html"; }

// The file in a game's log directory that a running program holds locked: `<game key>.lock`.
inline std::string log_folder_lock_file_name(std::string_view game_key) { return std::string(game_key) + ".lock"; }
