// Several folders of logs read as one tree: a carer's folders side by side, or the game's log
// folder with the folder it saves rows in when that one fails.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "game/content/constants.h"
#include "report/logs/log_tree.h"

// The log trees of the roots, one after another, as find_log_tree finds each; a root given twice
// is read once. With one root its folders are named as find_log_tree names them; with several,
// each by its root's path, so that the page tells them apart.
LogTree find_log_trees(const std::vector<std::filesystem::path>& roots, std::string_view game_key = GAME_KEY);
