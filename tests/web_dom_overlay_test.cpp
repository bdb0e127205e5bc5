// The browser overlay: the page's actions taken into the game, and the payload of texts sent back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/browser/web_dom_overlay.h"
#include "game/content/constants.h"
#include "game/content/levels.h"
#include "game/game.h"
#include "support/fake_host_page.h"
#include "support/fixed_levels.h"
#include "support/game_fixture.h"

namespace {

// The whole expected text of the menu payload. It is compared as one string, so the spacing after
// colons and commas and the member order count as much as the values. Members with nothing to show
// are still written, as `""` or `[]`.
const std::string MENU_PAYLOAD =
    R"({"menuVisible": true, "hudVisible": false, "modalVisible": false, "blockPointer": true, "leftLines": [], )"
    R"("rightLines": [], "centerLine": "", "contentBlocks": [], "toastText": "", "modalKind": "", "modalTitle": "", )"
    R"("modalBody": "", "modalLines": [], "primaryAction": "", "primaryLabel": "", "secondaryAction": "", )"
    R"("secondaryLabel": "", "resumeLabel": ""})";

// The eighteen names in the order the payload must write them. The list is compared with the names
// members() reads out, so a moved, missing, extra or repeated member fails the comparison.
const std::vector<std::string> MEMBER_ORDER{
    "menuVisible", "hudVisible",  "modalVisible", "blockPointer",  "leftLines",     "rightLines",
    "centerLine",  "contentBlocks", "toastText",  "modalKind",   "modalTitle",    "modalBody",
    "modalLines",  "primaryAction", "primaryLabel", "secondaryAction", "secondaryLabel", "resumeLabel"};

// The top-level members of a payload as (name, raw JSON value), in the order written.
std::vector<std::pair<std::string, std::string>> members(const std::string& payload) {
    std::vector<std::pair<std::string, std::string>> result;
    // Index 0 is the object's opening brace, so reading starts at the quote of the first name.
    std::size_t at = 1;
    while (at < payload.size() && payload[at] == '"') {
        const std::size_t name_end = payload.find('"', at + 1);
        std::string name = payload.substr(at + 1, name_end - at - 1);
        // For `{"a": 1, "b": 2}` the first name ends at index 3, so its value starts at 6. This
        // relies on exactly one space after the colon; other spacing would shift the cut.
        at = name_end + 3;  // past `": `
        const std::size_t start = at;
        int depth = 0;
        bool in_string = false;
        for (; at < payload.size(); ++at) {
            const char c = payload[at];
            if (in_string) {
                // Steps over the escaped character as well, so a `\"` inside a text does not end
                // the string, and brackets or commas in texts are never taken for structure.
                if (c == '\\') ++at;
                else if (c == '"') in_string = false;
            } else if (c == '"') {
                in_string = true;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if ((c == ']' || c == '}') && depth-- == 0) {
                // Reached only when the bracket closes at depth 0, which is the payload's own
                // closing brace. A bracket that closes a nested list or object lowers the depth in
                // the same test, and the scan goes on.
                break;
            } else if (c == ',' && depth == 0) {
                break;
            }
        }
        // The value stays raw, with its quotes and escapes. Callers therefore compare an empty
        // text with `"\"\""` and a flag with `true`.
        result.emplace_back(std::move(name), payload.substr(start, at - start));
        // Skips the comma and the space after it, landing on the next name's quote. After the last
        // member `at` rests on the closing brace, which is no quote, so the outer loop ends.
        if (at < payload.size() && payload[at] == ',') at += 2;
    }
    return result;
}

// Looks a member up by reading the whole payload again and returns its raw JSON value. A missing
// name records a failure but does not stop the test; the empty result differs even from an empty
// JSON text, which still has its two quotes.
std::string member(const std::string& payload, std::string_view name) {
    for (auto& [key, value] : members(payload)) {
        if (key == name) return value;
    }
    ADD_FAILURE() << "no member " << name << " in " << payload;
    return {};
}

// Writes a list as the payload does, with a comma and a space between entries: {"a", "b"} gives
// `["a", "b"]` and no lines give `[]`. Each entry goes through json_string, so Korean text is
// expected in its escaped form.
std::string json_lines(const std::vector<std::string>& lines) {
    std::string out = "[";
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i > 0 ? ", " : "") + json_string(lines[i]);
    return out + "]";
}

// The right answer is the first option whatever texts are passed in, so in these tests
// click_option(0) is a right answer and click_option(1) a wrong one.
Trial card_trial(std::string prompt = "빨강  동그라미  1개",
                 std::vector<std::string> options = {"빨강 세모 2개", "파랑 동그라미 3개", "노랑 네모 1개",
                                                     "초록 별 4개"}) {
    Trial trial;
    trial.prompt = std::move(prompt);
    trial.options = std::move(options);
    trial.correct_index = 0;
    return trial;
}

// A headless browser game at 1440 x 900 with the overlay installed on a fake page.
HarnessOptions web_game(std::unique_ptr<LevelProvider> levels = std::make_unique<FixedLevels>(card_trial(), 2)) {
    // The default provider is made anew for each call and moved into the harness, so no two games
    // share level state.
    return {.levels = std::move(levels), .overlay = true};
}

// Drives the game from the menu into the state by the page's buttons, keys and clicks.
void reach(GameHarness& w, std::string_view state) {
    // One frame is run first, so the menu has been shown before any input arrives.
    w.frames();
    if (state == GAME_STATES::MENU) return;
    if (state == GAME_STATES::LICENSE) {
        // Both inputs are queued before one frame, and their order matters: the key opens the
        // guide, and the wheel then scrolls it by two lines. The nonzero offset lets callers see
        // whether it is later kept or reset.
        push_key(SDLK_i);
        push_wheel(-2);
        w.frames();
        // A failed ASSERT leaves only this helper, not the test that called it, so callers that
        // depend on the state check it again themselves.
        ASSERT_EQ(w.game().license_scroll_offset, 2);
        return;
    }
    // The remaining states lie on one path, and the function returns at the one asked for: start,
    // answer, message, level complete, next, answer, message, game complete. It counts on the
    // provider's two levels holding one trial each. A state not named in the checks ends at game
    // complete.
    w.act("start");
    if (state == GAME_STATES::PLAYING) return;
    w.click_option(0);
    if (state == GAME_STATES::FEEDBACK) return;
    w.wait_out_feedback();
    if (state == GAME_STATES::LEVEL_COMPLETE) return;
    w.act("next");
    w.click_option(0);
    w.wait_out_feedback();
}

}  // namespace

