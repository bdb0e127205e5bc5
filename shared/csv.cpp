#include "shared/csv.h"

#include <charconv>
#include <system_error>

std::string csv_field(const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string quoted = "\"";
    for (char c : value) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

std::string csv_line(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += csv_field(fields[i]);
    }
    return line + "\r\n";
}

std::optional<std::vector<std::string>> parse_csv_line(std::string_view line) {
    std::vector<std::string> fields;
    if (!parse_csv_fields(line, fields)) return std::nullopt;
    return fields;
}

bool parse_csv_fields(std::string_view line, std::vector<std::string>& fields) {
    std::size_t count = 0;
    // The next field, emptied; a string kept from an earlier line keeps its storage.
    const auto next_field = [&]() -> std::string& {
        if (count == fields.size()) fields.emplace_back();
        std::string& field = fields[count++];
        field.clear();
        return field;
    };
    std::string* field = &next_field();
    bool quoted = false;
    bool at_start = true;
    bool after_quote = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c != '"') {
                *field += c;
            } else if (i + 1 < line.size() && line[i + 1] == '"') {
                *field += '"';
                ++i;
            } else {
                quoted = false;
                after_quote = true;
            }
        } else if (c == ',') {
            field = &next_field();
            at_start = true;
            after_quote = false;
        } else if (after_quote || c == '"' || c == '\r') {
            if (c == '"' && at_start) {
                quoted = true;
                at_start = false;
                continue;
            }
            return false;
        } else {
            *field += c;
            at_start = false;
        }
    }
    if (quoted) return false;
    fields.resize(count);
    return true;
}

std::optional<long long> parse_csv_number(std::string_view field, long long low, long long high) {
    if (field.empty() || field.size() > 18) return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size() || field.front() == '-' || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}
