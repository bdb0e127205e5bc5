// The platform's name, the surface's size for the display, SDL's set-up, the banner, the
// resource directory and the game's font: candidate files, the installed family, the built-in one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <SDL_ttf.h>

#include "game/content/constants.h"
#include "game/content/language.h"
#include "game/platform/default_font.h"
#include "game/platform/platform_utils.h"
#include "shared/program_dir.h"
#include "shared/utf8.h"
#include "support/surface_fixture.h"

namespace fs = std::filesystem;

// Checks how the program adapts to its machine: the platform's name, the surface size, the audio
// driver variable, the banner, the resource directory and the font. Font loading is followed from
// candidate files, the first existing one being chosen, to the installed family when that file
// does not open or none exists. The built-in font is tested separately for the characters it must
// cover and for opening without prior set-up. Tests that change the environment, the working
// directory or the disk put things back or clean up, because all of them can share one process.
TEST(PlatformUtils, names_by_identifier_prefix) {
    struct Case {
        std::string identifier;
        std::string name;
    };
    // Matching looks at the start of the identifier and at letter case: "linux2" becomes "Linux",
    // while "cygwin" holds "win" only at its end and comes back unchanged, as other unknown
    // identifiers do.
    for (const Case& c : {Case{"win32", "Windows"}, Case{"windows", "Windows"}, Case{"darwin", "macOS"},
                          Case{"linux", "Linux"}, Case{"linux2", "Linux"}, Case{"emscripten", "emscripten"},
                          Case{"cygwin", "cygwin"}, Case{"Linux", "Linux"}, Case{"", ""}}) {
        EXPECT_EQ(platform_name_for(c.identifier), c.name) << "[" << c.identifier << "]";
    }
    // These four checks tie the suite to a Linux build.
    EXPECT_EQ(get_platform(), "Linux");
    EXPECT_TRUE(is_linux());
    EXPECT_FALSE(is_windows());
    EXPECT_FALSE(is_macos());
}

TEST(PlatformUtils, screen_size_for_display_sizes) {
    struct Case {
        int display_w, display_h, width, height;
    };
    // The expected sizes follow width = display - 60 held within 1100 to 1440, and height =
    // display - 90 held within 740 to 900. For 1499 x 989 that is 1439 x 899, one below both upper
    // limits; 1161 x 831 gives 1101 x 741, one above both lower ones. Each side is limited by
    // itself, as 1920 x 800 shows with 1440 x 740.
    for (const Case& c : {Case{800, 600, 1100, 740}, Case{1440, 900, 1380, 810}, Case{3000, 2000, 1440, 900},
                          Case{1500, 990, 1440, 900}, Case{1499, 989, 1439, 899}, Case{1160, 830, 1100, 740},
                          Case{1161, 831, 1101, 741}, Case{1920, 800, 1440, 740}, Case{0, 0, 1100, 740}}) {
        EXPECT_EQ(screen_size_for_display(c.display_w, c.display_h), std::pair(c.width, c.height))
            << c.display_w << " x " << c.display_h;
    }
    // The real display differs from machine to machine, so only the limits can be checked here.
    const auto [width, height] = get_optimal_screen_size();
    EXPECT_GE(width, 1100);
    EXPECT_LE(width, 1440);
    EXPECT_GE(height, 740);
    EXPECT_LE(height, 900);
}

TEST(PlatformUtils, banner_is_five_lines) {
    const std::string rule(60, '=');
    // The bytes C2 B7 are the UTF-8 form of U+00B7, the middle dot that the font coverage test
    // also looks for.
    const std::string expected = rule + "\nTrivane\n맞다\xC2\xB7틀리다 알림만 보고 숨은 규칙을 알아내 보세요.\n" + rule +
                                 "\n현재 플랫폼: Linux\n";
    EXPECT_EQ(banner_text(), expected);
    ::testing::internal::CaptureStdout();
    print_banner();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected);
}

// Saves SDL_AUDIODRIVER before each test and restores it afterwards, so that a changed value
// cannot reach later tests that start SDL's audio in the same process.
class PlatformUtilsAudioDriver : public ::testing::Test {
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
    // Holds no value when the variable was unset, which lets TearDown remove it again instead of
    // leaving it set to an empty text.
    std::optional<std::string> saved;
};

