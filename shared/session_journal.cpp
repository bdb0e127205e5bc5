/*
 * Turns an open session's values into lines of text and back, and keeps that text in a file.
 * Writing goes through journal_text to replace_file; reading hands the file's bytes to
 * parse_journal, which gives a whole journal or nothing. The two sides share the first line, the
 * field names, the prefixes and the closing "end", so a change to one of these must be made in
 * both.
 */
#include "shared/session_journal.h"

#include <charconv>

#include "shared/durable_file.h"

namespace {

// Compared whole when read, so changing it makes journals already on disk unreadable.
constexpr std::string_view FIRST_LINE = "open-session 1";

// A whole decimal number, maybe negative; nothing for any other text.
std::optional<long long> parse_number(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so "12x" parses as 12 but leaves
    // end short of the text and is refused. A number too large for long long sets error.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// A value kept on one line: line ends become spaces.
std::string one_line(std::string value) {
    for (char& c : value) {
        // A line end left in place would split the value: "ko\nend" would put a false "end" line
        // in the middle, and parse_journal would refuse the lines after it.
        if (c == '\r' || c == '\n') c = ' ';
    }
    return value;
}

}  // namespace

std::string journal_text(const SessionJournal& journal) {
    std::string text = std::string(FIRST_LINE) + "\n";
    text += "started_at=" + journal.started_at.iso() + "\n";
    text += "updated_at=" + journal.updated_at.iso() + "\n";
    text += "duration_seconds=" + std::to_string(journal.duration_seconds) + "\n";
    for (const auto& [name, value] : journal.metadata) text += "text." + one_line(name) + "=" + one_line(value) + "\n";
    for (const auto& [name, value] : journal.metrics) text += "count." + one_line(name) + "=" + std::to_string(value) + "\n";
    for (std::string row : journal.held_rows) {
        while (!row.empty() && (row.back() == '\n' || row.back() == '\r')) row.pop_back();
        text += "held=" + one_line(row) + "\n";
    }
    // Comes last, so that its presence shows that nothing before it was cut off.
    return text + "end\n";
}

std::optional<SessionJournal> parse_journal(std::string_view text) {
    SessionJournal journal;
    bool started = false, updated = false, duration = false, ended = false;
    std::size_t line_number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Every line ends with LF; a line without one was cut short.
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (line_number++ == 0) {
            if (line != FIRST_LINE) return std::nullopt;
            continue;
        }
        // Nothing may follow "end", not even an empty line.
        if (ended) return std::nullopt;
        if (line == "end") {
            ended = true;
            continue;
        }
        // The first equals sign splits the line, so a value may hold more of them: "held=a=b"
        // gives the value "a=b".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        const std::string_view name = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (name == "started_at" || name == "updated_at") {
            const auto time = parse_local_date_time(value);
            if (!time) return std::nullopt;
            (name == "started_at" ? journal.started_at : journal.updated_at) = *time;
            (name == "started_at" ? started : updated) = true;
        } else if (name == "duration_seconds") {
            const auto seconds = parse_number(value);
            if (!seconds) return std::nullopt;
            journal.duration_seconds = *seconds;
            duration = true;
        } else if (name.substr(0, 5) == "text.") {
            // Drops the five characters of the prefix: "text.language=ko" becomes the pair
            // language, ko. Repeated names are all kept, in file order.
            journal.metadata.emplace_back(std::string(name.substr(5)), std::string(value));
        } else if (name == "held") {
            // Puts back the line end that journal_text stripped, since held rows carry theirs.
            journal.held_rows.push_back(std::string(value) + "\r\n");
        } else if (name.substr(0, 6) == "count.") {
            const auto count = parse_number(value);
            if (!count) return std::nullopt;
            journal.metrics.emplace_back(std::string(name.substr(6)), *count);
        }
        // Other names come from a later version of the program and are passed over.
    }
    // A text cut exactly between two lines passes the loop but lacks "end"; empty text is refused
    // here too.
    if (!started || !updated || !duration || !ended) return std::nullopt;
    return journal;
}

bool write_journal(const std::filesystem::path& file, const SessionJournal& journal) {
    return replace_file(file, journal_text(journal));
}

std::optional<SessionJournal> read_journal(const std::filesystem::path& file) {
    // A journal is a few hundred bytes; anything far longer is not one.
    const auto text = read_file_bytes(file, 65536);
    if (!text) return std::nullopt;
    return parse_journal(*text);
}
