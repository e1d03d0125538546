#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QVariant>
#include <optional>

namespace platform {

// A property-list date that QDateTime cannot hold exactly: one with a part below the millisecond, or one
// beyond QDateTime's range. The seconds are kept as the file has them, so the date is written back
// unchanged.
struct PropertyListDate {
    double secondsSince2001 = 0; // since 2001-01-01 00:00:00 UTC
    // To the nearest millisecond, in UTC; invalid beyond QDateTime's range.
    QDateTime toDateTime() const;
    friend bool operator==(const PropertyListDate&, const PropertyListDate&) = default;
};

// The one codec between property lists and Qt's variant family:
//   dictionary  <-> QVariantMap        array   <-> QVariantList
//   string      <-> QString            data    <-> QByteArray
//   integer     <-> qint64 (quint64 when above the signed range)
//   real        <-> double             boolean <-> bool
//   date        <-> QDateTime (UTC) when it is exact to the millisecond, else PropertyListDate; both
//                   are written as dates
// A value read and written back keeps every key and value, so a tile taken from the Dock survives intact.
// XML keeps dates to the whole second only; the binary form keeps them exactly.
namespace PropertyList {

// Binary or XML bytes in; no value for bytes that are not a property list.
std::optional<QVariant> decode(const QByteArray& bytes);
// No value when `value` holds something a property list cannot (a null, an unsupported type).
std::optional<QByteArray> encodeBinary(const QVariant& value);
std::optional<QByteArray> encodeXml(const QVariant& value);

} // namespace PropertyList
} // namespace platform

Q_DECLARE_METATYPE(platform::PropertyListDate)
