#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// Names under which the operating system keeps this program's per-user data.
inline constexpr const char* USER_DATA_ORGANIZATION = "Trivane";
inline constexpr const char* USER_DATA_APPLICATION = "Trivane";

// The absolute directory that holds the program's own files (never the working directory).
std::filesystem::path program_directory();

// The per-user data directory (Linux ~/.local/share/Trivane/Trivane, Windows
// %APPDATA%\Trivane\Trivane), created on the call; nothing where the platform has none.
std::optional<std::filesystem::path> user_data_directory();

// A path from UTF-8 text, which SDL gives on every platform (on Windows a plain narrow string
// would be read in the ANSI code page instead).
std::filesystem::path path_from_utf8(std::string_view text);
