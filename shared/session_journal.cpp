#include "shared/session_journal.h"

#include <charconv>
#include <cstdio>

#include "shared/durable_file.h"

namespace {

constexpr std::string_view FIRST_LINE = "open-session 1";

// A whole decimal number, maybe negative; nothing for any other text.
std::optional<long long> parse_number(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// A value kept on one line: line ends become spaces.
std::string one_line(std::string value) {
    for (char& c : value) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return value;
}

}  // namespace

std::optional<LocalDateTime> parse_local_date_time(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS: six numbers at fixed places.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    int parts[6];
    const std::size_t at[6] = {0, 5, 8, 11, 14, 17};
    const std::size_t width[6] = {4, 2, 2, 2, 2, 2};
    for (int i = 0; i < 6; ++i) {
        const std::string_view digits = text.substr(at[i], width[i]);
        for (char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
        }
        parts[i] = static_cast<int>(*parse_number(digits));
    }
    return LocalDateTime{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
}

std::string journal_text(const SessionJournal& journal) {
    std::string text = std::string(FIRST_LINE) + "\n";
    text += "started_at=" + journal.started_at.iso() + "\n";
    text += "updated_at=" + journal.updated_at.iso() + "\n";
    text += "duration_seconds=" + std::to_string(journal.duration_seconds) + "\n";
    for (const auto& [name, value] : journal.metadata) text += "text." + one_line(name) + "=" + one_line(value) + "\n";
    for (const auto& [name, value] : journal.metrics) text += "count." + one_line(name) + "=" + std::to_string(value) + "\n";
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
        if (ended) return std::nullopt;
        if (line == "end") {
            ended = true;
            continue;
        }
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
            journal.metadata.emplace_back(std::string(name.substr(5)), std::string(value));
        } else if (name.substr(0, 6) == "count.") {
            const auto count = parse_number(value);
            if (!count) return std::nullopt;
            journal.metrics.emplace_back(std::string(name.substr(6)), *count);
        }
        // Other names come from a later version of the program and are passed over.
    }
    if (!started || !updated || !duration || !ended) return std::nullopt;
    return journal;
}

bool write_journal(const std::filesystem::path& file, const SessionJournal& journal) {
    return replace_file(file, journal_text(journal));
}

std::optional<SessionJournal> read_journal(const std::filesystem::path& file) {
    std::FILE* in = open_file(file, "rb");
    if (in == nullptr) return std::nullopt;
    std::string text;
    char buffer[4096];
    std::size_t got = 0;
    // A journal is a few hundred bytes; anything far longer is not one.
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0 && text.size() < 65536) text.append(buffer, got);
    std::fclose(in);
    return parse_journal(text);
}
