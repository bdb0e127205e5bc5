#include <gtest/gtest.h>

#include <string>

#include "game/browser/page_facts.h"
#include "game/browser/web_dom_overlay.h"
#include "game/content/constants.h"
#include "game/log_format/trial_record.h"
#include "shared/log_files.h"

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

}  // namespace
