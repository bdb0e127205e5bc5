// Reading and writing the device's settings.txt.
#include "game/carer_settings_file.h"

#include <system_error>

#include "game/content/constants.h"
#include "game/platform/platform_utils.h"
#include "shared/durable_file.h"
#include "shared/text_lines.h"

namespace {

// A switch's name in the file and its field.
struct KeptSwitch {
    std::string_view name;
    // A member pointer, so one loop over the table can read or set whichever field a row names.
    std::optional<bool> KeptSettings::*field;
};

// The reader and the writer both walk this table. Renaming an entry makes its line in existing
// files unknown, so the saved value is skipped.
constexpr KeptSwitch KEPT_SWITCHES[] = {
    {"picture_cards", &KeptSettings::picture_cards},
    {"choose_player", &KeptSettings::choose_player},
};

}  // namespace

std::optional<std::filesystem::path> default_settings_file() {
    if (IS_WEB_PLATFORM) return std::nullopt;
    const auto data_dir = user_data_directory(PROGRAM_NAMES);
    if (!data_dir) return std::nullopt;
    return *data_dir / "settings.txt";
}

KeptSettings settings_from_text(std::string_view text) {
    KeptSettings settings;
    for (const std::string& line : split_lines(without_byte_order_mark(text))) {
        const std::string_view entry(line);
        // Splits at the first '=' and trims nothing: "picture_cards= 1" gives the value " 1",
        // which the test below drops.
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view value = entry.substr(equals + 1);
        if (value != "0" && value != "1") continue;
        for (const KeptSwitch& kept : KEPT_SWITCHES) {
            // A repeated name keeps its last valid line: 1, then 0, then 2 leaves false.
            if (entry.substr(0, equals) == kept.name) settings.*(kept.field) = value == "1";
        }
    }
    return settings;
}

std::string settings_text(const KeptSettings& settings) {
    std::string text;
    for (const KeptSwitch& kept : KEPT_SWITCHES) {
        // An unset switch writes no line, so it reads back as unset and not as off.
        if (const auto value = settings.*(kept.field)) text += std::string(kept.name) + (*value ? "=1\n" : "=0\n");
    }
    return text;
}

KeptSettings read_settings(const std::filesystem::path& file) {
    const auto bytes = read_file_bytes(file);
    return bytes ? settings_from_text(*bytes) : KeptSettings{};
}

bool write_settings(const std::filesystem::path& file, const KeptSettings& settings) {
    // Passing an error code keeps a failed folder creation from throwing; replace_file's result
    // alone is returned.
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    return replace_file(file, settings_text(settings));
}
