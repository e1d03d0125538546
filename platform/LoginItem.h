#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace platform {

enum class LoginItemStatus {
    notRegistered,    // no registration exists
    enabled,          // the program opens at login
    requiresApproval, // registered, but the user has switched it off in the desktop's own settings
    notFound, // a registration exists that cannot start this program (unreadable, or its program is gone)
};

// The program's registration to open when the user logs in.
class LoginItem {
public:
    virtual ~LoginItem() = default;

    // Each returns the error's description when the change failed, nothing when it succeeded.
    // Unregistering when nothing is registered succeeds.
    [[nodiscard]] virtual std::optional<QString> registerItem() = 0;
    [[nodiscard]] virtual std::optional<QString> unregisterItem() = 0;
    virtual LoginItemStatus status() const = 0;
};

// An XDG autostart entry that starts `program`, with QUORVANE_MAC_ROOT set to `macRoot` when one is
// given. Each Mac root has an entry of its own, so that each Mac's setting is its own. An entry under the
// plain name that names this Mac's root (written when every Mac used that name) counts as this Mac's:
// it is read, removed, and moved to this Mac's own name when the item is registered.
class XdgAutostartLoginItem final : public LoginItem {
public:
    XdgAutostartLoginItem(QString autostartFolder, QString program, std::optional<QString> macRoot);

    // $XDG_CONFIG_HOME/autostart (by default ~/.config/autostart), the running executable, and the Mac
    // root from $QUORVANE_MAC_ROOT when it is set.
    static std::unique_ptr<XdgAutostartLoginItem> fromEnvironment();

    std::optional<QString> registerItem() override;
    std::optional<QString> unregisterItem() override;
    LoginItemStatus status() const override;

    // "quorvane.desktop" without a root; with one, a name made of the root's folder name and a hash of
    // its path.
    static QString entryFileName(const std::optional<QString>& macRoot);
    QString entryPath() const;
    // The Exec value that starts the program, escaped and quoted as desktop entries require.
    QString execLine() const;

private:
    // The Mac root as entries name it, path cleaned.
    std::optional<QString> ownRoot() const;

    QString m_folder;
    QString m_program;
    std::optional<QString> m_macRoot;
};

// Desktop-entry Exec syntax, both ways.
namespace desktop_entry {
// The arguments as one Exec value: each argument quoted where it needs it, '%' doubled, then the
// string escapes of the value applied.
QString execValue(const QStringList& arguments);
// The arguments of an Exec value as the file stores it; nothing when its quoting is malformed.
std::optional<QStringList> execArguments(const QString& value);
} // namespace desktop_entry

} // namespace platform
