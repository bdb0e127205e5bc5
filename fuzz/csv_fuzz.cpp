// libFuzzer target: a CSV line split by the log readers' rules, and what csv_line writes of the
// fields read back as the same fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shared/csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto fields = parse_csv_line(line);

    std::vector<std::string_view> views;
    std::string unquoted;
    const bool split = split_csv_fields(line, views, unquoted);
    // Both readers take the same lines and give the same fields.
    if (split != fields.has_value()) std::abort();
    if (!fields) return 0;
    if (views.size() != fields->size()) std::abort();
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (views[i] != (*fields)[i]) std::abort();
        parse_csv_number(views[i], 0, 1'000'000'000'000'000'000LL);
    }
    // A line that splits at most three fields deep stops there.
    if (split_csv_fields(line, views, unquoted, 3) && views.size() > 3) std::abort();

    std::string written = csv_line(*fields);
    written.resize(written.size() - 2);
    if (parse_csv_line(written) != fields) std::abort();
    return 0;
}
