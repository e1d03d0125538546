#pragma once

#include <QString>
#include <QVariant>

namespace platform {

// One preference domain (such as "com.apple.dock"), the way the preference service shows it to one
// process: values are read from this process's cache, writes are kept pending until synchronize().
// Values are the property-list variant family (see PropertyList.h); an invalid QVariant is "no value".
class PreferencesDomain {
public:
    virtual ~PreferencesDomain() = default;

    virtual QString name() const = 0;
    // The value of `key`, or an invalid QVariant when the domain has none.
    virtual QVariant copyValue(const QString& key) const = 0;
    // Sets `key` to `value`; an invalid `value` removes the key. Takes effect for others at synchronize().
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    // Merges this process's pending writes into the stored domain and reloads the cache from it, so
    // changes by other processes become visible. False when the store could not be read or written; the
    // pending writes are then dropped, and the cache no longer shows them.
    virtual bool synchronize() = 0;
};

} // namespace platform
