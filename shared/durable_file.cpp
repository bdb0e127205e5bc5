#include "shared/durable_file.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#elif !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#endif

std::FILE* open_file(const std::filesystem::path& file, const char* mode) {
#ifdef _WIN32
    const std::string narrow(mode);
    return _wfopen(file.c_str(), std::wstring(narrow.begin(), narrow.end()).c_str());
#else
    return std::fopen(file.c_str(), mode);
#endif
}

std::optional<std::string> read_file_bytes(const std::filesystem::path& file, std::size_t limit) {
    std::FILE* in = open_file(file, "rb");
    if (in == nullptr) return std::nullopt;
    std::string bytes;
    char buffer[8192];
    while (bytes.size() < limit) {
        const std::size_t got = std::fread(buffer, 1, std::min(sizeof buffer, limit - bytes.size()), in);
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    std::fclose(in);
    return bytes;
}

bool sync_to_disk(std::FILE* out) {
    if (std::fflush(out) != 0) return false;
#if defined(_WIN32)
    return _commit(_fileno(out)) == 0;
#elif defined(__EMSCRIPTEN__)
    return true;
#elif defined(_POSIX_SYNCHRONIZED_IO) && _POSIX_SYNCHRONIZED_IO > 0
    const int fd = fileno(out);
    if (fdatasync(fd) == 0) return true;
    // A file system that cannot sync (EINVAL) holds nothing a power cut could take.
    return errno == EINVAL;
#else
    const int fd = fileno(out);
    return fsync(fd) == 0 || errno == EINVAL;
#endif
}

bool write_and_sync(std::FILE* out, const std::string& block) {
    return std::fwrite(block.data(), 1, block.size(), out) == block.size() && sync_to_disk(out);
}

void sync_directory([[maybe_unused]] const std::filesystem::path& dir) {
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#endif
}

bool replace_file(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    std::error_code error;
    const bool existed = std::filesystem::exists(file, error);
    std::FILE* out = open_file(temporary, "wb");
    if (out == nullptr) return false;
    const bool written = write_and_sync(out, bytes);
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        std::filesystem::remove(temporary, error);
        return false;
    }
#ifdef _WIN32
    const bool renamed =
        MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    std::filesystem::rename(temporary, file, error);
    const bool renamed = !error;
#endif
    if (!renamed) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    if (!existed) sync_directory(file.parent_path());
    return true;
}
