/*
 * Holds the ordered step lists and maps between steps, their numbers and their progress positions;
 * modes is number 2 but progress position 1, since the intro is left out.
 */
#include "onboarding/OnboardingStep.h"

const QList<OnboardingStep>& allOnboardingSteps() {
    static const QList<OnboardingStep> steps{OnboardingStep::intro,  OnboardingStep::yourDock,
                                             OnboardingStep::modes,  OnboardingStep::menuBar,
                                             OnboardingStep::tweaks, OnboardingStep::ready};
    return steps;
}

const QList<OnboardingStep>& onboardingProgressSteps() {
    static const QList<OnboardingStep> steps = allOnboardingSteps().mid(1);
    return steps;
}

std::optional<OnboardingStep> onboardingStep(int rawValue) {
    if (rawValue < 0 || rawValue >= allOnboardingSteps().size()) return std::nullopt;
    // The number serves as list position, which holds while the list follows the enum's order from
    // 0.
    return allOnboardingSteps()[rawValue];
}

std::optional<int> onboardingProgressIndex(OnboardingStep step) {
    const qsizetype index = onboardingProgressSteps().indexOf(step);
    if (index < 0) return std::nullopt;
    return static_cast<int>(index);
}
