// The status pill following the store and the switch controller, and the floating icon's clock.
#include "support/ScreenServicesFixture.h"
#include "support/WidgetTesting.h"

#include "look/Theme.h"
#include "screens/FloatingAppIcon.h"
#include "screens/StatusPill.h"

#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class HomeStatusPillTest : public ScreenServicesFixture {
protected:
    // Runs what is already due, such as the zero timer that starts a switch, without advancing the
    // virtual time. The switch has then begun but not finished. Several passes give work queued by
    // the first one its turn too.
    static void startPending() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Joins the styled runs into one string, so that the tests compare the words without the
    // fonts.
    QString text(const StatusPill& pill) const { return StatusPillText::plainText(pill.runs()); }
};

} // namespace

TEST_F(HomeStatusPillTest, FollowsTheSwitchFromTheDefaultToAModeAndCountsFromIt) {
    ASSERT_TRUE(store().captureDefault());
    const DockMode web = store().createMode(QString("Web"), {app("com.apple.Safari", "Safari", safariPath)});
    // The lambda is called on the spot and hands over a changed copy. The local web keeps its old
    // tint, so only its id is used from here on.
    store().updateMode([&] {
        DockMode m = web;
        m.tint = ModeTint::ember;
        return m;
    }());
    StatusPill pill(make());
    EXPECT_EQ(text(pill), "Ahora: tu Dock Default");
    EXPECT_FALSE(pill.suffix()) << "no switch has happened yet";

    // The switch starts from the event loop and not from within this function. The swerler is the
    // timer's context object, and the lambda holds its own copies of the pointer and the id, so it
    // refers to no local variable.
    QTimer::singleShot(0, &make().swerler(), [s = &make().swerler(), id = web.id] { s->swerl(id); });
    startPending();
    ASSERT_TRUE(make().swerler().isSwerling());
    EXPECT_EQ(text(pill), "Cambiando el Dock…");
    // The suffix stays away during a switch as well, not only before the first one.
    EXPECT_FALSE(pill.suffix());

    finishAnimations();
    ASSERT_FALSE(make().swerler().isSwerling());
    ASSERT_EQ(store().activeModeID(), web.id);
    EXPECT_EQ(text(pill), "Ahora: Modo Web");
    // The text is checked straight after the switch, but the colour only once the pill has
    // settled, so that a colour on its way to the new tint is not taken for the final one.
    widget_testing::settle(pill);
    EXPECT_EQ(pill.color(), ModeTints::colors(ModeTint::ember).first());
    ASSERT_TRUE(pill.suffix());
    // Only the start is compared, since the rest depends on how much virtual time the switch took.
    EXPECT_TRUE(pill.suffix()->startsWith("· hace ")) << pill.suffix()->toStdString();
    EXPECT_EQ(pill.accessibleName(), "Ahora: Modo Web");

    // A stale active id reads as the Default, in the Default's colour.
    store().setActiveModeID(QUuid::createUuid());
    widget_testing::settle(pill);
    EXPECT_EQ(text(pill), "Ahora: tu Dock Default");
    EXPECT_EQ(pill.color(), Theme::lilac);
}

TEST_F(HomeStatusPillTest, ThePillSpringsToItsNewWidthWhenOnlyItsSuffixChanges) {
    ASSERT_TRUE(store().captureDefault());
    // Set to the present virtual time, so the suffix starts at exactly 0 s and changes only when
    // the test moves the clock.
    store().setLastSwerlAt(fake.clock().wallNow());
    QWidget holder;
    holder.setPalette(Theme::darkPalette());
    auto* column = new QVBoxLayout(&holder);
    auto* pill = new StatusPill(make(), &holder);
    column->addWidget(pill, 0, Qt::AlignLeft);
    holder.resize(600, 80);
    holder.show();
    // Delivers layout requests alone, so no timer or paint gets in between. One request can post
    // another for the parent, hence the repeated rounds.
    const auto layOut = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    };
    layOut();
    ASSERT_EQ(pill->suffix(), QString("· hace 0 s"));
    const int narrow = pill->width();

    // A minute on, the suffix counts up on its timer: nothing but its text changes.
    fake.clock().advance(std::chrono::seconds(61));
    // The pointer and the running state are both asserted, because the next step needs the id of a
    // live timer.
    QTimer* counter = pill->findChild<QTimer*>();
    ASSERT_NE(counter, nullptr);
    ASSERT_TRUE(counter->isActive());
    // Advancing the fake clock does not fire a QTimer, which runs on real time, so its tick is
    // sent by hand. It must carry the timer's own id, as QTimer ignores others. After 61 virtual
    // seconds the text reads 1 min, 1 s.
    QTimerEvent tick(counter->timerId());
    QCoreApplication::sendEvent(counter, &tick);
    ASSERT_EQ(pill->suffix(), QString("· hace 1 min, 1 s"));
    // Stops each spring 60 ms into its run. The width and the picture taken next must come before
    // settle(), which would finish the movement.
    for (SpringAnimation* spring : pill->findChildren<SpringAnimation*>())
        spring->seek(std::chrono::milliseconds(60));
    layOut();
    const int moving = pill->width();
    const QImage midway = widget_testing::render(holder, 2, QColor(24, 20, 36));
    widget_testing::settle(*pill);
    layOut();
    const int wide = pill->width();
    EXPECT_GT(moving, narrow) << "the width springs, it does not jump";
    EXPECT_LT(moving, wide);
    const QFontMetricsF regular(Theme::systemFont(13)), bold(Theme::systemFont(13, QFont::Bold));
    // A lower bound built from the texts in their regular and bold fonts and the fixed gaps
    // between them. The two insets of 14 add 28 in the check below.
    const qreal row = 8 + 8 + regular.horizontalAdvance("Ahora: ") +
                      bold.horizontalAdvance("tu Dock Default") + 8 +
                      regular.horizontalAdvance(*pill->suffix());
    EXPECT_GE(wide, row + 2 * 14) << "the row and its insets fit";
    const QImage image = widget_testing::render(holder, 2, QColor(24, 20, 36));
    QImage both(image.width(), image.height() * 2, QImage::Format_ARGB32_Premultiplied);
    // With the ratio copied, the painter works in logical units, which is why the second picture
    // is placed at holder.height() and not at its height in pixels.
    both.setDevicePixelRatio(image.devicePixelRatio());
    QPainter painter(&both);
    painter.drawImage(QPoint(0, 0), midway);
    painter.drawImage(QPoint(0, holder.height()), image);
    painter.end();
    ASSERT_TRUE(both.save(widget_testing::shotsFolder() + "/status-pill-suffix.png"));
}

