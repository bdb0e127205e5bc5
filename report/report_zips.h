#pragma once

#include <filesystem>
#include <string_view>

#include "game/content/constants.h"
#include "report/logs/log_tree.h"

// The zips found in a tree (a browser's export of a device's logs) unpacked into a temporary
// folder while the object lives, each into a folder named by the zip's path in the tree, and
// added to the tree as folders of their own. Only the game's log files and the device id file
// are taken out of a zip, a piece at a time; a zip that cannot be opened is passed over.
class UnpackedZips {
public:
    // Unpacks the tree's zips and adds their folders to it.
    explicit UnpackedZips(LogTree& tree, std::string_view game_key = GAME_KEY);
    // Removes the temporary folder with everything in it.
    ~UnpackedZips();
    // One owner removes the folder: not copied.
    UnpackedZips(const UnpackedZips&) = delete;
    // One owner removes the folder: not assigned.
    UnpackedZips& operator=(const UnpackedZips&) = delete;

private:
    // The temporary folder; empty when the tree had no zip.
    std::filesystem::path dir_;
};
