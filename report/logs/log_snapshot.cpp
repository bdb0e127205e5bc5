// Holding a tree's log files open once, so that every pass over them reads the same bytes.
#include "report/logs/log_snapshot.h"

#include <cstddef>
#include <memory>
#include <utility>

void hold_log_files(LogSources& sources) {
    std::size_t held_files = 0;
    for (std::vector<LogSource>* list : {&sources.sessions, &sources.trials}) {
        for (LogSource& source : *list) {
            if (source.snapshot || source.file.empty() || held_files == MAX_HELD_LOG_FILES) continue;
            if (std::optional<RegularFile> file = RegularFile::open(source.file)) {
                auto held = std::make_shared<LogSnapshot>();
                held->file = std::move(file);
                source.snapshot = std::move(held);
                ++held_files;
            }
        }
    }
}
