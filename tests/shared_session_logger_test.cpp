/*
 * Runs the session logger, its crash journal and its recovery against real files in a temporary
 * folder and compares the results mostly byte for byte. The fixture hands one settable clock to
 * the loggers and recordings it makes, so a test moves that clock between start and finish to fix
 * the times and duration in a row. Helpers either play a whole session or leave one open, as a
 * killed program would; constructing a SessionRecording on the same folder then acts as the next
 * start, where recovery happens. Later tests make the folder unwritable to follow rows into a
 * fallback folder, and two run the whole game to check the start screen's note and the journal
 * during play.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "game/content/levels.h"
#include "game/flow/frame_view.h"
#include "game/game.h"
#include "game/platform/platform_utils.h"
#include "game/records/session_recording.h"
#include "report/logs/row_readers.h"
#include "shared/csv.h"
#include "shared/durable_file.h"
#include "shared/log_files.h"
#include "shared/program_dir.h"
#include "shared/session_journal.h"
#include "shared/shared_session_logger.h"
#include "shared/surface_draw.h"
#include "shared/trial_logger.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Column order matters to the tests as well as to the file: one test below reads correct_actions
// as field 7, counting from 0. Lines end in CR LF, and the comparisons include those bytes.
const std::string HEADER =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
    "wrong_actions,hints_used,restarts,score\r\n";

// A clock whose wall time and monotonic time the test sets.
class FakeClock : public SessionClock {
public:
    // Tests that repeat a scenario go back to this time with FakeClock().local, so changing it
    // changes the timestamps expected in nearly all rows below.
    LocalDateTime local{2024, 3, 5, 9, 30, 5};
    // Moves independently of the wall time. Only differences between two readings matter to the
    // tests, so the starting value is arbitrary and is not reset between cases.
    std::chrono::steady_clock::time_point mono{std::chrono::hours(1000)};

    LocalDateTime local_now() override { return local; }
    std::chrono::steady_clock::time_point monotonic_now() override { return mono; }
};

// Replaces whatever the file held. Binary mode keeps CR LF as given, and the stream closes on
// return, so a read straight afterwards sees all the bytes. The parent folder has to exist
// already, and a failed open is not reported.
void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// Finds the running binary through Linux's /proc link, independently of the program's own lookup,
// so that the two can be compared.
fs::path executable_directory() { return fs::canonical("/proc/self/exe").parent_path(); }

// GoogleTest builds a new fixture object for each test, so no folder, clock or logger carries over
// from one test to the next. Loops inside a test have to clear the folder and reset the clock
// themselves.
class SessionLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        // The process id together with a random number keeps test processes running at the same
        // time out of each other's folders.
        root = fs::temp_directory_path() /
               ("trivane_session_test_" + std::to_string(::getpid()) + "_" + std::to_string(device()));
        fs::create_directories(root);
        clock = std::make_shared<FakeClock>();
    }
    void TearDown() override {
        // With the error_code overloads, a folder that cannot be changed or removed does not throw
        // out of the teardown.
        std::error_code error;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(root, error);
    }

    // The logger shares the fixture's clock rather than getting one of its own, so moving `clock`
    // later is seen by loggers that already exist. The caller owns the logger.
    std::unique_ptr<SessionLogger> make_logger(const fs::path& dir) {
        return std::make_unique<SessionLogger>("zemmik_69_trivane", dir, clock);
    }
    fs::path log_dir() const { return root / "session_logs"; }
    fs::path log_file() const { return log_dir() / "zemmik_69_trivane_sessions.csv"; }

    // One session with the given counts, lasting `length` on both clocks.
    void play(SessionLogger& logger, const std::string& status, int right, int wrong,
              std::chrono::milliseconds length = 495s) {
        logger.start("ko");
        for (int i = 0; i < right; ++i) {
            logger.increment("correct_actions");
            // Score follows the right answers, ending equal to `right`. With no right answers it
            // is never set and keeps the 0 it had from start.
            logger.set_metric("score", i + 1);
        }
        for (int i = 0; i < wrong; ++i) logger.increment("wrong_actions");
        clock->mono += length;
        // Carries seconds into minutes by hand: 09:30:05 plus 495 s gives 500 s, so 8 minutes are
        // added and 20 s remain, 09:38:20. The minutes have to be added before the remainder is
        // taken. Nothing carries into the hour, so a test's sessions must stay within it. A part
        // of a second moves only the monotonic clock.
        clock->local.second += static_cast<int>(length.count() / 1000);
        clock->local.minute += clock->local.second / 60;
        clock->local.second %= 60;
        logger.finish(status);
    }

    // A program killed in a session: started at 09:30:05 in English, two answers (one right),
    // the last at 09:31:15, 70 s in on the monotonic clock; its logger then goes without a row.
    void leave_open_session() {
        // Puts the start back to 09:30:05, as callers use this helper several times in one test
        // and it ends with the clock at 14:00.
        clock->local = FakeClock().local;
        auto logger = make_logger(log_dir());
        logger->start("en");
        logger->increment("correct_actions");
        logger->set_metric("score", 1);
        // The journal is saved after each answer, as in play. The second save, 70 s later, is the
        // last sign of life, and recovery takes the row's end time and duration from it, not from
        // the time of the next start.
        logger->save_journal();
        logger->increment("wrong_actions");
        clock->mono += 70s;
        clock->local.minute = 31;
        clock->local.second = 15;
        logger->save_journal();
        // The next start of the program, later that day.
        clock->local = {2024, 3, 5, 14, 0, 0};
    }
    fs::path journal_file() const { return log_dir() / "zemmik_69_trivane_open_session.txt"; }

    fs::path root;
    std::shared_ptr<FakeClock> clock;
};

}  // namespace

// A comma, a double quote, a CR or an LF each forces quoting, and inner quotes are doubled, so a
// lone quote becomes four. Spaces, empty values and Korean text stay bare.
TEST(SessionCsv, fields_are_quoted_only_when_needed) {
    struct Case {
        std::string value;
        std::string written;
    };
    for (const Case& c : {Case{"plain", "plain"}, Case{"", ""}, Case{"with space", "with space"},
                          Case{"a,b", "\"a,b\""}, Case{"say \"hi\"", "\"say \"\"hi\"\"\""},
                          Case{"\"", "\"\"\"\""}, Case{"cr\rhere", "\"cr\rhere\""},
                          Case{"lf\nhere", "\"lf\nhere\""}, Case{"한글", "한글"}}) {
        EXPECT_EQ(csv_field(c.value), c.written) << c.value;
    }
    // The empty last field still leaves its comma before the line end, so the number of columns is
    // kept.
    EXPECT_EQ(csv_line({"a", "b,c", ""}), "a,\"b,c\",\r\n");
}

TEST(SessionCsv, local_time_form) {
    EXPECT_EQ((LocalDateTime{2024, 3, 5, 9, 3, 7}.iso()), "2024-03-05T09:03:07");
    EXPECT_EQ((LocalDateTime{1999, 12, 31, 23, 59, 59}.iso()), "1999-12-31T23:59:59");
}

// The second session starts at 09:38:20, where the first one ended, and 61 s later gives 09:39:21.
// Its counts of 2 and 1 show that nothing is carried over from the first session's 201 and 36.
TEST_F(SessionLoggerTest, new_file_gets_header_then_rows_in_exact_bytes) {
    auto logger = make_logger(log_dir());
    play(*logger, "completed", 201, 36, 495s);
    const std::string first = "zemmik_69_trivane,completed,2024-03-05T09:30:05,2024-03-05T09:38:20,495,ko,"
                              "0,201,36,0,0,201\r\n";
    EXPECT_EQ(read_file(log_file()), HEADER + first);

    play(*logger, "stopped", 2, 1, 61s);
    const std::string second = "zemmik_69_trivane,stopped,2024-03-05T09:38:20,2024-03-05T09:39:21,61,ko,"
                               "0,2,1,0,0,2\r\n";
    EXPECT_EQ(read_file(log_file()), HEADER + first + second);
    // After finish the logger is idle and empty, which is what lets a second finish do nothing and
    // a new start begin from zero.
    EXPECT_FALSE(logger->active);
    EXPECT_FALSE(logger->started_at.has_value());
    EXPECT_TRUE(logger->metrics.empty());
    EXPECT_TRUE(logger->metadata.empty());
}

TEST_F(SessionLoggerTest, existing_file_keeps_its_bytes_and_an_empty_one_of_either_kind_gets_the_header) {
    fs::create_directories(log_dir());
    // An empty file is what a power cut leaves between making the file and its first sync.
    for (const std::string& existing : {std::string(), HEADER + "old,row\r\n"}) {
        write_bytes(log_file(), existing);
        auto logger = make_logger(log_dir());
        play(*logger, "stopped", 0, 0, 0s);
        // A file with content gets no second header, and its old line is left alone even though it
        // has only two fields. The sessions last 0 s, so the clock stands still and both passes
        // expect the same row.
        EXPECT_EQ(read_file(log_file()),
                  (existing.empty() ? HEADER : existing) +
                      "zemmik_69_trivane,stopped,2024-03-05T09:30:05,2024-03-05T09:30:05,0,ko,0,0,0,0,0,0\r\n");
    }
    const fs::path trials = log_dir() / "game_v3_trials.csv";
    write_bytes(trials, "");
    // The version goes into the file name, and the given column follows the three that the logger
    // fills in itself: session start, session number and trial number, the last two counting from
    // 1.
    TrialLogger trial_logger("game", log_dir(), {"a"}, 3);
    trial_logger.start_session(LocalDateTime{2024, 3, 5, 9, 30, 5});
    trial_logger.log({"x"});
    EXPECT_EQ(read_file(trials), "session_started_at,session_seq,trial,a\r\n2024-03-05T09:30:05,1,1,x\r\n");
}

TEST_F(SessionLoggerTest, start_creates_the_directory_with_its_parents) {
    const fs::path nested = root / "a" / "b" / "logs";
    auto logger = make_logger(nested);
    EXPECT_EQ(logger->session_file(), nested / "zemmik_69_trivane_sessions.csv");
    // Starting makes the folder, parents included, but not the file, which first appears when a
    // row is written. An abandoned start therefore leaves no file holding only a header.
    logger->start();
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_FALSE(fs::exists(logger->session_file()));
    EXPECT_TRUE(logger->active);
}

TEST_F(SessionLoggerTest, finish_when_idle_writes_nothing) {
    auto logger = make_logger(log_dir());
    logger->finish("stopped");
    EXPECT_FALSE(fs::exists(log_file()));

    play(*logger, "completed", 1, 0);
    const std::string once = read_file(log_file());
    // The session already ended inside play, so neither call may add a row, whatever status it
    // gives.
    logger->finish("completed");
    logger->finish("stopped");
    EXPECT_EQ(read_file(log_file()), once);
}

TEST_F(SessionLoggerTest, counting_outside_a_session_is_lost_and_restart_drops_counts) {
    auto logger = make_logger(log_dir());
    logger->increment("correct_actions", 5);
    logger->set_metric("score", 9);
    logger->set_metadata("language", "en");
    EXPECT_TRUE(logger->metrics.empty());
    EXPECT_TRUE(logger->metadata.empty());

    logger->start("ko");
    logger->increment("wrong_actions", 3);
    logger->increment("hints_used");
    // Only the minute changes, so the second start is at 09:45:05. The 600 s before it belong to
    // the dropped session: the row written at the end shows 60 s, counted from the second start.
    clock->local.minute = 45;
    clock->mono += 600s;
    logger->start("ko");  // begins afresh: no row, counts and start time replaced
    EXPECT_FALSE(fs::exists(log_file()));
    // The metrics are an ordered list in the header's column order, already present with zeros
    // from the start, so this comparison checks order as well as values.
    const std::vector<std::pair<std::string, long long>> zeroed{
        {"levels_cleared", 0}, {"correct_actions", 0}, {"wrong_actions", 0},
        {"hints_used", 0},     {"restarts", 0},        {"score", 0}};
    EXPECT_EQ(logger->metrics, zeroed);

    logger->increment("correct_actions", 2);
    logger->increment("not_a_column", 7);  // kept in the map, never written
    clock->local.minute = 46;
    clock->mono += 60s;
    logger->finish("stopped");
    EXPECT_EQ(read_file(log_file()),
              HEADER + "zemmik_69_trivane,stopped,2024-03-05T09:45:05,2024-03-05T09:46:05,60,ko,0,2,0,0,0,0\r\n");
}

TEST_F(SessionLoggerTest, language_column_and_quoting_in_a_row) {
    auto logger = make_logger(log_dir());
    logger->start("ko");
    // Metadata set after the start replaces the language given to it. The comma and the quote in
    // the values show that the language and the status both go through CSV quoting.
    logger->set_metadata("language", "k,o");
    logger->finish("sto\"pped");
    logger->start("ko");
    logger->metadata.clear();  // no language entry: written as ko
    logger->finish("stopped");
    EXPECT_EQ(read_file(log_file()),
              HEADER +
                  "zemmik_69_trivane,\"sto\"\"pped\",2024-03-05T09:30:05,2024-03-05T09:30:05,0,\"k,o\",0,0,0,0,0,0\r\n"
                  "zemmik_69_trivane,stopped,2024-03-05T09:30:05,2024-03-05T09:30:05,0,ko,0,0,0,0,0,0\r\n");
}

// The duration comes from the monotonic clock and is cut, not rounded: 2999 ms gives 2. When the
// wall clock goes back from 12:00:00 to 11:00:30 during a 30 s session, the row shows an end
// before its start but still 30 s.
TEST_F(SessionLoggerTest, duration_is_whole_monotonic_seconds) {
    struct Case {
        std::chrono::milliseconds elapsed;
        LocalDateTime ended;  // the wall clock may jump while the session runs
        std::string duration;
    };
    const LocalDateTime started{2024, 3, 5, 12, 0, 0};
    for (const Case& c : {Case{999ms, {2024, 3, 5, 12, 0, 1}, "0"}, Case{1000ms, {2024, 3, 5, 12, 0, 1}, "1"},
                          Case{2999ms, {2024, 3, 5, 12, 0, 3}, "2"}, Case{30s, {2024, 3, 5, 11, 0, 30}, "30"},
                          Case{0ms, {2024, 3, 5, 11, 59, 55}, "0"}}) {
        // Removing the folder gives each case a new file, so the expected text is always one
        // header and one row.
        fs::remove_all(log_dir());
        auto logger = make_logger(log_dir());
        clock->local = started;
        logger->start();
        clock->mono += c.elapsed;
        clock->local = c.ended;
        logger->finish("stopped");
        EXPECT_EQ(read_file(log_file()), HEADER + "zemmik_69_trivane,stopped," + started.iso() + "," +
                                              c.ended.iso() + "," + c.duration + ",ko,0,0,0,0,0,0\r\n");
    }
}

TEST_F(SessionLoggerTest, unwritable_directory_keeps_rows_until_it_can_be_written) {
    // A regular file where a parent directory should be: neither the directory nor the file
    // can be made.
    const fs::path blocker = root / "blocker";
    write_bytes(blocker, "x");
    const fs::path dir = blocker / "session_logs";
    const fs::path file = dir / "zemmik_69_trivane_sessions.csv";
    auto logger = make_logger(dir);

    // Neither the start nor the finish may throw when the folder cannot be made. The session still
    // ends, and its row waits in memory: flush_pending returns false while a row is left
    // unwritten.
    EXPECT_NO_THROW(play(*logger, "stopped", 1, 0, 5s));
    EXPECT_FALSE(logger->active);
    EXPECT_FALSE(logger->flush_pending());

    fs::remove(blocker);
    // The next session's finish writes the waiting row first and then its own, so the file keeps
    // the order in which the sessions were played.
    EXPECT_NO_THROW(play(*logger, "completed", 2, 0, 7s));
    const std::string first = "zemmik_69_trivane,stopped,2024-03-05T09:30:05,2024-03-05T09:30:10,5,ko,0,1,0,0,0,1\r\n";
    const std::string second =
        "zemmik_69_trivane,completed,2024-03-05T09:30:10,2024-03-05T09:30:17,7,ko,0,2,0,0,0,2\r\n";
    EXPECT_EQ(read_file(file), HEADER + first + second);
    // With nothing left to write, flush_pending reports success, and the file read again shows
    // that no row was written twice.
    EXPECT_TRUE(logger->flush_pending());
    EXPECT_EQ(read_file(file), HEADER + first + second);
}

TEST_F(SessionLoggerTest, flush_pending_writes_a_kept_row_once_the_directory_can_be_made) {
    const fs::path blocker = root / "blocker";
    write_bytes(blocker, "x");
    auto logger = make_logger(blocker / "logs");
    play(*logger, "stopped", 0, 1, 2s);
    fs::remove(blocker);
    // No new session starts here, so the flush has to make the folder, the header and the row by
    // itself.
    EXPECT_TRUE(logger->flush_pending());
    EXPECT_EQ(read_file(blocker / "logs" / "zemmik_69_trivane_sessions.csv"),
              HEADER + "zemmik_69_trivane,stopped,2024-03-05T09:30:05,2024-03-05T09:30:07,2,ko,0,0,1,0,0,0\r\n");
}

TEST_F(SessionLoggerTest, default_directory_is_beside_the_program_not_the_working_directory) {
    const fs::path expected = executable_directory() / "session_logs";
    const fs::path previous = fs::current_path();
    // Moves to a folder unrelated to the binary, so that a default path built from the working
    // directory would show up as a mismatch.
    fs::current_path(root);
    const fs::path found = game_log_dir();
    const fs::path program = program_directory();
    const fs::path logger_dir = SessionRecording("zemmik_69_trivane", std::nullopt, nullptr, nullptr).session_logger->log_dir;
    // The working directory belongs to the whole process, so it is put back before the checks and
    // before the teardown removes the folder it pointed to.
    fs::current_path(previous);

    EXPECT_TRUE(program.is_absolute());
    EXPECT_EQ(fs::weakly_canonical(program), executable_directory());
    EXPECT_EQ(fs::weakly_canonical(found), expected);
    EXPECT_EQ(fs::weakly_canonical(logger_dir), expected);
}

TEST_F(SessionLoggerTest, a_row_after_a_cut_last_line_starts_a_line_of_its_own) {
    const std::string kept = HEADER + "zemmik_69_trivane,completed,2024-03-04T10:00:00,2024-03-04T10:01:00,60,ko,0,1,0,0,0,1\r\n";
    const std::string row = "zemmik_69_trivane,stopped,2024-03-05T09:30:05,2024-03-05T09:30:10,5,ko,0,0,0,0,0,0\r\n";
    struct Case {
        const char* cut;     // what the crash left of the last line
        const char* ending;  // what the logger puts before its row
        int damaged;         // lines the report reader skips
    };
    // A cut line has no line end, so the logger first closes it with CR LF. In the second case the
    // cut falls inside an open quote, and the reader must still skip only that line instead of
    // taking the new row as part of the quoted text. A file that ends cleanly gets nothing extra.
    for (const Case& c : {Case{"zemmik_69_trivane,stopped,2024-03-04T1", "\r\n", 1},
                          Case{"zemmik_69_trivane,stopped,\"2024", "\r\n", 1},
                          Case{"", "", 0}}) {
        SCOPED_TRACE(c.cut);
        clock->local = FakeClock().local;
        fs::remove_all(log_dir());
        fs::create_directories(log_dir());
        write_bytes(log_file(), kept + c.cut);
        auto logger = make_logger(log_dir());
        play(*logger, "stopped", 0, 0, 5s);
        EXPECT_EQ(read_file(log_file()), kept + c.cut + c.ending + row);
        const LogRead<SessionRow> read = read_session_log(read_file(log_file()));
        EXPECT_EQ(read.skipped, c.damaged);
        ASSERT_EQ(read.rows.size(), 2u);
        EXPECT_EQ(read.rows[1].started_at, "2024-03-05T09:30:05");
    }
}

TEST_F(SessionLoggerTest, the_journal_of_a_killed_session_becomes_one_stopped_row) {
    leave_open_session();
    ASSERT_TRUE(fs::exists(journal_file()));
    EXPECT_FALSE(fs::exists(log_file()));
    const std::string recovered =
        HEADER + "zemmik_69_trivane,stopped,2024-03-05T09:30:05,2024-03-05T09:31:15,70,en,0,1,1,0,0,1\r\n";
    {
        // Recovery happens in the constructor: the row is in the file and the journal is gone
        // before any session starts.
        SessionRecording recording("zemmik_69_trivane", log_dir(), clock, nullptr);
        EXPECT_EQ(read_file(log_file()), recovered);
        EXPECT_FALSE(fs::exists(journal_file()));
    }
    // Another start of the program adds nothing, and the next session follows as usual.
    SessionRecording recording("zemmik_69_trivane", log_dir(), clock, nullptr);
    EXPECT_EQ(read_file(log_file()), recovered);
    // A new session makes its journal at once, before any answer, and removes it when the row is
    // written. Both times are 14:00:00 because the clock does not move in between.
    recording.session_started("ko", {});
    EXPECT_TRUE(fs::exists(journal_file()));
    recording.session_ended("completed");
    EXPECT_FALSE(fs::exists(journal_file()));
    EXPECT_EQ(read_file(log_file()),
              recovered + "zemmik_69_trivane,completed,2024-03-05T14:00:00,2024-03-05T14:00:00,0,ko,0,0,0,0,0,0\r\n");
}

TEST_F(SessionLoggerTest, a_journal_adds_no_row_for_a_session_that_has_one_or_when_damaged) {
    // Ends at 09:31:20 after 75 s, while the journal says 09:31:15 and 70 s. The session must
    // therefore be recognised by its start time, not by comparing whole rows.
    const std::string own_row =
        "zemmik_69_trivane,stopped,2024-03-05T09:30:05,2024-03-05T09:31:20,75,en,0,1,1,0,0,1\r\n";
    const std::string ended_then =  // another session that ended when the journal's started
        "zemmik_69_trivane,completed,2024-03-05T09:00:00,2024-03-05T09:30:05,1805,ko,0,9,0,0,0,9\r\n";
    struct Case {
        const char* what;
        std::string sessions;    // the session file before the start
        std::string siblings;    // `.2.csv` before the start; empty for none
        bool damage_journal;     // the journal cut short
        bool row_added;
    };
    // A row counts as present in a numbered sibling too, and even when its final LF is missing.
    // The journal's start time found in another row's ended_at column does not count, so a search
    // of the text alone would wrongly drop that session's row.
    for (const Case& c : {
             Case{"row written, journal not yet removed", HEADER + own_row, "", false, false},
             Case{"row in a numbered sibling", "other,header\r\n", HEADER + own_row, false, false},
             Case{"row cut between its CR and LF", HEADER + own_row.substr(0, own_row.size() - 1), "", false, false},
             Case{"started_at only as another row's ended_at", HEADER + ended_then, "", false, true},
             Case{"journal cut short", HEADER, "", true, false},
         }) {
        SCOPED_TRACE(c.what);
        fs::remove_all(log_dir());
        leave_open_session();
        write_bytes(log_file(), c.sessions);
        const fs::path sibling = log_dir() / "zemmik_69_trivane_sessions.2.csv";
        if (!c.siblings.empty()) write_bytes(sibling, c.siblings);
        if (c.damage_journal) {
            const std::string text = read_file(journal_file());
            write_bytes(journal_file(), text.substr(0, text.size() / 2));
        }
        SessionRecording recording("zemmik_69_trivane", log_dir(), clock, nullptr);
        const std::string added =
            c.row_added ? "zemmik_69_trivane,stopped,2024-03-05T09:30:05,2024-03-05T09:31:15,70,en,0,1,1,0,0,1\r\n" : "";
        EXPECT_EQ(read_file(log_file()), c.sessions + added);
        // For a case without a sibling this also checks that recovery did not put anything there.
        EXPECT_EQ(read_file(sibling), c.siblings);
        // A whole journal goes once its session has a row; a damaged one is written over by the next start.
        EXPECT_EQ(fs::exists(journal_file()), c.damage_journal);
    }
}

namespace {

// A trial-log row of the session that leave_open_session leaves, with its number and whether it
// was right; the columns that recovery does not read hold plain values.
std::string trial_row(int seq, int trial, bool right) {
    // The first field has to equal the start time that leave_open_session uses, since recovery
    // matches trials to the journal's session by it.
    return "2024-03-05T09:30:05," + std::to_string(seq) + "," + std::to_string(trial) + ",1," + std::to_string(trial) +
           ",color,,,빨강,세모,2개,0,color," + (right ? "1" : "0") + ",,850,mouse,,,,,,,words\r\n";
}

// Makes a log folder take no more rows, as a stick turned read-only does: its mode bits, or for
// root, whom they do not stop, a file put in its place (the folder kept aside at `aside`).
void make_unwritable(const fs::path& dir, const fs::path& aside) {
    // The files lose their write bit against appending, and the folder loses its own against
    // creating and removing entries. The folder keeps read and execute, so its files can still be
    // read.
    if (::geteuid() != 0) {
        for (const auto& entry : fs::directory_iterator(dir)) fs::permissions(entry.path(), fs::perms::owner_read);
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        return;
    }
    fs::rename(dir, aside);
    write_bytes(dir, "x");
}

// Undoes make_unwritable.
void make_writable(const fs::path& dir, const fs::path& aside) {
    if (::geteuid() != 0) {
        fs::permissions(dir, fs::perms::owner_all);
        for (const auto& entry : fs::directory_iterator(dir)) fs::permissions(entry.path(), fs::perms::owner_all);
        return;
    }
    // The plain file has to go first, because a folder cannot be renamed onto an existing file.
    fs::remove(dir);
    fs::rename(aside, dir);
}

}  // namespace

TEST_F(SessionLoggerTest, rows_that_cannot_be_written_by_the_close_go_to_the_fallback_folder_and_the_next_start_says_so_once) {
    const fs::path fallback = root / "data" / "session_logs";
    const auto fallback_dir = [&]() -> std::optional<fs::path> { return fallback; };
    const std::string trial_log = trial_log_file_name("zemmik_69_trivane", TRIAL_LOG_VERSION);
    // The next start finds the folder writable again, or still not (its logs then go to the fallback folder).
    for (const bool writable_again : {true, false}) {
        SCOPED_TRACE(writable_again ? "folder writable again" : "folder still unwritable");
        fs::remove_all(root);
        fs::create_directories(root);
        clock->local = FakeClock().local;
        LevelManager levels;
        levels.start_level(0);
        {
            SessionRecording recording("zemmik_69_trivane", log_dir(), clock, nullptr, fallback_dir);
            recording.session_started("ko", {});
            // Each call records a right answer to the same trial; only the recording's own count
            // of trials moves on.
            const auto answer = [&] {
                const Trial& trial = *levels.get_current_trial();
                recording.answered(trial, levels.get_level_info(), trial.correct_index, true, 1);
            };
            for (int i = 0; i < 3; ++i) answer();
            // Three trial rows are on disk by now. The two later answers and the session's row
            // cannot follow them, which makes the 3 rows that the message reports. The moved trial
            // log therefore begins at trial 4, while the session row still counts all 5 right
            // answers.
            make_unwritable(log_dir(), root / "aside");
            for (int i = 0; i < 2; ++i) answer();
            recording.session_ended("stopped");
            testing::internal::CaptureStderr();
            recording.flush_pending();
            const std::string told = testing::internal::GetCapturedStderr();
            EXPECT_NE(told.find("3 rows that could not be written in " + log_dir().string() + " were saved in " +
                                fallback.string()),
                      std::string::npos)
                << told;
            EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
        }
        const auto rows = read_session_rows(fallback / "zemmik_69_trivane_sessions.csv");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][7], "5") << "correct_actions";
        const LogRead<TrialRecord> moved = read_trial_log(read_file(fallback / trial_log), TRIAL_LOG_VERSION);
        ASSERT_EQ(moved.rows.size(), 2u);
        EXPECT_EQ(moved.rows[0].trial, 4);

        const fs::path next_dir = writable_again ? log_dir() : fallback;
        if (writable_again) make_writable(log_dir(), root / "aside");
        // Copied out of the recording so that it can be checked after that recording has been
        // destroyed.
        std::optional<fs::path> told_at_start;
        {
            SessionRecording next("zemmik_69_trivane", next_dir, clock, nullptr, fallback_dir);
            told_at_start = next.rows_saved_elsewhere();
        }
        EXPECT_EQ(told_at_start, fallback);
        EXPECT_FALSE(fs::exists(fallback / "zemmik_69_trivane_rows_saved_here.txt"));
        if (writable_again) {
            // The journal that could not be removed gives no second row: the session has its row.
            EXPECT_FALSE(fs::exists(journal_file()));
            EXPECT_FALSE(fs::exists(log_file()));
            EXPECT_EQ(read_session_rows(fallback / "zemmik_69_trivane_sessions.csv").size(), 1u);
        }
        // The marker file was used up by the start before, so one more start on the same folder
        // has nothing to tell.
        EXPECT_FALSE(SessionRecording("zemmik_69_trivane", next_dir, clock, nullptr, fallback_dir).rows_saved_elsewhere());
        // Gives the folder back its permissions before the teardown or the next pass removes the
        // tree.
        if (!writable_again) make_writable(log_dir(), root / "aside");
    }
}

TEST(RowsSavedElsewhere, the_start_screen_names_the_folder_until_a_game_starts) {
    HarnessOptions options;
    // The marker has to be on disk before the game is constructed, as it is looked for at the
    // start, and the path must be read before `services` is moved away.
    options.make_game = [](GameServices services) {
        write_bytes(*services.log_dir / "zemmik_69_trivane_rows_saved_here.txt", "rows\n");
        return std::make_unique<Game>(std::move(services));
    };
    GameHarness h(std::move(options));
    ChoiceGame& game = h.game();
    // The rows of the note's band: the background alone without the note, ink with it.
    const auto band_has_ink = [&] {
        // Looks at every second pixel of an 80-row band, which is enough to hit text and stops at
        // the first pixel that differs from the background.
        for (int y = SCREEN_HEIGHT - 300; y < SCREEN_HEIGHT - 220; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; x += 2) {
                if (read_pixel(game.screen, x, y) != COLORS.BACKGROUND) return true;
            }
        }
        return false;
    };
    // Builds a new view from the game's present state on each call, so the same check works before
    // and after a game.
    const auto menu_note = [&] { return build_frame_view(game.flow, *game.level_manager, game.language_manager).menu_note; };
    h.frames();
    // Under C++20 u8string gives char8_t text, so its units are copied into a std::string before
    // joining.
    const std::u8string folder = h.logs.path().u8string();
    EXPECT_EQ(menu_note(), "일부 기록을 다음 폴더에 저장했습니다:\n" + std::string(folder.begin(), folder.end()));
    EXPECT_TRUE(band_has_ink());
    EXPECT_FALSE(fs::exists(h.logs.path() / "zemmik_69_trivane_rows_saved_here.txt"));

    // Space starts a game and Escape returns to the menu. The note must stay away there, although
    // the program has not been started again.
    push_key(SDLK_SPACE);
    h.frames();
    push_key(SDLK_ESCAPE);
    h.frames();
    ASSERT_EQ(game.state, "menu");
    EXPECT_EQ(menu_note(), "");
    EXPECT_FALSE(band_has_ink());
}

TEST_F(SessionLoggerTest, a_recovered_row_has_no_fewer_answers_than_the_trial_log_holds_of_its_session) {
    // The journal says one right and one wrong answer.
    struct Case {
        const char* what;
        std::string trials;  // the trial log after the header
        const char* counts;  // correct_actions, wrong_actions, hints_used, restarts, score
    };
    const std::string other_session = "2024-03-05T08:00:00,1,1,1,1,color,,,빨강,세모,2개,0,color,1,,850,mouse,,,,,,,words\r\n";
    // In the first case trials 1, 3 and 4 are right and 2 and 5 wrong; trial 2 is logged twice but
    // counts once, and the 08:00 session is left out, giving 3 and 2. In the second, only the
    // later session number belongs to the journal: adding the earlier one's three right answers
    // would give too many. In the third, the log is behind, so the journal's counts stand.
    for (const Case& c : {
             Case{"log ahead of the journal", trial_row(1, 1, true) + trial_row(1, 2, false) + trial_row(1, 3, true) +
                                                  trial_row(1, 4, true) + trial_row(1, 5, false) + trial_row(1, 2, false) +
                                                  other_session,
                  "3,2,0,0,3"},
             Case{"an earlier session of the run that started in the same second",
                  trial_row(1, 1, true) + trial_row(1, 2, true) + trial_row(1, 3, true) + trial_row(2, 1, false),
                  "1,1,0,0,1"},
             Case{"journal ahead of the log", trial_row(1, 1, true), "1,1,0,0,1"},
         }) {
        SCOPED_TRACE(c.what);
        fs::remove_all(log_dir());
        leave_open_session();
        write_bytes(log_dir() / trial_log_file_name("zemmik_69_trivane", TRIAL_LOG_VERSION),
                    csv_line(trial_log_header(TRIAL_LOG_VERSION)) + c.trials);
        SessionRecording recording("zemmik_69_trivane", log_dir(), clock, nullptr);
        EXPECT_EQ(read_file(log_file()), HEADER + "zemmik_69_trivane,stopped,2024-03-05T09:30:05,2024-03-05T09:31:15,70,en,0," +
                                             c.counts + "\r\n");
    }
}

TEST(SessionJournalInPlay, follows_each_answer_and_goes_with_the_sessions_row) {
    GameHarness h;
    const fs::path journal = h.logs.path() / "zemmik_69_trivane_open_session.txt";
    push_key(SDLK_SPACE);
    h.frames();
    ASSERT_TRUE(fs::exists(journal));
    // Returns -1 for an unreadable journal or an absent name, so neither can pass for a count of
    // zero in the checks below.
    const auto count = [&](const std::string& name) {
        const auto read = read_journal(journal);
        if (!read) return -1LL;
        for (const auto& [key, value] : read->metrics) {
            if (key == name) return value;
        }
        return -1LL;
    };
    EXPECT_EQ(count("correct_actions") + count("wrong_actions"), 0);
    h.answer_by_click(h.correct_index());
    // The right index is asked for again after the first answer. Adding 1 modulo 4 gives a wrong
    // choice for any position, with 3 wrapping round to 0.
    h.answer_by_click((h.correct_index() + 1) % 4);
    EXPECT_EQ(count("correct_actions"), 1);
    EXPECT_EQ(count("wrong_actions"), 1);
    EXPECT_EQ(count("score"), 1);
    push_key(SDLK_ESCAPE);
    h.frames();
    EXPECT_EQ(h.session_rows().size(), 1u);
    EXPECT_FALSE(fs::exists(journal));
}
