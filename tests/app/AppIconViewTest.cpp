#include "app/AppIconView.h"
#include "WidgetTesting.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using namespace widget_testing;

namespace {

DockItem app(std::optional<QString> bundleID, std::optional<QString> path) {
    DockItem item;
    item.kind = DockItem::Kind::app;
    item.bundleID = std::move(bundleID);
    item.path = std::move(path);
    return item;
}

QImage solid(QColor color) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

} // namespace

TEST(AppIconViewGeometry, ASmallSpacerIsHalfASpacerAndBothAre82PercentHigh) {
    struct Row {
        const char* name;
        DockItem::Kind kind;
        QSizeF frame;
        QSizeF placeholder;
    };
    const Row rows[] = {
        {"spacer", DockItem::Kind::spacer, {48, 48}, {48, 48 * 0.82}},
        {"small spacer", DockItem::Kind::smallSpacer, {24, 48}, {24, 48 * 0.82}},
        {"app", DockItem::Kind::app, {48, 48}, {48, 48 * 0.82}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(AppIconView::frameSize(row.kind, 48), row.frame) << row.name;
        const QRectF frame(QPointF(0, 0), row.frame);
        const QRectF box = AppIconView::placeholderRect(row.kind, 48, frame);
        EXPECT_EQ(box.size(), row.placeholder) << row.name;
        EXPECT_EQ(box.center(), frame.center()) << row.name;
    }
}

TEST(AppIconViewIcons, ComeFromTheBundlePathElseFromTheBundleIdentifier) {
    testing_support::FakePlatform fake;
    fake.workspace().icons.insert("/A/Mail.app", solid(Qt::red));
    fake.workspace().icons.insert("/A/Notes.app", solid(Qt::green));
    fake.workspace().applications.insert("com.apple.Notes", "/A/Notes.app");

    struct Row {
        const char* name;
        DockItem item;
        QColor expected; // invalid: no icon
    };
    const Row rows[] = {
        {"by path", app("com.apple.Notes", "/A/Mail.app"), Qt::red},
        {"path without icon, by identifier", app("com.apple.Notes", "/A/Gone.app"), Qt::green},
        {"identifier only", app("com.apple.Notes", std::nullopt), Qt::green},
        {"nothing found", app("com.example.none", "/A/None.app"), QColor()},
    };
    for (const Row& row : rows) {
        const QImage icon = workspaceIcon(row.item);
        if (!row.expected.isValid())
            EXPECT_TRUE(icon.isNull()) << row.name;
        else
            EXPECT_EQ(icon.pixelColor(0, 0), row.expected) << row.name;
    }
    DockItem spacer;
    spacer.kind = DockItem::Kind::spacer;
    EXPECT_TRUE(workspaceIcon(spacer).isNull());
}

TEST(AppIconViewIcons, AnAppWithoutIconStillDrawsSomething) {
    testing_support::FakePlatform fake;
    AppIconView view(app("com.example.none", std::nullopt), 48);
    view.setPalette(Qt::black);
    view.resize(view.sizeHint());
    const QImage image = render(view);
    EXPECT_GT(meanAlpha(image, image.rect()), 0.01);
}
