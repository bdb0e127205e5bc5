#pragma once

#include <filesystem>
#include <functional>

// Where the log directory's files are kept beyond the run. Natively the directory is on disk
// and needs none; the browser build keeps it in the page's storage, which has to be loaded
// before the first write and saved after every one.
class LogStorage {
public:
    // Lets the game own the browser's storage or a test's fake through this base.
    virtual ~LogStorage() = default;
    // Loads what was kept before into the directory, then calls ready (also when the storage
    // cannot be reached: the files then stay in this run only).
    virtual void load(const std::filesystem::path& directory, std::function<void()> ready) = 0;
    // Keeps the directory's files as they are now; a save that fails is left for the next one.
    // The log files only grow at their end, while the journal and the device id are replaced
    // whole, and are kept whole (the browser's store is told which are which). Never throws.
    virtual void save() = 0;
};
