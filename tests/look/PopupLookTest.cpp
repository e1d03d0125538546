// Context menus and tooltips in the shared look: opaque whatever the desktop, legible, and a deletion
// marked as such. Pictures under <build>/shots.
#include "look/PopupLook.h"

#include "support/WidgetTesting.h"

#include <QAction>
#include <QApplication>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// How many pixels of `rect` are fully opaque, out of all of them.
double opaqueShare(const QImage& image, const QRect& rect) {
    int opaque = 0;
    int all = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x, ++all)
            if (qAlpha(image.pixel(x, y)) == 255) ++opaque;
    // An empty rectangle gives 0, so a popup that came out with no size fails the check for a
    // share of 1 instead of dividing by zero.
    return all ? double(opaque) / all : 0;
}

// Pixels of `rect` that `test` picks, such as the light or red strokes of a label.
int count(const QImage& image, const QRect& rect, const std::function<bool(QColor)>& test) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (test(QColor::fromRgba(image.pixel(x, y)))) ++n;
    return n;
}

// The three colour tests cannot overlap. A red pixel has a lightness of at most (1 + 0.45) / 2 =
// 0.725, below the 0.8 that light asks for, and of more than 0.4, above the 0.25 that dark allows.
// Blended pixels at the edges of strokes may fall in none of them, so the checks ask for a minimum
// count and not for an exact one.
bool light(QColor c) {
    return c.lightnessF() > 0.8 && c.hslSaturationF() < 0.3;
}

bool red(QColor c) {
    return c.redF() > 0.8 && c.greenF() < 0.45 && c.blueF() < 0.45;
}

bool dark(QColor c) {
    return c.lightnessF() < 0.25;
}

} // namespace

TEST(PopupLookTest, AContextMenuIsOpaqueWithLightEntriesAndADestructiveOneInRed) {
    ContextMenu menu;
    QAction* duplicate = menu.addAction(QStringLiteral("Duplicar"));
    QAction* remove = menu.addDestructiveAction(QStringLiteral("Eliminar"));
    EXPECT_FALSE(ContextMenu::isDestructive(duplicate));
    EXPECT_TRUE(ContextMenu::isDestructive(remove));
    EXPECT_TRUE(menu.testAttribute(Qt::WA_TranslucentBackground))
        << "a window with an alpha channel shows as painted on an X server without a compositor";
    // Unlike exec, popup returns at once, and the test can go on while the menu is open. Handling
    // the pending events lets it be shown and laid out before its picture and geometry are read.
    menu.popup(QPoint(40, 40));
    QApplication::processEvents();

    const struct {
        const char* name;
        QAction* highlighted;
        const char* shot;
    } rows[] = {
        {"at rest", nullptr, "context-menu.png"},
        {"deletion highlighted", remove, "context-menu-destructive-highlighted.png"},
    };
    for (const auto& row : rows) {
        // A null action clears the highlight, so the first row shows the menu at rest.
        menu.setActiveAction(row.highlighted);
        const QImage image = menu.grab().toImage();
        EXPECT_TRUE(image.save(widget_testing::shotsFolder() + "/" + row.shot)) << row.name;
        EXPECT_EQ(opaqueShare(image, image.rect()), 1) << row.name << ": no pixel left to the desktop";
        // The entries' rectangles are in the menu's own coordinates and are used directly as pixel
        // positions, which holds while the grabbed picture has a pixel ratio of 1.
        const QRect first = menu.actionGeometry(duplicate);
        const QRect second = menu.actionGeometry(remove);
        // More than half of the entry must be dark, which makes it the background and not just the
        // outline of some strokes.
        EXPECT_GT(count(image, first, dark), first.width() * first.height() / 2) << row.name;
        EXPECT_GT(count(image, first, light), 20) << row.name << ": \"Duplicar\" reads light on dark";
        EXPECT_EQ(count(image, first, red), 0) << row.name;
        EXPECT_GT(count(image, second, red), 20) << row.name << ": \"Eliminar\" reads red";
        // Checked while highlighted as well: a highlight that turned the label light would lose
        // the mark of a deletion.
        EXPECT_EQ(count(image, second, light), 0) << row.name;
    }
    menu.close();
}

TEST(PopupLookTest, TooltipsShowLightTextOnTheOpaqueDarkSurface) {
    // The tooltip's palette and font belong to the whole application, so they are saved here and
    // put back at the end for the tests that follow.
    const QPalette before = QToolTip::palette();
    const QFont beforeFont = QToolTip::font();
    applyToolTipLook();
    QWidget anchor;
    anchor.resize(200, 100);
    anchor.show();
    QToolTip::showText(anchor.mapToGlobal(QPoint(20, 20)), QStringLiteral("Finder siempre está en el Dock"),
                       &anchor);
    QWidget* tip = nullptr;
    // Qt shows a tooltip in a private widget that has no accessor, so it is looked up by class
    // name among the top-level windows. The visibility check passes over a tooltip that is already
    // hidden.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
    ASSERT_NE(tip, nullptr);
    const QImage image = tip->grab().toImage();
    EXPECT_TRUE(image.save(widget_testing::shotsFolder() + "/tooltip.png"));
    EXPECT_EQ(opaqueShare(image, image.rect()), 1);
    // Leaves out two pixels on each side, so the outermost edge does not count towards the dark
    // surface or the light text.
    const QRect inside = image.rect().adjusted(2, 2, -2, -2);
    EXPECT_GT(count(image, inside, dark), inside.width() * inside.height() / 2);
    EXPECT_GT(count(image, inside, light), 20);
    QToolTip::hideText();
    QToolTip::setPalette(before);
    QToolTip::setFont(beforeFont);
}
