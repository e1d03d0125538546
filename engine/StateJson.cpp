/*
 * Writes JSON values as indented text, and turns dates and UUIDs into strings and back. write
 * starts a recursive walk that appends everything to one byte buffer, with strings and numbers
 * going through their own helpers. The parsers are strict: a pattern must match the whole text
 * before Qt's types are built from it, and a refusal is an empty optional.
 */
#include "engine/StateJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace StateJson {

namespace {

void writeString(QByteArray& out, const QString& text) {
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            out += "\\/";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20)
                out += QByteArray("\\u00") + QByteArray::number(byte, 16).rightJustified(2, '0');
            else
                out += c; // bytes of multi-byte UTF-8 sequences pass unchanged
        }
    }
    out += '"';
}

void writeNumber(QByteArray& out, double value) {
    // JSON has no text for these; null is what readers accept in their place.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // Whole numbers print without fraction or exponent, 3.0 as 3. The 1e15 bound keeps the cast
    // well inside qint64; other values get 17 significant digits, enough to read back the same
    // double.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        out += QByteArray::number(static_cast<qint64>(value));
    else
        out += QByteArray::number(value, 'g', 17);
}

// The caller has already placed the cursor, so indentation is written only before children and the
// closing bracket: at depth 1, four and two spaces.
void writeValue(QByteArray& out, const QJsonValue& value, int depth) {
    const QByteArray indent(2 * (depth + 1), ' ');
    const QByteArray closing(2 * depth, ' ');
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += "null";
        break;
    case QJsonValue::Bool:
        out += value.toBool() ? "true" : "false";
        break;
    case QJsonValue::Double:
        writeNumber(out, value.toDouble());
        break;
    case QJsonValue::String:
        writeString(out, value.toString());
        break;
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        if (array.isEmpty()) {
            out += "[]";
            break;
        }
        out += "[\n";
        for (qsizetype i = 0; i < array.size(); ++i) {
            out += indent;
            writeValue(out, array.at(i), depth + 1);
            out += i + 1 < array.size() ? ",\n" : "\n";
        }
        out += closing + ']';
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        if (object.isEmpty()) {
            out += "{}";
            break;
        }
        QStringList keys = object.keys();
        // A fixed key order makes equal objects give equal bytes.
        std::sort(keys.begin(), keys.end());
        out += "{\n";
        for (qsizetype i = 0; i < keys.size(); ++i) {
            out += indent;
            writeString(out, keys.at(i));
            out += " : ";
            writeValue(out, object.value(keys.at(i)), depth + 1);
            out += i + 1 < keys.size() ? ",\n" : "\n";
        }
        out += closing + '}';
        break;
    }
    }
}

} // namespace

QByteArray write(const QJsonValue& value) {
    QByteArray out;
    writeValue(out, value, 0);
    return out;
}

QString dateText(const QDateTime& date) {
    // Fractions of a second are dropped here, so a date read back can be slightly earlier than the
    // one in memory.
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

std::optional<QDateTime> parseDate(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:(Z)|([+-])(\\d{2}):(\\d{2}))\\z"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern checks only digit counts; this refuses 30 February, hour 24 or second 60.
    if (!day.isValid() || !time.isValid()) return std::nullopt;
    int offsetSeconds = 0;
    // Group 7 holds the Z; when it is empty, groups 8 to 10 hold sign, hours and minutes. An
    // offset of -05:30 gives -19800 seconds.
    if (m.captured(7).isEmpty()) {
        const int hours = m.captured(9).toInt();
        const int minutes = m.captured(10).toInt();
        if (hours > 23 || minutes > 59) return std::nullopt;
        offsetSeconds = (hours * 3600 + minutes * 60) * (m.captured(8) == QLatin1String("-") ? -1 : 1);
    }
    // Local time minus its offset is UTC: 10:00:00+02:00 becomes 08:00:00.
    const QDateTime date = QDateTime(day, time, Qt::UTC).addSecs(-offsetSeconds);
    // An offset can carry the date past the four-digit years the writer has: "9999-12-31T23:59:59-23:59"
    // would be saved as a year 10000 that the next start refuses, putting the user's modes aside.
    const int year = date.date().year();
    if (year < 1 || year > 9999) return std::nullopt;
    return date;
}

QString uuidText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> parseUuid(const QString& text) {
    // \z rather than $, which also matches before a final line break.
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z"));
    if (!form.match(text).hasMatch()) return std::nullopt;
    // QUuid::fromString answers bad text with a null UUID rather than an error, so the form is
    // checked beforehand.
    return QUuid::fromString(text);
}

// Always false, so a bool reader can report and return in one statement; a null error discards the
// reason.
bool fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

} // namespace StateJson
