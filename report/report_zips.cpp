// Reading the logs inside zips into memory, entry by entry, within bounds of space per entry, per
// zip and per tree: nothing is unpacked to disk.
#include "report/report_zips.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "report/logs/log_snapshot.h"
#include "shared/device_id.h"
#include "shared/regular_file.h"

namespace {

// Whether a zip entry's path stays inside the zip's own folder: no root, no "..".
bool stays_inside(const std::filesystem::path& entry) {
    if (entry.empty() || entry.has_root_path()) return false;
    for (const std::filesystem::path& part : entry) {
        if (part == "..") return false;
    }
    return true;
}

// Whether an entry was packed as a symbolic link, whose bytes are a path and no log.
bool is_link(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    constexpr zip_uint32_t TYPE_BITS = 0170000, LINK_TYPE = 0120000;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & TYPE_BITS) == LINK_TYPE;
}

// The entry's bytes; nothing when it could not be read whole or gave more than its stated `size`,
// which is what the bounds were checked against.
std::optional<std::string> read_entry(zip_t* archive, zip_uint64_t index, std::uint64_t size) {
    zip_file_t* in = zip_fopen_index(archive, index, 0);
    if (in == nullptr) return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    std::array<char, 1 << 16> buffer{};
    zip_int64_t got = 0;
    while ((got = zip_fread(in, buffer.data(), buffer.size())) > 0) {
        if (bytes.size() + static_cast<std::uint64_t>(got) > size) {
            got = -1;
            break;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    zip_fclose(in);
    if (got < 0 || bytes.size() != size) return std::nullopt;
    return bytes;
}

// A log file of the zip, read: its folder inside the zip, its version, number, name and bytes.
struct ZippedLog {
    std::string folder;
    int version = 0;
    int number = 1;
    std::string name;
    std::string bytes;
};

}  // namespace

LogTree read_log_zip(std::string_view bytes, const std::string& relative, ZipBudget& budget,
                     std::string_view game_key) {
    LogTree tree;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        if (source != nullptr) zip_source_free(source);
        return tree;
    }
    std::vector<ZippedLog> logs;
    std::map<std::string, std::string> device_ids;
    std::uint64_t zip_left = MAX_ZIP_UNPACKED_BYTES;
    const auto entries = static_cast<zip_uint64_t>(std::max<zip_int64_t>(0, zip_get_num_entries(archive, 0)));
    for (zip_uint64_t index = 0; index < std::min<zip_uint64_t>(entries, MAX_ZIP_ENTRIES); ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0) continue;
        const std::filesystem::path entry = std::filesystem::path(stat.name).lexically_normal();
        const std::string name = entry.filename().string();
        const bool device_file = name == DEVICE_ID_FILE_NAME;
        const auto place = log_file_place(name, game_key);
        const bool conflict = name.starts_with(game_key) && name.find(SYNC_CONFLICT_MARK) != std::string::npos;
        if ((!device_file && !place && !conflict) || !stays_inside(entry) || is_link(archive, index)) continue;
        if (conflict) {
            ++tree.conflict_copies;
            continue;
        }
        const std::uint64_t size = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
        // A device id file longer than an id and its line end holds no id.
        if (device_file && size > DEVICE_ID_LENGTH + 2) continue;
        const std::uint64_t packed = (stat.valid & ZIP_STAT_COMP_SIZE) != 0 ? stat.comp_size : 0;
        // The stated sizes are checked before a byte is unpacked, and read_entry holds the entry
        // to its stated size, so a bomb costs nothing but its count.
        const bool within = (stat.valid & ZIP_STAT_SIZE) != 0 && size <= zip_left && size <= budget.tree_left &&
                            size <= std::max<std::uint64_t>(packed, 1) * MAX_ZIP_RATIO;
        std::optional<std::string> text = within ? read_entry(archive, index, size) : std::nullopt;
        if (!text) {
            ++tree.skipped_zip_entries;
            continue;
        }
        zip_left -= size;
        budget.tree_left -= size;
        const std::string folder = entry.parent_path().generic_string();
        if (device_file) {
            device_ids[folder] = std::move(*text);
        } else {
            logs.push_back({folder, place->first, place->second, name, std::move(*text)});
        }
    }
    zip_discard(archive);
    // The folders in the order of their paths, each one's files as a folder's are read.
    std::sort(logs.begin(), logs.end(), [](const ZippedLog& a, const ZippedLog& b) {
        return std::tie(a.folder, a.version, a.number) < std::tie(b.folder, b.version, b.number);
    });
    for (ZippedLog& log : logs) {
        const std::string folder_relative = log.folder.empty() ? relative : relative + "/" + log.folder;
        if (tree.folders.empty() || tree.folders.back().relative != folder_relative) {
            const auto id = device_ids.find(log.folder);
            std::optional<std::string> device =
                id == device_ids.end() ? std::nullopt : device_id_from_text(id->second);
            tree.folders.push_back({std::filesystem::path(relative) / log.folder, folder_relative,
                                    device.value_or(folder_relative)});
        }
        auto snapshot = std::make_shared<LogSnapshot>();
        snapshot->bytes = std::move(log.bytes);
        std::vector<LogSource>& list = log.version == 0 ? tree.sources.sessions : tree.sources.trials;
        list.push_back({tree.folders.back().path / log.name, {}, std::max(1, log.version),
                        static_cast<int>(tree.folders.size()) - 1, std::move(snapshot)});
    }
    return tree;
}

void add_zipped_logs(LogTree& tree, std::string_view game_key) {
    ZipBudget budget;
    for (const LogZip& zip : tree.zips) {
        const std::optional<RegularFile> file = RegularFile::open(zip.file);
        if (!file || file->size() > MAX_ZIP_FILE_BYTES) {
            ++tree.skipped_zip_entries;
            continue;
        }
        std::string bytes(static_cast<std::size_t>(file->size()), '\0');
        std::size_t have = 0;
        while (have < bytes.size()) {
            const std::size_t got = file->read_at(have, bytes.data() + have, bytes.size() - have);
            if (got == 0) break;
            have += got;
        }
        bytes.resize(have);
        add_log_tree(tree, read_log_zip(bytes, zip.relative, budget, game_key));
    }
}
