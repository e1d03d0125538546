#pragma once

#include "engine/DockItem.h"
#include "engine/InstalledApp.h"
#include "engine/ModeCardList.h"
#include "engine/ModeTint.h"
#include "look/SpringAnimation.h"
#include "onboarding/OnboardingPage.h"
#include "onboarding/StepClock.h"
#include "platform/FrameTimer.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <array>
#include <optional>

class GradientLabel;
class QuietButton;
class StepScaffold;
class SwerlButton;

namespace Metrics::modesStep {
inline constexpr double highlightPeriod = 1.8; // seconds between changes of the active card
inline constexpr qreal cardSpacing = 16;
inline constexpr qreal cardPadding = 18;
inline constexpr qreal cardInnerSpacing = 12;
inline constexpr qreal cardRadius = 20;
inline constexpr qreal headerSpacing = 10;
inline constexpr qreal glyphSize = 34;
inline constexpr qreal titleSize = 17;
inline constexpr qreal badgeTextSize = 10;
inline constexpr qreal badgePadHorizontal = 7;
inline constexpr qreal badgePadVertical = 3;
inline constexpr qreal iconSize = 36;
inline constexpr qreal iconSpacing = 6;
inline constexpr qreal iconRowHeight = 44;
inline constexpr qreal liftHeight = 4;
inline constexpr double liftStagger = 0.03; // seconds, icon after icon
inline constexpr qreal activeTintOpacity = 0.18;
inline constexpr qreal restTintOpacity = 0.03;
inline constexpr qreal borderWidth = 1.5;
inline constexpr qreal activeScale = 1.02;
inline constexpr qreal restScale = 0.98;
inline constexpr qreal confirmationSize = 13;
inline constexpr std::chrono::milliseconds frameInterval{16};
// How long the springs of a change of the active card take to come to rest, redrawn frame by frame.
inline constexpr double changeSettle = 1.5;
} // namespace Metrics::modesStep

// The page of the example modes: what a mode is, how many applications the catalogue found, two example
// modes previewed as cards whose highlight alternates every 1.8 s, and the button that creates them,
// which the confirmation replaces once modes exist.
// It writes nothing itself: creating and moving on are the walkthrough model's.
class ModesStep : public OnboardingPage {
    Q_OBJECT
public:
    struct SampleCard {
        QString title;
        QString symbol;
        ModeTint tint;
        QStringList bundleIDs;
    };
    static const std::array<SampleCard, 2>& sampleCards();

    // The card's applications that the catalogue holds, in the card's order, as new items.
    static QList<DockItem> previewItems(const SampleCard& card, const InstalledAppsByID& byID);
    // The two cards as cards of the list of layouts, in the table's order: each sample's title, symbol,
    // tint and preview items, the card `highlight` active. They stand for no stored mode and have no key.
    static QList<ModeCardRow> cardRows(const InstalledAppsByID& byID, int highlight);
    static QString subtitle(qsizetype appCount);
    // How far icon `index` of `count` rises in the active card.
    static qreal lift(int index, int count);

    ModesStep(OnboardingModel& model, QWidget* parent = nullptr);

    int highlight() const { return m_highlight; }
    // The highlight changes every 1.8 s while the page is on screen.
    bool isCycling() const { return m_cycling; }
    // Frames are drawn only while the springs of the last change move, not between changes.
    bool isDrawingFrames() const { return m_clock.isRunning(); }
    bool showsConfirmation() const;
    // How far the confirmation has replaced the create button, 0 to 1, springing.
    qreal confirmationProgress() const { return m_swap.value(); }
    StepScaffold* scaffold() const { return m_scaffold; }
    QuietButton* createButton() const { return m_create; }
    GradientLabel* confirmation() const { return m_confirmation; }
    SwerlButton* nextButton() const { return m_next; }
    // Card `k` at rest size, in the scaffold's coordinates: together the cards span the content's width,
    // flush with the title and the footer.
    QRectF cardFrame(int k) const;

    // Redraws the cards while the springs of a change move; the frame timer calls it.
    void frame();

protected:
    void onAppear() override;
    void onDisappear() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Cards;
    void tick();
    void placeCards();
    void refreshFooter();
    void showSwap();
    void refreshSubtitle();
    // Seconds since the highlight last changed, as the springs see it: past every motion under reduced
    // motion and before the first change.
    double sinceChange() const;

    StepClock m_clock;
    int m_highlight = 0;
    bool m_cycling = false;
    // The cycle's ticks, every 1.8 s, while the page is shown.
    platform::FrameTimer m_cycle;
    std::optional<double> m_changedAt;
    // 0 shows the create button, 1 the confirmation in its place.
    SpringAnimation m_swap;
    // The cards' place in the scaffold; the cards themselves lie over it with room for the active card
    // to grow beyond it.
    QWidget* m_slot;
    Cards* m_cards = nullptr;
    StepScaffold* m_scaffold;
    QuietButton* m_create;
    GradientLabel* m_confirmation;
    SwerlButton* m_next;
};
