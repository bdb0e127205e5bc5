// The reference players' headline measures and their test-retest precision, as Markdown tables:
// each player plays GAMES whole games (default 4,000) on the real level generator, games 2i and
// 2i+1 taken as a test and a retest of one simulated person. The within-person SD of a player is
// sqrt(sum (x1 - x2)^2 / 2n) over its pairs; the five players' variances are pooled (averaged)
// into the SD that the report uses, and MDC95 = 1.96 x sqrt(2) x SD. The test-retest correlation
// is Pearson's r over every pair of every player.
// Usage: build/native/trivane_reference_bench [GAMES]
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "report/reference_players.h"

namespace {

const char* measure_name(Headline measure) {
    switch (measure) {
    case Headline::Accuracy: return "Accuracy";
    case Headline::PerseverativeShare: return "Perseverative share (previous rule)";
    case Headline::LoseStay: return "Lose-stay rate";
    case Headline::NelsonErrors: return "Nelson-style errors, first cards left out";
    case Headline::PersistedPrinciple: return "Persisted-principle errors (Heaton-style)";
    case Headline::TrialsToFirstCorrect: return "Trials to first correct (unsolved: run + 1)";
    }
    return "";
}

const char* player_name(ReferencePlayer player) {
    switch (player) {
    case ReferencePlayer::Random: return "Random";
    case ReferencePlayer::FeedbackIdeal: return "Feedback-ideal";
    case ReferencePlayer::ScheduleKnowing: return "Schedule-knowing";
    case ReferencePlayer::Perseverating: return "Perseverating (k = 3)";
    case ReferencePlayer::OneAttribute: return "One-attribute";
    }
    return "";
}

// One measure's test and retest values of one player, a pair only where both games give a value.
struct Pairs {
    std::vector<double> test, retest;
    double sum = 0;
    int values = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 4000;
    if (games < 2) {
        std::fprintf(stderr, "usage: %s [GAMES >= 2]\n", argv[0]);
        return 1;
    }
    constexpr std::size_t PLAYERS = std::size(REFERENCE_PLAYERS);
    std::array<std::array<Pairs, HEADLINES.size()>, PLAYERS> data{};
    for (std::size_t p = 0; p < PLAYERS; ++p) {
        const std::vector<SessionMeasures> sessions = reference_sessions(REFERENCE_PLAYERS[p], games);
        for (std::size_t h = 0; h < HEADLINES.size(); ++h) {
            Pairs& pairs = data[p][h];
            for (const SessionMeasures& s : sessions) {
                if (const std::optional<double> v = headline_value(s.all, HEADLINES[h])) {
                    pairs.sum += *v;
                    ++pairs.values;
                }
            }
            for (std::size_t g = 0; g + 1 < sessions.size(); g += 2) {
                const std::optional<double> a = headline_value(sessions[g].all, HEADLINES[h]);
                const std::optional<double> b = headline_value(sessions[g + 1].all, HEADLINES[h]);
                if (!a || !b) continue;
                pairs.test.push_back(*a);
                pairs.retest.push_back(*b);
            }
        }
    }

    std::printf("Means per game over %d games of each player.\n\n| Measure |", games);
    for (ReferencePlayer player : REFERENCE_PLAYERS) std::printf(" %s |", player_name(player));
    std::printf("\n|---|");
    for (std::size_t p = 0; p < PLAYERS; ++p) std::printf("---|");
    std::printf("\n");
    for (std::size_t h = 0; h < HEADLINES.size(); ++h) {
        std::printf("| %s |", measure_name(HEADLINES[h]));
        for (std::size_t p = 0; p < PLAYERS; ++p) {
            const Pairs& pairs = data[p][h];
            if (pairs.values == 0) {
                std::printf(" - |");
            } else {
                std::printf(headline_is_share(HEADLINES[h]) ? " %.3f |" : " %.2f |", pairs.sum / pairs.values);
            }
        }
        std::printf("\n");
    }

    std::printf("\nTest-retest: %d pairs of games per player. Within-person SD of one game per player, pooled; "
                "MDC95 = 1.96 x sqrt(2) x pooled SD; r over all pairs.\n\n| Measure |",
                games / 2);
    for (ReferencePlayer player : REFERENCE_PLAYERS) std::printf(" SD %s |", player_name(player));
    std::printf(" Pooled SD | MDC95 | r |\n|---|");
    for (std::size_t p = 0; p < PLAYERS + 3; ++p) std::printf("---|");
    std::printf("\n");
    std::array<double, HEADLINES.size()> pooled_sd{};
    for (std::size_t h = 0; h < HEADLINES.size(); ++h) {
        std::printf("| %s |", measure_name(HEADLINES[h]));
        double variance_sum = 0;
        int players_with_pairs = 0;
        double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        for (std::size_t p = 0; p < PLAYERS; ++p) {
            const Pairs& pairs = data[p][h];
            double squares = 0;
            for (std::size_t i = 0; i < pairs.test.size(); ++i) {
                const double x = pairs.test[i], y = pairs.retest[i];
                squares += (x - y) * (x - y);
                n += 1;
                sx += x;
                sy += y;
                sxx += x * x;
                syy += y * y;
                sxy += x * y;
            }
            if (pairs.test.empty()) {
                std::printf(" - |");
                continue;
            }
            const double variance = squares / (2.0 * static_cast<double>(pairs.test.size()));
            variance_sum += variance;
            ++players_with_pairs;
            std::printf(" %.4f |", std::sqrt(variance));
        }
        pooled_sd[h] = players_with_pairs > 0 ? std::sqrt(variance_sum / players_with_pairs) : 0;
        const double cov = sxy - sx * sy / n, vx = sxx - sx * sx / n, vy = syy - sy * sy / n;
        const double r = vx > 0 && vy > 0 ? cov / std::sqrt(vx * vy) : 0;
        std::printf(" %.4f | %.4f | %.3f |\n", pooled_sd[h], 1.96 * std::sqrt(2.0) * pooled_sd[h], r);
    }
    std::printf("\nPooled SDs in the order of Headline, for HEADLINE_SD:");
    for (double sd : pooled_sd) std::printf(" %.4f", sd);
    std::printf("\n");
    return 0;
}
