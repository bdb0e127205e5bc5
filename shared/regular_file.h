// A regular file opened for reading without ever waiting on what is not one (a FIFO, a device,
// a socket), held open so that every read sees the file as it was when opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

// An open regular file and its size when it was opened; reads never go past that size, so a file
// that grows or is replaced under its name while it is held reads the same every time.
class RegularFile {
public:
    // The file at `path` opened for reading when it is a regular file (a link to one is followed);
    // nothing for a FIFO, a device, a socket, a folder or a file that cannot be opened. Opening
    // never waits on a FIFO's writer.
    static std::optional<RegularFile> open(const std::filesystem::path& path);

    // Closes the file.
    ~RegularFile();
    // One owner closes the file: moved, not copied.
    RegularFile(RegularFile&& other) noexcept;
    // One owner closes the file: moved, not copied.
    RegularFile& operator=(RegularFile&& other) noexcept;
    // One owner closes the file: not copied.
    RegularFile(const RegularFile&) = delete;
    // One owner closes the file: not assigned.
    RegularFile& operator=(const RegularFile&) = delete;

    // The file's size when it was opened.
    std::uint64_t size() const { return size_; }

    // Reads up to `length` bytes from `offset` into `into`, never past size(); the bytes read,
    // 0 at the end or on an error.
    std::size_t read_at(std::uint64_t offset, char* into, std::size_t length) const;

private:
    // An open handle (a file descriptor, or a Windows HANDLE as an integer) and its size.
    RegularFile(std::intptr_t handle, std::uint64_t size) : handle_(handle), size_(size) {}

    // The handle; -1 once moved from.
    std::intptr_t handle_ = -1;
    // The size when opened.
    std::uint64_t size_ = 0;
};
