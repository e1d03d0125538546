/*
 * Checks the rules behind the editor's sidebar: card texts and shortcuts, active marks, which row
 * stands for which section, drag and drop of modes, the section shown after a deletion, and the
 * card naming the current dock. Most tests walk a table of named cases and print the case's name
 * on failure, so a new case is usually one more row. Modes get random ids, so expectations refer
 * to the ids in the list just built. The reorder test goes one step further and replays the
 * returned move on a list of names, which ties the numbers to the order a user would see.
 */
#include "editor/SidebarRules.h"
#include "engine/ModeCardList.h"
#include "look/Theme.h"

#include <gtest/gtest.h>

namespace rules = SidebarRules;

namespace {

// Each call draws a new id, so two modes with the same name are still different modes. Keep the
// returned value when its id is needed later; a second call with equal arguments will not match
// it.
DockMode mode(const QString& name, ModeTint tint = ModeTint::aurora) {
    DockMode m;
    m.id = QUuid::createUuid();
    m.name = name;
    m.symbol = "briefcase.fill";
    m.tint = tint;
    return m;
}

// Sets just an id and a kind, which is enough for counting: an item is told apart as app or spacer
// by its kind.
DockItem item(DockItem::Kind kind) {
    DockItem i;
    i.id = QUuid::createUuid();
    i.kind = kind;
    return i;
}

} // namespace

TEST(SidebarRulesTest, CountsAndKeys) {
    EXPECT_EQ(ModeCardList::appCountText(0), "0 apps");
    EXPECT_EQ(ModeCardList::appCountText(1), "1 apps") << "no singular form";
    EXPECT_EQ(ModeCardList::appCountText(12), "12 apps");

    // Two apps among four items, with both spacer kinds present, so counting all the items would
    // give 4 and missing one spacer kind would give 3.
    const QList<DockItem> defaultItems{item(DockItem::Kind::app), item(DockItem::Kind::spacer),
                                       item(DockItem::Kind::app), item(DockItem::Kind::smallSpacer)};
    EXPECT_EQ(rules::defaultAppCount(defaultItems), 2) << "spacers do not count";
    EXPECT_EQ(rules::defaultAppCount({}), 0);

    // The shortcut is the mode index plus one while that is a single digit: index 8 gives "9", and
    // from index 9 on the text is empty. Both sides of that edge are listed.
    const struct {
        qsizetype index;
        const char* key;
    } keys[] = {{0, "1"}, {1, "2"}, {8, "9"}, {9, ""}, {10, ""}, {42, ""}};
    // The Default's card comes before the modes'.
    const QList<ModeCardRow> cards =
        ModeCardList{QList<DockMode>(43, mode("M")), std::nullopt, {}, false}.rows();
    // The Default's card takes position 0, so mode index 8 is read at position 9. The list holds
    // 43 modes because the largest index tried is 42, read at position 43.
    for (const auto& k : keys)
        EXPECT_EQ(cards.at(k.index + 1).shortcut, QString(k.key)) << "mode index " << k.index;
}

TEST(SidebarRulesTest, ActiveMarks) {
    const QUuid id = QUuid::createUuid();
    const QUuid other = QUuid::createUuid();
    // One optional id drives both marks: no id means the Default is active. An id that matches
    // nothing marks neither, so an unknown id does not fall back to the Default here, unlike in
    // the now card below.
    const struct {
        const char* name;
        std::optional<QUuid> active;
        bool defaultActive;
        bool modeActive;
    } rows[] = {
        {"the Default", std::nullopt, true, false},
        {"this mode", id, false, true},
        {"an id of no row: nothing marked", other, false, false},
    };
    for (const auto& row : rows) {
        // The list is built without modes, so its first row is the Default's card; the mark of a
        // mode is asked separately from isModeActive.
        const ModeCardList list{{}, row.active, {}, false};
        EXPECT_EQ(list.rows().first().active, row.defaultActive) << row.name;
        EXPECT_EQ(rules::isModeActive(row.active, id), row.modeActive) << row.name;
    }
}

