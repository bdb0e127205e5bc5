#include "shared/log_folder_lock.h"

#include <cerrno>
#include <string>
#include <system_error>

#include "shared/log_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

LogFolderLock::LogFolderLock(const std::filesystem::path& dir, std::string_view game_key) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const std::filesystem::path file = dir / log_folder_lock_file_name(game_key);
#ifdef _WIN32
    // Shared opening, so a virus scanner that reads the file never passes for another copy;
    // the byte lock alone says who holds the folder.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return;
    OVERLAPPED start{};
    if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start) != 0) {
        handle_ = handle;
        state_ = State::Held;
        return;
    }
    state_ = GetLastError() == ERROR_LOCK_VIOLATION ? State::Refused : State::Unavailable;
    CloseHandle(handle);
#else
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return;
    // flock, not fcntl: its lock belongs to this open file, so a second holder in the same
    // process is refused too.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        state_ = State::Held;
        return;
    }
    state_ = errno == EWOULDBLOCK ? State::Refused : State::Unavailable;
    ::close(fd);
#endif
}

LogFolderLock::~LogFolderLock() {
#ifdef _WIN32
    if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
#else
    if (fd_ >= 0) ::close(fd_);
#endif
}
