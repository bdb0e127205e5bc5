#include "game/players_file.h"

#include <algorithm>
#include <system_error>

#include "game/content/constants.h"
#include "game/platform/platform_utils.h"
#include "game/log_format/trial_record.h"
#include "shared/durable_file.h"
#include "shared/text_lines.h"

std::optional<std::filesystem::path> default_players_file() {
    if (IS_WEB_PLATFORM) return std::nullopt;
    const auto data_dir = user_data_directory(PROGRAM_NAMES);
    if (!data_dir) return std::nullopt;
    return *data_dir / "players.txt";
}

std::vector<PlayerEntry> players_from_text(std::string_view text) {
    std::vector<PlayerEntry> players;
    for (const std::string& line : split_lines(without_byte_order_mark(text))) {
        const std::size_t tab = line.find('\t');
        const auto code = player_code(std::string_view(line).substr(0, tab));
        if (!code) continue;
        if (std::any_of(players.begin(), players.end(), [&](const PlayerEntry& p) { return p.code == *code; })) continue;
        const std::string rest = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        const std::size_t mark_tab = rest.find('\t');
        const bool hidden = mark_tab != std::string::npos && rest.substr(mark_tab + 1) == HIDDEN_PLAYER_MARK;
        players.push_back({*code, clean_nickname(rest.substr(0, mark_tab)), hidden});
    }
    return players;
}

std::string players_text(const std::vector<PlayerEntry>& players) {
    std::string text;
    for (const PlayerEntry& player : players) {
        text += player.code + "\t" + clean_nickname(player.nickname);
        if (player.hidden) text += "\t" + std::string(HIDDEN_PLAYER_MARK);
        text += "\n";
    }
    return text;
}

std::vector<PlayerEntry> read_players(const std::filesystem::path& file) {
    const auto bytes = read_file_bytes(file);
    return bytes ? players_from_text(*bytes) : std::vector<PlayerEntry>{};
}

bool write_players(const std::filesystem::path& file, const std::vector<PlayerEntry>& players) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    return replace_file(file, players_text(players));
}
