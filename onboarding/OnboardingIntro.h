#pragma once

#include "onboarding/DockItemImage.h"
#include "onboarding/IntroScene.h"
#include "onboarding/OnboardingPage.h"
#include "onboarding/StepClock.h"

#include <QList>
#include <QPainterPath>
#include <QTransform>

class BrandLockup;
class QGraphicsOpacityEffect;
class SwerlButton;

namespace Metrics::intro {
inline constexpr qreal headerHeight = 120;
inline constexpr qreal lineY = 0.78;      // of the header's height
inline constexpr qreal lineLength = 0.66; // of the page's width
inline constexpr qreal lineGlowWidth = 16;
inline constexpr qreal lineGlowBlur = 14;
inline constexpr qreal lineHaloWidth = 5;
inline constexpr qreal lineHaloBlur = 4;
inline constexpr qreal lineHaloOpacity = 0.7;
inline constexpr qreal lineCoreWidth = 2;
inline constexpr qreal dotHaloWidth = 68;
inline constexpr qreal dotHaloHeight = 20;
inline constexpr qreal dotHaloBlur = 12;
inline constexpr qreal dotDiameter = 9;
inline constexpr qreal iconSize = 46;
inline constexpr qreal iconSpacing = 12;
inline constexpr qreal iconRowLift = 18;
inline constexpr qreal iconShadowRadius = 14;
inline constexpr qreal flipPerspective = 160; // distance to the plane the icons turn in
inline constexpr qreal titleTopPadding = 6;
inline constexpr qreal titleSpacing = 14;
inline constexpr qreal lockupHeight = 54;
inline const QColor wordColor = QColor::fromRgbF(0.965f, 0.937f, 1.0f);
inline constexpr qreal headlineSize = 19;
inline constexpr qreal headlineOpacity = 0.78;
inline constexpr qreal capabilitiesTopPadding = 30;
inline constexpr qreal capabilitiesHeight = 110;
inline constexpr qreal capabilitySpacing = 12;
inline constexpr qreal capabilityTextSize = 15;
inline constexpr qreal capabilitySymbolWidth = 22;
inline constexpr qreal capabilityTextOpacity = 0.85;
inline constexpr qreal buttonBottomPadding = 44;
inline constexpr std::chrono::milliseconds frameInterval{16}; // at most 60 frames a second
} // namespace Metrics::intro

// The walkthrough's first page: a glowing line is drawn, icons of the user's Dock rise onto it and flip
// into other applications, the row shrinks away upwards, the brand mark, the headline and three
// capability lines come in, and "Empezar" moves on. Everything drawn follows the seconds since the page
// appeared; reduced motion shows the end of the scene at once.
class OnboardingIntro : public OnboardingPage {
    Q_OBJECT
public:
    OnboardingIntro(OnboardingModel& model, bool reduceMotion, QWidget* parent = nullptr);

    // The scene's clock: seconds since the page appeared, fixed at the end under reduced motion.
    double time() const;
    const QList<DockItem>& firstSet() const { return m_setA; }
    const QList<DockItem>& secondSet() const { return m_setB; }
    SwerlButton* startButton() const { return m_start; }
    const StepClock& clock() const { return m_clock; }

    QAbstractButton* defaultButton() const override;
    // Follows the scene to the clock's time; the frame timer calls it.
    void frame();

    // How `icon` is drawn about `centre`: turned about its vertical axis in perspective, then scaled.
    static QTransform iconTransform(const IntroScene::Icon& icon, QPointF centre);
    // The icon's rounded square as drawn, turned and scaled; its shadow is cast from it, so an icon
    // seen edge on casts a sliver, not a square.
    static QPainterPath iconOutline(const IntroScene::Icon& icon, QPointF centre);

    // The capability lines as (symbol, text).
    static const QList<std::pair<QString, QString>>& capabilityLines();

protected:
    void onAppear() override;
    void onDisappear() override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    struct Layout {
        QRectF header;
        QRectF lockup;
        QRectF headline;
        QRectF capabilities;
        QRectF button;
    };
    Layout layout() const;
    void place();
    void paintBaseLine(QPainter& p, const QRectF& canvas, double t);
    void paintIcons(QPainter& p, const QRectF& header, double t);
    void paintLockup(QPainter& p, const QRectF& rect, double t);
    void paintCapabilities(QPainter& p, const QRectF& rect, double t);
    void start();

    bool m_reduceMotion;
    StepClock m_clock;
    QList<DockItem> m_setA;
    QList<DockItem> m_setB;
    DockItemImages m_images;
    BrandLockup* m_lockup;
    SwerlButton* m_start;
    QGraphicsOpacityEffect* m_startOpacity;
};
