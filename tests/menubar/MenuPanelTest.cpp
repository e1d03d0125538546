// The menu-bar panel on a fake Mac: its cards, buttons and keys, and the switches they start.

#include "MenuPanelFixture.h"
#include "support/AccessibleTree.h"
#include "support/WidgetTesting.h"

#include "look/FocusRing.h"
#include "look/IconButton.h"
#include "look/QuietButtonStyle.h"
#include "look/SwerlButton.h"
#include "menubar/MenuShowcase.h"
#include "menubar/ModeCard.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using platform::HapticPattern;

namespace {

// Delivers a key press straight to the widget, before returning, so the panel needs neither to be
// shown nor to have the focus. Digits carry their character as text, as a real press does: Key_3
// gives '3' and the text "3". Other keys carry none, and no release is sent.
void key(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QString text =
        key >= Qt::Key_0 && key <= Qt::Key_9 ? QString(QChar('0' + key - Qt::Key_0)) : QString();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &press);
}

// Reads the titles from the card widgets in the panel's order, so it checks what the panel holds
// rather than what the store says.
QStringList titles(const MenuPanel& panel) {
    QStringList list;
    for (const ModeCard* card : panel.cards())
        list.append(card->content().title);
    return list;
}

} // namespace

using MenuPanelTest = MenuPanelFixture;

TEST_F(MenuPanelTest, WithoutModesTheFirstModeButtonMakesOneAndOpensIt) {
    MenuPanel panel(services(), false);
    ASSERT_EQ(titles(panel), QStringList{"Default"});
    EXPECT_EQ(panel.cards().first()->content().shortcut, "0");
    EXPECT_TRUE(panel.cards().first()->content().active);
    ASSERT_TRUE(panel.firstModeButton()->isVisibleTo(&panel));
    // Kept to compare at the end: the button then goes and a card comes, and the panel must resize
    // itself for that.
    const int heightWithButton = panel.height();

    // Around the capsule (the gap above it, the divider below, the side margins) a click makes nothing.
    SwerlButton* button = panel.firstModeButton();
    // The button's widget is larger than the capsule drawn in it. The rectangle is in the button's
    // own coordinates, so the next line adds the button's position to measure from the panel's
    // edge.
    const QRectF capsule = button->capsuleRect();
    EXPECT_EQ(button->capsuleRect().translated(button->pos()).left(), 14) << "the panel's margin";
    // The points lie 5 above, 7 below and 8 to either side of the capsule, where a click may reach
    // the widget but must not count as a press.
    for (const QPointF at : {QPointF(capsule.center().x(), capsule.top() - 5),
                             QPointF(capsule.center().x(), capsule.bottom() + 7),
                             QPointF(capsule.left() - 8, capsule.center().y()),
                             QPointF(capsule.right() + 8, capsule.center().y())}) {
        widget_testing::click(button, at);
        EXPECT_TRUE(store->modes().isEmpty()) << at.x() << "," << at.y();
    }

    // A click made in code has no position, so it stands for a press on the capsule itself.
    panel.firstModeButton()->click();

    ASSERT_EQ(store->modes().size(), 1);
    EXPECT_EQ(store->modes().first().name, "Modo 1");
    EXPECT_TRUE(store->modes().first().items.isEmpty());
    // The editor must be opened at the mode just made, so the section has to carry the id the
    // store gave it.
    EXPECT_EQ(opened, QList{EditorSection::mode(store->modes().first().id)});
    EXPECT_FALSE(panel.firstModeButton()->isVisibleTo(&panel));
    EXPECT_EQ(titles(panel), (QStringList{"Default", "Modo 1"}));
    EXPECT_EQ(panel.cards().at(1)->content().subtitle, "0 apps");
    EXPECT_NE(panel.height(), heightWithButton);
}

