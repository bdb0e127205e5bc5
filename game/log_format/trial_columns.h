// The trial log's columns, each with how a record's value is written into it and read back.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

struct TrialRecord;

// The lowest and highest values a numeric column can hold, where they are known.
struct ValueRange {
    // The lowest value; nothing without a known floor.
    std::optional<double> min_value;
    // The highest value; nothing without a known ceiling.
    std::optional<double> max_value;
};

// One column of the trial log: its name, the log version that added it, how a record's value is
// written into it and read back from it, and what a researcher is told of it in an export.
struct TrialColumn {
    // The header's name of the column.
    std::string_view name;
    // The log version that added the column.
    int since;
    // The record's value as a row writes it; null for the leading columns that the logger writes.
    std::string (*write)(const TrialRecord& record);
    // Reads the value into the record; false when the text is not a value of this column.
    bool (*read)(std::string_view text, TrialRecord& record);
    // Whether the value agrees with the rest of the row, asked once every column of the row is
    // read; null for a value that stands alone.
    bool (*agrees)(const TrialRecord& record);
    // What the column holds, in plain English, as the exported dataset describes it.
    std::string_view description;
    // The unit of its numbers ("ms", "cards"); empty when it has none.
    std::string_view unit = {};
    // The values it can hold; null for a column that is not a number.
    ValueRange (*range)() = nullptr;
};

// Every column of the trial log in the order of the newest header: the logger's three leading
// columns, then each version's columns after those of the versions before it.
std::span<const TrialColumn> trial_columns();
