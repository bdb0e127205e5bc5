#pragma once

#include <string>
#include <string_view>
#include <vector>

// The text's lines, each without its line end (LF, or CR LF); a line end at the very end closes
// the last line rather than opening another, so only the last line can lack one.
std::vector<std::string> split_lines(std::string_view text);

// The text without the UTF-8 byte-order mark that an editor may put before the first line.
std::string_view without_byte_order_mark(std::string_view text);
