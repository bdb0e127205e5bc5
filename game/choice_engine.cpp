#include "game/choice_engine.h"

#include <SDL_ttf.h>

#include "game/levels.h"
#include "game/platform_utils.h"
#include "game/pointer_position.h"

namespace {

std::optional<FlowKey> flow_key_of(SDL_Keycode key) {
    switch (key) {
    case SDLK_i: return FlowKey::Guide;
    case SDLK_ESCAPE: return FlowKey::Back;
    case SDLK_SPACE:
    case SDLK_RETURN: return FlowKey::Confirm;
    case SDLK_LEFT: return FlowKey::Left;
    case SDLK_RIGHT: return FlowKey::Right;
    case SDLK_UP: return FlowKey::Up;
    case SDLK_DOWN: return FlowKey::Down;
    default: return std::nullopt;
    }
}

}  // namespace

ChoiceGame::ChoiceGame(GameSettings game_settings, GameServices services)
    : settings(std::move(game_settings)),
      is_web(services.web_platform),
      host_page(std::move(services.host_page)),
      game_window(settings.CAPTION),
      window(game_window.window),
      screen(game_window.screen),
      clock(services.clock ? std::move(services.clock) : std::make_unique<SdlFrameClock>()),
      level_manager(services.level_manager ? std::move(services.level_manager) : std::make_unique<LevelManager>()),
      ui_renderer(std::make_unique<UIRenderer>(screen, language_manager)),
      recording(settings.SESSION_NAME, std::move(services.log_dir), std::move(services.session_clock),
                host_page.get()),
      flow(*level_manager, language_manager, settings.OPTION_COLUMNS, is_web, &recording) {}

ChoiceGame::~ChoiceGame() {
    frame_wrapper.reset();
    recording.flush_pending();
    ui_renderer.reset();
    _font_cache.clear();
}

bool ChoiceGame::handle_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        note_press(event);
        switch (event.type) {
        case SDL_QUIT:
            flow.finish_session("stopped");
            return false;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                flow.finish_session("stopped");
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
            if (event.button.button == SDL_BUTTON_LEFT) {
                if (const auto position = get_touch_pos(event, screen, host_page.get())) {
                    flow.pointer_pressed(position->first, position->second);
                }
            }
            break;
        case SDL_FINGERDOWN:
            if (const auto position = get_touch_pos(event, screen, host_page.get())) {
                flow.pointer_pressed(position->first, position->second);
            }
            break;
        case SDL_MOUSEWHEEL:
            flow.scroll_guide(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -static_cast<long long>(event.wheel.y)
                                                                              : event.wheel.y);
            break;
        default:
            break;
        }
    }
    recording.clear_press();
    return true;
}

void ChoiceGame::handle_key(SDL_Keycode key) {
    if (const auto flow_key = flow_key_of(key)) flow.key(*flow_key);
}

void ChoiceGame::note_press(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: recording.note_press("keyboard", event.key.timestamp); break;
    case SDL_MOUSEBUTTONDOWN:
        // A touch that the platform also delivers as a mouse press is still a touch.
        recording.note_press(event.button.which == SDL_TOUCH_MOUSEID ? "touch" : "mouse", event.button.timestamp);
        break;
    case SDL_FINGERDOWN: recording.note_press("touch", event.tfinger.timestamp); break;
    default: recording.clear_press(); break;
    }
}

void ChoiceGame::update() { flow.tick(); }

bool ChoiceGame::run_frame() {
    const bool running = handle_events();
    if (frame_wrapper) {
        frame_wrapper->wrapped_update();
        frame_wrapper->wrapped_draw();
    } else {
        update();
        draw();
    }
    // The first frame that shows a trial's answers is when that trial was shown.
    if (flow.answers_on_screen()) recording.trial_presented(SDL_GetTicks64());
    return running;
}

void ChoiceGame::run() {
    bool running = true;
    while (running) {
        running = run_frame();
        clock->tick(FPS);
    }
}
