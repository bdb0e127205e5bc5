#include "game/choice_engine.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include <SDL_ttf.h>

#include "game/levels.h"
#include "game/platform_utils.h"
#include "game/pointer_position.h"
#include "shared/keyboard_nav.h"

namespace {

std::optional<ArrowKey> arrow_of(SDL_Keycode key) {
    switch (key) {
    case SDLK_LEFT: return ArrowKey::Left;
    case SDLK_RIGHT: return ArrowKey::Right;
    case SDLK_UP: return ArrowKey::Up;
    case SDLK_DOWN: return ArrowKey::Down;
    default: return std::nullopt;
    }
}

// In the browser the log files live in memory until the page saves them; a failed save is
// left for the next one.
void persist_page_logs(HostPage* page) {
    if (page == nullptr) return;
    try {
        page->persist_logs();
    } catch (...) {
    }
}

}  // namespace

ChoiceGame::ChoiceGame(GameSettings game_settings, GameServices services)
    : settings(std::move(game_settings)), is_web(services.web_platform), host_page(std::move(services.host_page)) {
    setup_sdl_environment();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_Init(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(SDL_GetError());
    }
    if (TTF_WasInit() == 0) TTF_Init();

    const Uint32 window_flags = IS_WEB_PLATFORM ? 0 : SDL_WINDOW_RESIZABLE;
    window = SDL_CreateWindow(settings.CAPTION.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH,
                              SCREEN_HEIGHT, window_flags);
    if (window == nullptr) throw std::runtime_error(SDL_GetError());
    SDL_SetWindowTitle(window, settings.CAPTION.c_str());
    // The game draws on a surface of its own at the start-up size and copies it to the window
    // to present, so a resized window never moves or rescales what is drawn.
    screen = SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, 32, SDL_PIXELFORMAT_XRGB8888);
    if (screen == nullptr) {
        SDL_DestroyWindow(window);
        throw std::runtime_error(SDL_GetError());
    }

    clock = services.clock ? std::move(services.clock) : std::make_unique<SdlFrameClock>();
    level_manager = services.level_manager ? std::move(services.level_manager) : std::make_unique<LevelManager>();
    ui_renderer = std::make_unique<UIRenderer>(screen, language_manager);
    feedback_color = COLORS.SUCCESS;
    session_logger = std::make_unique<SessionLogger>(settings.SESSION_NAME, services.log_dir,
                                                     std::move(services.session_clock));
    trial_logger = std::make_unique<TrialLogger>(settings.SESSION_NAME, session_logger->log_dir, TRIAL_LOG_COLUMNS());
}

ChoiceGame::~ChoiceGame() {
    frame_wrapper.reset();
    session_logger->flush_pending();
    ui_renderer.reset();
    _font_cache.clear();
    SDL_FreeSurface(screen);
    SDL_DestroyWindow(window);
}

bool ChoiceGame::level_study_active() const {
    return !study_screens.empty() && study_index < static_cast<int>(study_screens.size());
}

bool ChoiceGame::handle_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        _note_press(event);
        switch (event.type) {
        case SDL_QUIT:
            _finish_session("stopped");
            return false;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                _finish_session("stopped");
                return false;
            }
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESTORED) {
                presented_frame_key_.reset();
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat == 0) handle_key(event.key.keysym.sym);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) handle_pointer(get_touch_pos(event, screen, host_page.get()));
            break;
        case SDL_FINGERDOWN:
            handle_pointer(get_touch_pos(event, screen, host_page.get()));
            break;
        case SDL_MOUSEWHEEL:
            if (state == GAME_STATES::LICENSE) {
                const long long amount =
                    event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -static_cast<long long>(event.wheel.y)
                                                                     : event.wheel.y;
                license_scroll_offset =
                    static_cast<int>(std::clamp(license_scroll_offset - amount, 0LL, static_cast<long long>(INT_MAX)));
            }
            break;
        default:
            break;
        }
    }
    press_.reset();
    return true;
}

