// The level that a player's last training session stopped at, found by reading this device's trial
// logs backwards from their ends, the newest version's files first.
#include "game/records/resume_point.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/content/constants.h"
#include "game/content/levels.h"
#include "game/log_format/trial_columns.h"
#include "game/log_format/trial_record.h"
#include "shared/csv.h"
#include "shared/csv_appender.h"
#include "shared/log_files.h"

namespace {

// How much of a file's end is read at a time.
constexpr std::streamoff CHUNK_BYTES = 64 * 1024;
// A header or a row longer than this is no line of the trial log.
constexpr std::size_t LONGEST_LINE = 16 * 1024;

// What a row tells of where its session was.
struct LastAnswer {
    std::string started_at;
    int session_seq = 0;
    int level = 0;
    int question = 0;
};

// The columns that the search reads, by their place in one file's header.
struct Places {
    std::optional<std::size_t> started_at, seq, level, question, player, mode;
};

// Where the searched columns stand in a header; a column the file's version lacks has no place.
Places places_of(const std::vector<std::string>& header) {
    const auto place = [&](std::string_view name) -> std::optional<std::size_t> {
        const auto it = std::find(header.begin(), header.end(), name);
        if (it == header.end()) return std::nullopt;
        return static_cast<std::size_t>(it - header.begin());
    };
    return {place("session_started_at"), place("session_seq"), place("level"),
            place("question"),           place("player"),      place("mode")};
}

// Reads one field through its column's own rule; false when the row does not hold a value of it.
bool read_field(const std::vector<std::string>& fields, std::optional<std::size_t> at, std::string_view name,
                TrialRecord& into) {
    if (!at || *at >= fields.size()) return false;
    const auto columns = trial_columns();
    const auto column =
        std::find_if(columns.begin(), columns.end(), [&](const TrialColumn& c) { return c.name == name; });
    return column != columns.end() && column->read(fields[*at], into);
}

// The row's answer when it is one of the player's training answers.
std::optional<LastAnswer> answer_of(std::string_view line, const Places& places, std::string_view player) {
    if (line.empty()) return std::nullopt;
    const auto fields = parse_csv_line(line);
    if (!fields) return std::nullopt;
    TrialRecord row;
    // Rows before the fourth version have neither column: no player, and training.
    if (places.player && !read_field(*fields, places.player, "player", row)) return std::nullopt;
    if (places.mode && !read_field(*fields, places.mode, "mode", row)) return std::nullopt;
    if (row.player != player || row.mode != "training") return std::nullopt;
    if (!read_field(*fields, places.started_at, "session_started_at", row) ||
        !read_field(*fields, places.seq, "session_seq", row) || !read_field(*fields, places.level, "level", row) ||
        !read_field(*fields, places.question, "question", row)) {
        return std::nullopt;
    }
    return LastAnswer{row.session_started_at, row.session_seq, row.level, row.question};
}

// The line without the carriage return of a CRLF ending.
std::string_view without_return(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// The player's last training answer in one file, read from its end back to the first such row.
std::optional<LastAnswer> last_answer_in(const std::filesystem::path& file, std::string_view player) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string header_line;
    if (!std::getline(in, header_line) || header_line.size() > LONGEST_LINE) return std::nullopt;
    if (!header_line.empty() && header_line.back() == '\r') header_line.pop_back();
    const auto header = parse_csv_line(header_line);
    if (!header) return std::nullopt;
    const Places places = places_of(*header);
    const std::streamoff body_start = in.tellg();
    in.seekg(0, std::ios::end);
    std::streamoff end = in.tellg();
    // The unfinished start of the lines read last, which the next chunk back completes.
    std::string tail;
    while (end > body_start) {
        const std::streamoff from = std::max(body_start, end - CHUNK_BYTES);
        std::string chunk(static_cast<std::size_t>(end - from), '\0');
        in.seekg(from);
        if (!in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()))) return std::nullopt;
        tail = chunk + tail;
        end = from;
        // The lines after a line break are whole; the text before the first one waits for the
        // chunk before it, unless the body starts there.
        for (auto at = tail.rfind('\n'); at != std::string::npos; at = tail.rfind('\n')) {
            if (auto found = answer_of(without_return(std::string_view(tail).substr(at + 1)), places, player)) {
                return found;
            }
            tail.resize(at);
        }
        if (end == body_start) return answer_of(without_return(tail), places, player);
        // A line this long is damaged: what is left of it is passed over.
        if (tail.size() > LONGEST_LINE) tail.clear();
    }
    return std::nullopt;
}

// The cards of a training game's 1-based level.
int questions_in_level(int level) {
    const LevelConfig config = get_level_config(level - 1);
    return config.runs * config.run_length;
}

}  // namespace

std::optional<int> resume_level(const std::filesystem::path& log_dir, std::string_view game_key,
                                std::string_view player) {
    // A newer version's file holds the newer sessions; among one version's numbered files the
    // session that started last is the last one.
    for (int version = TRIAL_LOG_VERSION; version >= 1; --version) {
        std::optional<LastAnswer> last;
        for (const auto& file : existing_numbered_files(log_dir / trial_log_file_name(game_key, version))) {
            const auto found = last_answer_in(file, player);
            if (found && (!last || std::tie(found->started_at, found->session_seq) >
                                       std::tie(last->started_at, last->session_seq))) {
                last = found;
            }
        }
        if (!last) continue;
        // A level answered to its last card was finished: the session goes on at the next one.
        const int level = last->question >= questions_in_level(last->level) ? last->level + 1 : last->level;
        if (level < 2 || level > TOTAL_LEVELS) return std::nullopt;
        return level;
    }
    return std::nullopt;
}
