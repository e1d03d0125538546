#pragma once

#include "look/Metrics.h"
#include "look/SpringAnimation.h"
#include "menubar/MenuPanelModel.h"
#include "platform/Workspace.h"
#include "services/EditorSection.h"

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QUuid>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

namespace platform {
class Desktop;
}

class IconButton;
class ModeCard;
class ModeStore;
class QScrollArea;
class QuietButton;
class SwerlButton;
class SwerlController;

namespace Metrics::menuPanel {
inline constexpr int width = 380;
inline constexpr qreal margin = 14;
inline constexpr qreal spacing = 12;
inline constexpr qreal cardSpacing = 6;
inline constexpr qreal headerSpacing = 10;
inline constexpr qreal headerGlyphWidth = 26;
inline constexpr qreal headerGlyphHeight = 19;
// The brand glyph's tiles while a switch runs: a wave whose inner tiles stand highest.
inline constexpr std::array<qreal, Metrics::ola::tiles> headerBusyLift{0.5, 1.2, 1.2, 0.5};
inline constexpr qreal titleSize = 14;
inline constexpr qreal stateLineSize = 11;
inline constexpr qreal headerButtonSize = 28;
// The flexible space between the header's text and its buttons never gets narrower than this.
inline constexpr qreal headerSpacerMinimum = 8;
// The least room between the end of the header's text and the first button: the row's gap on each side
// of that space.
inline constexpr qreal headerTextTrailingRoom = headerSpacing + headerSpacerMinimum + headerSpacing;
inline constexpr qreal dividerOpacity = 0.4;
inline constexpr qreal footerTextSize = 11;
inline constexpr qreal footerInset = 4;
inline constexpr qreal footerSymbolSpacing = 5;
inline constexpr qreal cornerRadius = 18;
// The panel floats over whatever the desktop shows; a dark layer under its glass keeps its light text
// readable.
inline constexpr qreal materialOpacity = 0.94;
// Between the menu-bar item and the panel.
inline constexpr int anchorGap = 4;
// The card list's scroll bar, in the panel's trailing margin, clear of the cards.
inline constexpr int scrollBarWidth = 10;
inline constexpr int scrollHandleWidth = 6;
inline constexpr int scrollHandleMinimum = 32;
inline constexpr qreal scrollHandleOpacity = 0.22;
} // namespace Metrics::menuPanel

// What the panel works with. The store and the controller are not owned and must outlive the panel;
// `openEditor` shows the editor window on a section and `quit` ends the program.
struct MenuPanelServices {
    ModeStore& store;
    SwerlController& swerler;
    std::function<void(const EditorSection&)> openEditor;
    std::function<void()> quit;
    // Looks the cards' icons up.
    const platform::Workspace& workspace;
    // The desktop the panel's window shows on; none where the program runs on no X desktop.
    platform::Desktop* desktop = nullptr;
};

// The menu-bar panel: a header with the brand glyph, the state line and two ways into the editor; one
// card for the Default and one per mode; a button for the first mode while there is none; and a footer
// with the key hint and "Salir". It follows the store and the controller and redraws when they change.
//
// Its ideal height shows every card. Given less (the screen under the menu-bar item, or the showcase's
// window), the card list scrolls between the header and the footer, which stay whole.
//
// Without a parent it is its own frameless, translucent window that stays on top, opened under the
// menu-bar item by popUp() and closed when it loses focus; there the digits 0 to 9 press the cards and
// Ctrl+Q quits. Inside another widget (the showcase) it is plain content and, with keys off, ignores both.
class MenuPanel : public QWidget {
    Q_OBJECT
public:
    // `forceHover` draws every card hovered.
    MenuPanel(MenuPanelServices services, bool forceHover, QWidget* parent = nullptr);
    ~MenuPanel() override;

    bool forceHover() const { return m_forceHover; }

    // Digits and the quit key; on at first.
    void setKeysEnabled(bool enabled);
    bool keysEnabled() const { return m_keysEnabled; }

    // Shows the panel as a window under `anchor` (the menu-bar item, in global coordinates), kept on
    // its screen's usable area, and gives it the keyboard.
    void popUp(const QRect& anchor);
    // Where a panel of ideal `size` goes for `anchor` on a screen whose usable area is `available`:
    // centred under the anchor, or above it when there is no room below, never past the area's edges
    // nor over the anchor. A panel taller than the room on both sides takes the larger one, cut to it.
    static QRect placement(const QRect& anchor, const QSize& size, const QRect& available);

    // The cards in panel order, the Default first.
    QList<ModeCard*> cards() const;
    ModeCard* card(const std::optional<QUuid>& target) const;
    // Present only while the store has no modes.
    SwerlButton* firstModeButton() const { return m_firstMode; }
    QuietButton* quitButton() const { return m_quit; }
    IconButton* tweaksButton() const { return m_tweaks; }
    IconButton* editorButton() const { return m_editor; }
    const QString& stateLine() const { return m_stateLine; }
    // The cards' scrolling list, between the header and the footer.
    QScrollArea* cardList() const { return m_list; }

    // The text column of the header and the footer's hint, in panel coordinates.
    QRectF headerGlyphRect() const;
    QRectF headerTextRect() const;
    QRectF footerHintRect() const;

    // The ideal size shows every card; the least shows one, with the header and the footer.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void layoutContent();
    // Tab and screen readers go header, cards, first-mode button, footer.
    void setReadingOrder();
    // Places the parts in a panel `height` tall: what the cards do not get scrolls.
    void placeParts(int height);
    // As a window: the ideal height, cut to the room on the screen when open under its item.
    // Whether it resized a shown window, which laid out its parts already.
    bool fitWindow();
    void fadeListEdges();
    qreal heightBesideCards() const;
    qreal cardsHeight() const;
    void startSwitch(std::optional<QUuid> target);
    void createFirstMode();
    qreal headerHeight() const;
    qreal footerHeight() const;
    void applyScrollBarStyle();
    void paintBackdrop(QPainter& painter) const;
    void paintHeader(QPainter& painter) const;
    void paintFooter(QPainter& painter) const;

    MenuPanelServices m_services;
    bool m_forceHover;
    bool m_keysEnabled = true;
    MenuPanelModel::Inputs m_inputs;
    QList<MenuPanelModel::Card> m_cardValues;
    // By the card's target; the Default card under the null id.
    QHash<QUuid, ModeCard*> m_cards;
    QList<ModeCard*> m_order;
    QScrollArea* m_list;
    bool m_listScrolls = false;
    QWidget* m_listContent;
    // The menu-bar item the window was last opened under.
    std::optional<QRect> m_anchor;
    IconButton* m_tweaks;
    IconButton* m_editor;
    SwerlButton* m_firstMode;
    QuietButton* m_quit;
    QString m_stateLine;
    QString m_previousStateLine;
    SpringAnimation m_stateFade;
    qreal m_dividerY = 0;
    qreal m_footerY = 0;
    int m_idealHeight = 0;
};