TEST_F(PlatformUtilsAudioDriver, pulseaudio_only_when_unset) {
    unsetenv("SDL_AUDIODRIVER");
    setup_sdl_environment();
    ASSERT_NE(std::getenv("SDL_AUDIODRIVER"), nullptr);
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "pulseaudio");

    // A value already present must survive the call, since the set-up may only fill in a driver
    // where the variable is absent.
    for (const char* existing : {"alsa", ""}) {
        setenv("SDL_AUDIODRIVER", existing, 1);
        setup_sdl_environment();
        EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), existing);
    }
}

TEST(PlatformUtils, the_resource_base_is_the_program_directory_whatever_the_working_directory) {
    // On Linux /proc/self/exe links to the running binary, which gives the program's directory
    // without asking the code under test.
    const fs::path program = fs::canonical("/proc/self/exe").parent_path();
    const fs::path previous = fs::current_path();
    fs::current_path(fs::temp_directory_path());
    const fs::path base = resource_base_directory();
    const fs::path font = get_resource_path(fs::path("assets") / "fonts" / "malgun.ttf");
    const fs::path dir = program_directory();
    // All three paths are taken while the working directory is elsewhere, and it is put back
    // before they are judged.
    fs::current_path(previous);

    EXPECT_TRUE(base.is_absolute());
    EXPECT_EQ(fs::weakly_canonical(base), program);
    EXPECT_EQ(fs::weakly_canonical(dir), program);
    // weakly_canonical accepts a path whose last parts do not exist, so this check does not need
    // the font file to be there.
    EXPECT_EQ(fs::weakly_canonical(font), program / "assets" / "fonts" / "malgun.ttf");
}

