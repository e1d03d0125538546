/*
 * Runs the engine's self-test against a simulated Mac and checks what it says and what it leaves
 * behind. SelfTestRun fills a FakePlatform with applications and Dock tiles, attaches a FakeDock
 * that can misbehave, builds a DockEngine on top and plays the self-test to its end. Time comes
 * from the fake clock, so the durations in the lines are exact and are compared as text. The
 * outcome is seen twice: in the lines caught through setOutput and in the report file. The output
 * hook is shared, so one SelfTestRun must be gone before the next is made.
 */
#include "engine/EngineSelfTest.h"

#include "support/EngineSystems.h"
#include "support/FakeDock.h"
#include "support/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace testing_support;
using TileList = DockEngine::TileList;

namespace {

const QString dockID = "com.apple.dock";

struct Dock {
    QStringList apps;          // installed and in the Dock, each completed
    QStringList candidates;    // of Xcode and Terminal, those installed
    QVariantList extraTiles{}; // appended to the Dock as they are
};

// The output hook holds a pointer to this object, so it has to stay where it was built. The
// declared destructor and the unique_ptr members leave it neither copyable nor movable.
class SelfTestRun {
public:
    explicit SelfTestRun(const Dock& dock, FakeDock::Behaviour behaviour = {}) {
        EngineSelfTest::setOutput([this](const QString& line) { printed.append(line); });
        // Running before its list is set, so its misbehaviour shows only once the test restarts it.
        fakeDock = std::make_unique<FakeDock>(fake, behaviour);
        QVariantList tiles;
        // Counts up with each application, so no two of these tiles carry the same number.
        qint64 guid = 400000000;
        for (const QString& name : dock.apps) {
            // Xcode and Terminal get the same identifiers here as when installed as candidates
            // below. That is what lets a Dock holding them count as already having the candidates.
            const QString id = name == "Xcode"      ? "com.apple.dt.Xcode"
                               : name == "Terminal" ? "com.apple.Terminal"
                                                    : "com.x." + name;
            const QString path = installApplication(fake, "/Applications/" + name + ".app", id);
            tiles.append(fileTile(path, id, name, true, guid++));
        }
        // Nothing is installed for these, so an application named by an extra tile cannot be
        // found.
        tiles += dock.extraTiles;
        fake.store(dockID).values.insert("persistent-apps", tiles);
        if (dock.candidates.contains("Xcode"))
            installApplication(fake, "/Applications/Xcode.app", "com.apple.dt.Xcode");
        if (dock.candidates.contains("Terminal"))
            installApplication(fake, "/Applications/Utilities/Terminal.app", "com.apple.Terminal");
        // Writing the report does not create this folder, so without it report() would find no
        // file and return an empty string.
        QDir().mkpath(fake.paths().applicationSupport() + "/Quorvane");
        // Made once the Mac is in place, as the program makes it: its domain first reads the Dock here.
        engine = std::make_unique<DockEngine>(dockSystem(fake));
    }
    // Work still waiting on the clock is run while the engine, the fake Dock and the hook exist.
    // Only then is the hook cleared, since it would otherwise point at a destroyed object.
    ~SelfTestRun() {
        fake.clock().runAll();
        EngineSelfTest::setOutput({});
    }

    // An empty optional equals neither true nor false, so a run that gives no result fails
    // whichever outcome a test expects.
    std::optional<bool> run() {
        return runToEnd(fake.clock(), EngineSelfTest::run({*engine, fake.clock(), fake.workspace(),
                                                           fake.paths().applicationSupport()}));
    }
    bool writeReport(const QStringList& lines, bool passed) {
        return EngineSelfTest::writeReport(fake.paths().applicationSupport(), lines, passed);
    }
    // Gives an empty string when the file cannot be opened, which matches none of the expected
    // reports.
    QString report() const {
        QFile file(fake.paths().applicationSupport() + "/Quorvane/prueba-motor.txt");
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll());
    }

    // Declared first so that it is destroyed last: the engine and the fake Dock are built on it.
    FakePlatform fake;
    std::unique_ptr<DockEngine> engine;
    std::unique_ptr<FakeDock> fakeDock;
    QStringList printed;
};

