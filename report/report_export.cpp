/*
 * Turns a tree of game logs into a dataset folder: a JSON description, a table of answers and a
 * table of sessions with their measures. Column tables pair each name and description with a
 * function that gets the value, and the same tables drive the description, the CSV headers and the
 * rows, so their order has to agree everywhere. An export first checks the folder, writes the
 * description, then streams the trial rows while noting each session's first row and trial
 * numbers. The sessions table comes last because it takes its identity columns from those notes.
 */
#include "report/report_export.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <system_error>
#include <tuple>
#include <utility>

#include "game/records/trial_columns.h"
#include "game/records/trial_record.h"
#include "shared/csv.h"
#include "shared/durable_file.h"
#include "shared/json_text.h"
#include "shared/shared_session_logger.h"

namespace fs = std::filesystem;

namespace {

// The dataset's name; an existing description that names it marks a folder as an earlier export.
constexpr std::string_view DATASET_NAME = "Trivane card-sorting sessions";

// Integer counts go through here and come out without a decimal point, unlike the measures that
// pass through decimal_or_empty.
std::string number(long long value) { return std::to_string(value); }

// A number in fixed notation with the fewest decimals that read back as the same value (what
// std::to_chars would give, which the browser toolchain's library lacks for doubles).
std::string shortest(double value) {
    std::array<char, 64> text{};
    // For 0.25 the tries are "0", "0.2" and "0.25", and the third reads back equal and ends the
    // loop. If none does, the text with 20 decimals stays in the buffer.
    for (int decimals = 0; decimals <= 20; ++decimals) {
        std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
        if (std::strtod(text.data(), nullptr) == value) break;
    }
    return text.data();
}

// A measure that can be fractional, always with a '.' (2.0, not 2), so that a reader that guesses
// column types from the first rows takes the column as decimal even when they are whole.
std::string decimal_or_empty(const std::optional<double>& value) {
    // A measure without a value becomes an empty field, which keeps it apart from a measured 0,
    // written "0.0".
    if (!value) return {};
    std::string text = shortest(*value);
    // 2 becomes "2.0", while 0.75 already has its point and stays as it is.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// The position is a template argument so that each instance is a plain function of the measures,
// which the column table can hold where its other entries have a lambda.
template <int Position>
std::string recovery_cards(const ChangeMeasures& m) {
    return number(m.recovery[Position].cards);
}

// The partner of recovery_cards: its count is a part of the cards at the same position, so the two
// columns have to name the same Position to give a share.
template <int Position>
std::string recovery_correct(const ChangeMeasures& m) {
    return number(m.recovery[Position].correct);
}

}  // namespace

// The order of the entries is the order of the columns in the sessions table, after the identity
// columns. Header and rows both walk this span, so an entry added here appears in both.
std::span<const SessionColumn> session_columns() {
    // Static, because the span returned points into this array and is used after the call ends.
    static const SessionColumn columns[] = {
        {{"status", "From the session file: completed when the game was played to its end, stopped when the "
                    "player left; empty when the session file has no row of the session (the program was "
                    "closed abruptly)."},
         [](const SessionSummary& s) { return s.session_row ? s.session_row->status : std::string(); }},
        {{"ended_at", "From the session file: local time the session ended, YYYY-MM-DDTHH:MM:SS; empty without "
                      "its row."},
         [](const SessionSummary& s) { return s.session_row ? s.session_row->ended_at : std::string(); }},
        {{"duration_seconds", "From the session file: the session's length; empty without its row.", "s", 0},
         [](const SessionSummary& s) {
             // Without the session's row the field is empty rather than 0, which would read as a
             // real length.
             return s.session_row ? number(s.session_row->duration_seconds) : std::string();
         }},
        {{"cards", "Answers in the trials table for this session, early presses included.", "cards", 0},
         [](const SessionSummary& s) { return number(static_cast<long long>(s.cards)); }},
        {{"early_presses", "Answers pressed before the card was on the screen (rt_ms empty); left out of every "
                           "measure.", "cards", 0},
         [](const SessionSummary& s) { return number(s.measures.early_presses); }},
    };
    return columns;
}

// The sessions table repeats this whole list for each entry of KINDS, so one column added here
// adds three to the table, each with its own prefix. The names therefore have to stay distinct
// once prefixed.
std::span<const ChangeColumn> change_columns() {
    // One pair of recovery columns per position of the curve.
    static_assert(RECOVERY_POSITIONS == 5);
    // The recovery entries below name their positions as constants, so the assertion above stops
    // the build when RECOVERY_POSITIONS changes and the pairs no longer cover the curve. The last
    // pair, position 4, also takes the cards further from the change.
    static const ChangeColumn columns[] = {
        {{"trials", "Cards counted (answers pressed after the card was on the screen).", "cards", 0},
         [](const ChangeMeasures& m) { return number(m.trials); }},
        {{"correct", "Of the cards counted, those answered right.", "cards", 0},
         [](const ChangeMeasures& m) { return number(m.correct); }},
        {{"accuracy", "correct / trials; empty without cards.", "", 0, 1},
         [](const ChangeMeasures& m) { return decimal_or_empty(m.accuracy); }},
        {{"perseverative_errors", "Errors on the second and later cards after a change whose pile follows the "
                                  "rule before the change.", "cards", 0},
         [](const ChangeMeasures& m) { return number(m.perseverative_errors); }},
        {{"first_card_errors", "Errors on the card where the rule changed, which no player can know to avoid.",
          "cards", 0},
         [](const ChangeMeasures& m) { return number(m.first_card_errors); }},
        {{"nelson_perseverative_errors", "Errors, other than on a change's first card, whose pile shares the "
                                         "attribute that the player's previous answer matched (Nelson's count "
                                         "without the cards no player can foresee).", "cards", 0},
         [](const ChangeMeasures& m) { return number(m.nelson_perseverative_errors); }},
        {{"persisted_principle_errors", "Errors, other than on a change's first card, on the attribute of the "
                                        "player's latest wrong answer: the principle the player persists in "
                                        "(after the Heaton manual).", "cards", 0},
         [](const ChangeMeasures& m) { return number(m.persisted_principle_errors); }},
        {{"wins", "Answers made after a right answer (both with the card on the screen).", "cards", 0},
         [](const ChangeMeasures& m) { return number(m.wins); }},
        {{"win_stays", "Of them, those on the same attribute again.", "cards", 0},
         [](const ChangeMeasures& m) { return number(m.win_stays); }},
        {{"win_stay_rate", "win_stays / wins; empty without wins.", "", 0, 1},
         [](const ChangeMeasures& m) { return decimal_or_empty(m.win_stay_rate); }},
        {{"losses", "Answers made after a wrong answer on an attribute (both with the card on the screen).",
          "cards", 0},
         [](const ChangeMeasures& m) { return number(m.losses); }},
        {{"lose_stays", "Of them, those on the attribute just told wrong again.", "cards", 0},
         [](const ChangeMeasures& m) { return number(m.lose_stays); }},
        {{"lose_shift_rate", "(losses - lose_stays) / losses: the player changed attribute; empty without losses.",
          "", 0, 1},
         [](const ChangeMeasures& m) { return decimal_or_empty(m.lose_shift_rate); }},
        {{"lose_stay_rate", "lose_stays / losses; empty without losses.", "", 0, 1},
         [](const ChangeMeasures& m) { return decimal_or_empty(m.lose_stay_rate); }},
        {{"unique_errors", "Errors, other than on a change's first card, on the pile that shares nothing with "
                           "the card.", "cards", 0},
         [](const ChangeMeasures& m) { return number(m.unique_errors); }},
        {{"other_errors", "The remaining errors other than on a change's first card.", "cards", 0},
         [](const ChangeMeasures& m) { return number(m.other_errors); }},
        {{"failures_to_maintain_set", "Errors after 3 or more right answers in a row under the same rule.",
          "cards", 0},
         [](const ChangeMeasures& m) { return number(m.failures_to_maintain_set); }},
        {{"set_maintenance_opportunities", "Cards answered with such a streak of 3 or more standing: the chances "
                                           "to fail to maintain set.", "cards", 0},
         [](const ChangeMeasures& m) { return number(m.set_maintenance_opportunities); }},
        {{"changes", "Rule changes.", "", 0}, [](const ChangeMeasures& m) { return number(m.changes); }},
        {{"solved_changes", "Changes followed by a right answer before the next change.", "", 0},
         [](const ChangeMeasures& m) { return number(m.solved_changes); }},
        {{"unsolved_changes", "Changes whose run of cards was over without a right answer.", "", 0},
         [](const ChangeMeasures& m) { return number(m.unsolved_changes); }},
        {{"censored_changes", "Changes whose run the session's end cut short before a right answer.", "", 0},
         [](const ChangeMeasures& m) { return number(m.censored_changes); }},
        {{"mean_trials_to_first_correct", "Mean over the solved and unsolved changes of the cards from the change "
                                          "to the first right one, both counted (1: the change's own card was "
                                          "right); an unsolved change counts its run's cards plus one, a "
                                          "censored one is left out; empty without such changes.", "cards", 1},
         [](const ChangeMeasures& m) { return decimal_or_empty(m.mean_trials_to_first_correct); }},
        {{"recovery_0_cards", "Cards counted on the card where the rule changed (recovery curve, position 0).",
          "cards", 0},
         recovery_cards<0>},
        {{"recovery_0_correct", "Of those, right: a high rate shows the schedule being anticipated.", "cards", 0},
         recovery_correct<0>},
        {{"recovery_1_cards", "Cards counted 1 card after a change (recovery curve).", "cards", 0},
         recovery_cards<1>},
        {{"recovery_1_correct", "Of those, right.", "cards", 0}, recovery_correct<1>},
        {{"recovery_2_cards", "Cards counted 2 cards after a change (recovery curve).", "cards", 0},
         recovery_cards<2>},
        {{"recovery_2_correct", "Of those, right.", "cards", 0}, recovery_correct<2>},
        {{"recovery_3_cards", "Cards counted 3 cards after a change (recovery curve).", "cards", 0},
         recovery_cards<3>},
        {{"recovery_3_correct", "Of those, right.", "cards", 0}, recovery_correct<3>},
        {{"recovery_4_cards", "Cards counted 4 or more cards after a change (recovery curve).", "cards", 0},
         recovery_cards<4>},
        {{"recovery_4_correct", "Of those, right.", "cards", 0}, recovery_correct<4>},
        {{"median_rt_after_correct_ms", "Median rt_ms of cards after a right answer, a level's first cards left "
                                        "out; empty without such cards.", "ms", 0},
         [](const ChangeMeasures& m) { return decimal_or_empty(m.median_rt_after_correct_ms); }},
        {{"median_rt_after_error_ms", "Median rt_ms of cards after a wrong answer, a level's first cards left "
                                      "out; empty without such cards.", "ms", 0},
         [](const ChangeMeasures& m) { return decimal_or_empty(m.median_rt_after_error_ms); }},
        {{"median_rt_level_first_ms", "Median rt_ms of the first cards of a level (shown after the level's "
                                      "instructions); empty without such cards.", "ms", 0},
         [](const ChangeMeasures& m) { return decimal_or_empty(m.median_rt_level_first_ms); }},
    };
    return columns;
}

namespace {

// Each kind of change, with the prefix of its measures' columns and what its cards are.
struct KindPrefix {
    // Selects the set of measures, through summary.measures.of, that fills this group of columns.
    ChangeKind kind;
    // Put in front of each column's name: "accuracy" becomes "inside_level_accuracy". Empty for
    // Any, whose columns keep their plain names.
    std::string_view prefix;
    // A sentence added to the end of each column's description, since the three groups otherwise
    // share the same text.
    std::string_view cards;
};

// The order here is the order of the column groups in both header and rows. The prefixes are also
// spelled out in the text of dataset_description_json, which has to follow a change here.
constexpr KindPrefix KINDS[] = {
    {ChangeKind::Any, "", "Over all of the session's cards."},
    {ChangeKind::InsideLevel, "inside_level_",
     "Only over the cards from each change inside a level up to the next change."},
    {ChangeKind::LevelStart, "level_start_",
     "Only over the cards from each change on a level's first card up to the next change."},
};

// The trial-log columns that are the same on every row of a session, which the sessions table
// repeats from the session's first row.
constexpr std::string_view SESSION_IDENTITY[] = {"session_id", "session_started_at", "session_seq", "app_version",
                                                 "platform",   "card_mode",          "player",      "mode",
                                                 "plan_seed",  "schedule_version"};

// With the default arguments the column is copied as it is, which the session columns use. The
// change columns pass a prefix for the name and a sentence that is joined to the description by a
// space.
ExportColumn exported(const ColumnDescription& d, std::string_view prefix = {}, std::string_view more = {}) {
    std::string name(prefix);
    name.append(d.name);
    std::string description(d.description);
    if (!more.empty()) description.append(" ").append(more);
    return {std::move(name), std::move(description), std::string(d.unit), d.min_value, d.max_value};
}

// A trial-log column as the export describes it.
ExportColumn exported(const TrialColumn& column) {
    // The range is got by calling a function, which a column may lack; such a column takes the
    // bounds of a default ValueRange.
    const ValueRange range = column.range != nullptr ? column.range() : ValueRange{};
    return {std::string(column.name), std::string(column.description), std::string(column.unit), range.min_value,
            range.max_value};
}

// The name has to be one of trial_columns(), since the search result is dereferenced without a
// test for the end. The callers pass names from SESSION_IDENTITY, so a column renamed in the log
// has to be renamed there too.
const TrialColumn& trial_column(std::string_view name) {
    const auto columns = trial_columns();
    return *std::find_if(columns.begin(), columns.end(), [&](const TrialColumn& c) { return c.name == name; });
}

// A row's value in a column, empty in a column newer than the row's log version.
std::string trial_value(const TrialColumn& column, const TrialRecord& r, int version) {
    // Comes before the value is fetched, so that a field the old log never held is left empty
    // instead of showing whatever the record has in it. A column since version 3 is empty for a
    // row of version 2.
    if (column.since > version) return {};
    if (column.write != nullptr) return column.write(r);
    // The logger's leading columns, which the record holds apart from the game's.
    if (column.name == "session_started_at") return r.session_started_at;
    if (column.name == "session_seq") return number(r.session_seq);
    // What remains is taken to be the trial number. Another column without a write function needs
    // its own test above, or it would be filled with the trial number.
    return number(r.trial);
}

// Fields as one CSV line: RFC 4180 quoting, ended by a bare LF.
std::string csv_row(const std::vector<std::string>& fields) {
    // The comma goes before each field but the first, so empty fields keep their place: "a", ""
    // and "b" give "a,,b". The number of fields has to match the header's, which is not checked
    // here.
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += csv_field(fields[i]);
    }
    line += '\n';
    return line;
}

// Gives the header line from the same column lists that the description uses, so the names in both
// are the same.
std::vector<std::string> names_of(const std::vector<ExportColumn>& columns) {
    std::vector<std::string> names;
    for (const ExportColumn& c : columns) names.push_back(c.name);
    return names;
}

// A JSON string for people to read: the UTF-8 kept as it is.
std::string json_for_people(std::string_view text) { return json_string(text, JsonCharacters::Utf8); }

// Why out_dir cannot take an export, or nothing when it can.
std::optional<std::string> refusal(const fs::path& out_dir) {
    // The error_code forms report failure by their return value instead of throwing. A path whose
    // existence cannot be determined counts as absent here, and making the folders is the next
    // step that can fail on it.
    std::error_code error;
    if (!fs::exists(out_dir, error)) return std::nullopt;
    if (!fs::is_directory(out_dir, error)) return out_dir.string() + " is not a folder";
    // An empty folder is accepted at once. If it cannot be listed the call returns false, and the
    // folder then has to prove itself by its description like one with files in it.
    if (fs::is_empty(out_dir, error)) return std::nullopt;
    const auto description = read_file_bytes(out_dir / EXPORT_DESCRIPTION_FILE, 1 << 20);
    // A plain text search, not a JSON parse: it needs the name written exactly as
    // dataset_description_json writes it, with one space after the colon. Changing that spacing or
    // DATASET_NAME would make folders of earlier exports be refused.
    if (description && description->find("\"name\": " + json_for_people(DATASET_NAME)) != std::string::npos) {
        return std::nullopt;
    }
    return out_dir.string() + " is not empty and holds no earlier export; nothing was written";
}

using SessionKey = std::tuple<std::string, int, std::string>;

// The first row of each session with its log version, and the trial numbers already written.
struct SessionSeen {
    // Source of the session's identity columns in the sessions table.
    TrialRecord first;
    // The log version of that first row, which decides which identity columns are left empty.
    int version = 1;
    // Indexed by trial number and grown as needed; true once that trial's row has been written.
    std::vector<bool> trials;
};

}  // namespace

