#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/platform/host_page.h"

// The real host page of the browser build, reached through the page's global scope.
class EmscriptenHostPage : public HostPage {
public:
    // Each override below reaches the page through a JavaScript function that catches what the page throws.
    std::optional<CanvasMetrics> canvas_metrics() override;
    bool has_game_ui() override;
    void focus_canvas() override;
    PageValue consume_action() override;
    void set_state(const std::string& json) override;
    void set_focused_pile(int index) override;
    std::string card_mode() override;
    // Starts saving the session_logs directory to IndexedDB; saves asked for meanwhile are
    // folded into one more save after it.
    void persist_logs() override;
};

// Mounts the browser's persistent storage at the directory and loads what was saved there
// before; calls ready once that has finished (also when the storage cannot be reached).
void mount_persistent_directory(const std::string& directory, std::function<void()> ready);
