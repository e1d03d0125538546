// The two lines of a mode's card, at the sizes of the cards and of the sidebar's rows.

#include "look/ModeTitleLines.h"

#include "look/Theme.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The first and last rows of `image` that hold any ink, or {-1, -1}.
std::pair<int, int> inkRows(const QImage& image) {
    // The first row is set once and the last is overwritten by each later row with ink. The break
    // leaves only the inner loop, as one inked pixel settles a row. An image without ink keeps -1
    // for both.
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

} // namespace

TEST(ModeTitleLinesTest, BothLinesStayInsideTheBlockTheyAreCentredOn) {
    struct Case {
        const char* name;
        qreal titleSize, secondLineSize, spacing;
    };
    const Case cases[] = {{"a panel card or a sidebar row", 13, 11, 1}, {"a home tile", 15, 12, 1}};
    QPalette palette;
    palette.setColor(QPalette::WindowText, Qt::white);
    for (const Case& c : cases)
        for (const qreal active : {0.0, 1.0}) {
            // The title has an accented capital and letters with descenders, so its ink reaches
            // far both up and down.
            const ModeTitleLines lines{"Ágil y gráfico", "12 apps",        Qt::white, active,
                                       c.titleSize,      c.secondLineSize, c.spacing};
            const qreal height = lines.height();
            // A line of text is taller than its font size, so the first case must come to more
            // than 13 + 11 = 24.
            ASSERT_GT(height, c.titleSize + c.secondLineSize) << c.name;
            QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            const qreal centreY = 50;
            {
                QPainter p(&image);
                lines.paint(p, palette, 4, centreY, 190);
            }
            const auto [first, last] = inkRows(image);
            const std::string at = std::string(c.name) + (active > 0 ? ", active" : ", at rest");
            // Without this check an empty image would still meet the lower bound below, as its
            // last row is -1.
            ASSERT_GE(first, 0) << at;
            // The block may begin or end inside a pixel row, so its bounds are rounded outwards: a
            // height of 33 about 50 runs from 33.5 to 66.5 and allows rows 33 to 67.
            EXPECT_GE(first, std::floor(centreY - height / 2)) << at;
            EXPECT_LE(last, std::ceil(centreY + height / 2)) << at;
        }
}
