// The 메인으로 dialog in the flow: opened over a level by 메인으로, closed by 계속하기 (or Esc)
// with nothing recorded, the level left by 그만하기 as Esc leaves it.
#include "game/flow/game_flow.h"

#include "game/flow/leave_dialog.h"

void GameFlow::ask_to_leave() { f_.leave_dialog = LeaveChoice::KeepPlaying; }

void GameFlow::leave_dialog_key(FlowKey key) {
    switch (key) {
    case FlowKey::Back: take_leave_choice(LeaveChoice::KeepPlaying); break;
    case FlowKey::Confirm: take_leave_choice(*f_.leave_dialog); break;
    // The buttons stand side by side: left is 계속하기, right is 그만하기.
    case FlowKey::Left: f_.leave_dialog = LeaveChoice::KeepPlaying; break;
    case FlowKey::Right: f_.leave_dialog = LeaveChoice::Stop; break;
    case FlowKey::Up:
    case FlowKey::Down:
    case FlowKey::Tab: f_.leave_dialog = other_leave_choice(*f_.leave_dialog); break;
    case FlowKey::Guide:
    case FlowKey::Results:
    case FlowKey::Settings:
    case FlowKey::PageUp:
    case FlowKey::PageDown:
    case FlowKey::Home:
    case FlowKey::End: break;
    }
}

void GameFlow::take_leave_choice(LeaveChoice choice) {
    f_.leave_dialog.reset();
    if (choice == LeaveChoice::Stop) {
        leave_level();
        return;
    }
    // The card's time runs from its showing again, so the time in the dialog is no thinking time.
    if (answers_on_screen() && listener_ != nullptr) listener_->trial_prepared();
}

bool GameFlow::leave_dialog_action(std::string_view action) {
    if (action == "keep-playing" || action == "menu") {
        take_leave_choice(LeaveChoice::KeepPlaying);
        return true;
    }
    if (action == "stop") {
        take_leave_choice(LeaveChoice::Stop);
        return true;
    }
    return false;
}
