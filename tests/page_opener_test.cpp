// Opening a written page: the opener the environment names in the system's place.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "report/page_opener.h"
#include "shared/durable_file.h"
#include "support/game_fixture.h"

namespace {

// OPENER_VARIABLE set to a program for the test's time, then given back as it was.
class OpenerVariable {
public:
    // Names `program` as the opener.
    explicit OpenerVariable(const std::filesystem::path& program) {
        if (const char* before = std::getenv(OPENER_VARIABLE)) saved_ = before;
        ::setenv(OPENER_VARIABLE, program.c_str(), 1);
    }
    // Gives the variable back.
    ~OpenerVariable() {
        if (saved_) ::setenv(OPENER_VARIABLE, saved_->c_str(), 1);
        else ::unsetenv(OPENER_VARIABLE);
    }
    OpenerVariable(const OpenerVariable&) = delete;
    OpenerVariable& operator=(const OpenerVariable&) = delete;

private:
    std::optional<std::string> saved_;
};

// A stand-in opener in `dir` that writes its argument into `opened.txt` beside itself and ends
// with `status`.
std::filesystem::path stand_in_opener(const std::filesystem::path& dir, int status) {
    const std::filesystem::path program = dir / "opener.sh";
    EXPECT_TRUE(replace_file(program, "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened.txt\"\nexit " +
                                          std::to_string(status) + "\n"));
    ::chmod(program.c_str(), 0755);
    return program;
}

}  // namespace

// The program the environment names is given the address in the system's place, and what it
// answers is whether the page was opened.
TEST(PageOpener, the_named_opener_is_given_the_address_and_its_status_counts) {
    TempDir dir;
    const std::filesystem::path page = dir.path() / u8"결과.html";
    for (const int status : {0, 3}) {
        const OpenerVariable opener(stand_in_opener(dir.path(), status));
        EXPECT_EQ(open_in_browser(page), status == 0) << status;
        EXPECT_EQ(read_file(dir.path() / "opened.txt"), file_address(page)) << status;
    }
    const OpenerVariable missing(dir.path() / "no-such-opener");
    EXPECT_FALSE(open_in_browser(page));
}
