#include "engine/SwerlController.h"

#include "engine/Brand.h"
#include "engine/DockEngine.h"
#include "engine/ModeStore.h"
#include "engine/SwerlDisplay.h"
#include "platform/Haptics.h"
#include "platform/MainThread.h"

SwerlController::SwerlController(DockEngine& dock, platform::Clock& clock, ModeStore* store,
                                 SwerlDisplay* hud, QObject* parent)
    : QObject(parent), m_dock(dock), m_clock(clock), m_store(store), m_hud(hud) {
    Q_ASSERT_X(store, "SwerlController", "a controller needs the store");
    m_dock.setOnDockSettled([weakStore = QPointer<ModeStore>(store)](const DockEngine::TileList& tiles) {
        QUORVANE_ASSERT_MAIN_ACTOR("MainActor");
        if (weakStore) weakStore->rememberTiles(tiles);
    });
}

void SwerlController::setSwerling(bool busy) {
    if (m_isSwerling == busy) return;
    m_isSwerling = busy;
    emit isSwerlingChanged();
}

void SwerlController::setLastProblem(const std::optional<QString>& problem) {
    if (m_lastProblem == problem) return;
    m_lastProblem = problem;
    emit lastProblemChanged();
}

void SwerlController::show(const QString& title, const QString& symbol, const QList<QColor>& tint) {
    if (m_hud) m_hud->show(title, symbol, tint);
}

void SwerlController::finish(bool ok) {
    if (m_hud) m_hud->finish(ok, m_lastProblem.value_or(QString()));
}

void SwerlController::refuse(const QString& problem) {
    setLastProblem(problem);
    finish(false);
    platform::performHaptic(platform::HapticPattern::alignment);
    setSwerling(false);
}

QCoro::Task<> SwerlController::swerl(std::optional<QUuid> target) {
    return switchTo(target, false);
}

QCoro::Task<> SwerlController::switchTo(std::optional<QUuid> target, bool again) {
    QUORVANE_ASSERT_MAIN_THREAD();
    // Everything up to the engine's first wait runs in one piece, so two requests cannot both pass here.
    if (m_isSwerling || !m_store) co_return;
    ModeStore* store = m_store;
    if (!again && target == store->activeModeID()) co_return;
    setSwerling(true);
    setLastProblem(std::nullopt);

    // Before the Dock leaves the Default, keep it as the user left it, hand-made changes included; a Dock
    // that already shows a mode is that mode, not a Default.
    bool captureFailed = false;
    bool captureNotSaved = false;
    if (!store->activeModeID() || !store->hasDefault()) {
        if (const auto showing = store->modeMatchingCurrentDock()) {
            store->setActiveModeID(showing->id);
        } else {
            // Saved below, with the target.
            const ModeStore::Capture capture = store->captureDefaultWithoutSaving();
            captureFailed = !capture;
            captureNotSaved = capture.outcome == ModeStore::Capture::Outcome::notSaved;
        }
    }

    const std::optional<DockMode> mode = target ? store->mode(*target) : std::nullopt;
    if (mode)
        show(mode->name, mode->symbol, ModeTints::colors(mode->tint));
    else
        show(defaultTitle, Brand::defaultSymbol, Brand::pair);
    platform::performHaptic(platform::HapticPattern::levelChange);

    // The Dock read well but could not be kept: writing over it now would lose the user's Dock as they
    // left it, hand-made changes included, and a return would bring back an older Default.
    if (captureNotSaved) {
        refuse(defaultNotSavedProblem);
        co_return;
    }
    if (!store->hasDefault()) {
        // A mode written over a Dock that could not be kept would lose the user's Dock for good, and a
        // later return would take the mode for the Default.
        if (mode && captureFailed) {
            refuse(unreadableDockProblem);
            co_return;
        }
        // Writing no Default would empty the user's Dock. With none kept (the running Dock showed a mode,
        // so nothing was captured), take the running Dock as the Default; when it cannot be read, leave
        // the Dock alone and say so.
        if (!mode && (captureFailed || !static_cast<bool>(store->captureDefaultWithoutSaving()))) {
            refuse(noDefaultProblem);
            co_return;
        }
    }

    // The state file names the target before the Dock is touched, so a run cut short during the write
    // still knows the Dock may show it.
    const std::optional<QUuid> shownBefore = store->activeModeID();
    store->setActiveModeID(target);
    store->save();

    const QPointer<SwerlController> self(this);
    DockEngine::WriteOutcome outcome = DockEngine::WriteOutcome::notWritten;
    QStringList missing;
    if (!mode) {
        outcome = co_await m_dock.apply(store->defaultTiles());
    } else {
        // While an earlier settle window is open the Dock is still completing its tiles; a pool read now
        // would write back the unfinished ones over the Dock's work and open another window for them.
        co_await m_dock.waitForQuiet();
        if (!self) co_return;
        DockEngine::TileList pool = m_dock.readPersistentApps();
        if (ModeStore* s = m_store) {
            pool += s->defaultTiles();
            pool += s->knownTiles();
        }
        const DockEngine::ApplyResult result = co_await m_dock.apply(mode->items, pool);
        outcome = result.outcome;
        missing = result.missing;
    }
    if (!self) co_return;

    const std::optional<QString> missingProblem =
        missing.isEmpty()
            ? std::nullopt
            : std::optional(missingPrefix + missing.join(QStringLiteral(", ")) + QLatin1Char('.'));
    if (outcome == DockEngine::WriteOutcome::notWritten) {
        // The Dock still shows what it showed: recording the target would make the next switch take the
        // Dock for what it is not (a mode for the Default, and capture it as such).
        if (ModeStore* s = m_store) {
            s->setActiveModeID(shownBefore);
            s->save();
        }
        refuse(missingProblem ? notWrittenProblem + QLatin1Char(' ') + *missingProblem : notWrittenProblem);
        co_return;
    }
    const bool verified = outcome == DockEngine::WriteOutcome::confirmed;
    if (missingProblem) setLastProblem(missingProblem);
    // The target was recorded before the Dock was touched; what the switch adds is its time.
    if (ModeStore* s = m_store) {
        s->setLastSwerlAt(m_clock.wallNow());
        s->save();
    }
    if (!verified && !m_lastProblem) setLastProblem(unconfirmedProblem);
    finish(verified);
    platform::performHaptic(platform::HapticPattern::alignment);
    setSwerling(false);
}

