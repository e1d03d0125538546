// One mode card: its press rule, its looks for every state, its key cap and its mini Dock's wave.

#include "MenuPanelFixture.h"
#include "support/WidgetTesting.h"

#include "look/DefaultGlyph.h"
#include "look/Theme.h"
#include "menubar/ModeCard.h"
#include "support/FakeDock.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using platform::HapticPattern;

namespace {

using testing_support::exampleApp;

// Builds the baseline that the tests vary: two apps, a key cap reading "1", neither active nor
// busy. The subtitle is a fixed text, not a count of the items, so a test that changes `items`
// leaves "2 apps" in place. An empty shortcut stands for a card without a key.
ModeCard::Content content(bool active = false, bool busy = false, QString shortcut = "1") {
    ModeCard::Content c;
    c.glyph = DefaultGlyph::disc();
    c.title = "Trabajo";
    c.subtitle = "2 apps";
    c.items = {exampleApp("Mail"), exampleApp("Safari")};
    c.active = active;
    c.busy = busy;
    c.shortcut = std::move(shortcut);
    c.tint = ModeTints::colors(ModeTint::ember);
    return c;
}

class ModeCardTest : public ::testing::Test {
protected:
    // The action captures the fixture, so a card must not outlive the test body that holds it.
    // Besides counting calls, the action records how many haptic patterns had already been played
    // when it ran, which lets a test check order as well as number.
    std::unique_ptr<ModeCard> card(ModeCard::Content c, bool forceHover = false) {
        auto made = std::make_unique<ModeCard>(fake.workspace(), std::move(c), forceHover, [this] {
            ++actions;
            hapticsAtAction = fake.haptics().patterns.size();
        });
        // The layout expectations rest on this size: a key cap whose right edge is at 352 - 11 =
        // 341 holds only for a card 352 wide.
        made->resize(352, 54);
        return made;
    }

    testing_support::FakePlatform fake;
    int actions = 0;
    // Stays at -1 until an action runs, so "never ran" can be told from 0, which means it ran
    // before any haptic.
    qsizetype hapticsAtAction = -1;
};

} // namespace

TEST_F(ModeCardTest, AClickGivesFeedbackThenActs) {
    auto c = card(content());
    widget_testing::press(*c);
    widget_testing::release(*c);
    EXPECT_EQ(actions, 1);
    // Exactly 1 proves the order: the feedback was already recorded when the action ran. Acting
    // first would leave 0 here, even though the final pattern list would look the same.
    EXPECT_EQ(hapticsAtAction, 1);
    EXPECT_EQ(fake.haptics().patterns, QList{HapticPattern::alignment});
}

TEST_F(ModeCardTest, ActiveOrBusyCardsIgnorePresses) {
    struct Row {
        const char* name;
        bool active;
        bool busy;
    };
    // The fake platform and the counter are shared by all rows and are not reset between them.
    // That works because each row expects nothing to be added, but one row that acts makes the
    // rows after it fail too.
    for (const Row& row :
         {Row{"active", true, false}, Row{"busy", false, true}, Row{"active and busy", true, true}}) {
        auto c = card(content(row.active, row.busy));
        widget_testing::press(*c);
        widget_testing::release(*c);
        // A direct call after the mouse press and release is one more attempt to trigger the card,
        // so the checks below cover both routes.
        EXPECT_FALSE(c->press()) << row.name;
        EXPECT_EQ(actions, 0) << row.name;
        EXPECT_TRUE(fake.haptics().patterns.isEmpty()) << row.name;
        // Only busy disables the widget. An active card stays enabled and still refuses the press.
        EXPECT_EQ(c->isEnabled(), !row.busy) << row.name;
    }
}

