#pragma once

#include <filesystem>
#include <functional>

#include "game/platform/log_storage.h"

// A log storage that counts the saves asked of it and loads at once.
class FakeLogStorage : public LogStorage {
public:
    // How many times the game asked for the files to be kept.
    int saves = 0;

    void load(const std::filesystem::path&, std::function<void()> ready) override { ready(); }
    void save() override { ++saves; }
};
