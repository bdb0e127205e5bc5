#pragma once

#include <optional>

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

// The browser page around the game canvas, as the game sees it. Only the browser build has
// a real one; tests play the page with a fake.
class HostPage {
public:
    virtual ~HostPage() = default;
    // The page's canvas metrics, looked up afresh; nothing when the page has none.
    virtual std::optional<CanvasMetrics> canvas_metrics() = 0;
};
