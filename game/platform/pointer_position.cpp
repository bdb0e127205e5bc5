#include "game/platform/pointer_position.h"

#include <algorithm>

double _clamp(double value, double minimum, double maximum) { return std::max(minimum, std::min(maximum, value)); }

SurfacePos finger_pos_in_window(float x, float y, int window_width, int window_height) {
    return SurfacePos{static_cast<int>(_clamp(x, 0.0, 1.0) * window_width),
                      static_cast<int>(_clamp(y, 0.0, 1.0) * window_height)};
}

std::optional<SurfacePos> _map_web_client_to_screen(const SDL_Surface* surface, const CanvasMetrics& metrics,
                                                    double client_x, double client_y) {
    if (!metrics.left || !metrics.top || !metrics.width || !metrics.height) return std::nullopt;
    if (*metrics.width == 0.0 || *metrics.height == 0.0) return std::nullopt;
    const double rel_x = _clamp((client_x - *metrics.left) / *metrics.width, 0.0, 1.0);
    const double rel_y = _clamp((client_y - *metrics.top) / *metrics.height, 0.0, 1.0);
    return SurfacePos{static_cast<int>(rel_x * surface->w), static_cast<int>(rel_y * surface->h)};
}

std::optional<CanvasMetrics> _get_web_canvas_metrics(HostPage* host) {
    if (host == nullptr) return std::nullopt;
    try {
        return host->canvas_metrics();
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<SurfacePos> get_touch_pos(const SDL_Event& event, const SDL_Surface* surface, HostPage* host) {
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        return SurfacePos{event.button.x, event.button.y};
    }
    const bool is_finger = event.type == SDL_FINGERDOWN || event.type == SDL_FINGERUP ||
                           event.type == SDL_FINGERMOTION;
    if (const auto metrics = _get_web_canvas_metrics(host)) {
        if (metrics->clientX && metrics->clientY) {
            if (auto pos = _map_web_client_to_screen(surface, *metrics, *metrics->clientX, *metrics->clientY)) {
                return pos;
            }
        }
        if (is_finger && metrics->viewportWidth && metrics->viewportHeight && *metrics->viewportWidth != 0.0 &&
            *metrics->viewportHeight != 0.0) {
            if (auto pos = _map_web_client_to_screen(surface, *metrics,
                                                     event.tfinger.x * *metrics->viewportWidth,
                                                     event.tfinger.y * *metrics->viewportHeight)) {
                return pos;
            }
        }
    }
    if (is_finger) return finger_pos_in_window(event.tfinger.x, event.tfinger.y, surface->w, surface->h);
    return std::nullopt;
}
