/*
 * Connects the update framework with the rest of the program: start() obtains a controller that
 * has this object as its delegate, and the settings calls then go through that controller. Wishes
 * to bring the application forward leave as a signal, so no window is touched here. start() reads
 * platform::current(), so the platform must be installed before it runs.
 */
#include "app/QuorvaneUpdater.h"

#include "platform/MainThread.h"
#include "platform/Platform.h"

namespace {
void writeLog(const QString& line) {
    platform::current().log->write(line);
}
} // namespace

QuorvaneUpdater::QuorvaneUpdater(QObject* parent) : QObject(parent) {
    QUORVANE_ASSERT_MAIN_THREAD();
}

QuorvaneUpdater::~QuorvaneUpdater() = default;

QuorvaneUpdater& QuorvaneUpdater::shared() {
    // Lives for the whole run; the framework may call its delegate until the process ends.
    static QuorvaneUpdater* const instance = new QuorvaneUpdater;
    return *instance;
}

void QuorvaneUpdater::start() {
    QUORVANE_ASSERT_MAIN_THREAD();
    // A repeated call keeps the existing controller; after an attempt that yielded none, the
    // pointer is still null and a later call tries again.
    if (m_controller) return;
    platform::UpdateFramework* framework = platform::current().updates.get();
    if (!framework) return;
    m_controller = framework->makeStandardController(true, *this);
    if (!m_controller) return;
    writeLog(QStringLiteral("Quorvane: actualizaciones, revisa solo ") +
             (m_controller->automaticallyChecksForUpdates() ? QStringLiteral("sí") : QStringLiteral("no")));
}

bool QuorvaneUpdater::automaticallyChecksForUpdates() const {
    QUORVANE_ASSERT_MAIN_THREAD();
    return m_controller && m_controller->automaticallyChecksForUpdates();
}

void QuorvaneUpdater::setAutomaticallyChecksForUpdates(bool on) {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (m_controller) m_controller->setAutomaticallyChecksForUpdates(on);
}

void QuorvaneUpdater::checkForUpdates() {
    QUORVANE_ASSERT_MAIN_THREAD();
    // Emitted before the check, so a directly connected slot has already run when the controller
    // begins.
    emit activateApplicationRequested();
    if (m_controller) m_controller->checkForUpdates();
}

std::optional<QString> QuorvaneUpdater::feedURL() const {
    QUORVANE_ASSERT_MAIN_THREAD();
    return std::nullopt;
}

void QuorvaneUpdater::updateCycleFinished(platform::UpdateCheck,
                                          const std::optional<QString>& errorDescription) {
    QUORVANE_ASSERT_MAIN_THREAD();
    // A cycle that ends without an error leaves no line in the log.
    if (errorDescription) writeLog(QStringLiteral("Quorvane: actualizaciones: ") + *errorDescription);
}

bool QuorvaneUpdater::supportsGentleScheduledUpdateReminders() const {
    QUORVANE_ASSERT_MAIN_THREAD();
    return true;
}

void QuorvaneUpdater::willHandleShowingUpdate(bool handleShowingUpdate) {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (handleShowingUpdate) emit activateApplicationRequested();
}
