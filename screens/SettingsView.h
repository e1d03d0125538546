#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QScrollArea;
class QuietButton;
class ScreenServices;
class SettingRow;
class ToggleSwitch;
class UpdateChecks;

namespace Metrics::settingsView {
inline constexpr int inset = 28;
inline constexpr int spacing = 14;
inline constexpr int titleBelow = 6;
inline constexpr int versionAbove = 10;
inline constexpr qreal titleSize = 26;
inline constexpr int controlSpacing = 8;
} // namespace Metrics::settingsView

// The settings screen: return to the Default at quit, open at login, update checks, the walkthrough
// again, and putting the saved Default back into the Dock; then the version line. It keeps only its
// three switches; every change goes at once to the service that owns the setting. Neither the services
// nor the updater is owned; both outlive the screen.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    SettingsView(ScreenServices& services, UpdateChecks& updater, QWidget* parent = nullptr);

    static inline const QString title = QStringLiteral("Ajustes");

    const QList<SettingRow*>& rows() const { return m_rows; }
    ToggleSwitch* restoreOnQuitSwitch() const { return m_restoreOnQuit; }
    ToggleSwitch* loginItemSwitch() const { return m_loginItem; }
    ToggleSwitch* autoUpdatesSwitch() const { return m_autoUpdates; }
    QuietButton* checkNowButton() const { return m_checkNow; }
    QuietButton* walkthroughButton() const { return m_walkthrough; }
    QuietButton* restoreButton() const { return m_restore; }
    QLabel* versionLabel() const { return m_version; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restoreOnQuitChanged(bool on);
    void loginItemChanged(bool on);
    void autoUpdatesChanged(bool on);
    void restoreDefault();
    void readLoginItem();
    void updateRestoreEnabled();
    void applyTextStyles();

    ScreenServices& m_services;
    UpdateChecks& m_updater;
    QScrollArea* m_scroll;
    QList<SettingRow*> m_rows;
    ToggleSwitch* m_restoreOnQuit;
    ToggleSwitch* m_loginItem;
    ToggleSwitch* m_autoUpdates;
    QuietButton* m_checkNow;
    QuietButton* m_walkthrough;
    QuietButton* m_restore;
    QLabel* m_version;
};