// With no delay set the Dock never adds the "book" key to new tiles, so the self-test has to wait
// until its time runs out.
FakeDock::Behaviour neverCompleting() {
    FakeDock::Behaviour b;
    b.bookDelay = std::nullopt;
    return b;
}

} // namespace

TEST(EngineSelfTest, AWellBehavedDockPassesWithTheseLines) {
    // Six tiles are expected after applying: three applications, the two candidates and one
    // spacer. The spacer goes after the second application and the candidates go at the end.
    SelfTestRun t({{"Mail", "Notes", "Maps"}, {"Xcode", "Terminal"}});
    // The 0.70 s of settling below is what remains of the wait after applying: 1.01 - 0.31.
    EXPECT_EQ(t.run(), true);
    // The Dock comes back 0.03 s after each SIGTERM and completes new tiles 0.1 s after it starts.
    const QStringList expected = {
        "Dock original: 3 tiles → com.x.Mail, com.x.Notes, com.x.Maps",
        "Aplicar: 6 tiles, verificado=true, faltan=[], 0.31 s",
        "Dock con el modo: com.x.Mail, com.x.Notes, spacer-tile, com.x.Maps, com.apple.dt.Xcode, "
        "com.apple.Terminal",
        "Tile nuevo com.apple.dt.Xcode: llaves = book, bundle-identifier, file-data, file-label, file-type",
        "Tile nuevo com.apple.Terminal: llaves = book, bundle-identifier, file-data, file-label, file-type",
        "Espaciador presente: true",
        // The watch sees the tiles at 0.56 s and closes at 0.96 s; the wait notices at 1.01 s.
        "El Dock se acomodó en 0.70 s más",
        "Restaurar: verificado=true, 0.31 s",
        "✓ El Dock quedó idéntico al original",
        "Segunda vuelta: verificado=true, 0.31 s, el Dock tiene que acomodarse=false",
        "✓ Segunda restauración idéntica",
    };
    // Printed lines and report lines are the same text; only the prefix differs.
    QStringList printedExpected;
    for (const QString& line : expected)
        printedExpected.append("PRUEBA: " + line);
    printedExpected.append("PRUEBA: RESULTADO: OK");
    EXPECT_EQ(t.printed, printedExpected);
    // n lines and the result line, without a final line feed.
    EXPECT_EQ(t.report(), (expected + QStringList{"RESULTADO: OK"}).join('\n'));
    // Eleven lines and the result make twelve. A final line feed would make split return a
    // thirteenth, empty element.
    EXPECT_EQ(t.report().split('\n').size(), expected.size() + 1);
    // Left as it was found.
    EXPECT_EQ(EngineSelfTest::describe(t.engine->readPersistentApps()),
              (QStringList{"com.x.Mail", "com.x.Notes", "com.x.Maps"}));
    // Four writes, four restarts.
    EXPECT_EQ(t.fake.processes().signals_.size(), 4);
}

