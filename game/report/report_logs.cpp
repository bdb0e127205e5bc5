#include "game/report/report_logs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <system_error>
#include <tuple>

#include "game/content/levels.h"
#include "shared/log_files.h"
#include "shared/shared_session_logger.h"
#include "shared/trial_logger.h"

namespace {

// The fields of one line by the logs' quoting rule, or nothing when the line breaks it.
std::optional<std::vector<std::string>> parse_csv_line(std::string_view line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    bool at_start = true;
    bool after_quote = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
                after_quote = true;
            }
        } else if (c == ',') {
            fields.push_back(std::move(field));
            field.clear();
            at_start = true;
            after_quote = false;
        } else if (after_quote || c == '"' || c == '\r') {
            if (c == '"' && at_start) {
                quoted = true;
                at_start = false;
                continue;
            }
            return std::nullopt;
        } else {
            field += c;
            at_start = false;
        }
    }
    if (quoted) return std::nullopt;
    fields.push_back(std::move(field));
    return fields;
}

struct Line {
    std::string_view text;
    // The line had its line end; the last line of a file cut short has none.
    bool complete;
};

std::vector<Line> split_lines(std::string_view text) {
    // A byte-order mark left by an editor is not part of the first name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back({text.substr(start), false});
            break;
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back({line, true});
        start = end + 1;
    }
    return lines;
}

std::optional<long long> parse_int(std::string_view text, long long low, long long high) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.front() == '-' || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

bool is_timestamp(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS, as LocalDateTime::iso writes it.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return false;
    }
    const auto part = [&](std::size_t at, std::size_t length, long long low, long long high) {
        return parse_int(text.substr(at, length), low, high).has_value();
    };
    return part(0, 4, 1, 9999) && part(5, 2, 1, 12) && part(8, 2, 1, 31) && part(11, 2, 0, 23) &&
           part(14, 2, 0, 59) && part(17, 2, 0, 60);
}

template <std::size_t N>
bool is_one_of(std::string_view value, const std::array<std::string_view, N>& values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool is_rule(std::string_view value) { return is_one_of(value, DIMENSIONS); }

int trials_in_level(int level_index) {
    const LevelConfig config = get_level_config(level_index);
    return config.runs * config.run_length;
}

int trials_in_game() {
    int total = 0;
    for (int level = 0; level < TOTAL_LEVELS; ++level) total += trials_in_level(level);
    return total;
}

// The values of one line, each reached by the name of its column.
class Fields {
public:
    Fields(const std::vector<std::string>& names, const std::vector<int>& position,
           const std::vector<std::string>& values)
        : names_(names), position_(position), values_(values) {}

    // Whether the table reads a column of this name.
    bool has(std::string_view name) const { return std::find(names_.begin(), names_.end(), name) != names_.end(); }
    // The value in the named column; the name must be one of the table's expected names.
    const std::string& operator[](std::string_view name) const {
        const auto at = std::find(names_.begin(), names_.end(), name);
        if (at == names_.end()) throw std::logic_error("no column named " + std::string(name));
        return values_[static_cast<std::size_t>(position_[static_cast<std::size_t>(at - names_.begin())])];
    }

private:
    const std::vector<std::string>& names_;
    const std::vector<int>& position_;
    const std::vector<std::string>& values_;
};

// Reads a file whose first line names its columns. Rows are read by those names, in whatever
// order the header gives them; when the first line lacks one of the expected names it is not a
// usable header, and every line is read in the expected order instead (so a damaged header
// costs one line, not the file).
template <typename Row>
LogRead<Row> read_table(std::string_view text, const std::vector<std::string>& expected,
                        std::optional<Row> (*make_row)(const Fields&)) {
    LogRead<Row> result;
    std::vector<Line> lines = split_lines(text);
    const std::string expected_header = csv_line(expected);
    // Where each expected column stands in a line.
    std::vector<int> position(expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) position[i] = static_cast<int>(i);
    std::size_t width = expected.size();
    std::size_t first_row = 0;

    std::size_t first = 0;
    while (first < lines.size() && lines[first].complete && lines[first].text.empty()) ++first;
    if (first < lines.size()) {
        const auto names = parse_csv_line(lines[first].text);
        bool has_all = names.has_value();
        std::vector<int> found(expected.size(), -1);
        if (names) {
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const auto at = std::find(names->begin(), names->end(), expected[i]);
                if (at == names->end()) {
                    has_all = false;
                } else {
                    found[i] = static_cast<int>(at - names->begin());
                }
            }
        }
        if (has_all) {
            position = found;
            width = names->size();
            first_row = first + 1;
            for (const std::string& name : *names) {
                if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
                    result.unknown_columns.push_back(name);
                }
            }
        } else {
            first_row = first;
        }
    }

    for (std::size_t index = first_row; index < lines.size(); ++index) {
        const Line& line = lines[index];
        if (line.complete && line.text.empty()) continue;
        // A second header, as when two files were joined, is not a row.
        if (line.complete && std::string(line.text) + "\r\n" == expected_header) continue;
        const auto fields = line.complete ? parse_csv_line(line.text) : std::nullopt;
        std::optional<Row> row;
        if (fields && fields->size() == width) row = make_row(Fields(expected, position, *fields));
        if (row) {
            result.rows.push_back(std::move(*row));
        } else {
            ++result.skipped;
        }
    }
    return result;
}

