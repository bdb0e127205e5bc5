#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "game/content/constants.h"
#include "game/platform/program_runner.h"
#include "shared/durable_file.h"
#include "shared/log_files.h"

// A runner that stands in for the report program: it records what it was asked to run, and the
// program it "starts" ends after a few questions, having written an index into the folder after
// --pages as trivane-report does.
class FakeProgramRunner : public ProgramRunner {
public:
    // Whether a program can be started at all.
    bool starts = true;
    // Whether the program ends well and writes its index.
    bool ends_well = true;
    // How many times a program is asked after before it has ended.
    int questions_before_end = 2;
    // Every start asked for: the program and its arguments.
    struct Start {
        std::filesystem::path program;
        std::vector<std::filesystem::path> arguments;
    };
    std::vector<Start> started;

    std::unique_ptr<RunningProgram> start(const std::filesystem::path& program,
                                          const std::vector<std::filesystem::path>& arguments) override {
        started.push_back({program, arguments});
        if (!starts) return nullptr;
        return std::make_unique<Program>(*this, arguments);
    }

private:
    // The stand-in report while it "runs".
    class Program : public RunningProgram {
    public:
        Program(const FakeProgramRunner& runner, std::vector<std::filesystem::path> arguments)
            : runner_(runner), arguments_(std::move(arguments)), questions_left_(runner.questions_before_end) {}

        std::optional<bool> ended() override {
            if (questions_left_-- > 0) return std::nullopt;
            if (!runner_.ends_well) return false;
            for (std::size_t i = 0; i + 1 < arguments_.size(); ++i) {
                if (arguments_[i] == "--pages") {
                    std::filesystem::create_directories(arguments_[i + 1]);
                    replace_file(arguments_[i + 1] / report_index_file_name(GAME_KEY), "<html></html>");
                }
            }
            return true;
        }

    private:
        const FakeProgramRunner& runner_;
        std::vector<std::filesystem::path> arguments_;
        int questions_left_;
    };
};
