#pragma once

#include <optional>
#include <string>

// The host page's record of where the canvas is shown and where the pointer was last seen,
// in the page's client coordinates. Any field may be missing.
struct CanvasMetrics {
    std::optional<double> left;
    std::optional<double> top;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> clientX;
    std::optional<double> clientY;
    std::optional<double> viewportWidth;
    std::optional<double> viewportHeight;
};

// What the page's consumeAction() returned.
struct PageValue {
    enum class Kind { Undefined, Null, String, Boolean, Number, Other };
    Kind kind = Kind::Undefined;
    std::string text;    // the string, or the page's own text of any other value
    bool boolean = false;
    double number = 0.0;
};

// The browser page around the game canvas, as the game sees it. Every call looks the page's
// globals up afresh. Only the browser build has a real one; tests play the page with a fake.
// The game-UI calls throw std::runtime_error when the page's method fails.
class HostPage {
public:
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
    // Saves the files under session_logs to the page's persistent storage.
    virtual void persist_logs() {}
};
