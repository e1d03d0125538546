#pragma once

#include <QHash>
#include <QMetaType>
#include <QString>
#include <array>
#include <optional>

// One application installed on the Mac, as the catalogue found it. Never stored in a file.
struct InstalledApp {
    // Where the application comes from, in the order the cases are listed.
    enum class Source { apple, appStore, other };

    QString id;   // the bundle identifier, case kept
    QString name; // the display name with every ".app" removed
    QString path; // the bundle's path with symbolic links resolved
    Source source = Source::other;

    friend bool operator==(const InstalledApp&, const InstalledApp&) = default;
};

namespace InstalledAppSources {
inline constexpr std::array<InstalledApp::Source, 3> allCases{
    InstalledApp::Source::apple, InstalledApp::Source::appStore, InstalledApp::Source::other};
QString rawValue(InstalledApp::Source source);
// Exact text only.
std::optional<InstalledApp::Source> fromRawValue(const QString& rawValue);
} // namespace InstalledAppSources

// Covers id, name, path and the source's raw value, in that order.
size_t qHash(const InstalledApp& app, size_t seed = 0);

using InstalledAppsByID = QHash<QString, InstalledApp>;

Q_DECLARE_METATYPE(InstalledApp)
