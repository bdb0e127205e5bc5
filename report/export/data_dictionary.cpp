// The dataset's data dictionary: every column of its two tables with what it holds, and the
// dataset's description that names them.
#include "report/export/data_dictionary.h"

#include <algorithm>
#include <utility>

#include "game/log_format/trial_columns.h"
#include "report/measures/measure_table.h"
#include "report/measures/measure_text.h"
#include "shared/json_text.h"

namespace {

// Builds the column lists and the JSON description of an export from constant tables, the same
// ones export_log_tree walks when it writes its rows. The exported overloads turn a session
// column, a measure under one kind of change or a trial-log column into the common ExportColumn.
// trial_export_columns and session_export_columns gather these in header order, and
// dataset_description_json merges both lists into one. The order of entries in the tables is
// therefore the order of columns in the CSV files.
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
                                                 "plan_seed",  "schedule_version",   "start_level"};

// A session column as the export describes it.
ExportColumn exported(const ColumnDescription& d) {
    return {std::string(d.name), std::string(d.description), std::string(d.unit), d.min_value, d.max_value};
}

// A measure's column for the cards of one kind of change.
ExportColumn exported(const Measure& measure, const KindPrefix& kind) {
    // With the empty prefix of ChangeKind::Any the column keeps the measure's bare name. A measure
    // named m thus gives the columns m, inside_level_m and level_start_m, which the prefixes keep
    // distinct.
    std::string name(kind.prefix);
    name.append(measure.name);
    std::string description(measure.description);
    if (!kind.cards.empty()) description.append(" ").append(kind.cards);
    return {std::move(name), std::move(description), std::string(measure.unit), measure.min_value,
            measure.max_value};
}

// A trial-log column as the export describes it.
ExportColumn exported(const TrialColumn& column) {
    // The range is a function and may be null; such a column gets a default ValueRange.
    const ValueRange range = column.range != nullptr ? column.range() : ValueRange{};
    return {std::string(column.name), std::string(column.description), std::string(column.unit), range.min_value,
            range.max_value};
}

// A JSON string for people to read: the UTF-8 kept as it is.
std::string json_for_people(std::string_view text) { return json_string(text, JsonCharacters::Utf8); }

}  // namespace

std::span<const SessionColumn> session_columns() {
    // Static, because the returned span only points at the array and must stay valid after the
    // call.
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
             // A session without its row gives an empty field rather than 0, which would read as a
             // measured length.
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

// The header and the row values both walk this one array, so a kind added or moved in KINDS shifts
// both together.
std::span<const KindPrefix> kind_prefixes() { return KINDS; }

std::vector<const TrialColumn*> session_identity() {
    std::vector<const TrialColumn*> identity;
    for (const std::string_view name : SESSION_IDENTITY) {
        const auto columns = trial_columns();
        // The iterator is dereferenced at once, so each name in SESSION_IDENTITY must be spelled
        // exactly as a trial-log column's name. Renaming a column there means renaming it here
        // too.
        identity.push_back(&*std::find_if(columns.begin(), columns.end(),
                                          [&](const TrialColumn& c) { return c.name == name; }));
    }
    return identity;
}

std::vector<ExportColumn> trial_export_columns() {
    std::vector<ExportColumn> columns;
    for (const TrialColumn& column : trial_columns()) columns.push_back(exported(column));
    return columns;
}

// export_log_tree fills each row in this same order: identity, session columns, then the measures
// kind by kind. A change to the order here needs the same change there, or values land under the
// wrong headers. With 10 measures the header has 11 + 5 + 3 * 10 = 46 columns.
std::vector<ExportColumn> session_export_columns() {
    std::vector<ExportColumn> columns;
    for (const TrialColumn* column : session_identity()) columns.push_back(exported(*column));
    for (const SessionColumn& column : session_columns()) columns.push_back(exported(column.info));
    for (const KindPrefix& kind : KINDS) {
        for (const Measure& measure : measures()) columns.push_back(exported(measure, kind));
    }
    return columns;
}

std::string dataset_description_json() {
    std::vector<ExportColumn> variables = trial_export_columns();
    for (ExportColumn& column : session_export_columns()) {
        // The identity columns are in both tables, so they are already listed from the trials
        // table and are named once, in its order.
        const bool named = std::any_of(variables.begin(), variables.end(),
                                       [&](const ExportColumn& v) { return v.name == column.name; });
        if (!named) variables.push_back(std::move(column));
    }
    std::string json = "{\n";
    json += "  \"@context\": \"https://schema.org/\",\n";
    json += "  \"@type\": \"Dataset\",\n";
    // refusal() recognizes an earlier export by searching for this exact text, the single space
    // after the colon included. With other spacing or escaping here, a new export into an existing
    // one's folder would be turned down.
    json += "  \"name\": " + json_for_people(DATASET_NAME) + ",\n";
    // The paths and prefixes are spelled out in this text, so it must be kept in step with
    // EXPORT_TRIALS_FILE, EXPORT_SESSIONS_FILE and KINDS.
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
        // Each optional member writes the comma before itself, so the object stays valid JSON
        // whichever of them are left out.
        if (!v.unit.empty()) json += ",\n      \"unitText\": " + json_for_people(v.unit);
        // This tests whether a minimum is given, not its value, so the 0 of duration_seconds is
        // still written.
        if (v.min_value) json += ",\n      \"minValue\": " + json_number(*v.min_value);
        if (v.max_value) json += ",\n      \"maxValue\": " + json_number(*v.max_value);
        // JSON allows no comma after the last element, so only the objects before it get one.
        json += i + 1 < variables.size() ? "\n    },\n" : "\n    }\n";
    }
    json += "  ]\n}\n";
    return json;
}

