// The table of measures: each measure's name, Korean label, meaning, formatters and export
// description in one row, which the results page's tables and the dataset's columns read.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/card_sorting_measures.h"

// The results page's two tables of measures.
enum class MeasureTable {
    Sessions,    // a row per session, over all of its cards
    ChangeKinds, // two rows per session: the changes inside a level, those at a level's start
};

// Where a measure stands in one of the page's tables and how its cell reads there.
struct PageColumn {
    // Its place among the table's measure columns, from 1; 0 when the table does not show it.
    int place = 0;
    // The header cell (HTML); the measure's label when empty.
    std::string_view header = {};
    // The cell (HTML) of a session's measures of the row's kind of change.
    std::string (*cell)(const SessionMeasures& session, const ChangeMeasures& measures) = nullptr;
};

// One measure of a kind of change. The dataset writes it once for all cards and once more for
// each kind of change under that kind's prefix.
struct Measure {
    // The dataset's column name, without a kind's prefix.
    std::string_view name;
    // The plain Korean name a family reads.
    std::string_view label;
    // What it means, in one line.
    std::string_view meaning;
    // What it means in one plain Korean line, shown under its name where the page explains it;
    // empty where the page gives no such line.
    std::string_view plain_meaning = {};
    // The value as the dataset writes it; empty when it has none.
    std::string (*value)(const ChangeMeasures& measures);
    // What the dataset tells a researcher it holds over all cards, in plain English.
    std::string_view description;
    // The unit of its numbers ("ms", "cards"); empty when it has none.
    std::string_view unit = {};
    // The lowest value it can hold.
    std::optional<double> min_value = {};
    // The highest value it can hold, when it has a ceiling.
    std::optional<double> max_value = {};
    // Its column in the page's table of sessions.
    PageColumn sessions = {};
    // Its column in the page's table by kind of change.
    PageColumn change_kinds = {};
    // Its column in `table`.
    const PageColumn& column(MeasureTable table) const {
        return table == MeasureTable::Sessions ? sessions : change_kinds;
    }
};

// Every measure, in the order of the dataset's columns.
std::span<const Measure> measures();

// The row of the measure that a headline measure is made from (the perseverative share from the
// perseverative errors).
const Measure& headline_measure(Headline measure);

// The measures that a page table shows, in the order of its columns.
std::vector<const Measure*> page_columns(MeasureTable table);
