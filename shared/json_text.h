// JSON text written piece by piece: strings, numbers, arrays and objects, for the browser's
// payload and the dataset's description.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// JSON as the page reads it: members and elements parted by a comma and one space, a colon and
// one space after a name, nothing else between them.

// How a JSON string writes the characters past ASCII.
enum class JsonCharacters {
    Ascii, // as lower-case \uXXXX escapes, surrogate pairs for astral characters (the page's payload)
    Utf8,  // as their own UTF-8 bytes, for a file that people read
};

// JSON text of a string: quotes, backslashes and control characters escaped, the rest as
// `characters` says; bytes that are not UTF-8 stand for U+FFFD.
std::string json_string(std::string_view utf8, JsonCharacters characters = JsonCharacters::Ascii);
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