TEST_F(ModeCardTest, LooksOfEveryState) {
    struct Row {
        const char* name;
        bool active;
        bool busy;
        bool forceHover;
        QString shortcut;
        ModeCardLook look;
    };
    // glass tint, border width, border opacity, shadow, card opacity, key cap fill, key text primary
    const Row rows[] = {
        {"resting", false, false, false, "1", {0, 0, 0.6, 0, 1, 0.07, 0}},
        {"hovered", false, false, true, "1", {0.1, 0.8, 0.6, 0, 1, 0.14, 1}},
        {"active", true, false, false, "1", {0.22, 1.4, 1, 0.35, 1, 0.07, 0}},
        {"active and hovered", true, false, true, "1", {0.22, 1.4, 1, 0.35, 1, 0.14, 1}},
        {"busy", false, true, false, "1", {0, 0, 0.6, 0, 0.6, 0.07, 0}},
        {"busy and active", true, true, false, "1", {0.22, 1.4, 1, 0.35, 1, 0.07, 0}},
        {"no key", false, false, true, "", {0.1, 0.8, 0.6, 0, 1, 0, 1}},
    };
    // Active outranks hover for the glass and border (tint 0.22 and width 1.4, not 0.1 and 0.8),
    // while the key cap follows hover alone. Busy dims the card to 0.6 only when it is not active.
    // Without a key the cap fill stays 0 even under hover, though the key text value still reaches
    // 1.
    for (const Row& row : rows) {
        auto c = card(content(row.active, row.busy, row.shortcut), row.forceHover);
        // The look is animated, so it has to settle before its values can be compared with the
        // final ones in the table.
        widget_testing::settle(*c);
        const ModeCardLook l = c->look();
        EXPECT_NEAR(l.glassTintOpacity, row.look.glassTintOpacity, 1e-9) << row.name;
        EXPECT_NEAR(l.borderWidth, row.look.borderWidth, 1e-9) << row.name;
        EXPECT_NEAR(l.borderOpacity, row.look.borderOpacity, 1e-9) << row.name;
        EXPECT_NEAR(l.shadowOpacity, row.look.shadowOpacity, 1e-9) << row.name;
        EXPECT_NEAR(l.opacity, row.look.opacity, 1e-9) << row.name;
        EXPECT_NEAR(l.keyCapFillOpacity, row.look.keyCapFillOpacity, 1e-9) << row.name;
        EXPECT_NEAR(l.keyTextPrimary, row.look.keyTextPrimary, 1e-9) << row.name;
        EXPECT_EQ(c->miniDock().hover(), row.forceHover) << row.name;
    }
}

TEST_F(ModeCardTest, ThePointerHoversTheCardAndItsMiniDock) {
    auto c = card(content());
    EXPECT_FALSE(c->isHoveredLook());
    widget_testing::enter(*c);
    widget_testing::settle(*c);
    EXPECT_TRUE(c->isHoveredLook());
    EXPECT_TRUE(c->miniDock().hover());
    EXPECT_NEAR(c->look().borderWidth, 0.8, 1e-9);
    widget_testing::leave(*c);
    widget_testing::settle(*c);
    EXPECT_FALSE(c->miniDock().hover());
    EXPECT_NEAR(c->look().borderWidth, 0, 1e-9);
}