TEST_F(MenuPanelTest, CardsFollowTheStoreAndKeepTheirWidgets) {
    const DockMode work = store->createMode(QString("Trabajo"), {mail(), safari()});
    const DockMode home = store->createMode(QString("Casa"), {notes()});
    MenuPanel panel(services(), false);
    // The widget's address is kept so that the test can tell a card that was moved from one that
    // was destroyed and built again.
    ModeCard* homeCard = panel.card(home.id);
    ASSERT_TRUE(homeCard);
    EXPECT_EQ(titles(panel), (QStringList{"Default", "Trabajo", "Casa"}));
    EXPECT_EQ(panel.stateLine(), "Default");

    store->setActiveModeID(home.id);
    EXPECT_TRUE(panel.card(home.id)->content().active);
    EXPECT_FALSE(panel.card(std::nullopt)->content().active);
    EXPECT_EQ(panel.stateLine(), "Modo Casa");

    // Takes the mode at index 1 to the front: Trabajo, Casa becomes Casa, Trabajo. The digits
    // belong to places and not to modes, so they are dealt out anew.
    store->moveModes({1}, 0);
    EXPECT_EQ(titles(panel), (QStringList{"Default", "Casa", "Trabajo"}));
    EXPECT_EQ(panel.card(home.id), homeCard) << "a moved mode keeps its card";
    EXPECT_EQ(homeCard->content().shortcut, "1");
    EXPECT_EQ(panel.card(work.id)->content().shortcut, "2");

    store->deleteMode(home.id);
    EXPECT_EQ(titles(panel), (QStringList{"Default", "Trabajo"}));
    // Looking up a mode that is gone gives null, so callers must check before using the card.
    EXPECT_FALSE(panel.card(home.id));
    // The deleted mode was active: no card is, and the header says Default.
    for (const ModeCard* card : panel.cards())
        EXPECT_FALSE(card->content().active) << card->content().title.toStdString();
    EXPECT_EQ(panel.stateLine(), "Default");
}

TEST_F(MenuPanelTest, ADigitStartsTheSwitchOfItsCard) {
    const DockMode work = store->createMode(QString("Trabajo"), {mail(), notes()});
    store->createMode(QString("Casa"), {safari()});
    MenuPanel panel(services(), false);

    // The press gives its feedback at once but only asks for the switch, which starts when queued
    // events run. That is why startPending comes between the press and the check that a switch is
    // running.
    key(panel, Qt::Key_1);
    EXPECT_EQ(fake.haptics().patterns, QList{HapticPattern::alignment}) << "the press feedback comes first";
    startPending();
    ASSERT_TRUE(swerler->isSwerling());

    // While the switch runs every card is disabled and only the target keeps full opacity.
    for (const ModeCard* card : panel.cards()) {
        EXPECT_FALSE(card->isEnabled()) << card->content().title.toStdString();
        // Opacity marks the target of the switch, not the active card: the Default was active
        // until now and is dimmed to 0.6 with the rest.
        EXPECT_DOUBLE_EQ(card->look().opacity, card->content().title == "Trabajo" ? 1.0 : 0.6)
            << card->content().title.toStdString();
    }
    // Casa's digit is pressed while its card is disabled. The count staying at 1 shows that the
    // key route respects the disabled state as a click does.
    key(panel, Qt::Key_2);
    startPending();
    EXPECT_EQ(fake.haptics().patterns.count(HapticPattern::alignment), 1)
        << "a disabled card gives no feedback";

    // The switch waits on the virtual clock, so it ends here without real waiting; the cards are
    // enabled again and the active one moves.
    fake.clock().runAll(std::chrono::seconds(30));
    EXPECT_FALSE(swerler->isSwerling());
    EXPECT_EQ(store->activeModeID(), work.id);
    EXPECT_TRUE(panel.card(work.id)->content().active);
    EXPECT_TRUE(panel.card(work.id)->isEnabled());
    EXPECT_EQ(panel.stateLine(), "Modo Trabajo");
}

TEST_F(MenuPanelTest, TheActiveCardIgnoresItsDigitAndItsClick) {
    // A new store has no active id, which makes the Default the active card. Pressing it must give
    // neither feedback nor a switch, by key or by click.
    MenuPanel panel(services(), false);
    key(panel, Qt::Key_0);
    panel.cards().first()->click();
    startPending();
    EXPECT_TRUE(fake.haptics().patterns.isEmpty());
    EXPECT_FALSE(swerler->isSwerling());
}

