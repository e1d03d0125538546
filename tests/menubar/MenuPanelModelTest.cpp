// The panel's cards, texts, keys and mini Dock, from plain values.

#include "menubar/MenuPanelModel.h"

#include "support/FakeDock.h"
#include "support/FakePlatform.h"

#include <QtMath>
#include <gtest/gtest.h>

using namespace MenuPanelModel;

namespace {

using testing_support::exampleApp;

// Spacers sit in a mode's items beside its apps but must not be counted as apps, which several
// tests below rely on.
DockItem spacer(DockItem::Kind kind = DockItem::Kind::spacer) {
    DockItem item;
    item.kind = kind;
    return item;
}

// The names are the positions "0", "1", "2" and so on, so a test can tell from a name whether
// order was kept.
QList<DockItem> apps(int count) {
    QList<DockItem> items;
    for (int i = 0; i < count; ++i)
        items.append(exampleApp(QString::number(i)));
    return items;
}

// Every call makes a fresh id, so two modes with the same name are still different modes.
DockMode mode(const QString& name, QList<DockItem> items = {}, ModeTint tint = ModeTint::ember) {
    return {QUuid::createUuid(), name, "briefcase.fill", tint, std::move(items)};
}

// The mode at index i holds i apps: modes(11) runs from "Modo 1" with none to "Modo 11" with ten.
QList<DockMode> modes(int count) {
    QList<DockMode> list;
    for (int i = 0; i < count; ++i)
        list.append(mode("Modo " + QString::number(i + 1), apps(i)));
    return list;
}

// This helper and the three after it pull one field out of a list of cards, so that a whole column
// is compared at once and a failure prints all of it.
QStringList titles(const QList<Card>& cards) {
    QStringList list;
    for (const Card& card : cards)
        list.append(card.title);
    return list;
}
QStringList subtitles(const QList<Card>& cards) {
    QStringList list;
    for (const Card& card : cards)
        list.append(card.subtitle);
    return list;
}
QStringList shortcuts(const QList<Card>& cards) {
    QStringList list;
    for (const Card& card : cards)
        list.append(card.shortcut);
    return list;
}
QList<bool> activeFlags(const QList<Card>& cards) {
    QList<bool> list;
    for (const Card& card : cards)
        list.append(card.active);
    return list;
}

} // namespace

TEST(MenuPanelModelTest, CardsFollowTheStore) {
    // Four items, two of them spacers, so the subtitle expected below is "2 apps" and not "4
    // apps".
    const DockMode trabajo = mode(
        "Trabajo", {exampleApp("Mail"), spacer(), exampleApp("Safari"), spacer(DockItem::Kind::smallSpacer)});
    const DockMode vacio = mode("Vacío");
    const DockMode juego = mode("Juego", apps(3), ModeTint::lagoon);
    const QList<DockMode> three{trabajo, vacio, juego};

    struct Row {
        const char* name;
        // The values are given in order: the modes, the active id, the Default's items, whether
        // quitting restores the Default, and whether a switch runs.
        Inputs inputs;
        QStringList titles;
        QStringList subtitles;
        QList<bool> active;
        QStringList shortcuts;
    };
    // The last row separates "no active id" from "an id that matches nothing". In the first case
    // the Default card is active; in the second no card is, as the Dock is then not known to be in
    // the Default.
    const Row rows[] = {
        {"no modes, in the Default",
         {{}, std::nullopt, apps(2), true, false},
         {"Default"},
         {"Tu Dock de siempre"},
         {true},
         {"0"}},
        {"three modes, the first active",
         {three, trabajo.id, {}, true, false},
         {"Default", "Trabajo", "Vacío", "Juego"},
         {"Tu Dock de siempre", "2 apps", "0 apps", "3 apps"},
         {false, true, false, false},
         {"0", "1", "2", "3"}},
        {"an active id that names no mode",
         {three, QUuid::createUuid(), {}, true, false},
         {"Default", "Trabajo", "Vacío", "Juego"},
         {"Tu Dock de siempre", "2 apps", "0 apps", "3 apps"},
         {false, false, false, false},
         {"0", "1", "2", "3"}},
    };
    for (const Row& row : rows) {
        const QList<Card> list = cards(row.inputs);
        EXPECT_EQ(titles(list), row.titles) << row.name;
        EXPECT_EQ(subtitles(list), row.subtitles) << row.name;
        EXPECT_EQ(activeFlags(list), row.active) << row.name;
        EXPECT_EQ(shortcuts(list), row.shortcuts) << row.name;
        // Fatal, because first() must not be called on an empty list.
        ASSERT_FALSE(list.isEmpty()) << row.name;
        EXPECT_TRUE(list.first().isDefault()) << row.name;
        // A missing target is what stands for the Default; a card of a mode carries that mode's
        // id.
        EXPECT_FALSE(list.first().target.has_value()) << row.name;
        EXPECT_EQ(list.first().items, row.inputs.defaultItems) << row.name;
        // The Default takes place 0, so card i belongs to the mode at i - 1: card 3 is checked
        // against modes.at(2).
        for (qsizetype i = 1; i < list.size(); ++i) {
            const DockMode& source = row.inputs.modes.at(i - 1);
            EXPECT_EQ(list.at(i).target, source.id) << row.name << " card " << i;
            EXPECT_EQ(list.at(i).items, source.items) << row.name << " card " << i;
            EXPECT_EQ(list.at(i).tint, source.tint) << row.name << " card " << i;
            EXPECT_EQ(list.at(i).symbol, source.symbol) << row.name << " card " << i;
        }
    }
}

