// The lines of a file from its end: blocks read backwards, a line cut by a block kept until whole.
#include "shared/tail_lines.h"

#include <cstdio>
#include <string>

#include "shared/durable_file.h"

namespace {

// Hands one line to take without its CR; an empty last line (after the file's final LF) is none.
bool hand(std::string_view line, const std::function<bool(std::string_view)>& take) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    return take(line);
}

}  // namespace

bool for_each_line_from_end(const std::filesystem::path& file, const std::function<bool(std::string_view)>& take) {
    std::FILE* in = open_file(file, "rb");
    if (in == nullptr) return false;
    constexpr long BLOCK = 65536;
    std::fseek(in, 0, SEEK_END);
    long position = std::ftell(in);
    // The bytes after the last line end seen so far: the start of a line whose beginning is further back.
    std::string rest;
    bool first_block = true;
    bool going = true;
    while (going && position > 0) {
        const long size = position < BLOCK ? position : BLOCK;
        position -= size;
        std::string block(static_cast<std::size_t>(size), '\0');
        if (std::fseek(in, position, SEEK_SET) != 0 || std::fread(block.data(), 1, block.size(), in) != block.size()) {
            break;
        }
        rest.insert(0, block);
        if (first_block && rest.ends_with('\n')) rest.pop_back();
        first_block = false;
        for (std::size_t end = rest.rfind('\n'); going && end != std::string::npos; end = rest.rfind('\n')) {
            going = hand(std::string_view(rest).substr(end + 1), take);
            rest.resize(end);
        }
    }
    if (going && position == 0 && !first_block) hand(rest, take);
    std::fclose(in);
    return true;
}