TEST_F(MenuPanelTest, ZeroSwitchesToTheDefaultWhenTheActiveIdNamesNoMode) {
    store->createMode(QString("Trabajo"), {mail()});
    // An id that names no mode leaves the Default card inactive, so its digit is not ignored as in
    // the test above. This is the user's way back to the Default from such a state.
    store->setActiveModeID(QUuid::createUuid());
    MenuPanel panel(services(), false);
    EXPECT_FALSE(panel.cards().first()->content().active);
    EXPECT_EQ(panel.quitButton()->toolTip(), "Tu Dock vuelve al Default al salir");

    key(panel, Qt::Key_0);
    startPending();
    EXPECT_TRUE(swerler->isSwerling());
    fake.clock().runAll(std::chrono::seconds(30));
    // Switching to the Default clears the stored id, and with no id there is nothing to restore at
    // quit, so the help text goes too.
    EXPECT_EQ(store->activeModeID(), std::nullopt);
    EXPECT_TRUE(panel.quitButton()->toolTip().isEmpty());
}

TEST_F(MenuPanelTest, KeysThatPickNoCardDoNothing) {
    // Eleven modes give twelve cards, so the cards at 10 and 11 lie past the last digit.
    for (int i = 0; i < 11; ++i)
        store->createMode();
    MenuPanel panel(services(), false);
    EXPECT_EQ(panel.cards().at(10)->content().shortcut, "");
    EXPECT_EQ(panel.cards().at(11)->content().shortcut, "");
    // Ctrl+1 would pick a card if the modifier were dropped, and the letter has no card at all.
    // Feedback is checked as well as the switch, since it would come even if the switch did not
    // start.
    key(panel, Qt::Key_1, Qt::ControlModifier);
    key(panel, Qt::Key_A);
    startPending();
    EXPECT_TRUE(fake.haptics().patterns.isEmpty());
    EXPECT_FALSE(swerler->isSwerling());
    EXPECT_EQ(quits, 0);
}

TEST_F(MenuPanelTest, QuitByButtonAndByCtrlQ) {
    MenuPanel panel(services(), false);
    // The button and the key must reach the same callback, and a plain Q must not, so the count
    // goes 1, 2 and stays at 2.
    panel.quitButton()->click();
    EXPECT_EQ(quits, 1);
    key(panel, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 2);
    key(panel, Qt::Key_Q);
    EXPECT_EQ(quits, 2);
}

TEST_F(MenuPanelTest, QuitHelpFollowsTheActiveModeAndTheSetting) {
    const DockMode work = store->createMode(QString("Trabajo"), {mail()});
    MenuPanel panel(services(), false);
    EXPECT_TRUE(panel.quitButton()->toolTip().isEmpty());
    store->setActiveModeID(work.id);
    EXPECT_EQ(panel.quitButton()->toolTip(), "Tu Dock vuelve al Default al salir");
    // The mode is still active here, so the help disappears through the setting alone; the tooltip
    // must follow the store's setting as well as its active id.
    store->setRestoreOnQuit(false);
    EXPECT_TRUE(panel.quitButton()->toolTip().isEmpty());
}

TEST_F(MenuPanelTest, HeaderButtonsOpenTheEditor) {
    MenuPanel panel(services(), false);
    EXPECT_EQ(panel.tweaksButton()->toolTip(), "Trucos del Dock");
    EXPECT_EQ(panel.editorButton()->toolTip(), "Abrir Quorvane: modos, trucos y ajustes");
    panel.tweaksButton()->click();
    panel.editorButton()->click();
    // One press of each button must open one section, in the order pressed, and give one tap of
    // feedback.
    EXPECT_EQ(opened, (QList{EditorSection::tweaks(), EditorSection::home()}));
    EXPECT_EQ(fake.haptics().patterns, (QList{HapticPattern::alignment, HapticPattern::alignment}));
}