void ChoiceGame::handle_key(SDL_Keycode key) {
    const bool confirm = key == SDLK_SPACE || key == SDLK_RETURN;
    if (state == GAME_STATES::MENU) {
        if (key == SDLK_i) {
            state = GAME_STATES::LICENSE;
        } else if (confirm) {
            _start_new_game();
        }
    } else if (state == GAME_STATES::PLAYING) {
        if (key == SDLK_ESCAPE) {
            _finish_session("stopped");
            state = GAME_STATES::MENU;
        } else if (level_study_active()) {
            if (confirm) _advance_study();
        } else if (study_phase) {
            if (confirm) study_phase = false;
        } else if (const auto arrow = arrow_of(key)) {
            keyboard_focus_index = move_rect_focus(option_rects, keyboard_focus_index, *arrow);
        } else if (confirm) {
            _handle_choice(keyboard_focus_index);
        }
    } else if (state == GAME_STATES::FEEDBACK) {
        if (key == SDLK_ESCAPE) {
            _finish_session("stopped");
            state = GAME_STATES::MENU;
        }
    } else if (state == GAME_STATES::LEVEL_COMPLETE) {
        if (confirm) _go_next_level();
    } else if (state == GAME_STATES::GAME_COMPLETE) {
        if (confirm) state = GAME_STATES::MENU;
    } else if (state == GAME_STATES::LICENSE) {
        if (key == SDLK_ESCAPE) state = GAME_STATES::MENU;
    }
}

void ChoiceGame::handle_pointer(std::optional<std::pair<int, int>> position) {
    if (position) _pointer_pressed(*position);
}

void ChoiceGame::_pointer_pressed(std::pair<int, int> pointer_pos) {
    if (state == GAME_STATES::MENU) {
        _start_new_game();
    } else if (state == GAME_STATES::PLAYING) {
        if (level_study_active()) {
            _advance_study();
        } else if (study_phase) {
            study_phase = false;
        } else {
            const auto hit = std::find_if(option_rects.begin(), option_rects.end(), [&](const Rect& rect) {
                return rect.contains(pointer_pos.first, pointer_pos.second);
            });
            if (hit != option_rects.end()) _handle_choice(static_cast<int>(hit - option_rects.begin()));
        }
    } else if (state == GAME_STATES::LEVEL_COMPLETE) {
        _go_next_level();
    } else if (state == GAME_STATES::GAME_COMPLETE || state == GAME_STATES::LICENSE) {
        state = GAME_STATES::MENU;
    }
}

void ChoiceGame::update() {
    if (feedback_timer > 0) {
        --feedback_timer;
        if (feedback_timer == 0 && state == GAME_STATES::FEEDBACK) _advance_after_feedback();
    }
}

bool ChoiceGame::run_frame() {
    const bool running = handle_events();
    if (frame_wrapper) {
        frame_wrapper->wrapped_update();
        frame_wrapper->wrapped_draw();
    } else {
        update();
        draw();
    }
    return running;
}

void ChoiceGame::run() {
    bool running = true;
    while (running) {
        running = run_frame();
        clock->tick(FPS);
    }
}

void ChoiceGame::start_level(int level_index) {
    _ensure_session_started();
    level_manager->start_level(level_index);
    study_screens = level_manager->study_screens();
    study_index = 0;
    _prepare_trial();
}

void ChoiceGame::_prepare_trial() {
    const Trial* trial = level_manager->get_current_trial();
    _layout(trial ? static_cast<int>(trial->options.size()) : 0);
    keyboard_focus_index = 0;
    study_phase = trial != nullptr && !trial->study_text.empty();
    state = GAME_STATES::PLAYING;
    trial_shown_at_.reset();
}

void ChoiceGame::_layout(int option_count) {
    const int board_width = std::min(1120, SCREEN_WIDTH - 80);
    const int board_x = (SCREEN_WIDTH - board_width) / 2;
    const int columns = std::max(1, settings.OPTION_COLUMNS);
    const int rows = std::max(1, (option_count + columns - 1) / columns);

    const Trial* trial = level_manager->get_current_trial();
    const std::string prompt = trial ? trial->prompt : std::string();
    const auto lines = static_cast<int>(std::count(prompt.begin(), prompt.end(), '\n')) + 1;
    const bool tall = lines > 4;
    const int max_button = tall ? 96 : 126;
    const int max_board = tall ? 460 : 380;

    const int space = SCREEN_HEIGHT - 130 - 26 - 40;
    int button_height = (space - 170 - 24 * (rows - 1)) / rows;
    button_height = std::max(60, std::min(max_button, button_height));
    const int buttons_height = rows * button_height + 24 * (rows - 1);
    const int board_height = std::max(170, std::min(max_board, space - buttons_height));

    board_rect = Rect{board_x, 130, board_width, board_height};
    prompt_rect = Rect{board_x + 28, 150, board_width - 56, board_height - 40};

    const int button_width = (board_width - 24 * (columns - 1)) / columns;
    const int top = board_rect->bottom() + 26;
    option_rects.clear();
    for (int index = 0; index < option_count; ++index) {
        const int row = index / columns;
        const int column = index % columns;
        option_rects.push_back(Rect{board_x + column * (button_width + 24), top + row * (button_height + 24),
                                    button_width, button_height});
    }
}

