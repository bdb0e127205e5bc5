// File calls that fail where a test says, for the faults of a log folder turned read-only or full.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "shared/file_calls.h"

// Which call fails.
enum class Call { Write, Sync, Rename };

// Real file calls, except that one kind of call on one file fails: from its n-th time on (a folder
// turned read-only, a full disk) or that time alone. A failing write writes half its block first.
class FaultyCalls : public FileCalls {
public:
    FaultyCalls(std::string name, std::optional<std::filesystem::path> folder, Call call, int from, bool once)
        : name_(std::move(name)), folder_(std::move(folder)), call_(call), from_(from), once_(once) {}

    // Every call anywhere fails from now on, as when the program is killed.
    bool killed = false;
    // How many calls of the kind on the file were made.
    int seen = 0;

    bool write(std::FILE* out, const std::filesystem::path& file, const std::string& block) override {
        if (!fails(Call::Write, file)) return FileCalls::write(out, file, block);
        std::fwrite(block.data(), 1, block.size() / 2, out);
        return false;
    }
    bool sync(std::FILE* out, const std::filesystem::path& file) override {
        return !fails(Call::Sync, file) && FileCalls::sync(out, file);
    }
    bool rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return !fails(Call::Rename, to) && FileCalls::rename(from, to);
    }

private:
    bool fails(Call call, const std::filesystem::path& file) {
        if (killed) return true;
        if (call != call_ || file.filename().string().find(name_) == std::string::npos) return false;
        if (folder_ && file.parent_path() != *folder_) return false;
        ++seen;
        return once_ ? seen == from_ : seen >= from_;
    }

    std::string name_;
    std::optional<std::filesystem::path> folder_;
    Call call_;
    int from_;
    bool once_;
};

// Installs calls for the block's length.
struct InstalledCalls {
    explicit InstalledCalls(FileCalls* calls) { install_file_calls(calls); }
    ~InstalledCalls() { install_file_calls(nullptr); }
};

