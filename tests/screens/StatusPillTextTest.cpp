// The status pill's words, colour and time suffix, from the model values alone.
#include "engine/ModeTint.h"
#include "look/Theme.h"
#include "screens/StatusPill.h"

#include <gtest/gtest.h>

using PillRun = StatusPillText::Run;

namespace {

// Gives the mode a fresh random id on each call, so an expectation can rest only on the name and
// tint passed in.
DockMode mode(const QString& name, ModeTint tint) {
    DockMode m;
    m.id = QUuid::createUuid();
    m.name = name;
    m.tint = tint;
    return m;
}

} // namespace

// The words follow both inputs, while the colour follows the active mode alone. During a switch
// the text loses the mode's name, yet with ember active the colour is still ember's first one;
// without a mode it is lilac in both states.
TEST(StatusPillText, LineAndColourFollowTheSwitchAndTheActiveMode) {
    const DockMode ember = mode("Trabajo", ModeTint::ember);
    struct Row {
        const char* name;
        bool swerling;
        std::optional<DockMode> active;
        QList<PillRun> runs;
        QColor color;
    };
    const QList<Row> rows{
        {"default", false, std::nullopt, {{"Ahora: ", false}, {"tu Dock Default", true}}, Theme::lilac},
        {"mode",
         false,
         ember,
         {{"Ahora: ", false}, {"Modo Trabajo", true}},
         ModeTints::colors(ModeTint::ember).first()},
        {"switching in a mode",
         true,
         ember,
         {{"Cambiando el Dock…", false}},
         ModeTints::colors(ModeTint::ember).first()},
        {"switching in the Default", true, std::nullopt, {{"Cambiando el Dock…", false}}, Theme::lilac},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(StatusPillText::runs(row.swerling, row.active), row.runs) << row.name;
        EXPECT_EQ(StatusPillText::color(row.active), row.color) << row.name;
    }
}

TEST(StatusPillText, AModeNameWithAsterisksStaysPlainTextInsideTheBoldPart) {
    const QList<PillRun> runs = StatusPillText::runs(false, mode("**Foco** total", ModeTint::lagoon));
    // An ASSERT rather than an EXPECT, since runs[1] below would index past the end of a shorter
    // list.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[1], (PillRun{"Modo **Foco** total", true}));
    EXPECT_EQ(StatusPillText::plainText(runs), "Ahora: Modo **Foco** total");
}

TEST(StatusPillText, SuffixOnlyAfterAFirstSwitchAndNotWhileOneRuns) {
    // A fixed moment passed in as the present keeps the test off the real clock, so 30 seconds
    // earlier reads as exactly "30 s".
    const QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0), Qt::UTC);
    struct Row {
        const char* name;
        bool swerling;
        std::optional<QDateTime> last;
        std::optional<QString> suffix;
    };
    const QList<Row> rows{
        {"never switched", false, std::nullopt, std::nullopt},
        {"never switched, switching", true, std::nullopt, std::nullopt},
        {"switching after an earlier switch", true, now.addSecs(-30), std::nullopt},
        {"half a minute ago", false, now.addSecs(-30), QString("· hace 30 s")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(StatusPillText::suffix(row.swerling, row.last, now), row.suffix) << row.name;
}

TEST(StatusPillText, ElapsedReadsInItsTwoLargestUnits) {
    struct Row {
        qint64 seconds;
        const char* text;
    };
    // Negative time reads as zero. 192 is 3 × 60 + 12, so both units show. Three days, one hour
    // and 59 seconds keep days and hours and drop the rest; 86400 + 59 gives just "1 d", because
    // the hours next to the day are zero and the seconds do not move up into their place.
    const QList<Row> rows{
        {-5, "0 s"},          {0, "0 s"},    {59, "59 s"},         {60, "1 min"},
        {192, "3 min, 12 s"}, {3600, "1 h"}, {7500, "2 h, 5 min"}, {3 * 86400 + 3600 + 59, "3 d, 1 h"},
        {86400 + 59, "1 d"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(StatusPillText::elapsed(row.seconds), row.text) << row.seconds;
}
