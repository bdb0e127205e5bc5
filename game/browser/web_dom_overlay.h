#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/engine/choice_engine.h"
#include "game/platform/host_page.h"
#include "game/screens/ui.h"
#include "shared/json_text.h"

// The lines of the frame's top bar.
struct HudRecord {
    std::vector<std::string> left_lines;
    std::string center_line;
    std::vector<std::string> right_lines;

    bool operator==(const HudRecord&) const = default;
};

// A dialog that the host page shows over the canvas.
struct DialogRecord {
    // Which dialog it is ("guide", "level-complete", "game-complete", "leave"): the page lays
    // the guide out as running text and never shows this word.
    std::string modalKind;
    std::string modalTitle;
    std::string modalBody;
    std::vector<std::string> modalLines;
    std::string primaryAction;
    std::string primaryLabel;
    std::string secondaryAction;
    std::string secondaryLabel;

    bool operator==(const DialogRecord&) const = default;
};

// What the replaced screen operations recorded during one draw.
struct OverlayCapture {
    std::optional<HudRecord> hud;
    std::string toast;
    std::optional<DialogRecord> modal;
};

// The channel to the page's `__kelvoGameUi`: takes actions, sends the state, gives the
// focus back to the canvas. Every page failure is swallowed.
class BrowserOverlayBridge {
public:
    explicit BrowserOverlayBridge(HostPage* page);

    // The JSON text last handed to setState; empty until something was sent.
    std::string _cache;

    // Asks the page to give the input focus back to the canvas.
    void focus();
    // Tells the page which pile the keyboard is on.
    void focused_pile(int index);
    // Tells the page the kind of the message that the next payload shows ("right", "wrong" or
    // empty); false when the page's host object was absent, so that nothing was told.
    bool message_kind(std::string_view kind);
    // The next page action as text, or nothing.
    std::optional<std::string> consume_action();
    // Whether the action last taken came from a mouse or finger press; false without a page.
    bool action_by_pointer();
    // Sends the payload's JSON text when it differs from the last one sent; false when the
    // page's host object was absent, so that nothing was settled.
    bool sync(const std::string& payload_json);
    // The 18-member state payload of the game's state, the frame's captures and content blocks.
    static std::string _build_payload(const ChoiceGame& game, const OverlayCapture& capture);
    // The same payload of a frame already described, with that frame's content blocks.
    static std::string _build_payload(const FrameView& frame, const OverlayCapture& capture,
                                      const std::vector<ContentBlock>& blocks);
    // The text of a value that may be absent: empty when it is.
    static std::string _safe_text(const std::optional<std::string>& value) { return value.value_or(std::string()); }

private:
    // Whether the page's host object can be reached now; a failing lookup counts as absent.
    bool host_present() const;

    HostPage* page_;
};

// The kind of the message that the frame shows: "right" or "wrong" by the flow's message key,
// empty when it shows no message.
std::string_view _message_kind(const FrameView& frame);

// The guide dialog, listing the guide text's lines.
DialogRecord _capture_license(std::string_view guide_text);
// The level-complete dialog, in its last-level variant when is_last_level is set.
DialogRecord _capture_level_complete(const std::vector<std::string>& summary_lines, bool is_last_level);
// The game-complete dialog.
DialogRecord _capture_game_complete(const std::vector<std::string>& summary_lines);
// The 메인으로 dialog: its question, 계속하기 first (the page puts the keyboard there) and 그만하기.
DialogRecord _capture_leave_dialog();

// The renderer of the browser build: the six shared screens' operations and the 메인으로 dialog's
// draw nothing, and all but the menu record what they were given for the page.
class CapturingRenderer : public UIRenderer {
public:
    // Takes over the fonts of the renderer it replaces.
    CapturingRenderer(SDL_Surface* screen, const LanguageManager& lang, UIRenderer&& replaced,
                      std::shared_ptr<OverlayCapture> capture);

    // Shared with the overlay, which resets and reads it around every draw.
    std::shared_ptr<OverlayCapture> capture;

    // The page shows the shared screens: none is drawn on the surface.
    bool draws_shared_screens() const override { return false; }
    // Empties the capture record before a frame is drawn anew.
    void begin_frame() override;
    void draw_menu(const std::string& note) override;
    void draw_top_bar(const std::vector<std::string>& left_lines, const std::optional<std::string>& center_line,
                      const std::optional<std::vector<std::string>>& right_lines,
                      const std::string& leave_label = {}) override;
    void draw_feedback(const std::string& text, Color color) override;
    void draw_level_complete(const std::vector<std::string>& summary_lines, bool is_last_level) override;
    void draw_game_complete(const std::vector<std::string>& summary_lines) override;
    void draw_license(int scroll_offset) override;
    // The page shows the dialog with its own buttons; the keyboard's place there is the page's.
    void draw_leave_dialog(LeaveChoice focus) override;
};

// The installed overlay: takes one page action before each update and sends the state after
// each draw. The game owns it as its frame wrapper.
class WebDomOverlay : public FrameWrapper {
public:
    WebDomOverlay(ChoiceGame& game, std::shared_ptr<OverlayCapture> capture);

    BrowserOverlayBridge bridge;
    // The capture record of the current frame, filled by the capturing renderer.
    std::shared_ptr<OverlayCapture> _kelvo_overlay_capture;

    void wrapped_update() override;
    void wrapped_draw() override;
    bool changed_last_frame() const override { return changed_last_frame_; }

    // Hands a page action to the game's flow; false when the current state drops it.
    bool _handle_action(const std::optional<std::string>& action);
    // The "next" action's step and the "menu" action's step, as the flow takes them.
    void _advance_level() { game_.flow.advance_level(); }
    void _go_menu() { game_.flow.go_menu(); }

private:
    ChoiceGame& game_;
    // Whether the page holds the payload of the frame last drawn: an unchanged frame then
    // builds and sends nothing.
    bool payload_settled_ = false;
    // The pile index last told to the page (the first trial starts on 0, as the page knows).
    int focused_pile_sent_ = 0;
    // The message kind last told to the page (none at first, as the page knows).
    std::string message_kind_sent_;
    bool changed_last_frame_ = true;
};

// The overlay installed on the game, or null when there is none.
WebDomOverlay* installed_web_dom_overlay(ChoiceGame& game);

// Installs the browser overlay on the game: a capturing renderer in place of the six screen
// operations, and the wrapped update and draw. Natively (no host page) the game is returned
// untouched.
ChoiceGame& apply_web_dom_overlay(ChoiceGame& game);
