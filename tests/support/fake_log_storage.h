#pragma once

#include <filesystem>
#include <functional>

#include "game/platform/log_storage.h"

// A log storage that counts the saves asked of it and loads at once.
class FakeLogStorage : public LogStorage {
public:
    // How many times the game asked for the files to be kept.
    int saves = 0;

    // Ready at once: the test's files are on disk.
    void load(const std::filesystem::path&, std::function<void()> ready) override { ready(); }
    // Counts the save.
    void save() override { ++saves; }
};
