// The list of layouts to pick from, from plain values.

#include "engine/ModeCardList.h"

#include <gtest/gtest.h>

namespace {

// Each call makes a new id, and an application's bundle identifier is built from it, so separately
// made applications differ. Other kinds leave the bundle identifier unset.
DockItem item(DockItem::Kind kind) {
    DockItem i;
    i.id = QUuid::createUuid();
    i.kind = kind;
    if (kind == DockItem::Kind::app) i.bundleID = "com.example." + i.id.toString(QUuid::WithoutBraces);
    return i;
}

// The id is new on each call, so modes with equal names are still told apart.
DockMode mode(const QString& name, QList<DockItem> items = {}, ModeTint tint = ModeTint::ember,
              const QString& symbol = "briefcase.fill") {
    return {QUuid::createUuid(), name, symbol, tint, std::move(items)};
}

QList<DockMode> modes(int count) {
    QList<DockMode> list;
    for (int i = 0; i < count; ++i)
        list.append(mode("Modo " + QString::number(i + 1)));
    return list;
}

// T appears only in the return type, so callers must name it; the member pointer is deduced.
// Comparing a whole column checks the values, their order and the number of rows at once.
template <typename T, typename Field> QList<T> column(const QList<ModeCardRow>& rows, Field field) {
    QList<T> list;
    for (const ModeCardRow& row : rows)
        list.append(row.*field);
    return list;
}

} // namespace

TEST(ModeCardListTest, TheDefaultComesFirstThenEachModeWithItsApplicationCount) {
    using Kind = DockItem::Kind;
    const QList<DockItem> defaults{item(Kind::app), item(Kind::spacer), item(Kind::app)};
    // One application between two spacers: a count of all items would give 3 instead of 1.
    const DockMode uno = mode("Uno", {item(Kind::spacer), item(Kind::app), item(Kind::smallSpacer)},
                              ModeTint::lagoon, "music.note");
    const DockMode vacio = mode("Vacío");
    // The list holds twelve copies of one item, same id included, so the expected "12 apps" also
    // shows that repeats are counted each time.
    const DockMode doce =
        mode("Doce", QList<DockItem>(12, item(Kind::app)), ModeTint::graphite, "gamecontroller");
    const ModeCardList list{{uno, vacio, doce}, std::nullopt, defaults, false};

    const QList<ModeCardRow> rows = list.rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(column<QString>(rows, &ModeCardRow::title),
              (QList<QString>{"Default", "Uno", "Vacío", "Doce"}));
    // One application is still "apps", and spacers are not applications.
    EXPECT_EQ(column<QString>(rows, &ModeCardRow::subtitle),
              (QList<QString>{"Tu Dock de siempre", "1 apps", "0 apps", "12 apps"}));

    const ModeCardRow& first = rows.first();
    EXPECT_TRUE(first.isDefault());
    EXPECT_FALSE(first.target);
    EXPECT_TRUE(first.symbol.isEmpty());
    EXPECT_EQ(first.items, defaults);
    // Card 0 is the Default, so card i belongs to mode i - 1: card 3 is "Doce", at index 2.
    const QList<DockMode> sources{uno, vacio, doce};
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const DockMode& source = sources.at(i - 1);
        EXPECT_FALSE(rows.at(i).isDefault()) << "card " << i;
        EXPECT_EQ(rows.at(i).target, source.id) << "card " << i;
        EXPECT_EQ(rows.at(i).symbol, source.symbol) << "card " << i;
        EXPECT_EQ(rows.at(i).tint, source.tint) << "card " << i;
        EXPECT_EQ(rows.at(i).items, source.items) << "card " << i;
    }
}

// Three modes give four cards. The second mode is therefore card 2, and an unknown id must not
// fall back to the Default.
TEST(ModeCardListTest, ExactlyTheLayoutInTheDockIsActiveAndEveryCardIsBusyDuringASwitch) {
    const QList<DockMode> three = modes(3);
    struct Case {
        const char* name;
        std::optional<QUuid> active;
        QList<bool> actives;
    };
    const Case cases[] = {
        {"in the Default", std::nullopt, {true, false, false, false}},
        {"the second mode", three.at(1).id, {false, false, true, false}},
        // Left by a deleted mode: the Dock is in neither the Default nor a listed mode.
        {"an id that names no mode", QUuid::createUuid(), {false, false, false, false}},
    };
    // Each case runs with the flag off and on, since being busy must not change which card is
    // active.
    for (const Case& c : cases)
        for (const bool swerling : {false, true}) {
            const QList<ModeCardRow> rows = ModeCardList{three, c.active, {}, swerling}.rows();
            EXPECT_EQ(column<bool>(rows, &ModeCardRow::active), c.actives) << c.name << ", busy " << swerling;
            // The parentheses ask for four copies of the flag; braces would list the elements
            // themselves.
            EXPECT_EQ(column<bool>(rows, &ModeCardRow::busy), QList<bool>(4, swerling))
                << c.name << ", busy " << swerling;
        }
}

// A list without modes still has the Default's card and its "0". Eleven modes give twelve cards,
// and the last two have an empty shortcut rather than a two-digit one.
TEST(ModeCardListTest, TheDefaultIsKeyedZeroAndOnlyTheFirstNineModesHaveKeys) {
    EXPECT_EQ(column<QString>(ModeCardList{}.rows(), &ModeCardRow::shortcut), QList<QString>{"0"});
    EXPECT_EQ(
        column<QString>(ModeCardList{modes(11), std::nullopt, {}, false}.rows(), &ModeCardRow::shortcut),
        (QList<QString>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "", ""}));
}
