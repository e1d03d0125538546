#pragma once

#include <QString>
#include <QVariant>
#include <functional>

// A read-modify-write of one key of a preference domain's file, all under the domain's lock.
//
// platform::FilePreferencesDomain::synchronize() lays this process's pending writes over the file as it
// stands, key by key. That is enough for writers of different keys, but a process that changes part of
// a value another process also writes (the Dock completing some tiles of "persistent-apps" while the
// program writes a new list) would put back the whole value it read earlier and undo the other write.
// The Dock therefore changes "persistent-apps" only here, holding the same exclusive lock on
// "<file>.lock" that synchronize() takes, from reading the file to replacing it.
namespace PreferencesFile {

// `change` gets the key's stored value (invalid when absent) and returns the value to store; returning
// an equal value writes nothing. False, with the file left as it is, when the lock cannot be taken, the
// file exists but is not a property-list dictionary, or it cannot be replaced.
bool update(const QString& path, const QString& key, const std::function<QVariant(const QVariant&)>& change);

} // namespace PreferencesFile
