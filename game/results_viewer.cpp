// Running the report for the start screen's 결과 보기 and opening the index it wrote.
#include "game/results_viewer.h"

#include <system_error>
#include <utility>
#include <vector>

#include "game/content/constants.h"
#include "game/content/language.h"
#include "game/platform/platform_utils.h"
#include "shared/file_address.h"
#include "shared/log_files.h"

// Launches a separate program that turns the logs into pages, then passes the finished index to
// the address opener. start() keeps the running program in report_, and the caller repeats poll()
// until it gives a text, which ends that run and lets start() launch another. Both give the line
// to show.
ResultsViewer::ResultsViewer(ResultsPlaces places, std::shared_ptr<ProgramRunner> runner,
                             std::function<bool(const std::string& address)> open_address)
    : places_(std::move(places)), runner_(std::move(runner)), open_address_(std::move(open_address)) {}

std::string ResultsViewer::start() {
    if (report_) return std::string(fixed_text("results_making"));
    // Kept once found, so index_page() looks in the folder the report was given; a failed lookup
    // is tried again at the next start.
    if (!places_.pages_dir) places_.pages_dir = default_results_dir();
    std::error_code error;
    if (!places_.pages_dir || !std::filesystem::is_regular_file(places_.report_program, error)) {
        return std::string(fixed_text("results_no_program"));
    }
    std::vector<std::filesystem::path> arguments{"--pages", *places_.pages_dir, places_.log_dir};
    // Rows saved elsewhere while the log folder failed belong on the same page.
    if (const auto fallback = places_.fallback_log_dir ? places_.fallback_log_dir() : std::nullopt;
        fallback && *fallback != places_.log_dir && std::filesystem::is_directory(*fallback, error)) {
        arguments.push_back(*fallback);
    }
    report_ = runner_->start(places_.report_program, arguments);
    if (!report_) return std::string(fixed_text("results_failed"));
    return std::string(fixed_text("results_making"));
}

std::optional<std::string> ResultsViewer::poll() {
    if (!report_) return std::nullopt;
    const std::optional<bool> ended = report_->ended();
    if (!ended) return std::nullopt;
    // Dropped before the outcome is judged, so a run is reported once and start() can launch again
    // even after a failure.
    report_.reset();
    std::error_code error;
    const auto index = index_page();
    // An index left by an earlier run does not hide a failed one, as the program must also have
    // ended well.
    if (!*ended || !index || !std::filesystem::is_regular_file(*index, error)) {
        return std::string(fixed_text("results_failed"));
    }
    if (!open_address_(file_address(*index))) return std::string(fixed_text("results_not_opened"));
    return std::string();
}

std::optional<std::filesystem::path> ResultsViewer::index_page() const {
    if (!places_.pages_dir) return std::nullopt;
    return *places_.pages_dir / report_index_file_name(GAME_KEY);
}

std::filesystem::path default_report_program() {
    // The two texts join at compile time, so the suffix macro must be a string literal.
    return program_directory() / ("trivane-report" TRIVANE_EXECUTABLE_SUFFIX);
}