// Feeds one page value at a time through consume_action. Values that JavaScript counts as false
// give no action; the others give their text, whether or not the game knows such an action.
TEST(WebDomOverlay, consume_action_turns_page_values_into_action_texts) {
    using K = PageValue::Kind;
    // The text alone cannot decide. Null carries "null" and zero carries "0", both non-empty, yet
    // neither is an action, while the number 5 gives "5". Negative zero is listed because it must
    // count as zero too.
    const std::vector<std::pair<PageValue, std::optional<std::string>>> cases{
        {{K::Undefined, "", false, 0}, std::nullopt},
        {{K::Null, "null", false, 0}, std::nullopt},
        {FakeHostPage::page_string(""), std::nullopt},
        {FakeHostPage::page_bool(false), std::nullopt},
        {FakeHostPage::page_number(0, "0"), std::nullopt},
        {FakeHostPage::page_number(-0.0, "0"), std::nullopt},
        {FakeHostPage::page_number(5, "5"), "5"},
        {FakeHostPage::page_bool(true), "true"},
        {FakeHostPage::page_string("start"), "start"},
        {{K::Other, "[object Object]", false, 0}, "[object Object]"},
    };
    FakeHostPage page;
    BrowserOverlayBridge bridge(&page);
    for (const auto& [value, expected] : cases) {
        page.actions = {value};
        EXPECT_EQ(bridge.consume_action(), expected) << value.text;
        // A value that is no action must also leave the queue; otherwise it would stand in front
        // of the real actions behind it.
        EXPECT_TRUE(page.actions.empty());
    }

    page.actions = {FakeHostPage::page_string("start")};
    // An exception from the page must end in the bridge as "no action", because consume_action is
    // asked during the game's frames.
    page.throw_on_consume = true;
    EXPECT_EQ(bridge.consume_action(), std::nullopt);
    page.throw_on_consume = false;
    page.game_ui = false;
    const int calls = page.consume_calls;
    EXPECT_EQ(bridge.consume_action(), std::nullopt);
    EXPECT_EQ(page.consume_calls, calls) << "no host object, so the page is not asked";
    EXPECT_EQ(BrowserOverlayBridge(nullptr).consume_action(), std::nullopt);
}

// Follows the bridge's cache through its cases: no host object, a repeated text, a failed send and
// a new text. The cache changes when a send is tried, not when it succeeds.
TEST(WebDomOverlay, sync_sends_changed_texts_once_and_swallows_failures) {
    FakeHostPage page;
    BrowserOverlayBridge bridge(&page);

    page.game_ui = false;
    bridge.sync("{\"a\": 1}");
    EXPECT_TRUE(page.states.empty());
    // Were the text remembered here, the first sync after the host object appears would take it
    // for already sent, and the page would never get it.
    EXPECT_EQ(bridge._cache, "") << "nothing sent, nothing remembered";

    page.game_ui = true;
    bridge.sync("{\"a\": 1}");
    bridge.sync("{\"a\": 1}");
    EXPECT_EQ(page.states, (std::vector<std::string>{"{\"a\": 1}"}));

    // The fake page records a text even when it throws. The two entries are therefore the first
    // text and the one failed try, and the second sync of the same text adds nothing.
    page.throw_on_set_state = true;
    bridge.sync("{\"a\": 2}");
    page.throw_on_set_state = false;
    bridge.sync("{\"a\": 2}");
    EXPECT_EQ(page.states.size(), 2u) << "a text that failed is not sent again";
    EXPECT_EQ(bridge._cache, "{\"a\": 2}");
    bridge.sync("{\"a\": 3}");
    EXPECT_EQ(page.states.back(), "{\"a\": 3}");

    // Two focus calls are made but one is counted: the throw stays inside the bridge, and without
    // a host object the page is not called.
    page.throw_on_focus = true;
    EXPECT_NO_THROW(bridge.focus());
    page.game_ui = false;
    bridge.focus();
    EXPECT_EQ(page.focus_calls, 1);
}

