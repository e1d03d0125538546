// What the home screen shows and where its cards lead, from the model values alone.
#include "screens/HomeScreen.h"
#include "engine/DockTweaks.h"
#include "engine/ModeTint.h"
#include "look/Theme.h"
#include "screens/VersionLine.h"

#include <gtest/gtest.h>

using HomeScreen::Inputs;

namespace {

// Each item gets its own id, and only applications get a bundle identifier; spacers leave it
// unset.
DockItem item(DockItem::Kind kind) {
    DockItem i;
    i.id = QUuid::createUuid();
    i.kind = kind;
    if (kind == DockItem::Kind::app) i.bundleID = "com.example.app";
    return i;
}

// Symbol and tint are the same for every mode, so the tests can compare them with constants. The
// ids are random, which means that a test must keep the mode it made in order to name its id
// later.
DockMode mode(const QString& name, QList<DockItem> items = {}) {
    DockMode m;
    m.id = QUuid::createUuid();
    m.name = name;
    m.symbol = "music.note";
    m.tint = ModeTint::citrus;
    m.items = std::move(items);
    return m;
}

// Names count from 1 while the list counts from 0. Since the Default takes tile 0, "Modo 3" sits
// at modes[2] and at tiles[3].
QList<DockMode> modes(int count) {
    QList<DockMode> list;
    for (int i = 0; i < count; ++i)
        list.append(mode(QString("Modo %1").arg(i + 1)));
    return list;
}

} // namespace

TEST(HomeScreenTiles, TheDefaultComesFirstThenEveryModeWithItsKeyUpToNine) {
    Inputs inputs;
    // Eleven modes go two past the last digit key, so the limit is tested on both sides: tile 9
    // has the key "9", tiles 10 and 11 have none.
    inputs.modes = modes(11);
    const QList<HomeScreen::Tile> tiles = HomeScreen::tiles(inputs);
    ASSERT_EQ(tiles.size(), 12);
    EXPECT_EQ(tiles[0].title, "Default");
    EXPECT_EQ(tiles[0].subtitle, "Tu Dock de siempre");
    EXPECT_EQ(tiles[0].shortcut, "0");
    EXPECT_FALSE(tiles[0].target);
    // The extra parentheses keep the comma between the braces from splitting the macro's argument
    // in two.
    EXPECT_EQ(tiles[0].tint, (QList<QColor>{Theme::lavender, Theme::deepViolet}));
    for (int i = 1; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i].target, inputs.modes[i - 1].id) << i;
        EXPECT_EQ(tiles[i].title, inputs.modes[i - 1].name) << i;
        EXPECT_EQ(tiles[i].shortcut, i <= 9 ? QString::number(i) : QString()) << i;
        EXPECT_EQ(tiles[i].tint, ModeTints::colors(ModeTint::citrus)) << i;
        EXPECT_EQ(tiles[i].glyph.symbol, "music.note") << i;
    }
    EXPECT_EQ(HomeScreen::tiles({}).size(), 1) << "no modes: only the Default before the new-mode tile";
}

TEST(HomeScreenTiles, SubtitleCountsApplicationsOnly) {
    Inputs inputs;
    // The first mode has three items but one application, so a count of all items would give 3
    // instead of 1. The second has no items at all and still gets a subtitle.
    inputs.modes = {mode("Uno", {item(DockItem::Kind::spacer), item(DockItem::Kind::app),
                                 item(DockItem::Kind::smallSpacer)}),
                    mode("Vacío"), mode("Dos", {item(DockItem::Kind::app), item(DockItem::Kind::app)})};
    const QList<HomeScreen::Tile> tiles = HomeScreen::tiles(inputs);
    EXPECT_EQ(tiles[1].subtitle, "1 apps");
    EXPECT_EQ(tiles[2].subtitle, "0 apps");
    EXPECT_EQ(tiles[3].subtitle, "2 apps");
}

TEST(HomeScreenTiles, ExactlyTheLayoutInTheDockIsActiveAndEveryTileIsBusyDuringASwitch) {
    // Built once and shared by the rows and the inputs, because another call to modes() would
    // create other ids and the active one would match nothing.
    const QList<DockMode> three = modes(3);
    struct Row {
        const char* name;
        // No value stands for the Default being in the Dock. An id that matches no mode is a
        // different case: it leaves every tile inactive and does not fall back to the Default.
        std::optional<QUuid> active;
        QList<bool> actives;
    };
    const QList<Row> rows{
        {"the Default", std::nullopt, {true, false, false, false}},
        {"the second mode", three[1].id, {false, false, true, false}},
        {"a mode no longer listed", QUuid::createUuid(), {false, false, false, false}},
    };
    for (const Row& row : rows)
        for (bool swerling : {false, true}) {
            const QList<HomeScreen::Tile> tiles = HomeScreen::tiles({three, row.active, {}, swerling, 0});
            for (int i = 0; i < tiles.size(); ++i) {
                EXPECT_EQ(tiles[i].active, row.actives[i]) << row.name << ", tile " << i;
                // Every tile is busy, the active one included, so nothing can start a second
                // switch from the tiles meanwhile.
                EXPECT_EQ(tiles[i].busy, swerling) << row.name << ", tile " << i;
            }
        }
}