TEST_F(HomeStatusPillTest, WhatThePillKeepsDrawnFollowsEveryChangeOfWhatItShows) {
    ASSERT_TRUE(store().captureDefault());
    const QUuid web = store().createMode(QString("Web"), {}).id;
    // Differs from the dark palette in the window text alone, so a drawing kept from before the
    // change would show the old text colour.
    QPalette light = Theme::darkPalette();
    light.setColor(QPalette::WindowText, Qt::black);
    StatusPill pill(make());
    pill.setPalette(Theme::darkPalette());
    // The size hint is read after settling, because the pill's width springs and an earlier hint
    // could belong to the movement.
    const auto drawn = [](StatusPill& shown) {
        widget_testing::settle(shown);
        shown.resize(shown.sizeHint());
        return widget_testing::render(shown, 2);
    };
    const auto rename = [&](const QString& name, ModeTint tint) {
        DockMode mode = *store().mode(web);
        mode.name = name;
        mode.tint = tint;
        store().updateMode(mode);
    };
    // Draws once before any change, so that there is an old drawing which the first step could
    // wrongly reuse.
    drawn(pill);
    // The steps build on each other, so their order matters. The mode must be active before its
    // name or tint can show, and the second rename keeps the name so that only the tint differs.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"the active mode", [&] { store().setActiveModeID(web); }},
        {"its name", [&] { rename("Web y correo", ModeTint::lagoon); }},
        {"its tint", [&] { rename("Web y correo", ModeTint::ember); }},
        {"a first switch", [&] { store().setLastSwerlAt(fake.clock().wallNow()); }},
        {"the palette", [&] { pill.setPalette(light); }},
        {"back to the Default", [&] { store().setActiveModeID(std::nullopt); }},
    };
    for (const auto& step : changes) {
        step.change();
        // A new pill has nothing kept from earlier states, which makes it the reference. It needs
        // the same palette, and as the virtual time stands still, both show the same suffix.
        StatusPill fresh(make());
        fresh.setPalette(pill.palette());
        EXPECT_EQ(drawn(pill), drawn(fresh)) << step.what;
    }
}

TEST_F(HomeStatusPillTest, TheRingPulsesWhileShownAlsoUnderReducedMotion) {
    // Set before the pill exists. Unlike the floating icon below, the ring keeps going under this
    // setting; only showing and hiding start and stop it.
    fake.workspace().reduceMotionOn = true;
    StatusPill pill(make());
    EXPECT_FALSE(pill.isPulsing());
    pill.show();
    EXPECT_TRUE(pill.isPulsing());
    pill.hide();
    EXPECT_FALSE(pill.isPulsing());
}

TEST_F(HomeStatusPillTest, TheFloatingIconMovesWithTimeSinceItAppearedAndStopsWhenHidden) {
    FloatingAppIcon icon;
    icon.setFrame(QRect(0, 0, 132, 132));
    EXPECT_FALSE(icon.clock().isRunning());
    icon.show();
    ASSERT_TRUE(icon.clock().isRunning());
    fake.clock().advance(1300ms);
    // The time advances only after show(), so 1300 ms on the clock are 1.3 s of the icon's own
    // time. The tilt check then rules out a pose that merely stayed at rest.
    EXPECT_NEAR(icon.pose().lift, FloatingIconPose::at(1.3, false).lift, 1e-6);
    EXPECT_NE(icon.pose().tilt, 0);
    icon.hide();
    EXPECT_FALSE(icon.clock().isRunning());
}

TEST_F(HomeStatusPillTest, TheFloatingIconStandsStillUnderReducedMotion) {
    fake.workspace().reduceMotionOn = true;
    FloatingAppIcon icon;
    icon.setFrame(QRect(0, 0, 132, 132));
    icon.show();
    EXPECT_FALSE(icon.clock().isRunning());
    fake.clock().advance(2s);
    EXPECT_EQ(icon.pose().lift, 0);
    EXPECT_EQ(icon.pose().tilt, 0);
    // The frame is where the icon itself goes, while the widget is larger. Inside the widget the
    // icon therefore starts one shadow room in from the left and the top.
    EXPECT_EQ(
        icon.iconRect(),
        QRectF(0, 0, 132, 132).translated(FloatingAppIcon::shadowRoom(), FloatingAppIcon::shadowRoom()));

    // With the setting off, shown anew, it moves; the setting turned on stands it upright at once.
    fake.workspace().reduceMotionOn = false;
    icon.hide();
    icon.show();
    EXPECT_TRUE(icon.clock().isRunning());
    fake.clock().advance(700ms);
    EXPECT_NE(icon.pose().tilt, 0);
    // Here the icon is neither hidden nor shown again and no time passes, so the pose itself must
    // follow the setting at once.
    fake.workspace().reduceMotionOn = true;
    EXPECT_EQ(icon.pose().tilt, 0);
    EXPECT_EQ(icon.pose().lift, 0);
}
