/*
 * Compares pairs of sections from a table and checks that equality depends on both the kind and
 * the mode id, and that equal sections hash alike.
 */
#include "services/EditorSection.h"

#include <gtest/gtest.h>

TEST(EditorSectionTest, EqualityAndHashFollowKindAndModeID) {
    const QUuid id = QUuid::createUuid();
    struct Row {
        const char* name;
        EditorSection a;
        EditorSection b;
        bool equal;
    };
    const Row rows[] = {
        {"same plain section", EditorSection::tweaks(), EditorSection::tweaks(), true},
        {"different plain sections", EditorSection::home(), EditorSection::settings(), false},
        {"mode with the same id", EditorSection::mode(id), EditorSection::mode(id), true},
        {"mode without ids", EditorSection::mode(), EditorSection::mode(), true},
        {"mode with and without id", EditorSection::mode(id), EditorSection::mode(), false},
        {"mode with different ids", EditorSection::mode(id), EditorSection::mode(QUuid::createUuid()), false},
        {"mode and home", EditorSection::mode(), EditorSection::home(), false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.a == row.b, row.equal) << row.name;
        // Hashes are compared for equal pairs only: unequal sections may collide, so a matching
        // hash there would prove nothing. Two separate mode() values are equal and so must share a
        // hash.
        if (row.equal) {
            EXPECT_EQ(qHash(row.a), qHash(row.b)) << row.name;
        }
    }
}
