#pragma once

#include "platform/PreferencesDomain.h"

#include <QMap>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <optional>

namespace platform {

// A preference domain kept in a binary property-list file holding one dictionary, shared by every
// process that opens the same file. Each object has its own cache and pending writes; a synchronisation
// with writes holds an exclusive flock on "<file>.lock" while it reads the file, applies the pending writes
// on top and replaces the file atomically, so concurrent writers of different keys never lose each other's.
// The lock is only tried, never waited for: a writer that finds it held by another process hears so and
// may try again later. Readers take no lock, since every writer replaces the file whole.
class FilePreferencesDomain final : public PreferencesDomain {
public:
    // Reads `filePath` once for the initial cache (an unreadable file gives an empty one).
    FilePreferencesDomain(QString name, QString filePath);

    QString name() const override { return m_name; }
    QVariant copyValue(const QString& key) const override { return m_cache.value(key); }
    QVariant copyStoredValue(const QString& key) const override { return m_stored.value(key); }
    // A value that a property list cannot hold is refused with a warning: it could never be stored, and
    // kept pending it would make every later synchronize() fail.
    void setValue(const QString& key, const QVariant& value) override;
    // Fails, with the file left as it is, when the file exists but is not a property-list dictionary, or
    // when the lock cannot be made, or the file read or replaced. An empty file counts as empty. After a
    // failure the cache shows the file as it reads now, or, when it does not read, as it was last read.
    Sync trySynchronize() override;
    bool reload() override;
    void dropPendingWrites() override;

    // A read-modify-write of one key under the same lock, for a writer that changes part of a value other
    // processes also write (the Dock completing some tiles of "persistent-apps" while the program writes a
    // new list): laying a pending value over the file would put back the whole value read earlier and undo
    // the other write. `change` gets the stored value (invalid when absent) and returns the value to store
    // (invalid: remove); an equal value writes nothing. Pending writes of other keys stay pending. False,
    // with the file left as it is, as for a failed synchronisation. Meant for a process of its own (the
    // Dock), it blocks while another process holds the lock, for at most updateLockWait.
    bool update(const QString& key, const std::function<QVariant(const QVariant&)>& change);
    static constexpr std::chrono::milliseconds updateLockWait{2000};

    const QString& filePath() const { return m_path; }

private:
    // Under the lock (tried once, or for at most `lockWait`): reads the stored dictionary, lets `merge`
    // change it (returning whether it did), replaces the file when it changed and refreshes the cache.
    Sync rewrite(const std::function<bool(QVariantMap&)>& merge, std::chrono::milliseconds lockWait);
    // The stored dictionary; an absent or empty file is an empty one. Nothing when the file cannot be read
    // or holds something else, which the caller must then leave alone. Every check of the Dock reads the
    // file, which mostly holds what it held at the last read: those bytes are not decoded again.
    std::optional<QVariantMap> readDomain();

    struct Decoded {
        QByteArray bytes;
        QVariantMap values;
    };

    QString m_name;
    QString m_path;
    QVariantMap m_stored; // the file as last read
    QVariantMap m_cache;  // m_stored with the pending writes on top
    struct Pending {
        QVariant value; // invalid: the key is removed
        QByteArray encoded;
    };
    QMap<QString, Pending> m_pending;
    std::optional<Decoded> m_decoded; // the last bytes read or written, and what they hold
};

} // namespace platform