TEST(MenuPanelModelTest, OnlyTheFirstNineModesHaveKeys) {
    // Eleven modes give twelve cards. The Default takes "0", nine modes take "1" to "9", and the
    // last two get an empty shortcut instead of a two-digit one.
    const QList<Card> list = cards({modes(11), std::nullopt, {}, true, false});
    EXPECT_EQ(shortcuts(list), (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "", ""}));
}

TEST(MenuPanelModelTest, EveryCardIsBusyWhileASwitchRuns) {
    // The first mode is the active one, so the loop covers the Default, an active card and an
    // inactive card, and shows that busy does not depend on which is active.
    const QList<DockMode> two = modes(2);
    for (const bool busy : {false, true}) {
        for (const Card& card : cards({two, two.first().id, {}, true, busy}))
            EXPECT_EQ(card.busy, busy) << card.title.toStdString() << " busy " << busy;
    }
}

TEST(MenuPanelModelTest, FirstModeButtonOnlyInAnEmptyStore) {
    // Empty braces make inputs without modes; the Default card alone does not count as a mode.
    EXPECT_TRUE(showsFirstModeButton({}));
    EXPECT_FALSE(showsFirstModeButton({modes(1), std::nullopt, {}, true, false}));
}

TEST(MenuPanelModelTest, HeaderLabelAndQuitHelp) {
    const DockMode trabajo = mode("Trabajo");
    // The active mode is second in the list, so finding it by id gives "Trabajo" while taking the
    // first would give "Casa".
    const QList<DockMode> list{mode("Casa"), trabajo};
    const QString restores = "Tu Dock vuelve al Default al salir";
    struct Row {
        const char* name;
        std::optional<QUuid> active;
        bool restoreOnQuit;
        QString stateLine;
        QString label;
        QString quitHelp;
    };
    // The texts and the quit help ask different questions. The state line and the label need an id
    // that finds a mode; the quit help needs an id of whatever kind, together with the restore
    // setting.
    const Row rows[] = {
        {"in the Default", std::nullopt, true, "Default", "Quorvane, Default", ""},
        {"a mode active", trabajo.id, true, "Modo Trabajo", "Quorvane, Trabajo", restores},
        {"a mode active, no return at quit", trabajo.id, false, "Modo Trabajo", "Quorvane, Trabajo", ""},
        // The Dock is not in the Default, so quitting puts it back although no card is active.
        {"an id that names no mode", QUuid::createUuid(), true, "Default", "Quorvane, Default", restores},
        {"an id that names no mode, no return", QUuid::createUuid(), false, "Default", "Quorvane, Default",
         ""},
    };
    for (const Row& row : rows) {
        const Inputs inputs{list, row.active, {}, row.restoreOnQuit, false};
        EXPECT_EQ(stateLine(inputs), row.stateLine) << row.name;
        EXPECT_EQ(menuBarLabelText(inputs), row.label) << row.name;
        EXPECT_EQ(quitHelp(inputs), row.quitHelp) << row.name;
    }
}

