// Finding a game's log files by their names, in one folder or at any depth under one.
#include "report/logs/log_tree.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <system_error>
#include <tuple>
#include <utility>

#include "game/log_format/trial_record.h"
#include "shared/csv.h"
#include "shared/csv_appender.h"
#include "shared/device_id.h"
#include "shared/log_files.h"

// Turns file names into ordered lists of log sources. find_log_files builds the expected names and
// asks which exist, while find_log_tree lists whole folders and passes candidate names to
// log_file_place, whose version and number then set the order inside a folder. Folders are
// gathered first and sorted last, so the index stored in a LogSource is its folder's final
// position in LogTree::folders. add_log_tree keeps that link when trees are joined by shifting the
// indexes of the added sources.
std::optional<std::pair<int, int>> log_file_place(const std::string& name, std::string_view game_key) {
    for (int version = 0; version <= TRIAL_LOG_VERSION; ++version) {
        const std::string file =
            version == 0 ? session_log_file_name(game_key) : trial_log_file_name(game_key, version);
        if (name == file) return std::pair{version, 1};
        const std::string stem = file.substr(0, file.size() - 4) + ".";
        // At least one character must stand between the stem and ".csv": for a stem "a." the name
        // "a..csv" stops here, since front() below needs a non-empty number.
        if (name.size() <= stem.size() + 4 || !name.starts_with(stem) || !name.ends_with(".csv")) continue;
        const std::string_view number = std::string_view(name).substr(stem.size(), name.size() - stem.size() - 4);
        // A leading zero is refused so that one number has one spelling: "a.2.csv" counts,
        // "a.02.csv" does not.
        if (number.front() == '0') continue;
        if (const auto n = parse_csv_number(number, 2, 1'000'000)) return std::pair{version, static_cast<int>(*n)};
    }
    return std::nullopt;
}

LogSources find_log_files(const std::filesystem::path& log_dir, std::string_view game_key) {
    LogSources sources;
    for (const std::filesystem::path& file : existing_numbered_files(log_dir / session_log_file_name(game_key))) {
        sources.sessions.push_back({file, {}, 1});
    }
    for (int version = 1; version <= TRIAL_LOG_VERSION; ++version) {
        for (const std::filesystem::path& file :
             existing_numbered_files(log_dir / trial_log_file_name(game_key, version))) {
            sources.trials.push_back({file, {}, version});
        }
    }
    return sources;
}

// Walks the tree with an explicit stack instead of recursion, so depth costs no call stack, then
// sorts the folders and only then hands out their indexes.
LogTree find_log_tree(const std::filesystem::path& root, std::string_view game_key) {
    LogTree tree;
    // A found file: its trial log version (0 for the session file), number and path.
    struct Found {
        int version = 0;
        int number = 1;
        std::filesystem::path file;
    };
    std::vector<std::pair<LogFolder, std::vector<Found>>> found_folders;
    std::set<std::filesystem::path> visited;
    // Folders still to look in, with their relative paths; the last one next.
    std::vector<std::pair<std::filesystem::path, std::string>> pending{{root, "."}};
    while (!pending.empty()) {
        // Moved into values of its own before the pop, because later additions to the list could
        // invalidate a reference into it.
        const auto [dir, relative] = std::move(pending.back());
        pending.pop_back();
        std::error_code error;
        // A folder that cannot be entered is said on the page; a missing top is only no logs yet.
        const bool top = relative == ".";
        // Captures error by reference, so it judges the error as it stands at the moment of the
        // call.
        const auto unread = [&] {
            if (!top || error != std::errc::no_such_file_or_directory) ++tree.unread_folders;
        };
        // A folder mounted twice in the tree is read once.
        const std::filesystem::path real = std::filesystem::canonical(dir, error);
        if (error) {
            unread();
            continue;
        }
        if (!visited.insert(real).second) continue;
        std::vector<Found> found;
        std::vector<std::filesystem::path> below;
        for (std::filesystem::directory_iterator it(dir, error);
             !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
            // Kept apart from error, so that one entry whose kind cannot be told is passed over
            // without ending the listing of its folder.
            std::error_code kind_error;
            // A link to a folder may lead back up the tree or out of it: it is not followed.
            if (it->is_directory(kind_error) && !it->is_symlink(kind_error)) {
                below.push_back(it->path());
                continue;
            }
            // This test follows links, so a link to a file is still read, while a link to a folder
            // ends here.
            if (!it->is_regular_file(kind_error)) continue;
            const std::string name = it->path().filename().string();
            // Tested before the name, so a zip is listed whatever it is called, even in a folder
            // without log files.
            if (it->path().extension() == ".zip") {
                tree.zips.push_back({it->path(), relative == "." ? name : relative + "/" + name});
            } else if (name.starts_with(game_key) && name.find(SYNC_CONFLICT_MARK) != std::string::npos) {
                ++tree.conflict_copies;
            } else if (const auto place = log_file_place(name, game_key)) {
                found.push_back({place->first, place->second, it->path()});
            }
        }
        // A listing that breaks off midway counts as unread too, yet what was found before the
        // break is kept.
        if (error) unread();
        // Put on the list in reverse order of name, so that they are taken in order.
        std::sort(below.rbegin(), below.rend());
        for (const std::filesystem::path& sub : below) {
            const std::string name = sub.filename().string();
            pending.emplace_back(sub, relative == "." ? name : relative + "/" + name);
        }
        // Its subfolders are already on the list, so a folder without logs is left out but not
        // what lies below it.
        if (found.empty()) continue;
        // Directory order is unspecified; comparing numbers rather than names puts sibling 2
        // before sibling 10.
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
            return std::tie(a.version, a.number) < std::tie(b.version, b.number);
        });
        const std::string device = read_device_id(dir).value_or(relative);
        found_folders.push_back({LogFolder{dir, relative, device}, std::move(found)});
    }
    // Text order differs from the walk's: the walk takes a, a/b, a-b, but "a-b" sorts before "a/b"
    // because '-' comes before '/'.
    std::sort(found_folders.begin(), found_folders.end(),
              [](const auto& a, const auto& b) { return a.first.relative < b.first.relative; });
    for (auto& [folder, files] : found_folders) {
        const int index = static_cast<int>(tree.folders.size());
        tree.folders.push_back(std::move(folder));
        for (const Found& f : files) {
            std::vector<LogSource>& list = f.version == 0 ? tree.sources.sessions : tree.sources.trials;
            // Version 0 marks the session file only during the search; a LogSource starts at 1, so
            // 0 is raised to 1.
            list.push_back({f.file, {}, std::max(1, f.version), index});
        }
    }
    return tree;
}

// Zips are not carried over: a caller that wants them moves them itself, as find_log_trees does to
// put the root's name in front.
void add_log_tree(LogTree& tree, LogTree more) {
    // Taken before the folders are appended: with 3 folders already here, the added tree's folder
    // 0 becomes 3.
    const int offset = static_cast<int>(tree.folders.size());
    std::move(more.folders.begin(), more.folders.end(), std::back_inserter(tree.folders));
    for (const auto& [list, more_list] : {std::pair{&tree.sources.sessions, &more.sources.sessions},
                                          std::pair{&tree.sources.trials, &more.sources.trials}}) {
        for (LogSource& source : *more_list) {
            source.folder += offset;
            list->push_back(std::move(source));
        }
    }
    tree.conflict_copies += more.conflict_copies;
    tree.unread_folders += more.unread_folders;
    tree.skipped_zip_entries += more.skipped_zip_entries;
}
