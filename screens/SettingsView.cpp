#include "screens/SettingsView.h"

#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "look/QuietButtonStyle.h"
#include "look/Theme.h"
#include "screens/ScreenScrollArea.h"
#include "screens/SettingRow.h"
#include "screens/ToggleSwitch.h"
#include "screens/VersionLine.h"
#include "services/ScreenServices.h"
#include "services/UpdateChecks.h"
#include "services/WindowOpener.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QUuid>
#include <QVBoxLayout>

namespace m = Metrics::settingsView;

SettingsView::SettingsView(ScreenServices& services, UpdateChecks& updater, QWidget* parent)
    : QWidget(parent), m_services(services), m_updater(updater), m_scroll(new ScreenScrollArea(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(m::inset, m::inset, m::inset, m::inset);
    column->setSpacing(m::spacing);

    auto* heading = new QLabel(title, content);
    heading->setFont(Theme::systemFont(m::titleSize, QFont::Bold));
    heading->setContentsMargins(0, 0, 0, m::titleBelow);
    column->addWidget(heading);

    // The three switches start as the services stand now; the first two are read again on every show.
    m_restoreOnQuit = new ToggleSwitch;
    m_restoreOnQuit->setChecked(true);
    m_loginItem = new ToggleSwitch;
    m_loginItem->setChecked(m_services.opensAtLogin());
    m_autoUpdates = new ToggleSwitch;
    m_autoUpdates->setChecked(m_updater.automaticallyChecksForUpdates());
    m_checkNow = new QuietButton(QStringLiteral("Buscar ahora"));
    m_walkthrough = new QuietButton(QStringLiteral("Abrir"));
    m_restore = new QuietButton(QStringLiteral("Restaurar"));

    auto* updates = new QWidget;
    auto* updatesLayout = new QHBoxLayout(updates);
    updatesLayout->setContentsMargins(0, 0, 0, 0);
    updatesLayout->setSpacing(m::controlSpacing);
    updatesLayout->addWidget(m_checkNow, 0, Qt::AlignVCenter);
    updatesLayout->addWidget(m_autoUpdates, 0, Qt::AlignVCenter);

    const auto add = [&](const char* symbol, const QString& rowTitle, const QString& detail,
                         QWidget* control) {
        // The switches have no label of their own; the row's title is what they turn on and off.
        QList<ToggleSwitch*> switches = control->findChildren<ToggleSwitch*>();
        if (auto* own = qobject_cast<ToggleSwitch*>(control)) switches.append(own);
        for (ToggleSwitch* toggle : std::as_const(switches))
            toggle->setAccessibleName(rowTitle);
        auto* row = new SettingRow(QString::fromLatin1(symbol), rowTitle, detail, control, content);
        column->addWidget(row);
        m_rows << row;
    };
    add("arrow.uturn.backward.circle", QStringLiteral("Al cerrar Quorvane, volver al Default"),
        QStringLiteral("También al apagar la Mac o cerrar sesión."), m_restoreOnQuit);
    add("power", QStringLiteral("Abrir al iniciar sesión"),
        QStringLiteral("Quorvane se queda en la barra de menús."), m_loginItem);
    add("arrow.down.circle", QStringLiteral("Actualizaciones"),
        QStringLiteral(
            "Busca versiones nuevas una vez al día y te avisa. Se instalan sin volver a bajar nada."),
        updates);
    add("sparkles", QStringLiteral("Ver la bienvenida otra vez"),
        QStringLiteral("El recorrido de cómo funciona Quorvane."), m_walkthrough);
    add("lifepreserver", QStringLiteral("Restaurar mi Dock original"),
        QStringLiteral("Si algo se ve raro, regresa el Dock al Default guardado."), m_restore);

    m_version = VersionLine::makeLabel(content);
    m_version->setContentsMargins(0, m::versionAbove, 0, 0);
    column->addWidget(m_version);
    column->addStretch(1);
    m_scroll->setWidget(content);
    applyTextStyles();

    // toggled() also follows changes made from code: a switch set to what a service reports runs its
    // handler like a change by the user, so the service ends where the switch shows.
    connect(m_restoreOnQuit, &QAbstractButton::toggled, this, &SettingsView::restoreOnQuitChanged);
    // Only the user's own toggle changes the login item. The switch is set from the status the system
    // reports, and a status that differs from the request (a registration awaiting approval) must not
    // undo it.
    connect(m_loginItem, &QAbstractButton::clicked, this, &SettingsView::loginItemChanged);
    connect(m_autoUpdates, &QAbstractButton::toggled, this, &SettingsView::autoUpdatesChanged);
    connect(m_checkNow, &QAbstractButton::clicked, this, [this] { m_updater.checkForUpdates(); });
    connect(m_walkthrough, &QAbstractButton::clicked, this,
            [this] { m_services.windows().openOnboarding(); });
    connect(m_restore, &QAbstractButton::clicked, this, &SettingsView::restoreDefault);
    connect(&m_services.store(), &ModeStore::defaultTilesChanged, this, &SettingsView::updateRestoreEnabled);
    updateRestoreEnabled();
}

void SettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_restoreOnQuit->setChecked(m_services.store().restoreOnQuit());
    readLoginItem();
}

void SettingsView::restoreOnQuitChanged(bool on) {
    ModeStore& store = m_services.store();
    store.setRestoreOnQuit(on);
    store.save();
}

void SettingsView::loginItemChanged(bool on) {
    m_services.setOpensAtLogin(on);
    readLoginItem();
}

void SettingsView::readLoginItem() {
    m_loginItem->setChecked(m_services.opensAtLogin());
}

void SettingsView::autoUpdatesChanged(bool on) {
    m_updater.setAutomaticallyChecksForUpdates(on);
    // Without an update controller the change is dropped; the switch shows so instead of a setting
    // that does not exist.
    if (m_updater.automaticallyChecksForUpdates() != on)
        m_autoUpdates->setChecked(m_updater.automaticallyChecksForUpdates());
}

void SettingsView::restoreDefault() {
    SwerlController& swerler = m_services.swerler();
    // A running switch refuses the request; marking the Dock as in some mode would then leave an id
    // naming no mode behind (a hidden-preference change records none when it ends).
    if (swerler.isSwerling()) return;
    // The Dock counts as in some mode: the request for the Default is never dropped as done, and the
    // controller does not take the current, perhaps broken, Dock as the new Default first.
    m_services.store().setActiveModeID(QUuid::createUuid());
    swerler.swerl(std::nullopt);
}

void SettingsView::updateRestoreEnabled() {
    m_restore->setEnabled(!m_services.store().defaultTiles().isEmpty());
}

void SettingsView::applyTextStyles() {
    Theme::setTertiaryText(*m_version, palette());
}

void SettingsView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) applyTextStyles();
}