// The largest difference of any channel between two images of one size, premultiplied, once every
// channel of `b` is multiplied by `scale`; inside `area` (device pixels) when one is given.
int largestDifference(const QImage& a, const QImage& b, qreal scale = 1, QRect area = {}) {
    // Premultiplied channels all shrink by the same factor when a layer fades, so one `scale` fits
    // colour and alpha alike. For example, a value of 200 in `b` at scale 0.6 is expected to be
    // 120 in `a`; finding 121 there gives a difference of 1.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A null rectangle selects the whole image. The bounds come from `a` and are used for both
    // images, so `b` must be at least as large.
    if (area.isNull()) area = x.rect();
    int largest = 0;
    for (int row = area.top(); row <= area.bottom(); ++row)
        for (int column = area.left(); column <= area.right(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            // The shifts pick blue, green, red and alpha in turn from the 32-bit pixel.
            for (const int shift : {0, 8, 16, 24}) {
                const int channelA = int((p >> shift) & 0xff), channelB = int((q >> shift) & 0xff);
                largest = qMax(largest, qAbs(channelA - qRound(channelB * scale)));
            }
        }
    return largest;
}

TEST_F(ModeCardTest, ForceHoverDrawsTheCardAsThePointerDoes) {
    for (const bool active : {false, true}) {
        // Without applications, so no part of the mini Dock's wave is still under way.
        ModeCard::Content c = content(active);
        c.items.clear();
        auto forced = card(c, true);
        auto pointed = card(c);
        widget_testing::enter(*pointed);
        // Both cards get the same palette and are settled before rendering, so the way hover was
        // reached is the only thing that differs between the images.
        for (ModeCard* c : {forced.get(), pointed.get()}) {
            c->setPalette(Theme::darkPalette());
            widget_testing::settle(*c);
        }
        EXPECT_LE(largestDifference(widget_testing::render(*forced), widget_testing::render(*pointed)), 1)
            << (active ? "active" : "not active");
    }
}

TEST_F(ModeCardTest, APressShrinksTheContentButNotTheGlassAndBorder) {
    // Hover is forced so that there is a border to look at: a resting card has a border width of
    // 0, a hovered one 0.8.
    auto c = card(content(), true);
    c->setPalette(Theme::darkPalette());
    widget_testing::settle(*c);
    const QImage rest = widget_testing::render(*c).convertToFormat(QImage::Format_ARGB32);
    widget_testing::press(*c);
    widget_testing::settle(*c);
    // Stops the test if the press did not take hold, since the image comparison would then say
    // nothing. At 0.98, a 352 wide card scaled about its centre would draw in by 3.52 on each
    // side, enough to uncover the outer columns checked below.
    ASSERT_DOUBLE_EQ(c->currentScale(), 0.98);
    const QImage pressed = widget_testing::render(*c).convertToFormat(QImage::Format_ARGB32);
    widget_testing::release(*c);

    // The glass and the border still reach the card's edges (the press only brightens the glass).
    int edgeLoss = 0;
    // Counts only lost alpha. A pixel that becomes more opaque gives a negative difference, which
    // the running maximum, starting at 0, ignores.
    const auto compare = [&](int x, int y) {
        edgeLoss = qMax(edgeLoss, qAlpha(rest.pixel(x, y)) - qAlpha(pressed.pixel(x, y)));
    };
    for (int y = 0; y < rest.height(); ++y)
        for (const int x : {0, 1, rest.width() - 2, rest.width() - 1})
            compare(x, y);
    for (int x = 0; x < rest.width(); ++x)
        for (const int y : {0, 1, rest.height() - 2, rest.height() - 1})
            compare(x, y);
    // Without this check a card with transparent edges would pass, because there would be no alpha
    // to lose. The middle of the left side is sampled, away from the corners.
    ASSERT_GT(qAlpha(rest.pixel(0, rest.height() / 2)), 0);
    EXPECT_LE(edgeLoss, 1);
    EXPECT_GT(largestDifference(rest, pressed), 32) << "the content shrinks";
}

TEST_F(ModeCardTest, ABusyCardFadesAsOneLayer) {
    for (const qreal dpr : {1.0, 2.0}) {
        // Neither card is active, because an active card keeps full opacity even when busy.
        auto idle = card(content());
        auto busy = card(content(false, true));
        for (ModeCard* c : {idle.get(), busy.get()}) {
            c->setPalette(Theme::darkPalette());
            widget_testing::settle(*c);
        }
        // Over a clear ground, one layer at 0.6 is the idle card with every channel at 0.6; fading the
        // parts one by one lets the glass show through the glyph and the texts. At a pixel ratio above 1
        // only the area right of the glyph is compared: the glyph's blurred shadow is made at the ratio its
        // painter reports, which differs between the layer and a widget rendered into an image.
        const QRect area =
            dpr == 1 ? QRect()
                     : QRect(int(idle->textRect().left() * dpr), 0,
                             int((idle->width() - idle->textRect().left()) * dpr), int(idle->height() * dpr));
        // Only the second image is scaled, so the idle card has to come second. The tolerance of 2
        // leaves room for rounding when the layer is blended and again when the expected value is
        // computed.
        EXPECT_LE(largestDifference(widget_testing::render(*busy, dpr), widget_testing::render(*idle, dpr),
                                    Metrics::modeCard::busyOpacity, area),
                  2)
            << "at " << dpr;
    }
}

TEST_F(ModeCardTest, AccessibleTextSaysActiveOrTheSubtitle) {
    auto c = card(content());
    EXPECT_EQ(c->accessibleName(), "Trabajo, 2 apps");
    // The active wording replaces the subtitle, and the name is up to date straight after the
    // content changes, with no settling.
    c->setContent(content(true), false);
    EXPECT_EQ(c->accessibleName(), "Trabajo, activo");
}

TEST_F(ModeCardTest, TheLayoutFitsTheRow) {
    auto c = card(content());
    EXPECT_EQ(c->sizeHint().height(), 54);
    EXPECT_DOUBLE_EQ(c->glyphRect().left(), 11);
    EXPECT_DOUBLE_EQ(c->keyCapRect().right(), 352 - 11);
    EXPECT_DOUBLE_EQ(c->miniDockRect().width(), 135);
    EXPECT_DOUBLE_EQ(c->keyCapRect().left() - c->miniDockRect().right(), 10);
    EXPECT_DOUBLE_EQ(c->textRect().left() - c->glyphRect().right(), 10);
    // The text takes the width left between the glyph and the mini Dock, so this guards against
    // the fixed parts crowding it out.
    EXPECT_GT(c->textRect().width(), 100);
}

TEST_F(ModeCardTest, MiniDockWaveLiftsAndGrowsAboutTheBottomCentre) {
    // The rectangles are computed from the frame passed in, so the Dock can be checked without a
    // card and without painting.
    MiniDock dock(fake.workspace());
    dock.setItems({exampleApp("Mail")});
    const QRectF frame(0, 0, 135, 30);
    const QRectF rest = dock.iconRect(0, frame);
    EXPECT_DOUBLE_EQ(rest.width(), 20);
    EXPECT_DOUBLE_EQ(rest.right(), 135) << "short Docks sit at the trailing edge";

    dock.setHover(true);
    // Jumps to the end of the wave; without it the rectangle would be read part way through the
    // animation.
    dock.finish();
    const QRectF risen = dock.iconRect(0, frame);
    // The icon rests from 115 to 135 with its centre at 125. Grown to 23.2 about that centre it
    // spans 113.4 to 136.6, so a risen icon reaches 1.6 past the frame.
    EXPECT_NEAR(risen.width(), 20 * 1.16, 1e-9);
    EXPECT_NEAR(risen.bottom(), rest.bottom() - 3, 1e-9);
    EXPECT_NEAR(risen.center().x(), rest.center().x(), 1e-9);

    dock.setHover(false);
    dock.finish();
    EXPECT_EQ(dock.iconRect(0, frame), rest);
}

TEST_F(ModeCardTest, MiniDockBadgeTakesTheSixthPlace) {
    MiniDock dock(fake.workspace());
    QList<DockItem> items;
    for (int i = 0; i < 8; ++i)
        items.append(exampleApp(QString::number(i)));
    // Eight items do not fit six places, so five are shown as icons and the badge stands for the
    // other 8 - 5 = 3. Six places of 20 take 120 of the 135, leaving 15 for the five gaps.
    dock.setItems(items);
    const QRectF frame(0, 0, 135, 30);
    EXPECT_EQ(dock.layout().icons.size(), 5);
    EXPECT_EQ(dock.layout().badgeText(), "+3");
    EXPECT_DOUBLE_EQ(dock.slotRect(0, frame).left(), 0) << "six places fill the strip";
    EXPECT_DOUBLE_EQ(dock.badgeRect(frame).right(), 135);

    // With the badge counted, the middle of the six places falls between icons 2 and 3, so neither
    // rises above the other. Counted over five icons alone, the middle would be icon 2 and it
    // would stand higher than icon 3.
    dock.setHover(true);
    dock.finish();
    // The badge counts in the wave but does not move; the icons beside the middle rise most.
    EXPECT_GT(dock.iconRect(2, frame).top(), dock.iconRect(3, frame).top() - 1e-9);
    // Y grows downwards, so a smaller top means a higher icon.
    EXPECT_LT(dock.iconRect(2, frame).top(), dock.iconRect(0, frame).top());
}

TEST_F(ModeCardTest, Shots) {
    const QString folder = widget_testing::shotsFolder();
    // The cache is shared beyond this test, so icons looked up earlier under the same names could
    // otherwise appear in place of the samples registered here.
    AppCatalog::iconCache().clear();
    QList<DockItem> many;
    for (int i = 0; i < 9; ++i) {
        many.append(exampleApp(QString::number(i)));
        const QString bundle = "/icons/" + QString::number(i) + ".app";
        // An icon is found in two steps, from identifier to bundle path and from bundle path to
        // image, so both entries are needed. Hues run from 0 to 320 in steps of 40, which keeps
        // the nine icons distinct.
        fake.workspace().applications.insert("com.example." + QString::number(i), bundle);
        fake.workspace().icons.insert(bundle,
                                      MenuPanelFixture::sampleIcon(QColor::fromHsv(i * 40, 160, 230)));
    }
    for (const QString name : {"Mail", "Safari"}) {
        fake.workspace().applications.insert("com.example." + name, "/icons/" + name + ".app");
        fake.workspace().icons.insert(
            "/icons/" + name + ".app",
            MenuPanelFixture::sampleIcon(name == "Mail" ? QColor(64, 156, 255) : QColor(48, 200, 140)));
    }
    struct Row {
        const char* file;
        ModeCard::Content content;
        bool forceHover;
    };
    ModeCard::Content crowded = content();
    crowded.items = many;
    crowded.shortcut.clear();
    const Row rows[] = {
        {"mode-card-resting.png", content(), false},     {"mode-card-hovered.png", content(), true},
        {"mode-card-active.png", content(true), false},  {"mode-card-busy.png", content(false, true), false},
        {"mode-card-crowded-no-key.png", crowded, true},
    };
    for (const Row& row : rows) {
        auto c = card(row.content, row.forceHover);
        c->setPalette(Theme::darkPalette());
        widget_testing::settle(*c);
        // Rendered at twice the size over the backdrop colour, so the translucent glass is seen
        // against a ground. The pictures are not compared with anything; the test checks only that
        // each one is saved.
        const QImage image = widget_testing::render(*c, 2, Theme::backdropBase);
        EXPECT_TRUE(image.save(folder + "/" + row.file)) << row.file;
    }
    // Drops the sample icons so that later tests do not pick them up.
    AppCatalog::iconCache().clear();
}
