#pragma once

#include "look/SpringAnimation.h"
#include "onboarding/DockItemImage.h"
#include "onboarding/OnboardingPage.h"
#include "onboarding/StepClock.h"

#include <QList>
#include <memory>
#include <vector>

class StepScaffold;
class SwerlButton;

namespace Metrics::yourDock {
inline constexpr int maxItems = 12;
inline constexpr double revealDelay = 0.15; // seconds after the page appears, for the first icon
inline constexpr double revealStagger = 0.06;
inline constexpr qreal iconSize = 50;
inline constexpr qreal iconSpacing = 10;
inline constexpr qreal finderOpacity = 0.6;
inline constexpr qreal shelfPadHorizontal = 18;
inline constexpr qreal shelfPadVertical = 12;
inline constexpr qreal shelfRadius = 22;
inline constexpr qreal tintOpacity = 0.16;
inline constexpr qreal tintRestOpacity = 0.04;
inline constexpr qreal borderWidth = 1.5;
inline constexpr qreal shadowOpacity = 0.45;
inline constexpr qreal shadowRadius = 24;
inline constexpr qreal hiddenScale = 0.4;
inline constexpr qreal hiddenDrop = 20;
inline constexpr qreal contentSpacing = 18;
inline constexpr qreal confirmationSize = 14;
inline constexpr std::chrono::milliseconds frameInterval{16};
} // namespace Metrics::yourDock

// The page of the user's Dock: the Dock of this moment, icon by icon on a glass shelf after the Finder,
// and the button that saves it as the Default; once saved the shelf lights up, a confirmation shows and
// the button becomes "Siguiente". It reads the Dock and writes nothing itself.
class YourDockStep : public OnboardingPage {
    Q_OBJECT
public:
    explicit YourDockStep(OnboardingModel& model, QWidget* parent = nullptr);

    // Under the shelf after a capture that could not read the Dock.
    static inline const QString failureText =
        QStringLiteral("No se pudo leer tu Dock, así que no se guardó nada. Puedes seguir sin Default.");

    // How many of `count` icons have begun to show `seconds` after the page appeared.
    static int revealedCount(double seconds, int count);

    const QList<DockItem>& items() const { return m_items; }
    int shown() const { return m_shown; }
    // How far the failure note has come in, 0 while none shows.
    qreal failureShown() const { return m_failed.value(); }
    SwerlButton* saveButton() const { return m_save; }
    SwerlButton* nextButton() const { return m_next; }
    StepScaffold* scaffold() const { return m_scaffold; }
    // The widget that holds the shelf, and the shelf as drawn in it (its shadow reaches the shadow
    // radius beyond) with the factor it is drawn at.
    QWidget* shelfWidget() const;
    QRectF shelfRect() const;
    qreal shelfScale() const;

    // Reveals the icons whose time has come; the frame timer calls it.
    void frame();

protected:
    void onAppear() override;
    void onDisappear() override;

private:
    class Shelf;
    void savedChanged(bool animated);

    StepClock m_clock;
    QList<DockItem> m_items;
    int m_shown = 0;
    std::vector<SpringAnimation*> m_reveal; // children of the page
    SpringAnimation m_saved;
    SpringAnimation m_failed;
    Shelf* m_shelf;
    StepScaffold* m_scaffold;
    SwerlButton* m_save;
    SwerlButton* m_next;
};
