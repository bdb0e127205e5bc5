#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include "game/records/trial_record.h"
#include "report/report_logs.h"
#include "report/page/index_page.h"
#include "report/page/player_page.h"
#include "report/report_page.h"
#include "shared/csv.h"
#include "shared/device_id.h"
#include "shared/log_files.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string SESSIONS = session_log_file_name(GAME_KEY);
const std::string TRIALS_V1 = trial_log_file_name(GAME_KEY, 1);
const std::string TRIALS_V3 = trial_log_file_name(GAME_KEY, 3);
const std::string TRIALS_V4 = trial_log_file_name(GAME_KEY, 4);

// The session ids of the fixtures: random ids that differ in their last digit.
std::string session_id(int n) { return "3f2b8c1e-9a4d-4b6e-8f0a-1c2d3e4f5a6" + std::to_string(n); }

// Answer n of a session, right on colour, as a version 1 row (no session_id).
std::string v1_row(const std::string& start, int n) {
    return start + ",1," + std::to_string(n) + ",1," + std::to_string(n) + ",color,,,빨강,세모,2개,0,color,1,,850,mouse\r\n";
}

// Answer n of the session with the given id, as a version 3 row.
std::string v3_row(const std::string& start, int id, int n) {
    return start + ",1," + std::to_string(n) + ",1," + std::to_string(n) + ",color,,,빨강,세모,2개,0,color,1,,850,mouse," +
           session_id(id) + ",1.0.0,linux," + std::to_string(900 * n) + ",0,,words\r\n";
}

// Answers first..last of a session as version 3 rows.
std::string v3_rows(const std::string& start, int id, int first, int last) {
    std::string rows;
    for (int n = first; n <= last; ++n) rows += v3_row(start, id, n);
    return rows;
}

// Answers first..last of a player's session as version 4 rows.
std::string v4_rows(const std::string& start, int id, int first, int last, const std::string& player) {
    std::string rows;
    for (int n = first; n <= last; ++n) {
        std::string row = v3_row(start, id, n);
        rows += row.substr(0, row.size() - 2) + "," + player + ",training,,\r\n";
    }
    return rows;
}

std::string v1_rows(const std::string& start, int first, int last) {
    std::string rows;
    for (int n = first; n <= last; ++n) rows += v1_row(start, n);
    return rows;
}

// A session file's row of a session that started at `start` with `answers` answers.
std::string session_row(const std::string& status, const std::string& start, int answers) {
    return "zemmik_69_trivane," + status + "," + start + "," + start.substr(0, 14) + "59:00,300,ko,0," +
           std::to_string(answers) + ",0,0,0," + std::to_string(answers) + "\r\n";
}

std::string header(const std::vector<std::string>& names) { return csv_line(names); }

void write_bytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

const std::string V3_HEADER = header(trial_log_header(3));
const std::string V4_HEADER = header(trial_log_header(4));
const std::string V1_HEADER = header(trial_log_header(1));
const std::string SESSION_HEADER =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,"
    "hints_used,restarts,score\r\n";

const std::string S1 = "2024-05-01T10:00:00", S2 = "2024-05-02T10:00:00", S3 = "2024-05-03T10:00:00",
                  S4 = "2024-05-04T10:00:00";

