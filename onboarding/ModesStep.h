#pragma once

#include "app/Spring.h"
#include "engine/DockItem.h"
#include "engine/InstalledApp.h"
#include "engine/ModeTint.h"
#include "onboarding/DockItemImage.h"
#include "onboarding/OnboardingPage.h"
#include "onboarding/StepClock.h"

#include <QList>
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
} // namespace Metrics::modesStep

// The page of the example modes: what a mode is, how many applications the catalogue found, two example
// modes previewed as cards whose highlight alternates every 1.8 s, and the button that creates them.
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
    static QString subtitle(qsizetype appCount);
    // How far icon `index` of `count` rises in the active card.
    static qreal lift(int index, int count);
    // The active card `seconds` after the page appeared.
    static int highlightAt(double seconds);

    ModesStep(OnboardingModel& model, QWidget* parent = nullptr);

    int highlight() const { return m_highlight; }
    bool isCycling() const { return m_clock.isRunning(); }
    bool showsConfirmation() const;
    StepScaffold* scaffold() const { return m_scaffold; }
    QuietButton* createButton() const { return m_create; }
    GradientLabel* confirmation() const { return m_confirmation; }
    SwerlButton* nextButton() const { return m_next; }

    // Moves the highlight when its time has come; the frame timer calls it.
    void frame();

protected:
    void onAppear() override;
    void onDisappear() override;

private:
    class Cards;
    void refreshFooter();
    void refreshSubtitle();
    // Seconds since the highlight last changed, as the springs see it: past every motion under reduced
    // motion and before the first change.
    double sinceChange() const;

    StepClock m_clock;
    int m_highlight = 0;
    std::optional<double> m_changedAt;
    Cards* m_cards;
    StepScaffold* m_scaffold;
    QuietButton* m_create;
    GradientLabel* m_confirmation;
    SwerlButton* m_next;
};
