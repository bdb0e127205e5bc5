#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "game/content/constants.h"
#include "game/platform/platform_utils.h"
#include "shared/program_dir.h"

namespace fs = std::filesystem;

TEST(Platform, names_by_identifier_prefix) {
    struct Case {
        std::string identifier;
        std::string name;
    };
    for (const Case& c : {Case{"win32", "Windows"}, Case{"windows", "Windows"}, Case{"darwin", "macOS"},
                          Case{"linux", "Linux"}, Case{"linux2", "Linux"}, Case{"emscripten", "emscripten"},
                          Case{"cygwin", "cygwin"}, Case{"Linux", "Linux"}, Case{"", ""}}) {
        EXPECT_EQ(platform_name_for(c.identifier), c.name) << "[" << c.identifier << "]";
    }
    EXPECT_EQ(get_platform(), "Linux");
    EXPECT_TRUE(is_linux());
    EXPECT_FALSE(is_windows());
    EXPECT_FALSE(is_macos());
}

TEST(Platform, screen_size_for_display_sizes) {
    struct Case {
        int display_w, display_h, width, height;
    };
    for (const Case& c : {Case{800, 600, 1100, 740}, Case{1440, 900, 1380, 810}, Case{3000, 2000, 1440, 900},
                          Case{1500, 990, 1440, 900}, Case{1499, 989, 1439, 899}, Case{1160, 830, 1100, 740},
                          Case{1161, 831, 1101, 741}, Case{1920, 800, 1440, 740}, Case{0, 0, 1100, 740}}) {
        EXPECT_EQ(screen_size_for_display(c.display_w, c.display_h), std::pair(c.width, c.height))
            << c.display_w << " x " << c.display_h;
    }
    const auto [width, height] = get_optimal_screen_size();
    EXPECT_GE(width, 1100);
    EXPECT_LE(width, 1440);
    EXPECT_GE(height, 740);
    EXPECT_LE(height, 900);
}

TEST(Platform, banner_is_five_lines) {
    const std::string rule(60, '=');
    const std::string expected = rule + "\nTrivane\n맞다\xC2\xB7틀리다 알림만 보고 숨은 규칙을 알아내 보세요.\n" + rule +
                                 "\n현재 플랫폼: Linux\n";
    EXPECT_EQ(banner_text(), expected);
    ::testing::internal::CaptureStdout();
    print_banner();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected);
}

class ScreenConstantsTest : public ::testing::Test {
protected:
    void TearDown() override { load_screen_constants(1440, 900); }
};

TEST_F(ScreenConstantsTest, type_sizes_follow_the_height) {
    struct Case {
        int height, large, medium, small;
    };
    for (const Case& c : {Case{740, 55, 40, 28}, Case{800, 60, 44, 30}, Case{900, 67, 49, 34},
                          Case{763, 57, 41, 28}, Case{764, 57, 42, 29}, Case{810, 60, 44, 30}}) {
        load_screen_constants(1300, c.height);
        EXPECT_EQ(SCREEN_WIDTH, 1300);
        EXPECT_EQ(SCREEN_HEIGHT, c.height);
        EXPECT_EQ(FONT_SIZE_LARGE, c.large) << c.height;
        EXPECT_EQ(FONT_SIZE_MEDIUM, c.medium) << c.height;
        EXPECT_EQ(FONT_SIZE_SMALL, c.small) << c.height;
    }
}

class AudioDriverEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv("SDL_AUDIODRIVER")) saved = value;
    }
    void TearDown() override {
        if (saved) {
            setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
    std::optional<std::string> saved;
};

TEST_F(AudioDriverEnvTest, pulseaudio_only_when_unset) {
    unsetenv("SDL_AUDIODRIVER");
    setup_sdl_environment();
    ASSERT_NE(std::getenv("SDL_AUDIODRIVER"), nullptr);
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "pulseaudio");

    for (const char* existing : {"alsa", ""}) {
        setenv("SDL_AUDIODRIVER", existing, 1);
        setup_sdl_environment();
        EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), existing);
    }
}

TEST(ResourceBase, is_the_program_directory_whatever_the_working_directory) {
    const fs::path program = fs::canonical("/proc/self/exe").parent_path();
    const fs::path previous = fs::current_path();
    fs::current_path(fs::temp_directory_path());
    const fs::path base = resource_base_directory();
    const fs::path font = get_resource_path(fs::path("assets") / "fonts" / "malgun.ttf");
    const fs::path dir = program_directory();
    fs::current_path(previous);

    EXPECT_TRUE(base.is_absolute());
    EXPECT_EQ(fs::weakly_canonical(base), program);
    EXPECT_EQ(fs::weakly_canonical(dir), program);
    EXPECT_EQ(fs::weakly_canonical(font), program / "assets" / "fonts" / "malgun.ttf");
}
