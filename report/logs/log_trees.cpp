// Reading several folders of logs as one tree, each folder named by the root it was found under.
#include "report/logs/log_trees.h"

#include <set>
#include <string>
#include <system_error>
#include <utility>

namespace {

// A path's text in UTF-8 with forward slashes, as the page names folders.
std::string utf8_text(const std::filesystem::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

LogTree find_log_trees(const std::vector<std::filesystem::path>& roots, std::string_view game_key) {
    if (roots.size() == 1) return find_log_tree(roots.front(), game_key);
    LogTree tree;
    std::set<std::filesystem::path> seen;
    for (const std::filesystem::path& root : roots) {
        std::error_code error;
        // The same folder named twice, by any spelling, is read once.
        const std::filesystem::path real = std::filesystem::weakly_canonical(root, error);
        if (!error && !seen.insert(real).second) continue;
        LogTree more = find_log_tree(root, game_key);
        const std::string name = utf8_text(root);
        for (LogFolder& folder : more.folders) {
            // A folder without a device id is named by its place, which now starts at its root.
            const bool named_by_place = folder.device == folder.relative;
            folder.relative = folder.relative == "." ? name : name + "/" + folder.relative;
            if (named_by_place) folder.device = folder.relative;
        }
        for (LogZip& zip : more.zips) tree.zips.push_back({std::move(zip.file), name + "/" + zip.relative});
        add_log_tree(tree, std::move(more));
    }
    return tree;
}
