// The CSV appender: the header first in a new file, rows never under another header, and lines
// kept through a full disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shared/csv_appender.h"
#include "shared/durable_file.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// A disk that fills up: the next `failures` writes fail, each after putting `written_before_failing`
// bytes of its block (clipped to the block) into the real file, as a full disk cuts a write.
struct FillingDisk {
    int failures = 0;
    std::size_t written_before_failing = 0;

    CsvWriter writer() {
        return [this](std::FILE* out, const std::string& block) {
            if (failures == 0) return write_and_sync(out, block);
            --failures;
            const std::size_t part = std::min(written_before_failing, block.size());
            std::fwrite(block.data(), 1, part, out);
            std::fflush(out);
            return false;
        };
    }
};

class CsvAppenderTest : public ::testing::Test {
protected:
    // A folder of its own for the files, which each case empties.
    fs::path log_dir() const { return root.path() / "session_logs"; }

    TempDir root;
};

}  // namespace

TEST_F(CsvAppenderTest, full_disk_loses_neither_rows_nor_the_header) {
    const std::string header = "a,b\r\n";
    struct Case {
        const char* what;
        std::string before;  // the file's bytes before the disk fills; "-" for no file
        std::size_t written_before_failing;
    };
    for (const Case& c : {Case{"new file, nothing written", "-", 0}, Case{"new file, cut in the header", "-", 2},
                          Case{"new file, cut in the row", "-", 7}, Case{"new file, whole block but no sync", "-", 99},
                          Case{"file with rows, cut in the row", header + "0,0\r\n", 2}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(log_dir());
        const fs::path file = log_dir() / "t.csv";
        if (std::string(c.before) != "-") {
            fs::create_directories(log_dir());
            write_bytes(file, c.before);
        }
        FillingDisk disk{2, c.written_before_failing};
        CsvAppender appender(file, header, disk.writer());
        appender.append("1,x\r\n");
        appender.append("2,y\r\n");
        EXPECT_EQ(appender.pending(), 2u);
        // The failed writes leave the file as it was: no empty file that would later count as
        // one that has its header.
        if (c.before == "-") {
            EXPECT_FALSE(fs::exists(file));
        } else {
            EXPECT_EQ(read_file(file), c.before);
        }
        // Space again.
        appender.append("3,z\r\n");
        EXPECT_EQ(appender.pending(), 0u);
        EXPECT_EQ(read_file(file), (c.before == "-" ? header : c.before) + "1,x\r\n2,y\r\n3,z\r\n");
    }
}

TEST_F(CsvAppenderTest, rows_never_go_under_another_header) {
    const std::string header = "a,b\r\n";
    const std::string other = "a,b,c\r\n1,2,3\r\n";
    struct Case {
        const char* what;
        std::vector<std::string> files;  // the file then its numbered siblings; "-" for none
        std::string target;              // the file the row goes to
    };
    for (const Case& c : {
             Case{"our header", {header + "0,0\r\n"}, "t.csv"},
             Case{"our header with LF and a byte-order mark", {"\xEF\xBB\xBF" "a,b\n0,0\n"}, "t.csv"},
             Case{"another header", {other}, "t.2.csv"},
             Case{"another header, sibling with ours", {other, header + "0,0\r\n"}, "t.2.csv"},
             Case{"another header twice", {other, "x\r\n"}, "t.3.csv"},
             Case{"a header cut short", {"a,"}, "t.2.csv"},
             Case{"header longer than ours", {"a,b,c,d,e,f,g,h,i,j\r\n"}, "t.2.csv"},
             Case{"file gone, sibling with ours", {"-", header + "0,0\r\n"}, "t.csv"},
         }) {
        SCOPED_TRACE(c.what);
        fs::remove_all(log_dir());
        fs::create_directories(log_dir());
        const auto name = [](std::size_t i) { return i == 0 ? std::string("t.csv") : "t." + std::to_string(i + 1) + ".csv"; };
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            if (c.files[i] != "-") write_bytes(log_dir() / name(i), c.files[i]);
        }
        CsvAppender appender(log_dir() / "t.csv", header);
        EXPECT_EQ(appender.target_file(), log_dir() / c.target);
        appender.append("9,9\r\n");
        for (std::size_t i = 0; i < c.files.size() + 1; ++i) {
            const fs::path file = log_dir() / name(i);
            const std::string before = i < c.files.size() && c.files[i] != "-" ? c.files[i] : "";
            if (name(i) != c.target) {
                EXPECT_EQ(read_file(file), before) << name(i);
            } else {
                EXPECT_EQ(read_file(file), (before.empty() ? header : before) + "9,9\r\n") << name(i);
            }
        }
    }
}
