// A glance card's click, hover and two-line detail, and the aurora under reduced motion.
#include "support/WidgetTesting.h"

#include "look/Theme.h"
#include "screens/GlanceCard.h"
#include "screens/HomeAurora.h"
#include "support/FakePlatform.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace widget_testing;

namespace {

// The fake platform is a member, so it stands before a test body builds its card and until after
// that card is gone.
class HomeGlanceCardTest : public ::testing::Test {
protected:
    testing_support::FakePlatform fake;
};

} // namespace

// Besides running the action once, the click must leave the haptics untouched.
TEST_F(HomeGlanceCardTest, AClickRunsTheActionOnceWithoutATick) {
    int actions = 0;
    GlanceCard card("12", "trucos del Dock", "Lo que se hacía en Terminal, con un botón", "wand.and.stars",
                    [&] { ++actions; });
    card.resize(card.sizeHint());
    card.click();
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(fake.haptics().patterns.isEmpty());
}

// The bounce is checked before settle() each time, while it is still playing; the lift and the
// tint are checked after it, at their end values. Leaving must bring both back to exactly 0, so
// that no trace of the hover stays on the card.
TEST_F(HomeGlanceCardTest, ThePointerLiftsAndTintsTheCardAndBouncesTheSymbolEachWay) {
    GlanceCard card("2", "modos", "Más el Default, que siempre te espera", "square.stack.3d.up.fill", [] {});
    card.resize(card.sizeHint());
    EXPECT_EQ(card.lift(), 0);
    EXPECT_EQ(card.tintOpacity(), 0);
    enter(card);
    EXPECT_TRUE(card.bounce().isPlaying()) << "entering bounces the symbol";
    settle(card);
    EXPECT_DOUBLE_EQ(card.lift(), 2);
    EXPECT_DOUBLE_EQ(card.tintOpacity(), 0.18);
    leave(card);
    EXPECT_TRUE(card.bounce().isPlaying()) << "leaving bounces it again";
    settle(card);
    EXPECT_EQ(card.lift(), 0);
    EXPECT_EQ(card.tintOpacity(), 0);
}

// Both cards hint the same height although one detail is a single word, because the room for two
// lines is always kept. That way cards side by side stay equally tall whatever their texts.
TEST_F(HomeGlanceCardTest, TheDetailAlwaysTakesTwoLinesAndIsCutAfterThem) {
    GlanceCard shortCard("0–9", "para cambiar", "Corto", "keyboard", [] {});
    GlanceCard longCard(
        "0–9", "para cambiar",
        "Con el panel de la barra de menús abierto, una tecla de cifra cambia el Dock al modo "
        "que lleva esa cifra, sin tocar el ratón ni abrir ninguna otra ventana",
        "keyboard", [] {});
    EXPECT_EQ(shortCard.sizeHint().height(), longCard.sizeHint().height());
    // At 200 wide the long detail needs more than two lines, which forces the cut.
    shortCard.resize(200, shortCard.sizeHint().height());
    longCard.resize(200, longCard.sizeHint().height());
    EXPECT_EQ(shortCard.detailLines(), QStringList{"Corto"});
    const QStringList lines = longCard.detailLines();
    ASSERT_EQ(lines.size(), 2);
    // U+2026 is the single ellipsis character, not three full stops.
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
}

// The label follows another rule than the detail: it is never cut, so a narrow card has to grow.
// At its hinted width the label takes one line and both height functions agree; at the least width
// it takes two.
TEST_F(HomeGlanceCardTest, ANarrowCardWrapsItsLabelWholeAndGrowsByTheLines) {
    GlanceCard card("0", "apps en tu Mac", "Apple, App Store y de terceros, detectadas solas",
                    "square.grid.3x3.fill", [] {});
    card.resize(card.sizeHint());
    EXPECT_EQ(card.labelLines(), QStringList{"apps en tu Mac"});
    const int least = int(Metrics::glanceCard::minWidth);
    EXPECT_EQ(card.heightForWidth(card.sizeHint().width()), card.sizeHint().height());
    card.resize(least, card.heightForWidth(least));
    const QStringList lines = card.labelLines();
    ASSERT_EQ(lines.size(), 2) << lines.join('|').toStdString();
    // Joining the lines with a space gives the whole label back only if the wrap fell between
    // words and lost none.
    EXPECT_EQ(lines.join(' '), "apps en tu Mac") << "nothing elided";
    // One label line more, give or take the rounding to whole pixels.
    EXPECT_NEAR(card.heightForWidth(least) - card.sizeHint().height(),
                QFontMetricsF(Theme::systemFont(Metrics::glanceCard::labelSize, QFont::DemiBold)).height(),
                1);
}

// The clock follows visibility: it runs while the aurora is shown and stops when it is hidden.
TEST_F(HomeGlanceCardTest, TheAuroraDriftsWhileShownAndStandsStillUnderReducedMotion) {
    HomeAurora aurora;
    aurora.resize(1000, 460);
    EXPECT_TRUE(aurora.testAttribute(Qt::WA_TransparentForMouseEvents));
    aurora.show();
    EXPECT_TRUE(aurora.clock().isRunning());
    fake.clock().advance(5s);
    // After about 5 s the first centre has gone from x = 220 to around 256.
    EXPECT_NE(aurora.centres().first, AuroraCentres::at(0, aurora.size()).first);
    aurora.hide();
    EXPECT_FALSE(aurora.clock().isRunning());

    // Set while the aurora is hidden, so the next show() has to read the setting afresh.
    fake.workspace().reduceMotionOn = true;
    aurora.show();
    EXPECT_FALSE(aurora.clock().isRunning());
    // The resting places of time zero, 0.22 and 0.79 of the 1000 width, and not where the earlier
    // 5 s of drift had left the circles.
    EXPECT_EQ(aurora.centres().first, QPointF(220, 0.43 * 460));
    EXPECT_EQ(aurora.centres().second, QPointF(790, 0.25 * 460));
}