// Three devices' logs gathered under one folder by a file-sync tool: tablet A at depth 3 with a
// second copy of its folder in which session 1 goes on (answers 2-4 against 1-3), tablet B at
// depth 3 beside a conflict copy, its player named, a third device at depth 1 without an id, of the first log
// version, with a link back up the tree.
void three_devices(const fs::path& root) {
    const fs::path a = root / "centre" / "tablet-a" / "session_logs";
    write_bytes(a / DEVICE_ID_FILE_NAME, "tableta00001\n");
    write_bytes(a / TRIALS_V3, V3_HEADER + v3_rows(S1, 1, 1, 3) + v3_rows(S2, 2, 1, 3));
    write_bytes(a / SESSIONS, SESSION_HEADER + session_row("completed", S1, 4) + session_row("stopped", S2, 3));
    const fs::path a_copy = root / "centre" / "tablet-a" / "copy" / "session_logs";
    write_bytes(a_copy / DEVICE_ID_FILE_NAME, "tableta00001\n");
    write_bytes(a_copy / TRIALS_V3, V3_HEADER + v3_rows(S1, 1, 2, 4));
    const fs::path b = root / "centre" / "2026" / "tablet-b";
    write_bytes(b / DEVICE_ID_FILE_NAME, "tabletb00002\n");
    write_bytes(b / TRIALS_V4, V4_HEADER + v4_rows(S3, 3, 1, 5, "KIM"));
    write_bytes(b / SESSIONS, SESSION_HEADER + session_row("completed", S3, 5));
    // Read, its rows would make a session of their own and damaged lines.
    write_bytes(b / "zemmik_69_trivane_v3_trials.sync-conflict-20261201-101010-ABCDEFG.csv",
                V3_HEADER + v3_rows(S4, 9, 1, 2) + "damaged\r\n");
    const fs::path c = root / "tablet-c";
    write_bytes(c / TRIALS_V1, V1_HEADER + v1_rows(S4, 1, 2));
    fs::create_directory_symlink("..", c / "loop");
}

const LocalDateTime NOW{2026, 12, 17, 9, 0, 0};

}  // namespace

TEST(ReportTree, every_devices_logs_are_read_each_session_once_and_conflict_copies_skipped) {
    TempDir dir;
    three_devices(dir.path());
    const LogTree tree = find_log_tree(dir.path());
    std::vector<std::string> folders;
    for (const LogFolder& f : tree.folders) folders.push_back(f.relative + " " + f.device);
    EXPECT_EQ(folders, (std::vector<std::string>{"centre/2026/tablet-b tabletb00002",
                                                 "centre/tablet-a/copy/session_logs tableta00001",
                                                 "centre/tablet-a/session_logs tableta00001", "tablet-c tablet-c"}));
    EXPECT_EQ(tree.conflict_copies, 1);

    const ReportData data = read_report_tree(tree, NOW);
    std::vector<std::pair<std::string, std::size_t>> sessions;
    for (const SessionSummary& s : data.sessions) sessions.emplace_back(s.started_at, s.cards);
    EXPECT_EQ(sessions, (std::vector<std::pair<std::string, std::size_t>>{{S1, 4}, {S2, 3}, {S3, 5}, {S4, 2}}));
    EXPECT_EQ(data.trial_skipped, 0) << "a copy's rows are no damaged lines";
    EXPECT_EQ(data.session_read.skipped, 0);
    ASSERT_TRUE(data.sessions[0].session_row);
    EXPECT_EQ(data.sessions[0].session_row->status, "completed");
    EXPECT_EQ(data.sessions[0].device, "tableta00001");
    EXPECT_EQ(data.sessions[3].device, "tablet-c");
    EXPECT_EQ(data.latest_trials.size(), 2u);

    ASSERT_EQ(data.devices.size(), 3u);
    EXPECT_EQ(data.devices[0].device, "tabletb00002");
    EXPECT_EQ(data.devices[1].device, "tableta00001");
    EXPECT_EQ(data.devices[1].folders.size(), 2u);
    EXPECT_EQ(data.devices[1].sessions, 2u);
    EXPECT_EQ(data.devices[1].last_played, S2);
    EXPECT_EQ(data.files, (std::vector<std::string>{
                              "centre/2026/tablet-b/" + SESSIONS, "centre/2026/tablet-b/" + TRIALS_V4,
                              "centre/tablet-a/copy/session_logs/" + TRIALS_V3,
                              "centre/tablet-a/session_logs/" + SESSIONS, "centre/tablet-a/session_logs/" + TRIALS_V3,
                              "tablet-c/" + TRIALS_V1}));
    EXPECT_EQ(read_summary_line(data), "1 player, 4 sessions, 3 devices, 6 files read (1 conflict copy skipped)");

    const std::string html = report_html(data);
    EXPECT_NE(html.find("읽은 기록: 회차 4개, 카드 14장"), std::string::npos);
    EXPECT_NE(html.find("<td>tableta00001</td><td>centre/tablet-a/copy/session_logs<br>centre/tablet-a/session_logs"
                        "</td><td>2</td><td>2024-05-02 10:00</td>"),
              std::string::npos);
    EXPECT_NE(html.find("충돌 사본 1개는 읽지 않았습니다"), std::string::npos);
    EXPECT_NE(html.find("<h2>읽은 파일 6개</h2>"), std::string::npos);
    EXPECT_EQ(count_of(html, "<li>"), 6u);

    // The folder of one device's own logs reads as before, with no list of devices.
    const std::string own = report_html_from_dir(dir.path() / "tablet-c");
    EXPECT_EQ(own.find("기록을 읽은 기기"), std::string::npos);
    EXPECT_EQ(own, build_report_html("", V1_HEADER + v1_rows(S4, 1, 2)));
}