std::optional<SessionRow> make_session_row(const Fields& f) {
    if (f["game"].empty() || (f["status"] != "completed" && f["status"] != "stopped")) return std::nullopt;
    if (!is_timestamp(f["started_at"]) || !is_timestamp(f["ended_at"])) return std::nullopt;
    const auto count = [&](std::string_view name) { return parse_int(f[name], 0, 1'000'000'000); };
    const auto duration = count("duration_seconds");
    const auto correct = count("correct_actions");
    const auto wrong = count("wrong_actions");
    if (!duration || !correct || !wrong) return std::nullopt;
    // The counts that the report does not show must still be plain numbers.
    for (std::string_view name : {"levels_cleared", "hints_used", "restarts", "score"}) {
        if (!count(name)) return std::nullopt;
    }
    return SessionRow{f["status"], f["started_at"], f["ended_at"], *duration, *correct, *wrong};
}

// The columns that the second version added; false when one of them disagrees with the row.
bool read_later_columns(const Fields& f, TrialRecord& r) {
    r.session_id = f["session_id"];
    r.app_version = f["app_version"];
    r.platform = f["platform"];
    if (!is_uuid_v4(r.session_id) || r.app_version.empty() || r.platform.empty()) return false;
    const auto elapsed = parse_int(f["elapsed_ms"], 0, 366LL * 24 * 60 * 60 * 1000);
    const auto pile = parse_int(f["correct_pile"], 0, OPTION_COUNT - 1);
    if (!elapsed || !pile) return false;
    r.elapsed_ms = *elapsed;
    r.correct_pile = static_cast<int>(*pile);
    if (r.correct != (r.chosen == *r.correct_pile)) return false;
    // Filled exactly on the trial of a change, and "1" exactly on a level's first question.
    const std::string& at_start = f["change_at_level_start"];
    if (r.trials_since_switch == 0) {
        if (at_start != (r.question == 1 ? "1" : "0")) return false;
        r.change_at_level_start = at_start == "1";
    } else if (!at_start.empty()) {
        return false;
    }
    return true;
}

std::optional<TrialRecord> make_trial_row(const Fields& f) {
    static const int max_trial = trials_in_game();
    TrialRecord r;
    r.session_started_at = f["session_started_at"];
    if (!is_timestamp(r.session_started_at)) return std::nullopt;
    const auto seq = parse_int(f["session_seq"], 1, 1'000'000'000);
    const auto trial = parse_int(f["trial"], 1, max_trial);
    const auto level = parse_int(f["level"], 1, TOTAL_LEVELS);
    if (!seq || !trial || !level) return std::nullopt;
    const auto question = parse_int(f["question"], 1, trials_in_level(static_cast<int>(*level) - 1));
    if (!question) return std::nullopt;
    r.session_seq = static_cast<int>(*seq);
    r.trial = static_cast<int>(*trial);
    r.level = static_cast<int>(*level);
    r.question = static_cast<int>(*question);

    r.rule = f["rule"];
    r.previous_rule = f["previous_rule"];
    if (!is_rule(r.rule) || (!r.previous_rule.empty() && (!is_rule(r.previous_rule) || r.previous_rule == r.rule))) {
        return std::nullopt;
    }
    // A count since a change exists exactly when a change has happened.
    const std::string& since_text = f["trials_since_switch"];
    if (r.previous_rule.empty() != since_text.empty()) return std::nullopt;
    if (!since_text.empty()) {
        const auto since = parse_int(since_text, 0, max_trial - 1);
        if (!since || *since >= r.trial) return std::nullopt;
        r.trials_since_switch = static_cast<int>(*since);
    }

    r.card = Card{f["color"], f["shape"], f["count"]};
    if (!is_one_of(r.card.color, COLORS_NAMES) || !is_one_of(r.card.shape, SHAPES) ||
        !is_one_of(r.card.count, COUNTS)) {
        return std::nullopt;
    }
    const auto chosen = parse_int(f["chosen"], 0, OPTION_COUNT - 1);
    if (!chosen) return std::nullopt;
    r.chosen = static_cast<int>(*chosen);
    r.chosen_match = f["chosen_match"];
    if (!is_rule(r.chosen_match) && r.chosen_match != "none") return std::nullopt;
    const std::string& correct = f["correct"];
    if (correct != "0" && correct != "1") return std::nullopt;
    r.correct = correct == "1";
    // In this game an answer is right exactly when the pile shares the rule's attribute.
    if (r.correct != (r.chosen_match == r.rule)) return std::nullopt;
    r.error_type = f["error_type"];
    if (r.error_type != error_type_of(r.correct, r.chosen_match, r.previous_rule)) return std::nullopt;
    const std::string& rt_text = f["rt_ms"];
    if (!rt_text.empty()) {
        const auto rt = parse_int(rt_text, 0, 24LL * 60 * 60 * 1000);
        if (!rt) return std::nullopt;
        r.rt_ms = *rt;
    }
    r.input = f["input"];
    if (!r.input.empty() && r.input != "keyboard" && r.input != "mouse" && r.input != "touch") return std::nullopt;
    if (f.has("session_id") && !read_later_columns(f, r)) return std::nullopt;
    if (f.has("card_mode")) {
        r.card_mode = f["card_mode"];
        if (r.card_mode != "words" && r.card_mode != "pictures") return std::nullopt;
    }
    return r;
}

// A file's bytes, or empty text when it cannot be opened (as a log that was never written).
std::string read_whole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

LogRead<SessionRow> read_session_log(std::string_view text) {
    return read_table<SessionRow>(text, SessionLogger::COLUMNS(), make_session_row);
}

LogRead<TrialRecord> read_trial_log(std::string_view text) {
    // Read by the columns of the newest version whose last column the file names (a damaged
    // header then costs one line, as with any file), else by the first version's.
    static const std::vector<std::vector<std::string>> versions{TrialLogger::columns(TRIAL_LOG_COLUMNS()),
                                                                TrialLogger::columns(TRIAL_LOG_COLUMNS_V2()),
                                                                TrialLogger::columns(TRIAL_LOG_COLUMNS_V1())};
    for (const std::vector<std::string>& columns : versions) {
        if (&columns == &versions.back() || text.find(columns.back()) != std::string_view::npos) {
            return read_table<TrialRecord>(text, columns, make_trial_row);
        }
    }
    return {};
}

LogTexts read_log_texts(const std::filesystem::path& log_dir, std::string_view game_key) {
    LogTexts texts{read_whole(log_dir / session_log_file_name(game_key)), {}};
    for (int version = 1; version <= TRIAL_LOG_VERSION; ++version) {
        texts.trials.push_back(read_whole(log_dir / trial_log_file_name(game_key, version)));
    }
    return texts;
}

std::vector<SessionSummary> summarize_sessions(std::vector<TrialRecord> trials,
                                               const std::vector<SessionRow>& session_rows, int& duplicates) {
    duplicates = 0;
    std::map<std::tuple<std::string, int, std::string>, std::vector<TrialRecord>> by_session;
    for (TrialRecord& t : trials) {
        auto& rows = by_session[{t.session_started_at, t.session_seq, t.session_id}];
        rows.push_back(std::move(t));
    }
    std::vector<SessionSummary> sessions;
    std::vector<bool> used(session_rows.size(), false);
    for (auto& [key, rows] : by_session) {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const TrialRecord& a, const TrialRecord& b) { return a.trial < b.trial; });
        const auto last = std::unique(rows.begin(), rows.end(),
                                      [](const TrialRecord& a, const TrialRecord& b) { return a.trial == b.trial; });
        duplicates += static_cast<int>(rows.end() - last);
        rows.erase(last, rows.end());

        SessionSummary summary;
        summary.started_at = std::get<0>(key);
        summary.session_seq = std::get<1>(key);
        summary.measures = measure_session(rows);
        if (!rows.empty()) summary.card_mode = rows.front().card_mode;
        // Sessions of one run started in the same second share a start time: prefer the row
        // whose answer count is this session's, then the first one not yet taken.
        std::optional<std::size_t> match;
        for (std::size_t i = 0; i < session_rows.size(); ++i) {
            if (used[i] || session_rows[i].started_at != std::get<0>(key)) continue;
            const long long answers = session_rows[i].correct_actions + session_rows[i].wrong_actions;
            if (answers == static_cast<long long>(rows.size())) {
                match = i;
                break;
            }
            if (!match) match = i;
        }
        if (match) {
            used[*match] = true;
            summary.session_row = session_rows[*match];
        }
        summary.trials = std::move(rows);
        sessions.push_back(std::move(summary));
    }
    return sessions;
}
