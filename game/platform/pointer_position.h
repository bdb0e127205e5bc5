#pragma once

#include <optional>
#include <utility>

#include <SDL.h>

#include "game/platform/host_page.h"

// A position on the game surface in whole pixels.
using SurfacePos = std::pair<int, int>;

// The surface position of a mouse or finger press, or nothing when it has none. A mouse
// press carries its own position; a finger press is mapped from its normalised coordinates,
// in the browser through the page's canvas metrics first (host is null natively).
std::optional<SurfacePos> get_touch_pos(const SDL_Event& event, const SDL_Surface* surface,
                                        HostPage* host = nullptr);
// Where a finger press lies on an area of window_width x window_height, from its position as
// fractions of that area (points off it land on its edge).
SurfacePos finger_pos_in_window(float x, float y, int window_width, int window_height);
// The page's canvas metrics, or nothing natively (host is null), when the page has none or
// reaching them fails.
std::optional<CanvasMetrics> _get_web_canvas_metrics(HostPage* host);
// Maps a point in page client coordinates onto the surface through the canvas rectangle.
std::optional<SurfacePos> _map_web_client_to_screen(const SDL_Surface* surface, const CanvasMetrics& metrics,
                                                    double client_x, double client_y);
// The value held within minimum .. maximum, so points off the canvas land on its edge.
double _clamp(double value, double minimum, double maximum);
