// The chooser's 이용자 고치기: the list of every player to pick one from, and the form that renames
// a player or hides one from the list (and shows them again). The code never changes, so every
// record stays with it.
#include "game/flow/player_chooser.h"

#include <algorithm>

#include "game/content/language.h"

namespace {

constexpr int FORM_BOTTOM_Y = 580;
constexpr int FORM_BUTTON_HEIGHT = 96;

}  // namespace

void PlayerChooser::open_manage() {
    mode_ = ChooserMode::Manage;
    page_ = 0;
    focus_ = 0;
}

void PlayerChooser::open_edit(int player) {
    mode_ = ChooserMode::Edit;
    editing_ = player;
    nickname_ = players_[static_cast<std::size_t>(player)].nickname;
    // The field first: what is typed goes there, and Enter takes it.
    focus_ = 0;
}

std::vector<ChooserButton> PlayerChooser::edit_buttons(int width) const {
    const int cx = width / 2;
    const bool hidden = players_[static_cast<std::size_t>(editing_)].hidden;
    return {{ChooserAction::Nickname, place_rect(std::min(720, width - 160), 100, Anchor::MidTop, cx, 300),
             std::string(fixed_text("nickname_label")), -1},
            {ChooserAction::Accept, place_rect(520, 110, Anchor::MidTop, cx, 440),
             std::string(fixed_text("rename_player")), -1},
            {hidden ? ChooserAction::Show : ChooserAction::Hide,
             place_rect(420, FORM_BUTTON_HEIGHT, Anchor::TopRight, cx - 20, FORM_BOTTOM_Y),
             std::string(hidden ? fixed_text("show_player") : fixed_text("hide_player")), -1},
            {ChooserAction::Cancel, place_rect(300, FORM_BUTTON_HEIGHT, Anchor::TopLeft, cx + 20, FORM_BOTTOM_Y),
             std::string(fixed_text("new_player_back")), -1}};
}

ChooserOutcome PlayerChooser::rename_player() {
    PlayerEntry& player = players_[static_cast<std::size_t>(editing_)];
    const std::string nickname = clean_nickname(nickname_);
    const bool changed = nickname != player.nickname;
    player.nickname = nickname;
    close_edit();
    return {std::nullopt, changed};
}

ChooserOutcome PlayerChooser::set_hidden(bool hidden) {
    players_[static_cast<std::size_t>(editing_)].hidden = hidden;
    close_edit();
    return {std::nullopt, true};
}

void PlayerChooser::close_edit() {
    const int edited = editing_;
    mode_ = ChooserMode::Manage;
    editing_ = -1;
    nickname_.clear();
    // Every player is on 이용자 고치기, so the one just changed is found on its page.
    const std::vector<int> listed = listed_players();
    const auto place = static_cast<int>(std::find(listed.begin(), listed.end(), edited) - listed.begin());
    page_ = place / CHOOSER_PAGE_SIZE;
    focus_ = place % CHOOSER_PAGE_SIZE;
}
