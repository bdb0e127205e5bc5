#pragma once

#include <cstdint>

// An RGB colour of 0-255 values.
struct Color {
    // The red, green and blue channels (these three together).
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    constexpr bool operator==(const Color&) const = default;
};
