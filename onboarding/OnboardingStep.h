#pragma once

#include <QList>
#include <optional>

// The pages of the first-run walkthrough, in order; steps compare by their numbers.
enum class OnboardingStep { intro = 0, yourDock = 1, modes = 2, menuBar = 3, tweaks = 4, ready = 5 };

// Every step in order.
const QList<OnboardingStep>& allOnboardingSteps();
// The steps the walkthrough window's progress dots count: all but the intro.
const QList<OnboardingStep>& onboardingProgressSteps();
// The step with this number; nothing outside 0 to 5.
std::optional<OnboardingStep> onboardingStep(int rawValue);
// The step's position among the progress steps; nothing for the intro.
std::optional<int> onboardingProgressIndex(OnboardingStep step);
