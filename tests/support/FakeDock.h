#pragma once

#include "engine/DockItem.h"
#include "support/FakePlatform.h"

#include <QVariantList>
#include <memory>
#include <optional>

namespace testing_support {

// Plays the Dock against a FakePlatform, in virtual time: it is listed as the running application
// "com.apple.dock", quits on SIGTERM (or on "killall Dock"), comes back with a new process id after a
// delay, and edits the stored side of the "com.apple.dock" domain the way the Dock does: some time after
// it starts it adds "book" to the application tiles it took, merging into the list as it stands then.
// Switches make it misbehave. Its delayed work holds only a weak tie, so it may be destroyed first.
class FakeDock {
public:
    struct Behaviour {
        // From quitting to the new process being listed.
        platform::Millis restartDelay{30};
        // Ignores SIGTERM and "killall": keeps its process id.
        bool keepsPID = false;
        // From start to adding "book"; none: never adds it.
        std::optional<platform::Millis> bookDelay = platform::Millis{100};
        // At start, removes the first tile with this bundle identifier from the stored list.
        std::optional<QString> drop;
        // At start, swaps the first two application tiles of the stored list.
        bool reorder = false;
    };

    explicit FakeDock(FakePlatform& fake);
    FakeDock(FakePlatform& fake, Behaviour behaviour);
    ~FakeDock();
    FakeDock(const FakeDock&) = delete;
    FakeDock& operator=(const FakeDock&) = delete;

    Behaviour& behaviour();
    // Starts now, as the system would (the constructor starts it already).
    void start();
    // Quits without coming back, as if it had crashed and nobody restarted it.
    void stop();
    // The system starting it after `delay`, when it is not running.
    void startLater(platform::Millis delay);

    std::optional<qint32> pid() const;
    int starts() const;

    // The stored "persistent-apps", as another process would see it after synchronising.
    QVariantList tiles() const;
    void setTiles(const QVariantList& tiles);

private:
    struct State;
    static void startNow(const std::shared_ptr<State>& s);
    static void quitNow(const std::shared_ptr<State>& s, bool comeBack);
    // Named coroutines with a weak tie: the test may end (and destroy the fake Dock) before they wake.
    static QCoro::Task<> startAfter(std::weak_ptr<State> weak, platform::Millis delay, int generation);
    static QCoro::Task<> addBookAfter(std::weak_ptr<State> weak, platform::Millis delay, int generation,
                                      QList<qint64> guids);

    std::shared_ptr<State> m_state;
};

// A file tile as the Dock stores it, for the bundle folder at `path` (a host path).
QVariantMap fileTile(const QString& path, const QString& bundleID, const QString& label, bool withBook = true,
                     qint64 guid = 123456789);
QVariantMap spacerTile(const QString& type = QStringLiteral("spacer-tile"));

// An application entry of a mode; no path when `path` is none.
DockItem appEntry(const QString& bundleID, const QString& name, std::optional<QString> path = std::nullopt);
// An application of no real bundle, "com.example.<name>", with no path.
DockItem exampleApp(const QString& name);

// Makes an application bundle folder under the Mac root (e.g. "/Applications/Mail.app") and lets the
// fake workspace find it by its identifier; returns its host path.
QString installApplication(FakePlatform& fake, const QString& macPath, const QString& bundleID);

// Runs `task` to its end on the virtual clock and gives its result; none when it never finished (the
// result slot is shared, so a task that finishes later still writes into live memory).
template <typename T> QCoro::Task<> storeResult(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> out) {
    *out = co_await task;
}
template <typename T> std::optional<T> runToEnd(VirtualClock& clock, QCoro::Task<T> task) {
    auto out = std::make_shared<std::optional<T>>();
    QCoro::Task<> wrapper = storeResult(std::move(task), out);
    clock.runUntilDone(wrapper);
    return *out;
}
inline bool runToEnd(VirtualClock& clock, QCoro::Task<> task) {
    return clock.runUntilDone(task);
}

} // namespace testing_support
