// The game's command line: the carer's options, the help and the version, and what is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/content/language.h"
#include "game/launch_options.h"

namespace {

using Action = LaunchCommand::Action;

LaunchCommand read(const std::vector<const char*>& args) {
    return launch_command_from_args(static_cast<int>(args.size()), args.data());
}

}  // namespace

// A carer's shortcut: every option with its value, however the value is given.
TEST(LaunchOptions, the_options_give_the_player_the_mode_the_seed_and_the_window) {
    struct Case {
        std::vector<const char*> args;
        std::string player;
        bool assessment;
        std::optional<std::uint64_t> seed;
        CardMode card_mode;
        bool fullscreen;
        bool choose_player;
    };
    const std::vector<Case> cases{
        {{"trivane"}, "", false, std::nullopt, CardMode::Words, false, false},
        {{"--picture-cards"}, "", false, std::nullopt, CardMode::Words, false, false},  // the program's own name
        {{"trivane", "--player", "r12", "--assessment", "--seed", "42"}, "R12", true, 42, CardMode::Words, false, false},
        {{"trivane", "--player=b2", "--seed=0"}, "B2", false, 0, CardMode::Words, false, false},
        {{"trivane", "--fullscreen", "--picture-cards", "--choose-player"}, "", false, std::nullopt, CardMode::Pictures,
         true, true},
        {{"trivane", "-psn_0_123", "--picture-cards"}, "", false, std::nullopt, CardMode::Pictures, false, false},
    };
    for (const Case& c : cases) {
        const LaunchCommand command = read(c.args);
        ASSERT_EQ(command.action, Action::Play) << c.args.back() << ": " << command.error;
        EXPECT_EQ(command.options.player, c.player) << c.args.back();
        EXPECT_EQ(command.options.assessment, c.assessment) << c.args.back();
        EXPECT_EQ(command.options.seed, c.seed) << c.args.back();
        EXPECT_EQ(command.options.card_mode, c.card_mode) << c.args.back();
        EXPECT_EQ(command.options.fullscreen, c.fullscreen) << c.args.back();
        EXPECT_EQ(command.options.choose_player, c.choose_player) << c.args.back();
    }
    EXPECT_EQ(launch_command_from_args(0, nullptr).action, Action::Play);
}

// A shortcut's player text that is no code starts the game with no player, the text kept for the
// start screen to show (a shortcut has no terminal to read a refusal on); a later valid code wins.
TEST(LaunchOptions, a_player_text_that_is_no_code_is_kept_for_the_start_screen) {
    struct Case {
        std::vector<const char*> args;
        std::string player;
        std::optional<std::string> rejected;
    };
    const std::vector<Case> cases{
        {{"trivane", "--player", "김철수"}, "", "김철수"},
        {{"trivane", "--player", "Kim Minsu"}, "", "Kim Minsu"},
        {{"trivane", "--player="}, "", ""},
        {{"trivane", "--player", "A7K2!", "--player", "a7k2"}, "A7K2", std::nullopt},
    };
    for (const Case& c : cases) {
        const LaunchCommand command = read(c.args);
        ASSERT_EQ(command.action, Action::Play) << c.args.back() << ": " << command.error;
        EXPECT_EQ(command.options.player, c.player) << c.args.back();
        EXPECT_EQ(command.options.rejected_player, c.rejected) << c.args.back();
    }
}

