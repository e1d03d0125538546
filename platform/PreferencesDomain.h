#pragma once

#include <QString>
#include <QVariant>

namespace platform {

// One preference domain (such as "com.apple.dock"), the way the preference service shows it to one
// process: values are read from this process's cache, writes are kept pending until synchronised.
// Values are the property-list variant family (see PropertyList.h); an invalid QVariant is "no value".
class PreferencesDomain {
public:
    enum class Sync {
        stored, // the pending writes are stored (or there were none) and the cache shows the store
        failed, // the store could not be read or written; the pending writes are dropped
        locked, // another process holds the store's lock; nothing was read or written, and the pending
                // writes stay for the next try
    };

    virtual ~PreferencesDomain() = default;

    virtual QString name() const = 0;
    // The value of `key`, or an invalid QVariant when the domain has none.
    virtual QVariant copyValue(const QString& key) const = 0;
    // The value of `key` as the store held it when last read or written, without this process's pending
    // writes: what other processes see. A pending write may still be dropped, so a reader that passes the
    // value on (the Dock's tiles) must not take it for stored.
    virtual QVariant copyStoredValue(const QString& key) const = 0;
    // Sets `key` to `value`; an invalid `value` removes the key. Takes effect for others once synchronised.
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    // One try, which never waits: merges this process's pending writes into the stored domain and reloads
    // the cache from it, so changes by other processes become visible. After a failure the cache no longer
    // shows the dropped writes. Only a try with pending writes can find the store locked: reading takes no
    // lock.
    virtual Sync trySynchronize() = 0;
    // Reloads the cache from the store, with this process's pending writes still on top; never waits and
    // never writes. False, with the cache as it was, when the store does not read.
    virtual bool reload() = 0;
    // Drops the pending writes; the cache shows the store as it was last read.
    virtual void dropPendingWrites() = 0;

    // One try; a store locked by another process fails it like any other cause, dropping the writes.
    bool synchronize() {
        const Sync result = trySynchronize();
        if (result == Sync::locked) dropPendingWrites();
        return result == Sync::stored;
    }
};

} // namespace platform
