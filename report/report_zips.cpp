#include "report/report_zips.h"

#include <zip.h>

#include <array>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "shared/device_id.h"

namespace {

// Whether a zip entry's path stays inside the folder it is unpacked into.
bool stays_inside(const std::filesystem::path& entry) {
    if (entry.empty() || entry.has_root_path()) return false;
    for (const std::filesystem::path& part : entry) {
        if (part == "..") return false;
    }
    return true;
}

// Copies one entry of the zip into `target`, a piece at a time; false when it could not.
bool unpack_entry(zip_t* archive, zip_uint64_t index, const std::filesystem::path& target) {
    zip_file_t* in = zip_fopen_index(archive, index, 0);
    if (in == nullptr) return false;
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    std::ofstream out(target, std::ios::binary);
    std::array<char, 1 << 16> buffer{};
    zip_int64_t got = 0;
    while (out && (got = zip_fread(in, buffer.data(), buffer.size())) > 0) {
        out.write(buffer.data(), static_cast<std::streamsize>(got));
    }
    zip_fclose(in);
    return out && got == 0;
}

// Unpacks the game's log files and the device id file of one zip into `into`; the rest stays.
void unpack_zip(const std::filesystem::path& file, const std::filesystem::path& into, std::string_view game_key) {
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) return;
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(archive, index, 0);
        if (name == nullptr) continue;
        const std::filesystem::path entry = std::filesystem::path(name).lexically_normal();
        const std::string base = entry.filename().string();
        const bool wanted = base == DEVICE_ID_FILE_NAME || (base.starts_with(game_key) && entry.extension() == ".csv");
        if (!wanted || !stays_inside(entry)) continue;
        // A half-unpacked file would read as damaged lines: it is removed instead.
        if (!unpack_entry(archive, index, into / entry)) {
            std::error_code ignored;
            std::filesystem::remove(into / entry, ignored);
        }
    }
    zip_discard(archive);
}

}  // namespace

UnpackedZips::UnpackedZips(LogTree& tree, std::string_view game_key) {
    if (tree.zips.empty()) return;
    std::random_device random;
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) return;
    dir_ = temporary / ("trivane-report-" + std::to_string(random()));
    if (!std::filesystem::create_directories(dir_, error)) {
        dir_.clear();
        return;
    }
    for (const LogZip& zip : tree.zips) unpack_zip(zip.file, dir_ / zip.relative, game_key);
    add_log_tree(tree, find_log_tree(dir_, game_key));
}

UnpackedZips::~UnpackedZips() {
    if (dir_.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
}
