/*
 * Runs the screen where a player is picked, added or managed, as a small state machine over the
 * modes List, NewPlayer, Edit and Manage. The buttons are built afresh from the mode, page and
 * players for each view, key or press, and focus_ is an index into that list, so the drawn and the
 * pressed buttons agree as long as callers pass the same width and height. Confirm and press both
 * end in take, which either changes the mode or page or returns an outcome carrying a player.
 * Returning to the list goes through reset, which keeps the players.
 */
#include "game/flow/player_chooser.h"

#include <algorithm>

#include "game/content/language.h"
#include "shared/utf8.h"

namespace {

constexpr int GRID_COLUMNS = 2;
constexpr int GRID_TOP = 220;
constexpr int GRID_GAP = 28;
constexpr int BOTTOM_ROW_RISE = 190;
constexpr int BOTTOM_ROW_GAP = 56;
constexpr int BOTTOM_BUTTON_HEIGHT = 96;

// C0 and C1 control characters: line feeds, tabs and the like never reach a nickname.
bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// The loop has no step of its own: it relies on next_code_point moving at past what it read.
std::vector<char32_t> code_points(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t at = 0; at < text.size();) points.push_back(next_code_point(text, at));
    return points;
}

}  // namespace

Rect change_player_button_rect(int width) { return place_rect(400, 96, Anchor::MidTop, width / 2, 340); }

// Code "K7" with nickname "Mina" reads "K7 (Mina)"; without a nickname the code stands alone.
std::string player_label(const PlayerEntry& player) {
    return player.nickname.empty() ? player.code : player.code + " (" + player.nickname + ")";
}

// Draws each character by remainder over the alphabet, and starts the whole code over when any
// entry in taken already has it.
std::string suggested_code(const std::function<std::uint32_t()>& draw, const std::vector<PlayerEntry>& taken) {
    const auto alphabet = static_cast<std::uint32_t>(SUGGESTED_CODE_ALPHABET.size());
    std::string code;
    // Over 390,000 codes: a taken one is drawn again, and a few draws always find a free one.
    do {
        code.clear();
        for (std::size_t i = 0; i < SUGGESTED_CODE_LENGTH; ++i) code += SUGGESTED_CODE_ALPHABET[draw() % alphabet];
    } while (std::any_of(taken.begin(), taken.end(), [&](const PlayerEntry& p) { return p.code == code; }));
    return code;
}

// Makes typed text fit to store, counting length in code points and not bytes. Control characters,
// replacement characters and the Unicode line and paragraph separators are dropped, and a text of
// nothing else comes back empty.
std::string clean_nickname(std::string_view text) {
    std::vector<char32_t> kept;
    for (const char32_t c : code_points(text)) {
        if (is_control(c) || c == REPLACEMENT_CHARACTER || c == 0x2028 || c == 0x2029) continue;
        kept.push_back(c);
    }
    while (!kept.empty() && kept.front() == U' ') kept.erase(kept.begin());
    // Leading spaces go before the cut so they don't use up the length; trailing ones go after it,
    // since the cut itself can leave a space at the end.
    if (kept.size() > MAX_NICKNAME_LENGTH) kept.resize(MAX_NICKNAME_LENGTH);
    while (!kept.empty() && kept.back() == U' ') kept.pop_back();
    std::string out;
    for (const char32_t c : kept) append_utf8(out, c);
    return out;
}

PlayerChooser::PlayerChooser(std::vector<PlayerEntry> players, std::function<std::uint32_t()> draw)
    : players_(std::move(players)), draw_(std::move(draw)) {
    reset();
}

// Mode and editing_ are put back together, because Edit mode uses editing_ as an index and -1 is
// no player.
void PlayerChooser::reset() {
    mode_ = ChooserMode::List;
    page_ = 0;
    nickname_.clear();
    code_.clear();
    editing_ = -1;
    // The first player's button comes first; with no player, 새 이용자 does.
    focus_ = 0;
    ring_shown_ = false;
}

// Returns indexes into players_, not the entries, so a button still names the right player when
// hidden ones before it are skipped. Manage lists the hidden ones too.
std::vector<int> PlayerChooser::listed_players() const {
    std::vector<int> listed;
    for (std::size_t i = 0; i < players_.size(); ++i) {
        if (mode_ == ChooserMode::Manage || !players_[i].hidden) listed.push_back(static_cast<int>(i));
    }
    return listed;
}

