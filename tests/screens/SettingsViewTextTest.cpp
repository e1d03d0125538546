/*
 * Checks that the version line prints a version only when the variant holds text; a missing,
 * numeric or date value leaves nothing between the two spaces, even though QVariant could turn a
 * number or date into a string.
 */
#include "screens/VersionLine.h"

#include <QDate>
#include <gtest/gtest.h>

TEST(SettingsView, VersionLineTakesOnlyATextVersion) {
    const struct {
        const char* name;
        QVariant version;
        const char* line;
    } rows[] = {
        {"text", QVariant(QStringLiteral("1.4.2")), "Quorvane 1.4.2 · Hecho por el equipo de Quorvane"},
        {"missing", QVariant(), "Quorvane  · Hecho por el equipo de Quorvane"},
        {"a number", QVariant(14), "Quorvane  · Hecho por el equipo de Quorvane"},
        {"a date", QVariant(QDate(2026, 1, 1)), "Quorvane  · Hecho por el equipo de Quorvane"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(VersionLine::text(row.version), QString::fromUtf8(row.line)) << row.name;
}
