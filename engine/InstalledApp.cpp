/*
 * Converts an application's source to and from its text and hashes an application over the same
 * four fields that equality compares.
 */
#include "engine/InstalledApp.h"

namespace InstalledAppSources {

namespace {
// Indexed by the enumerator's number, so the order must follow Source: appStore is 1 and gives
// "appStore".
constexpr const char* raws[] = {"apple", "appStore", "other"};
}

QString rawValue(InstalledApp::Source source) {
    return QString::fromLatin1(raws[static_cast<int>(source)]);
}

std::optional<InstalledApp::Source> fromRawValue(const QString& rawValue) {
    for (const InstalledApp::Source source : allCases)
        if (rawValue == QLatin1String(raws[static_cast<int>(source)])) return source;
    return std::nullopt;
}

} // namespace InstalledAppSources

size_t qHash(const InstalledApp& app, size_t seed) {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, app.id);
    seed = combine(seed, app.name);
    seed = combine(seed, app.path);
    return combine(seed, InstalledAppSources::rawValue(app.source));
}
