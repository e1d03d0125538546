/*
 * Checks the texts and the icon size of the Default screen through static functions alone, with no
 * widget built. Each test goes through a table of inputs and expected results. The item helpers
 * make the lists for the status line, and the date test changes the process-wide locale and puts
 * it back at the end.
 */
#include "dockview/SimulatedDock.h"
#include "screens/DefaultDockView.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Only applications get a bundle ID; both kinds of spacer stay without one.
DockItem item(DockItem::Kind kind) {
    DockItem i;
    i.kind = kind;
    if (kind == DockItem::Kind::app) i.bundleID = QStringLiteral("com.example.app");
    return i;
}

QList<DockItem> items(int apps, int spacers, int smallSpacers) {
    QList<DockItem> list;
    for (int i = 0; i < apps; ++i)
        list << item(DockItem::Kind::app);
    for (int i = 0; i < spacers; ++i)
        list << item(DockItem::Kind::spacer);
    for (int i = 0; i < smallSpacers; ++i)
        list << item(DockItem::Kind::smallSpacer);
    return list;
}

} // namespace

TEST(DefaultDockView, StatusLineCountsAppsOnly) {
    const QDateTime at(QDate(2026, 12, 31), QTime(14, 5));
    // Taken from the formatter itself, so these rows do not depend on the date's format, which has
    // its own test. The row with 8 apps, 1 spacer and 1 small spacer has ten items and must still
    // say 8.
    const QString date = DefaultDockView::formatCaptureDate(at);
    const struct {
        const char* name;
        std::optional<QDateTime> at;
        QList<DockItem> items;
        QString line;
    } rows[] = {
        {"nothing saved", std::nullopt, {}, "Todavía no se ha guardado."},
        {"items without a date", std::nullopt, items(3, 0, 0), "Todavía no se ha guardado."},
        {"ten items, two spacers", at, items(8, 1, 1), "Guardado el " + date + " · 8 apps"},
        {"one app, no singular", at, items(1, 0, 0), "Guardado el " + date + " · 1 apps"},
        {"an empty Default", at, {}, "Guardado el " + date + " · 0 apps"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DefaultDockView::statusLine(row.at, row.items), row.line) << row.name;
}

TEST(DefaultDockView, CaptureDateIsSpanishWhateverTheProcessLocale) {
    // A default-constructed QLocale is the current default, kept here to be restored after the
    // loop.
    const QLocale before;
    const struct {
        QDateTime at;
        QString text;
    } rows[] = {
        {QDateTime(QDate(2025, 1, 5), QTime(14, 3, 59)), "5 ene 2025, 14:03"},
        {QDateTime(QDate(2026, 12, 31), QTime(2, 58, 20)), "31 dic 2026, 02:58"},
        {QDateTime(QDate(2025, 9, 15), QTime(0, 0)), "15 sept 2025, 00:00"},
    };
    // Neither locale is Spanish, so the month names must come from the formatter's own choice.
    // Seconds are dropped, not rounded: 14:03:59 gives 14:03.
    for (const QLocale& process : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(process);
        for (const auto& row : rows)
            EXPECT_EQ(DefaultDockView::formatCaptureDate(row.at), row.text) << process.name().toStdString();
    }
    QLocale::setDefault(before);
}

TEST(DefaultDockView, PreviewIconSizeFillsTheWidthWithinLimits) {
    // Sizes stay between 26 and 54. Eight items in 600 give 472 / 10 = 47.2, inside the limits;
    // two in 1000 stop at 54, and no items in 40 still give 26.
    const struct {
        qreal width;
        int count;
        qreal size;
    } rows[] = {{600, 10, 38}, {300, 10, 26}, {1000, 2, 54}, {600, 8, (600 - 40 - 88) / 10.0}, {40, 0, 26}};
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(SimulatedDockLayout::iconSize(row.width, row.count), row.size)
            << row.width << " wide, " << row.count << " items";
}
