// Starting programs on Linux and macOS: posix_spawn, and waitpid without waiting for the end.
#include "game/platform/program_runner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace {

// A spawned child, asked after with WNOHANG so the frame loop never stops for it.
class SpawnedProgram : public RunningProgram {
public:
    explicit SpawnedProgram(pid_t pid) : pid_(pid) {}

    std::optional<bool> ended() override {
        if (result_) return result_;
        int status = 0;
        const pid_t answer = waitpid(pid_, &status, WNOHANG);
        if (answer == 0) return std::nullopt;
        // An error means the child is gone without a status to read: it did not end well.
        result_ = answer == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return result_;
    }

private:
    pid_t pid_;
    std::optional<bool> result_;
};

class SpawningRunner : public ProgramRunner {
public:
    std::unique_ptr<RunningProgram> start(const std::filesystem::path& program,
                                          const std::vector<std::filesystem::path>& arguments) override {
        std::vector<std::string> words{program.string()};
        for (const std::filesystem::path& argument : arguments) words.push_back(argument.string());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, words.front().c_str(), nullptr, nullptr, argv.data(), environ) != 0) return nullptr;
        return std::make_unique<SpawnedProgram>(pid);
    }
};

}  // namespace

std::unique_ptr<ProgramRunner> system_program_runner() { return std::make_unique<SpawningRunner>(); }
