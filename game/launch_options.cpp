// Reading the game's command line into what to do and the carer's options.
#include "game/launch_options.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "game/content/language.h"
#include "game/content/levels.h"
#include "game/log_format/trial_record.h"

namespace {

// An option that takes no value, and the field it turns on.
struct Switch {
    std::string_view name;
    // A pointer to member, so one table row can name the field and the parser can set it with
    // `options.*`.
    bool LaunchOptions::*field;
};

// Only options that set a bool to true fit here; --picture-cards sets an enum, and --help and
// --version end the parsing, so the loop handles those itself. The usage and help texts are not
// built from this table, so a new row needs its words added there too.
constexpr Switch SWITCHES[] = {
    {"--fullscreen", &LaunchOptions::fullscreen},
    {"--assessment", &LaunchOptions::assessment},
    {"--choose-player", &LaunchOptions::choose_player},
};

// A refused command line: the reason in English for the terminal and in Korean for the message box.
struct Refusal {
    std::string error;
    std::string message;
};

// The options in the result are fresh defaults: nothing read before the refusal is passed on.
LaunchCommand refused(Refusal why) {
    return {LaunchCommand::Action::Refuse, {}, std::move(why.error), std::move(why.message)};
}

// The Korean line, then the options that are allowed where the refusal is about an option.
std::string with_allowed(std::string line) { return line + " " + std::string(fixed_text("launch_allowed")); }

// Sets the value option `name` from `value`; the reason it is refused, if it is.
std::optional<Refusal> take_value(LaunchOptions& options, std::string_view name, std::string_view value) {
    // The caller passes only --player or --seed, so the else branch is always the seed. A third
    // value option would need its own branch here.
    if (name == "--player") {
        const auto code = player_code(value);
        if (code) {
            options.player = *code;
            // Each --player overwrites the one before it, and setting one field clears the other,
            // so a usable code and a rejected text never stand together.
            options.rejected_player.reset();
        } else {
            options.player.clear();
            options.rejected_player = std::string(value);
        }
    } else {
        options.seed = plan_seed_from_text(value);
        // Tests whether a seed was read, not its value, so a seed of 0 is accepted.
        if (!options.seed) {
            return Refusal{"--seed takes a whole number from 0 to " + std::to_string(MAX_PLAN_SEED),
                           fill_text(fixed_text("launch_bad_seed"), {std::to_string(MAX_PLAN_SEED), std::string(value)})};
        }
    }
    return std::nullopt;
}

}  // namespace

LaunchCommand launch_command_from_args(int argc, const char* const* argv) {
    LaunchCommand command;
    LaunchOptions& options = command.options;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        std::string_view arg(argv[i]);
        // macOS's Finder may add its process serial number to a program it starts.
        if (arg.starts_with("-psn_")) continue;
        // Engaged even when nothing follows the "=": `--player=` has an empty value attached and
        // does not take the next argument. The views point into argv, so nothing is copied here.
        std::optional<std::string_view> attached;
        // Splits at the first "=", so `--seed=5` becomes `--seed` and `5`, and a later "=" stays
        // in the value.
        if (const auto equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
            attached = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        }
        if (arg == "--player" || arg == "--seed") {
            if (!attached && i + 1 >= argc) {
                return refused({std::string(arg) + " needs a value",
                                fill_text(fixed_text("launch_needs_value"), {std::string(arg)})});
            }
            // Only the chosen side of the conditional runs, so `i` moves past the next argument
            // only when no value was attached. That argument is taken whatever it looks like:
            // `--player --fullscreen` reads `--fullscreen` as the code.
            auto why = take_value(options, arg, attached ? *attached : std::string_view(argv[++i]));
            if (why) return refused(std::move(*why));
            continue;
        }
        if (attached) {
            // `arg` has lost its value by now, so the Korean message quotes argv[i] to show the
            // argument whole.
            return refused({std::string(arg) + " takes no value",
                            fill_text(fixed_text("launch_takes_no_value"), {std::string(argv[i])})});
        }
        // Order decides: `--help --bad` prints the help, while `--bad --help` is refused before
        // this is reached.
        if (arg == "--help" || arg == "-h") return {LaunchCommand::Action::Help, {}, {}, {}};
        if (arg == "--version") return {LaunchCommand::Action::Version, {}, {}, {}};
        if (arg == "--picture-cards") {
            options.card_mode = CardMode::Pictures;
            continue;
        }
        const auto known = std::find_if(std::begin(SWITCHES), std::end(SWITCHES),
                                        [arg](const Switch& option) { return option.name == arg; });
        if (known != std::end(SWITCHES)) {
            options.*(known->field) = true;
            continue;
        }
        if (arg.starts_with("-")) {
            return refused({"unknown option " + std::string(arg),
                            with_allowed(fill_text(fixed_text("launch_unknown_option"), {std::string(arg)}))});
        }
        return refused({"unexpected argument " + std::string(arg),
                        with_allowed(fill_text(fixed_text("launch_unexpected_argument"), {std::string(arg)}))});
    }
    // The action is still its default, Play, so a command line without arguments plays with the
    // default options.
    return command;
}

std::string launch_usage_line() {
    return "usage: trivane [--picture-cards] [--fullscreen] [--player CODE] [--assessment] [--choose-player] "
           "[--seed N]\n";
}

// The code length and the largest seed come from their constants, so these limits follow a change
// to either.
std::string launch_help_text() {
    return launch_usage_line() +
           "Trivane, the card game of the hidden rule (in Korean).\n"
           "  --picture-cards  the card and the piles drawn as pictures, the words small beside them\n"
           "  --fullscreen     start filling the whole screen (F11 gives the window back)\n"
           "  --player CODE    the player's code, 1 to " + std::to_string(MAX_PLAYER_CODE_LENGTH) +
           " letters and digits, in every trial row\n"
           "  --assessment     where the rule changes drawn for each session, the question number hidden\n"
           "  --choose-player  ask who plays before the start screen\n"
           "  --seed N         the same cards and rule changes every time (0 to " + std::to_string(MAX_PLAN_SEED) +
           ")\n"
           "  -h, --help       print this and exit\n"
           "  --version        print the version and exit\n"
           "The logs go to session_logs beside the program, or in the user's data folder when that\n"
           "cannot be written; trivane-report makes their results page.\n";
}
