#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The host page's record of where the canvas is shown and where the pointer was last seen,
// in the page's client coordinates. Any field may be missing.
struct CanvasMetrics {
    // The canvas's rectangle on the page (these four together), for mapping points onto the surface.
    std::optional<double> left;
    std::optional<double> top;
    std::optional<double> width;
    std::optional<double> height;
    // Where the pointer was last seen (these two together), preferred over SDL's own finger position.
    std::optional<double> clientX;
    std::optional<double> clientY;
    // The page's viewport size (these two together), for turning normalised finger positions into client ones.
    std::optional<double> viewportWidth;
    std::optional<double> viewportHeight;
};

// What the page's consumeAction() returned.
struct PageValue {
    // The JavaScript type of the value, since the game treats each type differently.
    enum class Kind { Undefined, Null, String, Boolean, Number, Other };
    // Which of the members below carry the value.
    Kind kind = Kind::Undefined;
    std::string text;    // the string, or the page's own text of any other value
    // The value when it is a boolean.
    bool boolean = false;
    // The value when it is a number.
    double number = 0.0;
};

// What the page chose for the next session; an empty member leaves the game's own choice.
struct PageSessionChoice {
    // The player's code as the page has it (the address's ?player= or the device's chooser).
    std::string player;
    // "assessment" or "training".
    std::string mode;
    // The plan seed in decimal digits (the address's ?seed=).
    std::string seed;
};

// The browser page around the game canvas, as the game sees it. Every call looks the page's
// globals up afresh. Only the browser build has a real one; tests play the page with a fake.
// The game-UI calls throw std::runtime_error when the page's method fails.
class HostPage {
public:
    // Lets the game own the real page or a fake through this base.
    virtual ~HostPage() = default;
    // The page's `__kelvoCanvasMetrics`; nothing when the page has none.
    virtual std::optional<CanvasMetrics> canvas_metrics() = 0;
    // Whether the page's `__kelvoGameUi` object exists now.
    virtual bool has_game_ui() = 0;
    // `__kelvoGameUi.focusCanvas()`.
    virtual void focus_canvas() = 0;
    // `__kelvoGameUi.consumeAction()`.
    virtual PageValue consume_action() = 0;
    // `__kelvoGameUi.setState(text)`.
    virtual void set_state(const std::string& json) = 0;
    // `__kelvoGameUi.setFocusedPile(index)` where the page has it: the pile that the keyboard
    // moved to, for the page's screen-reader line. Never throws.
    virtual void set_focused_pile(int) {}
    // `__kelvoGameUi.setMessageKind(kind)` where the page has it: "right", "wrong" or empty, the
    // kind of the message that the next payload shows. Never throws.
    virtual void set_message_kind(std::string_view) {}
    // `__kelvoGameUi.cardMode()` where the page has it: "pictures" or "words", the carer's choice
    // for the next session; empty when the page gives none. Never throws.
    virtual std::string card_mode() { return {}; }
    // `__kelvoGameUi.sessionChoice()` where the page has it: the player, mode and seed for the
    // next session. Never throws.
    virtual PageSessionChoice session_choice() { return {}; }
    // `__kelvoGameUi.actionByPointer()` where the page has it: whether the action last taken
    // came from a mouse or finger press on a page button. Never throws.
    virtual bool action_by_pointer() { return false; }
    // Puts `height` rows of `width` pixels, each R, G, B, A bytes in memory order, on the page's
    // canvas from row `top`. Never throws.
    virtual void put_canvas_rows(const std::uint32_t* /*pixels*/, int /*width*/, int /*height*/, int /*top*/) {}
    // Shows the canvas whole in one colour: the canvas is left empty over that colour, so that
    // none of its pixels need putting. Never throws.
    virtual void show_canvas_colour(std::uint8_t /*red*/, std::uint8_t /*green*/, std::uint8_t /*blue*/) {}
};
