// The trial log's writer: sessions numbered, rows it could not write kept until it can.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shared/local_date_time.h"
#include "shared/trial_logger.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;

TEST(TrialLogger, logger_numbers_sessions_and_keeps_rows_it_could_not_write) {
    TempDir root;
    // A plain file stands where the log's parent directory should be, so nothing under it can be
    // created and writing fails until it is removed.
    const fs::path blocker = root.path() / "blocker";
    { std::ofstream(blocker) << "x"; }
    const fs::path dir = blocker / "logs";
    {
        TrialLogger logger("game", dir, {"a", "b"});
        // Rows logged outside a session are dropped, not kept: only the two rows logged inside it
        // count as pending below.
        logger.log({"lost", "before any session"});
        logger.start_session(LocalDateTime{2024, 3, 5, 9, 30, 5});
        logger.log({"1", "x,y"});
        logger.log({"2"});
        EXPECT_EQ(logger.pending(), 2u);
        fs::remove(blocker);
        logger.end_session();
        logger.log({"lost", "after the end"});
        logger.start_session(LocalDateTime{2024, 3, 5, 9, 30, 5});
        // A row is fitted to the two columns: the third value is cut here, and the one-value row
        // above gets an empty b. Trials count from 1 again in the new session.
        logger.log({"3", "z", "extra"});
        EXPECT_EQ(logger.pending(), 0u);
        EXPECT_EQ(logger.session_seq(), 2);
    }
    EXPECT_EQ(read_file(dir / "game_trials.csv"),
              "session_started_at,session_seq,trial,a,b\r\n"
              "2024-03-05T09:30:05,1,1,1,\"x,y\"\r\n"
              "2024-03-05T09:30:05,1,2,2,\r\n"
              "2024-03-05T09:30:05,2,1,3,z\r\n");
}
