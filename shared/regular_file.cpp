// Opening a regular file without waiting on a FIFO or a device: the handle is looked at before
// anything is read from it.
#include "shared/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
HANDLE as_handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
#endif

void close_handle(std::intptr_t handle) {
    if (handle == -1) return;
#ifdef _WIN32
    CloseHandle(as_handle(handle));
#else
    ::close(static_cast<int>(handle));
#endif
}

}  // namespace

std::optional<RegularFile> RegularFile::open(const std::filesystem::path& path) {
#ifdef _WIN32
    // Sharing every access lets a sync tool replace the file while it is held; a named pipe or a
    // device is refused by its type before a byte is read.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseHandle(file);
        return std::nullopt;
    }
    const std::uint64_t size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return RegularFile(reinterpret_cast<std::intptr_t>(file), size);
#else
    // O_NONBLOCK: opening a FIFO does not wait for a writer, and its type is then refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return RegularFile(fd, static_cast<std::uint64_t>(info.st_size));
#endif
}

RegularFile::~RegularFile() { close_handle(handle_); }

RegularFile::RegularFile(RegularFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), size_(other.size_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        close_handle(handle_);
        handle_ = std::exchange(other.handle_, -1);
        size_ = other.size_;
    }
    return *this;
}

std::size_t RegularFile::read_at(std::uint64_t offset, char* into, std::size_t length) const {
    if (handle_ == -1 || offset >= size_) return 0;
    length = static_cast<std::size_t>(std::min<std::uint64_t>(length, size_ - offset));
#ifdef _WIN32
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(length, 1u << 30));
    if (!ReadFile(as_handle(handle_), into, asked, &got, &at)) return 0;
    return got;
#else
    for (;;) {
        const ssize_t got = ::pread(static_cast<int>(handle_), into, length, static_cast<off_t>(offset));
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) return 0;
    }
#endif
}
