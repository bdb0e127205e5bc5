#pragma once

#include <filesystem>

// The absolute directory that holds the program's own files (never the working directory).
std::filesystem::path program_directory();