// The built program on the same tree: the page's path, then what it read. Then a fourth device
// with a conflict copy is added, and then a browser's export as a zip, whose one entry that
// would land outside its folder is not taken.
TEST(ReportTree, the_report_program_says_where_it_wrote_and_what_it_read) {
    TempDir dir;
    three_devices(dir.path());
    for (const auto& [step, summary] : std::vector<std::pair<int, std::string>>{
             {0, "1 player, 4 sessions, 3 devices, 6 files read (1 conflict copy skipped)"},
             {1, "2 players, 5 sessions, 4 devices, 7 files read (2 conflict copies skipped)"},
             {2, "3 players, 6 sessions, 5 devices, 8 files read (2 conflict copies skipped)"}}) {
        if (step == 1) {
            write_bytes(dir.path() / "d" / TRIALS_V4, V4_HEADER + v4_rows(S4, 5, 1, 1, "LEE"));
            write_bytes(dir.path() / "d" / "zemmik_69_trivane_sessions.sync-conflict-20261201-101010-ABCDEFG.csv", "");
        }
        if (step == 2) {
            TempDir export_dir;
            write_bytes(export_dir.path() / "session_logs" / DEVICE_ID_FILE_NAME, "tablete00005\n");
            write_bytes(export_dir.path() / "session_logs" / TRIALS_V4, V4_HEADER + v4_rows(S4, 6, 1, 2, "PARK"));
            const fs::path zip = dir.path() / "centre" / "tablet-e" / "export.zip";
            fs::create_directories(zip.parent_path());
            const std::string make_zip =
                "python3 -c 'import os, sys, zipfile\n"
                "with zipfile.ZipFile(sys.argv[1], \"w\") as z:\n"
                "    for top, _, names in os.walk(sys.argv[2]):\n"
                "        for name in names: z.write(os.path.join(top, name), os.path.relpath(os.path.join(top, name), sys.argv[2]))\n"
                "    z.writestr(\"../" + TRIALS_V4 + "\", \"x\")' '" + zip.string() + "' '" + export_dir.path().string() + "'";
            ASSERT_EQ(std::system(make_zip.c_str()), 0);
        }
        const std::string command = std::string(TRIVANE_REPORT_PROGRAM) + " '" + dir.path().string() + "'";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[512];
        while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
        EXPECT_EQ(::pclose(pipe), 0);
        EXPECT_EQ(out, (dir.path() / "zemmik_69_trivane_report.html").string() + "\n" + summary + "\n");
    }
}

