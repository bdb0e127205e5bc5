// The start screen's 결과 보기: the key R and the drawn button run the report beside the game into
// a folder of its own and open the index it wrote; a failure says so in one line and the game
// goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/content/language.h"
#include "game/layout/start_screen_layout.h"
#include "shared/file_address.h"
#include "shared/log_files.h"
#include "support/fake_program_runner.h"
#include "support/game_fixture.h"

namespace {

// R where it lies on the keyboard, whatever the layout makes of it (Korean's ㄱ here).
void push_r_by_its_place() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = SDL_SCANCODE_R;
    event.key.keysym.sym = 0x3131;
    event.key.timestamp = static_cast<Uint32>(test_event_clock());
    SDL_PeepEvents(&event, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void press_results_button() {
    const Rect button = results_button_rect(SCREEN_WIDTH);
    advance_event_clock(1000);
    push_click(button.centerx(), button.centery());
}

// Every file under a folder, by its path below it.
std::vector<std::filesystem::path> files_under(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(dir));
    }
    return files;
}

}  // namespace

// By the key (by its place, in any layout) and by a press on the drawn button: the report runs
// with its pages' folder and the game's logs, the start screen says the results are being made
// while it runs, and then the index's address goes to the browser and the line goes away.
TEST(ResultsViewer, the_key_and_the_button_run_the_report_and_open_the_index_it_wrote) {
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"R", [] { push_key(SDLK_r); }},
        {"R in a Korean layout", push_r_by_its_place},
        {"the button", press_results_button},
    };
    for (const auto& [name, ask] : ways) {
        SCOPED_TRACE(name);
        auto runner = std::make_shared<FakeProgramRunner>();
        std::vector<std::string> opened;
        GameHarness h({.program_runner = runner, .open_address = [&](const std::string& address) {
                           opened.push_back(address);
                           return true;
                       }});
        h.frames();
        EXPECT_EQ(h.game().drawn_frame().menu_results_label, fixed_text("results_button"));
        ask();
        h.frames();
        ASSERT_EQ(runner->started.size(), 1u);
        EXPECT_EQ(runner->started[0].program, h.settings.path() / "trivane-report");
        EXPECT_EQ(runner->started[0].arguments,
                  (std::vector<std::filesystem::path>{"--pages", h.results_dir(), h.logs.path()}));
        EXPECT_EQ(h.game().state, GAME_STATES::MENU) << "the press starts no game";
        EXPECT_EQ(h.game().drawn_frame().menu_results_line, fixed_text("results_making"));
        EXPECT_TRUE(opened.empty());
        h.frames(3);
        EXPECT_EQ(opened,
                  std::vector<std::string>{file_address(h.results_dir() / report_index_file_name(GAME_KEY))});
        EXPECT_EQ(h.game().drawn_frame().menu_results_line, "");
    }
}

// The folder the game saved rows in while its log folder failed goes to the report after the
// log folder when it exists, so that those rows show on the same page; a missing one does not.
TEST(ResultsViewer, the_report_reads_the_fallback_folder_too_when_it_exists) {
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "it exists" : "it does not exist");
        TempDir data;
        const std::filesystem::path fallback = data.path() / "session_logs";
        if (exists) std::filesystem::create_directory(fallback);
        auto runner = std::make_shared<FakeProgramRunner>();
        GameHarness h({.program_runner = runner, .fallback_log_dir = fallback});
        push_key(SDLK_r);
        h.frames();
        ASSERT_EQ(runner->started.size(), 1u);
        std::vector<std::filesystem::path> expected{"--pages", h.results_dir(), h.logs.path()};
        if (exists) expected.push_back(fallback);
        EXPECT_EQ(runner->started[0].arguments, expected);
    }
}

