/*
 * Pure functions that decide which applications are listed and how they are described. shownApps()
 * asks shows() about each entry; that tests the source first and then searches the name and the
 * identifier through finderContains(), which compares both texts in folded form.
 */
#include "editor/AppLibraryFilter.h"

namespace AppLibraryFilter {

namespace {

bool isMark(QChar c) {
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// Compatibility decomposition splits "é" into "e" and its accent and "ﬁ" into "fi"; the marks go, and
// case folding (not lowering) treats every case form of a letter alike.
QString folded(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString bare;
    bare.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (!isMark(c)) bare.append(c);
    return bare.toCaseFolded();
}

} // namespace

bool finderContains(const QString& text, const QString& needle) {
    const QString foldedNeedle = folded(needle);
    // QString::contains() finds an empty string everywhere, so a needle of nothing but accents
    // would otherwise match every application.
    if (foldedNeedle.isEmpty()) return false;
    return folded(text).contains(foldedNeedle);
}

bool shows(const InstalledApp& app, const QString& query, std::optional<Source> filter) {
    if (filter && app.source != *filter) return false;
    if (query.isEmpty()) return true;
    // The query must lie wholly within one of the two texts; it is not matched across them.
    return finderContains(app.name, query) || finderContains(app.id, query);
}

QList<InstalledApp> shownApps(const QList<InstalledApp>& apps, const QString& query,
                              std::optional<Source> filter) {
    QList<InstalledApp> shown;
    for (const InstalledApp& app : apps)
        if (shows(app, query, filter)) shown.append(app);
    return shown;
}

QString sourceTitle(Source source) {
    switch (source) {
    case Source::apple:
        return QStringLiteral("Apple");
    case Source::appStore:
        return QStringLiteral("App Store");
    case Source::other:
        break;
    }
    // Reached for Source::other, and for a value outside the enumeration.
    return QStringLiteral("Otras");
}

QString chipTitle(std::optional<Source> value) {
    return value ? sourceTitle(*value) : QStringLiteral("Todas");
}

QString countText(qsizetype count) {
    // QString::number() adds no group separators: 1234 reads "1234".
    return QString::number(static_cast<qlonglong>(count));
}

QString tileHelp(const InstalledApp& app) {
    return app.name + QStringLiteral(" · ") + sourceTitle(app.source) + QLatin1Char('\n') +
           QStringLiteral("Arrástrala al Dock o dale doble clic");
}

Content content(bool isLoading, bool hasApps) {
    // Once a scan has ended with nothing found, the empty grid is shown; a rescan with entries
    // already listed keeps the grid too.
    return isLoading && !hasApps ? Content::waiting : Content::grid;
}

} // namespace AppLibraryFilter
