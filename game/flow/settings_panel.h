#pragma once

// The start screen's 설정 panel: the carer's two switches (picture cards, the player chooser)
// and its 닫기 button, with the keyboard's place among them.

#include <optional>
#include <string>
#include <vector>

#include "shared/keyboard_nav.h"
#include "shared/rect.h"

// The carer's switches as they stand.
struct CarerSwitches {
    // The cards and piles drawn as pictures, from the next session.
    bool picture_cards = false;
    // The player chooser shows before the start screen.
    bool choose_player = false;

    bool operator==(const CarerSwitches&) const = default;
};

// What a row of the panel is.
enum class SettingsItem { PictureCards, ChoosePlayer, Close };

// One row of the panel on show: a switch or the 닫기 button.
struct SettingsRow {
    // What a press on it does.
    SettingsItem item = SettingsItem::Close;
    // Where it stands on the surface.
    Rect rect;
    // Its label.
    std::string label;
    // A switch's state; false for 닫기.
    bool on = false;

    bool operator==(const SettingsRow&) const = default;
};

// What the panel shows in one frame.
struct SettingsView {
    // The panel's box, its rows and the row that the focus ring is on.
    Rect panel;
    std::vector<SettingsRow> rows;
    int focus = 0;
    // A line for the carer under the switches (what they do, or that they could not be kept).
    std::string line;

    bool operator==(const SettingsView&) const = default;
};

// What a key or a press on the panel did.
struct SettingsOutcome {
    // A switch was turned: the switches are now these.
    std::optional<CarerSwitches> changed;
    // The panel closed.
    bool closed = false;
};

// The panel's state: the switches, the focus and the line under them; the flow owns it while
// the start screen offers it.
class SettingsPanel {
public:
    // The panel with the switches as the game starts with them.
    explicit SettingsPanel(CarerSwitches switches) : switches_(switches) {}

    // The switches as they stand.
    const CarerSwitches& switches() const { return switches_; }
    // The line shown under the switches.
    void set_line(std::string line) { line_ = std::move(line); }

    // An arrow key moves the focus among the rows.
    void move_focus(ArrowKey arrow);
    // Space or Enter: turns the switch under the focus, or closes on 닫기.
    SettingsOutcome confirm();
    // A press at a surface point: turns the switch pressed, or closes on 닫기; elsewhere nothing.
    SettingsOutcome press(int x, int y);
    // The focus back on the first switch, as the panel opens.
    void reset_focus() { focus_ = 0; }
    // What the panel shows on a surface of the screen's size.
    SettingsView view(int width, int height) const;

private:
    // Turns or closes by the row.
    SettingsOutcome take(SettingsItem item);

    // The switches as they stand.
    CarerSwitches switches_;
    // The row under the keyboard's focus.
    int focus_ = 0;
    // The line under the switches.
    std::string line_;
};