int PlayerChooser::page_count() const {
    const auto count = static_cast<int>(listed_players().size());
    // Rounds up: if a page held 6, 7 players would give (7 + 5) / 6 = 2 pages. The floor of 1
    // keeps page 0 valid when nobody is listed.
    return std::max(1, (count + CHOOSER_PAGE_SIZE - 1) / CHOOSER_PAGE_SIZE);
}

// The order of the list matters: it is the order Left and Right follow, and focus_ and focus_on
// count positions in it.
std::vector<ChooserButton> PlayerChooser::buttons(int width, int height) const {
    const int cx = width / 2;
    switch (mode_) {
    case ChooserMode::NewPlayer:
        return {{ChooserAction::Nickname, place_rect(std::min(720, width - 160), 100, Anchor::MidTop, cx, 300),
                 std::string(fixed_text("nickname_label")), -1},
                {ChooserAction::Accept, place_rect(520, 110, Anchor::MidTop, cx, 440),
                 std::string(fixed_text("accept_code")), -1},
                {ChooserAction::Cancel, place_rect(300, BOTTOM_BUTTON_HEIGHT, Anchor::MidTop, cx, 580),
                 std::string(fixed_text("new_player_back")), -1}};
    case ChooserMode::Edit: return edit_buttons(width);
    case ChooserMode::Manage:
        return list_buttons(width, height, {ChooserAction::Cancel, {}, std::string(fixed_text("new_player_back")), -1});
    case ChooserMode::List: break;
    }
    std::vector<ChooserButton> out =
        list_buttons(width, height, {ChooserAction::NewPlayer, {}, std::string(fixed_text("new_player")), -1});
    // 이용자 고치기 stands apart at the top right, for the carer, last in reading order.
    if (!players_.empty()) {
        // The test is on all players, hidden ones included, so the way into managing remains when
        // every player is hidden.
        out.push_back({ChooserAction::Manage, place_rect(300, 80, Anchor::TopRight, width - 40, 40),
                       std::string(fixed_text("manage_players")), -1});
    }
    return out;
}

std::vector<ChooserButton> PlayerChooser::list_buttons(int width, int height, const ChooserButton& middle) const {
    std::vector<ChooserButton> out;
    const int cx = width / 2;
    // The rows take what height the screen leaves above the bottom row, within a calm range;
    // the bottom row then follows close under the grid.
    const int rows = CHOOSER_PAGE_SIZE / GRID_COLUMNS;
    // With 3 rows on a height of 800, room is 800 - 190 - 56 - 220 - 56 = 278, so each row is 92
    // high and the bottom row starts at 608. Taller screens stop growing the rows at 104, and
    // short ones never shrink them below 72.
    const int room = height - BOTTOM_ROW_RISE - BOTTOM_ROW_GAP - GRID_TOP - (rows - 1) * GRID_GAP;
    const int row_h = std::clamp(room / rows, 72, 104);
    const int bottom_y = GRID_TOP + rows * row_h + (rows - 1) * GRID_GAP + BOTTOM_ROW_GAP;
    // Leaves 80 at each side and 40 between the columns: a width of 1280 gives columns of 540 and
    // a left edge of 640 - 560 = 80. From 1320 up the columns stay at 560 and the grid is centred.
    const int col_w = std::min(560, (width - 160 - 40) / GRID_COLUMNS);
    const int grid_left = cx - (GRID_COLUMNS * col_w + (GRID_COLUMNS - 1) * 40) / 2;
    const std::vector<int> listed = listed_players();
    const int first = page_ * CHOOSER_PAGE_SIZE;
    const int last = std::min(static_cast<int>(listed.size()), first + CHOOSER_PAGE_SIZE);
    for (int i = first; i < last; ++i) {
        const int slot = i - first;
        const Rect rect{grid_left + (slot % GRID_COLUMNS) * (col_w + 40), GRID_TOP + (slot / GRID_COLUMNS) * (row_h + GRID_GAP),
                        col_w, row_h};
        const PlayerEntry& player = players_[static_cast<std::size_t>(listed[static_cast<std::size_t>(i)])];
        const std::string label = player.hidden ? fill_text(fixed_text("hidden_player"), {player_label(player)})
                                                : player_label(player);
        // Carries the index into players_, not the slot on the page, because take looks the player
        // up with it.
        out.push_back({ChooserAction::Player, rect, label, listed[static_cast<std::size_t>(i)], player.hidden});
    }
    // 이전 and 다음 stand either side of the middle button, each only where there is a page that way.
    if (page_ > 0) {
        out.push_back({ChooserAction::Previous, place_rect(220, BOTTOM_BUTTON_HEIGHT, Anchor::TopRight, cx - 220, bottom_y),
                       std::string(fixed_text("previous_page")), -1});
    }
    // The caller's button comes without a place, so a copy is given its rect here. It is added on
    // every page, so this list is never empty.
    ChooserButton placed = middle;
    placed.rect = place_rect(360, BOTTOM_BUTTON_HEIGHT, Anchor::MidTop, cx, bottom_y);
    out.push_back(placed);
    if (page_ + 1 < page_count()) {
        out.push_back({ChooserAction::Next, place_rect(220, BOTTOM_BUTTON_HEIGHT, Anchor::TopLeft, cx + 220, bottom_y),
                       std::string(fixed_text("next_page")), -1});
    }
    return out;
}

