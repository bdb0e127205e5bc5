#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/log_format/trial_columns.h"
#include "game/log_format/trial_record.h"
#include "report/export/data_dictionary.h"
#include "report/export/dataset_files.h"
#include "report/logs/log_snapshot.h"
#include "report/logs/log_tree.h"
#include "shared/csv.h"
#include "shared/log_files.h"
#include "support/game_fixture.h"
#include "support/json_reader.h"
#include "support/log_texts.h"

namespace fs = std::filesystem;

namespace {

// A data file of an export: its header and its rows.
struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    // The column's index; fails the test when the header lacks it.
    std::size_t column(const std::string& name) const {
        const auto at = std::find(header.begin(), header.end(), name);
        EXPECT_NE(at, header.end()) << name;
        return static_cast<std::size_t>(at - header.begin());
    }
    // The rows' values in one column.
    std::vector<std::string> values(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& row : rows) out.push_back(row[column(name)]);
        return out;
    }
};

// Reads a CSV that the export wrote, checking as it goes that every line ends in a bare LF and
// has as many fields as the header.
Table read_table(const fs::path& file) {
    const std::string text = read_file(file);
    Table table;
    EXPECT_FALSE(text.empty()) << file;
    EXPECT_EQ(text.back(), '\n') << file;
    EXPECT_EQ(text.find('\r'), std::string::npos) << file;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        const auto fields = parse_csv_line(std::string_view(text).substr(start, end - start));
        EXPECT_TRUE(fields.has_value()) << file << " at byte " << start;
        if (!fields) break;
        if (table.header.empty()) {
            table.header = *fields;
        } else {
            EXPECT_EQ(fields->size(), table.header.size()) << file << " at byte " << start;
            table.rows.push_back(*fields);
        }
        start = end + 1;
    }
    return table;
}

// Every file under dir, as paths relative to it with '/' between the parts.
std::set<std::string> files_under(const fs::path& dir) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), dir).generic_string());
    }
    return files;
}

// The Psych-DS rules that an export must keep, checked as its validator checks them: the
// description's JSON-LD keys, data files named by keywords, every column of every data file
// named in variableMeasured as a PropertyValue.
void expect_psych_ds(const fs::path& dir) {
    const auto description = parse_json(read_file(dir / "dataset_description.json"));
    ASSERT_TRUE(description.has_value()) << "dataset_description.json is not JSON";
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"@context", "https://schema.org/"}, {"@type", "Dataset"}}) {
        const JsonValue* member = description->member(key);
        ASSERT_NE(member, nullptr) << key;
        ASSERT_NE(member->string(), nullptr) << key;
        EXPECT_EQ(*member->string(), value);
    }
    for (const char* key : {"name", "description"}) {
        const JsonValue* member = description->member(key);
        ASSERT_TRUE(member != nullptr && member->string() != nullptr && !member->string()->empty()) << key;
    }
    const JsonValue* measured = description->member("variableMeasured");
    ASSERT_TRUE(measured != nullptr && measured->array() != nullptr);
    std::set<std::string> named;
    for (const JsonValue& variable : *measured->array()) {
        const JsonValue* type = variable.member("@type");
        const JsonValue* name = variable.member("name");
        const JsonValue* text = variable.member("description");
        ASSERT_TRUE(type != nullptr && type->string() != nullptr && *type->string() == "PropertyValue");
        ASSERT_TRUE(name != nullptr && name->string() != nullptr);
        EXPECT_TRUE(text != nullptr && text->string() != nullptr && !text->string()->empty()) << *name->string();
        EXPECT_TRUE(named.insert(*name->string()).second) << "named twice: " << *name->string();
    }

    const std::regex psych_ds_name(R"(([a-z]+-[a-zA-Z0-9]+)(_[a-z]+-[a-zA-Z0-9]+)*_data\.(csv|tsv))");
    int data_files = 0;
    for (const std::string& file : files_under(dir)) {
        if (file.rfind("data/", 0) != 0) continue;
        ++data_files;
        const std::string name = file.substr(5);
        EXPECT_TRUE(std::regex_match(name, psych_ds_name)) << file;
        for (const std::string& column : read_table(dir / file).header) {
            EXPECT_TRUE(named.count(column)) << file << ": column " << column << " is not in variableMeasured";
        }
    }
    EXPECT_EQ(data_files, 2);
}

}  // namespace

