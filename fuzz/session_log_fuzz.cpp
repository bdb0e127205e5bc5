// libFuzzer target: a session file read as the report reads it, and its lines cut the same way
// whether the text comes whole or in pieces (the first byte sets the pieces' size).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "report/logs/log_lines.h"
#include "report/logs/row_readers.h"

namespace {

// Every line a splitter handed on, with its flags.
struct Lines {
    std::vector<std::tuple<std::string, bool, bool>> lines;
    void operator()(std::string_view line, bool complete, bool cut) { lines.emplace_back(line, complete, cut); }
};

Lines split_in_pieces(std::string_view text, std::size_t piece) {
    Lines lines;
    LineSplitter<Lines> splitter(lines);
    while (!text.empty()) {
        splitter.feed(text.substr(0, piece));
        text.remove_prefix(std::min(piece, text.size()));
    }
    splitter.finish();
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 64;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const LogRead<SessionRow> read = read_session_log(text);
    if (read.skipped < 0) std::abort();
    if (split_in_pieces(text, piece).lines != split_in_pieces(text, text.size() + 1).lines) std::abort();
    return 0;
}
