#include <gtest/gtest.h>

#include <map>

#include "game/content/constants.h"
#include "report/page/reference_lines.h"
#include "report/reference_players.h"

// The simulated players on the real level generator, 150 games each with fixed seeds. Where a
// value follows from the rules it is pinned exactly; a share that the dice decide is pinned
// within 0.03 of what the rules expect.
TEST(ReferencePlayers, measures_follow_from_how_each_player_plays) {
    const ReferenceMeans random = reference_means(ReferencePlayer::Random, 150);
    const ReferenceMeans ideal = reference_means(ReferencePlayer::FeedbackIdeal, 150);
    const ReferenceMeans schedule = reference_means(ReferencePlayer::ScheduleKnowing, 150);

    // One pile in four is right, and one in four follows the rule before the change.
    EXPECT_NEAR(random.accuracy, 0.25, 0.03);
    EXPECT_NEAR(random.recovery[2], 0.25, 0.03);
    EXPECT_GT(random.perseverative_errors, 30.0);

    // Neither informed player keeps to a rule that has just been found wrong.
    for (const ReferenceMeans* informed : {&ideal, &schedule}) {
        EXPECT_EQ(informed->perseverative_errors, 0.0);
        EXPECT_EQ(informed->unsolved_changes, 0.0);
        EXPECT_EQ(informed->failures_to_maintain_set, 0.0);
        EXPECT_GT(informed->set_maintenance_opportunities, 0.0);
        EXPECT_EQ(informed->recovery[2], 1.0);
        EXPECT_EQ(informed->recovery[3], 1.0);
    }
    // After the wrong first card one of the two other attributes is tried: half right, then sure.
    EXPECT_NEAR(ideal.recovery[1], 0.5, 0.03);
    // The schedule knower has ruled out two by then inside a level, one at a level's start.
    EXPECT_GT(schedule.recovery[1], ideal.recovery[1] + 0.2);
    // Feedback alone cannot foresee a change inside a level: its first card is always wrong there.
    EXPECT_EQ(ideal.first_card_correct_inside, 0.0);
    // A change at a level's start is a new rule by definition, and both informed players keep the old one there.
    EXPECT_EQ(ideal.first_card_correct_level_start, 0.0);
    EXPECT_EQ(schedule.first_card_correct_level_start, 0.0);
    // Knowing where runs end, one of the two other attributes is right half the time.
    EXPECT_NEAR(schedule.first_card_correct_inside, 0.5, 0.03);
    EXPECT_GT(schedule.accuracy, ideal.accuracy);
    EXPECT_GT(ideal.accuracy, 0.6);
}

// The headline measures order the five players as their ways of playing say they must, 100 games each.
TEST(ReferencePlayers, headline_measures_order_the_players) {
    std::map<ReferencePlayer, ReferenceMeans> means;
    for (ReferencePlayer player : REFERENCE_PLAYERS) means.emplace(player, reference_means(player, 100));
    const ReferenceMeans& random = means.at(ReferencePlayer::Random);
    const ReferenceMeans& ideal = means.at(ReferencePlayer::FeedbackIdeal);
    const ReferenceMeans& perseverating = means.at(ReferencePlayer::Perseverating);
    const ReferenceMeans& one_attribute = means.at(ReferencePlayer::OneAttribute);

    // Left out a change's first card, the ideal player never repeats a choice just told wrong.
    EXPECT_EQ(ideal.of(Headline::NelsonErrors), 0.0);
    EXPECT_EQ(ideal.of(Headline::PersistedPrinciple), 0.0);
    EXPECT_EQ(ideal.of(Headline::LoseStay), 0.0);
    EXPECT_GT(random.of(Headline::NelsonErrors), 10.0);
    EXPECT_GT(perseverating.of(Headline::NelsonErrors), random.of(Headline::NelsonErrors) * 1.5);
    // Every error but the first is on the one attribute kept: far above random's chance repeats.
    EXPECT_GT(one_attribute.of(Headline::PersistedPrinciple), random.of(Headline::PersistedPrinciple) * 2);
    EXPECT_EQ(one_attribute.of(Headline::LoseStay), 1.0);
    EXPECT_NEAR(random.of(Headline::LoseStay), 0.25, 0.03);

    EXPECT_LT(ideal.of(Headline::TrialsToFirstCorrect), random.of(Headline::TrialsToFirstCorrect));
    for (const auto& [player, m] : means) {
        if (player == ReferencePlayer::OneAttribute) continue;
        EXPECT_GT(one_attribute.of(Headline::TrialsToFirstCorrect), m.of(Headline::TrialsToFirstCorrect))
            << reference_player_name(player);
    }
}
