// How a measure reads as text: on the results page and in the dataset's files.
#pragma once

#include <optional>
#include <string>

#include "report/card_sorting_measures.h"

// The value with the given number of decimals.
std::string fixed(double value, int decimals);
// "42%" from 0.42.
std::string percent(double fraction);
// A whole number as the page and the files write it.
std::string number(long long value);

// Milliseconds as seconds with one decimal ("1.2초"), or a dash for no value.
std::string seconds(const std::optional<double>& ms);
// The value with the given number of decimals, or a dash for no value.
std::string count_or_dash(const std::optional<double>& value, int decimals);
// "95% (120/126)": a rate with the counts behind it, or a dash without a whole.
std::string rate_of(int part, int whole);
// A tally's rate with its counts, as rate_of writes it.
std::string share_of(const Tally& tally);

// A number in fixed notation with the fewest decimals that read back as the same value.
std::string shortest(double value);
// A measure that can be fractional, always with a '.' (2.0, not 2); empty for no value.
std::string decimal_or_empty(const std::optional<double>& value);
