#include "shared/device_id.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>
#include <utility>

#include "shared/durable_file.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

bool is_device_id(std::string_view text) {
    if (text.size() != DEVICE_ID_LENGTH) return false;
    for (const char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// A new id from the system's random source (random_device reads the system's entropy pool).
std::string new_device_id() {
    static constexpr char ALPHABET[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    // The distribution draws each of the 36 characters equally often.
    std::uniform_int_distribution<int> draw(0, 35);
    std::string id;
    while (id.size() < DEVICE_ID_LENGTH) id += ALPHABET[draw(random)];
    return id;
}

// Gives `temporary` the name `file` unless something already has it; false when it could not.
bool move_without_replacing(const std::filesystem::path& temporary, const std::filesystem::path& file) {
#if defined(_WIN32)
    return MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
#elif defined(__EMSCRIPTEN__)
    // The page's one thread is the only writer: no one can come between the look and the move.
    std::error_code error;
    if (std::filesystem::exists(file, error) || error) return false;
    std::filesystem::rename(temporary, file, error);
    return !error;
#else
    // A link fails on an existing name, where a rename would replace it.
    return ::link(temporary.c_str(), file.c_str()) == 0;
#endif
}

}  // namespace

std::optional<std::string> device_id_from_text(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (!is_device_id(text)) return std::nullopt;
    return text;
}

std::optional<std::string> read_device_id(const std::filesystem::path& dir) {
    auto text = read_file_bytes(dir / DEVICE_ID_FILE_NAME, DEVICE_ID_LENGTH + 3);
    if (!text) return std::nullopt;
    return device_id_from_text(std::move(*text));
}

std::optional<std::string> load_or_create_device_id(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / DEVICE_ID_FILE_NAME;
    std::error_code error;
    if (std::filesystem::exists(file, error) || error) return read_device_id(dir);
    // The id is written and synced under a name of its own first, so the file never shows half of it.
    std::filesystem::path temporary;
    for (int attempt = 0; attempt < 8 && temporary.empty(); ++attempt) {
        std::filesystem::path candidate = file;
        candidate += ".";
        candidate += new_device_id();
        candidate += ".tmp";
        std::FILE* out = create_new_file(candidate);
        if (out == nullptr) {
            if (errno == EEXIST) continue;
            return std::nullopt;
        }
        const bool written = write_and_sync(out, new_device_id() + "\n");
        if (std::fclose(out) != 0 || !written) {
            std::filesystem::remove(candidate, error);
            return std::nullopt;
        }
        temporary = candidate;
    }
    if (temporary.empty()) return std::nullopt;
    if (move_without_replacing(temporary, file)) sync_directory(dir);
    std::filesystem::remove(temporary, error);
    // Whoever's id landed first is the device's, this program's or another's.
    return read_device_id(dir);
}
