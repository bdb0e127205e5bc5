// JSON text written piece by piece: strings, numbers, arrays and objects, for the browser's
// payload and the dataset's description.
#include "shared/json_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "shared/utf8.h"

namespace {

void append_unit_escape(std::string& out, char32_t unit) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += HEX[(unit >> shift) & 0xFu];
}

}  // namespace

std::string json_string(std::string_view utf8, JsonCharacters characters) {
    std::string out = "\"";
    out.reserve(utf8.size() + 2);
    std::size_t at = 0;
    while (at < utf8.size()) {
        const char32_t code = next_code_point(utf8, at);
        switch (code) {
        case U'"': out += "\\\""; break;
        case U'\\': out += "\\\\"; break;
        case U'\b': out += "\\b"; break;
        case U'\f': out += "\\f"; break;
        case U'\n': out += "\\n"; break;
        case U'\r': out += "\\r"; break;
        case U'\t': out += "\\t"; break;
        default:
            if (code >= 0x20 && code <= 0x7E) {
                out += static_cast<char>(code);
            } else if (code > 0x7F && characters == JsonCharacters::Utf8) {
                append_utf8(out, code);
            } else if (code > 0xFFFF) {
                const char32_t offset = code - 0x10000;
                append_unit_escape(out, 0xD800 + (offset >> 10));
                append_unit_escape(out, 0xDC00 + (offset & 0x3FF));
            } else {
                append_unit_escape(out, code);
            }
        }
    }
    out += "\"";
    return out;
}

std::string json_number(double value) {
    // JSON has no spelling for these; the payload never carries one.
    if (!std::isfinite(value)) return "null";
    if (value == 0.0) return "0";
    // Fixed notation keeps the decimal point that scientific notation would drop (1e-07), and
    // its shortest form still reads back as the same double.
    // The fewest decimals that read back as the same double (what std::to_chars gives in
    // fixed notation, which the browser toolchain's library lacks for doubles).
    char text[1200];
    for (int decimals = 0; decimals <= 1100; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

std::string json_array(const std::vector<std::string>& values_json) {
    std::string out = "[";
    for (std::size_t i = 0; i < values_json.size(); ++i) {
        if (i > 0) out += ", ";
        out += values_json[i];
    }
    return out + "]";
}

std::string json_string_array(const std::vector<std::string>& items) {
    std::vector<std::string> values;
    values.reserve(items.size());
    for (const std::string& item : items) values.push_back(json_string(item));
    return json_array(values);
}

JsonObject& JsonObject::add(std::string_view name, const std::string& value_json) {
    text_ += text_.size() > 1 ? ", " : "";
    text_ += json_string(name);
    text_ += ": ";
    text_ += value_json;
    return *this;
}
