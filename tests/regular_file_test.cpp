// Opening a file for reading: only a regular file opens, a FIFO is never waited on, and a held
// file reads as it was when opened, whatever is later put under its name.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/durable_file.h"
#include "shared/regular_file.h"
#include "support/game_fixture.h"
#include "support/log_texts.h"

namespace fs = std::filesystem;

namespace {

// Runs `open` on a thread and fails the test when it has not returned within a few seconds;
// a FIFO it waits on is then given a writer, so that the thread ends and the test goes on.
template <typename Open>
auto within_seconds(Open open, const fs::path& fifo) {
    auto done = std::async(std::launch::async, open);
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "opening waited on " << fifo;
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    return done.get();
}

}  // namespace

// What opens and what does not: a file and a link to one open; a FIFO, a device, a folder, a
// dangling link and a missing name do not, and the FIFO is not waited on by either reader.
TEST(RegularFile, only_a_regular_file_opens_and_nothing_else_is_waited_on) {
    TempDir dir;
    write_bytes(dir.path() / "log.csv", "a,b\n");
    fs::create_symlink(dir.path() / "log.csv", dir.path() / "link.csv");
    fs::create_symlink(dir.path() / "gone.csv", dir.path() / "dangling.csv");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo.csv").c_str(), 0600), 0);
    fs::create_symlink(dir.path() / "fifo.csv", dir.path() / "link-to-fifo.csv");
    const struct {
        fs::path path;
        bool opens;
    } cases[] = {
        {dir.path() / "log.csv", true},        {dir.path() / "link.csv", true},
        {dir.path() / "fifo.csv", false},      {dir.path() / "link-to-fifo.csv", false},
        {"/dev/zero", false},                  {dir.path(), false},
        {dir.path() / "dangling.csv", false},  {dir.path() / "missing.csv", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const fs::path fifo = dir.path() / "fifo.csv";
        const bool opened = within_seconds([&] { return RegularFile::open(c.path).has_value(); }, fifo);
        EXPECT_EQ(opened, c.opens);
        const auto bytes = within_seconds([&] { return read_file_bytes(c.path, 64); }, fifo);
        EXPECT_EQ(bytes.has_value(), c.opens);
        if (c.opens) {
            EXPECT_EQ(*bytes, "a,b\n");
        }
    }
}

// A file replaced under its name (as a sync tool does) and then grown still reads, while held,
// as it was when it was opened.
TEST(RegularFile, a_held_file_reads_as_it_was_when_opened) {
    TempDir dir;
    const fs::path file = dir.path() / "log.csv";
    write_bytes(file, "first\n");
    const std::optional<RegularFile> held = RegularFile::open(file);
    ASSERT_TRUE(held);
    write_bytes(dir.path() / "new.csv", "second, longer\n");
    fs::rename(dir.path() / "new.csv", file);
    std::string bytes(64, '\0');
    bytes.resize(held->read_at(0, bytes.data(), bytes.size()));
    EXPECT_EQ(bytes, "first\n");
    EXPECT_EQ(held->size(), 6u);
    EXPECT_EQ(held->read_at(6, bytes.data(), bytes.size()), 0u) << "nothing past its size when opened";
}
