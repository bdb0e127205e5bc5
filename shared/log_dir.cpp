// The log directory's choice, and the write check that it rests on.
#include "shared/log_dir.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>

#include "shared/durable_file.h"

bool can_write_files_in(const std::filesystem::path& dir) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::exists(dir, error) ? dir : dir.parent_path();
    if (!std::filesystem::is_directory(target, error)) return false;
    const std::filesystem::path probe =
        target / (".write-check-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    // Made new, so a link planted under the name is never written through.
    std::FILE* out = create_new_file(probe);
    if (out == nullptr) return false;
    std::fclose(out);
    std::filesystem::remove(probe, error);
    return true;
}

std::filesystem::path log_dir_for(const std::filesystem::path& program_dir,
                                  const std::function<std::optional<std::filesystem::path>()>& user_data_dir) {
    const std::filesystem::path beside = program_dir / "session_logs";
    if (can_write_files_in(beside)) return beside;
    if (const auto data_dir = user_data_dir()) return *data_dir / "session_logs";
    return beside;
}

std::filesystem::path default_log_dir([[maybe_unused]] const UserDataNames& names) {
#ifdef __EMSCRIPTEN__
    // The browser build's directory is its own persistent storage, mounted at this path.
    return program_directory() / "session_logs";
#else
    return log_dir_for(program_directory(), [&names] { return user_data_directory(names); });
#endif
}
