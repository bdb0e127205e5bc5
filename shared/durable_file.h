#pragma once

#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

// Opens `file` with a C stdio mode; a wide-character name on Windows reaches every folder,
// whatever the user's name or code page. Null when it cannot be opened.
std::FILE* open_file(const std::filesystem::path& file, const char* mode);

// The bytes of `file`, its first `limit` of them at most; nothing when it cannot be opened or is
// not a regular file (a FIFO, a device), which is never waited on.
std::optional<std::string> read_file_bytes(const std::filesystem::path& file,
                                           std::size_t limit = std::numeric_limits<std::size_t>::max());

// Makes what was written to `out` reach the disk: fflush, then fdatasync (fsync where absent)
// on POSIX or _commit on Windows; only fflush in the browser, whose storage the page saves.
bool sync_to_disk(std::FILE* out);

// Writes `block` to `out` and makes it reach the disk; false when any of it failed.
bool write_and_sync(std::FILE* out, const std::string& block);
// Writes `block` to `out`, opened on `file`, and makes it reach the disk, through file_calls().
bool write_and_sync(std::FILE* out, const std::filesystem::path& file, const std::string& block);

// Makes a new or renamed entry in `dir` survive a power cut (POSIX); does nothing elsewhere.
void sync_directory(const std::filesystem::path& dir);

// Creates `file` for writing in binary mode only when no entry of that name exists, a link
// included, so nothing planted there is ever written through. Null when it cannot.
std::FILE* create_new_file(const std::filesystem::path& file);

// Writes `bytes` to `file` whole or not at all: a new temporary file beside it, named at random,
// is written, synced and renamed over it. False when that failed; `file` then keeps what it
// held, and no temporary file stays.
bool replace_file(const std::filesystem::path& file, const std::string& bytes);
