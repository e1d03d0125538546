#include "SimulatedMac.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace integration;

// The whole program's engine self-test against the simulated Dock, as `scripts/run.sh --probar-motor`
// runs it. Every row ends within the engine's bounded waits.
TEST(EngineSelfTestRunTest, PassesOnlyAgainstADockThatTakesEveryLayout) {
    const QString program = builtProgram("app/quorvane");
    if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "no program built at " << program.toStdString();

    struct Row {
        const char* name;
        bool demoMac; // false: an empty Mac, with no Dock, no keeper and no Dock preferences
        SimMac::DockSwitches switches;
        int status;
        QByteArray result;
        bool unwritable = false; // a folder where the lock of the Dock's preferences must go
    };
    SimMac::DockSwitches reordering;
    reordering.swapFirstTwoApplications = true;
    SimMac::DockSwitches dropping;
    dropping.dropLastApplication = true;
    const Row rows[] = {
        {"a well-behaved Dock", true, {}, 0, "RESULTADO: OK"},
        {"a Dock that reorders its tiles", true, reordering, 1, "RESULTADO: FALLÓ"},
        {"a Dock that drops a tile", true, dropping, 1, "RESULTADO: FALLÓ"},
        {"no Dock at all", false, {}, 1, "RESULTADO: FALLÓ"},
        {"Dock preferences that cannot be written", true, {}, 1, "RESULTADO: FALLÓ", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimulatedMac mac;
        QVariantList before;
        if (row.demoMac) {
            ASSERT_TRUE(mac.buildDemo());
            ASSERT_TRUE(mac.setSwitches(row.switches));
            before = mac.storedTiles();
            mac.startKeeper();
            ASSERT_TRUE(mac.waitForDock());
            if (row.unwritable) {
                const QString lock = mac.paths().preferencesFile("com.apple.dock") + ".lock";
                QFile::remove(lock);
                ASSERT_TRUE(QDir().mkpath(lock));
            }
        } else {
            ASSERT_TRUE(QDir().mkpath(mac.paths().applicationSupport()));
        }

        EXPECT_EQ(runToEnd(program, {"--probar-motor"}, mac.root(), 25000ms), row.status);
        QFile report(mac.paths().applicationSupport() + "/Quorvane/prueba-motor.txt");
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        const QByteArray text = report.readAll();
        EXPECT_TRUE(text.endsWith(row.result));
        if (row.unwritable) {
            EXPECT_FALSE(text.contains("verificado=true")) << text.toStdString();
            EXPECT_TRUE(text.contains("Aplicar: ")) << "the test got as far as writing";
        }
        if (row.status == 0 || row.unwritable) {
            // Every tile back, with its GUID and "book": the Dock is left exactly as it was found (or, when
            // nothing could be written, never changed).
            EXPECT_EQ(mac.storedTiles(), before);
        }
    }
}

// With no Dock process at all (nothing keeps one running), the preferences only ever show what the test
// wrote: no step is verified, and the run fails.
TEST(EngineSelfTestRunTest, FailsWhenNoDockComesBack) {
    const QString program = builtProgram("app/quorvane");
    if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "no program built at " << program.toStdString();
    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    const QVariantList before = mac.storedTiles();
    ASSERT_FALSE(mac.waitForDock(std::nullopt, 0ms));

    EXPECT_EQ(runToEnd(program, {"--probar-motor"}, mac.root(), 25000ms), 1);
    QFile report(mac.paths().applicationSupport() + "/Quorvane/prueba-motor.txt");
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    EXPECT_TRUE(text.endsWith("RESULTADO: FALLÓ")) << text.toStdString();
    EXPECT_FALSE(text.contains("verificado=true")) << text.toStdString();
    EXPECT_EQ(text.count("verificado=false"), 3) << text.toStdString();
    EXPECT_EQ(mac.storedTiles(), before) << "the restores were written all the same";
}
