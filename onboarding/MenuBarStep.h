#pragma once

#include "look/SpringAnimation.h"
#include "onboarding/OnboardingPage.h"
#include "onboarding/StepClock.h"

#include <array>
#include <memory>

class StepScaffold;
class SwerlButton;

namespace Metrics::menuBarStep {
inline constexpr double period = 4.2; // seconds of one run of the scene
inline constexpr qreal stageHeight = 230;
inline constexpr qreal stageRadius = 18;
inline constexpr qreal stageFillOpacity = 0.03;
inline constexpr qreal stageBorderOpacity = 0.08;
inline constexpr qreal barHeight = 28;
inline constexpr qreal barPadding = 16;
inline constexpr qreal barSpacing = 14;
inline constexpr qreal barFillOpacity = 0.06;
inline constexpr qreal barTextSize = 12;
inline constexpr qreal barSymbolOpacity = 0.6;
inline constexpr qreal clockOpacity = 0.7;
inline constexpr qreal glyphPadding = 5;
inline constexpr qreal glyphRadius = 6;
inline constexpr qreal highlightOpacity = 0.18;
inline constexpr qreal panelWidth = 250;
inline constexpr qreal panelPadding = 10;
inline constexpr qreal panelSpacing = 6;
inline constexpr qreal panelRadius = 16;
inline constexpr qreal panelTrailing = 40;
inline constexpr qreal panelTop = 8;
inline constexpr qreal rowGlyphSize = 22;
inline constexpr qreal rowSpacing = 8;
inline constexpr qreal rowTextSize = 12;
inline constexpr qreal rowCheckSize = 10;
inline constexpr qreal rowPadHorizontal = 8;
inline constexpr qreal rowPadVertical = 6;
inline constexpr qreal rowRadius = 10;
inline constexpr qreal rowActiveOpacity = 0.18;
inline constexpr qreal rowRestOpacity = 0.04;
inline constexpr qreal rowPressedScale = 0.95;
inline constexpr qreal panelDrop = 6;
inline constexpr qreal trailLength = 360;
inline constexpr qreal trailHeight = 3;
inline constexpr qreal trailBottom = 14;
inline constexpr qreal trailShadowRadius = 10;
inline constexpr qreal trailBlur = 0.5;
inline constexpr std::chrono::milliseconds frameInterval{33}; // at most 30 frames a second
} // namespace Metrics::menuBarStep

// The menu-bar page: a scene, looping every 4.2 s, of a simulated menu bar with the program's glyph, its
// panel dropping open, a press on "Trabajo", the panel closing and the trail along the bottom while the
// Dock changes. The scene is a function of time alone; it reads and changes nothing.
class MenuBarStep : public OnboardingPage {
    Q_OBJECT
public:
    struct StageState {
        bool picked;
        bool pressed;
        bool glyphSwitching;
        double iconHighlight;
        double panelOpacity;
        double panelOffset;
        double trailWidth;
        double trailOpacity;
    };
    // The scene at `phase` seconds into its run (0 … 4.2).
    static StageState stageState(double phase);
    // The phase `seconds` after the page was made.
    static double phase(double seconds);

    explicit MenuBarStep(OnboardingModel& model, QWidget* parent = nullptr);

    double phase() const { return phase(m_clock.seconds()); }
    StageState state() const { return stageState(phase()); }
    const StepClock& clock() const { return m_clock; }
    SwerlButton* nextButton() const { return m_next; }
    StepScaffold* scaffold() const { return m_scaffold; }

    // Follows the scene's rows to the current phase; the frame timer calls it.
    void frame();

protected:
    void onAppear() override;
    void onDisappear() override;

private:
    class Stage;

    StepClock m_clock;
    // Per row of the panel ("Default", "Trabajo", "Developer"): how active and how pressed it looks.
    std::array<SpringAnimation*, 3> m_active; // children of the page
    std::array<SpringAnimation*, 3> m_pressed;
    Stage* m_stage;
    StepScaffold* m_scaffold;
    SwerlButton* m_next;
};
