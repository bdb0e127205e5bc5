// The trial log's columns, one a row: the version that added each, how its value is written, read back
// and checked against the rest of the row.
#include "game/log_format/trial_columns.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <type_traits>

#include "game/content/constants.h"
#include "game/content/levels.h"
#include "game/log_format/trial_record.h"
#include "shared/csv.h"
#include "shared/local_date_time.h"

namespace {

int trials_in_level(int level_index) {
    const LevelConfig config = get_level_config(level_index);
    return config.runs * config.run_length;
}

// The most questions of one level.
int questions_in_longest_level() {
    int longest = 0;
    for (int level = 0; level < TOTAL_LEVELS; ++level) longest = std::max(longest, trials_in_level(level));
    return longest;
}

// The most answers a session can hold: every trial of every level.
int trials_in_game() {
    static const int total = [] {
        int sum = 0;
        for (int level = 0; level < TOTAL_LEVELS; ++level) sum += trials_in_level(level);
        return sum;
    }();
    return total;
}

template <std::size_t N>
bool is_one_of(std::string_view value, const std::array<std::string_view, N>& values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool is_rule(std::string_view value) { return is_one_of(value, DIMENSIONS); }

std::string number(long long value) { return std::to_string(value); }

template <typename T>
std::string number_or_empty(const std::optional<T>& value) {
    return value ? std::to_string(*value) : std::string();
}

std::string flag(bool value) { return value ? "1" : "0"; }

// Whether the text is the one already read into the record, which was checked then: the rows of a
// session, read one after another into one record, share its start time and its id.
bool same_as_checked(std::string_view text, const std::string& read) { return !text.empty() && text == read; }

// Keeps the text when it is valid.
bool read_text(std::string_view text, bool valid, std::string& into) {
    if (valid) into = text;
    return valid;
}

// Reads a number from low to high into an int or an optional number.
template <typename Into>
bool read_number(std::string_view text, long long low, long long high, Into& into) {
    const auto value = parse_csv_number(text, low, high);
    if (!value) return false;
    if constexpr (std::is_same_v<Into, int>) {
        into = static_cast<int>(*value);
    } else {
        into = static_cast<typename Into::value_type>(*value);
    }
    return true;
}

// Reads an empty text as no value, any other as read_number does.
template <typename T>
bool read_number_or_empty(std::string_view text, long long low, long long high, std::optional<T>& into) {
    if (!text.empty()) return read_number(text, low, high, into);
    into.reset();
    return true;
}

constexpr long long DAY_MS = 24LL * 60 * 60 * 1000;

// The trial log's columns, version by version. A new column is one more row at the end with the
// version that adds it, which TRIAL_LOG_VERSION then names, and what the export says of it.
constexpr TrialColumn COLUMNS[] = {
    // The logger's three, which lead every row.
    {"session_started_at", 1, nullptr,
     [](std::string_view t, TrialRecord& r) {
         return read_text(t, same_as_checked(t, r.session_started_at) || is_local_date_time(t), r.session_started_at);
     },
     nullptr,
     "Local time the session started, YYYY-MM-DDTHH:MM:SS; with session_seq and session_id it names the session."},
    {"session_seq", 1, nullptr,
     [](std::string_view t, TrialRecord& r) { return read_number(t, 1, 1'000'000'000, r.session_seq); }, nullptr,
     "The session's number within one run of the program, from 1 each time it starts; tells apart sessions "
     "started in the same second.", "", [] { return ValueRange{1, {}}; }},
    {"trial", 1, nullptr, [](std::string_view t, TrialRecord& r) { return read_number(t, 1, trials_in_game(), r.trial); },
     nullptr,
     "The answer's number within the session, from 1.", "", [] { return ValueRange{1, trials_in_game()}; }},
    // The first version's game columns.
    {"level", 1, [](const TrialRecord& r) { return number(r.level); },
     [](std::string_view t, TrialRecord& r) { return read_number(t, 1, TOTAL_LEVELS, r.level); }, nullptr,
     "The level, from 1.", "", [] { return ValueRange{1, TOTAL_LEVELS}; }},
    {"question", 1, [](const TrialRecord& r) { return number(r.question); },
     [](std::string_view t, TrialRecord& r) { return read_number(t, 1, trials_in_game(), r.question); },
     // No further than the level's own length.
     [](const TrialRecord& r) { return r.question <= trials_in_level(r.level - 1); },
     "The card's number within its level, from 1.", "", [] { return ValueRange{1, questions_in_longest_level()}; }},
    {"rule", 1, [](const TrialRecord& r) { return r.rule; },
     [](std::string_view t, TrialRecord& r) { return read_text(t, is_rule(t), r.rule); }, nullptr,
     "The hidden rule that decided the right pile: color, shape or count."},
    {"previous_rule", 1, [](const TrialRecord& r) { return r.previous_rule; },
     [](std::string_view t, TrialRecord& r) { return read_text(t, t.empty() || is_rule(t), r.previous_rule); },
     // A change is to another rule.
     [](const TrialRecord& r) { return r.previous_rule != r.rule; },
     "The rule in force before the session's latest rule change (color, shape or count); empty before the "
     "session's first change."},
    {"trials_since_switch", 1, [](const TrialRecord& r) { return number_or_empty(r.trials_since_switch); },
     [](std::string_view t, TrialRecord& r) {
         return read_number_or_empty(t, 0, trials_in_game() - 1, r.trials_since_switch);
     },
     // A count since a change exists exactly when a change has happened, and only after it.
     [](const TrialRecord& r) {
         return r.previous_rule.empty() != r.trials_since_switch.has_value() &&
                (!r.trials_since_switch || *r.trials_since_switch < r.trial);
     },
     "Cards since the latest rule change: 0 on the card where the rule changed; empty before the session's first "
     "change.", "cards", [] { return ValueRange{0, trials_in_game() - 1}; }},
    {"color", 1, [](const TrialRecord& r) { return r.card.color; },
     [](std::string_view t, TrialRecord& r) { return read_text(t, is_one_of(t, COLORS_NAMES), r.card.color); },
     nullptr,
     "The card's color as the screen named it in Korean: 빨강 red, 파랑 blue, 노랑 yellow, 초록 green."},
    {"shape", 1, [](const TrialRecord& r) { return r.card.shape; },
     [](std::string_view t, TrialRecord& r) { return read_text(t, is_one_of(t, SHAPES), r.card.shape); }, nullptr,
     "The card's shape as the screen named it in Korean: 동그라미 circle, 세모 triangle, 네모 square, 별 star."},
    {"count", 1, [](const TrialRecord& r) { return r.card.count; },
     [](std::string_view t, TrialRecord& r) { return read_text(t, is_one_of(t, COUNTS), r.card.count); }, nullptr,
     "The card's number of figures as the screen named it in Korean: 1개 to 4개 (one to four)."},
    {"chosen", 1, [](const TrialRecord& r) { return number(r.chosen); },
     [](std::string_view t, TrialRecord& r) { return read_number(t, 0, OPTION_COUNT - 1, r.chosen); }, nullptr,
     "The pile chosen, 0 for the top one.", "", [] { return ValueRange{0, OPTION_COUNT - 1}; }},
    {"chosen_match", 1, [](const TrialRecord& r) { return r.chosen_match; },
     [](std::string_view t, TrialRecord& r) { return read_text(t, is_rule(t) || t == "none", r.chosen_match); },
     nullptr,
     "The one attribute the chosen pile shares with the card: color, shape, count, or none."},
    {"correct", 1, [](const TrialRecord& r) { return flag(r.correct); },
     [](std::string_view t, TrialRecord& r) {
         if (t != "0" && t != "1") return false;
         r.correct = t == "1";
         return true;
     },
     // In this game an answer is right exactly when the pile shares the rule's attribute.
     [](const TrialRecord& r) { return r.correct == (r.chosen_match == r.rule); },
     "1 when the chosen pile was the right one, else 0.", "", [] { return ValueRange{0, 1}; }},
    {"error_type", 1, [](const TrialRecord& r) { return r.error_type; },
     [](std::string_view t, TrialRecord& r) { return read_text(t, true, r.error_type); },
     // The class that the match and the rules give.
     [](const TrialRecord& r) { return r.error_type == error_type_of(r.correct, r.chosen_match, r.previous_rule); },
     "Empty when right; perseverative when the chosen pile follows previous_rule, unique when it shares nothing "
     "with the card, other otherwise."},
    {"rt_ms", 1, [](const TrialRecord& r) { return number_or_empty(r.rt_ms); },
     [](std::string_view t, TrialRecord& r) { return read_number_or_empty(t, 0, DAY_MS, r.rt_ms); }, nullptr,
     "Milliseconds from the card first being on the screen to the press; empty when the press came before the "
     "card was shown.", "ms", [] { return ValueRange{0, {}}; }},
    {"input", 1, [](const TrialRecord& r) { return r.input; },
     [](std::string_view t, TrialRecord& r) {
         return read_text(t, t.empty() || t == "keyboard" || t == "mouse" || t == "touch", r.input);
     },
     nullptr,
     "How the answer was given: keyboard, mouse or touch."},
    // The second version's: the session's identity and timing, the right pile, where a change came.
    {"session_id", 2, [](const TrialRecord& r) { return r.session_id; },
     [](std::string_view t, TrialRecord& r) {
         return read_text(t, same_as_checked(t, r.session_id) || is_uuid_v4(t), r.session_id);
     },
     nullptr,
     "A random identifier (UUID version 4) of the session; empty in rows logged before the second log version."},
    {"app_version", 2, [](const TrialRecord& r) { return r.app_version; },
     [](std::string_view t, TrialRecord& r) { return read_text(t, !t.empty(), r.app_version); }, nullptr,
     "The program's version; empty in rows logged before the second log version."},
    {"platform", 2, [](const TrialRecord& r) { return r.platform; },
     [](std::string_view t, TrialRecord& r) { return read_text(t, !t.empty(), r.platform); }, nullptr,
     "The operating system (linux, win32, darwin, ...) or web for the browser; empty in rows logged before the "
     "second log version."},
    {"elapsed_ms", 2, [](const TrialRecord& r) { return number_or_empty(r.elapsed_ms); },
     [](std::string_view t, TrialRecord& r) { return read_number(t, 0, 366 * DAY_MS, r.elapsed_ms); }, nullptr,
     "Milliseconds from the session's start to the answer, on a clock that never goes back; empty in rows logged "
     "before the second log version.", "ms", [] { return ValueRange{0, {}}; }},
    {"correct_pile", 2, [](const TrialRecord& r) { return number_or_empty(r.correct_pile); },
     [](std::string_view t, TrialRecord& r) { return read_number(t, 0, OPTION_COUNT - 1, r.correct_pile); },
     // Right exactly when the chosen pile is the right one.
     [](const TrialRecord& r) { return r.correct == (r.chosen == *r.correct_pile); },
     "The right pile, 0 for the top one; empty in rows logged before the second log version.", "",
     [] { return ValueRange{0, OPTION_COUNT - 1}; }},
    {"change_at_level_start", 2,
     [](const TrialRecord& r) { return r.change_at_level_start ? flag(*r.change_at_level_start) : std::string(); },
     [](std::string_view t, TrialRecord& r) {
         if (t.empty()) {
             r.change_at_level_start.reset();
             return true;
         }
         if (t != "0" && t != "1") return false;
         r.change_at_level_start = t == "1";
         return true;
     },
     // Filled exactly on the trial of a change, and "1" exactly on a level's first question.
     [](const TrialRecord& r) {
         return r.trials_since_switch == 0 ? r.change_at_level_start == (r.question == 1)
                                           : !r.change_at_level_start.has_value();
     },
     "On the card where the rule changed: 1 when the change came on a level's first card, 0 when inside a level; "
     "empty on other cards and in rows logged before the second log version.", "", [] { return ValueRange{0, 1}; }},
    // The third version's: words or pictures.
    {"card_mode", 3, [](const TrialRecord& r) { return r.card_mode; },
     [](std::string_view t, TrialRecord& r) { return read_text(t, t == "words" || t == "pictures", r.card_mode); },
     nullptr,
     "How the session showed the cards: words, or pictures with small words; empty in rows logged before the "
     "third log version, which showed words only."},
    // The fourth version's: whose session it was and how its plans were made.
    {"player", 4, [](const TrialRecord& r) { return r.player; },
     // A code with small letters (from a log written by hand) is the same player in capitals, as
     // every input of a code reads it, so two spellings never make two players or two pages.
     [](std::string_view t, TrialRecord& r) {
         const auto code = player_code(t);
         if (!t.empty() && !code) return false;
         r.player = code.value_or("");
         return true;
     },
     nullptr,
     "The player's pseudonymous code (1 to 12 capital letters and digits, never a name); empty when none was "
     "given and in rows logged before the fourth log version."},
    {"mode", 4, [](const TrialRecord& r) { return r.mode; },
     [](std::string_view t, TrialRecord& r) { return read_text(t, t == "training" || t == "assessment", r.mode); },
     nullptr,
     "training (the game's fixed run lengths, question number shown) or assessment (run lengths drawn per "
     "session, question number hidden); empty in rows logged before the fourth log version, which were all "
     "training."},
    {"plan_seed", 4, [](const TrialRecord& r) { return number_or_empty(r.plan_seed); },
     [](std::string_view t, TrialRecord& r) {
         return read_number_or_empty(t, 0, static_cast<long long>(MAX_PLAN_SEED), r.plan_seed);
     },
     nullptr,
     "The seed of the session's cards, pile orders and rule plan: the same seed and schedule_version give the "
     "same plans (parallel forms); empty where no seeded plan was made and in rows logged before the fourth log "
     "version.", "", [] { return ValueRange{0, static_cast<double>(MAX_PLAN_SEED)}; }},
    {"schedule_version", 4, [](const TrialRecord& r) { return number_or_empty(r.schedule_version); },
     [](std::string_view t, TrialRecord& r) { return read_number_or_empty(t, 1, 1000, r.schedule_version); },
     nullptr,
     "The version of the plan-making rules; empty in rows logged before the fourth log version.", "",
     [] { return ValueRange{1, {}}; }},
    // The fifth version's: where the session started, for one that took a stopped session up again.
    {"start_level", 5, [](const TrialRecord& r) { return number(r.start_level); },
     [](std::string_view t, TrialRecord& r) { return read_number(t, 1, TOTAL_LEVELS, r.start_level); },
     // No answer comes before the level the session started at.
     [](const TrialRecord& r) { return r.start_level <= r.level; },
     "The level the session started at, from 1: above 1 when the session took up a stopped training session "
     "again at that level (the levels before it were skipped, so the session is not a whole game); empty in rows "
     "logged before the fifth log version, whose sessions all started at level 1.", "",
     [] { return ValueRange{1, TOTAL_LEVELS}; }},
};

// The logger's columns lead, each version's follow the earlier ones, and the newest is the one written.
constexpr bool columns_in_order() {
    for (std::size_t i = 1; i < std::size(COLUMNS); ++i) {
        if (COLUMNS[i].since < COLUMNS[i - 1].since) return false;
        if (COLUMNS[i].write == nullptr && COLUMNS[i - 1].write != nullptr) return false;
    }
    return COLUMNS[0].since == 1 && std::end(COLUMNS)[-1].since == TRIAL_LOG_VERSION;
}
static_assert(columns_in_order());

}  // namespace

std::span<const TrialColumn> trial_columns() { return COLUMNS; }

namespace {

// The names of a version's columns, with or without the logger's leading ones.
std::vector<std::string> column_names(int version, bool with_leading) {
    std::vector<std::string> names;
    for (const TrialColumn& column : COLUMNS) {
        if ((with_leading || column.write != nullptr) && column.since <= std::max(version, 1)) {
            names.emplace_back(column.name);
        }
    }
    return names;
}

}  // namespace

std::vector<std::string> trial_log_columns(int version) { return column_names(version, false); }

std::vector<std::string> trial_log_header(int version) { return column_names(version, true); }

std::vector<std::string> trial_log_fields(const TrialRecord& record) {
    std::vector<std::string> fields;
    for (const TrialColumn& column : COLUMNS) {
        if (column.write != nullptr) fields.push_back(column.write(record));
    }
    return fields;
}
