#include <gtest/gtest.h>

#include <set>
#include <string>

#include "report/export/data_dictionary.h"

// A new measure column fails here until it is described.
TEST(ExportColumns, every_column_is_described_and_named_once) {
    for (const auto& columns : {trial_export_columns(), session_export_columns()}) {
        std::set<std::string> names;
        for (const ExportColumn& c : columns) {
            EXPECT_FALSE(c.description.empty()) << c.name;
            EXPECT_TRUE(names.insert(c.name).second) << "two columns named " << c.name;
        }
    }
}
