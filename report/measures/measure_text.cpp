// How a measure reads as text: on the results page and in the dataset's files.
#include "report/measures/measure_text.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string percent(double fraction) { return fixed(std::round(fraction * 100.0), 0) + "%"; }

std::string number(long long value) { return std::to_string(value); }

std::string seconds(const std::optional<double>& ms) { return ms ? fixed(*ms / 1000.0, 1) + "초" : "—"; }

std::string count_or_dash(const std::optional<double>& value, int decimals) {
    return value ? fixed(*value, decimals) : "—";
}

std::string rate_of(int part, int whole) {
    return whole > 0 ? percent(static_cast<double>(part) / whole) + " (" + std::to_string(part) + "/" +
                           std::to_string(whole) + ")"
                     : "—";
}

std::string share_of(const Tally& tally) { return rate_of(tally.correct, tally.cards); }

// What std::to_chars would give, which the browser toolchain's library lacks for doubles.
std::string shortest(double value) {
    std::array<char, 64> text{};
    for (int decimals = 0; decimals <= 20; ++decimals) {
        std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
        if (std::strtod(text.data(), nullptr) == value) break;
    }
    return text.data();
}

// The point lets a reader that guesses column types from the first rows take the column as
// decimal even when they are whole.
std::string decimal_or_empty(const std::optional<double>& value) {
    if (!value) return {};
    std::string text = shortest(*value);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}