// One column for each of trial_columns(), in its order. The rows in export_dataset walk the same
// list, which keeps header and values in line.
std::vector<ExportColumn> trial_export_columns() {
    std::vector<ExportColumn> columns;
    for (const TrialColumn& column : trial_columns()) columns.push_back(exported(column));
    return columns;
}

// Identity columns first, then the session's own, then the change columns once per kind.
// export_dataset builds each row with the same three steps in the same order; a change to one
// without the other would put values under the wrong names.
std::vector<ExportColumn> session_export_columns() {
    std::vector<ExportColumn> columns;
    for (const std::string_view name : SESSION_IDENTITY) columns.push_back(exported(trial_column(name)));
    for (const SessionColumn& column : session_columns()) columns.push_back(exported(column.info));
    for (const KindPrefix& kind : KINDS) {
        for (const ChangeColumn& column : change_columns()) {
            columns.push_back(exported(column.info, kind.prefix, kind.cards));
        }
    }
    return columns;
}

// Describes the columns of both tables in one list, the trial columns first. It depends on no log,
// so it can be written before any is read.
std::string dataset_description_json() {
    std::vector<ExportColumn> variables = trial_export_columns();
    // The loop variable is not const so that a column can be moved out of the temporary list,
    // which lives until the loop ends.
    for (ExportColumn& column : session_export_columns()) {
        // The identity columns stand in both tables and are described once, by their entry from
        // the trials table. Any session column that shares a trial column's name would lose its
        // own description here.
        const bool named = std::any_of(variables.begin(), variables.end(),
                                       [&](const ExportColumn& v) { return v.name == column.name; });
        if (!named) variables.push_back(std::move(column));
    }
    std::string json = "{\n";
    json += "  \"@context\": \"https://schema.org/\",\n";
    json += "  \"@type\": \"Dataset\",\n";
    // refusal looks for this name and its spacing to recognise an earlier export.
    json += "  \"name\": " + json_for_people(DATASET_NAME) + ",\n";
    // The paths of the two tables are plain text here, apart from EXPORT_TRIALS_FILE and
    // EXPORT_SESSIONS_FILE, so renaming a table means changing this text as well.
    json += "  \"description\": " +
            json_for_people("Answers and per-session measures of Trivane, a rule-switching card-sorting game: the player "
                      "sorts each card onto one of four piles by a hidden rule (color, shape or count) that changes "
                      "without notice. data/study-trivane_table-trials_data.csv has one row per answer; "
                      "data/study-trivane_table-sessions_data.csv one row per session with its measures over all "
                      "cards and, under the prefixes inside_level_ and level_start_, over the cards after changes "
                      "inside a level and at a level's start. Sessions are named by session_started_at, "
                      "session_seq and session_id in both tables. An empty field has no value. The game gives no "
                      "norms and no diagnosis.") +
            ",\n";
    json += "  \"variableMeasured\": [\n";
    for (std::size_t i = 0; i < variables.size(); ++i) {
        const ExportColumn& v = variables[i];
        json += "    {\n      \"@type\": \"PropertyValue\",\n";
        json += "      \"name\": " + json_for_people(v.name) + ",\n";
        json += "      \"description\": " + json_for_people(v.description);
        // Each optional entry brings the comma that ends the line before it. The description is
        // written without one, because JSON allows no comma after an object's last entry.
        if (!v.unit.empty()) json += ",\n      \"unitText\": " + json_for_people(v.unit);
        // Tests whether there is a bound, not its value, so a minimum of 0 is written.
        if (v.min_value) json += ",\n      \"minValue\": " + json_number(*v.min_value);
        if (v.max_value) json += ",\n      \"maxValue\": " + json_number(*v.max_value);
        // The last variable closes without a comma, for the same reason.
        json += i + 1 < variables.size() ? "\n    },\n" : "\n    }\n";
    }
    json += "  ]\n}\n";
    return json;
}

