#pragma once

#include "look/Spring.h"
#include "onboarding/OnboardingPage.h"
#include "onboarding/OnboardingStep.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class OnboardingModel;
class PressScaleButton;
class QuietButton;

namespace Metrics::walkthrough {
inline constexpr qreal cornerRadius = 28;
inline constexpr qreal borderOpacity = 0.09;
inline constexpr qreal glowRadius = 460;
inline constexpr qreal glowOpacity = 0.26;
inline constexpr qreal secondGlowRadius = 380;
inline constexpr qreal secondGlowOpacity = 0.14;
inline constexpr qreal glowStartX = 0.12;
inline constexpr qreal glowTravelX = 0.76;
inline constexpr qreal glowStartY = 0.08;
inline constexpr qreal glowTravelY = 0.30;
inline constexpr Spring backgroundSpring{0.7, 1.0};
inline constexpr qreal headerPadHorizontal = 22;
inline constexpr qreal headerPadTop = 18;
inline constexpr qreal backSize = 30;
inline constexpr qreal backSymbolSize = 12;
inline constexpr qreal backFillOpacity = 0.08;
inline constexpr qreal backPressedScale = 0.94;
inline constexpr qreal dotSpacing = 6;
inline constexpr qreal dotSize = 6;
inline constexpr qreal currentDotWidth = 22;
inline constexpr qreal passedDotOpacity = 0.55;
inline constexpr qreal comingDotOpacity = 0.18;
inline constexpr qreal enterScale = 0.985;
inline constexpr qreal enterDrop = 18;
inline constexpr qreal leaveRise = 10;
} // namespace Metrics::walkthrough

// Where the background's first glow stands for a step, in unit points of the panel (the second stands at
// (1 − x, 1)): it drifts right and down as the walkthrough advances; the intro counts as the first step.
QPointF walkthroughGlowCentre(OnboardingStep step);
qreal walkthroughGlowFraction(OnboardingStep step);
// "Paso n de 5" for the step, empty on the intro.
QString walkthroughProgressLabel(OnboardingStep step);

// The whole content of the walkthrough window: a dark rounded panel with a glow that wanders as the
// walkthrough advances, the page of the model's step, and a header with back, progress dots and skip.
// Each change of step replaces the page with a new one, and Return clicks the page's default button.
// The model is not owned and outlives the view.
class OnboardingView : public QWidget {
    Q_OBJECT
public:
    // `reduceMotion`: the user's setting when the window was made; pages then only cross-fade, and moving
    // scenes stand still.
    OnboardingView(OnboardingModel& model, bool reduceMotion, QWidget* parent = nullptr);
    ~OnboardingView() override;

    OnboardingModel& model() const { return m_model; }
    bool reduceMotion() const { return m_reduceMotion; }

    // The page showing, made for the current step.
    OnboardingPage* page() const { return m_page; }
    OnboardingStep pageStep() const { return m_pageStep; }
    PressScaleButton* backButton() const { return m_back; }
    QuietButton* skipButton() const { return m_skip; }
    QWidget* progressDots() const;
    qreal glowOpacity() const;
    QPointF glowCentre() const;

    // How the page showing is drawn while it comes in: 1, 1 and 0 once it is in.
    qreal pageOpacity() const;
    qreal pageScale() const;
    qreal pageDrop() const;

    // Ends every running motion of the view at its target (the pages keep their own).
    void finishMotion();
    bool isTransitioning() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Dots;
    // A value that follows a spring in its own time, also under reduced motion.
    class Motion;

    void stepChanged();
    void showPage(bool animated);
    void refreshHeader();
    void placeChrome();
    void placePage();
    OnboardingPage* makePage(OnboardingStep step);

    OnboardingModel& m_model;
    bool m_reduceMotion;
    OnboardingStep m_pageStep;
    QPointer<OnboardingPage> m_page;
    class Entrance;
    Entrance* m_entrance = nullptr;
    QPixmap m_leaving;
    Motion* m_transition;
    Motion* m_glowFraction;
    Motion* m_glowOpacity;
    PressScaleButton* m_back;
    QuietButton* m_skip;
    Dots* m_dots;
};
