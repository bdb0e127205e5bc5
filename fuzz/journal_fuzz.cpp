// libFuzzer target: the open session's journal as the game reads it back after a crash, and a
// journal that reads as one written again reads as the same journal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shared/session_journal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto journal = parse_journal(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!journal) return 0;
    const auto again = parse_journal(journal_text(*journal));
    if (!again || journal_text(*again) != journal_text(*journal)) std::abort();
    return 0;
}