TEST(HomeScreenGlances, ValuesLabelsAndWhereEachCardLeads) {
    const QList<DockMode> three = modes(3);
    const QUuid stale = QUuid::createUuid();
    struct Row {
        const char* name;
        Inputs inputs;
        QString modeCount, modeLabel;
        // An empty value means that the loop skips this check for the row, not that the card leads
        // nowhere. The "one mode" row needs this, since its mode is created inside the row and its
        // id cannot be named there.
        std::optional<EditorSection> first, second;
    };
    // The first two cards differ only when a listed mode is active: with the third active, the
    // first card leads to three[2] and the second still to three[0]. In the Default, or with a
    // stale id, both lead to the first mode, and without modes to a mode section that carries no
    // id.
    const QList<Row> rows{
        {"no modes",
         {{}, std::nullopt, {}, false, 40},
         "0",
         "modos",
         EditorSection::mode(),
         EditorSection::mode()},
        {"no modes, stale active id",
         {{}, stale, {}, false, 40},
         "0",
         "modos",
         EditorSection::mode(),
         EditorSection::mode()},
        {"three, stale active id",
         {three, stale, {}, false, 40},
         "3",
         "modos",
         EditorSection::mode(three[0].id),
         EditorSection::mode(three[0].id)},
        {"one mode", {modes(1), std::nullopt, {}, false, 40}, "1", "modo", std::nullopt, std::nullopt},
        {"three, in the Default",
         {three, std::nullopt, {}, false, 40},
         "3",
         "modos",
         EditorSection::mode(three[0].id),
         EditorSection::mode(three[0].id)},
        {"three, the last active",
         {three, three[2].id, {}, false, 40},
         "3",
         "modos",
         EditorSection::mode(three[2].id),
         EditorSection::mode(three[0].id)},
    };
    for (const Row& row : rows) {
        const QList<HomeScreen::Glance> cards = HomeScreen::glances(row.inputs);
        // An assertion that stops the test, because the lines below index up to cards[3].
        ASSERT_EQ(cards.size(), 4) << row.name;
        EXPECT_EQ(cards[0].value, "40") << row.name;
        EXPECT_EQ(cards[0].label, "apps en tu Mac") << row.name;
        EXPECT_EQ(cards[1].value, row.modeCount) << row.name;
        EXPECT_EQ(cards[1].label, row.modeLabel) << row.name;
        if (row.first) {
            EXPECT_EQ(cards[0].section, row.first) << row.name;
        }
        if (row.second) {
            EXPECT_EQ(cards[1].section, row.second) << row.name;
        }
        // The escape is an en dash, so the expected text is the key range 0–9 and not one with a
        // hyphen.
        EXPECT_EQ(cards[2].value, QString::fromUtf8("0\u20139")) << row.name;
        EXPECT_FALSE(cards[2].section) << row.name << ": the key card does nothing";
        EXPECT_EQ(cards[3].value, "12") << row.name;
        EXPECT_EQ(cards[3].section, EditorSection::tweaks()) << row.name;
    }
    // One mode: both cards lead to it.
    const Inputs one{modes(1), std::nullopt, {}, false, 0};
    // The inputs are held in a variable so that the expected id comes from the very mode handed to
    // glances().
    EXPECT_EQ(HomeScreen::glances(one)[0].section, EditorSection::mode(one.modes[0].id));
    EXPECT_EQ(HomeScreen::glances(one)[1].section, EditorSection::mode(one.modes[0].id));
}

TEST(HomeScreenFooter, VersionLineKeepsNameAndCreditWithoutAVersion) {
    // The credit is read from VersionLine itself, so this pins how the parts are put together and
    // not the wording of the credit.
    EXPECT_EQ(VersionLine::text(QStringLiteral("2.1")), "Quorvane 2.1 · Hecho por " + VersionLine::credit);
    EXPECT_EQ(VersionLine::text(QStringLiteral("")), "Quorvane  · Hecho por " + VersionLine::credit);
}
