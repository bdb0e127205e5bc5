#pragma once

// The address a web browser is given for a file on this computer.

#include <filesystem>
#include <string>

// "file://" and the file's absolute path with "/" between the folders, every byte of its UTF-8
// but letters, digits and "-._~/:" written as %XX (a Windows path takes "file:///C:/...").
std::string file_address(const std::filesystem::path& file);
