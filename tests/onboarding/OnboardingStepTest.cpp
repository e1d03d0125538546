/*
 * Pins each onboarding step's number to its place in the page order and to its progress position.
 */
#include "onboarding/OnboardingStep.h"

#include <gtest/gtest.h>

TEST(OnboardingStep, NumbersOrderAndProgressPositions) {
    // Numbers outside 0 to 5 give no step. The intro is a step without a progress position, so
    // later pages sit at their number less one: menuBar is 3, at position 2.
    struct Row {
        int raw;
        std::optional<OnboardingStep> step;
        std::optional<int> progress;
    } rows[] = {
        {-1, std::nullopt, std::nullopt}, {0, OnboardingStep::intro, std::nullopt},
        {1, OnboardingStep::yourDock, 0}, {2, OnboardingStep::modes, 1},
        {3, OnboardingStep::menuBar, 2},  {4, OnboardingStep::tweaks, 3},
        {5, OnboardingStep::ready, 4},    {6, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(onboardingStep(row.raw), row.step) << "raw " << row.raw;
        // The rows -1 and 6 hold no step to read.
        if (row.step) {
            EXPECT_EQ(static_cast<int>(*row.step), row.raw);
            EXPECT_EQ(allOnboardingSteps().indexOf(*row.step), row.raw);
            EXPECT_EQ(onboardingProgressIndex(*row.step), row.progress) << "raw " << row.raw;
        }
    }
    EXPECT_EQ(allOnboardingSteps().size(), 6);
    EXPECT_EQ(onboardingProgressSteps().size(), 5);
    EXPECT_LT(OnboardingStep::intro, OnboardingStep::ready);
}