TEST_F(MenuPanelTest, TheHeaderRowKeepsItsGapsAndTheSpaceBeforeItsButtons) {
    MenuPanel panel(services(), false);
    const QRectF glyph = panel.headerGlyphRect();
    const QRectF text = panel.headerTextRect();
    // The geometry is turned into QRectF because its right() is the true edge, left plus width,
    // while QRect's is one less. The editor button then ends at 380 - 14 = 366 exactly.
    const QRectF tweaks(panel.tweaksButton()->geometry());
    const QRectF editor(panel.editorButton()->geometry());
    EXPECT_DOUBLE_EQ(glyph.left(), 14);
    EXPECT_DOUBLE_EQ(text.left() - glyph.right(), 10);
    // The gap after the text, the least flexible space of 8, and the gap before the first button.
    EXPECT_DOUBLE_EQ(tweaks.left() - text.right(), 10 + 8 + 10);
    EXPECT_DOUBLE_EQ(editor.left() - tweaks.right(), 10);
    EXPECT_DOUBLE_EQ(editor.right(), 380 - 14);
    EXPECT_EQ(tweaks.size(), QSizeF(28, 28));
}

TEST_F(MenuPanelTest, TheShowcaseAnswersNoKey) {
    store->createMode(QString("Trabajo"), {mail()});
    MenuShowcase showcase(services());
    // Both keys would act on an ordinary panel with one mode. The showcase is for looking at, so
    // neither may start a switch or quit.
    for (MenuPanel* panel : {showcase.restingPanel(), showcase.hoveredPanel()}) {
        key(*panel, Qt::Key_1);
        key(*panel, Qt::Key_Q, Qt::ControlModifier);
    }
    startPending();
    EXPECT_FALSE(swerler->isSwerling());
    EXPECT_EQ(quits, 0);
    // The two panels differ in the look of the first mode's card, which is fixed by the showcase
    // and not by where the pointer is.
    EXPECT_FALSE(showcase.restingPanel()->cards().at(1)->isHoveredLook());
    EXPECT_TRUE(showcase.hoveredPanel()->cards().at(1)->isHoveredLook());
}

TEST_F(MenuPanelTest, ThePanelWindowClosesWhenItLosesFocus) {
    MenuPanel panel(services(), false);
    ASSERT_TRUE(panel.isWindow());
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_TranslucentBackground));
    panel.popUp(QRect(900, 0, 30, 22));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.width(), 380);
    // The event is sent by hand, so no second window is needed to take the focus away.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&panel, &deactivate);
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(MenuPanelTest, ManyModesScrollInsideAPanelThatFitsTheScreen) {
    paintIcons();
    for (int i = 1; i <= 12; ++i)
        store->createMode(QString("Modo %1").arg(i), {mail(), safari()});
    MenuPanel panel(services(), false);
    // The height the panel would like with every card showing, before the screen limits it.
    const QSize ideal = panel.sizeHint();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // On a screen tall enough for all the cards nothing would scroll and the checks below would
    // have no meaning, so the test stops here.
    ASSERT_GT(ideal.height(), available.height()) << "the fixture's screen is too tall to show it";
    // An item 30 by 22 at the top middle of the usable area, which makes the panel open below it.
    const QRect item(available.center().x() - 15, available.top(), 30, 22);
    panel.popUp(item);
    // The scroll bar shows in a queued call once the list's range is known.
    QCoreApplication::processEvents();

    EXPECT_TRUE(available.contains(panel.geometry())) << "on the screen's usable area";
    EXPECT_FALSE(panel.geometry().intersects(item)) << "the item stays uncovered";
    // The header and the footer stay whole; the cards scroll between them.
    QScrollArea* list = panel.cardList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(panel.rect().contains(panel.quitButton()->geometry()));
    // The text's rectangle has fractions and the list's geometry has whole points, so the text's
    // bottom is rounded down before they are compared.
    EXPECT_GE(list->geometry().top(), qFloor(panel.headerTextRect().bottom()));
    EXPECT_LE(list->geometry().bottom(), panel.footerHintRect().top());
    QScrollBar* bar = list->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_TRUE(bar->isVisible());
    // A card counts as shown when the whole of it lies in the viewport. Its corner is mapped from
    // the card to the viewport first, so the answer follows the scroll position.
    const auto shown = [&](const ModeCard* card) {
        return list->viewport()->rect().contains(
            QRect(card->mapTo(list->viewport(), QPoint(0, 0)), card->size()));
    };
    EXPECT_TRUE(shown(panel.cards().first()));
    EXPECT_FALSE(shown(panel.cards().last()));
    const QImage top = widget_testing::render(panel, 2, QColor(58, 66, 92));

    // Scrolled to its end, the list shows the last card; the header and the footer stay.
    const QRectF header = panel.headerTextRect();
    bar->setValue(bar->maximum());
    EXPECT_TRUE(shown(panel.cards().last()));
    EXPECT_EQ(panel.headerTextRect(), header);
    EXPECT_TRUE(panel.rect().contains(panel.quitButton()->geometry()));
    const QImage end = widget_testing::render(panel, 2, QColor(58, 66, 92));
    // The picture is twice as wide in pixels, but with a ratio of 2 the painter works in points.
    // The second image therefore goes at panel.width(), beside the first.
    QImage both(top.width() * 2, top.height(), QImage::Format_ARGB32_Premultiplied);
    both.setDevicePixelRatio(2);
    QPainter painter(&both);
    painter.drawImage(QPoint(0, 0), top);
    painter.drawImage(QPoint(panel.width(), 0), end);
    // Painting must end before the image is saved.
    painter.end();
    EXPECT_TRUE(both.save(widget_testing::shotsFolder() + "/menu-panel-twelve-modes.png"));

    // A digit brings its card into view as it presses it, and so does the keyboard's focus.
    bar->setValue(bar->maximum());
    // The first mode's card is out of view at this scroll position. No events run after the press,
    // so the switch it asks for has not started and the cards are still enabled; a disabled card
    // could not take the focus below.
    key(panel, Qt::Key_1);
    EXPECT_TRUE(shown(panel.cards().at(1)));
    panel.cards().last()->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(shown(panel.cards().last()));
}

