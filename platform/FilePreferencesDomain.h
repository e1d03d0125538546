#pragma once

#include "platform/PreferencesDomain.h"

#include <QMap>
#include <QVariantMap>

namespace platform {

// A preference domain kept in a binary property-list file holding one dictionary, shared by every
// process that opens the same file. Each object has its own cache and pending writes; synchronize()
// holds an exclusive flock on "<file>.lock" while it reads the file, applies the pending writes on top
// and replaces the file atomically, so concurrent writers of different keys never lose each other's.
class FilePreferencesDomain final : public PreferencesDomain {
public:
    // Reads `filePath` once for the initial cache (an unreadable file gives an empty one).
    FilePreferencesDomain(QString name, QString filePath);

    QString name() const override { return m_name; }
    QVariant copyValue(const QString& key) const override { return m_cache.value(key); }
    // A value that a property list cannot hold is refused with a warning: it could never be stored, and
    // kept pending it would make every later synchronize() fail.
    void setValue(const QString& key, const QVariant& value) override;
    // False, with the file left as it is and the pending writes kept, when the file exists but is not a
    // property-list dictionary, or when it cannot be read or replaced. An empty file counts as empty.
    bool synchronize() override;

    const QString& filePath() const { return m_path; }

private:
    QString m_name;
    QString m_path;
    QVariantMap m_cache;
    QMap<QString, QVariant> m_pending; // an invalid variant removes the key
};

} // namespace platform
