#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "game/browser/page_facts.h"
#include "game/browser/web_dom_overlay.h"
#include "game/content/constants.h"
#include "game/log_format/trial_record.h"
#include "shared/log_files.h"
#include "tests/support/game_fixture.h"
#include "tests/support/json_reader.h"

namespace {

// The JSON text of a trial log's header, as the facts write it.
std::string header_json(int version) {
    std::string out = "[";
    for (const std::string& column : trial_log_header(version)) out += (out.size() > 1 ? ", " : "") + json_string(column);
    return out + "]";
}

TEST(PageFacts, name_the_surface_the_key_and_the_log_files_under_the_folder) {
    const std::string facts = page_facts_json(1440, 900, GAME_KEY, "/session_logs");
    EXPECT_EQ(facts.rfind(R"({"surfaceWidth": 1440, "surfaceHeight": 900, "gameKey": "zemmik_69_trivane", )"
                          R"("logFolder": "/session_logs", "sessionFile": "zemmik_69_trivane_sessions.csv", )"
                          R"("journalFile": "zemmik_69_trivane_open_session.txt", "trialLogs": [)",
                          0),
              0u)
        << facts;
}

TEST(PageFacts, list_every_trial_log_version_with_its_header_the_current_one_last) {
    const std::string facts = page_facts_json(1440, 900, GAME_KEY, "/session_logs");
    std::size_t at = 0;
    for (int version = 1; version <= TRIAL_LOG_VERSION; ++version) {
        SCOPED_TRACE(version);
        const std::string entry = "{\"version\": " + std::to_string(version) + ", \"file\": " +
                                  json_string(trial_log_file_name(GAME_KEY, version)) +
                                  ", \"header\": " + header_json(version) + "}";
        const std::size_t found = facts.find(entry, at);
        ASSERT_NE(found, std::string::npos) << facts;
        at = found + entry.size();
    }
    EXPECT_EQ(facts.compare(at, 14, "], \"palette\": "), 0) << "the current version is the last one";
    EXPECT_NE(facts.find(R"({"version": 1, "file": "zemmik_69_trivane_trials.csv", )"), std::string::npos);
}

TEST(PageFacts, give_the_palette_by_its_keys_as_page_colours) {
    const std::string facts = page_facts_json(1440, 900, GAME_KEY, "/session_logs");
    for (const char* entry : {R"("BACKGROUND": "#faf7fa")", R"("BLACK": "#30323e")", R"("SUCCESS": "#49ab70")",
                              R"("ERROR": "#d75f5f")", R"("PANEL_BORDER": "#c6a6ca")"}) {
        EXPECT_NE(facts.find(entry), std::string::npos) << entry;
    }
    EXPECT_EQ(facts.back(), '}');
}

// A number member of the facts, as the page reads it; -1 when it is missing.
double fact_number(const std::string& facts, std::string_view name) {
    const std::optional<JsonValue> parsed = parse_json(facts);
    const JsonValue* member = parsed ? parsed->member(name) : nullptr;
    const double* number = member ? std::get_if<double>(&member->value) : nullptr;
    return number ? *number : -1;
}

// Whether a payload shows the right/wrong message.
bool toast_shown(const std::string& payload) {
    const std::optional<JsonValue> parsed = parse_json(payload);
    const JsonValue* toast = parsed ? parsed->member("toastText") : nullptr;
    return toast && toast->string() && !toast->string()->empty();
}

TEST(PageFacts, carry_the_press_guard_and_the_message_time_that_the_page_and_its_tests_use) {
    const std::string facts = page_facts_json(1440, 900, GAME_KEY, "/session_logs");
    EXPECT_EQ(fact_number(facts, "pressGuardMs"), PRESS_GUARD_MS) << facts;
    EXPECT_EQ(fact_number(facts, "messageMs"), WEB_MESSAGE_MS) << facts;
}

TEST(PageFacts, message_time_is_how_long_the_browser_game_shows_its_message) {
    GameHarness w({.overlay = true});
    w.act("start");
    w.frames();
    // The answer's own frame starts the message's count; the first frame without it ends it.
    w.click_option(0);
    ASSERT_TRUE(toast_shown(w.payload())) << w.payload();
    int frames = 1;
    while (toast_shown(w.payload())) {
        ASSERT_LT(frames, 10 * FPS) << "the message never went";
        w.frames();
        ++frames;
    }
    EXPECT_EQ(frames * 1000 / FPS, WEB_MESSAGE_MS) << frames << " frames at " << FPS << " a second";
}

// The page's store keeps only the new bytes of the files named here, so the journal, which the
// game replaces whole, and the device id are never among them.
TEST(PageFacts, name_the_files_the_game_only_appends_to_the_session_file_and_every_trial_log) {
    std::string expected = "[";
    expected += json_string(session_log_file_name(GAME_KEY));
    for (int version = 1; version <= TRIAL_LOG_VERSION; ++version) {
        expected += ", " + json_string(trial_log_file_name(GAME_KEY, version));
    }
    EXPECT_EQ(appended_log_files_json(GAME_KEY), expected + "]");
    EXPECT_EQ(appended_log_files_json(GAME_KEY).find(session_journal_file_name(GAME_KEY)), std::string::npos);
}

}  // namespace