TEST_F(MenuPanelTest, WhereNeitherSideHoldsOneCardThePanelStillLeavesItsItemUncovered) {
    for (int i = 1; i <= 12; ++i)
        store->createMode(QString("Modo %1").arg(i), {mail(), safari()});
    MenuPanel panel(services(), false);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The least height still has room for one card, so the panel may not shrink below it even when
    // the screen offers less.
    const int least = panel.minimumSizeHint().height();
    // An item so tall that the room above it and below it are both shorter than the panel's least.
    struct Row {
        const char* what;
        int above, below;
    };
    // With a least height of 300, the first row leaves 280 above the item and 260 below, and the
    // second row swaps them, so both directions are tried.
    for (const Row& row :
         {Row{"more room above", least - 20, least - 40}, Row{"more room below", least - 40, least - 20}}) {
        SCOPED_TRACE(row.what);
        // The item fills whatever lies between the two rooms. Neither can hold the panel's least
        // height, so this test does not ask, as the others do, that the panel stay inside the
        // usable area.
        const QRect item(available.center().x() - 15, available.top() + row.above, 30,
                         available.height() - row.above - row.below);
        panel.popUp(item);
        EXPECT_GE(panel.height(), least) << "one card shows";
        EXPECT_FALSE(panel.geometry().intersects(item));
        // Hidden again so that the second row starts, like the first, from a closed panel.
        panel.hide();
    }
}

