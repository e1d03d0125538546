#pragma once

#include <QByteArray>
#include <QVariant>
#include <optional>

namespace platform {

// The one codec between property lists and Qt's variant family:
//   dictionary  <-> QVariantMap        array   <-> QVariantList
//   string      <-> QString            data    <-> QByteArray
//   integer     <-> qint64 (quint64 when above the signed range)
//   real        <-> double             boolean <-> bool
//   date        <-> QDateTime (UTC)
// A value read and written back keeps every key and value, so a tile taken from the Dock survives intact.
namespace PropertyList {

// Binary or XML bytes in; no value for bytes that are not a property list.
std::optional<QVariant> decode(const QByteArray& bytes);
// No value when `value` holds something a property list cannot (a null, an unsupported type).
std::optional<QByteArray> encodeBinary(const QVariant& value);
std::optional<QByteArray> encodeXml(const QVariant& value);

} // namespace PropertyList
} // namespace platform