QCoro::Task<> SwerlController::reapplyCurrentMode() {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (m_isSwerling || !m_store) co_return;
    const std::optional<QUuid> active = m_store->activeModeID();
    if (!active) co_return;
    // Forced past the check for the active target rather than by a stand-in id in the store, which a
    // refused or failed switch would leave behind, naming no mode.
    co_await switchTo(active, true);
}

QCoro::Task<> SwerlController::applyTweak(std::function<bool()> write, QString title) {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (m_isSwerling) co_return;
    setSwerling(true);
    show(title, tweakSymbol, Brand::pair);

    const QPointer<SwerlController> self(this);
    co_await m_dock.waitForQuiet();
    if (!self) co_return;
    const bool wrote = write ? write() : true;
    // Whatever the write left pending (another process may hold the lock) is stored now, or dropped with
    // the failure.
    bool written = false;
    if (wrote) {
        const bool stored = co_await m_dock.synchronizeAwaitingLock();
        if (!self) co_return;
        written = stored;
    }
    // A preference that was not stored leaves the Dock as it is: no restart.
    bool restarted = false;
    if (written) {
        restarted = co_await m_dock.restartDockAndWait();
        if (!self) co_return;
    }

    if (m_hud)
        m_hud->finish(restarted, !written    ? tweakNotWrittenProblem
                                 : restarted ? QString()
                                             : unconfirmedProblem);
    setSwerling(false);
}

void SwerlController::restoreDefault() {
    QUORVANE_ASSERT_MAIN_THREAD();
    ModeStore* store = m_store;
    if (!store || !store->restoreOnQuit() || !store->activeModeID() || !store->hasDefault()) return;
    m_dock.waitForSettleBlocking();
    m_dock.setPersistentApps(store->defaultTiles());
    // The Dock still shows the mode; the store says so, so the next run can still return to the Default.
    if (!m_dock.synchronizeAwaitingLockBlocking()) return;
    m_dock.killDock();
    store->setActiveModeID(std::nullopt);
    store->save();
}
