#include "SimulatedMac.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace integration;

// The whole program's engine self-test against the simulated Dock, as `scripts/run.sh --probar-motor`
// runs it.
TEST(EngineSelfTestRunTest, PassesAgainstAWellBehavedDockAndFailsAgainstAReorderingOne) {
    const QString program = builtProgram("app/quorvane");
    if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "no program built at " << program.toStdString();

    struct Row {
        const char* name;
        SimMac::DockSwitches switches;
        int status;
        QByteArray result;
    };
    SimMac::DockSwitches reordering;
    reordering.swapFirstTwoApplications = true;
    const Row rows[] = {
        {"a well-behaved Dock", {}, 0, "RESULTADO: OK"},
        {"a Dock that reorders its tiles", reordering, 1, "RESULTADO: FALLÓ"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimulatedMac mac;
        ASSERT_TRUE(mac.buildDemo());
        ASSERT_TRUE(mac.setSwitches(row.switches));
        const QVariantList before = mac.storedTiles();
        mac.startKeeper();
        ASSERT_TRUE(mac.waitForDock());

        EXPECT_EQ(runToEnd(program, {"--probar-motor"}, mac.root(), 25000ms), row.status);
        QFile report(mac.paths().applicationSupport() + "/Quorvane/prueba-motor.txt");
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        EXPECT_TRUE(report.readAll().endsWith(row.result));
        if (row.status == 0) {
            EXPECT_EQ(bundleIDs(mac.storedTiles()), bundleIDs(before)) << "the Dock is left as it was found";
        }
    }
}