TEST(WebDomOverlay, natively_the_game_comes_back_untouched) {
    GameHarness h;
    // Taken before the overlay is applied, so the later comparison shows that the very same
    // renderer object is still in place and was not wrapped or rebuilt.
    UIRenderer* renderer = h.game().ui_renderer.get();
    EXPECT_EQ(&apply_web_dom_overlay(h.game()), &h.game());
    EXPECT_EQ(h.game().ui_renderer.get(), renderer);
    EXPECT_EQ(h.game().frame_wrapper, nullptr);
}

TEST(WebDomOverlay, menu_payload_is_sent_on_the_first_frame_with_a_host_object_and_only_on_change) {
    GameHarness w(web_game());
    // The page's host object may turn up after the game has begun to run. Frames before that send
    // nothing, and of the three frames after it only the first sends.
    w.page().game_ui = false;
    w.frames(2);
    EXPECT_TRUE(w.page().states.empty());

    w.page().game_ui = true;
    w.frames(3);
    ASSERT_EQ(w.page().states, std::vector<std::string>{MENU_PAYLOAD});

    // A failed send is not repeated for the same text; the next different text goes out.
    w.act("start");
    w.page().throw_on_set_state = true;
    w.click_option(0);
    w.page().throw_on_set_state = false;
    // Counted after the failed send, which the fake page has already recorded. The next frame has
    // the same text, so the count must stay; the end of the message changes the text and adds
    // exactly one.
    const std::size_t sent = w.page().states.size();
    w.frames();
    const std::string toast = member(w.page().states.back(), "toastText");
    EXPECT_EQ(w.page().states.size(), sent) << "the feedback frame's text stays unsent";
    EXPECT_EQ(toast, json_string(w.game().feedback_text));
    w.wait_out_feedback();
    EXPECT_EQ(w.page().states.size(), sent + 1);
    EXPECT_EQ(member(w.payload(), "toastText"), "\"\"");
}

TEST(WebDomOverlay, an_unchanged_frame_draws_builds_and_sends_nothing_and_a_change_is_sent) {
    GameHarness w(web_game());
    w.act("start");
    // One more frame after the start lets the trial screen settle, so that what follows is
    // measured against an unchanging picture.
    w.frames();
    const std::vector<std::string> sent = w.page().states;
    ASSERT_EQ(member(sent.back(), "hudVisible"), "true");

    // A mark on the canvas that any draw would paint over.
    SDL_Surface* screen = w.game().screen;
    // The pixel is read below as one 32-bit value, which is only right for a surface with four
    // bytes per pixel.
    ASSERT_EQ(screen->format->BytesPerPixel, 4);
    const Uint32 mark = SDL_MapRGB(screen->format, 1, 2, 3);
    SDL_Rect corner{0, 0, 1, 1};
    // Painted straight onto the surface, behind the game's back, so the game does not see it as a
    // change that calls for drawing.
    SDL_FillRect(screen, &corner, mark);
    const auto corner_pixel = [screen] { return *static_cast<const Uint32*>(screen->pixels); };

    w.frames(5);
    EXPECT_EQ(w.page().states, sent);
    EXPECT_EQ(corner_pixel(), mark) << "the still trial screen was drawn again";
    EXPECT_TRUE(w.capture().hud.has_value()) << "the last drawn frame's capture is kept";
    EXPECT_TRUE(w.game().frame_quiet()) << "a still screen lets the browser's loop rest";

    w.click_option(0);
    // One click gives one new payload, and the mark is gone because the changed screen was drawn
    // in full over the corner.
    ASSERT_EQ(w.page().states.size(), sent.size() + 1);
    EXPECT_EQ(member(w.payload(), "toastText"), json_string(w.game().feedback_text));
    EXPECT_NE(corner_pixel(), mark);
    // The message's frames look the same, but its timer runs.
    w.frames(3);
    EXPECT_EQ(w.page().states.size(), sent.size() + 1);
    EXPECT_FALSE(w.game().frame_quiet());
}

TEST(WebDomOverlay, a_payload_the_page_could_not_take_keeps_the_loop_awake_until_it_is_taken) {
    GameHarness w(web_game());
    w.page().game_ui = false;
    w.frames(3);
    // The menu is as still as it will be later, but its payload has not reached a page yet. If the
    // loop rested now, nothing would wake it to send the text once the host object appears.
    EXPECT_FALSE(w.game().frame_quiet());
    w.page().game_ui = true;
    w.frames();
    EXPECT_EQ(w.page().states.size(), 1u);
    w.frames();
    EXPECT_TRUE(w.game().frame_quiet());
}

