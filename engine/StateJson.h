#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QUuid>
#include <optional>

// The text form of the state file. Qt's own JSON writer cannot produce this layout (" : " between key and
// value, "\/" inside texts), and the file must read the same across versions, so it is written here.
namespace StateJson {

// Pretty printed: one member per line, two spaces per level, a space on either side of each colon, the
// keys of every object in ascending order. Texts keep non-ASCII characters as UTF-8 and write "/" as "\/".
QByteArray write(const QJsonValue& value);

// ISO 8601 internet date-time in UTC with whole seconds and "Z": "2026-01-01T09:00:00Z".
QString dateText(const QDateTime& date);
// Accepts exactly the internet date-time form with whole seconds ("Z" or a "+hh:mm" offset); a fraction
// of a second, a missing zone, a date outside the years 1 to 9999 once in UTC or any other form gives
// nothing.
std::optional<QDateTime> parseDate(const QString& text);

// The 36-character form in upper case.
QString uuidText(const QUuid& id);
// Only the 36-character form (either case), the nil UUID included; braces or any other form give nothing.
// Every UUID the store reads (modes, their items, the active mode) goes through here.
std::optional<QUuid> parseUuid(const QString& text);

// A reader's refusal: stores `why` in `error` when the caller asked for a reason, and gives false so that
// a check can end with `return fail(error, …)`.
bool fail(QString* error, const QString& why);

} // namespace StateJson
