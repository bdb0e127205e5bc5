// libFuzzer target: a trial log read as the report reads it, by the version it takes the text
// to be and by every version, then summed per session as the results page sums it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/log_format/trial_record.h"
#include "report/logs/report_data.h"
#include "report/logs/row_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    read_trial_log(text);
    for (int version = 1; version <= TRIAL_LOG_VERSION; ++version) read_trial_log(text, version);

    LogSources sources;
    sources.trials.push_back(LogSource{{}, text, guess_trial_log_version(text), 0});
    read_report_data(sources);
    return 0;
}
