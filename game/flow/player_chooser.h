#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/keyboard_nav.h"
#include "shared/rect.h"

// One player of this device: the code that the logs carry and a nickname that stays here.
struct PlayerEntry {
    // The player's code (see player_code).
    std::string code;
    // A name the carers know the player by; may be empty.
    std::string nickname;
    // Kept off the chooser's list (the code and every record stay); shown again from 이용자 고치기.
    bool hidden = false;

    bool operator==(const PlayerEntry&) const = default;
};

// Players on one page of the chooser.
inline constexpr int CHOOSER_PAGE_SIZE = 6;
// How many characters a suggested code has.
inline constexpr std::size_t SUGGESTED_CODE_LENGTH = 4;
// The longest nickname, in characters.
inline constexpr std::size_t MAX_NICKNAME_LENGTH = 16;
// The characters of suggested codes: none that is read as another (0/O, 1/I/L, 2/Z, 5/S, 8/B).
inline constexpr std::string_view SUGGESTED_CODE_ALPHABET = "34679ACDEFGHJKMNPQRTUVWXY";

// "A7K2 (김 할머니)", or the code alone without a nickname.
std::string player_label(const PlayerEntry& player);
// A code of SUGGESTED_CODE_LENGTH characters drawn with `draw`, none of `taken`'s codes.
std::string suggested_code(const std::function<std::uint32_t()>& draw, const std::vector<PlayerEntry>& taken);
// The nickname as it is kept: control characters and malformed bytes left out, cut to
// MAX_NICKNAME_LENGTH characters, spaces at its ends trimmed.
std::string clean_nickname(std::string_view text);

// The start screen's 이용자 바꾸기 button, under the line that says who plays.
Rect change_player_button_rect(int width);

// What the chooser shows: the players to choose from, the new player's form, every player to
// pick one to change (이용자 고치기), or the form that changes one player.
enum class ChooserMode { List, NewPlayer, Manage, Edit };

// What a button of the chooser does.
enum class ChooserAction { Player, Previous, Next, NewPlayer, Nickname, Accept, Cancel, Manage, Hide, Show };

// One button of the chooser's screen.
struct ChooserButton {
    // What a press on it does.
    ChooserAction action = ChooserAction::Player;
    // Where it stands on the surface.
    Rect rect;
    // Its text.
    std::string label;
    // The player's place in the list, for a player's button; else -1.
    int player = -1;
    // A hidden player's button on 이용자 고치기, drawn grey beside its word.
    bool hidden_player = false;

    bool operator==(const ChooserButton&) const = default;
};

// What the chooser's screen shows in one frame.
struct ChooserView {
    // The list, a form, or the players to change.
    ChooserMode mode = ChooserMode::List;
    // The line under the heading: the page number, the form's code, or a note on an empty list.
    std::string line;
    // The buttons on show and the one that the focus ring is on.
    std::vector<ChooserButton> buttons;
    int focus = 0;
    // Whether the ring shows: on the list only once a key is used, so none looks chosen.
    bool focus_shown = false;
    // The nickname typed so far in a form.
    std::string nickname;
    // A line for the carer about a code that was given but refused; empty for none.
    std::string notice;

    bool operator==(const ChooserView&) const = default;
};

// The chooser's one step: the player chosen (then the chooser closes) and whether the device's
// list changed, so that it is kept.
struct ChooserOutcome {
    // The player who plays now, when the press chose one.
    std::optional<PlayerEntry> chosen;
    // A player joined the list, was renamed, hidden or shown again.
    bool list_changed = false;
};

// The player chooser: this device's players in pages of large buttons, a form for a new one
// with a suggested code, and 이용자 고치기, where a carer renames a player or hides one from the
// list. It decides what a key, a press or typed text does; it keeps nothing.
class PlayerChooser {
public:
    // The device's players and the draws that suggest new codes.
    PlayerChooser(std::vector<PlayerEntry> players, std::function<std::uint32_t()> draw);

    // The device's players, hidden ones too, in the order they joined.
    const std::vector<PlayerEntry>& players() const { return players_; }
    // Whether a form with the nickname field shows, which takes typed text.
    bool takes_text() const { return mode_ == ChooserMode::NewPlayer || mode_ == ChooserMode::Edit; }
    // The screen as it shows now on a surface of this size.
    ChooserView view(int width, int height) const;

    // Shows the list again from its first page, the first player's button in focus, no ring.
    void reset();
    // An arrow key moves the focus ring and shows it: left and right to the button before or
    // after, up and down to the nearest button that way.
    void move_focus(ArrowKey key, int width, int height);
    // Space or Enter: takes the button that the ring is on; on the list, before a key has shown
    // the ring, it only shows it, so a key leaned on picks no one. In the form Enter takes the
    // code with the nickname typed, wherever the ring is but on 돌아가기; in a player's form, from
    // the field, it takes the nickname typed.
    ChooserOutcome confirm(int width, int height);
    // A press at a surface point: the button under it is taken and gets the focus, no ring.
    ChooserOutcome press(int x, int y, int width, int height);
    // Page Up/Down: the page before or after, when there is one, with the ring shown.
    void turn_page(int step);
    // Esc: the new player's form and 이용자 고치기 go back to the list, a player's form to
    // 이용자 고치기; on the list nothing happens.
    void back();
    // Typed text joins a form's nickname (up to its longest).
    void type(std::string_view text);
    // Backspace takes the nickname's last character away.
    void erase();

private:
    // The buttons of the list's page or of the form, laid out on the surface.
    std::vector<ChooserButton> buttons(int width, int height) const;
    // Does what the button does.
    ChooserOutcome take(const ChooserButton& button);
    // The form's code joins the list with the nickname typed, and is chosen.
    ChooserOutcome take_code();
    // 이용자 고치기 on its first page.
    void open_manage();
    // The form that changes the player at this place in the list, their nickname in its field.
    void open_edit(int player);
    // The player in the form takes the nickname typed, or is hidden or shown again; then back to
    // 이용자 고치기 with the focus on them.
    ChooserOutcome rename_player();
    ChooserOutcome set_hidden(bool hidden);
    // Back from a player's form to 이용자 고치기, the focus on that player.
    void close_edit();
    // The places in the list of the players whose buttons the mode shows: on the list those not
    // hidden, in 이용자 고치기 every one.
    std::vector<int> listed_players() const;
    // The players' grid of the page on show and its bottom row around `middle`.
    std::vector<ChooserButton> list_buttons(int width, int height, const ChooserButton& middle) const;
    // The form of the player being changed.
    std::vector<ChooserButton> edit_buttons(int width) const;
    // How many pages the mode's players fill (at least one).
    int page_count() const;
    // The focus on the first button of the kind, or on the first button.
    void focus_on(ChooserAction action, int width, int height);

    // The device's players.
    std::vector<PlayerEntry> players_;
    // Draws for suggested codes.
    std::function<std::uint32_t()> draw_;
    // What shows, and the page of the list or of 이용자 고치기.
    ChooserMode mode_ = ChooserMode::List;
    int page_ = 0;
    // The new player's suggested code, and the nickname typed so far in a form.
    std::string code_;
    std::string nickname_;
    // The place in the list of the player whose form shows; -1 for none.
    int editing_ = -1;
    // The button that the focus ring is on, in the order of buttons(), and whether it shows.
    int focus_ = 0;
    bool ring_shown_ = false;
};
