#pragma once

// Opening what the report wrote in the system's web browser, through a program that the
// environment may name instead, so that tests give a stand-in that records the address.

#include <filesystem>
#include <string>

#include "shared/file_address.h"

// The environment variable that names the program to open pages with instead of the system's.
inline constexpr const char* OPENER_VARIABLE = "TRIVANE_OPENER";

// Opens the file in the system's web browser, or gives its address to the program that
// OPENER_VARIABLE names; whether the browser or the program took it.
bool open_in_browser(const std::filesystem::path& file);

// Runs `program` with `address` as its one argument and waits for it a few seconds: whether it
// ended well or is still running (an opener that stays with the browser it started).
// One file for each kind of system holds it (page_opener_posix.cpp, page_opener_windows.cpp).
bool run_opener(const std::filesystem::path& program, const std::string& address);

// Opens the file as the system opens a page: xdg-open on Linux, open on macOS, the shell's
// association of .html on Windows.
bool open_with_system(const std::filesystem::path& file);
