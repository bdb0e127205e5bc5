#include "game/browser/page_facts.h"

#include <utility>
#include <vector>

#include "game/content/constants.h"
#include "game/log_format/trial_record.h"
#include "game/screens/content_blocks.h"
#include "shared/json_text.h"
#include "shared/log_files.h"

namespace {

std::string trial_logs_json(std::string_view game_key) {
    std::vector<std::string> versions;
    for (int version = 1; version <= TRIAL_LOG_VERSION; ++version) {
        versions.push_back(JsonObject()
                               .add("version", std::to_string(version))
                               .add("file", json_string(trial_log_file_name(game_key, version)))
                               .add("header", json_string_array(trial_log_header(version)))
                               .close());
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
    JsonObject palette;
    for (const auto& [name, color] : colors) palette.add(name, json_string(_css_color(color)));
    return palette.close();
}

}  // namespace

std::string page_facts_json(int surface_width, int surface_height, std::string_view game_key,
                            const std::filesystem::path& log_dir) {
    return JsonObject()
        .add("surfaceWidth", std::to_string(surface_width))
        .add("surfaceHeight", std::to_string(surface_height))
        .add("gameKey", json_string(std::string(game_key)))
        .add("logFolder", json_string(log_dir.generic_string()))
        .add("sessionFile", json_string(session_log_file_name(game_key)))
        .add("journalFile", json_string(session_journal_file_name(game_key)))
        .add("trialLogs", trial_logs_json(game_key))
        .add("palette", palette_json())
        .add("pressGuardMs", std::to_string(PRESS_GUARD_MS))
        .add("messageMs", std::to_string(WEB_MESSAGE_MS))
        .close();
}

std::string appended_log_files_json(std::string_view game_key) {
    std::vector<std::string> names{session_log_file_name(game_key)};
    for (int version = 1; version <= TRIAL_LOG_VERSION; ++version) {
        names.push_back(trial_log_file_name(game_key, version));
    }
    return json_string_array(names);
}