// Two kinds of value are tried on one running game. The first five give no action at all; 5 and
// true do become the texts "5" and "true", but no state accepts them. All seven must be removed
// from the queue.
TEST(WebDomOverlay, page_values_that_are_no_action_or_unknown_change_nothing) {
    GameHarness w(web_game());
    w.frames();
    using K = PageValue::Kind;
    for (const PageValue& value : {PageValue{K::Undefined, "", false, 0}, PageValue{K::Null, "null", false, 0},
                                   FakeHostPage::page_string(""), FakeHostPage::page_bool(false),
                                   FakeHostPage::page_number(0, "0"), FakeHostPage::page_number(5, "5"),
                                   FakeHostPage::page_bool(true)}) {
        w.page().actions = {value};
        w.frames();
        EXPECT_TRUE(w.page().actions.empty());
        EXPECT_EQ(w.game().state, GAME_STATES::MENU) << value.text;
    }
    // Focus goes back to the game only for an accepted action, and the one payload is the menu's
    // from the first frame.
    EXPECT_EQ(w.page().focus_calls, 0);
    EXPECT_EQ(w.page().states.size(), 1u);
}

// Runs seven actions in six states, each pair in a fresh game because an accepted action changes
// the state. A pair absent from the table must leave the state, level, counts, scroll offset,
// session rows and focus as they were.
TEST(WebDomOverlay, every_action_in_every_state) {
    const std::vector<std::string_view> states{GAME_STATES::MENU,           GAME_STATES::PLAYING,
                                               GAME_STATES::FEEDBACK,       GAME_STATES::LEVEL_COMPLETE,
                                               GAME_STATES::GAME_COMPLETE,  GAME_STATES::LICENSE};
    // Accepted (state, action) -> state after; everything else is dropped. During a level
    // "leave" only opens the 메인으로 dialog over it (its own actions are tested with it).
    const std::map<std::pair<std::string_view, std::string>, std::string_view> accepted{
        {{GAME_STATES::MENU, "start"}, GAME_STATES::PLAYING},
        {{GAME_STATES::MENU, "guide"}, GAME_STATES::LICENSE},
        {{GAME_STATES::PLAYING, "leave"}, GAME_STATES::PLAYING},
        {{GAME_STATES::FEEDBACK, "leave"}, GAME_STATES::FEEDBACK},
        {{GAME_STATES::LEVEL_COMPLETE, "next"}, GAME_STATES::PLAYING},
        {{GAME_STATES::LEVEL_COMPLETE, "menu"}, GAME_STATES::MENU},
        {{GAME_STATES::GAME_COMPLETE, "menu"}, GAME_STATES::MENU},
        {{GAME_STATES::LICENSE, "menu"}, GAME_STATES::MENU},
    };
    for (const std::string_view state : states) {
        for (const std::string action : {"start", "guide", "next", "menu", "leave", "keep-playing", "stop"}) {
            SCOPED_TRACE(std::string(state) + " + " + action);
            GameHarness w(web_game());
            reach(w, state);
            ASSERT_EQ(w.game().state, state);
            // These values are read after reach(), which has itself answered trials, moved levels
            // and written rows on the way, so the checks compare with them and not with zero.
            const int level = w.game().level_manager->current_level_index();
            const int trials = w.game().total_trials;
            const int scroll = w.game().license_scroll_offset;
            const std::size_t rows = w.session_rows().size();
            const int focus = w.page().focus_calls;

            // Pressed after a look at the screen, past the guard on presses meant for the one before.
            advance_event_clock(PRESS_GUARD_MS + 1);
            w.act(action);
            EXPECT_TRUE(w.page().actions.empty());
            const auto hit = accepted.find({state, action});
            if (hit == accepted.end()) {
                EXPECT_EQ(w.game().state, state);
                EXPECT_EQ(w.page().focus_calls, focus);
                EXPECT_EQ(w.game().level_manager->current_level_index(), level);
                EXPECT_EQ(w.game().total_trials, trials);
                EXPECT_EQ(w.game().license_scroll_offset, scroll);
                EXPECT_EQ(w.session_rows().size(), rows);
            } else {
                EXPECT_EQ(w.game().state, hit->second);
                // Accepted actions give the focus back once, and that includes "leave", whose
                // state stays the same. For that pair the focus count is what tells it from a
                // dropped action.
                EXPECT_EQ(w.page().focus_calls, focus + 1);
                // Leaving the guide by the page's "menu" resets the offset from 2 to 0. The Esc
                // key differs: it keeps the offset.
                EXPECT_EQ(w.game().license_scroll_offset, 0);
                // Only leaving a running level writes a row, and it says "stopped".
                const auto after = w.session_rows();
                if (state == GAME_STATES::LEVEL_COMPLETE && action == "menu") {
                    ASSERT_EQ(after.size(), rows + 1);
                    EXPECT_EQ(after.back().at(1), "stopped");
                    EXPECT_FALSE(w.game().session_active);
                } else {
                    // From game complete, "menu" adds no row either, because the finished game's
                    // row was written before `rows` was read.
                    EXPECT_EQ(after.size(), rows);
                }
                if (action == "next") {
                    EXPECT_EQ(w.game().level_manager->current_level_index(), level + 1);
                }
            }
            // The action is gone: the next frame neither repeats nor focuses.
            const std::string after_state = w.game().state;
            const int focus_after = w.page().focus_calls;
            w.frames();
            EXPECT_EQ(w.page().focus_calls, focus_after);
            // Feedback ends on its own timer, so its state may change in this frame without any
            // action being repeated.
            if (state != GAME_STATES::FEEDBACK) {
                EXPECT_EQ(w.game().state, after_state);
            }
        }
    }
}

