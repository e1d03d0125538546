#pragma once

#include "look/SpringAnimation.h"
#include "services/EditorSection.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

class ScreenServices;
class EditorNavigation;
class FloatingAppIcon;
class GlanceCard;
class HomeAurora;
class HomeModeTile;
class HomeModeTileGrid;
class NewModeTile;
class QGraphicsOpacityEffect;
class QScrollArea;
class StatusPill;

namespace Metrics::home {
inline constexpr qreal auroraHeight = 460;
inline constexpr qreal auroraLeadingOverhang = 268;
inline constexpr qreal maxColumnWidth = 1100;
inline constexpr int insetHorizontal = 36;
inline constexpr int insetTop = 34;
inline constexpr int insetBottom = 28;
inline constexpr int sectionSpacing = 30;
inline constexpr int heroSpacing = 30;
inline constexpr int heroTopExtra = 6;
inline constexpr int iconSide = 132;
inline constexpr qreal iconStartScale = 0.85;
inline constexpr int heroTextSpacing = 12;
inline constexpr qreal heroTextStartOffset = -12;
inline constexpr qreal lockupHeight = 46;
inline constexpr qreal sloganSize = 19;
inline constexpr int pillTopExtra = 4;
inline constexpr int headerSpacing = 12;
inline constexpr qreal sectionTitleSize = 20;
inline constexpr qreal sectionHintSize = 13;
inline constexpr int glanceSpacing = 14;
inline constexpr int footerSpacing = 6;
inline constexpr std::chrono::milliseconds entranceDelay{50};
inline constexpr qreal tileGlyphSize = 34;
} // namespace Metrics::home

// The home screen of the editor window: a drifting aurora behind a scrolling page with the floating
// icon, the brand and the status pill; the grid of layouts under "Tus modos" (the Default, each mode, a
// tile that makes a new one); four summary cards under "De un vistazo"; and a footer with the walkthrough
// and settings buttons and the version. A tile switches the Dock in a task of its own that nothing here
// waits for; the cards and the buttons move the navigation or open the walkthrough. It owns no model
// data and redraws whenever a value it shows changes. Neither the services nor the navigation is owned.
class HomeView : public QWidget {
    Q_OBJECT
public:
    HomeView(ScreenServices& services, EditorNavigation& navigation, QWidget* parent = nullptr);
    ~HomeView() override;

    // The Default's tile, then the modes' in order.
    QList<HomeModeTile*> modeTiles() const;
    HomeModeTile* tile(const std::optional<QUuid>& target) const;
    NewModeTile* newModeTile() const { return m_newTile; }
    const QList<GlanceCard*>& glanceCards() const { return m_glanceCards; }
    QWidget* onboardingButton() const { return m_onboardingButton; }
    QWidget* settingsButton() const { return m_settingsButton; }
    QString versionText() const;
    HomeAurora* aurora() const { return m_aurora; }
    FloatingAppIcon* floatingIcon() const { return m_icon; }
    StatusPill* statusPill() const { return m_pill; }
    // The entrance's progress, 0 before the screen was first shown, 1 once it has come in.
    qreal appearProgress() const { return m_appear.value(); }
    bool hasAppeared() const { return m_appearStarted; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHero(QWidget* column);
    QWidget* buildModes(QWidget* column);
    QWidget* buildGlances(QWidget* column);
    QWidget* buildFooter(QWidget* column);
    void refresh();
    void applyAppear();
    // The entrance starts a moment after the first showing, unless the screen is gone by then.
    static QCoro::Task<> enterAfterDelay(QPointer<HomeView> self);
    void startSwitch(std::optional<QUuid> target);
    void createMode();
    void go(const std::optional<EditorSection>& section);

    ScreenServices& m_services;
    EditorNavigation& m_navigation;
    HomeAurora* m_aurora = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_column = nullptr;
    QWidget* m_iconSlot = nullptr;
    FloatingAppIcon* m_icon = nullptr;
    QWidget* m_heroText = nullptr;
    QGraphicsOpacityEffect* m_heroTextOpacity = nullptr;
    StatusPill* m_pill = nullptr;
    HomeModeTileGrid* m_grid = nullptr;
    HomeModeTile* m_defaultTile = nullptr;
    QHash<QUuid, HomeModeTile*> m_tilesByMode;
    NewModeTile* m_newTile = nullptr;
    QList<GlanceCard*> m_glanceCards;
    QWidget* m_onboardingButton = nullptr;
    QWidget* m_settingsButton = nullptr;
    QWidget* m_versionLabel = nullptr;
    SpringAnimation m_appear;
    bool m_appearStarted = false;
};