TEST_F(MenuPanelTest, AClickOnACardTheListShowsOnlyInPartSwitchesToIt) {
    for (int i = 1; i <= 12; ++i)
        store->createMode(QString("Modo %1").arg(i), {mail(), safari()});
    MenuPanel panel(services(), false);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    panel.popUp(QRect(available.center().x() - 15, available.top(), 30, 22));
    // Focus moves only in an active window, and the checks below depend on the press giving focus
    // to the card.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    QCoreApplication::processEvents();
    QScrollArea* list = panel.cardList();
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const QRect viewport = list->viewport()->rect();

    // A press a few points inside the list's edge on a card that shows only 20 points there, at either
    // end. Focus comes with the press; the list must not scroll the card from under the pointer before
    // the release.
    struct Row {
        const char* what;
        bool atBottom;
    };
    for (const Row& row :
         {Row{"the card cut by the list's bottom", true}, Row{"the card cut by the list's top", false}}) {
        SCOPED_TRACE(row.what);
        ModeCard* cut = row.atBottom ? panel.cards().last() : panel.cards().at(1);
        // An active card ignores its click, so the press would prove nothing. The first row ends
        // with the last card active, which leaves the card at 1 free for the second.
        ASSERT_FALSE(cut->content().active);
        // Focus starts on another card, so the press really has to move it. This comes before the
        // scroll position is set, because giving focus may itself scroll the list.
        panel.cards().first()->setFocus(Qt::OtherFocusReason);
        // At the bottom, with a viewport of 400 and a card at y 1000, the scroll is 1000 - 380 =
        // 620 and the card's top shows at 380. At the top, a card at y 80 and 60 high gives 80 +
        // 60 - 20 = 120, so its last 20 points show.
        const int scrolledTo =
            row.atBottom ? cut->y() - (viewport.height() - 20) : cut->y() + cut->height() - 20;
        bar->setValue(scrolledTo);
        // A scroll bar clamps values outside its range. If it did so here, the card would not be
        // cut by 20 points as intended.
        ASSERT_EQ(bar->value(), scrolledTo);
        const int edgeY = row.atBottom ? viewport.bottom() - 6 : viewport.top() + 6;
        // The point is kept in the panel's coordinates, which do not scroll. Mapping it into the
        // card again for the release shows a card that moved: the release would then fall
        // elsewhere in it or outside it.
        const QPoint inPanel = list->viewport()->mapTo(&panel, QPoint(viewport.center().x(), edgeY));

        // Sent as the window system's own, as focus comes only with those; the release goes to the
        // pressed card, at wherever the same point of the panel now is in it.
        QTest::mousePress(cut, Qt::LeftButton, {}, cut->mapFrom(&panel, inPanel));
        EXPECT_TRUE(cut->hasFocus());
        QTest::mouseRelease(cut, Qt::LeftButton, {}, cut->mapFrom(&panel, inPanel));
        EXPECT_EQ(bar->value(), scrolledTo) << "the list stays where the pointer found it";
        startPending();
        // The switch running is the proof that press and release were taken together as a click.
        EXPECT_TRUE(swerler->isSwerling());
        // Qt passes the focus on when the widget holding it is disabled. A list that followed that
        // focus would jump, and the quit button could end up with it.
        EXPECT_EQ(bar->value(), scrolledTo) << "nor when the switch disables the cards";
        // The switch must end before the next row, as the cards stay disabled until then.
        fake.clock().runAll(std::chrono::seconds(30));
        EXPECT_TRUE(cut->content().active);
        EXPECT_EQ(bar->value(), scrolledTo);
        EXPECT_FALSE(panel.quitButton()->hasFocus()) << "a key after the switch would quit";
    }
}

TEST_F(MenuPanelTest, AScrollingListFadesAtItsEndsAndACardsFrameRepaintsThatCardAlone) {
    paintIcons();
    for (int i = 1; i <= 12; ++i)
        store->createMode(QString("Modo %1").arg(i), {mail(), safari()});
    MenuPanel panel(services(), false);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    panel.popUp(QRect(available.center().x() - 15, available.top(), 30, 22));
    QCoreApplication::processEvents();
    QScrollArea* list = panel.cardList();
    ASSERT_GT(list->verticalScrollBar()->maximum(), 0);

    // The card cut by the list's bottom melts into the glass there: at the list's last row the panel
    // looks as it does just past the list, a band's height up the card shows whole.
    ModeCard* cut = panel.cards().last();
    // Puts the card's top 40 points above the list's bottom edge, so that the edge cuts through
    // the card.
    list->verticalScrollBar()->setValue(cut->y() - (list->height() - 40));
    // Drawn at a scale of 1, so a point in the panel is the same pixel in the image.
    const QImage image = widget_testing::render(panel, 1, QColor(58, 66, 92));
    const QRect at(list->mapTo(&panel, QPoint(0, 0)), list->size());
    const int x = at.center().x();
    // The difference in colour between row y and a row just past the list, as the sum over red,
    // green and blue: 0 is the same colour, and a change of 10 in each channel gives 30.
    const auto distance = [&](int y) {
        const QColor a = image.pixelColor(x, y), b = image.pixelColor(x, at.bottom() + 2);
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    // Makes sure that the card really reaches the sampled row; bare glass there would match the
    // glass below and pass without any fade.
    ASSERT_TRUE(QRect(cut->mapTo(&panel, QPoint(0, 0)), cut->size()).contains(QPoint(x, at.bottom())));
    EXPECT_LE(distance(at.bottom()), 12) << "the card fades out at the list's end";
    // Twenty rows up is about the middle of the 40 that show, so the card must stand out clearly
    // from the glass.
    EXPECT_GE(distance(at.bottom() - 20), 30) << "and shows whole inside it";

    // A frame of one card's animation repaints that card, not the whole list through an effect.
    QCoreApplication::processEvents(); // the scroll's own repaint
    // Counts paint events by widget. It starts empty after the pending repaints have run, so what
    // it holds comes from the single update below.
    QHash<QObject*, int> paints;
    struct Counter : QObject {
        QHash<QObject*, int>& paints;
        explicit Counter(QHash<QObject*, int>& p) : paints(p) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints[watched];
            // Returning false lets the event go on to the card, which still paints itself.
            return false;
        }
    } counter(paints);
    for (ModeCard* card : panel.cards())
        card->installEventFilter(&counter);
    ModeCard* moving = panel.cards().at(2);
    // An update only schedules a repaint, so events have to run before the counts are read.
    moving->update();
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.value(moving), 1);
    for (ModeCard* card : panel.cards()) {
        if (card == moving) continue;
        // A card that got no paint event has no entry, and value() then gives 0.
        EXPECT_EQ(paints.value(card), 0) << card->content().title.toStdString();
    }
}

