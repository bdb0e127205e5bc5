#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/platform/host_page.h"
#include "game/platform/log_storage.h"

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
    void set_message_kind(std::string_view kind) override;
    std::string card_mode() override;
    PageSessionChoice session_choice() override;
    bool action_by_pointer() override;
    void put_canvas_rows(const std::uint32_t* pixels, int width, int height, int top) override;
    void show_canvas_colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override;
};

// The browser's storage of the log directory: the page's log store (web/js/log_store.js)
// loads it from IndexedDB before the first frame and saves it back after every write, with a
// copy in localStorage for a tab that closes before IndexedDB has it.
class BrowserLogStorage : public LogStorage {
public:
    // Each override below calls the page's storage module and catches what it throws; a load that
    // cannot start counts as finished.
    void load(const std::filesystem::path& directory, std::function<void()> ready) override;
    void save() override;
};