// The help and the version answer wherever they stand, unless an argument before them is refused.
TEST(LaunchOptions, help_and_version_are_answered_and_a_bad_argument_is_refused_with_its_reason) {
    struct Case {
        std::vector<const char*> args;
        Action action;
        std::string error;
    };
    const std::vector<Case> cases{
        {{"trivane", "--help"}, Action::Help, ""},
        {{"trivane", "-h"}, Action::Help, ""},
        {{"trivane", "--fullscreen", "--version"}, Action::Version, ""},
        {{"trivane", "--unknown", "--help"}, Action::Refuse, "unknown option --unknown"},
        {{"trivane", "-x"}, Action::Refuse, "unknown option -x"},
        {{"trivane", "--picture"}, Action::Refuse, "unknown option --picture"},
        {{"trivane", "extra"}, Action::Refuse, "unexpected argument extra"},
        {{"trivane", "--picture-cards=no"}, Action::Refuse, "--picture-cards takes no value"},
        {{"trivane", "--help=me"}, Action::Refuse, "--help takes no value"},
        {{"trivane", "--player"}, Action::Refuse, "--player needs a value"},
        {{"trivane", "--seed", "abc"}, Action::Refuse, "--seed takes a whole number from 0 to 9007199254740991"},
        {{"trivane", "--seed", "-3"}, Action::Refuse, "--seed takes a whole number from 0 to 9007199254740991"},
        {{"trivane", "--seed", "9007199254740992"}, Action::Refuse,
         "--seed takes a whole number from 0 to 9007199254740991"},
        {{"trivane", "--seed"}, Action::Refuse, "--seed needs a value"},
        {{"trivane", "--seed", "--fullscreen"}, Action::Refuse, "--seed takes a whole number from 0 to 9007199254740991"},
    };
    for (const Case& c : cases) {
        const LaunchCommand command = read(c.args);
        EXPECT_EQ(command.action, c.action) << c.args.back();
        EXPECT_EQ(command.error, c.error) << c.args.back();
    }
}

// A shortcut has no terminal: the refusal also comes as one Korean line for the message box, with
// the argument as it was given and, for an option, the options that the game takes.
TEST(LaunchOptions, a_refusal_has_its_korean_line_with_the_value_given_and_what_is_allowed) {
    const std::string allowed(fixed_text("launch_allowed"));
    struct Case {
        std::vector<const char*> args;
        std::string message;
    };
    const std::vector<Case> cases{
        {{"trivane", "--seed", "abc"}, "--seed에는 0부터 9007199254740991까지의 정수를 적습니다. 적힌 값: 'abc'"},
        {{"trivane", "--seed=-3"}, "--seed에는 0부터 9007199254740991까지의 정수를 적습니다. 적힌 값: '-3'"},
        {{"trivane", "--seed"}, "--seed 뒤에 값을 적어 주세요."},
        {{"trivane", "--player"}, "--player 뒤에 값을 적어 주세요."},
        {{"trivane", "--picture-cards=no"}, "값을 붙이지 않는 설정입니다: '--picture-cards=no'"},
        {{"trivane", "--kaart"}, "없는 설정입니다: '--kaart' " + allowed},
        {{"trivane", "그림"}, "알 수 없는 값입니다: '그림' " + allowed},
    };
    for (const Case& c : cases) {
        const LaunchCommand command = read(c.args);
        ASSERT_EQ(command.action, Action::Refuse) << c.args.back();
        EXPECT_EQ(command.message, c.message);
        EXPECT_EQ(command.message.find('\n'), std::string::npos);
    }
    EXPECT_TRUE(read({"trivane", "--player", "김철수"}).message.empty()) << "a refused code plays on";
    for (const char* option : {"--picture-cards", "--fullscreen", "--player", "--assessment", "--choose-player", "--seed"}) {
        EXPECT_NE(allowed.find(option), std::string::npos) << option;
    }
}

// The usage is one line, and the help names every option the program takes.
TEST(LaunchOptions, the_usage_is_one_line_and_the_help_names_every_option) {
    const std::string usage = launch_usage_line();
    EXPECT_EQ(usage.find('\n'), usage.size() - 1);
    const std::string help = launch_help_text();
    EXPECT_TRUE(help.starts_with(usage));
    for (const char* option : {"--picture-cards", "--fullscreen", "--player CODE", "--assessment", "--choose-player",
                               "--seed N", "-h, --help", "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}
