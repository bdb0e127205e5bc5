#include "game/browser/web_dom_overlay.h"

#include <string_view>
#include <utility>
#include <variant>

#include "game/content/constants.h"
#include "game/content/language.h"

namespace {

std::string json_style_value(const StyleValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<T, double>) {
                return json_number(v);
            } else {
                return json_string(v);
            }
        },
        value);
}

std::string json_content_block(const ContentBlock& block) {
    JsonObject object;
    object.add("x", std::to_string(block.rect.x))
        .add("y", std::to_string(block.rect.y))
        .add("w", std::to_string(block.rect.w))
        .add("h", std::to_string(block.rect.h))
        .add("text", json_string(block.text));
    for (const auto& [name, value] : block.style) object.add(name, json_style_value(value));
    return object.close();
}

}  // namespace

BrowserOverlayBridge::BrowserOverlayBridge(HostPage* page) : page_(page) {}

void BrowserOverlayBridge::focused_pile(int index) {
    if (!host_present()) return;
    try {
        page_->set_focused_pile(index);
    } catch (...) {
    }
}

bool BrowserOverlayBridge::message_kind(std::string_view kind) {
    if (!host_present()) return false;
    try {
        page_->set_message_kind(kind);
    } catch (...) {
    }
    return true;
}

bool BrowserOverlayBridge::host_present() const {
    if (page_ == nullptr) return false;
    try {
        return page_->has_game_ui();
    } catch (...) {
        return false;
    }
}

void BrowserOverlayBridge::focus() {
    if (!host_present()) return;
    try {
        page_->focus_canvas();
    } catch (...) {
    }
}

bool BrowserOverlayBridge::action_by_pointer() { return host_present() && page_->action_by_pointer(); }

std::optional<std::string> BrowserOverlayBridge::consume_action() {
    if (!host_present()) return std::nullopt;
    PageValue value;
    try {
        value = page_->consume_action();
    } catch (...) {
        return std::nullopt;
    }
    switch (value.kind) {
    case PageValue::Kind::Undefined:
    case PageValue::Kind::Null: return std::nullopt;
    case PageValue::Kind::String:
        if (value.text.empty()) return std::nullopt;
        return value.text;
    case PageValue::Kind::Boolean:
        if (!value.boolean) return std::nullopt;
        return value.text.empty() ? std::string("true") : value.text;
    case PageValue::Kind::Number:
        // NaN is not 0, so like any other number it stands as its text.
        if (value.number == 0.0) return std::nullopt;
        return value.text.empty() ? json_number(value.number) : value.text;
    case PageValue::Kind::Other: return value.text;
    }
    return std::nullopt;
}

bool BrowserOverlayBridge::sync(const std::string& payload_json) {
    if (!host_present()) return false;
    if (payload_json == _cache) return true;
    // Kept before the call: a text that the page failed to take is not sent again.
    _cache = payload_json;
    try {
        page_->set_state(payload_json);
    } catch (...) {
    }
    return true;
}

std::string BrowserOverlayBridge::_build_payload(const ChoiceGame& game, const OverlayCapture& capture) {
    return _build_payload(build_frame_view(game.flow, *game.level_manager, game.language_manager), capture,
                          game.content_blocks.blocks());
}

std::string BrowserOverlayBridge::_build_payload(const FrameView& frame, const OverlayCapture& capture,
                                                 const std::vector<ContentBlock>& frame_blocks) {
    // The trial screen shows, with its heads-up lines and message.
    const bool active = frame.trial_screen.has_value();
    const bool menu = frame.state == GameState::Menu;
    const DialogRecord* modal = capture.modal ? &*capture.modal : nullptr;
    const HudRecord hud = capture.hud.value_or(HudRecord{});

    static const std::vector<ContentBlock> no_blocks;
    const std::vector<ContentBlock>& blocks = active ? frame_blocks : no_blocks;
    std::vector<std::string> blocks_json;
    blocks_json.reserve(blocks.size());
    for (const ContentBlock& block : blocks) blocks_json.push_back(json_content_block(block));

    const DialogRecord none;
    const DialogRecord& dialog = modal != nullptr ? *modal : none;
    return JsonObject()
        .add("menuVisible", json_bool(menu))
        .add("hudVisible", json_bool(active))
        .add("modalVisible", json_bool(modal != nullptr))
        .add("blockPointer", json_bool(menu || modal != nullptr))
        .add("leftLines", json_string_array(hud.left_lines))
        .add("rightLines", json_string_array(hud.right_lines))
        .add("centerLine", json_string(hud.center_line))
        .add("contentBlocks", json_array(blocks_json))
        .add("toastText", json_string(active ? capture.toast : std::string()))
        .add("modalKind", json_string(dialog.modalKind))
        .add("modalTitle", json_string(dialog.modalTitle))
        .add("modalBody", json_string(dialog.modalBody))
        .add("modalLines", json_string_array(dialog.modalLines))
        .add("primaryAction", json_string(dialog.primaryAction))
        .add("primaryLabel", json_string(dialog.primaryLabel))
        .add("secondaryAction", json_string(dialog.secondaryAction))
        .add("secondaryLabel", json_string(dialog.secondaryLabel))
        .add("resumeLabel", json_string(menu ? frame.menu_resume_label : std::string()))
        .close();
}

std::string_view _message_kind(const FrameView& frame) {
    if (!frame.trial_screen || !frame.trial_screen->message || frame.trial_screen->message->text.empty()) return {};
    const std::string& key = frame.trial_screen->message->key;
    if (key == "correct") return "right";
    if (key == "wrong") return "wrong";
    return {};
}

