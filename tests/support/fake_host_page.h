#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/platform/host_page.h"

// A host page that records what the game hands it and answers from queues the test fills.
class FakeHostPage : public HostPage {
public:
    // Whether `__kelvoGameUi` exists.
    bool game_ui = true;
    // Failures of the page's methods.
    bool throw_on_set_state = false;
    bool throw_on_consume = false;
    bool throw_on_focus = false;

    std::optional<CanvasMetrics> metrics;
    // What consumeAction() returns, front first; undefined once empty.
    std::deque<PageValue> actions;
    // Every text passed to setState, also those whose call then failed.
    std::vector<std::string> states;
    int focus_calls = 0;
    int consume_calls = 0;
    // Every index passed to setFocusedPile.
    std::vector<int> focused_piles;
    // Every kind passed to setMessageKind, with how many payloads setState had had before it.
    std::vector<std::pair<std::string, std::size_t>> message_kinds;
    // What cardMode() returns: the carer's choice of cards for the next session.
    std::string chosen_card_mode;
    // What actionByPointer() returns: the action came from a mouse or finger press.
    bool pointer_action = false;
    // What sessionChoice() returns: the player, mode and seed for the next session.
    PageSessionChoice session;
    // A band of rows put on the canvas: its first row, its size and its R, G, B, A bytes.
    struct CanvasRows {
        int top = 0;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> bytes;
    };
    // Every band put on the canvas, and every colour the canvas was shown in whole (0xRRGGBB),
    // in the order they came.
    std::vector<CanvasRows> canvas_rows;
    std::vector<std::uint32_t> canvas_colours;

    std::optional<CanvasMetrics> canvas_metrics() override { return metrics; }
    bool has_game_ui() override { return game_ui; }
    void focus_canvas() override {
        ++focus_calls;
        if (throw_on_focus) throw std::runtime_error("focusCanvas failed");
    }
    PageValue consume_action() override {
        ++consume_calls;
        if (throw_on_consume) throw std::runtime_error("consumeAction failed");
        if (actions.empty()) return {};
        PageValue value = actions.front();
        actions.pop_front();
        return value;
    }
    void set_focused_pile(int index) override { focused_piles.push_back(index); }
    void set_state(const std::string& json) override {
        states.push_back(json);
        if (throw_on_set_state) throw std::runtime_error("setState failed");
    }
    void set_message_kind(std::string_view kind) override { message_kinds.emplace_back(kind, states.size()); }
    std::string card_mode() override { return chosen_card_mode; }
    PageSessionChoice session_choice() override { return session; }
    bool action_by_pointer() override { return pointer_action; }
    void put_canvas_rows(const std::uint32_t* pixels, int width, int height, int top) override {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels);
        canvas_rows.push_back({top, width, height, {bytes, bytes + static_cast<std::size_t>(width) * height * 4}});
    }
    void show_canvas_colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override {
        canvas_colours.push_back((std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue);
    }

    // Queues a string action as the page's buttons give them.
    void push_action(const std::string& action) { actions.push_back(page_string(action)); }

    static PageValue page_string(const std::string& text) {
        return {PageValue::Kind::String, text, false, 0.0};
    }
    static PageValue page_bool(bool value) { return {PageValue::Kind::Boolean, value ? "true" : "false", value, 0.0}; }
    static PageValue page_number(double value, const std::string& text) {
        return {PageValue::Kind::Number, text, false, value};
    }
};
