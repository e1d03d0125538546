#pragma once

#include "engine/DockEngine.h"
#include "platform/Clock.h"
#include "platform/Workspace.h"

#include <QStringList>
#include <functional>
#include <qcoro/qcorotask.h>

// The engine against the real Dock, from the command line: read it, write a test layout built from it
// (a spacer and up to two more applications), restore it, write the layout again offering the tiles the
// Dock completed the first time, restore again. Every step is a line of the report; the report goes to
// "Quorvane/prueba-motor.txt" in the application support folder, and each line to standard output
// behind "PRUEBA: ". Leaves the Dock as it found it when all goes well.
namespace EngineSelfTest {

// Added to the test layout when the Dock does not hold them already and they are installed.
inline const QStringList candidateBundleIDs{QStringLiteral("com.apple.dt.Xcode"),
                                            QStringLiteral("com.apple.Terminal")};

// Takes each printed line (without a line break). Standard output by default, flushed line by line;
// setting an empty function restores it.
using Output = std::function<void(const QString& line)>;
void setOutput(Output output);

// What the self-test works with; each outlives the run.
struct System {
    DockEngine& dock;
    platform::Clock& clock;               // times each step
    const platform::Workspace& workspace; // finds the candidates
    QString applicationSupport;           // where the report goes
};

// True when every step that counts passed.
QCoro::Task<bool> run(System system);

// Appends the line to the report and prints it.
void log(const QString& line, QStringList& lines);
// The tile's bundle identifier, else its "tile-type", else "?".
QString describe(const DockEngine::Tile& tile);
QStringList describe(const DockEngine::TileList& tiles);
// ["a", "b"], with quotation marks and backslashes inside a text escaped.
QString listForm(const QStringList& texts);
// Writes the report (the lines and the result line), prints the result line and gives `passed` back.
// A report that cannot be written is passed over: the printed lines and the result still tell.
bool writeReport(const QString& applicationSupport, const QStringList& lines, bool passed);

} // namespace EngineSelfTest