TEST(SidebarRulesTest, TheSelectedRowIsTheOneOfTheSection) {
    const QList<DockMode> modes{mode("A"), mode("B")};
    const QList<EditorSection> rows = rules::rowSections(modes);
    // Home, the Default, two modes, tweaks and settings make six. The size is asserted first
    // because the row numbers in the table below, such as 4 for tweaks, hold just for two modes.
    ASSERT_EQ(rows.size(), 6);
    const struct {
        const char* name;
        EditorSection section;
        std::optional<qsizetype> row;
    } cases[] = {
        {"home", EditorSection::home(), 0},
        {"the Default", EditorSection::defaultDock(), 1},
        {"the first mode", EditorSection::mode(modes[0].id), 2},
        {"the second mode", EditorSection::mode(modes[1].id), 3},
        {"tricks", EditorSection::tweaks(), 4},
        {"settings", EditorSection::settings(), 5},
        {"modes without an id", EditorSection::mode(), std::nullopt},
        {"a mode not listed", EditorSection::mode(QUuid::createUuid()), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules::selectedRow(rows, c.section), c.row) << c.name;

    // With no modes the four fixed sections remain, in the same order and with nothing between the
    // Default and tweaks.
    EXPECT_EQ(rules::rowSections({}),
              (QList<EditorSection>{EditorSection::home(), EditorSection::defaultDock(),
                                    EditorSection::tweaks(), EditorSection::settings()}));
}

TEST(SidebarRulesTest, ADroppedRowTakesThePlaceOfTheRowUnderIt) {
    const QList<DockMode> modes{mode("M1"), mode("M2"), mode("M3"), mode("M4")};
    QList<QUuid> ids;
    for (const DockMode& m : modes)
        ids.append(m.id);
    const auto text = [&](int i) { return QStringList{rules::dragText(ids[i])}; };
    // Replays a move on the names so that the table can state the visible order. The destination
    // counts positions before the mode is taken out, so a move down must be lowered by one: for
    // {0, 3}, removing M1 leaves M2,M3,M4, and inserting at 2 gives M2,M3,M1,M4.
    const auto names = [&](const rules::ModeMove& move) {
        // A list move, as the store does it: the mode goes before the one at the destination.
        QStringList order;
        for (const DockMode& m : modes)
            order.append(m.name);
        const QString moved = order.takeAt(move.from);
        order.insert(move.destination > move.from ? move.destination - 1 : move.destination, moved);
        return order.join(",");
    };

    // Dropping downwards puts the mode after its target and dropping upwards puts it before: M1
    // onto M3 (index 2) gives destination 3, while M3 onto M1 (index 0) gives 0. Without the extra
    // one, M1 onto M4 could not reach the end. Cases without a move have an empty order, which is
    // not compared.
    const struct {
        const char* name;
        QStringList texts;
        QUuid target;
        std::optional<rules::ModeMove> move;
        const char* order;
    } rows[] = {
        {"M1 onto M3", text(0), ids[2], rules::ModeMove{0, 3}, "M2,M3,M1,M4"},
        {"M3 onto M1", text(2), ids[0], rules::ModeMove{2, 0}, "M3,M1,M2,M4"},
        {"M1 onto M4, the last", text(0), ids[3], rules::ModeMove{0, 4}, "M2,M3,M4,M1"},
        {"M4 onto M3", text(3), ids[2], rules::ModeMove{3, 2}, "M1,M2,M4,M3"},
        {"lower-case id",
         {ids[1].toString(QUuid::WithoutBraces).toLower()},
         ids[0],
         rules::ModeMove{1, 0},
         "M2,M1,M3,M4"},
        {"only the first text counts",
         {rules::dragText(ids[1]), rules::dragText(ids[3])},
         ids[0],
         rules::ModeMove{1, 0},
         "M2,M1,M3,M4"},
        {"M2 onto itself", text(1), ids[1], std::nullopt, ""},
        {"no text", {}, ids[0], std::nullopt, ""},
        {"not a UUID", {"Trabajo"}, ids[0], std::nullopt, ""},
        {"a UUID in braces", {ids[1].toString()}, ids[0], std::nullopt, ""},
        {"the first text is no UUID", {"x", rules::dragText(ids[1])}, ids[0], std::nullopt, ""},
        {"an id of no mode", {rules::dragText(QUuid::createUuid())}, ids[0], std::nullopt, ""},
        {"onto a mode no longer stored", text(1), QUuid::createUuid(), std::nullopt, ""},
    };
    for (const auto& row : rows) {
        const std::optional<rules::ModeMove> move = rules::reorder(row.texts, row.target, ids);
        EXPECT_EQ(move, row.move) << row.name;
        // Both sides are tested before dereferencing; a mismatch between them has already been
        // reported by the line above.
        if (move && row.move) {
            EXPECT_EQ(names(*move).toStdString(), row.order) << row.name;
        }
    }
}

TEST(SidebarRulesTest, DragTextIsTheStandardFormOfTheId) {
    const QUuid id = QUuid::createUuid();
    const QString text = rules::dragText(id);
    // 32 hexadecimal digits and 4 hyphens make 36 characters; the braces QUuid adds by default
    // would make 38, and droppedID is expected to read this form back to the same id.
    EXPECT_EQ(text.size(), 36);
    EXPECT_FALSE(text.contains('{'));
    EXPECT_EQ(text, text.toUpper());
    EXPECT_EQ(rules::droppedID({text}), id);
}

TEST(SidebarRulesTest, AfterADeletionTheFirstModeLeftIsShown) {
    // With no mode left the section is still a mode section, but one without an id, which selects
    // no row in the sidebar.
    EXPECT_EQ(rules::sectionAfterDelete({}), EditorSection::mode());
    const QList<DockMode> left{mode("B"), mode("C")};
    EXPECT_EQ(rules::sectionAfterDelete(left), EditorSection::mode(left[0].id));
}

TEST(SidebarRulesTest, TheNowCardNamesWhatTheDockShows) {
    // The active mode is placed second, so a card that simply took the first mode would show
    // "Otro" and fail.
    const DockMode work = mode("Trabajo", ModeTint::ember);
    const QList<DockMode> modes{mode("Otro"), work};
    const QList<QColor> ember = ModeTints::colors(ModeTint::ember);
    const rules::NowCardContent defaultCard{
        "Default", {Theme::lavender, Theme::deepViolet}, EditorSection::defaultDock()};
    const struct {
        const char* name;
        std::optional<QUuid> active;
        rules::NowCardContent card;
    } rows[] = {
        {"a mode", work.id, {"Trabajo", {ember[0], ember[1]}, EditorSection::mode(work.id)}},
        {"the Default", std::nullopt, defaultCard},
        {"an id of a deleted mode reads as the Default", QUuid::createUuid(), defaultCard},
    };
    for (const auto& row : rows)
        EXPECT_EQ(rules::nowCard(row.active, modes), row.card) << row.name;
}
