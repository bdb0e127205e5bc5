#include "game/browser/page_facts.h"

#include <utility>
#include <vector>

#include "game/browser/web_dom_overlay.h"
#include "game/content/constants.h"
#include "game/records/trial_record.h"
#include "game/screens/content_blocks.h"
#include "shared/log_files.h"

namespace {

std::string json_array(const std::vector<std::string>& values_json) {
    std::string out = "[";
    for (std::size_t i = 0; i < values_json.size(); ++i) {
        if (i > 0) out += ", ";
        out += values_json[i];
    }
    return out + "]";
}

// Members written in the order given.
std::string json_object(const std::vector<std::pair<std::string_view, std::string>>& members) {
    std::string out = "{";
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i > 0) out += ", ";
        out += json_string(std::string(members[i].first)) + ": " + members[i].second;
    }
    return out + "}";
}

std::string json_strings(const std::vector<std::string>& texts) {
    std::vector<std::string> values;
    for (const std::string& text : texts) values.push_back(json_string(text));
    return json_array(values);
}

std::string trial_logs_json(std::string_view game_key) {
    std::vector<std::string> versions;
    for (int version = 1; version <= TRIAL_LOG_VERSION; ++version) {
        versions.push_back(json_object({{"version", std::to_string(version)},
                                        {"file", json_string(trial_log_file_name(game_key, version))},
                                        {"header", json_strings(trial_log_header(version))}}));
    }
    return json_array(versions);
}

std::string palette_json() {
    const Palette& p = COLORS;
    const std::vector<std::pair<std::string_view, Color>> colors{
        {"WHITE", p.WHITE},       {"BLACK", p.BLACK},     {"DARK_GRAY", p.DARK_GRAY},
        {"LIGHT_GRAY", p.LIGHT_GRAY}, {"BACKGROUND", p.BACKGROUND}, {"PANEL", p.PANEL},
        {"PANEL_BORDER", p.PANEL_BORDER}, {"SUCCESS", p.SUCCESS}, {"ERROR", p.ERROR},
        {"ACCENT", p.ACCENT},     {"HEADER", p.HEADER},   {"SOFT_BLUE", p.SOFT_BLUE}};
    std::vector<std::pair<std::string_view, std::string>> members;
    for (const auto& [name, color] : colors) members.emplace_back(name, json_string(_css_color(color)));
    return json_object(members);
}

}  // namespace

std::string page_facts_json(int surface_width, int surface_height, std::string_view game_key,
                            const std::filesystem::path& log_dir) {
    return json_object({{"surfaceWidth", std::to_string(surface_width)},
                        {"surfaceHeight", std::to_string(surface_height)},
                        {"gameKey", json_string(std::string(game_key))},
                        {"logFolder", json_string(log_dir.generic_string())},
                        {"sessionFile", json_string(session_log_file_name(game_key))},
                        {"journalFile", json_string(session_journal_file_name(game_key))},
                        {"trialLogs", trial_logs_json(game_key)},
                        {"palette", palette_json()}});
}
