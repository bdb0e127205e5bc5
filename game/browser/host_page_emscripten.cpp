#include "game/browser/host_page_emscripten.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include <emscripten.h>

#include "game/browser/page_facts.h"
#include "game/content/constants.h"
#include "game/content/levels.h"
#include "game/platform/platform_utils.h"

// Every JS function below looks the page's globals up again on each call, since the page may
// replace them at any time, and catches whatever the page throws: a failure comes back as a
// status code and becomes an exception (or an absent value) on the C++ side.

// Writes the eight metric fields into values[] and which of them are numbers into present[];
// 0 when the page has no metrics object or it cannot be read.
EM_JS(int, kelvo_read_canvas_metrics, (double* values, int* present), {
    try {
        var metrics = globalThis.__kelvoCanvasMetrics;
        if (metrics === undefined || metrics === null) return 0;
        var names = ["left", "top", "width", "height", "clientX", "clientY", "viewportWidth", "viewportHeight"];
        var found = [];
        for (var i = 0; i < names.length; i++) {
            var value = metrics[names[i]];
            found.push(typeof value === "number" && isFinite(value) ? value : null);
        }
        for (var j = 0; j < found.length; j++) {
            HEAP32[(present >> 2) + j] = found[j] === null ? 0 : 1;
            HEAPF64[(values >> 3) + j] = found[j] === null ? 0 : found[j];
        }
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, kelvo_has_game_ui, (), {
    try {
        var ui = globalThis.__kelvoGameUi;
        return ui !== undefined && ui !== null ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, kelvo_focus_canvas, (), {
    try {
        globalThis.__kelvoGameUi.focusCanvas();
        return 1;
    } catch (e) {
        return 0;
    }
});

// Classifies the result of consumeAction(): kind 0 undefined, 1 null, 2 string, 3 boolean,
// 4 number, 5 anything else; -1 when the call (or turning the result into text) failed. The
// text comes back in a malloc'ed buffer that the caller frees, or 0 for undefined and null.
EM_JS(char*, kelvo_consume_action, (int* kind, int* boolean, double* number), {
    var code;
    var text = null;
    try {
        var value = globalThis.__kelvoGameUi.consumeAction();
        if (value === undefined) {
            code = 0;
        } else if (value === null) {
            code = 1;
        } else if (typeof value === "string") {
            code = 2;
            text = value;
        } else if (typeof value === "boolean") {
            code = 3;
            HEAP32[boolean >> 2] = value ? 1 : 0;
            text = String(value);
        } else if (typeof value === "number") {
            code = 4;
            HEAPF64[number >> 3] = value;
            text = String(value);
        } else {
            code = 5;
            text = String(value);
        }
    } catch (e) {
        HEAP32[kind >> 2] = -1;
        return 0;
    }
    HEAP32[kind >> 2] = code;
    if (text === null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});

EM_JS(void, kelvo_set_focused_pile, (int index), {
    try {
        const ui = globalThis.__kelvoGameUi;
        if (ui && typeof ui.setFocusedPile === "function") ui.setFocusedPile(index);
    } catch (e) {
    }
});

EM_JS(void, kelvo_set_message_kind, (const char* kind), {
    try {
        const ui = globalThis.__kelvoGameUi;
        if (ui && typeof ui.setMessageKind === "function") ui.setMessageKind(UTF8ToString(kind));
    } catch (e) {
    }
});

// 2 for "pictures", 1 for "words", 0 when the page gives no choice.
EM_JS(int, kelvo_card_mode, (), {
    try {
        const ui = globalThis.__kelvoGameUi;
        if (!ui || typeof ui.cardMode !== "function") return 0;
        const mode = ui.cardMode();
        return mode === "pictures" ? 2 : mode === "words" ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// The page's sessionChoice() as "player\nmode\nseed" in a malloc'ed buffer that the caller frees;
// 0 when the page gives none.
EM_JS(char*, kelvo_session_choice, (), {
    try {
        const ui = globalThis.__kelvoGameUi;
        if (!ui || typeof ui.sessionChoice !== "function") return 0;
        const choice = ui.sessionChoice() || {};
        const newline = String.fromCharCode(10);
        const text = [choice.player, choice.mode, choice.seed].map(v => typeof v === "string" ? v.split(newline).join("") : "").join(newline);
        const size = lengthBytesUTF8(text) + 1;
        const buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        return buffer;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, kelvo_action_by_pointer, (), {
    try {
        const ui = globalThis.__kelvoGameUi;
        return ui && typeof ui.actionByPointer === "function" && ui.actionByPointer() === true ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, kelvo_set_state, (const char* json), {
    try {
        globalThis.__kelvoGameUi.setState(UTF8ToString(json));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, kelvo_put_canvas_rows, (const void* pixels, int width, int height, int top), {
    try {
        const context = Module.canvas && Module.canvas.getContext("2d");
        if (!context) return;
        const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
        context.putImageData(new ImageData(bytes, width, height), 0, top);
        Module.canvasPainted = true;
    } catch (e) {
    }
});

// The canvas stays empty over the colour: one that was never painted has no pixels to upload
// or to copy for the screen, and one that was is cleared.
EM_JS(void, kelvo_show_canvas_colour, (int red, int green, int blue), {
    try {
        const canvas = Module.canvas;
        if (!canvas) return;
        canvas.style.backgroundColor = "rgb(" + red + ", " + green + ", " + blue + ")";
        if (Module.canvasPainted) canvas.getContext("2d").clearRect(0, 0, canvas.width, canvas.height);
    } catch (e) {
    }
});

// The page's storage module installs Module.trivaneLogStorage before this program starts.
EM_JS(void, kelvo_save_logs, (), {
    try {
        Module.trivaneLogStorage.persist();
    } catch (e) {
    }
});

extern "C" EMSCRIPTEN_KEEPALIVE void trivane_log_storage_ready();

// `appended` is appended_log_files_json: the store keeps every other file whole.
EM_JS(void, kelvo_load_logs, (const char* directory, const char* appended), {
    var started = false;
    var ready = function() {
        if (started) return;
        started = true;
        _trivane_log_storage_ready();
    };
    try {
        Module.trivaneLogStorage.mount(UTF8ToString(directory), ready, JSON.parse(UTF8ToString(appended)));
    } catch (e) {
        ready();
    }
});

namespace {

std::function<void()>& pending_ready() {
    static std::function<void()> ready;
    return ready;
}

}  // namespace

extern "C" void trivane_log_storage_ready() {
    std::function<void()> ready = std::exchange(pending_ready(), nullptr);
    if (ready) ready();
}

// The game's facts for the page (page_facts_json), read once the program has started; the
// text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* trivane_page_facts() {
    static std::string facts;
    facts = page_facts_json(SCREEN_WIDTH, SCREEN_HEIGHT, GAME_KEY, game_log_dir());
    return facts.c_str();
}

// Every level's plan that a session (an assessment when `assessment` is not 0) with `seed` would
// play, as plan_text writes it, so that a test can hold it against the native build's; null for
// a seed that is not a whole number from 0 to MAX_PLAN_SEED (every one of which a double holds
// exactly). The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* trivane_plan_text(int assessment, double seed) {
    static std::string text;
    if (!(seed >= 0 && seed <= static_cast<double>(MAX_PLAN_SEED)) || seed != std::floor(seed)) return nullptr;
    text = plan_text(SessionPlan{assessment != 0 ? "assessment" : "training", static_cast<std::uint64_t>(seed),
                                 SCHEDULE_VERSION});
    return text.c_str();
}

void BrowserLogStorage::load(const std::filesystem::path& directory, std::function<void()> ready) {
    pending_ready() = std::move(ready);
    kelvo_load_logs(directory.generic_string().c_str(), appended_log_files_json(GAME_KEY).c_str());
}

void BrowserLogStorage::save() { kelvo_save_logs(); }

std::optional<CanvasMetrics> EmscriptenHostPage::canvas_metrics() {
    std::array<double, 8> values{};
    std::array<int, 8> present{};
    if (kelvo_read_canvas_metrics(values.data(), present.data()) == 0) return std::nullopt;
    const auto field = [&](std::size_t i) -> std::optional<double> {
        if (present[i] == 0) return std::nullopt;
        return values[i];
    };
    CanvasMetrics metrics;
    metrics.left = field(0);
    metrics.top = field(1);
    metrics.width = field(2);
    metrics.height = field(3);
    metrics.clientX = field(4);
    metrics.clientY = field(5);
    metrics.viewportWidth = field(6);
    metrics.viewportHeight = field(7);
    return metrics;
}

bool EmscriptenHostPage::has_game_ui() { return kelvo_has_game_ui() != 0; }

void EmscriptenHostPage::focus_canvas() {
    if (kelvo_focus_canvas() == 0) throw std::runtime_error("__kelvoGameUi.focusCanvas failed");
}

PageValue EmscriptenHostPage::consume_action() {
    int kind = 0;
    int boolean = 0;
    double number = 0.0;
    char* text = kelvo_consume_action(&kind, &boolean, &number);
    PageValue value;
    if (text != nullptr) {
        value.text = text;
        std::free(text);
    }
    switch (kind) {
    case 0: value.kind = PageValue::Kind::Undefined; break;
    case 1: value.kind = PageValue::Kind::Null; break;
    case 2: value.kind = PageValue::Kind::String; break;
    case 3:
        value.kind = PageValue::Kind::Boolean;
        value.boolean = boolean != 0;
        break;
    case 4:
        value.kind = PageValue::Kind::Number;
        value.number = number;
        break;
    case 5: value.kind = PageValue::Kind::Other; break;
    default: throw std::runtime_error("__kelvoGameUi.consumeAction failed");
    }
    return value;
}

void EmscriptenHostPage::set_focused_pile(int index) { kelvo_set_focused_pile(index); }

void EmscriptenHostPage::set_message_kind(std::string_view kind) {
    kelvo_set_message_kind(std::string(kind).c_str());
}

std::string EmscriptenHostPage::card_mode() {
    switch (kelvo_card_mode()) {
    case 2: return "pictures";
    case 1: return "words";
    default: return {};
    }
}

PageSessionChoice EmscriptenHostPage::session_choice() {
    char* text = kelvo_session_choice();
    if (text == nullptr) return {};
    const std::string lines(text);
    std::free(text);
    PageSessionChoice choice;
    const std::size_t first = lines.find('\n');
    const std::size_t second = first == std::string::npos ? std::string::npos : lines.find('\n', first + 1);
    if (second == std::string::npos) return choice;
    choice.player = lines.substr(0, first);
    choice.mode = lines.substr(first + 1, second - first - 1);
    choice.seed = lines.substr(second + 1);
    return choice;
}

bool EmscriptenHostPage::action_by_pointer() { return kelvo_action_by_pointer() == 1; }

void EmscriptenHostPage::put_canvas_rows(const std::uint32_t* pixels, int width, int height, int top) {
    kelvo_put_canvas_rows(pixels, width, height, top);
}

void EmscriptenHostPage::show_canvas_colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    kelvo_show_canvas_colour(red, green, blue);
}

void EmscriptenHostPage::set_state(const std::string& json) {
    if (kelvo_set_state(json.c_str()) == 0) throw std::runtime_error("__kelvoGameUi.setState failed");
}