// Two sessions of a played game, as the game's own recording logs them: the trials table holds
// the log's rows as they are, and the sessions table one row of each with its measures.
TEST(Export, a_played_game_exports_as_a_psych_ds_dataset_of_its_rows_and_measures) {
    GameHarness h({.overlay = true});
    for (const auto& [mode, answers] : {std::pair{"pictures", 4}, std::pair{"words", 2}}) {
        h.page().chosen_card_mode = mode;
        h.act("start");
        // The second answer is wrong.
        for (int i = 0; i < answers; ++i) {
            h.answer_by_click(i == 1 ? (h.correct_index() + 1) % OPTION_COUNT : h.correct_index());
        }
        push_key(SDLK_ESCAPE);
        h.frames();
    }
    TempDir out;
    const fs::path dir = out.path() / "dataset";
    const ExportResult result = export_dataset(h.logs.path(), dir);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.sessions, 2u);
    EXPECT_EQ(result.trial_rows, 6u);
    EXPECT_EQ(result.skipped_trial_lines, 0);
    EXPECT_EQ(files_under(dir), (std::set<std::string>{"dataset_description.json",
                                                       "data/study-trivane_table-trials_data.csv",
                                                       "data/study-trivane_table-sessions_data.csv"}));
    expect_psych_ds(dir);

    const Table trials = read_table(dir / EXPORT_TRIALS_FILE);
    EXPECT_EQ(trials.header, trial_log_header(TRIAL_LOG_VERSION));
    EXPECT_EQ(trials.rows, read_session_rows(h.logs.path() / trial_log_file_name(GAME_KEY, TRIAL_LOG_VERSION)));

    const Table sessions = read_table(dir / EXPORT_SESSIONS_FILE);
    ASSERT_EQ(sessions.rows.size(), 2u);
    EXPECT_EQ(sessions.values("session_seq"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(sessions.values("card_mode"), (std::vector<std::string>{"pictures", "words"}));
    EXPECT_EQ(sessions.values("status"), (std::vector<std::string>{"stopped", "stopped"}));
    EXPECT_EQ(sessions.values("cards"), (std::vector<std::string>{"4", "2"}));
    EXPECT_EQ(sessions.values("trials"), (std::vector<std::string>{"4", "2"}));
    EXPECT_EQ(sessions.values("correct"), (std::vector<std::string>{"3", "1"}));
    EXPECT_EQ(sessions.values("accuracy"), (std::vector<std::string>{"0.75", "0.5"}));
    EXPECT_EQ(sessions.values("start_level"), (std::vector<std::string>{"1", "1"}));
    // No rule changed within the first level's first run: the splits count no cards and have no rate.
    EXPECT_EQ(sessions.values("inside_level_trials"), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(sessions.values("level_start_accuracy"), (std::vector<std::string>{"", ""}));
    // Each session's identity is its trial rows'.
    const auto ids = trials.values("session_id");
    EXPECT_EQ(sessions.values("session_id"), (std::vector<std::string>{ids.front(), ids.back()}));
    EXPECT_NE(ids.front(), ids.back());
    for (const char* name : {"app_version", "platform", "session_started_at"}) {
        const auto values = trials.values(name);
        EXPECT_EQ(sessions.values(name), (std::vector<std::string>{values.front(), values.back()})) << name;
    }
}

// A centre's folder of several devices exports each session once: the same device's logs found
// twice (a copied folder) add no rows.
TEST(Export, a_folder_of_devices_exports_each_session_once) {
    GameHarness h({.overlay = true});
    h.page().session = PageSessionChoice{"P1", "", ""};
    h.act("start");
    for (int i = 0; i < 3; ++i) h.answer_by_click(h.correct_index());
    push_key(SDLK_ESCAPE);
    h.frames();
    TempDir centre;
    for (const char* device : {"tablet-a", "backup/tablet-a"}) {
        fs::create_directories(centre.path() / device);
        fs::copy(h.logs.path(), centre.path() / device, fs::copy_options::recursive);
    }
    TempDir out;
    const ExportResult result = export_dataset(centre.path(), out.path() / "dataset");
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.sessions, 1u);
    EXPECT_EQ(result.trial_rows, 3u);
    const Table sessions = read_table(out.path() / "dataset" / EXPORT_SESSIONS_FILE);
    EXPECT_EQ(sessions.values("player"), (std::vector<std::string>{"P1"}));
    EXPECT_EQ(sessions.values("mode"), (std::vector<std::string>{"training"}));
}

// Rows of the older log versions join the newest columns with the newer ones empty; a damaged
// line and a trial number that its session already had are left out, in both tables alike.
TEST(Export, older_versions_fill_the_newest_columns_and_damaged_or_repeated_rows_are_left_out) {
    const std::string v1_header =
        "session_started_at,session_seq,trial,level,question,rule,previous_rule,trials_since_switch,color,shape,"
        "count,chosen,chosen_match,correct,error_type,rt_ms,input\r\n";
    const std::string a = "2024-03-05T09:30:05,1,";
    const std::string v1 = v1_header + a + "1,1,1,color,,,빨강,세모,2개,0,color,1,,850,mouse\r\n" +
                           a + "2,1,2,color,,,파랑,별,3개,2,none,0,unique,1200,mouse\r\n" +
                           a + "2,1,2,color,,,파랑,별,3개,0,color,1,,900,mouse\r\n" + a + "3,1,3,color,,,damaged\r\n";
    const std::string v3_header = v1_header.substr(0, v1_header.size() - 2) +
                                  ",session_id,app_version,platform,elapsed_ms,correct_pile,change_at_level_start,"
                                  "card_mode\r\n";
    const std::string b = "2024-03-08T12:00:00,1,";
    const std::string id = ",3f2b8c1e-9a4d-4b6e-8f0a-1c2d3e4f5a6b,1.0.0,linux,";
    const std::string v3 = v3_header + b + "1,1,1,color,,,빨강,세모,2개,0,color,1,,850,mouse" + id + "900,0,,pictures\r\n";
    TempDir logs;
    write_bytes(logs.path() / trial_log_file_name(GAME_KEY, 1), v1);
    write_bytes(logs.path() / trial_log_file_name(GAME_KEY, 3), v3);
    write_bytes(logs.path() / session_log_file_name(GAME_KEY),
                "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
                "wrong_actions,hints_used,restarts,score\r\n"
                "zemmik_69_trivane,completed,2024-03-08T12:00:00,2024-03-08T12:05:00,300,ko,0,1,0,0,0,1\r\n");

    TempDir out;
    const ExportResult result = export_dataset(logs.path(), out.path());
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.trial_rows, 3u);
    EXPECT_EQ(result.skipped_trial_lines, 2);
    expect_psych_ds(out.path());

    const Table trials = read_table(out.path() / EXPORT_TRIALS_FILE);
    ASSERT_EQ(trials.rows.size(), 3u);
    EXPECT_EQ(trials.values("chosen_match"), (std::vector<std::string>{"color", "none", "color"}))
        << "the first row of a trial number is kept";
    EXPECT_EQ(trials.values("color"), (std::vector<std::string>{"빨강", "파랑", "빨강"}));
    for (const char* newer : {"session_id", "platform", "elapsed_ms", "correct_pile", "card_mode"}) {
        const auto values = trials.values(newer);
        EXPECT_EQ(values[0], "") << newer;
        EXPECT_EQ(values[1], "") << newer;
        EXPECT_NE(values[2], "") << newer;
    }

    const Table sessions = read_table(out.path() / EXPORT_SESSIONS_FILE);
    EXPECT_EQ(sessions.values("session_started_at"),
              (std::vector<std::string>{"2024-03-05T09:30:05", "2024-03-08T12:00:00"}));
    EXPECT_EQ(sessions.values("cards"), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(sessions.values("accuracy"), (std::vector<std::string>{"0.5", "1.0"})) << "a rate is always a decimal";
    EXPECT_EQ(sessions.values("card_mode"), (std::vector<std::string>{"", "pictures"}));
    EXPECT_EQ(sessions.values("status"), (std::vector<std::string>{"", "completed"}));
    EXPECT_EQ(sessions.values("duration_seconds"), (std::vector<std::string>{"", "300"}));
    EXPECT_EQ(sessions.values("start_level"), (std::vector<std::string>{"", ""}));
}

// A session taken up again at level 2 keeps where it started in both tables, so an analysis can
// tell it from a whole game.
TEST(Export, a_session_taken_up_again_says_where_it_started) {
    GameHarness h;
    push_key(SDLK_SPACE);
    h.frames();
    while (h.game().state == GAME_STATES::PLAYING) h.answer_by_click(h.correct_index());
    push_key(SDLK_SPACE);
    h.frames();
    h.answer_by_click(h.correct_index());
    push_key(SDLK_ESCAPE);
    h.frames();
    ASSERT_TRUE(h.game().flow.page_action("resume"));
    h.answer_by_click(h.correct_index());
    push_key(SDLK_ESCAPE);
    h.frames();

    TempDir out;
    ASSERT_EQ(export_dataset(h.logs.path(), out.path()).error, "");
    const Table sessions = read_table(out.path() / EXPORT_SESSIONS_FILE);
    EXPECT_EQ(sessions.values("start_level"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(sessions.values("cards"), (std::vector<std::string>{"11", "1"}));
    const Table trials = read_table(out.path() / EXPORT_TRIALS_FILE);
    std::vector<std::string> started(11, "1");
    started.push_back("2");
    EXPECT_EQ(trials.values("start_level"), started);
}

// The export never deletes or writes into a folder of the user's; it replaces only its own files.
TEST(Export, refuses_a_folder_of_other_files_and_replaces_only_its_own_files_in_an_earlier_export) {
    TempDir logs;
    TempDir out;
    write_bytes(out.path() / "notes.txt", "mine");
    const fs::path a_file = out.path() / "notes.txt";
    for (const fs::path& refused : {out.path(), a_file}) {
        const ExportResult result = export_dataset(logs.path(), refused);
        EXPECT_NE(result.error, "") << refused;
    }
    EXPECT_EQ(files_under(out.path()), (std::set<std::string>{"notes.txt"}));
    EXPECT_EQ(read_file(a_file), "mine");

    const fs::path earlier = out.path() / "export";
    fs::create_directory(earlier);
    ASSERT_EQ(export_dataset(logs.path(), earlier).error, "") << "an empty folder takes an export";
    write_bytes(earlier / "data" / "study-trivane_table-trials_data.csv", "old rows\n");
    write_bytes(earlier / "README.txt", "the user's own");
    ASSERT_EQ(export_dataset(logs.path(), earlier).error, "");
    EXPECT_EQ(read_file(earlier / "README.txt"), "the user's own");
    EXPECT_EQ(read_table(earlier / EXPORT_TRIALS_FILE).rows.size(), 0u);
    EXPECT_EQ(files_under(earlier).size(), 4u);
}

// A sync tool replaces a device's trial log and session file while the export runs, between the
// reading of the sessions and the writing of the trial rows: the export, which holds every file
// it found, writes the older dataset whole, with no crash and no newer row in either table.
TEST(Export, a_log_replaced_while_the_export_runs_gives_the_older_dataset_whole) {
    TempDir logs;
    write_bytes(logs.path() / "tablet" / TRIALS_V4, V4_HEADER + v4_rows(S1, 1, 1, 3, "KIM"));
    write_bytes(logs.path() / "tablet" / SESSIONS, SESSION_HEADER + session_row("completed", S1, 3));
    LogTree tree = find_log_tree(logs.path());
    hold_log_files(tree.sources);
    for (const std::string& name : {TRIALS_V4, SESSIONS}) {
        const fs::path newer = logs.path() / "tablet" / (name + ".new");
        write_bytes(newer, name == SESSIONS ? SESSION_HEADER + session_row("completed", S2, 2)
                                            : V4_HEADER + v4_rows(S2, 2, 1, 2, "LEE"));
        fs::rename(newer, logs.path() / "tablet" / name);
    }
    TempDir out;
    const ExportResult result = export_log_tree(tree, out.path() / "dataset");
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.sessions, 1u);
    EXPECT_EQ(result.trial_rows, 3u);
    EXPECT_EQ(read_table(out.path() / "dataset" / EXPORT_SESSIONS_FILE).values("player"),
              (std::vector<std::string>{"KIM"}));
    EXPECT_EQ(read_table(out.path() / "dataset" / EXPORT_TRIALS_FILE).values("player"),
              (std::vector<std::string>(3, "KIM")));
}

// Links planted in an earlier export by someone else: the built program's --export never writes
// through one. A partial trials file that is a link is unlinked and the file it named left as it
// was; a data folder that is a link is refused and nothing is written through it.
TEST(Export, the_program_writes_only_through_names_it_made) {
    TempDir logs;
    write_bytes(logs.path() / TRIALS_V4, V4_HEADER + v4_rows(S1, 1, 1, 3, "KIM"));
    for (const bool data_is_a_link : {false, true}) {
        SCOPED_TRACE(data_is_a_link);
        TempDir out;
        TempDir elsewhere;
        const fs::path earlier = out.path() / "export";
        ASSERT_EQ(export_dataset(logs.path(), earlier).error, "");
        const fs::path victim = elsewhere.path() / "victim.txt";
        write_bytes(victim, "not the export's");
        if (data_is_a_link) {
            fs::remove_all(earlier / "data");
            fs::create_directory_symlink(elsewhere.path(), earlier / "data");
        } else {
            fs::create_symlink(victim, earlier / ".trials_data.csv.partial");
        }
        const std::string command = std::string("timeout 30 ") + TRIVANE_REPORT_PROGRAM + " --export '" +
                                    earlier.string() + "' '" + logs.path().string() + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(status), data_is_a_link ? 1 : 0);
        EXPECT_EQ(read_file(victim), "not the export's");
        EXPECT_EQ(files_under(elsewhere.path()), (std::set<std::string>{"victim.txt"}));
        EXPECT_FALSE(fs::is_symlink(earlier / ".trials_data.csv.partial"));
        if (!data_is_a_link) {
            EXPECT_EQ(read_table(earlier / EXPORT_TRIALS_FILE).rows.size(), 3u);
        }
    }
}