TEST_F(MenuPanelTest, TheShowcaseWindowShowsBothPanelsScrollingInsideIt) {
    for (int i = 1; i <= 12; ++i)
        store->createMode(QString("Modo %1").arg(i), {mail(), safari()});
    MenuShowcase showcase(services());
    showcase.resize(832, 560);
    showcase.show();
    // Layout requests wait in the event queue, so they are delivered here before positions are
    // measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (MenuPanel* panel : {showcase.restingPanel(), showcase.hoveredPanel()}) {
        const QRect at(panel->mapTo(&showcase, QPoint(0, 0)), panel->size());
        EXPECT_EQ(at.top(), 24);
        // QRect's bottom() is the last row inside, so one is added to get the edge. With 24 free
        // at top and bottom, each panel is 560 - 48 = 512 high.
        EXPECT_EQ(at.bottom() + 1, 560 - 24) << "the panel takes the window's height, no more";
        EXPECT_TRUE(panel->rect().contains(panel->quitButton()->geometry())) << "\"Salir\" shows";
        EXPECT_GT(panel->cardList()->verticalScrollBar()->maximum(), 0);
    }
    // Icons matter to the picture alone, so they are set after the geometry has been checked.
    paintIcons();
    QCoreApplication::processEvents();
    widget_testing::settle(showcase);
    EXPECT_TRUE(widget_testing::render(showcase, 1)
                    .save(widget_testing::shotsFolder() + "/menu-showcase-twelve-modes.png"));
}

TEST_F(MenuPanelTest, Shots) {
    const QString folder = widget_testing::shotsFolder();
    paintIcons();
    // Settles the widget before drawing it, at twice the size and over a plain dark colour that
    // shows through the glass.
    const auto shoot = [&](QWidget& widget, const QString& name) {
        widget_testing::settle(widget);
        const QImage image = widget_testing::render(widget, 2, QColor(58, 66, 92));
        EXPECT_TRUE(image.save(folder + "/" + name)) << name.toStdString();
    };

    {
        MenuPanel panel(services(), false);
        shoot(panel, "menu-panel-no-modes.png");
    }
    const DockMode work = store->createMode(QString("Trabajo"), {mail(), safari(), notes()});
    QList<DockItem> many;
    // Four rounds of two give eight apps, more than the mini Dock's six slots, so this card shows
    // five icons and a "+3" badge. Its long name also shows how a title is fitted to the card.
    for (int i = 0; i < 4; ++i)
        many << mail() << safari();
    store->createMode(QString("Juegos y cosas con un nombre muy largo"), many);
    store->createMode(QString("Casa"),
                      {notes(), DockItem{QUuid::createUuid(), DockItem::Kind::spacer, {}, {}, {}}});
    store->setActiveModeID(work.id);
    {
        MenuPanel panel(services(), false);
        shoot(panel, "menu-panel-three-modes.png");
        MenuShowcase showcase(services());
        showcase.resize(832, 560);
        shoot(showcase, "menu-showcase.png");
    }
    {
        MenuPanel panel(services(), false);
        // The card at 2 is the long-named mode; the one at 1 is active and would ignore the click.
        panel.cards().at(2)->click();
        startPending();
        // The virtual clock is not moved on, so the picture catches the switch under way. The
        // fixture's destructor lets it finish.
        ASSERT_TRUE(swerler->isSwerling());
        shoot(panel, "menu-panel-busy.png");
    }
}