ChooserView PlayerChooser::view(int width, int height) const {
    ChooserView view;
    view.mode = mode_;
    view.buttons = buttons(width, height);
    // The button list can be shorter than when focus_ was set, so the index is clamped for drawing
    // without changing focus_ itself.
    view.focus = std::clamp(focus_, 0, static_cast<int>(view.buttons.size()) - 1);
    // A form was opened on purpose: its ring shows where Enter goes.
    view.focus_shown = ring_shown_ || takes_text();
    view.nickname = nickname_;
    const std::string page_line =
        page_count() > 1 ? fill_text(fixed_text("chooser_page"), {std::to_string(page_ + 1), std::to_string(page_count())})
                         : std::string();
    switch (mode_) {
    case ChooserMode::NewPlayer: view.line = fill_text(fixed_text("new_player_code"), {code_}); break;
    case ChooserMode::Edit:
        view.line = fill_text(fixed_text("edit_player_code"), {players_[static_cast<std::size_t>(editing_)].code});
        break;
    case ChooserMode::Manage:
        view.line = std::string(fixed_text("manage_line")) + (page_line.empty() ? "" : "   " + page_line);
        break;
    case ChooserMode::List:
        if (players_.empty()) {
            view.line = std::string(fixed_text("chooser_empty"));
        } else if (listed_players().empty()) {
            view.line = std::string(fixed_text("chooser_all_hidden"));
        } else {
            view.line = page_line;
        }
        break;
    }
    return view;
}

// Only the position in the list is used, so a caller may pass a size of 0 by 0 where the size
// doesn't affect which buttons exist. An action not in the list puts the focus on the first
// button.
void PlayerChooser::focus_on(ChooserAction action, int width, int height) {
    const std::vector<ChooserButton> shown = buttons(width, height);
    const auto hit = std::find_if(shown.begin(), shown.end(), [&](const ChooserButton& b) { return b.action == action; });
    focus_ = hit == shown.end() ? 0 : static_cast<int>(hit - shown.begin());
}

void PlayerChooser::move_focus(ArrowKey key, int width, int height) {
    std::vector<Rect> rects;
    for (const ChooserButton& button : buttons(width, height)) rects.push_back(button.rect);
    // Left and right go through the buttons in reading order, so a row's neighbour always comes
    // before the bottom row; up and down go by where the buttons stand.
    ring_shown_ = true;
    if (key == ArrowKey::Left || key == ArrowKey::Right) {
        // Stops at both ends instead of wrapping round.
        focus_ = std::clamp(focus_ + (key == ArrowKey::Right ? 1 : -1), 0, static_cast<int>(rects.size()) - 1);
    } else {
        focus_ = move_rect_focus(rects, focus_, key);
    }
}

ChooserOutcome PlayerChooser::confirm(int width, int height) {
    const std::vector<ChooserButton> shown = buttons(width, height);
    if (shown.empty()) return {};
    // Outside a text form the first Enter only brings up the ring, so nothing is chosen before the
    // player has seen where the focus is. The next Enter acts.
    if (!takes_text() && !ring_shown_) {
        ring_shown_ = true;
        return {};
    }
    const ChooserButton& focused = shown[static_cast<std::size_t>(std::clamp(focus_, 0, static_cast<int>(shown.size()) - 1))];
    // Enter in the nickname field finishes the form as the accept button would, whereas a press on
    // the field in take does nothing.
    if (focused.action == ChooserAction::Nickname) return mode_ == ChooserMode::Edit ? rename_player() : take_code();
    return take(focused);
}

