// Trivane in the browser: fix the screen size, build the game, print the banner, then run one
// frame per animation frame of the page, and a few a second while the screen stands still.
#include <memory>
#include <string>
#include <utility>

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/console.h>

#include "game/browser/canvas_presenter.h"
#include "game/browser/host_page_emscripten.h"
#include "game/browser/web_dom_overlay.h"
#include "game/content/constants.h"
#include "game/game.h"
#include "game/platform/platform_utils.h"
#include "shared/device_id.h"

namespace {

std::unique_ptr<Game> web_game;
FramePacer frame_pacer;
FrameRest frame_rest;

void stop_web_game() {
    emscripten_cancel_main_loop();
    frame_rest = FrameRest{};
    if (web_game) {
        web_game->stop_session_quietly();
        web_game.reset();
    }
    release_media_library();
}

// Back to one frame per animation frame, with the steps counted afresh from the next one.
void run_every_animation_frame() {
    frame_pacer = FramePacer{};
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

// One callback of the loop: at most one frame, then control goes back to the page. The
// display sets how often it comes; the game steps at FPS by the time that has passed, so the
// frame-counting timers last as long on a 75, 90 or 144 Hz display as on a 60 Hz one. While the
// loop rests, no timer runs and each callback is one step.
void run_web_frame() {
    const int steps = frame_rest.resting() ? 1 : frame_pacer.steps_due(emscripten_get_now(), FPS);
    if (steps == 0) return;

    bool running = false;
    try {
        running = web_game->run_frame(steps);
    } catch (...) {
        running = false;
    }
    if (!running) {
        stop_web_game();
        return;
    }
    switch (frame_rest.after_frame(web_game->frame_quiet())) {
    case FrameRest::Change::Rest:
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, FrameRest::REST_INTERVAL_MS);
        break;
    case FrameRest::Change::Wake: run_every_animation_frame(); break;
    case FrameRest::Change::Stay: break;
    }
}

// Every input the page takes, whichever element it goes to, wakes a resting loop before the
// game's own handlers queue it, so the frame that answers it comes with the next animation
// frame, as when the loop never rested.
EM_JS(void, wake_loop_on_input, (), {
    const types = ["keydown", "keyup", "pointerdown", "pointerup", "pointermove", "mousedown", "mouseup",
                   "mousemove", "touchstart", "touchmove", "touchend", "wheel", "click", "focusin", "resize",
                   "visibilitychange", "pageshow"];
    for (const type of types) {
        window.addEventListener(type, () => _trivane_wake(), {capture: true, passive: true});
    }
});

// The page takes the game's facts (its surface size, log files, palette) before the first screen.
EM_JS(void, tell_page_game_built, (), {
    if (typeof Module.gameBuilt === "function") Module.gameBuilt();
});

// Builds the game on the page and the storage and installs the browser overlay; false when that
// failed (everything is then released again).
bool build_web_game(std::shared_ptr<LogStorage> storage) {
    try {
        GameServices services;
        services.is_web = true;
        services.host_page = std::make_shared<EmscriptenHostPage>();
        services.log_storage = std::move(storage);
        std::shared_ptr<HostPage> page = services.host_page;
        web_game = std::make_unique<Game>(std::move(services));
        web_game->game_window.presenter = std::make_shared<CanvasPresenter>(std::move(page));
        apply_web_dom_overlay(*web_game);
        return true;
    } catch (...) {
        stop_web_game();
        return false;
    }
}

bool logs_loaded = false;

// The frames, which take input and may write the logs, start once both the game is built and
// the saved logs are back in place. The first screen is drawn as soon as the game is built.
void start_frames_when_ready() {
    if (!web_game || !logs_loaded) return;
    wake_loop_on_input();
    emscripten_set_main_loop(run_web_frame, 0, 0);
}

}  // namespace

// The page is going away for good (pagehide, not into the back/forward cache): the open session
// ends now, as on a closed window, so that its row is written while the page can still copy it
// to localStorage. This is the one place where a closing page ends it.
extern "C" EMSCRIPTEN_KEEPALIVE void trivane_end_session_now() {
    if (web_game) web_game->stop_session_quietly();
}

// Input came: a resting loop runs every animation frame again, starting with the next one.
extern "C" EMSCRIPTEN_KEEPALIVE void trivane_wake() {
    if (!web_game || !frame_rest.wake()) return;
    // A pause and resume drops the rest's pending callback and schedules the next frame now.
    emscripten_pause_main_loop();
    run_every_animation_frame();
    emscripten_resume_main_loop();
}

// The browser's entry: builds the game and starts its frames, which the page then runs one per
// animation frame, yielding to it between frames.
void run_web() {
    // Keys reach the game only while the canvas has the focus, so the page's own buttons keep
    // theirs. (The game's window sets the finger/mouse hints, as natively.)
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");

    // The session file lies in browser storage. Loading it runs while the game is built and its
    // first screen drawn; the frames, which take input and may write to it, start only when it
    // is in place, and so does the row of a session that a closed or crashed tab left open. A
    // press on the first screen waits in the page's queue until then.
    const auto storage = std::make_shared<BrowserLogStorage>();
    storage->load(game_log_dir(), [] {
        logs_loaded = true;
        // Made only once the kept files are back, so a kept id is found rather than replaced; a new
        // one is stored with the first rows, as every file of the folder is at each save.
        try {
            load_or_create_device_id(game_log_dir());
        } catch (...) {
        }
        if (web_game) {
            web_game->recording.recover_left_session();
            // The kept trial logs tell now where the last session stopped.
            web_game->flow.refresh_resume();
        }
        start_frames_when_ready();
    });
    if (!build_web_game(storage)) return;
    tell_page_game_built();
    if (!logs_loaded) {
        try {
            web_game->draw_frame();
        } catch (...) {
        }
    }
    start_frames_when_ready();
}

int main(int, char**) {
    const auto [width, height] = get_optimal_screen_size();
    load_screen_constants(width, height);
    run_web();
    // The banner once the first screen is drawn, which does not wait for it; one console
    // message, as through stdout each line would be a message of its own.
    std::string banner = banner_text();
    if (!banner.empty() && banner.back() == '\n') banner.pop_back();
    emscripten_console_log(banner.c_str());
    return 0;
}