// Two devices whose sessions started in the same second: each session row joins its own device's
// session, though the answer counts would pair them the other way round.
TEST(ReportTree, session_rows_join_the_sessions_of_their_own_folder) {
    for (const bool with_ids : {true, false}) {
        SCOPED_TRACE(with_ids ? "version 3 rows" : "version 1 rows without session ids");
        TempDir dir;
        const auto trials = [&](int id, int answers) {
            return with_ids ? V3_HEADER + v3_rows(S1, id, 1, answers) : V1_HEADER + v1_rows(S1, 1, answers);
        };
        const std::string file = with_ids ? TRIALS_V3 : TRIALS_V1;
        write_bytes(dir.path() / "one" / file, trials(1, 2));
        write_bytes(dir.path() / "one" / SESSIONS, SESSION_HEADER + session_row("completed", S1, 3));
        write_bytes(dir.path() / "two" / file, trials(2, 3));
        write_bytes(dir.path() / "two" / SESSIONS, SESSION_HEADER + session_row("stopped", S1, 2));

        const ReportData data = read_report_tree(find_log_tree(dir.path()), NOW);
        ASSERT_EQ(data.sessions.size(), 2u);
        EXPECT_EQ(data.trial_skipped, 0);
        for (const SessionSummary& s : data.sessions) {
            ASSERT_TRUE(s.session_row) << s.device;
            EXPECT_EQ(s.session_row->status, s.device == "one" ? "completed" : "stopped") << s.device;
            EXPECT_EQ(s.cards, s.device == "one" ? 2u : 3u);
        }
    }
}

// A device whose clock was set years ahead: its session is listed apart, not taken for the newest.
TEST(ReportTree, a_session_dated_after_now_is_shown_apart) {
    TempDir dir;
    const std::string future = "2030-01-01T08:00:00";
    write_bytes(dir.path() / "a" / TRIALS_V3, V3_HEADER + v3_rows(S1, 1, 1, 3) + v3_rows(future, 2, 1, 2));
    write_bytes(dir.path() / "a" / SESSIONS, SESSION_HEADER + session_row("completed", future, 2));
    write_bytes(dir.path() / "b" / TRIALS_V3, V3_HEADER + v3_rows(S2, 3, 1, 4));

    const ReportData data = read_report_tree(find_log_tree(dir.path()), NOW);
    ASSERT_EQ(data.sessions.size(), 2u);
    ASSERT_EQ(data.future_sessions.size(), 1u);
    EXPECT_EQ(data.future_sessions[0].started_at, future);
    EXPECT_EQ(data.future_sessions[0].device, "a");
    EXPECT_TRUE(data.future_sessions[0].session_row);
    EXPECT_EQ(data.latest_trials.size(), 4u) << "the newest session is b's";
    EXPECT_EQ(data.devices[0].last_played, S1);
    EXPECT_EQ(data.devices[0].sessions, 2u);
    EXPECT_EQ(read_summary_line(data), "0 players, 3 sessions, 2 devices, 3 files read");

    const std::string html = report_html(data);
    EXPECT_NE(html.find("<h2>날짜가 미래인 기록</h2>"), std::string::npos);
    EXPECT_NE(html.find("<tr><td>2030-01-01 08:00</td><td>a</td><td>끝까지 함</td><td>2</td></tr>"), std::string::npos);
    EXPECT_NE(html.find("2024-05-02 10:00에 시작한 회차"), std::string::npos);
    EXPECT_EQ(count_of(html, "class=\"mark-completed\"") + count_of(html, "class=\"mark-stopped\""), 2u)
        << "the accuracy chart has a point for each of the two sessions";

    // Dated against a later now, it is an ordinary session, the newest.
    const ReportData later = read_report_tree(find_log_tree(dir.path()), {2031, 1, 1, 0, 0, 0});
    EXPECT_EQ(later.sessions.size(), 3u);
    EXPECT_TRUE(later.future_sessions.empty());
    EXPECT_EQ(later.latest_trials.size(), 2u);
}

