// The dataset's data dictionary: every column of its two tables with what it holds, and the
// dataset's description that names them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/log_format/trial_columns.h"
#include "report/logs/report_data.h"

// The dataset's name; an existing description that names it marks a folder as an earlier export.
inline constexpr std::string_view DATASET_NAME = "Trivane card-sorting sessions";

// What a researcher is told of one column of an exported data file.
struct ColumnDescription {
    // The column's header name.
    std::string_view name;
    // What the column holds, in plain English.
    std::string_view description;
    // The unit of its numbers ("ms", "cards"); empty when it has none.
    std::string_view unit = {};
    // The lowest value it can hold, for a number with a known floor.
    std::optional<double> min_value = {};
    // The highest value it can hold, for a number with a known ceiling.
    std::optional<double> max_value = {};
};

// One column of the sessions table: its description and its value for one session.
struct SessionColumn {
    // The column's name and what it holds.
    ColumnDescription info;
    // The session's value as the file writes it; empty when it has none.
    std::string (*value)(const SessionSummary& session);
};

// The sessions table's own columns after those that repeat the trial rows' session identity.
std::span<const SessionColumn> session_columns();

// Each kind of change, with the prefix of its measures' columns and what its cards are.
struct KindPrefix {
    // The changes whose cards the measures cover.
    ChangeKind kind;
    // The prefix of the measures' column names.
    std::string_view prefix;
    // Which cards the measures are over, as the column descriptions add it.
    std::string_view cards;
};

// The kinds of change whose measures the sessions table holds, all cards first.
std::span<const KindPrefix> kind_prefixes();

// The trial-log columns that are the same on every row of a session, which the sessions table
// repeats from the session's first row.
std::vector<const TrialColumn*> session_identity();

// A column of a data file as it is written: its full name and what it holds.
struct ExportColumn {
    // The header name.
    std::string name;
    // What the column holds.
    std::string description;
    // The unit of its numbers; empty when it has none.
    std::string unit;
    // The lowest value it can hold, when known.
    std::optional<double> min_value;
    // The highest value it can hold, when known.
    std::optional<double> max_value;
};

// The trials table's columns: every trial-log column of the newest version.
std::vector<ExportColumn> trial_export_columns();
// The sessions table's columns: the session's identity, its session-file facts and every measure.
std::vector<ExportColumn> session_export_columns();

// The dataset's description: JSON-LD of schema.org's Dataset naming every column of both tables.
std::string dataset_description_json();