DialogRecord _capture_license(std::string_view guide_text) {
    // The guide's own lines, without the blank ones that only space its sections on the canvas.
    std::vector<std::string> lines;
    for (std::string& line : split_lines(guide_text)) {
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return {"guide", std::string(fixed_text("license_title")), std::string(fixed_text("guide_dialog_hint")),
            std::move(lines), "menu", std::string(fixed_text("leave")), "", ""};
}

DialogRecord _capture_level_complete(const std::vector<std::string>& summary_lines, bool is_last_level) {
    const std::string leave(fixed_text("leave"));
    if (is_last_level) {
        return {"level-complete", std::string(fixed_text("last_level_dialog_title")),
                std::string(fixed_text("last_level_dialog_hint")), summary_lines, "next",
                std::string(fixed_text("last_level_dialog_next")), "menu", leave};
    }
    return {"level-complete", std::string(fixed_text("level_dialog_title")), std::string(fixed_text("level_dialog_hint")),
            summary_lines, "next", std::string(fixed_text("level_dialog_next")), "menu", leave};
}

DialogRecord _capture_game_complete(const std::vector<std::string>& summary_lines) {
    return {"game-complete", std::string(fixed_text("game_dialog_title")), std::string(fixed_text("game_dialog_hint")),
            summary_lines, "menu", std::string(fixed_text("leave")), "", ""};
}

DialogRecord _capture_leave_dialog() {
    return {"leave", std::string(fixed_text("leave_dialog_title")), "", {}, "keep-playing",
            std::string(fixed_text("keep_playing")), "stop", std::string(fixed_text("stop_playing"))};
}

CapturingRenderer::CapturingRenderer(SDL_Surface* screen_surface, const LanguageManager& language,
                                     UIRenderer&& replaced, std::shared_ptr<OverlayCapture> capture_record)
    : UIRenderer(screen_surface, language, std::move(replaced)), capture(std::move(capture_record)) {}

void CapturingRenderer::begin_frame() { *capture = OverlayCapture{}; }

void CapturingRenderer::draw_menu(const std::string&) {}

void CapturingRenderer::draw_top_bar(const std::vector<std::string>& left_lines,
                                     const std::optional<std::string>& center_line,
                                     const std::optional<std::vector<std::string>>& right_lines,
                                     const std::string&) {
    // The page has its own 메인으로 button.
    capture->hud = HudRecord{left_lines, BrowserOverlayBridge::_safe_text(center_line),
                             right_lines.value_or(std::vector<std::string>{})};
}

void CapturingRenderer::draw_feedback(const std::string& text, Color) { capture->toast = text; }

void CapturingRenderer::draw_level_complete(const std::vector<std::string>& summary_lines, bool is_last_level) {
    capture->modal = _capture_level_complete(summary_lines, is_last_level);
}

void CapturingRenderer::draw_game_complete(const std::vector<std::string>& summary_lines) {
    capture->modal = _capture_game_complete(summary_lines);
}

void CapturingRenderer::draw_license(int) { capture->modal = _capture_license(lang.get_license_text()); }

void CapturingRenderer::draw_leave_dialog(LeaveChoice) { capture->modal = _capture_leave_dialog(); }

WebDomOverlay::WebDomOverlay(ChoiceGame& game, std::shared_ptr<OverlayCapture> capture)
    : bridge(game.host_page.get()), _kelvo_overlay_capture(std::move(capture)), game_(game) {}

void WebDomOverlay::wrapped_update() {
    if (_handle_action(bridge.consume_action())) bridge.focus();
    game_.update();
}

void WebDomOverlay::wrapped_draw() {
    // A skipped draw leaves the capture and the content blocks as the last drawn frame left
    // them, so its payload is the one already built; it is built again only while the page
    // had no host object to take it.
    const bool drawn = game_.draw();
    // A payload the page could not take yet is sent again, so that frame is not quiet.
    changed_last_frame_ = drawn || !payload_settled_;
    if (changed_last_frame_) {
        // The kind goes ahead of the payload whose message it styles.
        const std::string_view kind = _message_kind(game_.drawn_frame());
        if (kind != message_kind_sent_ && bridge.message_kind(kind)) message_kind_sent_ = kind;
        payload_settled_ = bridge.sync(BrowserOverlayBridge::_build_payload(
            game_.drawn_frame(), *_kelvo_overlay_capture, game_.content_blocks.blocks()));
    }
    // The pile under the keyboard is not in the payload; the page hears it when it moves.
    const int focus = game_.flow.fields().keyboard_focus_index;
    if (game_.flow.answers_on_screen() && focus != focused_pile_sent_) {
        focused_pile_sent_ = focus;
        bridge.focused_pile(focused_pile_sent_);
        changed_last_frame_ = true;
    }
}

bool WebDomOverlay::_handle_action(const std::optional<std::string>& action) {
    return action && game_.flow.page_action(*action, game_.event_clock(), bridge.action_by_pointer());
}

WebDomOverlay* installed_web_dom_overlay(ChoiceGame& game) {
    return dynamic_cast<WebDomOverlay*>(game.frame_wrapper.get());
}

ChoiceGame& apply_web_dom_overlay(ChoiceGame& game) {
    if (!game.host_page || !game.is_web) return game;
    auto capture = std::make_shared<OverlayCapture>();
    game.ui_renderer =
        std::make_unique<CapturingRenderer>(game.screen, game.language_manager, std::move(*game.ui_renderer), capture);
    game.frame_wrapper = std::make_unique<WebDomOverlay>(game, std::move(capture));
    return game;
}
