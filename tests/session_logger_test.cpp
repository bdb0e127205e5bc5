/*
 * Drives SessionLogger through start, counting and finish, and compares the resulting CSV file
 * byte for byte. Each fixture test gets its own temporary directory and a clock that moves only
 * when the test moves it, so the times in a row can be written out in advance. The fixture's play
 * runs one whole session and advances the clock between start and finish. Further tests cover
 * quoting, sessions left open or restarted, rows held back while the directory cannot be made, and
 * the default log directory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "game/platform_utils.h"
#include "game/session_recording.h"
#include "shared/program_dir.h"
#include "shared/shared_session_logger.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string HEADER =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
    "wrong_actions,hints_used,restarts,score\r\n";

// A clock whose wall time and monotonic time the test sets.
class FakeClock : public SessionClock {
public:
    // Wall time and monotonic time are independent here, so a test that wants them to agree has to
    // move both.
    LocalDateTime local{2024, 3, 5, 9, 30, 5};
    std::chrono::steady_clock::time_point mono{std::chrono::hours(1000)};

    LocalDateTime local_now() override { return local; }
    std::chrono::steady_clock::time_point monotonic_now() override { return mono; }
};

// Binary mode keeps each \r\n as it stands. A file that cannot be opened reads as an empty string,
// so tests about absence ask fs::exists instead.
std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream closes on return, so the bytes are there before a logger
// opens the file.
void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// Asks Linux for the running binary, with links resolved, as a reference independent of the
// functions under test.
fs::path executable_directory() { return fs::canonical("/proc/self/exe").parent_path(); }

class SessionLoggerTest : public ::testing::Test {
protected:
    // The process id and a random number keep runs side by side out of each other's directories.
    void SetUp() override {
        std::random_device device;
        root = fs::temp_directory_path() /
               ("trivane_session_test_" + std::to_string(::getpid()) + "_" + std::to_string(device()));
        fs::create_directories(root);
        clock = std::make_shared<FakeClock>();
    }
    // Owner permissions come back first, since remove_all cannot empty a directory it may not
    // write to. The error code overloads keep a failed cleanup from throwing.
    void TearDown() override {
        std::error_code error;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(root, error);
    }

    // Loggers made in one test share the fixture's clock, so a later one starts at the time where
    // the earlier one ended.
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
            // The score ends equal to the number of right answers; with none it is never set here
            // and stays at the zero from start.
            logger.set_metric("score", i + 1);
        }
        for (int i = 0; i < wrong; ++i) logger.increment("wrong_actions");
        clock->mono += length;
        // Whole seconds carry into minutes but not into hours, so a test must keep the minutes
        // below 60. From 09:30:05, 495 s gives second 500, which becomes minute 38, second 20.
        clock->local.second += static_cast<int>(length.count() / 1000);
        clock->local.minute += clock->local.second / 60;
        clock->local.second %= 60;
        logger.finish(status);
    }

    fs::path root;
    std::shared_ptr<FakeClock> clock;
};

}  // namespace

TEST(SessionCsv, fields_are_quoted_only_when_needed) {
    struct Case {
        std::string value;
        std::string written;
    };
    // A quote inside a field is doubled and the field enclosed, so a lone quote is written as
    // four. Text beyond ASCII needs no quoting.
    for (const Case& c : {Case{"plain", "plain"}, Case{"", ""}, Case{"with space", "with space"},
                          Case{"a,b", "\"a,b\""}, Case{"say \"hi\"", "\"say \"\"hi\"\"\""},
                          Case{"\"", "\"\"\"\""}, Case{"cr\rhere", "\"cr\rhere\""},
                          Case{"lf\nhere", "\"lf\nhere\""}, Case{"한글", "한글"}}) {
        EXPECT_EQ(csv_field(c.value), c.written) << c.value;
    }
    // An empty last field still leaves its comma before the line end, so the column count holds.
    EXPECT_EQ(csv_line({"a", "b,c", ""}), "a,\"b,c\",\r\n");
}

TEST(SessionCsv, local_time_form) {
    EXPECT_EQ((LocalDateTime{2024, 3, 5, 9, 3, 7}.iso()), "2024-03-05T09:03:07");
    EXPECT_EQ((LocalDateTime{1999, 12, 31, 23, 59, 59}.iso()), "1999-12-31T23:59:59");
}

TEST_F(SessionLoggerTest, new_file_gets_header_then_rows_in_exact_bytes) {
    auto logger = make_logger(log_dir());
    play(*logger, "completed", 201, 36, 495s);
    const std::string first = "zemmik_69_trivane,completed,2024-03-05T09:30:05,2024-03-05T09:38:20,495,ko,"
                              "0,201,36,0,0,201\r\n";
    EXPECT_EQ(read_bytes(log_file()), HEADER + first);

    // The second session starts at 09:38:20, where the first ended; 61 s later is 09:39:21. The
    // header must not appear again.
    play(*logger, "stopped", 2, 1, 61s);
    const std::string second = "zemmik_69_trivane,stopped,2024-03-05T09:38:20,2024-03-05T09:39:21,61,ko,"
                               "0,2,1,0,0,2\r\n";
    EXPECT_EQ(read_bytes(log_file()), HEADER + first + second);
    // Finishing clears the session's state as well as writing its row, so nothing leaks into the
    // next one.
    EXPECT_FALSE(logger->active);
    EXPECT_FALSE(logger->started_at.has_value());
    EXPECT_TRUE(logger->metrics.empty());
    EXPECT_TRUE(logger->metadata.empty());
}

TEST_F(SessionLoggerTest, existing_file_gets_no_header_and_keeps_its_bytes) {
    fs::create_directories(log_dir());
    // Existence decides about the header, not size: even an empty file gets none. After an
    // unfinished line the new row follows directly, with no line break put in.
    for (const std::string& existing : {std::string(), std::string("old,row\r\nhalf a line")}) {
        write_bytes(log_file(), existing);
        auto logger = make_logger(log_dir());
        play(*logger, "stopped", 0, 0, 0s);
        EXPECT_EQ(read_bytes(log_file()),
                  existing + "zemmik_69_trivane,stopped,2024-03-05T09:30:05,2024-03-05T09:30:05,0,ko,"
                             "0,0,0,0,0,0\r\n");
    }
}

TEST_F(SessionLoggerTest, start_creates_the_directory_with_its_parents) {
    const fs::path nested = root / "a" / "b" / "logs";
    auto logger = make_logger(nested);
    EXPECT_EQ(logger->session_file(), nested / "zemmik_69_trivane_sessions.csv");
    // Starting makes the directory but not the file, which appears only when a row is written.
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
    const std::string once = read_bytes(log_file());
    // The first finish closed the session, so these further calls find none open and must not
    // repeat its row.
    logger->finish("completed");
    logger->finish("stopped");
    EXPECT_EQ(read_bytes(log_file()), once);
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
    // Both clocks move before the second start. The row below must run from 09:45:05 and last 60
    // s; a monotonic start left over from the first session would give 660.
    clock->local.minute = 45;
    clock->mono += 600s;
    logger->start("ko");  // begins afresh: no row, counts and start time replaced
    EXPECT_FALSE(fs::exists(log_file()));
    // The comparison covers order as well as values: the counts stand in the order of their
    // columns.
    const std::vector<std::pair<std::string, long long>> zeroed{
        {"levels_cleared", 0}, {"correct_actions", 0}, {"wrong_actions", 0},
        {"hints_used", 0},     {"restarts", 0},        {"score", 0}};
    EXPECT_EQ(logger->metrics, zeroed);

    logger->increment("correct_actions", 2);
    logger->increment("not_a_column", 7);  // kept in the map, never written
    clock->local.minute = 46;
    clock->mono += 60s;
    logger->finish("stopped");
    EXPECT_EQ(read_bytes(log_file()),
              HEADER + "zemmik_69_trivane,stopped,2024-03-05T09:45:05,2024-03-05T09:46:05,60,ko,0,2,0,0,0,0\r\n");
}

TEST_F(SessionLoggerTest, language_column_and_quoting_in_a_row) {
    auto logger = make_logger(log_dir());
    logger->start("ko");
    // Replaces the language given at start; its comma then forces quotes around the field.
    logger->set_metadata("language", "k,o");
    logger->finish("sto\"pped");
    logger->start("ko");
    logger->metadata.clear();  // no language entry: written as ko
    logger->finish("stopped");
    EXPECT_EQ(read_bytes(log_file()),
              HEADER +
                  "zemmik_69_trivane,\"sto\"\"pped\",2024-03-05T09:30:05,2024-03-05T09:30:05,0,\"k,o\",0,0,0,0,0,0\r\n"
                  "zemmik_69_trivane,stopped,2024-03-05T09:30:05,2024-03-05T09:30:05,0,ko,0,0,0,0,0,0\r\n");
}

TEST_F(SessionLoggerTest, duration_is_whole_monotonic_seconds) {
    struct Case {
        std::chrono::milliseconds elapsed;
        LocalDateTime ended;  // the wall clock may jump while the session runs
        std::string duration;
    };
    const LocalDateTime started{2024, 3, 5, 12, 0, 0};
    // Fractions are cut, not rounded: 2999 ms gives 2. In the last two cases the wall clock runs
    // backwards, so ended_at lies before started_at while the duration still follows the monotonic
    // clock.
    for (const Case& c : {Case{999ms, {2024, 3, 5, 12, 0, 1}, "0"}, Case{1000ms, {2024, 3, 5, 12, 0, 1}, "1"},
                          Case{2999ms, {2024, 3, 5, 12, 0, 3}, "2"}, Case{30s, {2024, 3, 5, 11, 0, 30}, "30"},
                          Case{0ms, {2024, 3, 5, 11, 59, 55}, "0"}}) {
        // Without this the second case would append to the first one's file, and the expected
        // header and single row would not match.
        fs::remove_all(log_dir());
        auto logger = make_logger(log_dir());
        clock->local = started;
        logger->start();
        clock->mono += c.elapsed;
        clock->local = c.ended;
        logger->finish("stopped");
        EXPECT_EQ(read_bytes(log_file()), HEADER + "zemmik_69_trivane,stopped," + started.iso() + "," +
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

    // The failed write must neither throw nor leave the session open; the row waits in the logger,
    // and flush_pending returns false while it cannot be written.
    EXPECT_NO_THROW(play(*logger, "stopped", 1, 0, 5s));
    EXPECT_FALSE(logger->active);
    EXPECT_FALSE(logger->flush_pending());

    fs::remove(blocker);
    // With the blocker gone, this session's finish also writes the waiting row, oldest first. Each
    // row keeps its own times: 09:30:05 to 09:30:10, then on to 09:30:17.
    EXPECT_NO_THROW(play(*logger, "completed", 2, 0, 7s));
    const std::string first = "zemmik_69_trivane,stopped,2024-03-05T09:30:05,2024-03-05T09:30:10,5,ko,0,1,0,0,0,1\r\n";
    const std::string second =
        "zemmik_69_trivane,completed,2024-03-05T09:30:10,2024-03-05T09:30:17,7,ko,0,2,0,0,0,2\r\n";
    EXPECT_EQ(read_bytes(file), HEADER + first + second);
    // With nothing left waiting, flush_pending reports success and adds no bytes.
    EXPECT_TRUE(logger->flush_pending());
    EXPECT_EQ(read_bytes(file), HEADER + first + second);
}

TEST_F(SessionLoggerTest, flush_pending_writes_a_kept_row_once_the_directory_can_be_made) {
    const fs::path blocker = root / "blocker";
    write_bytes(blocker, "x");
    auto logger = make_logger(blocker / "logs");
    play(*logger, "stopped", 0, 1, 2s);
    fs::remove(blocker);
    // No second session is needed: the flush itself makes the missing directories and writes the
    // header before the kept row.
    EXPECT_TRUE(logger->flush_pending());
    EXPECT_EQ(read_bytes(blocker / "logs" / "zemmik_69_trivane_sessions.csv"),
              HEADER + "zemmik_69_trivane,stopped,2024-03-05T09:30:05,2024-03-05T09:30:07,2,ko,0,0,1,0,0,0\r\n");
}

TEST_F(SessionLoggerTest, default_directory_is_beside_the_program_not_the_working_directory) {
    const fs::path expected = executable_directory() / "session_logs";
    const fs::path previous = fs::current_path();
    // Moving to another directory makes a path built from the working directory differ from the
    // expected one.
    fs::current_path(root);
    const fs::path found = game_log_dir();
    const fs::path program = program_directory();
    // No directory is passed, so the recording has to choose the default for its logger.
    const fs::path logger_dir = SessionRecording("zemmik_69_trivane", std::nullopt, nullptr, nullptr).session_logger->log_dir;
    // Restored before the checks, because TearDown deletes root and the process must not be left
    // standing in it.
    fs::current_path(previous);

    // Checked first because weakly_canonical could turn a relative path into a matching absolute
    // one and hide the difference.
    EXPECT_TRUE(program.is_absolute());
    EXPECT_EQ(fs::weakly_canonical(program), executable_directory());
    EXPECT_EQ(fs::weakly_canonical(found), expected);
    EXPECT_EQ(fs::weakly_canonical(logger_dir), expected);
}