// Each step that fails returns at once with its reason in result.error, and the counts reached so
// far stay in the result. Nothing is written before the folder has passed refusal.
ExportResult export_dataset(const fs::path& log_dir, const fs::path& out_dir, std::string_view game_key) {
    ExportResult result;
    if (auto why = refusal(out_dir)) {
        result.error = std::move(*why);
        return result;
    }
    std::error_code error;
    // Makes out_dir as well when it is missing; folders that already exist are no error.
    fs::create_directories(out_dir / "data", error);
    if (error) {
        result.error = "cannot make " + (out_dir / "data").string() + ": " + error.message();
        return result;
    }
    // The description first, so that a folder left half written is still known as ours.
    if (!replace_file(out_dir / EXPORT_DESCRIPTION_FILE, dataset_description_json())) {
        result.error = "cannot write " + (out_dir / EXPORT_DESCRIPTION_FILE).string();
        return result;
    }

    // Every device's folder under log_dir, each session once, as the report reads them.
    const LogTree tree = find_log_tree(log_dir, game_key);
    const LogSources& sources = tree.sources;
    // The summaries are read before the trial rows. A session that a running game logs between the
    // two passes is then merely noted in seen; in the other order it could have a summary with no
    // entry there, and the lookup further down would throw.
    const ReportData data = read_report_tree(tree, SystemSessionClock().local_now());

    // The trial rows go straight from the logs to a hidden file outside data/, so that an
    // interrupted export leaves no file there that is not a table; it is moved into place at the end.
    const fs::path trials_file = out_dir / EXPORT_TRIALS_FILE;
    const fs::path partial = out_dir / ".trials_data.csv.partial";
    // Filled during the trials pass and read again for the sessions table. The key has three
    // parts, so rows of one session that lie in different log files meet in one entry.
    std::map<SessionKey, SessionSeen> seen;
    {
        // Binary mode keeps the bare LF on Windows, and trunc discards what an interrupted export
        // left under this name. The header is written before any row, so logs without answers
        // still give a table with its column names.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << csv_row(names_of(trial_export_columns()));
        const auto columns = trial_columns();
        std::vector<std::string> fields;
        const int damaged = for_each_trial_row(sources.trials, [&](const TrialRecord& row, int version) {
            // A new key gets an empty SessionSeen; for a known one nothing is changed and added is
            // false.
            auto [at, added] = seen.try_emplace(SessionKey{row.session_started_at, row.session_seq, row.session_id});
            SessionSeen& session = at->second;
            if (added) {
                session.first = row;
                session.version = version;
            }
            const auto trial = static_cast<std::size_t>(row.trial);
            // Trial 3 as the first row makes four entries, with 0 to 2 still false, so the rows
            // may come in any order and with gaps.
            if (session.trials.size() <= trial) session.trials.resize(trial + 1, false);
            // A trial already written for this session is counted and left out, so the first copy
            // read is the one kept.
            if (session.trials[trial]) {
                ++result.skipped_trial_lines;
                return;
            }
            session.trials[trial] = true;
            fields.clear();
            for (const TrialColumn& column : columns) fields.push_back(trial_value(column, row, version));
            // Writing is not checked row by row: a stream that has failed stays failed, and the
            // test after the close catches it.
            out << csv_row(fields);
            ++result.trial_rows;
        });
        // The total joins two kinds of line: the repeated trials counted in the callback and the
        // damaged ones the reader reports.
        result.skipped_trial_lines += damaged;
        // Closed before the test because the last buffered rows are written out here, and a full
        // disk may show only then. A file that could not be opened fails the same test. Closing
        // also lets Windows remove or rename the file.
        out.close();
        if (!out) {
            fs::remove(partial, error);
            result.error = "cannot write " + trials_file.string();
            return result;
        }
    }
    // An earlier export's table goes first: a rename onto an existing file fails on Windows.
    fs::remove(trials_file, error);
    // Sets error anew, so the outcome of the removal above does not count by itself: a missing
    // earlier table is fine, and one that could not be removed shows up when the rename fails.
    fs::rename(partial, trials_file, error);
    if (error) {
        fs::remove(partial, error);
        result.error = "cannot write " + trials_file.string();
        return result;
    }

    // Built whole in memory, one line per session, and handed to replace_file at the end, so this
    // table needs no partial file of its own.
    std::string sessions = csv_row(names_of(session_export_columns()));
    // Pointers into data, which is const and outlives them, so both lists can be walked as one
    // without copying the summaries. Those of future_sessions come after the others.
    std::vector<const SessionSummary*> summaries;
    for (const std::vector<SessionSummary>* list : {&data.sessions, &data.future_sessions}) {
        for (const SessionSummary& summary : *list) summaries.push_back(&summary);
    }
    for (const SessionSummary* each : summaries) {
        const SessionSummary& summary = *each;
        // The key's parts stand in the same order as when seen was filled. at() throws when the
        // key is absent, so each summary has to belong to a session whose rows were passed to the
        // callback above.
        const SessionSeen& first = seen.at(SessionKey{summary.started_at, summary.session_seq, summary.session_id});
        std::vector<std::string> fields;
        for (const std::string_view name : SESSION_IDENTITY) {
            // Uses the log version of the session's first row, so an identity column newer than
            // that log is empty here just as in the trials table.
            fields.push_back(trial_value(trial_column(name), first.first, first.version));
        }
        // From here the order has to follow session_export_columns: the session's own columns,
        // then for each kind the full list of change columns with that kind's measures.
        for (const SessionColumn& column : session_columns()) fields.push_back(column.value(summary));
        for (const KindPrefix& kind : KINDS) {
            for (const ChangeColumn& column : change_columns()) fields.push_back(column.value(summary.measures.of(kind.kind)));
        }
        sessions += csv_row(fields);
        ++result.sessions;
    }
    // The sessions table is written last, after the trials table is in place; a failure here is
    // reported with the trial counts already filled in.
    if (!replace_file(out_dir / EXPORT_SESSIONS_FILE, sessions)) {
        result.error = "cannot write " + (out_dir / EXPORT_SESSIONS_FILE).string();
        return result;
    }
    // Reached when no step failed, so result.error has not been set.
    return result;
}
