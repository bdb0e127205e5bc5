#pragma once

#include <filesystem>
#include <string_view>

// A lock on a log folder, held while the object lives, so that one program at a time writes
// there. It is a lock on a file in the folder that the system frees when the process ends, so a
// crash never leaves it held.
class LogFolderLock {
public:
    // What came of taking the lock.
    enum class State {
        // This object holds it.
        Held,
        // Another holder has it now.
        Refused,
        // No lock could be made there (the folder or its lock file cannot be created or locked).
        Unavailable,
    };

    // Tries once, without waiting, to lock `<game key>.lock` in `dir`, making the folder first.
    LogFolderLock(const std::filesystem::path& dir, std::string_view game_key);
    // Frees the lock if held.
    ~LogFolderLock();
    LogFolderLock(const LogFolderLock&) = delete;
    LogFolderLock& operator=(const LogFolderLock&) = delete;

    // What came of taking the lock.
    State state() const { return state_; }

private:
    // Held, refused or unavailable.
    State state_ = State::Unavailable;
#ifdef _WIN32
    // The lock file's handle while it is open.
    void* handle_ = nullptr;
#else
    // The lock file's descriptor while it is open.
    int fd_ = -1;
#endif
};
