// The strip, the arch and the looks of a home screen tile, from its inputs alone.
#include "screens/HomeModeTileLook.h"
#include "screens/HomeModeTile.h"

#include <gtest/gtest.h>

using namespace HomeModeTileLook;

namespace {

// Each item gets a fresh ID, so two calls never give the same one. The name fills both the bundle
// ID and the name of an application and is ignored for spacers.
DockItem item(DockItem::Kind kind, const QString& name = {}) {
    DockItem i;
    i.id = QUuid::createUuid();
    i.kind = kind;
    if (kind == DockItem::Kind::app) {
        i.bundleID = "com.example." + name;
        i.name = name;
    }
    return i;
}

// Names are the indices from "0" on, which lets a test read the order off the names.
QList<DockItem> apps(int count) {
    QList<DockItem> items;
    for (int i = 0; i < count; ++i)
        items.append(item(DockItem::Kind::app, QString::number(i)));
    return items;
}

} // namespace

TEST(HomeModeTileStrip, ShowsTheFirstSixApplicationsAndCountsTheRest) {
    struct Row {
        const char* name;
        QList<DockItem> items;
        int shown;
        QString counter;
    };
    // Seven applications and two spacers in the order spacer, 0, 1, small spacer, 2 to 6. Taking
    // the first six items would give just four icons, and counting items would say +3 where +1 is
    // right.
    QList<DockItem> spaced = apps(7);
    spaced.insert(0, item(DockItem::Kind::spacer));
    spaced.insert(3, item(DockItem::Kind::smallSpacer));
    const QList<Row> rows{
        {"empty", {}, 0, ""},
        {"spacers only", {item(DockItem::Kind::spacer), item(DockItem::Kind::smallSpacer)}, 0, ""},
        {"six", apps(6), 6, ""},
        {"seven", apps(7), 6, "+1"},
        {"twenty", apps(20), 6, "+14"},
        {"seven among spacers", spaced, 6, "+1"},
    };
    for (const Row& row : rows) {
        const Strip s = strip(row.items);
        EXPECT_EQ(s.icons.size(), row.shown) << row.name;
        EXPECT_EQ(s.counterText(), row.counter) << row.name;
        // With six applications or fewer the overflow is unset, not zero.
        EXPECT_EQ(s.overflow.has_value(), !row.counter.isEmpty()) << row.name;
    }
    // The icons are the first applications in Dock order, the spacers skipped.
    const Strip s = strip(spaced);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s.icons.at(i).name, QString::number(i)) << i;
}

TEST(HomeModeTileArch, RisesHighestInTheMiddle) {
    struct Row {
        int count;
        QList<qreal> scales, lifts;
    };
    // The values fit a half sine read at the middle of each icon's slot, up to 0.18 of extra scale
    // and 4 of lift. With three icons the first is at sin 30° = 0.5, hence 1.09 and 2; a single
    // icon sits at the top.
    const QList<Row> rows{
        {1, {1.18}, {4.0}},
        {3, {1.09, 1.18, 1.09}, {2.0, 4.0, 2.0}},
        {6, {1.047, 1.127, 1.174, 1.174, 1.127, 1.047}, {1.04, 2.83, 3.86, 3.86, 2.83, 1.04}},
    };
    for (const Row& row : rows)
        for (int i = 0; i < row.count; ++i) {
            EXPECT_NEAR(archScale(i, row.count, 1), row.scales[i], 0.001) << row.count << " icons, #" << i;
            EXPECT_NEAR(archLift(i, row.count, 1), row.lifts[i], 0.01) << row.count << " icons, #" << i;
            // The last argument is how far the arch has risen: at 0 every icon is flat, at its own
            // size and without lift.
            EXPECT_EQ(archScale(i, row.count, 0), 1) << row.count << " icons, #" << i;
            EXPECT_EQ(archLift(i, row.count, 0), 0) << row.count << " icons, #" << i;
        }
}

TEST(HomeModeTileLooks, FollowTheStateTable) {
    // `hover` and `active` are animation progress, whereas `isActive` and `busy` are plain states.
    // An active tile looks the same with or without the pointer and does not lift. Being busy dims
    // a tile to 0.6, but not the active one.
    struct Row {
        const char* name;
        qreal hover, active;
        bool isActive, busy;
        Look look;
    };
    const QList<Row> rows{
        {"idle", 0, 0, false, false, {0.02, 0, 0.7, 0, 0, 1}},
        {"hovered", 1, 0, false, false, {0.08, 0.8, 0.7, 0.15, 2, 1}},
        {"active", 0, 1, true, false, {0.2, 1.6, 1.0, 0.35, 0, 1}},
        {"active under the pointer", 1, 1, true, false, {0.2, 1.6, 1.0, 0.35, 0, 1}},
        {"busy", 0, 0, false, true, {0.02, 0, 0.7, 0, 0, 0.6}},
        {"busy and active", 0, 1, true, true, {0.2, 1.6, 1.0, 0.35, 0, 1}},
    };
    for (const Row& row : rows) {
        // Fields are compared one by one, so a failure names the part of the look that is off.
        const Look l = Look::at(row.hover, row.active, row.isActive, row.busy);
        EXPECT_NEAR(l.glassTintOpacity, row.look.glassTintOpacity, 1e-9) << row.name;
        EXPECT_NEAR(l.borderWidth, row.look.borderWidth, 1e-9) << row.name;
        EXPECT_NEAR(l.borderOpacity, row.look.borderOpacity, 1e-9) << row.name;
        EXPECT_NEAR(l.shadowOpacity, row.look.shadowOpacity, 1e-9) << row.name;
        EXPECT_NEAR(l.lift, row.look.lift, 1e-9) << row.name;
        EXPECT_NEAR(l.opacity, row.look.opacity, 1e-9) << row.name;
    }
    // The active spring overshoots past 1; the border never grows opaque beyond full.
    EXPECT_LE(Look::at(0, 1.2, true, false).borderOpacity, 1.0);
}
