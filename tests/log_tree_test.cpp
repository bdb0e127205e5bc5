// The log tree: every device's folder found at any depth, conflict copies passed over, numbered
// files and versions told by their names, and the built program reading a tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "report/logs/log_tree.h"
#include "report/logs/report_data.h"
#include "report/logs/row_readers.h"
#include "report/page/player_page.h"
#include "report/report_page.h"
#include "shared/device_id.h"
#include "support/game_fixture.h"
#include "support/log_texts.h"

namespace fs = std::filesystem;

namespace {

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

}  // namespace

TEST(LogTree, every_devices_logs_are_read_each_session_once_and_conflict_copies_skipped) {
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
TEST(LogTree, the_report_program_says_where_it_wrote_and_what_it_read) {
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

// A v3 trial file that a power cut left empty took rows without a header; its later rows went to a
// numbered sibling with the header, and the session's row to a sibling of a session file whose
// first line is another header. The report reads all of it, each file by the version of its name.
TEST(LogTree, numbered_files_are_read_and_a_trial_logs_version_comes_from_its_name) {
    const std::string v3_header = TRIAL_HEADER.substr(0, TRIAL_HEADER.size() - 2) +
                                  ",session_id,app_version,platform,elapsed_ms,correct_pile,change_at_level_start,card_mode\r\n";
    const std::string start = "2024-03-08T12:00:00,1,";
    const std::string id = ",3f2b8c1e-9a4d-4b6e-8f0a-1c2d3e4f5a6b,1.0.0,linux,";
    const std::string first_rows = start + "1,1,1,color,,,빨강,세모,2개,0,color,1,,850,mouse" + id + "900,0,,words\r\n" +
                                   start + "2,1,2,shape,color,0,파랑,별,3개,2,color,0,perseverative,1200,mouse" + id +
                                   "2100,1,0,words\r\n";
    const std::string later_row =
        start + "3,1,3,shape,color,1,노랑,네모,1개,1,shape,1,,700,keyboard" + id + "3000,1,,words\r\n";
    const std::string session_row =
        "zemmik_69_trivane,completed,2024-03-08T12:00:00,2024-03-08T12:05:00,300,ko,0,2,1,0,0,2\r\n";
    TempDir dir;
    write_bytes(dir.path() / "zemmik_69_trivane_trials.csv", "");
    write_bytes(dir.path() / "zemmik_69_trivane_v3_trials.csv", first_rows);
    write_bytes(dir.path() / "zemmik_69_trivane_v3_trials.2.csv", v3_header + later_row);
    write_bytes(dir.path() / "zemmik_69_trivane_sessions.csv", "older,columns\r\n");
    write_bytes(dir.path() / "zemmik_69_trivane_sessions.2.csv", SESSION_HEADER + session_row);

    const LogSources sources = find_log_files(dir.path());
    ASSERT_EQ(sources.sessions.size(), 2u);
    ASSERT_EQ(sources.trials.size(), 3u);
    EXPECT_EQ(sources.trials[0].version, 1);
    EXPECT_EQ(sources.trials[1].version, 3);
    EXPECT_EQ(sources.trials[2].version, 3);
    EXPECT_EQ(read_trial_log(first_rows).rows.size(), 0u) << "guessed from its text, the file reads as version 1";

    const std::string html = report_html_from_dir(dir.path());
    // One session of three cards, joined to its row; only the other header's line is skipped.
    EXPECT_NE(html.find("읽은 기록: 회차 1개, 카드 3장, 회차 기록 줄 1개"), std::string::npos);
    EXPECT_NE(html.find("건너뛴 줄: 1줄 (회차 기록 1줄, 카드 기록 0줄)"), std::string::npos);
    EXPECT_NE(html.find("끝까지 함"), std::string::npos);
}
