#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The names under which the operating system keeps a program's per-user data.
struct UserDataNames {
    // The outer directory's name, shared by the organisation's programs.
    const char* organization;
    // The program's own directory's name under it.
    const char* application;
};

// The absolute directory that holds the program's own files (never the working directory).
std::filesystem::path program_directory();

// The per-user data directory under the names (Linux ~/.local/share/ORGANIZATION/APPLICATION,
// Windows %APPDATA%\ORGANIZATION\APPLICATION), created on the call; nothing where the platform
// has none.
std::optional<std::filesystem::path> user_data_directory(const UserDataNames& names);

// A path from UTF-8 text, which SDL gives on every platform (on Windows a plain narrow string
// would be read in the ANSI code page instead).
std::filesystem::path path_from_utf8(std::string_view text);
