#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The file beside a device's logs that names the device: one line, its id.
inline constexpr const char* DEVICE_ID_FILE_NAME = "device_id.txt";

// Characters in a device id: lower-case letters and digits.
inline constexpr std::size_t DEVICE_ID_LENGTH = 12;

// The id in the text of a device id file, or nothing when it holds anything other than one id (an
// optional line end after it).
std::optional<std::string> device_id_from_text(std::string text);

// The id in dir's device id file, or nothing when there is no file or it holds anything other
// than one id (an optional line end after it).
std::optional<std::string> read_device_id(const std::filesystem::path& dir);

// The id in dir's device id file; when there is none yet, a new one drawn at random is written
// there whole and never over another, so programs that start at once all end up with the one
// that landed first. Nothing when the folder takes no file or its file is not an id.
std::optional<std::string> load_or_create_device_id(const std::filesystem::path& dir);
