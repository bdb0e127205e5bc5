// The real file calls behind the seam, and which calls are in use.
#include "shared/file_calls.h"

#include <system_error>

#include "shared/durable_file.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

FileCalls real_calls;
// Not owned: whoever installs an object must keep it alive until another call replaces it.
FileCalls* installed = nullptr;

}  // namespace

bool FileCalls::write(std::FILE* out, const std::filesystem::path&, const std::string& block) {
    // Success means only that stdio took the bytes; they may sit in its buffer until sync. An
    // empty block succeeds.
    return std::fwrite(block.data(), 1, block.size(), out) == block.size();
}

bool FileCalls::sync(std::FILE* out, const std::filesystem::path&) { return sync_to_disk(out); }

bool FileCalls::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef _WIN32
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    // With an error code the rename reports failure as false instead of throwing.
    std::error_code error;
    std::filesystem::rename(from, to, error);
    return !error;
#endif
}

FileCalls& file_calls() { return installed != nullptr ? *installed : real_calls; }

void install_file_calls(FileCalls* calls) { installed = calls; }
