#pragma once

#include <string>
#include <string_view>
#include <vector>

// JSON as the page reads it: members and elements parted by a comma and one space, a colon and
// one space after a name, nothing else between them.

// JSON text of a string: ASCII only, lower-case \uXXXX escapes, surrogate pairs for astral
// characters; bytes that are not UTF-8 stand for U+FFFD.
std::string json_string(const std::string& utf8);
// JSON text of a number: whole numbers plainly, fractions in the shortest round-trip form.
std::string json_number(double value);
// JSON text of a boolean.
inline std::string json_bool(bool value) { return value ? "true" : "false"; }
// A JSON array of values already written as JSON.
std::string json_array(const std::vector<std::string>& values_json);
// A JSON array of strings.
std::string json_string_array(const std::vector<std::string>& items);

// Writes a JSON object member by member, in the order they are added.
class JsonObject {
public:
    // Adds a member whose value is already written as JSON.
    JsonObject& add(std::string_view name, const std::string& value_json);
    // The object's text.
    std::string close() const { return text_ + "}"; }

private:
    std::string text_ = "{";
};
