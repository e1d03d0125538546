#pragma once

#include "look/LivingOla.h"
#include "onboarding/OnboardingPage.h"
#include "onboarding/StepClock.h"

#include <QPointF>

class QuietButton;
class SwerlButton;

namespace Metrics::readyStep {
inline constexpr double burstSeconds = 0.9;
inline constexpr int particles = 12;
inline constexpr qreal particleSize = 6;
inline constexpr qreal ringBefore = 10; // radius of the particles' ring before the burst
inline constexpr qreal ringAfter = 90;
inline constexpr qreal burstHeight = 150;
inline constexpr qreal glowSize = 110;
inline constexpr qreal glowBlur = 40;
inline constexpr qreal glowOpacity = 0.7;
inline constexpr qreal markWidth = 92;
inline constexpr qreal markHeight = 67;
inline constexpr qreal markScaleBefore = 0.7;
inline constexpr double markEvery = 2.4;
inline constexpr int spacing = 18;
inline constexpr qreal titleSize = 32;
inline constexpr qreal textSize = 15;
inline constexpr qreal textOpacity = 0.7;
inline constexpr int textMaxWidth = 520;
inline constexpr int buttonSpacing = 12;
inline constexpr int buttonTopPadding = 8;
inline constexpr std::chrono::milliseconds frameInterval{16};
} // namespace Metrics::readyStep

// The last page: a burst around the brand mark with a haptic tap, "Todo listo", and the two ways out,
// "Abrir el editor" and "Cerrar", both through the model's finish.
class ReadyStep : public OnboardingPage {
    Q_OBJECT
public:
    // The burst's progress from 0 to 1, `seconds` after the page appeared: an ease-out over 0.9 s.
    static qreal burstProgress(double seconds);
    // Where particle `k` stands at `burst`, from the centre of the burst (y down), and its opacity.
    static QPointF particleOffset(int k, qreal burst);

    explicit ReadyStep(OnboardingModel& model, QWidget* parent = nullptr);

    qreal burst() const;
    const StepClock& clock() const { return m_clock; }
    QuietButton* closeButton() const { return m_close; }
    SwerlButton* editorButton() const { return m_editor; }

    void frame();

protected:
    void onAppear() override;
    void onDisappear() override;
    void paintEvent(QPaintEvent*) override;

private:
    class Burst;

    StepClock m_clock;
    OlaWave m_wave;
    Burst* m_burst;
    QuietButton* m_close;
    SwerlButton* m_editor;
};