// What cannot be done is said in one calm line on the start screen, and the game goes on.
TEST(ResultsViewer, a_failure_is_said_in_one_line_and_the_game_goes_on) {
    struct Case {
        const char* what;
        bool program_there;
        bool starts;
        bool ends_well;
        bool opens;
        std::string_view line;
    };
    for (const Case& c : {Case{"no report program", false, true, true, true, fixed_text("results_no_program")},
                          Case{"it cannot start", true, false, true, true, fixed_text("results_failed")},
                          Case{"it fails", true, true, false, true, fixed_text("results_failed")},
                          Case{"no browser takes it", true, true, true, false, fixed_text("results_not_opened")}}) {
        SCOPED_TRACE(c.what);
        auto runner = std::make_shared<FakeProgramRunner>();
        runner->starts = c.starts;
        runner->ends_well = c.ends_well;
        TempDir elsewhere;
        HarnessOptions options{.program_runner = runner, .open_address = [&](const std::string&) { return c.opens; }};
        if (!c.program_there) options.report_program = elsewhere.path() / "trivane-report";
        GameHarness h(std::move(options));
        push_key(SDLK_r);
        h.frames(4);
        EXPECT_EQ(h.game().drawn_frame().menu_results_line, c.line);
        EXPECT_EQ(c.line.find('\n'), std::string_view::npos);
        push_key(SDLK_SPACE);
        h.frames();
        EXPECT_EQ(h.game().state, GAME_STATES::PLAYING);
        EXPECT_TRUE(h.game().drawn_frame().menu_results_line.empty()) << "a session clears the line";
    }
}

// R asks for nothing during a level or on the chooser, a second R while the report runs starts
// no second one, and the browser's start screen, whose page has its own results, offers none.
TEST(ResultsViewer, only_the_native_start_screen_offers_the_results_and_one_report_runs_at_a_time) {
    {
        auto runner = std::make_shared<FakeProgramRunner>();
        GameHarness h({.program_runner = runner});
        push_key(SDLK_r);
        push_key(SDLK_r);
        h.frames();
        EXPECT_EQ(runner->started.size(), 1u);
        h.frames(3);
        push_key(SDLK_SPACE);
        push_key(SDLK_r);
        h.frames();
        EXPECT_EQ(h.game().state, GAME_STATES::PLAYING);
        EXPECT_EQ(runner->started.size(), 1u);
    }
    {
        auto runner = std::make_shared<FakeProgramRunner>();
        GameHarness h({.choose_player = true, .program_runner = runner});
        push_key(SDLK_r);
        h.frames();
        ASSERT_TRUE(h.game().drawn_frame().chooser);
        EXPECT_TRUE(runner->started.empty());
    }
    {
        auto runner = std::make_shared<FakeProgramRunner>();
        GameHarness h({.overlay = true, .program_runner = runner});
        push_key(SDLK_r);
        h.frames();
        EXPECT_TRUE(h.game().drawn_frame().menu_results_label.empty());
        EXPECT_TRUE(runner->started.empty());
    }
}

// The real report program, run by the system's runner: the index lands in the results folder,
// the address the browser is given is that index's, and the folder of logs takes no file.
TEST(ResultsViewer, the_real_report_writes_into_the_results_folder_and_nothing_beside_the_logs) {
    std::vector<std::string> opened;
    GameHarness h({.program_runner = std::shared_ptr<ProgramRunner>(system_program_runner()),
                   .open_address =
                       [&](const std::string& address) {
                           opened.push_back(address);
                           return true;
                       },
                   .report_program = std::filesystem::path(TRIVANE_REPORT_PROGRAM)});
    push_key(SDLK_SPACE);
    h.frames();
    h.answer_by_click(h.correct_index());
    push_key(SDLK_ESCAPE);
    h.frames();
    const std::vector<std::filesystem::path> logs_before = files_under(h.logs.path());
    push_key(SDLK_r);
    h.frames();
    for (int i = 0; i < 3000 && opened.empty(); ++i) {
        SDL_Delay(10);
        h.frames();
    }
    const std::filesystem::path index = h.results_dir() / report_index_file_name(GAME_KEY);
    EXPECT_EQ(opened, std::vector<std::string>{file_address(index)});
    EXPECT_TRUE(std::filesystem::is_regular_file(index));
    EXPECT_NE(read_file(index).find("<html"), std::string::npos);
    EXPECT_EQ(files_under(h.logs.path()), logs_before);
    EXPECT_EQ(h.game().drawn_frame().menu_results_line, "");
}