// Each row describes a Dock and how it behaves. In these rows a change that verifies takes 0.31 s
// and one that does not takes 1.51 s, the point at which checking stops.
TEST(EngineSelfTest, Outcomes) {
    struct Row {
        const char* name;
        Dock dock;
        FakeDock::Behaviour behaviour;
        // Also selects which result line must close the report.
        bool passes;
        QStringList linesContaining; // each must be among the report lines
        QStringList linesAbsent;     // starts of lines that must not be there
    };
    // Loses one tile that was written. The application is still installed, so "faltan" stays empty
    // and the loss shows only in the verification and the final comparison.
    FakeDock::Behaviour dropping;
    dropping.drop = "com.x.Notes";
    // Keeps the tiles but changes their order, which is enough to fail verification.
    FakeDock::Behaviour reordering;
    reordering.reorder = true;
    // Tile counts follow from the row: three applications, one candidate and the spacer make 5.
    // Tiles that give no item, or whose application is not found, are not counted when applying,
    // so 4 original tiles can become 3, yet the restore must bring them back. Running out of time
    // while the Dock settles is not a failure: the last row waits 7.00 s and still passes.
    const std::vector<Row> rows = {
        {"Dock drops an application",
         {{"Mail", "Notes", "Maps"}, {"Xcode"}},
         dropping,
         false,
         {"Aplicar: 5 tiles, verificado=false, faltan=[], 1.51 s",
          "✗ El Dock NO quedó igual: [\"com.x.Mail\", \"com.x.Maps\"]", "✗ Segunda restauración distinta"},
         {}},
        {"Dock reorders",
         {{"Mail", "Notes", "Maps"}, {"Xcode"}},
         reordering,
         false,
         {"Restaurar: verificado=false, 1.51 s"},
         {}},
        {"candidates already in the Dock: only the spacer",
         {{"Mail", "Xcode", "Terminal"}, {}},
         {},
         true,
         {"Aplicar: 4 tiles, verificado=true, faltan=[], 0.31 s",
          "Dock con el modo: com.x.Mail, com.apple.dt.Xcode, spacer-tile, com.apple.Terminal",
          "El Dock se acomodó en 0.00 s más"},
         {"Tile nuevo"}},
        {"one application, no candidates: spacer after it",
         {{"Mail"}, {}},
         {},
         true,
         {"Dock con el modo: com.x.Mail, spacer-tile"},
         {"Tile nuevo"}},
        {"tiles that give no item are left out, then restored",
         {{"Mail", "Notes"},
          {},
          {QVariantMap{{"tile-type", "directory-tile"}, {"tile-data", QVariantMap{}}},
           QVariantMap{{"tile-type", "file-tile"}, {"tile-data", QVariantMap{{"file-label", "x"}}}}}},
         {},
         true,
         {"Dock original: 4 tiles → com.x.Mail, com.x.Notes, directory-tile, file-tile",
          "Dock con el modo: com.x.Mail, com.x.Notes, spacer-tile", "✓ El Dock quedó idéntico al original"},
         {}},
        {"an application that cannot be found is named, not failed",
         {{"Mail", "Notes"}, {}, {fileTile("/nowhere/Gone \"Old\".app", "com.x.gone", "Gone \"Old\"")}},
         {},
         true,
         {"Aplicar: 3 tiles, verificado=true, faltan=[\"Gone \\\"Old\\\"\"], 0.31 s"},
         {}},
        {"Dock that never completes new tiles: windows run out",
         {{"Mail", "Notes"}, {"Xcode"}},
         neverCompleting(),
         true,
         {"Tile nuevo com.apple.dt.Xcode: llaves = bundle-identifier, file-data, file-label, file-type",
          "El Dock se acomodó en 7.00 s más",
          "Segunda vuelta: verificado=true, 0.31 s, el Dock tiene que acomodarse=true",
          "✓ Segunda restauración idéntica"},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Built afresh for each row. The previous one is destroyed at the end of its turn, before
        // this one sets the output hook.
        SelfTestRun t(row.dock, row.behaviour);
        EXPECT_EQ(t.run(), row.passes);
        const QStringList lines = t.report().split('\n');
        // Splitting gives at least one element even for an empty report, so last() has something
        // to return.
        EXPECT_EQ(lines.last(), row.passes ? "RESULTADO: OK" : "RESULTADO: FALLÓ");
        // Despite the field's name, the match is on whole lines, not on parts of them.
        for (const QString& line : row.linesContaining)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n in:\n" << t.report().toStdString();
        for (const QString& start : row.linesAbsent)
            for (const QString& line : lines)
                EXPECT_FALSE(line.startsWith(start)) << line.toStdString();
        // Every report line, the result included, must have been printed exactly once.
        EXPECT_EQ(t.printed.size(), lines.size());
    }
}

// Nothing reaches the Dock: no step may pass on what this process wrote into its own cache.
TEST(EngineSelfTest, ADockWhosePreferencesCannotBeWrittenFails) {
    SelfTestRun t({{"Mail", "Notes"}, {"Xcode"}});
    // Set after the constructor, so the engine was made while synchronizing still worked. The
    // original tiles can still be listed; what fails is getting changes out to the Dock.
    t.fake.store(dockID).failSynchronize = true;
    EXPECT_EQ(t.run(), false);
    const QStringList lines = t.report().split('\n');
    // The 4 tiles are those it tried to write: two applications, the spacer and Xcode. "Espaciador
    // presente: false" shows that the check does not count that attempt as success.
    for (const char* line : {
             "Dock original: 2 tiles → com.x.Mail, com.x.Notes",
             "Aplicar: 4 tiles, verificado=false, faltan=[], 0.00 s",
             "Espaciador presente: false",
             "Restaurar: verificado=false, 0.00 s",
             "✗ El Dock NO quedó igual: no se pudo leer",
             "Segunda vuelta: verificado=false, 0.00 s, el Dock tiene que acomodarse=false",
             "✗ Segunda restauración distinta",
             "RESULTADO: FALLÓ",
         })
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n in:\n"
                                                             << t.report().toStdString();
    EXPECT_TRUE(t.fake.processes().signals_.isEmpty()) << "the Dock was never restarted";
}

// An empty list is treated like an unreadable Dock. Both candidates are installed, so the lack of
// tiles alone stops the run, before any write, restart or wait.
TEST(EngineSelfTest, AnEmptyDockFailsAtOnce) {
    SelfTestRun t({{}, {"Xcode", "Terminal"}});
    EXPECT_EQ(t.run(), false);
    EXPECT_EQ(t.printed, (QStringList{"PRUEBA: Dock original: 0 tiles → ", "PRUEBA: ✗ No pude leer el Dock",
                                      "PRUEBA: RESULTADO: FALLÓ"}));
    EXPECT_EQ(t.report(), "Dock original: 0 tiles → \n✗ No pude leer el Dock\nRESULTADO: FALLÓ");
    EXPECT_TRUE(t.fake.processes().signals_.isEmpty());
    EXPECT_EQ(t.fake.clock().now(), 0ms);
}

TEST(EngineSelfTest, AReportThatCannotBeWrittenStillGivesTheResult) {
    SelfTestRun t({{"Mail"}, {}});
    // Undoes the constructor's mkpath, so that the report has nowhere to go.
    QDir(t.fake.paths().applicationSupport() + "/Quorvane").removeRecursively();
    EXPECT_EQ(t.writeReport({"a", "b"}, true), true);
    EXPECT_EQ(t.writeReport({"a"}, false), false);
    // Only the result line is printed here: "a" and "b" go to the file alone, as run() prints its
    // lines itself.
    EXPECT_EQ(t.printed, (QStringList{"PRUEBA: RESULTADO: OK", "PRUEBA: RESULTADO: FALLÓ"}));
    EXPECT_FALSE(QFile::exists(t.fake.paths().applicationSupport() + "/Quorvane"));
}

TEST(EngineSelfTest, ReportReplacesTheLastOne) {
    SelfTestRun t({{"Mail"}, {}});
    t.writeReport({"one", "two", "three"}, true);
    // Shorter than the report before it, so leftovers would show if the file were not emptied
    // first.
    t.writeReport({"four"}, false);
    EXPECT_EQ(t.report(), "four\nRESULTADO: FALLÓ");
    // With no lines the result stands alone, without a line feed before it.
    EXPECT_EQ(t.writeReport({}, true), true);
    EXPECT_EQ(t.report(), "RESULTADO: OK");
}

TEST(EngineSelfTest, DescribeAndListForm) {
    struct Row {
        const char* name;
        DockEngine::Tile tile;
        QString description;
    };
    // The rows fix the order of choice: the bundle identifier whatever the tile type, then the
    // type if it is text, then "?".
    const std::vector<Row> rows = {
        {"identifier", fileTile("/A.app", "com.x.a", "A"), "com.x.a"},
        {"identifier on another type",
         {{"tile-type", "url-tile"}, {"tile-data", QVariantMap{{"bundle-identifier", "b"}}}},
         "b"},
        {"type", spacerTile("small-spacer-tile"), "small-spacer-tile"},
        {"type not text", {{"tile-type", 3}}, "?"},
        {"nothing", {}, "?"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(EngineSelfTest::describe(row.tile), row.description) << row.name;
    EXPECT_EQ(EngineSelfTest::listForm({}), "[]");
    EXPECT_EQ(EngineSelfTest::listForm({"a", "b c"}), "[\"a\", \"b c\"]");
    // Quotes and backslashes inside an element each gain a backslash, so an element's own quote
    // cannot be taken for its end.
    EXPECT_EQ(EngineSelfTest::listForm({"say \"hi\"", "back\\slash"}),
              "[\"say \\\"hi\\\"\", \"back\\\\slash\"]");
}
