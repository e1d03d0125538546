/*
 * Walks one EditorNavigation through a table of sections and checks after each step that it holds
 * the section just set, and that sectionChanged fires only when that section differs from the one
 * before.
 */
#include "services/EditorNavigation.h"

#include <QUuid>
#include <gtest/gtest.h>

TEST(EditorNavigationTest, StartsHomeAndAnnouncesOnlyADifferentSection) {
    EditorNavigation navigation;
    EXPECT_EQ(navigation.section(), EditorSection::home());
    int changes = 0;
    QObject::connect(&navigation, &EditorNavigation::sectionChanged, [&] { ++changes; });

    const QUuid id = QUuid::createUuid();
    // The counts are cumulative. Setting mode(id) a second time leaves 1, while mode() without an
    // id raises it to 2.
    const struct {
        EditorSection section;
        int changes; // announced so far
    } steps[] = {
        {EditorSection::home(), 0},     {EditorSection::mode(id), 1},
        {EditorSection::mode(id), 1},   {EditorSection::mode(), 2},
        {EditorSection::mode(), 2},     {EditorSection::mode(QUuid::createUuid()), 3},
        {EditorSection::settings(), 4}, {EditorSection::settings(), 4},
    };
    int index = 0;
    for (const auto& step : steps) {
        navigation.setSection(step.section);
        EXPECT_EQ(navigation.section(), step.section) << "step " << index;
        EXPECT_EQ(changes, step.changes) << "step " << index;
        ++index;
    }
}
