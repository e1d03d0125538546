#include "platform/LoginItem.h"

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace desktop_entry {

namespace {

// The characters that make an argument need quotes.
bool needsQuotes(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (argument.isEmpty()) return true;
    for (const QChar c : argument)
        if (reserved.contains(c)) return true;
    return false;
}

QString quoted(const QString& argument) {
    QString text = argument;
    text.replace('%', "%%");
    if (!needsQuotes(argument)) return text;
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// The escapes every string value of a desktop entry carries, applied after the quoting.
QString escapedString(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c == '\\')
            out += QStringLiteral("\\\\");
        else if (c == '\n')
            out += QStringLiteral("\\n");
        else if (c == '\t')
            out += QStringLiteral("\\t");
        else if (c == '\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    if (out.startsWith(' ')) out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}

QString unescapedString(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        if (next == 's')
            out += ' ';
        else if (next == 'n')
            out += '\n';
        else if (next == 't')
            out += '\t';
        else if (next == 'r')
            out += '\r';
        else if (next == '\\')
            out += '\\';
        else
            out += QStringLiteral("\\") + next;
    }
    return out;
}

} // namespace

QString execValue(const QStringList& arguments) {
    QStringList parts;
    for (const QString& argument : arguments)
        parts += quoted(argument);
    return escapedString(parts.join(' '));
}

std::optional<QStringList> execArguments(const QString& value) {
    const QString text = unescapedString(value);
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == '"') {
                inQuotes = false;
            } else if (c == '\\' && i + 1 < text.size()) {
                current += text[++i];
            } else {
                current += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (inArgument) arguments += current;
            current.clear();
            inArgument = false;
        } else if (c == '"') {
            inQuotes = true;
            inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
        // "%%" stands for one '%' inside and outside quotes.
        if (c == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
    }
    if (inQuotes) return std::nullopt;
    if (inArgument) arguments += current;
    return arguments;
}

} // namespace desktop_entry

namespace {

using DesktopEntry = QHash<QString, QString>;

// What lies at an entry's path, read once.
struct EntryFile {
    QString path;
    bool present = false;             // anything at all, a dangling link included
    std::optional<DesktopEntry> keys; // the "[Desktop Entry]" group; nothing when it cannot be read as one
};

// The key-value lines of the "[Desktop Entry]" group; nothing when the file has no such group.
std::optional<DesktopEntry> parseDesktopEntry(const QByteArray& content) {
    DesktopEntry keys;
    bool inGroup = false;
    bool sawGroup = false;
    for (const QByteArray& raw : content.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith('[')) {
            inGroup = line == QStringLiteral("[Desktop Entry]");
            sawGroup = sawGroup || inGroup;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (inGroup && equals > 0 && !keys.contains(line.left(equals).trimmed()))
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    if (!sawGroup) return std::nullopt;
    return keys;
}

EntryFile readEntry(const QString& path) {
    EntryFile entry{path, false, std::nullopt};
    const QFileInfo info(path);
    entry.present = info.exists() || info.isSymLink();
    if (!entry.present) return entry;
    // Anything could lie in the autostart folder; a FIFO there must not hold up the settings screen.
    if (const std::optional<QByteArray> content = readRegularFile(path, ReadLimit::desktopEntry))
        entry.keys = parseDesktopEntry(*content);
    return entry;
}

// The program an Exec line starts, looking through "env NAME=value ...".
QString programOf(const QStringList& arguments) {
    qsizetype i = 0;
    if (!arguments.isEmpty() && QFileInfo(arguments[0]).fileName() == QStringLiteral("env")) {
        i = 1;
        while (i < arguments.size() && arguments[i].contains('='))
            ++i;
    }
    return i < arguments.size() ? arguments[i] : QString();
}

// The Mac root an Exec line gives the program through "env QUORVANE_MAC_ROOT=...", if any.
std::optional<QString> macRootOf(const QStringList& arguments) {
    if (arguments.isEmpty() || QFileInfo(arguments[0]).fileName() != QStringLiteral("env"))
        return std::nullopt;
    const QString key = QStringLiteral("QUORVANE_MAC_ROOT=");
    std::optional<QString> root;
    for (qsizetype i = 1; i < arguments.size() && arguments[i].contains('='); ++i)
        if (arguments[i].startsWith(key)) root = QDir::cleanPath(arguments[i].mid(key.size()));
    return root;
}

bool canRun(const QString& program) {
    if (program.isEmpty()) return false;
    if (!program.contains('/')) return !QStandardPaths::findExecutable(program).isEmpty();
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable();
}

// The Mac an entry starts the program on: the root its Exec line names, nothing inside for the default
// Mac; nothing at all when the entry cannot be read or its Exec line starts nothing.
std::optional<std::optional<QString>> macOf(const EntryFile& entry) {
    if (!entry.keys) return std::nullopt;
    const auto arguments = desktop_entry::execArguments(entry.keys->value(QStringLiteral("Exec")));
    if (!arguments || arguments->isEmpty()) return std::nullopt;
    return macRootOf(*arguments);
}

LoginItemStatus statusOf(const EntryFile& entry) {
    if (!entry.keys) return LoginItemStatus::notFound;
    if (entry.keys->value(QStringLiteral("Hidden")) == QStringLiteral("true") ||
        entry.keys->value(QStringLiteral("X-GNOME-Autostart-enabled")) == QStringLiteral("false"))
        return LoginItemStatus::requiresApproval;
    const auto arguments = desktop_entry::execArguments(entry.keys->value(QStringLiteral("Exec")));
    if (!arguments || !canRun(programOf(*arguments))) return LoginItemStatus::notFound;
    return LoginItemStatus::enabled;
}

std::optional<QString> removeEntry(const QString& path) {
    QFile file(path);
    if (!file.remove())
        return QStringLiteral("no se pudo borrar ") + path + QStringLiteral(": ") + file.errorString();
    return std::nullopt;
}

// The Mac root named by an entry at a Mac's own path when it is another Mac's (empty: the default
// Mac's); nothing when the entry is that Mac's, or names none that can be read.
std::optional<QString> otherMacRoot(const EntryFile& entry, const std::optional<QString>& ownRoot) {
    const std::optional<std::optional<QString>> mac = macOf(entry);
    if (!mac || *mac == ownRoot) return std::nullopt;
    return mac->value_or(QString());
}

// A Mac with a root had its entry under the plain name before names followed roots; that entry, when it
// names this root, still starts this Mac at login.
std::optional<EntryFile> plainNamedEntry(const QString& folder, const std::optional<QString>& ownRoot) {
    if (!ownRoot) return std::nullopt;
    EntryFile entry = readEntry(folder + '/' + XdgAutostartLoginItem::entryFileName(std::nullopt));
    if (const auto mac = macOf(entry); !mac || *mac != ownRoot) return std::nullopt;
    return entry;
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(QString autostartFolder, QString program,
                                             std::optional<QString> macRoot)
    : m_folder(std::move(autostartFolder)), m_program(std::move(program)), m_macRoot(std::move(macRoot)) {}

std::unique_ptr<XdgAutostartLoginItem> XdgAutostartLoginItem::fromEnvironment() {
    // XDG base directories ignore a relative $XDG_CONFIG_HOME.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    std::optional<QString> macRoot;
    // The session starts the entry from another working folder, so a relative root is made absolute now.
    if (const QString root = qEnvironmentVariable("QUORVANE_MAC_ROOT"); !root.isEmpty())
        macRoot = QDir::cleanPath(QDir(root).absolutePath());
    return std::make_unique<XdgAutostartLoginItem>(config + QStringLiteral("/autostart"),
                                                   QCoreApplication::applicationFilePath(), macRoot);
}

QString XdgAutostartLoginItem::entryFileName(const std::optional<QString>& macRoot) {
    if (!macRoot) return QStringLiteral("quorvane.desktop");
    // The root's folder name for the reader of the autostart folder, a hash of the whole path so that
    // two roots of the same name keep apart.
    const QString root = QDir::cleanPath(*macRoot);
    QString name = QFileInfo(root).fileName();
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
    const QByteArray hash =
        QCryptographicHash::hash(root.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return QStringLiteral("quorvane-%1-%2.desktop").arg(name.left(32), QString::fromLatin1(hash));
}

QString XdgAutostartLoginItem::entryPath() const {
    return m_folder + '/' + entryFileName(m_macRoot);
}

std::optional<QString> XdgAutostartLoginItem::ownRoot() const {
    return m_macRoot ? std::optional(QDir::cleanPath(*m_macRoot)) : std::nullopt;
}

QString XdgAutostartLoginItem::execLine() const {
    QStringList arguments;
    if (m_macRoot) arguments << QStringLiteral("env") << QStringLiteral("QUORVANE_MAC_ROOT=") + *m_macRoot;
    arguments << m_program;
    return desktop_entry::execValue(arguments);
}

std::optional<QString> XdgAutostartLoginItem::registerItem() {
    if (m_program.isEmpty()) return QStringLiteral("no se conoce la ruta del programa");
    if (!QDir().mkpath(m_folder)) return QStringLiteral("no se pudo crear la carpeta ") + m_folder;
    // Another Mac's entry under this name (from before the name followed the root) moves to its own
    // name rather than being overwritten.
    if (const std::optional<QString> other = otherMacRoot(readEntry(entryPath()), ownRoot())) {
        const QString moved = m_folder + '/' + entryFileName(other->isEmpty() ? std::nullopt : other);
        if (moved == entryPath() || QFileInfo::exists(moved) || !QFile::rename(entryPath(), moved))
            return QStringLiteral("no se pudo apartar la entrada de otro Mac en ") + entryPath();
    }
    // This Mac's own entry from that time takes the new name first, so that a failed write below still
    // leaves one entry that starts it, and never two.
    if (const std::optional<EntryFile> old = plainNamedEntry(m_folder, ownRoot())) {
        if (std::rename(QFile::encodeName(old->path).constData(),
                        QFile::encodeName(entryPath()).constData()) != 0)
            return QStringLiteral("no se pudo mover ") + old->path + QStringLiteral(" a ") + entryPath() +
                   QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    }
    const QString content = QStringLiteral("[Desktop Entry]\n"
                                           "Type=Application\n"
                                           "Name=Quorvane\n"
                                           "Exec=%1\n"
                                           "Terminal=false\n"
                                           "X-GNOME-Autostart-enabled=true\n")
                                .arg(execLine());
    if (QString error; !writeFileAtomically(entryPath(), content.toUtf8(), &error))
        return QStringLiteral("no se pudo escribir ") + entryPath() + QStringLiteral(": ") + error;
    return std::nullopt;
}

std::optional<QString> XdgAutostartLoginItem::unregisterItem() {
    // Only this Mac's entries are ours to remove.
    if (const EntryFile entry = readEntry(entryPath()); entry.present && !otherMacRoot(entry, ownRoot()))
        if (auto error = removeEntry(entry.path)) return error;
    if (const std::optional<EntryFile> old = plainNamedEntry(m_folder, ownRoot()))
        if (auto error = removeEntry(old->path)) return error;
    return std::nullopt;
}

LoginItemStatus XdgAutostartLoginItem::status() const {
    if (const EntryFile entry = readEntry(entryPath()); entry.present && !otherMacRoot(entry, ownRoot()))
        return statusOf(entry);
    if (const std::optional<EntryFile> old = plainNamedEntry(m_folder, ownRoot())) return statusOf(*old);
    return LoginItemStatus::notRegistered;
}

} // namespace platform