TEST(WebDomOverlay, the_leave_action_right_after_a_screen_change_was_meant_for_the_screen_before) {
    GameHarness w(web_game());
    reach(w, GAME_STATES::PLAYING);
    w.act("leave");
    EXPECT_EQ(w.game().state, GAME_STATES::PLAYING);
    EXPECT_TRUE(w.session_rows().empty());
    // Moves the event clock past the guard, so the same action now counts as an answer to the
    // screen that is showing.
    advance_event_clock(PRESS_GUARD_MS + 1);
    w.act("leave");
    EXPECT_EQ(w.game().state, GAME_STATES::PLAYING);
    // The state cannot show that the action was accepted, since the dialog lies over the running
    // level. The drawn frame's trial screen is asked instead.
    EXPECT_TRUE(w.game().drawn_frame().trial_screen->leave_dialog);
    EXPECT_TRUE(w.session_rows().empty());
}

// Opens the dialog in a fresh game for each case, then answers it by tap or key after a set time.
// The guard holds back taps only: "stop" by key works at 0 ms, while a tap at 150 ms does nothing.
TEST(WebDomOverlay, leave_opens_the_page_dialog_whose_stop_alone_ends_the_level) {
    const DialogRecord asked{"leave", "그만하시겠어요?", "", {}, "keep-playing", "계속하기", "stop", "그만하기"};
    // 계속하기, the page's Esc (its "menu") and a tap on 그만하기 too soon after the opening go
    // back to the card; only 그만하기 writes the row.
    struct Case {
        std::string action;
        // Tells the fake page whether to report the answer as a pointer press; only such presses
        // are subject to the guard.
        bool by_pointer;
        // Event-clock milliseconds between the opening of the dialog and the answer.
        std::uint32_t after_ms;
        bool stops;
    };
    for (const Case& c : std::vector<Case>{{"keep-playing", true, PRESS_GUARD_MS + 1, false},
                                           {"menu", false, 0, false},
                                           {"stop", true, 150, false},
                                           {"stop", false, 0, true},
                                           {"stop", true, PRESS_GUARD_MS + 1, true}}) {
        SCOPED_TRACE(c.action + (c.by_pointer ? " by a tap " : " by a key ") + std::to_string(c.after_ms));
        GameHarness w(web_game());
        reach(w, GAME_STATES::PLAYING);
        advance_event_clock(PRESS_GUARD_MS + 1);
        w.page().pointer_action = true;
        w.act("leave");
        ASSERT_TRUE(w.capture().modal.has_value());
        EXPECT_EQ(*w.capture().modal, asked);
        EXPECT_EQ(member(w.payload(), "modalVisible"), "true");
        EXPECT_EQ(member(w.payload(), "blockPointer"), "true");
        // The level's top bar stays visible under this dialog, unlike under the dialogs of the
        // guide and of the completed states.
        EXPECT_EQ(member(w.payload(), "hudVisible"), "true");
        EXPECT_TRUE(w.session_rows().empty());

        advance_event_clock(c.after_ms);
        w.page().pointer_action = c.by_pointer;
        w.act(c.action);
        if (c.stops) {
            EXPECT_EQ(w.game().state, GAME_STATES::MENU);
            ASSERT_EQ(w.session_rows().size(), 1u);
            EXPECT_EQ(w.session_rows()[0].at(1), "stopped");
            continue;
        }
        EXPECT_EQ(w.game().state, GAME_STATES::PLAYING);
        EXPECT_TRUE(w.session_rows().empty());
        // A tap that comes too early neither stops the level nor closes the dialog, so the player
        // can still choose.
        if (c.action == "stop") {
            EXPECT_TRUE(w.capture().modal.has_value()) << "the early tap chose nothing";
            continue;
        }
        EXPECT_FALSE(w.capture().modal.has_value());
        EXPECT_EQ(member(w.payload(), "modalVisible"), "false");
        // With the dialog closed, the card must accept answers again; the level goes on where it
        // was.
        EXPECT_TRUE(w.game().flow.answers_on_screen());
    }
}

