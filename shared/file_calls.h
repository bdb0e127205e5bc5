// The seam over the calls that make a log reach the disk: write, sync and rename.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// The calls through which every log write goes, so that a test can make any one of them fail;
// the real ones unless another is installed.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    // Writes `block` to `out`, which was opened on `file`; false when any of it failed.
    virtual bool write(std::FILE* out, const std::filesystem::path& file, const std::string& block);
    // Makes what was written to `out` (opened on `file`) reach the disk; false when it failed.
    virtual bool sync(std::FILE* out, const std::filesystem::path& file);
    // Renames `from` over `to`; false when it failed (`from` is then still there).
    virtual bool rename(const std::filesystem::path& from, const std::filesystem::path& to);
};

// The calls in use: the real ones, or those that install_file_calls put in place.
FileCalls& file_calls();
// Puts `calls` in place of the real ones until it is called again with null (tests only).
void install_file_calls(FileCalls* calls);
