// The flow's 이어서 하기: the level to take up again, asked whenever the start screen shows, and the
// new session that starts there.
#include "game/flow/game_flow.h"

#include <utility>

#include "game/content/constants.h"

void GameFlow::offer_resume(std::function<int()> level) {
    resume_level_ = std::move(level);
    refresh_resume();
}

void GameFlow::refresh_resume() {
    int level = 0;
    // Only the start screen offers it, never the chooser standing in its place.
    if (resume_level_ && f_.state == GameState::Menu && !f_.chooser_shown) {
        try {
            level = resume_level_();
        } catch (...) {
        }
    }
    f_.resume_level = level >= 2 && level <= TOTAL_LEVELS ? level : 0;
}

bool GameFlow::start_resumed_game() {
    // Asked again at the press: a mode or player changed on the page since the start screen showed
    // takes the offer away.
    refresh_resume();
    if (f_.resume_level == 0) return false;
    const int level = f_.resume_level;
    f_.resume_level = 0;
    clear_message();
    f_.total_score = 0;
    f_.total_trials = 0;
    start_level(level - 1);
    return true;
}