namespace {

// 鬱 (U+9B31): the installed Noto Sans CJK KR has it, the built-in subset does not, which
// tells the two apart although they share their family name.
constexpr Uint32 INSTALLED_ONLY_GLYPH = 0x9B31;

std::set<Uint32> code_points(std::string_view text) {
    std::set<Uint32> points;
    // The loop has no step of its own: next_code_point moves `at` past the character it reads.
    for (std::size_t at = 0; at < text.size();) points.insert(next_code_point(text, at));
    return points;
}

// Creates the parent folders first, so callers can name a nested path in an empty base. Writing no
// bytes still creates the file, which Entry::empty_file relies on.
void write_bytes(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void write_builtin_font(const fs::path& file) {
    const auto bytes = default_font_bytes();
    write_bytes(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string family_of(const UiFont& font) {
    // SDL_ttf may return null for a name, and a std::string must not be built from a null pointer,
    // hence the empty text instead.
    const char* name = font.handle() ? TTF_FontFaceFamilyName(font.handle()) : nullptr;
    return name ? name : "";
}

std::string style_of(const UiFont& font) {
    const char* name = font.handle() ? TTF_FontFaceStyleName(font.handle()) : nullptr;
    return name ? name : "";
}

bool has_glyph(const UiFont& font, Uint32 point) {
    return font.handle() != nullptr && TTF_GlyphIsProvided32(font.handle(), point) != 0;
}

// What a candidate path holds in a test case.
enum class Entry { none, readable, damaged, empty_file, directory };

// Gives each test its own base directory under the system's temporary folder. The process id and a
// random number in its name keep test runs at the same time from sharing files.
class PlatformUtilsFontFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        base = fs::temp_directory_path() /
               ("trivane_font_test_" + std::to_string(::getpid()) + "_" + std::to_string(device()));
        fs::create_directories(base);
    }
    void TearDown() override {
        std::error_code error;
        // The overload with an error code does not throw, so a failed clean-up cannot fail a test
        // that passed.
        fs::remove_all(base, error);
    }

    // Entry::none only skips writing and does not delete, so a loop over cases has to empty the
    // base before placing the next set.
    void place(const fs::path& relative, Entry entry) {
        const fs::path full = base / relative;
        switch (entry) {
        case Entry::none: break;
        case Entry::readable: write_builtin_font(full); break;
        case Entry::damaged: write_bytes(full, "this is not a TrueType font\n"); break;
        case Entry::empty_file: write_bytes(full, ""); break;
        case Entry::directory: fs::create_directories(full); break;
        }
    }
    // The arguments stand in the order in which the candidates are searched.
    void place_all(Entry first, Entry second, Entry third) {
        place(fs::path("assets") / "fonts" / "malgun.ttf", first);
        place("malgun.ttf", second);
        place("NotoSansKR-VF.ttf", third);
    }

    static void expect_installed_family(const UiFont& font) {
        EXPECT_EQ(family_of(font), "Noto Sans CJK KR");
        EXPECT_EQ(style_of(font), "Regular");
        EXPECT_TRUE(has_glyph(font, INSTALLED_ONLY_GLYPH)) << "not the installed font";
    }

    fs::path base;
};

}  // namespace

// Being chosen takes existence alone: an empty file or even a directory at an earlier path wins
// over a readable font at a later one. Whether the choice can be opened matters only when it is
// loaded.
TEST_F(PlatformUtilsFontFiles, first_existing_candidate_path_in_order) {
    struct Case {
        Entry first, second, third;
        std::optional<fs::path> expected;
    };
    const fs::path first = base / "assets" / "fonts" / "malgun.ttf";
    const std::vector<Case> cases{
        {Entry::empty_file, Entry::empty_file, Entry::empty_file, first},
        {Entry::none, Entry::empty_file, Entry::empty_file, base / "malgun.ttf"},
        {Entry::none, Entry::none, Entry::empty_file, base / "NotoSansKR-VF.ttf"},
        {Entry::directory, Entry::readable, Entry::none, first},
        {Entry::none, Entry::none, Entry::none, std::nullopt},
    };
    for (const Case& c : cases) {
        fs::remove_all(base);
        fs::create_directories(base);
        place_all(c.first, c.second, c.third);
        EXPECT_EQ(get_font_path(base), c.expected);
    }
    // The third candidate counts only directly in the base directory.
    fs::remove_all(base);
    place(fs::path("assets") / "fonts" / "NotoSansKR-VF.ttf", Entry::readable);
    EXPECT_EQ(get_font_path(base), std::nullopt);
}

TEST_F(PlatformUtilsFontFiles, readable_first_candidate_serves_every_size) {
    place_all(Entry::readable, Entry::damaged, Entry::damaged);
    int previous_height = 0;
    for (int size : {28, 40, 55, 67}) {
        auto font = load_ui_font_from(base, size);
        ASSERT_NE(font, nullptr);
        ASSERT_NE(font->handle(), nullptr);
        EXPECT_EQ(font->pixel_size(), size);
        // The placed file holds the built-in font's bytes, so lacking this glyph rules out the
        // installed family. The next check makes sure that the font is not simply without glyphs.
        EXPECT_FALSE(has_glyph(*font, INSTALLED_ONLY_GLYPH)) << "size " << size << " not from the file";
        EXPECT_TRUE(has_glyph(*font, 0xB9DE)) << "맞";
        // Strictly growing heights show that the requested size really reaches the opened font.
        EXPECT_GT(font->height(), previous_height);
        previous_height = font->height();
    }
}

TEST_F(PlatformUtilsFontFiles, a_candidate_that_fails_to_open_leads_to_the_installed_family) {
    // Stops here when the family is not installed, as every case below expects to end with it.
    ASSERT_TRUE(find_installed_font("notosanscjkkr").has_value()) << "fonts-noto-cjk is needed";
    struct Case {
        Entry first, second, third;
    };
    // Later readable candidates are never tried once an earlier one exists.
    for (const Case& c : {Case{Entry::damaged, Entry::readable, Entry::readable},
                          Case{Entry::directory, Entry::readable, Entry::readable},
                          Case{Entry::empty_file, Entry::readable, Entry::none},
                          Case{Entry::none, Entry::damaged, Entry::readable},
                          Case{Entry::none, Entry::none, Entry::none}}) {
        fs::remove_all(base);
        fs::create_directories(base);
        place_all(c.first, c.second, c.third);
        auto font = load_ui_font_from(base, 34);
        ASSERT_NE(font, nullptr);
        expect_installed_family(*font);
    }
}

TEST(PlatformUtils, installed_families_by_name) {
    const auto noto = find_installed_font("notosanscjkkr");
    ASSERT_TRUE(noto.has_value());
    EXPECT_TRUE(fs::is_regular_file(noto->file));
    EXPECT_FALSE(find_installed_font("nosuchfamily").has_value());
    EXPECT_FALSE(find_installed_font("").has_value());

    EXPECT_EQ(font_name_for("Windows"), "malgungothic");
    EXPECT_EQ(font_name_for("macOS"), "applegothic");
    EXPECT_EQ(font_name_for("Linux"), "notosanscjkkr");
    EXPECT_EQ(font_name_for("emscripten"), "notosanscjkkr");
    EXPECT_EQ(get_font_name(), "notosanscjkkr");
}

// Which source supplies the font depends on the machine, so the test asks only for an open font
// that can measure Korean text.
TEST(PlatformUtils, load_ui_font_always_gives_a_usable_font) {
    auto font = load_ui_font(30);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->handle(), nullptr);
    EXPECT_GT(font->width("맞았습니다."), 0);
}

