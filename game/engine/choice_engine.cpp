#include "game/engine/choice_engine.h"

#include <SDL_ttf.h>

#include "game/content/levels.h"
#include "game/platform/platform_utils.h"
#include "game/platform/pointer_position.h"
#include "shared/event_time.h"

namespace {

std::optional<FlowKey> flow_key_of(const SDL_Keysym& key) {
    // I, R and S by their place on the keyboard, so any layout or input mode (Korean's ㅑ, ㄱ, ㄴ) takes them.
    if (key.scancode == SDL_SCANCODE_I) return FlowKey::Guide;
    if (key.scancode == SDL_SCANCODE_R) return FlowKey::Results;
    if (key.scancode == SDL_SCANCODE_S) return FlowKey::Settings;
    switch (key.sym) {
    case SDLK_ESCAPE: return FlowKey::Back;
    case SDLK_SPACE:
    case SDLK_RETURN: return FlowKey::Confirm;
    case SDLK_LEFT: return FlowKey::Left;
    case SDLK_RIGHT: return FlowKey::Right;
    case SDLK_UP: return FlowKey::Up;
    case SDLK_DOWN: return FlowKey::Down;
    case SDLK_PAGEUP: return FlowKey::PageUp;
    case SDLK_PAGEDOWN: return FlowKey::PageDown;
    case SDLK_HOME: return FlowKey::Home;
    case SDLK_END: return FlowKey::End;
    case SDLK_TAB: return FlowKey::Tab;
    default: return std::nullopt;
    }
}

}  // namespace

ChoiceGame::ChoiceGame(GameSettings game_settings, GameServices services)
    : settings(std::move(game_settings)),
      is_web(services.is_web),
      event_clock(services.event_clock ? std::move(services.event_clock) : [] { return SDL_GetTicks64(); }),
      host_page(std::move(services.host_page)),
      log_storage(std::move(services.log_storage)),
      game_window(settings.CAPTION),
      window(game_window.window),
      screen(game_window.screen),
      clock(services.clock ? std::move(services.clock) : std::make_unique<SdlFrameClock>()),
      level_manager(services.level_manager ? std::move(services.level_manager) : std::make_unique<LevelManager>()),
      ui_renderer(std::make_unique<UIRenderer>(screen, language_manager)),
      recording(settings.SESSION_NAME, std::move(services.log_dir), std::move(services.session_clock),
                log_storage.get(), std::move(services.fallback_log_dir)),
      flow(*level_manager, language_manager, settings.OPTION_COLUMNS, is_web, &recording) {
    // The renderer of the moment: the browser's overlay puts its own in place.
    flow.set_guide_extent([this] {
        return GameFlow::GuideExtent{ui_renderer->guide_last_offset(), ui_renderer->guide_page_lines()};
    });
    // A touch player has no Esc: a touch screen's levels show a 메인으로 (the page has its own).
    if (!is_web && SDL_GetNumTouchDevices() > 0) flow.show_leave_button();
    if (const auto& folder = recording.rows_saved_elsewhere()) show_rows_saved_elsewhere(*folder);
}

void ChoiceGame::show_rows_saved_elsewhere(const std::filesystem::path& folder) {
    const std::u8string name = folder.u8string();
    flow.set_start_note(language_manager.get_text("rows_saved_elsewhere") + "\n" + std::string(name.begin(), name.end()));
}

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
                presented_frame_ = false;
                if (!is_web) presents_after_window_change_ = 2;
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat != 0) break;
            if (flow.takes_text() && (event.key.keysym.sym == SDLK_SPACE || event.key.keysym.sym == SDLK_BACKSPACE)) {
                // While a nickname is typed, Space is a space (it comes as text) and Backspace erases.
                if (event.key.keysym.sym == SDLK_BACKSPACE) flow.erase_text();
            } else if (event.key.keysym.sym == SDLK_F11 && !is_web) {
                set_fullscreen(!game_window.fullscreen());
            } else {
                handle_key(event.key.keysym);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A mouse press that the platform made up from a finger press is that finger press
            // again, which arrives (or arrived) as a finger event of its own.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                if (const auto position = pointer_position(event)) {
                    flow.pointer_pressed(position->first, position->second, event_time(event.button.timestamp));
                }
            }
            break;
        case SDL_FINGERDOWN:
            if (const auto position = pointer_position(event)) {
                flow.pointer_pressed(position->first, position->second, event_time(event.tfinger.timestamp));
            }
            // A finger is a touch screen's, even one that the system did not list at the start;
            // its 메인으로 shows from now on, never under this press.
            if (!is_web) flow.show_leave_button();
            break;
        case SDL_TEXTINPUT:
            // Text that the keyboard or its input method (Korean too) has committed.
            flow.type_text(event.text.text);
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

std::optional<std::pair<int, int>> ChoiceGame::pointer_position(const SDL_Event& event) const {
    // In the browser the page knows where the canvas lies; natively the window shows the
    // surface scaled, and a press goes back through the same scaling.
    if (host_page) return get_touch_pos(event, screen, host_page.get());
    return game_window.press_position(event);
}

std::uint64_t ChoiceGame::event_time(std::uint32_t stamp) const { return widen_event_time(stamp, event_clock()); }

void ChoiceGame::handle_key(const SDL_Keysym& key) {
    if (const auto flow_key = flow_key_of(key)) flow.key(*flow_key);
}

void ChoiceGame::note_press(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: recording.note_press("keyboard", event_time(event.key.timestamp)); break;
    case SDL_MOUSEBUTTONDOWN:
        // A touch that the platform also delivers as a mouse press is still a touch.
        recording.note_press(event.button.which == SDL_TOUCH_MOUSEID ? "touch" : "mouse", event_time(event.button.timestamp));
        break;
    case SDL_FINGERDOWN: recording.note_press("touch", event_time(event.tfinger.timestamp)); break;
    default: recording.clear_press(); break;
    }
}

void ChoiceGame::set_fullscreen(bool on) {
    game_window.set_fullscreen(on);
    presented_frame_ = false;
}

void ChoiceGame::update() {
    flow.tick();
    // Rows that went to the fallback folder in this run are told as the start screen comes back.
    if (flow.fields().state == GameState::Menu) {
        if (const auto folder = recording.take_fallback_notice()) show_rows_saved_elsewhere(*folder);
        // Rows that no folder took wait in memory: the carer is told while the program still holds them.
        const bool unsaved = recording.has_unsaved();
        if (unsaved && !told_unsaved_) flow.set_start_note(language_manager.get_text("rows_not_saved"));
        told_unsaved_ = unsaved;
    }
}

bool ChoiceGame::run_frame(int steps) {
    const bool running = handle_events();
    if (frame_wrapper) {
        frame_wrapper->wrapped_update();
        for (int step = 1; step < steps; ++step) update();
    } else {
        for (int step = 0; step < steps; ++step) update();
    }
    draw_frame();
    // The first frame that shows a trial's answers is when that trial was shown.
    if (flow.answers_on_screen()) recording.trial_presented(event_clock());
    return running;
}

void ChoiceGame::draw_frame() {
    if (!frame_wrapper) {
        frame_changed_ = draw();
        return;
    }
    frame_wrapper->wrapped_draw();
    frame_changed_ = frame_wrapper->changed_last_frame();
}

void ChoiceGame::run() {
    bool running = true;
    while (running) {
        running = run_frame();
        clock->tick(FPS);
    }
}
