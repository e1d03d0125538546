// The menu-bar label: its icon and its text, following the store and the controller.

#include "MenuPanelFixture.h"

#include "menubar/MenuBarLabel.h"
#include "support/FakeDesktop.h"

#include <QApplication>
#include <QPalette>
#include <QSystemTrayIcon>

using MenuBarLabelTest = MenuPanelFixture;

// Nothing is polled here: the label must follow signals from the store and the controller as a
// mode is switched to, renamed and deleted.
TEST_F(MenuBarLabelTest, FollowsTheActiveModeAndTheSwitch) {
    const DockMode work = store->createMode(QString("Trabajo"), {mail()});
    MenuBarLabel label(*store, *swerler, fake.platform().desktop.get());
    QSystemTrayIcon tray;
    label.attach(&tray);
    int changes = 0;
    QObject::connect(&label, &MenuBarLabel::changed, [&] { ++changes; });
    EXPECT_EQ(label.text(), "Quorvane, Default");
    EXPECT_EQ(tray.toolTip(), "Quorvane, Default");
    EXPECT_FALSE(label.isSwitching());

    // The controller is called directly rather than through a card, so the switch is under way
    // when this returns and no queued call has to run first.
    swerler->swerl(work.id);
    EXPECT_TRUE(label.isSwitching());
    EXPECT_EQ(label.text(), "Quorvane, Trabajo") << "the target is recorded when the switch starts";
    EXPECT_EQ(tray.toolTip(), "Quorvane, Trabajo");
    fake.clock().runAll(std::chrono::seconds(30));
    EXPECT_FALSE(label.isSwitching());

    DockMode renamed = work;
    renamed.name = "Oficina";
    store->updateMode(renamed);
    EXPECT_EQ(label.text(), "Quorvane, Oficina");
    // The deleted mode is still the store's active id, which leaves the label with an id to look
    // up that finds nothing.
    store->deleteMode(work.id);
    EXPECT_EQ(label.text(), "Quorvane, Default") << "an id that names no mode reads as the Default";
    // Start, end, rename and deletion each alter what the label reports. The bound is a lower one,
    // so extra signals do no harm.
    EXPECT_GE(changes, 4);
    EXPECT_FALSE(tray.icon().isNull());
}

TEST_F(MenuBarLabelTest, TheIconTakesTheDesktopsTextColourAndFollowsAChangeOfTheme) {
    // The palette belongs to the whole application, so it is kept here and put back at the end;
    // otherwise later tests in this process would inherit the last theme.
    const QPalette before = QApplication::palette();
    MenuBarLabel label(*store, *swerler, fake.platform().desktop.get());
    QSystemTrayIcon tray;
    label.attach(&tray);
    int changes = 0;
    QObject::connect(&label, &MenuBarLabel::changed, [&] { ++changes; });
    EXPECT_EQ(label.color(), before.color(QPalette::WindowText));

    // The colour of the glyph's first fully covered pixel.
    auto glyphColour = [&] {
        // Pixels on a smooth edge are partly transparent and may lose colour precision, so the
        // search takes one with alpha 255.
        const QImage image = tray.icon().pixmap(QSize(22, 16)).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255) return QColor(image.pixel(x, y));
        // An invalid colour equals neither theme's text, so an empty glyph fails the comparison.
        return QColor();
    };
    // A dark panel's theme, and back to a light one.
    for (const QColor text : {QColor(240, 240, 240), QColor(20, 20, 20)}) {
        QPalette theme = before;
        theme.setColor(QPalette::WindowText, text);
        QApplication::setPalette(theme);
        EXPECT_EQ(label.color(), text);
        EXPECT_EQ(glyphColour(), text) << "the tray shows the glyph in the theme's text colour";
    }
    // One signal for each of the two themes. The count is read before the palette is restored, as
    // that is a further change.
    EXPECT_EQ(changes, 2);
    QApplication::setPalette(before);
}

TEST_F(MenuBarLabelTest, TheTraysOwnTextColourComesBeforeTheDesktopsWhileTheTrayTellsOne) {
    // The desktop must be replaced before the label is built, because the label is handed a raw
    // pointer to it. The reference stays valid after the move, since only the ownership changes
    // hands.
    auto owned = std::make_unique<testing_support::FakeDesktop>(true, true);
    testing_support::FakeDesktop& desktop = *owned;
    fake.platform().desktop = std::move(owned);
    MenuBarLabel label(*store, *swerler, fake.platform().desktop.get());
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    EXPECT_EQ(label.color(), text) << "a tray that tells no colour";
    const QColor panel(230, 230, 235);
    desktop.setTrayTextColour(panel);
    EXPECT_EQ(label.color(), panel) << "a dark panel's light text";
    desktop.setTrayTextColour(std::nullopt);
    EXPECT_EQ(label.color(), text) << "a new tray host without one";
}
