// Opening pages on Linux and macOS: the opener is spawned and waited for a few seconds.
#include "report/page_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace {

// xdg-open returns at once under a desktop, but where it starts a browser itself it stays
// until the browser closes: after this long the page counts as opened.
constexpr auto OPENER_WAIT = std::chrono::seconds(5);

}  // namespace

bool run_opener(const std::filesystem::path& program, const std::string& address) {
    std::string name = program.string();
    std::string argument = address;
    char* argv[] = {name.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, name.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + OPENER_WAIT;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool open_with_system(const std::filesystem::path& file) {
#ifdef __APPLE__
    return run_opener("open", file_address(file));
#else
    return run_opener("xdg-open", file_address(file));
#endif
}
