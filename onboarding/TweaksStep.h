#pragma once

#include "look/SpringAnimation.h"
#include "look/SymbolBounce.h"
#include "onboarding/OnboardingPage.h"
#include "onboarding/StepClock.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

class StepScaffold;
class SwerlButton;

namespace Metrics::tweaksStep {
inline constexpr double firstSwitch = 0.5; // seconds after the page appears
inline constexpr double switchStagger = 0.35;
inline constexpr qreal listMaxWidth = 560;
inline constexpr qreal listSpacing = 10;
inline constexpr qreal cardPadding = 12;
inline constexpr qreal cardSpacing = 14;
inline constexpr qreal cardRadius = 16;
inline constexpr qreal tileSize = 34;
inline constexpr qreal tileRadius = 10;
inline constexpr qreal tileFillOpacity = 0.06;
inline constexpr qreal symbolSize = 16;
inline constexpr qreal titleSize = 14;
inline constexpr qreal detailSize = 12;
inline constexpr qreal detailOpacity = 0.6;
inline constexpr qreal textSpacing = 2;
inline constexpr qreal switchWidth = 38;
inline constexpr qreal switchHeight = 22;
inline constexpr qreal knobSize = 18;
inline constexpr qreal knobInset = 2;
inline constexpr qreal switchOffOpacity = 0.15;
inline constexpr std::chrono::milliseconds frameInterval{16};
} // namespace Metrics::tweaksStep

// The tricks page: three example rows of hidden Dock preferences whose switches turn on by themselves,
// one after the other, shortly after the page appears. A demonstration only: nothing reads or writes a
// preference, and the switches take no clicks.
class TweaksStep : public OnboardingPage {
    Q_OBJECT
public:
    struct Row {
        QString symbol;
        QString title;
        QString detail;
    };
    static const QList<Row>& rows();
    // How many of `count` switches are on `seconds` after the page appeared.
    static int onCount(double seconds, int count);

    explicit TweaksStep(OnboardingModel& model, QWidget* parent = nullptr);

    int on() const { return m_on; }
    const StepClock& clock() const { return m_clock; }
    SwerlButton* nextButton() const { return m_next; }
    StepScaffold* scaffold() const { return m_scaffold; }

    // Turns on the switches whose time has come; the frame timer calls it.
    void frame();

protected:
    void onAppear() override;
    void onDisappear() override;

private:
    class List;

    StepClock m_clock;
    int m_on = 0;
    std::vector<SpringAnimation*> m_knobs; // children of the page
    std::vector<SymbolBounce*> m_bounces;
    List* m_list;
    StepScaffold* m_scaffold;
    SwerlButton* m_next;
};
