#include "support/game_fixture.h"

#include <random>
#include <stdexcept>
#include <utility>

#include "game/browser/web_dom_overlay.h"
#include "game/content/constants.h"
#include "game/content/levels.h"
#include "game/players_file.h"
#include "shared/durable_file.h"
#include "shared/text_lines.h"

TempDir::TempDir() {
    std::random_device device;
    path_ = std::filesystem::temp_directory_path() / ("trivane-test-" + std::to_string(device()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

std::string read_file(const std::filesystem::path& file) { return read_file_bytes(file).value_or(""); }

std::vector<std::vector<std::string>> read_session_rows(const std::filesystem::path& file) {
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> lines = split_lines(read_file(file));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Every field, an empty last one too; an empty line has none.
        std::vector<std::string> fields;
        if (!lines[i].empty()) fields.emplace_back();
        for (const char c : lines[i]) {
            if (c == ',') {
                fields.emplace_back();
            } else {
                fields.back() += c;
            }
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

namespace {

std::uint64_t event_clock_advance = 0;

// Queues the event with its own timestamp (SDL_PushEvent would stamp it with SDL's ticks).
void queue_at(SDL_Event event, std::uint64_t at_ms) {
    event.common.timestamp = static_cast<Uint32>(at_ms);
    SDL_PeepEvents(&event, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
}

SDL_Event click_event(int x, int y, Uint8 button, Uint32 which) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.which = which;
    event.button.button = button;
    event.button.state = SDL_PRESSED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event finger_event(float x, float y) {
    SDL_Event event{};
    event.type = SDL_FINGERDOWN;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.pressure = 1.0f;
    return event;
}

}  // namespace

std::uint64_t test_event_clock() { return SDL_GetTicks64() + event_clock_advance; }

void advance_event_clock(std::uint32_t ms) { event_clock_advance += ms; }

void push_key(SDL_Keycode key, bool repeat) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    queue_at(event, test_event_clock());
}

void push_click(int x, int y, Uint8 button, Uint32 which) {
    queue_at(click_event(x, y, button, which), test_event_clock());
}

void push_finger(float x, float y) { queue_at(finger_event(x, y), test_event_clock()); }

void push_click_at(int x, int y, std::uint64_t at_ms, Uint32 which) {
    queue_at(click_event(x, y, SDL_BUTTON_LEFT, which), at_ms);
}

void push_finger_at(float x, float y, std::uint64_t at_ms) { queue_at(finger_event(x, y), at_ms); }

void push_text(const std::string& text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    text.copy(event.text.text, sizeof(event.text.text) - 1);
    queue_at(event, test_event_clock());
}

void push_wheel(int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = y;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
}

void push_quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void drain_events() {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

namespace {

// Services for a headless game: no frame wait, a seeded generator, logs in the directory.
GameServices test_services(const std::filesystem::path& log_dir, std::uint64_t seed) {
    GameServices services;
    services.clock = std::make_unique<NoWaitFrameClock>();
    services.level_manager = std::make_unique<LevelManager>(std::make_shared<EngineRandomSource>(seed));
    services.log_dir = log_dir;
    services.is_web = false;
    services.event_clock = test_event_clock;
    return services;
}

}  // namespace

GameHarness::GameHarness(HarnessOptions options) {
    launch_.card_mode = options.card_mode;
    launch_.choose_player = options.choose_player;
    launch_.player = options.player;
    launch_.assessment = options.assessment;
    launch_.rejected_player = options.rejected_player;
    if (options.settings && options.make_game) throw std::invalid_argument("settings and make_game both given");
    load_screen_constants(options.width, options.height);
    GameServices services = test_services(options.log_dir.value_or(logs.path()), options.seed);
    data_dir_ = options.data_dir.value_or(settings.path());
    services.players_file = players_file();
    services.settings_file = settings_file();
    if (!options.players.empty() && !write_players(players_file(), options.players)) {
        throw std::runtime_error("the players file could not be written");
    }
    if (options.program_runner) {
        services.program_runner = std::move(options.program_runner);
        services.open_address = options.open_address ? std::move(options.open_address)
                                                     : [](const std::string&) { return true; };
        services.results_dir = results_dir();
        services.report_program = options.report_program.value_or(settings.path() / "trivane-report");
        if (!options.report_program) replace_file(*services.report_program, "");
    }
    if (options.fallback_log_dir) {
        services.fallback_log_dir = [dir = *options.fallback_log_dir] { return std::optional(dir); };
    }
    if (options.levels) services.level_manager = std::move(options.levels);
    if (options.clock) services.clock = std::move(options.clock);
    services.is_web = options.web || options.overlay;
    if (options.overlay) {
        page_ = std::make_shared<FakeHostPage>();
        services.host_page = page_;
        storage_ = std::make_shared<FakeLogStorage>();
        services.log_storage = storage_;
    }
    if (options.native_loop) {
        services_ = std::move(services);
    } else {
        if (options.make_game) {
            game_ = options.make_game(std::move(services));
        } else if (options.settings) {
            game_ = std::make_unique<ChoiceGame>(*options.settings, std::move(services));
        } else {
            game_ = std::make_unique<Game>(std::move(services), launch_);
        }
        if (options.icon_directory) game_->icon_directory = options.icon_directory;
        // Tests press at surface points: a window of the surface's own size shows it unscaled
        // (the first window fits the test display, which is smaller).
        if (!options.first_window) SDL_SetWindowSize(game_->window, game_->screen->w, game_->screen->h);
        if (options.overlay) apply_web_dom_overlay(*game_);
    }
    drain_events();
}

GameHarness::~GameHarness() {
    game_.reset();
    services_.reset();
    drain_events();
    load_screen_constants(1440, 900);
}

ChoiceGame& GameHarness::game() {
    if (!game_) throw std::logic_error("the harness built no game");
    return *game_;
}

FakeHostPage& GameHarness::page() {
    if (!page_) throw std::logic_error("the harness has no page without the overlay");
    return *page_;
}

FakeLogStorage& GameHarness::storage() {
    if (!storage_) throw std::logic_error("the harness has no log storage without the overlay");
    return *storage_;
}

std::filesystem::path GameHarness::session_file() const { return logs.path() / "zemmik_69_trivane_sessions.csv"; }

std::vector<std::vector<std::string>> GameHarness::session_rows() const { return read_session_rows(session_file()); }

bool GameHarness::frames(int count) {
    bool running = true;
    for (int i = 0; i < count; ++i) running = game().run_frame() && running;
    return running;
}

void GameHarness::click_option(int option_index) {
    const Rect& rect = game().option_rects.at(static_cast<std::size_t>(option_index));
    // A deliberate answer: the player has looked at the card, past the guard on double presses.
    advance_event_clock(PRESS_GUARD_MS);
    push_click(rect.centerx(), rect.centery());
    frames();
}

void GameHarness::wait_out_feedback() {
    while (game().state == GAME_STATES::FEEDBACK) frames();
}

void GameHarness::answer_by_click(int option_index) {
    click_option(option_index);
    wait_out_feedback();
}

int GameHarness::correct_index() { return game().level_manager->get_current_trial()->correct_index; }

void GameHarness::act(const std::string& action) {
    page().push_action(action);
    frames();
}

const std::string& GameHarness::payload() { return page().states.back(); }

const OverlayCapture& GameHarness::capture() {
    WebDomOverlay* overlay = installed_web_dom_overlay(game());
    if (overlay == nullptr) throw std::logic_error("no overlay installed");
    return *overlay->_kelvo_overlay_capture;
}

int GameHarness::run_native() {
    if (!services_) throw std::logic_error("run_native needs native_loop, and runs once");
    GameServices services = std::move(*services_);
    services_.reset();
    return run_native_game(std::move(services), launch_);
}
