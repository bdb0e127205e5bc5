// Reading the logs inside zips (a browser's export of a device's logs) without unpacking them to
// disk: each log entry is read into memory within fixed bounds of space per entry, per zip and
// per tree, and what passes a bound is counted instead of read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "game/content/constants.h"
#include "report/logs/log_tree.h"

// A zip file larger than this is not opened (it is read into memory to be opened).
inline constexpr std::uint64_t MAX_ZIP_FILE_BYTES = 64ull << 20;
// What one zip may give in all, its entries' unpacked bytes added up.
inline constexpr std::uint64_t MAX_ZIP_UNPACKED_BYTES = 256ull << 20;
// What all the zips of one tree may give together.
inline constexpr std::uint64_t MAX_TREE_UNPACKED_BYTES = 512ull << 20;
// An entry that unpacks to more than this many times its packed size is no log (logs pack about
// ten to one; a zip bomb packs a thousand to one).
inline constexpr std::uint64_t MAX_ZIP_RATIO = 200;
// Entries of one zip looked at; those after are not.
inline constexpr std::uint64_t MAX_ZIP_ENTRIES = 65536;

// What the zips of one tree may still unpack, shared by every zip read into it.
struct ZipBudget {
    // Bytes left for the tree.
    std::uint64_t tree_left = MAX_TREE_UNPACKED_BYTES;
};

// The log files and device id files in the bytes of one zip, as folders of a tree of their own
// whose relative paths start with `relative` (the zip's path in the tree); entries that pass a
// bound are counted in skipped_zip_entries. Only the game's log files and the device id file are
// read; entries with "..", absolute paths and links are passed over. Bytes that are no zip give
// an empty tree.
LogTree read_log_zip(std::string_view bytes, const std::string& relative, ZipBudget& budget,
                     std::string_view game_key = GAME_KEY);

// Adds the logs inside every zip that `tree` lists to it as folders of their own, each zip read
// once into memory within the bounds above (a zip that is not a regular file, or is larger than
// MAX_ZIP_FILE_BYTES, is counted and passed over).
void add_zipped_logs(LogTree& tree, std::string_view game_key = GAME_KEY);