// A session chart's dates carry the year when its sessions span more than one calendar year.
TEST(ReportTree, a_chart_across_years_dates_its_sessions_with_the_year) {
    for (const auto& [second, labels] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"2025-12-30T10:00:00", {">12-29<", ">12-30<"}},
             {"2026-01-02T10:00:00", {">25.12.29<", ">26.01.02<"}}}) {
        const std::string trials =
            V1_HEADER + v1_rows("2025-12-29T10:00:00", 1, 2) + v1_rows(second, 1, 2);
        const std::string html = build_report_html("", trials);
        for (const std::string& label : labels) EXPECT_EQ(count_of(html, label), 2u) << second << label;
    }
}

// A 20 MB line of commas among the rows costs one damaged line and little memory: the reader is
// run in a child process whose address space may grow by far less than the line.
TEST(ReportTree, a_line_of_twenty_megabytes_is_read_in_bounded_memory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
    TempDir dir;
    write_bytes(dir.path() / TRIALS_V3,
                V3_HEADER + v3_rows(S1, 1, 1, 3) + std::string(20 << 20, ',') + "\r\n" + v3_rows(S1, 1, 4, 6));
    const LogTree tree = find_log_tree(dir.path());
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::ifstream status("/proc/self/status");
        long long size_kb = 0;
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmSize:")) size_kb = std::stoll(line.substr(7));
        }
        const rlim_t limit = static_cast<rlim_t>(size_kb + 12 * 1024) * 1024;
        const rlimit bound{limit, limit};
        ::setrlimit(RLIMIT_AS, &bound);
        // The child leaves at once whatever happens, so that it never goes on to the other tests.
        try {
            const ReportData data = read_report_tree(tree, NOW);
            ::_exit(data.sessions.size() == 1 && data.sessions[0].cards == 6 && data.trial_skipped == 1 ? 0 : 1);
        } catch (...) {
            ::_exit(2);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

namespace {

// How many times `part` occurs in `text`.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

std::string file_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Sessions that name players give an index and a page per player, each page holding only that
// player's sessions and the newest one's answers card by card, also when it is not the newest
// of all; the browser's one page holds the index and every player's part.
TEST(ReportPlayers, each_player_gets_a_page_of_their_own_sessions_linked_from_an_index) {
    GameHarness h({.overlay = true});
    for (const auto& [player, answers] : {std::pair{"P1", 3}, std::pair{"P2", 2}, std::pair{"P1", 2}}) {
        h.page().session = PageSessionChoice{player, "", ""};
        h.act("start");
        for (int i = 0; i < answers; ++i) h.answer_by_click(h.correct_index());
        push_key(SDLK_ESCAPE);
        h.frames();
    }
    ASSERT_TRUE(write_report(h.logs.path()));

    const std::string index = file_text(report_path(h.logs.path(), GAME_KEY));
    for (const char* page : {"zemmik_69_trivane_report_P1.html", "zemmik_69_trivane_report_P2.html"}) {
        EXPECT_NE(index.find(std::string("href=\"") + page + "\""), std::string::npos) << page;
    }
    EXPECT_FALSE(std::filesystem::exists(player_report_path(h.logs.path(), GAME_KEY, "")));
    struct Expected {
        const char* code;
        const char* summary;
        std::size_t newest_cards;
    };
    for (const Expected& e : {Expected{"P1", "회차 2개, 카드 5장", 2}, Expected{"P2", "회차 1개, 카드 2장", 2}}) {
        const std::string page = file_text(player_report_path(h.logs.path(), GAME_KEY, e.code));
        EXPECT_NE(page.find(std::string("이용자 ") + e.code), std::string::npos) << e.code;
        EXPECT_NE(page.find(e.summary), std::string::npos) << e.code;
        EXPECT_EQ(occurrences(page, "class=\"mark-trial\""), e.newest_cards) << e.code;
        EXPECT_NE(page.find("@media print"), std::string::npos) << e.code;
    }

    const std::string book = report_html_from_dir(h.logs.path());
    EXPECT_NE(book.find("href=\"#player-P2\""), std::string::npos);
    EXPECT_EQ(occurrences(book, "<section class=\"player-page\""), 2u);
}