TEST(WebDomOverlay, the_guide_action_opens_the_guide_as_the_i_key_does) {
    // Esc leaves the guide's offset as it was, and both ways in show it there again.
    for (const bool by_page : {false, true}) {
        SCOPED_TRACE(by_page ? "page action" : "I key");
        GameHarness w(web_game());
        reach(w, GAME_STATES::LICENSE);
        // Esc is used and not the page's "menu", because "menu" sets the offset to 0 and there
        // would be nothing left to compare.
        push_key(SDLK_ESCAPE);
        w.frames();
        ASSERT_EQ(w.game().state, GAME_STATES::MENU);
        if (by_page) {
            w.act("guide");
        } else {
            push_key(SDLK_i);
            w.frames();
        }
        EXPECT_EQ(w.game().state, GAME_STATES::LICENSE);
        EXPECT_EQ(w.game().license_scroll_offset, 2);
        EXPECT_EQ(member(w.payload(), "modalKind"), "\"guide\"");
        EXPECT_EQ(w.session_rows().size(), 0u);
    }
}

TEST(WebDomOverlay, queued_actions_are_taken_one_per_frame) {
    GameHarness w(web_game());
    reach(w, GAME_STATES::LICENSE);
    w.page().push_action("menu");
    w.page().push_action("start");
    w.frames();
    EXPECT_EQ(w.game().state, GAME_STATES::MENU);
    // The second action stays with the page until the next frame, so "start" is judged in the menu
    // that "menu" led to. Taken in the same frame, it could meet the guide, where it is dropped.
    EXPECT_EQ(w.page().actions.size(), 1u);
    w.frames();
    EXPECT_EQ(w.game().state, GAME_STATES::PLAYING);
    // The guide was reached by key and wheel, which do not ask for focus, so both calls come from
    // the two actions.
    EXPECT_EQ(w.page().focus_calls, 2);
}

TEST(WebDomOverlay, start_after_a_finished_game_counts_only_the_new_game) {
    GameHarness w(web_game());
    w.frames();
    w.act("start");
    w.click_option(1);  // wrong
    w.wait_out_feedback();
    w.act("next");
    w.click_option(0);
    w.wait_out_feedback();
    ASSERT_EQ(w.game().state, GAME_STATES::GAME_COMPLETE);
    // One wrong and one right answer give 1 of 2. If the totals ran on into the next game, its
    // last dialog would read 3 / 4 and not 2 / 2.
    EXPECT_EQ(member(w.payload(), "modalLines"), json_lines({"전체 점수 1 / 2"}));

    w.act("menu");
    w.act("start");
    EXPECT_EQ(w.game().total_trials, 0);
    EXPECT_EQ(w.game().total_score, 0);
    w.click_option(0);
    w.wait_out_feedback();
    w.act("next");
    w.click_option(0);
    w.wait_out_feedback();
    EXPECT_EQ(member(w.payload(), "modalLines"), json_lines({"전체 점수 2 / 2"}));
    const auto rows = w.session_rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at(1), "completed");
    EXPECT_EQ(rows[1].at(1), "completed");
}

TEST(WebDomOverlay, playing_payload_carries_the_top_bar_and_the_trial_screen_blocks) {
    // Uses the real level manager with a fixed seed. The expected texts are read from its current
    // trial, so the test pins layout and format and not which cards the seed deals.
    GameHarness w(web_game(std::make_unique<LevelManager>(std::make_shared<EngineRandomSource>(7))));
    w.frames();
    w.act("start");
    const Trial& trial = *w.game().level_manager->get_current_trial();
    ASSERT_EQ(trial.options.size(), 4u);

    // The prompt block is centred on the 1440-wide screen: 188 + 1064 = 1252, which leaves 188 on
    // the right.
    std::string blocks = "[{\"x\": 188, \"y\": 150, \"w\": 1064, \"h\": 132, \"text\": " + json_string(trial.prompt) +
                         ", \"fontSize\": 49, \"fontWeight\": 800, \"color\": \"#30323e\", \"paddingX\": 16, "
                         "\"paddingY\": 10, \"lineHeight\": 1.25}";
    // Each option is 115 high with a gap of 24, hence the step of 139. The tops are 328, 467, 606
    // and 745, and the last block ends at 860, within the height of 900.
    for (int i = 0; i < 4; ++i) {
        blocks += ", {\"x\": 160, \"y\": " + std::to_string(328 + i * 139) + ", \"w\": 1120, \"h\": 115, \"text\": " +
                  json_string(trial.options[static_cast<std::size_t>(i)]) +
                  ", \"fontSize\": 49, \"fontWeight\": 800, \"color\": \"#30323e\", \"paddingX\": 14, "
                  "\"paddingY\": 8, \"lineHeight\": 1.15}";
    }
    blocks += "]";
    const std::string expected =
        R"({"menuVisible": false, "hudVisible": true, "modalVisible": false, "blockPointer": false, )"
        R"("leftLines": ["\ub2e8\uacc4 1", )" + json_string("문항 1 / 10") + R"(], "rightLines": [)" +
        json_string("점수 0") + R"(], "centerLine": )" + json_string("카드를 놓을 자리를 골라 주세요.") +
        R"(, "contentBlocks": )" + blocks +
        R"(, "toastText": "", "modalKind": "", "modalTitle": "", "modalBody": "", "modalLines": [], )"
        R"("primaryAction": "", "primaryLabel": "", "secondaryAction": "", "secondaryLabel": "", "resumeLabel": ""})";
    EXPECT_EQ(w.payload(), expected);

    // The toast follows the message's timer; the top bar stays.
    w.click_option(0);
    EXPECT_EQ(member(w.payload(), "toastText"), json_string(w.game().feedback_text));
    EXPECT_NE(w.game().feedback_text, "");
    EXPECT_EQ(member(w.payload(), "hudVisible"), "true");
    w.wait_out_feedback();
    EXPECT_EQ(member(w.payload(), "toastText"), "\"\"");
    EXPECT_EQ(member(w.payload(), "rightLines"), json_lines({"점수 " + std::to_string(w.game().total_score)}));
}

