// Holding a tree's log files open once, so that every pass over them reads the same bytes.
#include "report/logs/log_snapshot.h"

#include <algorithm>
#include <memory>
#include <utility>

void hold_log_files(LogSources& sources) {
    for (std::vector<LogSource>* list : {&sources.sessions, &sources.trials}) {
        for (LogSource& source : *list) {
            if (source.snapshot || source.file.empty()) continue;
            if (std::optional<RegularFile> file = RegularFile::open(source.file)) {
                auto held = std::make_shared<LogSnapshot>();
                held->file = std::move(file);
                source.snapshot = std::move(held);
            }
        }
        // A file gone, unreadable or no longer a regular file is read by no pass.
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [](const LogSource& s) { return !s.file.empty() && !s.snapshot; }),
                    list->end());
    }
}
