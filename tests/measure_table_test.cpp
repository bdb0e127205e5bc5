#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/log_format/trial_record.h"
#include "report/export/data_dictionary.h"
#include "report/export/dataset_files.h"
#include "report/logs/report_data.h"
#include "report/measures/measure_table.h"
#include "report/reference_players.h"
#include "report/report_page.h"
#include "shared/csv.h"
#include "shared/log_files.h"
#include "shared/system_session_clock.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

// A known session: the first 40 answers of a random presser on the real levels (four levels, so
// changes inside a level and at a level's start, and errors of every kind), as a version 4 log.
void write_known_session(const fs::path& dir) {
    std::string log = csv_line(trial_log_header(TRIAL_LOG_VERSION));
    std::vector<TrialRecord> rows = play_reference_game(ReferencePlayer::Random, 3, 5);
    rows.resize(40);
    for (TrialRecord& r : rows) {
        r.session_started_at = "2024-05-01T10:00:00";
        r.session_seq = 1;
        r.session_id = "3f2b8c1e-9a4d-4b6e-8f0a-1c2d3e4f5a61";
        r.app_version = "1.0.0";
        r.platform = "linux";
        r.elapsed_ms = 1000LL * r.trial;
        std::vector<std::string> fields{r.session_started_at, std::to_string(r.session_seq), std::to_string(r.trial)};
        const std::vector<std::string> rest = trial_log_fields(r);
        fields.insert(fields.end(), rest.begin(), rest.end());
        log += csv_line(fields);
    }
    std::ofstream(dir / trial_log_file_name(GAME_KEY, TRIAL_LOG_VERSION), std::ios::binary) << log;
}

// The part of the page from `start` to the end of the table it opens.
std::string table_of(const std::string& html, const std::string& start) {
    const std::size_t from = html.find(start);
    EXPECT_NE(from, std::string::npos) << start;
    if (from == std::string::npos) return {};
    return html.substr(from, html.find("</table>", from) - from);
}

}  // namespace

// Every row names its measure once and says what it is, to a family and to a researcher.
TEST(MeasureTable, every_measure_is_named_once_labelled_and_described) {
    std::set<std::string_view> names;
    for (const Measure& measure : measures()) {
        EXPECT_TRUE(names.insert(measure.name).second) << "two measures named " << measure.name;
        EXPECT_FALSE(measure.label.empty()) << measure.name;
        EXPECT_FALSE(measure.meaning.empty()) << measure.name;
        EXPECT_FALSE(measure.description.empty()) << measure.name;
        EXPECT_NE(measure.value, nullptr) << measure.name;
        for (MeasureTable table : {MeasureTable::Sessions, MeasureTable::ChangeKinds}) {
            const PageColumn& column = measure.column(table);
            EXPECT_EQ(column.place > 0, column.cell != nullptr) << measure.name;
        }
    }
    // The measures that the page explains say what they mean in one plain Korean line.
    for (Headline headline : HEADLINES) {
        const std::string_view meaning = headline_measure(headline).plain_meaning;
        EXPECT_FALSE(meaning.empty()) << headline_measure(headline).name;
        EXPECT_EQ(meaning.find('\n'), std::string_view::npos);
    }
    // A page table's places run 1, 2, ... without a gap or a place taken twice.
    for (MeasureTable table : {MeasureTable::Sessions, MeasureTable::ChangeKinds}) {
        const std::vector<const Measure*> shown = page_columns(table);
        ASSERT_FALSE(shown.empty());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i]->column(table).place, static_cast<int>(i) + 1) << shown[i]->name;
        }
    }
}

// For a known session, each measure of the table is on the page where the table puts it, with the
// value its cell gives, and in the dataset under its name for every kind of change.
TEST(MeasureTable, every_measure_appears_on_the_page_and_in_the_export_of_a_known_session) {
    TempDir logs;
    write_known_session(logs.path());
    const ReportData data = read_report_tree(find_log_tree(logs.path()), SystemSessionClock().local_now());
    ASSERT_EQ(data.sessions.size(), 1u);
    const SessionMeasures& session = data.sessions[0].measures;
    ASSERT_GT(session.inside_level.changes, 0);
    ASSERT_GT(session.level_start.changes, 0);
    const std::string html = report_html_from_dir(logs.path());

    struct Shown {
        MeasureTable table;
        const char* start;
        std::vector<ChangeKind> rows;
    };
    for (const Shown& shown : {Shown{MeasureTable::Sessions, "<table class=\"measures\">", {ChangeKind::Any}},
                               Shown{MeasureTable::ChangeKinds, "<table class=\"change-kinds\">",
                                     {ChangeKind::InsideLevel, ChangeKind::LevelStart}}}) {
        const std::string table = table_of(html, shown.start);
        std::string headers;
        for (const Measure* measure : page_columns(shown.table)) {
            const PageColumn& column = measure->column(shown.table);
            headers += "<th>" + std::string(column.header.empty() ? measure->label : column.header) + "</th>";
        }
        EXPECT_NE(table.find(headers + "</tr></thead>"), std::string::npos) << shown.start;
        for (ChangeKind kind : shown.rows) {
            std::string cells;
            for (const Measure* measure : page_columns(shown.table)) {
                cells += "<td>" + measure->column(shown.table).cell(session, session.of(kind)) + "</td>";
            }
            EXPECT_NE(table.find(cells + "</tr>"), std::string::npos) << shown.start << " " << cells;
        }
    }

    TempDir out;
    ASSERT_EQ(export_dataset(logs.path(), out.path() / "dataset").error, "");
    const std::string text = read_file(out.path() / "dataset" / EXPORT_SESSIONS_FILE);
    const std::size_t line_end = text.find('\n');
    const auto header = parse_csv_line(std::string_view(text).substr(0, line_end));
    const auto values = parse_csv_line(std::string_view(text).substr(line_end + 1, text.find('\n', line_end + 1) - line_end - 1));
    ASSERT_TRUE(header && values);
    std::set<std::string> described;
    for (const ExportColumn& column : session_export_columns()) described.insert(column.name);
    for (const KindPrefix& kind : kind_prefixes()) {
        for (const Measure& measure : measures()) {
            const std::string name = std::string(kind.prefix) + std::string(measure.name);
            EXPECT_TRUE(described.count(name)) << name;
            const auto at = std::find(header->begin(), header->end(), name);
            ASSERT_NE(at, header->end()) << name;
            EXPECT_EQ((*values)[static_cast<std::size_t>(at - header->begin())], measure.value(session.of(kind.kind)))
                << name;
        }
    }
}