TEST(PlatformUtils, the_default_font_covers_every_character_the_game_shows) {
    // An earlier test in the process may already have started SDL_ttf, but this one can also run
    // alone.
    if (TTF_WasInit() == 0) {
        ASSERT_EQ(TTF_Init(), 0);
    }
    auto font = load_default_font(40);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->handle(), nullptr);

    // The characters are gathered from the game's own texts, so a new translation that uses a
    // character the built-in font lacks makes this test fail.
    std::vector<std::string> texts{std::string(GAME_TITLE), std::string(GAME_SUBTITLE), std::string(PAPER_HINT),
                                   std::string(LICENSE_TEXT), banner_text(), LanguageManager().toggle_language()};
    for (const auto& entry : TRANSLATIONS) texts.emplace_back(entry.second);
    for (const auto* list : {&COLORS_NAMES, &SHAPES, &COUNTS}) {
        for (std::string_view value : *list) texts.emplace_back(value);
    }
    std::set<Uint32> needed;
    // Adds printable ASCII from the space to the tilde, 0x20 to 0x7E, whether or not a text uses
    // it.
    for (Uint32 c = 0x20; c < 0x7F; ++c) needed.insert(c);
    for (const std::string& text : texts) {
        for (Uint32 point : code_points(text)) {
            // A line break separates lines and is not drawn, so the font needs no glyph for it.
            if (point != '\n') needed.insert(point);
        }
    }
    // Guards the gathering itself: if texts were lost or decoded wrongly, the coverage loop could
    // pass with too little to check.
    EXPECT_TRUE(needed.count(0xB7)) << "the middle dot should be among the texts";
    for (Uint32 point : needed) EXPECT_TRUE(has_glyph(*font, point)) << "U+" << std::hex << point;

    SDL_Surface* image = font->render("맞았습니다.", COLORS.BLACK);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(image->w, 0);
    EXPECT_EQ(image->h, font->height());
    ASSERT_EQ(image->format->BytesPerPixel, 4);
    // SDL requires some surfaces to be locked before their pixels are read directly.
    SDL_LockSurface(image);
    int inked = 0;
    for (int y = 0; y < image->h; ++y) {
        // Counts pixels more than half opaque, so that a surface of the right size with nothing
        // drawn on it does not pass.
        for (int x = 0; x < image->w; ++x) inked += test_support::rgba_at(image, x, y).a > 128 ? 1 : 0;
    }
    SDL_UnlockSurface(image);
    EXPECT_GT(inked, 50);
}

TEST(PlatformUtilsDeathTest, the_default_font_opens_before_the_text_layer_is_initialised) {
    // In this style the child process runs the test binary afresh instead of carrying on from a
    // fork of the current one, which matters once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child shuts SDL_ttf down until its count reaches zero, then opens the font and reports
    // through its exit code: 0 only when there is a font with a handle and a positive text width.
    // The parent's SDL_ttf state stays as it was.
    EXPECT_EXIT(
        {
            while (TTF_WasInit() > 0) TTF_Quit();
            auto font = load_default_font(30);
            std::exit(font && font->handle() && font->width("단계") > 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