TEST(WebDomOverlay, texts_with_line_feeds_and_astral_characters_stay_ascii) {
    GameHarness w(web_game(std::make_unique<FixedLevels>(card_trial("첫 줄\n둘째 줄", {"별 \xF0\x9F\x83\x8F", "", "네모", "세모"}))));
    w.frames();
    w.act("start");
    const std::string& payload = w.payload();
    for (const char c : payload) {
        ASSERT_TRUE(c >= 0x20 && c <= 0x7e) << "byte " << static_cast<int>(static_cast<unsigned char>(c));
    }
    const std::string blocks = member(payload, "contentBlocks");
    EXPECT_NE(blocks.find(R"("text": "\uccab \uc904\n\ub458\uc9f8 \uc904")"), std::string::npos) << blocks;
    EXPECT_NE(blocks.find(R"("text": "\ubcc4 \ud83c\udccf")"), std::string::npos) << blocks;
    // The empty option has no block; the others keep their order.
    EXPECT_EQ(w.game()._web_content_blocks.size(), 4u);
    // Block 0 is the prompt and block 1 the first option. Block 2 is the third option, as the
    // empty second one has no block, yet it keeps its own slot at 328 + 278 = 606 and does not
    // move up.
    EXPECT_EQ(w.game()._web_content_blocks[2].rect.y, 328 + 2 * 139);
}

TEST(WebDomOverlay, dialogs_and_member_order_in_every_state) {
    // The guide dialog lists the guide's own lines, without the blank ones between its parts.
    std::vector<std::string> guide_lines;
    for (const std::string& line : split_lines(LanguageManager().get_license_text())) {
        if (!line.empty()) guide_lines.push_back(line);
    }
    ASSERT_EQ(guide_lines.size(), 14u);
    EXPECT_EQ(guide_lines[0], "Trivane 안내");
    EXPECT_EQ(guide_lines[10], "- 시간 제한이 없습니다.");
    // Only states with a dialog of their own are listed; for the others the test expects no
    // captured dialog.
    const std::map<std::string_view, DialogRecord> dialogs{
        {GAME_STATES::LICENSE,
         {"guide", "게임 안내", "\"메인으로\" 버튼이나 Esc 키로 빠져나올 수 있습니다.", guide_lines, "menu",
          "메인으로", "", ""}},
        {GAME_STATES::LEVEL_COMPLETE,
         {"level-complete", "단계를 마쳤습니다", "\"다음 단계\" 버튼이나 스페이스바로 계속 진행할 수 있습니다.",
          {"이번 단계 점수 1 / 1"}, "next", "다음 단계", "menu", "메인으로"}},
        {GAME_STATES::GAME_COMPLETE,
         {"game-complete", "모든 단계를 마쳤습니다", "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.",
          {"전체 점수 2 / 2"}, "menu", "메인으로", "", ""}},
    };
    for (const std::string_view state : {GAME_STATES::MENU, GAME_STATES::PLAYING, GAME_STATES::FEEDBACK,
                                         GAME_STATES::LEVEL_COMPLETE, GAME_STATES::GAME_COMPLETE,
                                         GAME_STATES::LICENSE}) {
        SCOPED_TRACE(std::string(state));
        GameHarness w(web_game());
        reach(w, state);
        const auto all = members(w.payload());
        std::vector<std::string> names;
        for (const auto& [name, value] : all) names.push_back(name);
        EXPECT_EQ(names, MEMBER_ORDER);
        // Fields with nothing to show must be empty texts or lists, never a JSON null.
        EXPECT_EQ(w.payload().find("null"), std::string::npos);

        const auto dialog = dialogs.find(state);
        const bool modal = dialog != dialogs.end();
        EXPECT_EQ(member(w.payload(), "modalVisible"), modal ? "true" : "false");
        // The page takes the pointer when a dialog or the menu is up; in play and feedback, clicks
        // must go through to the canvas.
        EXPECT_EQ(member(w.payload(), "blockPointer"), modal || state == GAME_STATES::MENU ? "true" : "false");
        if (!modal) {
            EXPECT_FALSE(w.capture().modal.has_value());
            continue;
        }
        ASSERT_TRUE(w.capture().modal.has_value());
        const DialogRecord& d = dialog->second;
        EXPECT_EQ(*w.capture().modal, d);
        EXPECT_EQ(member(w.payload(), "modalKind"), json_string(d.modalKind));
        EXPECT_EQ(member(w.payload(), "modalTitle"), json_string(d.modalTitle));
        EXPECT_EQ(member(w.payload(), "modalBody"), json_string(d.modalBody));
        EXPECT_EQ(member(w.payload(), "modalLines"), json_lines(d.modalLines));
        EXPECT_EQ(member(w.payload(), "primaryLabel"), json_string(d.primaryLabel));
        EXPECT_EQ(member(w.payload(), "secondaryAction"), json_string(d.secondaryAction));
        EXPECT_EQ(member(w.payload(), "contentBlocks"), "[]");
        EXPECT_EQ(member(w.payload(), "leftLines"), "[]");
    }

    // Called directly, because reach() stops at the first of two levels, and the wording for the
    // last level differs in title, body and button. The action is still "next".
    const DialogRecord last = _capture_level_complete({"a"}, true);
    EXPECT_EQ(last, (DialogRecord{"level-complete", "마지막 단계를 마쳤습니다",
                                  "\"마무리 보기\" 버튼이나 스페이스바로 마무리 화면으로 넘어갑니다.", {"a"}, "next", "마무리 보기",
                                  "menu", "메인으로"}));
}