// Works on its own copy of the buttons, so hit stays valid while take changes the mode or page.
ChooserOutcome PlayerChooser::press(int x, int y, int width, int height) {
    const std::vector<ChooserButton> shown = buttons(width, height);
    const auto hit = std::find_if(shown.begin(), shown.end(), [&](const ChooserButton& b) { return b.rect.contains(x, y); });
    if (hit == shown.end()) return {};
    focus_ = static_cast<int>(hit - shown.begin());
    const ChooserOutcome outcome = take(*hit);
    // Cleared after take and not before, because turn_page turns the ring on and a press should
    // leave it off.
    ring_shown_ = false;
    return outcome;
}

ChooserOutcome PlayerChooser::take(const ChooserButton& button) {
    switch (button.action) {
    case ChooserAction::Player: {
        // The same button means two things: in Manage it opens the player's edit form, otherwise
        // it chooses the player and ends with an outcome.
        if (mode_ == ChooserMode::Manage) {
            open_edit(button.player);
            break;
        }
        const PlayerEntry chosen = players_[static_cast<std::size_t>(button.player)];
        reset();
        return {chosen, false};
    }
    case ChooserAction::Previous: turn_page(-1); break;
    case ChooserAction::Next: turn_page(1); break;
    case ChooserAction::NewPlayer:
        mode_ = ChooserMode::NewPlayer;
        // All players are passed, hidden ones too, so a hidden player's code is not suggested
        // again.
        code_ = suggested_code(draw_, players_);
        nickname_.clear();
        // One press (or Enter) takes the suggested code.
        focus_on(ChooserAction::Accept, 0, 0);
        break;
    case ChooserAction::Nickname: break;
    case ChooserAction::Accept: return mode_ == ChooserMode::Edit ? rename_player() : take_code();
    case ChooserAction::Cancel: back(); break;
    case ChooserAction::Manage: open_manage(); break;
    case ChooserAction::Hide: return set_hidden(true);
    case ChooserAction::Show: return set_hidden(false);
    }
    return {};
}

// The entry is built before reset clears code_ and nickname_. It joins players_ at once, so it is
// listed and its code counts as taken from then on; the true in the outcome tells a new player
// from a chosen one.
ChooserOutcome PlayerChooser::take_code() {
    const PlayerEntry added{code_, clean_nickname(nickname_)};
    players_.push_back(added);
    reset();
    return {added, true};
}

void PlayerChooser::turn_page(int step) {
    if (mode_ != ChooserMode::List && mode_ != ChooserMode::Manage) return;
    // Page Up and Down are keys used: the ring shows on the page turned to.
    ring_shown_ = true;
    const int page = std::clamp(page_ + step, 0, page_count() - 1);
    // At the first or last page the step is clamped away and the focus stays where it was; only a
    // real change of page moves it to the first button.
    if (page == page_) return;
    page_ = page;
    focus_ = 0;
}

// Edit has its own way out through close_edit, the other modes return to the first page of the
// list, and on the list itself nothing happens.
void PlayerChooser::back() {
    if (mode_ == ChooserMode::Edit) {
        close_edit();
    } else if (mode_ != ChooserMode::List) {
        reset();
    }
}

void PlayerChooser::type(std::string_view text) {
    if (!takes_text()) return;
    std::string joined = nickname_ + std::string(text);
    // A piece that would make the name too long is refused whole, not cut, and the name stays as
    // it was. Spaces at the ends count here and are trimmed only by clean_nickname.
    if (code_points(joined).size() > MAX_NICKNAME_LENGTH) return;
    // Spaces inside the name are kept; a piece of text with a control character is not taken.
    const std::vector<char32_t> typed = code_points(text);
    if (std::any_of(typed.begin(), typed.end(), is_control)) return;
    nickname_ = std::move(joined);
}

// Removes one whole code point, not one byte: for "가", bytes EA B0 80, the index steps back over
// 80 and B0, stops at EA, and all three go.
void PlayerChooser::erase() {
    if (!takes_text() || nickname_.empty()) return;
    std::size_t at = nickname_.size() - 1;
    // Back over continuation bytes to the last character's first byte.
    while (at > 0 && (static_cast<unsigned char>(nickname_[at]) & 0xC0) == 0x80) --at;
    nickname_.erase(at);
}
