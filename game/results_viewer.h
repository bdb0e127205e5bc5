#pragma once

// The start screen's 결과 보기 carried out: the report program beside the game writes this
// device's results into a folder of their own, and the index opens in the web browser.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/platform/program_runner.h"

// Where the results come from and go.
struct ResultsPlaces {
    // The report program (trivane-report beside the game).
    std::filesystem::path report_program;
    // The folder of logs that the game writes, which the report only reads.
    std::filesystem::path log_dir;
    // The folder the game saves rows in that the log folder cannot take (game_fallback_log_dir);
    // none for no such folder. Asked for at each start, and read too when it exists.
    std::function<std::optional<std::filesystem::path>()> fallback_log_dir;
    // The folder the pages go into; none for `results` in the user's data folder, asked for
    // only when the results are (asking creates it).
    std::optional<std::filesystem::path> pages_dir;
};

// Runs the report without holding up the frames, then opens the index it wrote.
class ResultsViewer {
public:
    // The report runs through `runner` and the index opens through `open_address` (a file:// address).
    ResultsViewer(ResultsPlaces places, std::shared_ptr<ProgramRunner> runner,
                  std::function<bool(const std::string& address)> open_address);

    // Starts the report unless it runs already; the start screen's line: that the results are
    // being made, or why they cannot be.
    std::string start();
    // Whether the report is running.
    bool running() const { return static_cast<bool>(report_); }
    // Nothing while the report runs or before it is started; once it has ended, the start
    // screen's line: empty when the index opened, else why not.
    std::optional<std::string> poll();
    // The index the report writes in the pages' folder; nothing before the folder is known.
    std::optional<std::filesystem::path> index_page() const;

private:
    // The report program, the logs and the pages' folder (found at the first start).
    ResultsPlaces places_;
    // What starts the report.
    std::shared_ptr<ProgramRunner> runner_;
    // What gives the index's address to the web browser.
    std::function<bool(const std::string&)> open_address_;
    // The report while it runs.
    std::unique_ptr<RunningProgram> report_;
};

// trivane-report beside the program's own files, with the system's ending for programs.
std::filesystem::path default_report_program();
