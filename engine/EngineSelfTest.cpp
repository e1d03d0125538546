/*
 * Takes the real Dock through two rounds of writing a test layout and restoring the original, and
 * turns what happens into report lines and one verdict. The order matters: the original tiles are
 * read before the first write, the completed ones after the Dock has settled and before the first
 * restore, and the second round uses both. Each step passes through log, which collects the line
 * for the report and prints it through one output function shared by the whole process. Both the
 * early exit and the normal end go through writeReport.
 */
#include "engine/EngineSelfTest.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace EngineSelfTest {

namespace {

const QString prefix = QStringLiteral("PRUEBA: ");

void toStandardOutput(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Keeps the output function in a local static, built at first use, and returns it by reference so
// that setOutput can replace it in place.
Output& output() {
    static Output out = toStandardOutput;
    return out;
}

void print(const QString& line) {
    output()(prefix + line);
}

QString yesNo(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Seconds since `start` with two decimals and a point, whatever the locale.
QString secondsSince(const platform::Clock& clock, std::chrono::nanoseconds start) {
    return QString::asprintf("%.2f", std::chrono::duration<double>(clock.now() - start).count());
}

bool holdsSpacer(const DockEngine::TileList& tiles) {
    return std::any_of(tiles.cbegin(), tiles.cend(), [](const DockEngine::Tile& tile) {
        return tile.value(QStringLiteral("tile-type")).toString() == QLatin1String("spacer-tile");
    });
}

// Begins with the Dock's own items, so the test layout keeps the user's applications, and adds the
// installed candidates the reference lacks. The check against the reference works because describe
// gives a tile's bundle identifier whenever it has one.
QList<DockItem> testItems(const platform::Workspace& workspace, const DockEngine::TileList& dock,
                          const QStringList& reference) {
    QList<DockItem> items = DockEngine::dockItems(dock);
    for (const QString& candidate : candidateBundleIDs) {
        if (reference.contains(candidate)) continue;
        const auto found = workspace.applicationPath(candidate);
        if (!found) continue;
        const QString path = DockEngine::normalizedPath(*found);
        // completeBaseName drops only the last suffix: "Tool 2.1.app" becomes "Tool 2.1".
        items.append(DockItem{QUuid::createUuid(), DockItem::Kind::app, candidate, path,
                              QFileInfo(path).completeBaseName()});
    }
    const DockItem spacer{QUuid::createUuid(), DockItem::Kind::spacer, {}, {}, {}};
    // The spacer goes third when there are at least two items, and last otherwise: with one item
    // it lands at index 1, with none at index 0.
    items.insert(items.size() < 2 ? items.size() : 2, spacer);
    return items;
}

// Reports only the candidates missing from the original Dock, which are the ones this test added.
// Their "tile-data" keys show what each tile holds at that moment; a tile without that map gives
// an empty list of keys.
void logNewTiles(const DockEngine::TileList& dock, const QStringList& reference, QStringList& lines) {
    for (const DockEngine::Tile& tile : dock) {
        const auto id = DockEngine::bundleID(tile);
        if (!id || !candidateBundleIDs.contains(*id) || reference.contains(*id)) continue;
        QStringList keys = tile.value(QStringLiteral("tile-data")).toMap().keys();
        keys.sort();
        log(QStringLiteral("Tile nuevo ") + *id + QStringLiteral(": llaves = ") +
                keys.join(QStringLiteral(", ")),
            lines);
    }
}

// The Dock's tiles described, as its preferences read now; nothing when they do not read, which no
// reference can equal.
std::optional<QStringList> describeDock(DockEngine& dock) {
    const std::optional<DockEngine::TileList> tiles = dock.readPersistentAppsIfReadable();
    if (!tiles) return std::nullopt;
    return describe(*tiles);
}

} // namespace

void setOutput(Output out) {
    output() = out ? std::move(out) : Output(toStandardOutput);
}

void log(const QString& line, QStringList& lines) {
    lines.append(line);
    print(line);
}

// These descriptions are what the restore checks compare, so they cover the identity and order of
// the tiles, not the rest of their data. Two spacers of the same type read the same.
QString describe(const DockEngine::Tile& tile) {
    if (const auto id = DockEngine::bundleID(tile)) return *id;
    const QVariant type = tile.value(QStringLiteral("tile-type"));
    // The type is checked first because toString would also turn a number into text, and such a
    // tile should read "?".
    if (type.typeId() == QMetaType::QString) return type.toString();
    return QStringLiteral("?");
}

QStringList describe(const DockEngine::TileList& tiles) {
    QStringList descriptions;
    descriptions.reserve(tiles.size());
    for (const DockEngine::Tile& tile : tiles)
        descriptions.append(describe(tile));
    return descriptions;
}

QString listForm(const QStringList& texts) {
    QStringList quoted;
    quoted.reserve(texts.size());
    for (QString text : texts) {
        // Backslashes go first: in the other order, the ones added in front of quotation marks
        // would be doubled too. A text a"b becomes a\"b.
        text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        text.replace(QLatin1Char('"'), QLatin1String("\\\""));
        quoted.append(QLatin1Char('"') + text + QLatin1Char('"'));
    }
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

bool writeReport(const QString& applicationSupport, const QStringList& lines, bool passed) {
    const QString result = passed ? QStringLiteral("RESULTADO: OK") : QStringLiteral("RESULTADO: FALLÓ");
    const QString file = applicationSupport + QStringLiteral("/Quorvane/prueba-motor.txt");
    // The result line is added to a copy, so the caller's list stays as it was; it is printed
    // directly below instead of through log.
    platform::writeFileAtomically(file, (QStringList(lines) << result).join(QLatin1Char('\n')).toUtf8());
    print(result);
    return passed;
}

// Takes System by value so that its references and the folder path live in the coroutine's frame
// across every suspension; the objects referred to must still outlive the run.
QCoro::Task<bool> run(System system) {
    DockEngine& dock = system.dock;
    const platform::Clock& clock = system.clock;
    QStringList lines;

    const DockEngine::TileList original = dock.readPersistentApps();
    const QStringList reference = describe(original);
    log(QStringLiteral("Dock original: %1 tiles → ").arg(original.size()) +
            reference.join(QStringLiteral(", ")),
        lines);
    // Stops before anything is written: without the original tiles there would be nothing to
    // restore the Dock from.
    if (original.isEmpty()) {
        log(QStringLiteral("✗ No pude leer el Dock"), lines);
        co_return writeReport(system.applicationSupport, lines, false);
    }

    const QList<DockItem> items = testItems(system.workspace, original, reference);

    auto start = clock.now();
    const DockEngine::ApplyResult first = co_await dock.apply(items, original);
    log(QStringLiteral("Aplicar: %1 tiles, verificado=").arg(first.count) + yesNo(first.verified()) +
            QStringLiteral(", faltan=") + listForm(first.missing) + QStringLiteral(", ") +
            secondsSince(clock, start) + QStringLiteral(" s"),
        lines);

    log(QStringLiteral("Dock con el modo: ") + describe(dock.readPersistentApps()).join(QStringLiteral(", ")),
        lines);
    logNewTiles(dock.readPersistentApps(), reference, lines);
    const bool spacerPresent = holdsSpacer(dock.readPersistentApps());
    log(QStringLiteral("Espaciador presente: ") + yesNo(spacerPresent), lines);

    start = clock.now();
    // The wait has to come before the next read, which collects the tiles as the Dock leaves them
    // once it has settled.
    co_await dock.waitForQuiet();
    log(QStringLiteral("El Dock se acomodó en ") + secondsSince(clock, start) + QStringLiteral(" s más"),
        lines);

    // Must be read before the restore below, which replaces these tiles with the original ones.
    const DockEngine::TileList completed = dock.readPersistentApps();

    start = clock.now();
    const bool firstRestoreVerified = co_await dock.apply(original) == DockEngine::WriteOutcome::confirmed;
    log(QStringLiteral("Restaurar: verificado=") + yesNo(firstRestoreVerified) + QStringLiteral(", ") +
            secondsSince(clock, start) + QStringLiteral(" s"),
        lines);
    const std::optional<QStringList> afterFirstRestore = describeDock(dock);
    // A second check, independent of the engine's own verdict: the Dock is read again and compared
    // with the descriptions taken at the start.
    const bool firstRestoreSame = afterFirstRestore == reference;
    log(firstRestoreSame
            ? QStringLiteral("✓ El Dock quedó idéntico al original")
            : QStringLiteral("✗ El Dock NO quedó igual: ") +
                  (afterFirstRestore ? listForm(*afterFirstRestore) : QStringLiteral("no se pudo leer")),
        lines);

    start = clock.now();
    // Offers the original tiles first and the completed ones after them, so an application present
    // in both appears twice: 10 original and 12 completed tiles make a list of 22.
    const DockEngine::ApplyResult second = co_await dock.apply(items, original + completed);
    log(QStringLiteral("Segunda vuelta: verificado=") + yesNo(second.verified()) + QStringLiteral(", ") +
            secondsSince(clock, start) + QStringLiteral(" s, el Dock tiene que acomodarse=") +
            yesNo(dock.isSettling()),
        lines);

    // Follows the second write without waitForQuiet, so this restore can begin while the Dock is
    // still settling. Its duration is not measured.
    const bool secondRestoreVerified = co_await dock.apply(original) == DockEngine::WriteOutcome::confirmed;
    const bool secondRestoreSame = describeDock(dock) == reference;
    log(secondRestoreSame ? QStringLiteral("✓ Segunda restauración idéntica")
                          : QStringLiteral("✗ Segunda restauración distinta"),
        lines);

    // Seven results decide. The timings, the list of missing applications and isSettling are only
    // reported. Each step has already run by now, so a failure early on does not keep the last
    // restore from happening.
    const bool passed = first.verified() && spacerPresent && firstRestoreVerified && firstRestoreSame &&
                        second.verified() && secondRestoreVerified && secondRestoreSame;
    co_return writeReport(system.applicationSupport, lines, passed);
}

} // namespace EngineSelfTest
