// libFuzzer target: the device's players file as the chooser reads it, and the list written
// again reading back as the same list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/players_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto players = players_from_text(std::string_view(reinterpret_cast<const char*>(data), size));
    if (players_from_text(players_text(players)) != players) std::abort();
    return 0;
}