void ChoiceGame::_handle_choice(int option_index) {
    if (state != GAME_STATES::PLAYING || study_phase || level_study_active()) return;
    if (option_index < 0 || option_index >= static_cast<int>(option_rects.size())) return;
    const bool correct = level_manager->check_answer(option_index);
    total_trials += 1;
    if (correct) {
        total_score += 1;
        session_logger->increment("correct_actions");
        _set_feedback("correct", COLORS.SUCCESS);
    } else {
        session_logger->increment("wrong_actions");
        _set_feedback("wrong", COLORS.ERROR);
    }
    session_logger->set_metric("score", total_score);
    _log_trial(option_index, correct);
    state = GAME_STATES::FEEDBACK;
}

void ChoiceGame::_set_feedback(const std::string& message_key, Color color) {
    feedback_text = language_manager.get_text(message_key);
    feedback_color = color;
    feedback_timer = is_web ? std::min(FEEDBACK_DURATION, FPS) : FEEDBACK_DURATION;
}

void ChoiceGame::_advance_after_feedback() {
    if (level_manager->next_trial()) {
        _prepare_trial();
        return;
    }
    const LevelInfo info = level_manager->get_level_info();
    summary_lines = {"이번 단계 점수 " + std::to_string(info.score) + " / " + std::to_string(info.total_questions)};
    if (level_manager->is_last_level()) {
        state = GAME_STATES::GAME_COMPLETE;
        _finish_session("completed");
    } else {
        state = GAME_STATES::LEVEL_COMPLETE;
    }
}

void ChoiceGame::_start_new_game() {
    total_score = 0;
    total_trials = 0;
    start_level(0);
}

void ChoiceGame::_go_next_level() {
    level_manager->next_level();
    start_level(level_manager->current_level_index());
}

void ChoiceGame::_ensure_session_started() {
    if (session_active) return;
    session_logger->start(language_manager.get_current_language());
    session_active = true;
    trial_logger->start_session(session_logger->started_at.value_or(LocalDateTime{}));
    trial_recorder.reset();
}

void ChoiceGame::_finish_session(const std::string& status) {
    if (!session_active) return;
    session_logger->finish(status);
    session_active = false;
    trial_logger->end_session();
    persist_page_logs(host_page.get());
}

void ChoiceGame::_advance_study() { study_index += 1; }

void ChoiceGame::_note_press(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: press_ = Press{"keyboard", event.key.timestamp}; break;
    case SDL_MOUSEBUTTONDOWN:
        // A touch that the platform also delivers as a mouse press is still a touch.
        press_ = Press{event.button.which == SDL_TOUCH_MOUSEID ? "touch" : "mouse", event.button.timestamp};
        break;
    case SDL_FINGERDOWN: press_ = Press{"touch", event.tfinger.timestamp}; break;
    default: press_.reset(); break;
    }
}

void ChoiceGame::_note_trial_shown() {
    if (trial_shown_at_ || state != GAME_STATES::PLAYING || study_phase || level_study_active()) return;
    trial_shown_at_ = SDL_GetTicks64();
}

void ChoiceGame::_log_trial(int option_index, bool correct) {
    const Trial* trial = level_manager->get_current_trial();
    if (trial == nullptr || !trial_logger->active()) return;
    std::optional<long long> rt_ms;
    std::string input;
    if (press_) {
        input = press_->input;
        // Event times are SDL_GetTicks() cut to 32 bits; the difference survives its wrap. A
        // press made before the answers were on the screen has no response time.
        if (trial_shown_at_) {
            const auto elapsed = static_cast<Sint32>(press_->timestamp - static_cast<Uint32>(*trial_shown_at_));
            if (elapsed >= 0) rt_ms = elapsed;
        }
    }
    trial_logger->log(trial_log_fields(trial_recorder.record(*trial, level_manager->get_level_info(), option_index,
                                                             correct, rt_ms, input)));
    persist_page_logs(host_page.get());
}
