#include "shared/durable_file.h"

#include "shared/file_calls.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <random>
#include <system_error>

#include "shared/regular_file.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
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
    // A FIFO or a device where a file was expected gives nothing rather than waiting forever.
    const std::optional<RegularFile> in = RegularFile::open(file);
    if (!in) return std::nullopt;
    std::string bytes;
    char buffer[8192];
    while (bytes.size() < limit) {
        const std::size_t got = in->read_at(bytes.size(), buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (got == 0) break;
        bytes.append(buffer, got);
    }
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

bool write_and_sync(std::FILE* out, const std::string& block) { return write_and_sync(out, {}, block); }

bool write_and_sync(std::FILE* out, const std::filesystem::path& file, const std::string& block) {
    FileCalls& calls = file_calls();
    return calls.write(out, file, block) && calls.sync(out, file);
}

void sync_directory([[maybe_unused]] const std::filesystem::path& dir) {
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#endif
}

std::FILE* create_new_file(const std::filesystem::path& file) {
#ifdef _WIN32
    const int fd =
        _wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* out = _fdopen(fd, "wb");
    if (out == nullptr) _close(fd);
#else
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    std::FILE* out = ::fdopen(fd, "wb");
    if (out == nullptr) ::close(fd);
#endif
    return out;
}

namespace {

// Creates a new file beside `file` under a name drawn at random, so that nothing can be placed
// there in advance; a name already taken is drawn again. Null when none could be made.
std::FILE* create_temporary_beside(const std::filesystem::path& file, std::filesystem::path& temporary) {
    std::random_device random;
    std::uniform_int_distribution<std::uint64_t> draw;
    constexpr int ATTEMPTS = 8;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(draw(random)));
        temporary = file;
        temporary += suffix;
        if (std::FILE* out = create_new_file(temporary)) return out;
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

}  // namespace

bool replace_file(const std::filesystem::path& file, const std::string& bytes) {
    std::error_code error;
    const bool existed = std::filesystem::exists(file, error);
    std::filesystem::path temporary;
    std::FILE* out = create_temporary_beside(file, temporary);
    if (out == nullptr) return false;
    const bool written = write_and_sync(out, temporary, bytes);
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    if (!file_calls().rename(temporary, file)) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    if (!existed) sync_directory(file.parent_path());
    return true;
}