TEST_F(MenuPanelTest, TheKeyboardWalksThePanelAndEscapeClosesIt) {
    const DockMode work = store->createMode(QString("Trabajo"), {mail(), notes()});
    store->createMode(QString("Casa"), {safari()});
    MenuPanel panel(services(), false);
    panel.popUp(QRect(900, 0, 30, 22));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));

    // Tab goes in the order the panel is read, and every stop shows the ring.
    const QList<QWidget*> expected{panel.tweaksButton(), panel.editorButton(), panel.cards().at(0),
                                   panel.cards().at(1),  panel.cards().at(2),  panel.quitButton()};
    for (QWidget* stop : expected) {
        // Tab goes to whatever has the focus, so popUp must already have put it somewhere in front
        // of the first button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Fatal, because after one wrong stop each later Tab would start from the wrong place and
        // fail as well.
        ASSERT_EQ(QApplication::focusWidget(), stop) << stop->accessibleName().toStdString();
        EXPECT_TRUE(FocusRing::isShown(*stop)) << stop->accessibleName().toStdString();
        if (stop == panel.cards().at(1))
            widget_testing::render(panel, 2, Qt::black)
                .save(widget_testing::shotsFolder() + "/menu-panel-focus.png");
    }

    // The arrows move between the cards; a digit still picks its own card whatever holds the focus.
    panel.cards().at(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(panel.cards().at(0), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), panel.cards().at(1));
    QTest::keyClick(panel.cards().at(1), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), panel.cards().at(0));
    // Up from the first card must neither wrap to the last one nor leave the cards for the header.
    QTest::keyClick(panel.cards().at(0), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), panel.cards().at(0)) << "nothing lies above the first card";

    // Return on a card is its click.
    QTest::keyClick(panel.cards().at(0), Qt::Key_Down);
    // Focus was moved down to Trabajo first, because the Default is active and would ignore its
    // click.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // A single tap in the whole list also shows that Tab and the arrows move the focus without
    // pressing a card.
    EXPECT_EQ(fake.haptics().patterns, QList{HapticPattern::alignment});
    startPending();
    EXPECT_TRUE(swerler->isSwerling());
    fake.clock().runAll(std::chrono::seconds(30));
    EXPECT_EQ(store->activeModeID(), work.id);

    // The cards were disabled during the switch, yet the focus must still be on something in the
    // panel, or Escape would have nowhere to go.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(MenuPanelTest, ScreenReadersReadThePanelInTheOrderItIsDrawn) {
    const struct {
        const char* name;
        int modes;
        QStringList buttons;
    } rows[] = {
        {"without modes",
         0,
         {"Trucos del Dock", "Abrir Quorvane: modos, trucos y ajustes", "Crear mi primer modo",
          "Default, activo", "Salir"}},
        {"with a mode",
         1,
         {"Trucos del Dock", "Abrir Quorvane: modos, trucos y ajustes", "Default, activo", "Trabajo, 0 apps",
          "Salir"}},
    };
    for (const auto& row : rows) {
        // Both rows share one store, so the row without modes has to come first.
        if (row.modes > 0) store->createMode(QString("Trabajo"), {});
        MenuPanel panel(services(), false);
        panel.popUp(QRect(900, 0, 30, 22));
        QStringList buttons;
        // Other roles, such as plain text, are left out, so the lists hold just what can be
        // pressed.
        for (const widget_testing::AccessibleNode& node : widget_testing::accessibleTree(&panel))
            if (node.role == QAccessible::Button) buttons.append(node.name);
        EXPECT_EQ(buttons, row.buttons) << row.name;
    }
}
