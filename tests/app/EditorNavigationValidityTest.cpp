/*
 * Checks the rules in EditorRootRules that keep the editor's selection valid, as plain functions
 * without a window. For one section and one list of modes, validatedSection says where to move, if
 * anywhere, and detailFor says which screen to show. A last test covers the list of mode ids.
 */
#include "app/EditorRoot.h"

#include <gtest/gtest.h>

using EditorRootRules::Detail;

namespace {

// Each call makes a new id, so modes are told apart by id and never by name.
DockMode mode(const QString& name) {
    DockMode m;
    m.id = QUuid::createUuid();
    m.name = name;
    return m;
}

} // namespace

TEST(EditorNavigationValidityTest, AModeSelectionMovesOnlyWhenItsModeIsNotStored) {
    const QList<DockMode> modes{mode("A"), mode("B")};
    const QUuid gone = QUuid::createUuid();
    // An empty moved means that the section stays. The detail is worked out from the section
    // before any move, so a deleted mode gives emptyModes even while other modes are stored.
    const struct {
        const char* name;
        EditorSection section;
        QList<DockMode> modes;
        std::optional<EditorSection> moved;
        Detail detail; // what the root shows before validation
    } rows[] = {
        {"a stored mode stays", EditorSection::mode(modes[1].id), modes, std::nullopt, Detail::modeEditor},
        {"a deleted mode goes to the first", EditorSection::mode(gone), modes,
         EditorSection::mode(modes[0].id), Detail::emptyModes},
        {"no mode chosen, with modes", EditorSection::mode(), modes, EditorSection::mode(modes[0].id),
         Detail::emptyModes},
        {"a deleted mode, none left",
         EditorSection::mode(gone),
         {},
         EditorSection::mode(),
         Detail::emptyModes},
        {"no mode chosen and none stored stays", EditorSection::mode(), {}, std::nullopt, Detail::emptyModes},
        {"home without modes", EditorSection::home(), {}, std::nullopt, Detail::home},
        {"the Default", EditorSection::defaultDock(), {}, std::nullopt, Detail::defaultDock},
        {"tricks", EditorSection::tweaks(), modes, std::nullopt, Detail::tweaks},
        {"settings without modes", EditorSection::settings(), {}, std::nullopt, Detail::settings},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(EditorRootRules::validatedSection(row.section, row.modes), row.moved) << row.name;
        EXPECT_EQ(EditorRootRules::detailFor(row.section, row.modes), row.detail) << row.name;
    }
}

TEST(EditorNavigationValidityTest, TheModeIdListFollowsStoreOrder) {
    const QList<DockMode> modes{mode("A"), mode("B")};
    // The parentheses around the list keep the macro from splitting it at its comma.
    EXPECT_EQ(EditorRootRules::modeIDs(modes), (QList<QUuid>{modes[0].id, modes[1].id}));
    DockMode renamed = modes[0];
    renamed.name = "Z";
    EXPECT_EQ(EditorRootRules::modeIDs({renamed, modes[1]}), EditorRootRules::modeIDs(modes))
        << "a rename leaves the list alone, so no validation runs";
}
