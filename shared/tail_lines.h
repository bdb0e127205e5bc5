// Reading a log's lines from its end, so that finding the latest rows does not read the whole file.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

// Hands the lines of `file` to `take` from the last to the first (without their CR LF or LF), reading
// the file backwards a block at a time, until `take` returns false or the first line is handed.
// False when the file cannot be opened.
bool for_each_line_from_end(const std::filesystem::path& file, const std::function<bool(std::string_view)>& take);