TEST(MenuPanelModelTest, DigitKeysPickCards) {
    // Twelve cards here and three in the next list, whose last index is 2, so that the digit 3
    // finds a card in one and none in the other.
    const QList<Card> eleven = cards({modes(11), std::nullopt, {}, true, false});
    const QList<Card> two = cards({modes(2), std::nullopt, {}, true, false});
    struct Row {
        const char* name;
        const QList<Card>* cards;
        int key;
        Qt::KeyboardModifiers modifiers;
        // Zero and no value must stay apart: 0 is the Default's card, while nullopt means the key
        // picks nothing.
        std::optional<qsizetype> card;
    };
    // The keypad modifier tells where a digit was typed and is let through. Ctrl, Shift and Alt
    // make it a different key combination, which must not start a switch.
    const Row rows[] = {
        {"0 is the Default", &eleven, Qt::Key_0, Qt::NoModifier, 0},
        {"1 is the first mode", &eleven, Qt::Key_1, Qt::NoModifier, 1},
        {"9 is the ninth mode", &eleven, Qt::Key_9, Qt::NoModifier, 9},
        {"keypad digits count", &eleven, Qt::Key_3, Qt::KeypadModifier, 3},
        {"a digit past the last mode", &two, Qt::Key_3, Qt::NoModifier, std::nullopt},
        {"a digit with Ctrl", &eleven, Qt::Key_1, Qt::ControlModifier, std::nullopt},
        {"a digit with Shift", &eleven, Qt::Key_1, Qt::ShiftModifier, std::nullopt},
        {"a digit with Alt", &eleven, Qt::Key_1, Qt::AltModifier, std::nullopt},
        {"a letter", &eleven, Qt::Key_A, Qt::NoModifier, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(cardForKey(*row.cards, row.key, row.modifiers), row.card) << row.name;
}

TEST(MenuPanelModelTest, QuitKeyIsCtrlQAlone) {
    struct Row {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool quits;
    };
    // The modifiers must match exactly. A test for the Ctrl flag alone would also accept
    // Ctrl+Shift+Q.
    const Row rows[] = {
        {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier, true},
        {"Q", Qt::Key_Q, Qt::NoModifier, false},
        {"Ctrl+Shift+Q", Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, false},
        {"Ctrl+W", Qt::Key_W, Qt::ControlModifier, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(isQuitKey(row.key, row.modifiers), row.quits) << row.name;
}

TEST(MenuPanelModelTest, MiniDockShowsSixAppsOrFiveAndABadge) {
    struct Row {
        const char* name;
        QList<DockItem> items;
        int icons;
        int hidden;
        QString badge;
    };
    // After the two inserts and the append the list has nine items: app 0, spacer, apps 1 and 2,
    // small spacer, apps 3 to 5, spacer. Applying the limit of six before dropping spacers would
    // wrongly show a badge.
    QList<DockItem> sixWithSpacers = apps(6);
    sixWithSpacers.insert(1, spacer());
    sixWithSpacers.insert(4, spacer(DockItem::Kind::smallSpacer));
    sixWithSpacers.append(spacer());
    // There are at most six slots. Six apps fill them; with seven the badge takes the sixth slot,
    // so five icons show and two are hidden. A badge therefore starts at "+2" and "+1" does not
    // occur.
    const Row rows[] = {
        {"empty", {}, 0, 0, ""},
        {"one app", apps(1), 1, 0, ""},
        {"six apps", apps(6), 6, 0, ""},
        {"seven apps", apps(7), 5, 2, "+2"},
        {"twelve apps", apps(12), 5, 7, "+7"},
        {"six apps among spacers", sixWithSpacers, 6, 0, ""},
        {"only spacers", {spacer(), spacer(DockItem::Kind::smallSpacer)}, 0, 0, ""},
    };
    for (const Row& row : rows) {
        const MiniDockLayout layout = miniDockLayout(row.items);
        EXPECT_EQ(layout.icons.size(), row.icons) << row.name;
        EXPECT_EQ(layout.hiddenCount, row.hidden) << row.name;
        EXPECT_EQ(layout.hasBadge(), row.hidden > 0) << row.name;
        // The badge takes a slot of its own: twelve apps give 5 + 1 = 6 slots, and an empty list
        // gives 0.
        EXPECT_EQ(layout.slotCount(), row.icons + (row.hidden > 0 ? 1 : 0)) << row.name;
        // Rows without a badge carry an empty text as filler, so it is not compared for them.
        if (layout.hasBadge()) {
            EXPECT_EQ(layout.badgeText(), row.badge) << row.name;
        }
        for (const DockItem& icon : layout.icons)
            EXPECT_EQ(icon.kind, DockItem::Kind::app) << row.name;
    }
}

TEST(MenuPanelModelTest, MiniDockKeepsTheFirstAppsInOrder) {
    // Nine apps with a spacer between "1" and "2". The spacer must neither take one of the five
    // places nor disturb the order, so the icons are "0" to "4".
    QList<DockItem> items = apps(9);
    items.insert(2, spacer());
    const MiniDockLayout layout = miniDockLayout(items);
    ASSERT_EQ(layout.icons.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(layout.icons.at(i).name, QString::number(i)) << "icon " << i;
}

TEST(MenuPanelModelTest, WaveArchesOverTheSlots) {
    struct Row {
        const char* name;
        int index;
        int slotCount;
        qreal amount;
    };
    // The expected values follow sin(π · (index + ½) / slots), the sine at the middle of each
    // slot. The first of six is at π · 0.5 / 6 = π / 12, and the middle of three at π · 1.5 / 3 =
    // π / 2, which gives 1. Zero slots count as one, which keeps the division defined.
    const Row rows[] = {
        {"a lone icon rises fully", 0, 1, 1.0},
        {"no slots counts as one", 0, 0, 1.0},
        {"first of two", 0, 2, qSin(M_PI / 4)},
        {"second of two", 1, 2, qSin(3 * M_PI / 4)},
        {"first of five and a badge", 0, 6, qSin(M_PI / 12)},
        {"middle of three", 1, 3, 1.0},
    };
    // Sines are rounded, so the comparison allows a tiny error instead of asking for equality.
    for (const Row& row : rows)
        EXPECT_NEAR(waveAmount(row.index, row.slotCount), row.amount, 1e-12) << row.name;
    // Slot i and slot 5 - i lie equally far from the middle of six, so they must rise alike.
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(waveAmount(i, 6), waveAmount(5 - i, 6), 1e-12) << "the wave is symmetric at " << i;
}
