#pragma once

#include "platform/Clock.h"
#include "platform/FilePreferencesDomain.h"
#include "platform/MacPaths.h"
#include "sim/SimMac.h"

#include <QObject>
#include <QSet>
#include <optional>
#include <qcoro/qcorotask.h>

// The simulated Dock's behaviour, apart from its process. It takes its tiles from "persistent-apps"
// when it starts, and a little later completes the tiles that lacked "book", the way the Dock finishes
// taking new tiles. Every change lands on the list as it stands in the file at that moment (tiles are
// matched by "GUID"), never on the copy the Dock read at start. Its delays run on `clock`, so a test
// steps them in virtual time.
class SimDock final : public QObject {
    Q_OBJECT
public:
    SimDock(platform::MacPaths mac, SimMac::DockSwitches switches, platform::Clock& clock,
            QObject* parent = nullptr);

    // Runs the Dock's start on the event loop: reads its tiles after the start delay, then completes them
    // after the book delay. Once.
    void start();

signals:
    // The tiles have been read (and dropped or reordered when a switch says so).
    void tilesTaken(int tileCount);
    // "book" was added to the tiles that lacked it (`count` of them were still in the file).
    void tilesCompleted(int count);

private:
    QCoro::Task<> run();
    void takeTiles();
    void completeTiles();
    bool changeTiles(const std::function<QVariantList(const QVariantList&)>& change);

    platform::MacPaths m_mac;
    SimMac::DockSwitches m_switches;
    platform::Clock& m_clock;
    platform::FilePreferencesDomain m_domain;
    QSet<qint64> m_lackingBook;
    std::optional<QCoro::Task<>> m_run;
};
