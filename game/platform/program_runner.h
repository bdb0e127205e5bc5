#pragma once

// Starting another program and leaving it to run while the frames go on: the seam through which
// the game runs its report. One file for each kind of system holds the system's own runner
// (program_runner_posix.cpp, program_runner_windows.cpp), chosen by the build; tests give a fake.

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

// A program that a ProgramRunner started.
class RunningProgram {
public:
    // A program still running when this is deleted is left to finish on its own.
    virtual ~RunningProgram() = default;
    // Nothing while it runs; once it has ended, whether it ended well (exit status 0). Never waits.
    virtual std::optional<bool> ended() = 0;
};

// Starts programs without a window of their own.
class ProgramRunner {
public:
    // Runners are deleted through this interface.
    virtual ~ProgramRunner() = default;
    // Starts `program` with `arguments` (paths, so each reaches the system in its own encoding,
    // Korean folder names included); null when it cannot be started.
    virtual std::unique_ptr<RunningProgram> start(const std::filesystem::path& program,
                                                  const std::vector<std::filesystem::path>& arguments) = 0;
};

// This system's runner: posix_spawn on Linux and macOS, CreateProcessW with no console window on
// Windows.
std::unique_ptr<ProgramRunner> system_program_runner();
