// The menu-bar label: its icon and its text, following the store and the controller.

#include "MenuPanelFixture.h"

#include "menubar/MenuBarLabel.h"

#include <QSystemTrayIcon>

using MenuBarLabelTest = MenuPanelFixture;

TEST_F(MenuBarLabelTest, FollowsTheActiveModeAndTheSwitch) {
    const DockMode work = store->createMode(QString("Trabajo"), {mail()});
    MenuBarLabel label(*store, *swerler);
    QSystemTrayIcon tray;
    label.attach(&tray);
    int changes = 0;
    QObject::connect(&label, &MenuBarLabel::changed, [&] { ++changes; });
    EXPECT_EQ(label.text(), "Quorvane, Default");
    EXPECT_EQ(tray.toolTip(), "Quorvane, Default");
    EXPECT_FALSE(label.isSwitching());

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
    store->deleteMode(work.id);
    EXPECT_EQ(label.text(), "Quorvane, Default") << "an id that names no mode reads as the Default";
    EXPECT_GE(changes, 4);
    EXPECT_FALSE(tray.icon().isNull());
}