TEST(WebDomOverlay, dialog_states_send_no_toast_or_blocks_whatever_was_captured) {
    GameHarness w(web_game());
    reach(w, GAME_STATES::LEVEL_COMPLETE);
    // Plants leftovers by hand, a content block in the game and a toast and top bar in the
    // capture, to see which of them the state holds back.
    w.game().content_blocks.add(Rect{1, 2, 3, 4}, "stale", {});
    OverlayCapture capture;
    capture.toast = "stale";
    capture.hud = HudRecord{{"left"}, "centre", {}};
    const std::string payload = BrowserOverlayBridge::_build_payload(w.game(), capture);
    EXPECT_EQ(member(payload, "toastText"), "\"\"");
    EXPECT_EQ(member(payload, "contentBlocks"), "[]");
    EXPECT_EQ(member(payload, "hudVisible"), "false");
    // The heads-up lines are whatever was captured, in any state.
    EXPECT_EQ(member(payload, "leftLines"), "[\"left\"]");
    EXPECT_EQ(member(payload, "centerLine"), "\"centre\"");
    // The state is level complete, yet the dialog counts as hidden: this flag follows the captured
    // dialog, and the hand-made capture has none.
    EXPECT_EQ(member(payload, "modalVisible"), "false");
}

// Plays one right and one wrong answer and then reads back what the page was told. An empty kind
// marks the end of a message, so two messages give four entries.
TEST(WebDomOverlay, the_message_kind_is_told_once_per_change_ahead_of_the_payload_showing_it) {
    GameHarness w(web_game());
    w.frames();
    w.act("start");
    w.click_option(0);  // right
    w.wait_out_feedback();
    w.act("next");
    w.click_option(1);  // wrong
    w.wait_out_feedback();
    const LanguageManager& lang = w.game().language_manager;
    const std::map<std::string, std::string> toast_of{
        {"right", json_string(lang.get_text("correct"))}, {"wrong", json_string(lang.get_text("wrong"))}, {"", "\"\""}};
    // Each entry pairs a kind with the number of payloads the page had received by then. That
    // number is also the index of the next payload: after three payloads, states[3] is the first
    // to show the message and states[2] must not show it yet.
    const auto& told = w.page().message_kinds;
    std::vector<std::string> kinds;
    for (const auto& [kind, payloads_before] : told) {
        kinds.push_back(kind);
        // The next payload after the kind is the first that shows its message.
        ASSERT_LT(payloads_before, w.page().states.size()) << kind;
        EXPECT_EQ(member(w.page().states[payloads_before], "toastText"), toast_of.at(kind)) << kind;
        // Guards the index below, where 0 - 1 would wrap around to a huge unsigned number.
        ASSERT_GT(payloads_before, 0u);
        EXPECT_NE(member(w.page().states[payloads_before - 1], "toastText"), toast_of.at(kind)) << kind;
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"right", "", "wrong", ""}));
}

TEST(WebDomOverlay, the_page_hears_the_pile_the_keyboard_moves_to_once_per_move) {
    GameHarness h(web_game());
    h.frames();
    h.act("start");
    for (const SDL_Keycode key : {SDLK_DOWN, SDLK_DOWN, SDLK_LEFT, SDLK_UP}) {
        push_key(key);
        // The second frame is there to catch a repeat: the same pile must not be told again while
        // the focus rests. Down, Down, Left, Up thus gives 1, 2, nothing, 1.
        h.frames(2);
    }
    // Left has no pile that way: no move, nothing said.
    EXPECT_EQ(h.page().focused_piles, (std::vector<int>{1, 2, 1}));
}
