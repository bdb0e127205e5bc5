#include "support/game_fixture.h"

#include <fstream>
#include <random>
#include <sstream>

#include "game/constants.h"
#include "game/levels.h"

TempDir::TempDir() {
    std::random_device device;
    path_ = std::filesystem::temp_directory_path() / ("trivane-test-" + std::to_string(device()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::vector<std::string>> read_session_rows(const std::filesystem::path& file) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(read_file(file));
    std::string line;
    bool header = true;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> fields;
        std::istringstream parts(line);
        std::string field;
        while (std::getline(parts, field, ',')) fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

void push_key(SDL_Keycode key, bool repeat) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}

void push_click(int x, int y, Uint8 button, Uint32 which) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.which = which;
    event.button.button = button;
    event.button.state = SDL_PRESSED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void push_finger(float x, float y) {
    SDL_Event event{};
    event.type = SDL_FINGERDOWN;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.pressure = 1.0f;
    SDL_PushEvent(&event);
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

GameServices test_services(const std::filesystem::path& log_dir, std::uint64_t seed) {
    GameServices services;
    services.clock = std::make_unique<NoWaitFrameClock>();
    services.level_manager = std::make_unique<LevelManager>(std::make_shared<EngineRandomSource>(seed));
    services.log_dir = log_dir;
    services.web_platform = false;
    return services;
}

GameHarness::GameHarness(int width, int height, std::uint64_t seed, std::unique_ptr<LevelProvider> levels) {
    load_screen_constants(width, height);
    GameServices services = test_services(logs.path(), seed);
    if (levels) services.level_manager = std::move(levels);
    game_ = std::make_unique<Game>(std::move(services));
    drain_events();
}

GameHarness::~GameHarness() {
    game_.reset();
    drain_events();
    load_screen_constants(1440, 900);
}

std::filesystem::path GameHarness::session_file() const { return logs.path() / "zemmik_69_trivane_sessions.csv"; }

bool GameHarness::frames(int count) {
    bool running = true;
    for (int i = 0; i < count; ++i) running = game_->run_frame() && running;
    return running;
}

void GameHarness::answer_by_click(int option_index) {
    const Rect& rect = game_->option_rects.at(static_cast<std::size_t>(option_index));
    push_click(rect.centerx(), rect.centery());
    frames();
    while (game_->state == GAME_STATES::FEEDBACK) frames();
}

int GameHarness::correct_index() { return game_->level_manager->get_current_trial()->correct_index; }
