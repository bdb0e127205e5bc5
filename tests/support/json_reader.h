#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One JSON value as the tests read it back: null, a boolean, a number, a string, an array or an
// object (members by name).
struct JsonValue {
    // The value's kind and content; an object's members are kept by name.
    std::variant<std::nullptr_t, bool, double, std::string, std::vector<JsonValue>, std::map<std::string, JsonValue>>
        value;
    // The member of an object by name; null when this is no object or lacks it.
    const JsonValue* member(std::string_view name) const;
    // The string, or null when this is no string.
    const std::string* string() const { return std::get_if<std::string>(&value); }
    // The elements, or null when this is no array.
    const std::vector<JsonValue>* array() const { return std::get_if<std::vector<JsonValue>>(&value); }
};

// The value of a whole JSON text (RFC 8259), or nothing when the text is not exactly one value.
std::optional<JsonValue> parse_json(std::string_view text);
