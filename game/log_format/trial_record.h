// One row of the trial log as a record, the player code, the session id, and the classing of an
// answer that every row carries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/levels.h"

// What a trial's record takes from its session rather than from the answer.
struct TrialSession {
    // A random UUID (version 4) of the session; empty in rows of the first log version.
    std::string session_id;
    // The program's version, as its package names it; empty in first-version rows.
    std::string app_version;
    // The operating system's name ("linux", "win32", "darwin", ...) or "web"; empty in first-version rows.
    std::string platform;
    // Milliseconds from the session's start to the answer, on a clock that never goes back.
    std::optional<long long> elapsed_ms;
    // The player's pseudonymous code (see player_code); empty when none was given.
    std::string player;
    // "training" or "assessment"; "training" in rows before the fourth log version, which had no
    // assessment.
    std::string mode = "training";
    // The seed of the session's plans; empty in rows before the fourth log version.
    std::optional<std::uint64_t> plan_seed;
    // The version of the plan-making rules; empty in rows before the fourth log version.
    std::optional<int> schedule_version;
};

// The longest player code.
inline constexpr std::size_t MAX_PLAYER_CODE_LENGTH = 12;

// The player code that a carer typed, in capitals: 1 to MAX_PLAYER_CODE_LENGTH ASCII letters and
// digits; nothing for any other text, so that a name with spaces or other letters is refused.
std::optional<std::string> player_code(std::string_view text);

// One answer as a row of the trial log describes it (the columns are in trial_columns.h); the
// session's part comes from TrialSession.
struct TrialRecord : TrialSession {
    // The session's start time, "YYYY-MM-DDTHH:MM:SS"; the logger fills it in.
    std::string session_started_at;
    // The session's number within its run of the game; the logger fills it in.
    int session_seq = 0;
    // The answer's 1-based number within the session; the logger fills it in.
    int trial = 0;
    // The 1-based level number.
    int level = 0;
    // The 1-based question number within the level.
    int question = 0;
    // The attribute that decided the right pile: "color", "shape" or "count".
    std::string rule;
    // The rule in force before the session's latest rule change; empty before the first.
    std::string previous_rule;
    // 0 on the trial of a rule change; empty before the session's first change.
    std::optional<int> trials_since_switch;
    // The card that was sorted.
    Card card;
    // The 0-based index of the pile chosen.
    int chosen = 0;
    // "color", "shape", "count" or "none"; empty when the trial carries no cards.
    std::string chosen_match;
    // Whether the chosen pile was the right one.
    bool correct = false;
    // Empty, "perseverative", "unique" or "other".
    std::string error_type;
    // Empty when the press came before the trial was on the screen.
    std::optional<long long> rt_ms;
    // "keyboard", "mouse" or "touch"; empty when the answer came from no press.
    std::string input;
    // The 0-based index of the right pile; empty in first-version rows.
    std::optional<int> correct_pile;
    // On the trial of a rule change: whether the change came at a level's start; empty otherwise.
    std::optional<bool> change_at_level_start;
    // "words" or "pictures": how the session showed the cards; "words" in rows before the third
    // log version, which had no picture cards.
    std::string card_mode = "words";
    // The level the session started at, from 1: above 1 for a session that took a stopped one up
    // again there; 1 in rows before the fifth log version, which always started at the first.
    int start_level = 1;
};

// The trial log's version that this program writes, the newest in trial_columns(); its file is
// trial_log_file_name(key, version).
inline constexpr int TRIAL_LOG_VERSION = 5;

// The columns of a trial log version (1 to TRIAL_LOG_VERSION) after the three that the logger
// puts first: the columns that the game fills.
std::vector<std::string> trial_log_columns(int version = TRIAL_LOG_VERSION);

// The whole header of a trial log version (1 to TRIAL_LOG_VERSION): the logger's leading
// columns, then the game's.
std::vector<std::string> trial_log_header(int version);

// A record's values in the order of trial_log_columns() (this version's).
std::vector<std::string> trial_log_fields(const TrialRecord& record);

// The one attribute that a pile shares with the card: "color", "shape", "count", "none", or
// empty when it shares more than one (no pile of this game does).
std::string shared_attribute(const Card& card, const Card& pile);

// How an answer is classed: empty when right; "perseverative" when it follows the rule before
// the latest change, "unique" when the pile shares nothing, otherwise "other".
std::string error_type_of(bool correct, const std::string& chosen_match, const std::string& previous_rule);

// A random UUID, version 4 and variant 1, from two 64-bit draws: "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
std::string uuid_v4(std::uint64_t high, std::uint64_t low);
// A fresh UUID version 4 from the operating system's random device.
std::string new_session_id();
// Whether text has the form that uuid_v4 writes.
bool is_uuid_v4(std::string_view text);
