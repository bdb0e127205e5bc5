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
#include <vector>

#include <SDL_ttf.h>

#include "game/content/constants.h"
#include "game/content/language.h"
#include "game/platform/default_font.h"
#include "game/platform/platform_utils.h"
#include "shared/utf8.h"
#include "support/surface_fixture.h"

namespace fs = std::filesystem;

namespace {

// 鬱 (U+9B31): the installed Noto Sans CJK KR has it, the built-in subset does not, which
// tells the two apart although they share their family name.
constexpr Uint32 INSTALLED_ONLY_GLYPH = 0x9B31;

std::set<Uint32> code_points(std::string_view text) {
    std::set<Uint32> points;
    for (std::size_t at = 0; at < text.size();) points.insert(next_code_point(text, at));
    return points;
}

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

class FontLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        base = fs::temp_directory_path() /
               ("trivane_font_test_" + std::to_string(::getpid()) + "_" + std::to_string(device()));
        fs::create_directories(base);
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(base, error);
    }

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

TEST_F(FontLoaderTest, first_existing_candidate_path_in_order) {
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

TEST_F(FontLoaderTest, readable_first_candidate_serves_every_size) {
    place_all(Entry::readable, Entry::damaged, Entry::damaged);
    int previous_height = 0;
    for (int size : {28, 40, 55, 67}) {
        auto font = load_ui_font_from(base, size);
        ASSERT_NE(font, nullptr);
        ASSERT_NE(font->handle(), nullptr);
        EXPECT_EQ(font->pixel_size(), size);
        EXPECT_FALSE(has_glyph(*font, INSTALLED_ONLY_GLYPH)) << "size " << size << " not from the file";
        EXPECT_TRUE(has_glyph(*font, 0xB9DE)) << "맞";
        EXPECT_GT(font->height(), previous_height);
        previous_height = font->height();
    }
}

TEST_F(FontLoaderTest, a_candidate_that_fails_to_open_leads_to_the_installed_family) {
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

TEST(FontLookup, installed_families_by_name) {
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

TEST(FontLookup, load_ui_font_always_gives_a_usable_font) {
    auto font = load_ui_font(30);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->handle(), nullptr);
    EXPECT_GT(font->width("맞았습니다."), 0);
}

TEST(DefaultFont, covers_every_character_the_game_shows) {
    if (TTF_WasInit() == 0) {
        ASSERT_EQ(TTF_Init(), 0);
    }
    auto font = load_default_font(40);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->handle(), nullptr);

    std::vector<std::string> texts{std::string(GAME_TITLE), std::string(GAME_SUBTITLE), std::string(PAPER_HINT),
                                   std::string(LICENSE_TEXT), banner_text(), LanguageManager().toggle_language()};
    for (const auto& entry : TRANSLATIONS) texts.emplace_back(entry.second);
    for (const auto* list : {&COLORS_NAMES, &SHAPES, &COUNTS}) {
        for (std::string_view value : *list) texts.emplace_back(value);
    }
    std::set<Uint32> needed;
    for (Uint32 c = 0x20; c < 0x7F; ++c) needed.insert(c);
    for (const std::string& text : texts) {
        for (Uint32 point : code_points(text)) {
            if (point != '\n') needed.insert(point);
        }
    }
    EXPECT_TRUE(needed.count(0xB7)) << "the middle dot should be among the texts";
    for (Uint32 point : needed) EXPECT_TRUE(has_glyph(*font, point)) << "U+" << std::hex << point;

    SDL_Surface* image = font->render("맞았습니다.", COLORS.BLACK);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(image->w, 0);
    EXPECT_EQ(image->h, font->height());
    ASSERT_EQ(image->format->BytesPerPixel, 4);
    SDL_LockSurface(image);
    int inked = 0;
    for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < image->w; ++x) inked += test_support::rgba_at(image, x, y).a > 128 ? 1 : 0;
    }
    SDL_UnlockSurface(image);
    EXPECT_GT(inked, 50);
}

TEST(DefaultFontDeathTest, opens_before_the_text_layer_is_initialised) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            while (TTF_WasInit() > 0) TTF_Quit();
            auto font = load_default_font(30);
            std::exit(font && font->handle() && font->width("단계") > 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
