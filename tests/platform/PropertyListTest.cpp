/*
 * Pins down how the property list codec maps QVariant trees to bytes and back: which types return,
 * what is refused, and that binary dates keep their exact bits. Values go through an encoder and
 * then decode(), and difference() compares the result with the original after normalised() has
 * given it the types the codec returns. Input that needs an exact byte layout is built by hand
 * with binaryList() and ref(). Refusal shows as an empty optional in both directions.
 */
#include "platform/PropertyList.h"
#include "platform/PropertyListLimits.h"
#include "support/Fixtures.h"

#include <QDateTime>
#include <QPoint>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>
#include <bit>
#include <gtest/gtest.h>
#include <limits>

namespace PropertyList = platform::PropertyList;

// Counts arrays including the outermost one: a list of exactly this many levels has to read, and
// one more has to be refused.
constexpr int nestingBound = platform::PropertyList::limits::maxNesting;

namespace {

using Encoder = std::optional<QByteArray> (*)(const QVariant&);

// Pairs an encoder with a name for failure messages. There is no decoder here because decode()
// takes both formats and tells them apart itself.
struct Format {
    const char* name;
    Encoder encode;
};
const Format formats[] = {{"binary", PropertyList::encodeBinary}, {"xml", PropertyList::encodeXml}};

// The inputs end in Z, which makes the result a UTC time; the milliseconds may be left out.
QDateTime utc(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// What the codec gives back for a value: every integer type as qint64 (quint64 above the signed range),
// float as double, a string list as a variant list.
QVariant normalised(const QVariant& value) {
    // Works down through maps and lists, so a number deep inside is converted as well. For example
    // 7u becomes the qint64 7, while 9223372036854775808 is one above the signed maximum and stays
    // a quint64.
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        QVariantMap out;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out.insert(it.key(), normalised(it.value()));
        return out;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QVariantList out;
        for (const QVariant& element : value.toList())
            out.append(normalised(element));
        return out;
    }
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QVariant(value.toLongLong());
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return QVariant(value.toULongLong());
        return QVariant(value.toLongLong());
    case QMetaType::Float:
        return QVariant(value.toDouble());
    // Texts, data, booleans, doubles and dates are expected back with the type they had.
    default:
        return value;
    }
}

// Empty when `got` has exactly the type and value of `want` all the way down; otherwise where it differs.
// QVariant's own == compares numbers across types, which would hide an integer that came back as a real.
std::string difference(const QVariant& want, const QVariant& got, const std::string& path = "root") {
    // Comparing the types first makes the integer 15 and the real 15.0 differ. The path grows on
    // the way down, as in "root.tile-data.file-type", and names the first place that differs.
    if (want.typeId() != got.typeId())
        return path + ": type " + want.typeName() + " became " + (got.isValid() ? got.typeName() : "invalid");
    if (want.typeId() == QMetaType::QVariantMap) {
        const QVariantMap w = want.toMap(), g = got.toMap();
        // QVariantMap keeps its keys sorted, so equal key lists mean equal key sets, and each
        // lookup below finds an entry.
        if (w.keys() != g.keys())
            return path + ": keys " + w.keys().join(',').toStdString() + " became " +
                   g.keys().join(',').toStdString();
        for (auto it = w.cbegin(); it != w.cend(); ++it)
            if (std::string d =
                    difference(it.value(), g.value(it.key()), path + "." + it.key().toStdString());
                !d.empty())
                return d;
        return {};
    }
    if (want.typeId() == QMetaType::QVariantList) {
        const QVariantList w = want.toList(), g = got.toList();
        // Checked before the loop, which indexes both lists by the same `i`.
        if (w.size() != g.size())
            return path + ": " + std::to_string(w.size()) + " elements became " + std::to_string(g.size());
        for (qsizetype i = 0; i < w.size(); ++i)
            if (std::string d = difference(w[i], g[i], path + "[" + std::to_string(i) + "]"); !d.empty())
                return d;
        return {};
    }
    // Doubles are compared by value here, so -0.0 and 0.0 count as equal; the date tests compare
    // bits where the sign matters.
    if (want != got)
        return path + ": " + want.toString().toStdString() + " became " + got.toString().toStdString();
    return {};
}

// A Dock tile with text, integers, data, a boolean and maps inside maps. The two modification
// dates, 3728191234, lie above the signed 32-bit maximum, so a cut to 32 signed bits would show.
QVariantMap dockTile() {
    // The length is explicit because a NUL in the middle would otherwise end the data there. The
    // 15 covers the 14 bytes written out and the literal's closing NUL.
    QByteArray book("book\0\x01\x02\xff\xfe mark", 15);
    return QVariantMap{
        {"tile-type", "file-tile"},
        {"GUID", 1843234567},
        {"tile-data",
         QVariantMap{
             {"bundle-identifier", "com.apple.Safari"},
             {"file-label", "Safari"},
             {"file-type", 41},
             {"file-mod-date", qint64(3728191234LL)},
             {"parent-mod-date", qint64(3728191234LL)},
             {"book", book},
             {"file-data",
              QVariantMap{{"_CFURLString", "file:///Applications/Safari.app/"}, {"_CFURLStringType", 15}}},
             {"dock-extra", false},
         }},
    };
}

// Every kind of value a property list holds; dates to the millisecond, which only the binary form keeps.
QVariantMap everyKind(bool subsecondDates) {
    const char* before2001 = subsecondDates ? "2000-12-31T23:59:59.250Z" : "2000-12-31T23:59:59Z";
    const char* recent = subsecondDates ? "2024-05-17T08:30:12.345Z" : "2024-05-17T08:30:12Z";
    // The integers sit at the edges where a width or sign mistake shows: 2^32 + 5 would shrink to
    // 5 if cut to 32 bits, and the signed maximum plus one is the smallest value expected back as
    // quint64. Empty text, data, list and map are included because each must come back empty with
    // its type intact.
    return QVariantMap{
        {"persistent-apps",
         QVariantList{dockTile(), dockTile(),
                      QVariantMap{{"tile-type", "spacer-tile"}, {"tile-data", QVariantMap{}}}}},
        {"above 2^32", qint64(4294967296LL + 5)},
        {"int64 max", std::numeric_limits<qint64>::max()},
        {"int64 min", std::numeric_limits<qint64>::min()},
        {"minus one", -1},
        {"negative", qint64(-123456789012LL)},
        {"uint64 just above", quint64(std::numeric_limits<qint64>::max()) + 1},
        {"uint64 max", std::numeric_limits<quint64>::max()},
        {"zero", 0},
        {"small unsigned", 7u},
        {"reals", QVariantList{0.1, -2.5e-10, 1e300, 15.0, -0.0, 3.141592653589793, 1.5f}},
        {"dates", QVariantList{utc(recent), utc(before2001), utc("2001-01-01T00:00:00Z"),
                               utc("2100-03-01T12:00:00Z"), utc("1900-06-01T00:00:00Z")}},
        {"booleans", QVariantList{true, false}},
        {"texts", QStringList{"", "<&>\"' in XML", "Ñandú — 日本 🍎", "  spaced  "}},
        {"empty data", QByteArray()},
        {"empty list", QVariantList{}},
        {"empty map", QVariantMap{}},
        {"nested",
         QVariantMap{{"a", QVariantList{QVariantList{QVariantMap{{"b", QVariantList{1, 2.5, "c"}}}}}}}},
    };
}

// Fills from the last byte backwards, so 0x1234 at width 4 gives 00 00 12 34. Bytes that do not
// fit the width are dropped, so callers must choose one wide enough for their offsets and indices.
QByteArray bigEndian(quint64 value, int width) {
    QByteArray out(width, '\0');
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        out[i] = char(value & 0xff);
    return out;
}

// A binary property list laid out the way a binary writer lays it out: the objects in order, object 0 at the
// top, then the offset table and the trailer, offsets and references `width` bytes wide. Objects refer to
// each other with ref().
QByteArray binaryList(const QList<QByteArray>& objects, int width = 1) {
    QByteArray out("bplist00");
    QByteArray offsets;
    for (const QByteArray& object : objects) {
        // Recorded before the object is appended, so it is the object's start counted from the
        // beginning of the file. The first object is at 8, just after the header; if it is 3 bytes
        // long, the second is at 11.
        offsets += bigEndian(quint64(out.size()), width);
        out += object;
    }
    const qsizetype offsetTable = out.size();
    // The trailer is 32 bytes: six zeros, the two widths, then three 8-byte numbers giving the
    // object count, the top object's index (0) and the position of the offset table. A reader
    // finds it by counting back from the end, so nothing may follow it.
    QByteArray trailer(6, '\0');
    trailer += char(width); // offset size
    trailer += char(width); // reference size
    trailer += bigEndian(quint64(objects.size()), 8) + bigEndian(0, 8) + bigEndian(quint64(offsetTable), 8);
    return out + offsets + trailer;
}

// The width has to match the one given to binaryList(), since the trailer states a single
// reference size for the whole list.
QByteArray ref(int index, int width = 1) {
    return bigEndian(quint64(index), width);
}

// A binary property list written elsewhere: an array of dates, each the exact double given.
QByteArray binaryDates(const QList<double>& seconds) {
    // The low half of the marker byte holds the count, which works for up to 14 dates; 15 would
    // mean that the count follows separately. Object 0 is the array, so the dates are objects 1
    // and up.
    QList<QByteArray> objects{QByteArray(1, char(0xa0 | seconds.size()))};
    for (int i = 1; i <= seconds.size(); ++i)
        objects[0] += ref(i);
    // 0x33 marks a date of eight bytes. The cast copies the double's bits unchanged, so even the
    // sign of -0.0 reaches the file.
    for (double value : seconds)
        objects.append(char(0x33) + bigEndian(std::bit_cast<quint64>(value), 8));
    return binaryList(objects);
}

// `levels` arrays, each holding the next; the innermost is empty.
QByteArray nestedBinary(int levels) {
    // For three levels this gives an array holding object 1, an array holding object 2, and an
    // empty array. Four-byte fields are needed for the deep case: with 50,000 levels at 5 bytes
    // each, the last object starts at 8 + 49,999 * 5 = 250,003, too far for two bytes.
    QList<QByteArray> objects;
    for (int i = 0; i + 1 < levels; ++i)
        objects.append(char(0xa1) + ref(i + 1, 4));
    objects.append(QByteArray(1, char(0xa0)));
    return binaryList(objects, 4);
}

QByteArray nestedXml(int levels) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" +
           QByteArray("<array>").repeated(levels) + QByteArray("</array>").repeated(levels) + "</plist>";
}

// Follows the first element of each list. An empty list gives an invalid value there, which ends
// the loop after the innermost array has been counted, so three nested arrays give 3.
int nesting(const QVariant& value) {
    int levels = 0;
    for (QVariant v = value; v.typeId() == QMetaType::QVariantList; v = v.toList().value(0))
        ++levels;
    return levels;
}

} // namespace

TEST(PropertyList, EveryKindOfValueSurvivesARoundTripInBothFormats) {
    for (const Format& format : formats) {
        // Only the binary format is given fractions of a second; in XML they would be lost and the
        // comparison would fail for a known reason.
        const QVariant original = everyKind(format.encode == PropertyList::encodeBinary);
        const std::optional<QByteArray> bytes = format.encode(original);
        ASSERT_TRUE(bytes) << format.name;
        const std::optional<QVariant> decoded = PropertyList::decode(*bytes);
        ASSERT_TRUE(decoded) << format.name;
        EXPECT_EQ(difference(normalised(original), *decoded), "") << format.name;
    }
}

TEST(PropertyList, WritesTheFormatItIsAskedFor) {
    const QVariant tile = dockTile();
    EXPECT_TRUE(PropertyList::encodeBinary(tile)->startsWith("bplist00"));
    EXPECT_TRUE(PropertyList::encodeXml(tile)->startsWith("<?xml"));
    // A decoded value encodes to the very same bytes again: nothing is added, dropped or retyped.
    for (const Format& format : formats) {
        // The tile goes in with int values and comes back with qint64 ones, so equal bytes also
        // show that the integer type chosen by the caller does not affect the output.
        const QByteArray first = *format.encode(tile);
        EXPECT_EQ(*format.encode(*PropertyList::decode(first)), first) << format.name;
    }
}

TEST(PropertyList, NumbersKeepTheirKindThroughARoundTrip) {
    struct Row {
        const char* name;
        QVariant value;
        // The type id expected after decoding. The unsigned 41 comes back signed because it fits,
        // whereas the maximum minus one would turn into -2 if it were read as signed. The real
        // 15.0 must not collapse into an integer.
        int type;
    } rows[] = {
        {"URL string type", 15, QMetaType::LongLong},
        {"GUID", 1999999999, QMetaType::LongLong},
        {"negative int", -15, QMetaType::LongLong},
        {"small quint64", quint64(41), QMetaType::LongLong},
        {"huge quint64", std::numeric_limits<quint64>::max() - 1, QMetaType::ULongLong},
        {"whole real", 15.0, QMetaType::Double},
        {"true", true, QMetaType::Bool},
        {"false", false, QMetaType::Bool},
    };
    for (const Format& format : formats)
        for (const Row& row : rows) {
            // The value travels as the single element of a list, and is taken out again below
            // before its type is checked.
            const std::optional<QVariant> back =
                PropertyList::decode(*format.encode(QVariantList{row.value}));
            ASSERT_TRUE(back) << format.name << " " << row.name;
            const QVariant element = back->toList().value(0);
            EXPECT_EQ(element.typeId(), row.type) << format.name << " " << row.name;
            EXPECT_EQ(difference(normalised(row.value), element), "") << format.name << " " << row.name;
        }
}

TEST(PropertyList, ReadsSignedAndUnsignedIntegersWrittenElsewhere) {
    // Written by hand so that reading is tested apart from the XML encoder. The real is spelled
    // "2" without a point and must still become a double, and the unsigned maximum must not wrap
    // to -1.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<plist version=\"1.0\"><array>"
                           "<integer>-5</integer><integer>18446744073709551615</integer>"
                           "<integer>9223372036854775807</integer><integer>-9223372036854775808</integer>"
                           "<real>2</real><true/><date>2001-01-01T00:01:40Z</date>"
                           "</array></plist>";
    const QVariant want = QVariantList{qint64(-5),
                                       std::numeric_limits<quint64>::max(),
                                       std::numeric_limits<qint64>::max(),
                                       std::numeric_limits<qint64>::min(),
                                       2.0,
                                       true,
                                       utc("2001-01-01T00:01:40Z")};
    const std::optional<QVariant> fromXml = PropertyList::decode(xml);
    ASSERT_TRUE(fromXml);
    EXPECT_EQ(difference(want, *fromXml), "");
    // The decoded tree then goes through the binary format against the same expectations, so a
    // type misread from XML cannot hide behind a matching conversion.
    const std::optional<QVariant> fromBinary = PropertyList::decode(*PropertyList::encodeBinary(*fromXml));
    ASSERT_TRUE(fromBinary);
    EXPECT_EQ(difference(want, *fromBinary), "");
}

TEST(PropertyList, BytesThatAreNoPropertyListGiveNoValue) {
    // Real lists are the starting point for the cut rows, so those fail because of the cut and not
    // because of odd content.
    const QByteArray binary = *PropertyList::encodeBinary(everyKind(true));
    const QByteArray xml = *PropertyList::encodeXml(everyKind(false));
    struct Row {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"empty", QByteArray()},
        {"text", "this is not a property list"},
        {"binary header only", "bplist00"},
        {"binary header and noise", QByteArray("bplist00\x01\x02\x03\xff", 12)},
        {"binary without its trailer", binary.left(binary.size() - 32)},
        {"binary cut in half", binary.left(binary.size() / 2)},
        {"xml cut in half", xml.left(xml.size() / 2)},
        {"other xml", "<?xml version=\"1.0\"?><html><body/></html>"},
        {"nul bytes", QByteArray(64, '\0')},
    };
    for (const Row& row : rows)
        EXPECT_FALSE(PropertyList::decode(row.bytes)) << row.name;
}

TEST(PropertyList, SurvivesEveryTruncationAndCorruptionOfABinaryList) {
    const QByteArray binary = *PropertyList::encodeBinary(dockTile());
    // Covers every length from empty to one byte short. The trailer is located from the end, so
    // even a single missing byte makes the reader take shifted values for it.
    for (qsizetype length = 0; length < binary.size(); ++length)
        EXPECT_FALSE(PropertyList::decode(binary.left(length))) << "cut at " << length;
    // A flipped byte may still read as some property list; it must only never crash or read out of bounds.
    for (qsizetype i = 0; i < binary.size(); ++i) {
        QByteArray corrupt = binary;
        // XOR with a value other than zero changes the byte whatever it was, so no round repeats
        // the intact list.
        corrupt[i] = static_cast<char>(corrupt[i] ^ 0xa5);
        (void)PropertyList::decode(corrupt);
    }
}

TEST(PropertyList, ValuesAPropertyListCannotHoldEncodeToNothing) {
    struct Row {
        const char* name;
        QVariant value;
    } rows[] = {
        {"invalid", QVariant()},
        {"null", QVariant::fromValue(nullptr)},
        {"uuid", QUuid::createUuid()},
        {"url", QUrl("file:///Applications/")},
        {"point", QPoint(1, 2)},
        {"invalid date", QDateTime()},
        {"date that is no number",
         QVariant::fromValue(platform::PropertyListDate{std::numeric_limits<double>::quiet_NaN()})},
        {"text with a NUL", QString(QChar(0)) + "tail"},
        {"deep in a map", QVariantMap{{"tile-data", QVariantMap{{"book", QVariant()}}}}},
        {"deep in a list", QVariantList{1, QVariantList{"a", QUuid::createUuid()}}},
        {"key with a NUL", QVariantMap{{QString("a") + QChar(0), 1}}},
    };
    // One bad leaf or key refuses the whole value: the map with an invalid "book" two levels down
    // gives no bytes at all, not a list with that entry left out.
    for (const Format& format : formats)
        for (const Row& row : rows)
            EXPECT_FALSE(format.encode(row.value)) << format.name << " " << row.name;
}

// Every rewrite of the Dock's preferences re-encodes every date in the file, so a date must come back as
// the very double it was, whatever its fraction of a second.
TEST(PropertyList, ABinaryDateIsWrittenBackToTheLastBit) {
    using platform::PropertyListDate;
    const int dateTime = QMetaType::QDateTime;
    // A custom type gets its id at run time, so it is looked up here instead of being a constant
    // like the QDateTime one.
    const int exactDate = QMetaType::fromType<PropertyListDate>().id();
    struct Row {
        const char* name;
        double seconds;
        // A QDateTime is expected where a whole number of milliseconds leads back to the same
        // double, as for 737000000.123. Otherwise the exact type is needed: 123.4567891 would
        // become 123.457, -0.0 would lose its sign, and 1e17 seconds are 1e20 milliseconds, more
        // than a signed 64-bit count can hold.
        int type;
    } rows[] = {
        {"whole seconds", 737000000.0, dateTime},
        {"whole milliseconds", 737000000.123, dateTime},
        {"a tenth of a second", 0.1, dateTime},
        {"the reference date", 0.0, dateTime},
        {"before the reference date, whole milliseconds", -86400.25, dateTime},
        {"below the millisecond", 123.4567891, exactDate},
        {"a file modification date", 737456789.1234567, exactDate},
        {"before the reference date, below the millisecond", -0.0005, exactDate},
        {"a microsecond", 1e-6, exactDate},
        {"negative zero", -0.0, exactDate},
        {"beyond the dates Qt holds", 1e17, exactDate},
    };
    for (const Row& row : rows) {
        // Built by hand so that the exact double is known to be in the file without relying on the
        // encoder.
        const QByteArray bytes = binaryDates({row.seconds});
        const std::optional<QVariant> decoded = PropertyList::decode(bytes);
        ASSERT_TRUE(decoded) << row.name;
        const QVariant date = decoded->toList().value(0);
        EXPECT_EQ(date.typeId(), row.type) << row.name << ": read as " << date.typeName();
        // Compares the whole file, so the encoder also has to lay out the array, the offset table
        // and the trailer as binaryList() does. An empty optional counts as unequal and does not
        // crash the test.
        EXPECT_EQ(PropertyList::encodeBinary(*decoded), bytes) << row.name;
        if (row.type == dateTime) {
            // 978307200000 is the number of milliseconds from 1970 to the start of 2001, where
            // property list dates begin. For -86400.25 the sum is 978307200000 - 86400250 =
            // 978220799750.
            EXPECT_EQ(date.toDateTime(),
                      QDateTime::fromMSecsSinceEpoch(
                          qint64(std::llround(row.seconds * 1000)) + 978307200000LL, QTimeZone::utc()))
                << row.name;
        } else {
            const PropertyListDate exact = date.value<PropertyListDate>();
            // Compared as bits because -0.0 == 0.0 holds for doubles and would let a lost sign
            // pass.
            EXPECT_EQ(std::bit_cast<quint64>(exact.secondsSince2001), std::bit_cast<quint64>(row.seconds))
                << row.name;
            // Also needs the date type to compare by value inside a QVariant, which difference()
            // relies on for leaves.
            EXPECT_EQ(date, QVariant::fromValue(PropertyListDate{row.seconds})) << row.name;
        }
    }

    // Among other values, under any key, as in a preferences file.
    const QVariantMap tile{{"file-mod-date", QVariant::fromValue(PropertyListDate{737456789.1234567})},
                           {"parent-mod-date", utc("2024-05-17T08:30:12.345Z")},
                           {"GUID", 1843234567}};
    // Mixes an exact date, a QDateTime and an integer in one map, so keeping the exact bits cannot
    // depend on a list made only of dates.
    const QByteArray first = *PropertyList::encodeBinary(tile);
    EXPECT_EQ(PropertyList::encodeBinary(*PropertyList::decode(first)), first);
}

TEST(PropertyList, AnExactDateReadsAsTheNearestMillisecond) {
    using platform::PropertyListDate;
    // 123.4567891 seconds are 2 minutes and 3.4567891 seconds, and the fraction rounds up to 457
    // milliseconds.
    EXPECT_EQ(PropertyListDate{123.4567891}.toDateTime(), utc("2001-01-01T00:02:03.457Z"));
    // Half a millisecond before the reference date rounds away from zero, to one full millisecond
    // before it.
    EXPECT_EQ(PropertyListDate{-0.0005}.toDateTime().toMSecsSinceEpoch(), 978307200000LL - 1);
    EXPECT_EQ(PropertyListDate{123.4567891}.toDateTime().offsetFromUtc(), 0);
    // A date too far away for QDateTime gives an invalid one, not a clamped or wrapped time.
    EXPECT_FALSE(PropertyListDate{1e17}.toDateTime().isValid());
    // XML keeps whole seconds only.
    const std::optional<QVariant> fromXml =
        PropertyList::decode(*PropertyList::encodeXml(QVariant::fromValue(PropertyListDate{123.4567891})));
    ASSERT_TRUE(fromXml);
    // The fraction is dropped on the way through XML, leaving 2 minutes and 3 seconds.
    EXPECT_EQ(fromXml->toDateTime(), utc("2001-01-01T00:02:03Z"));
}

// Each of these once aborted the program (a libplist assertion, a stack overflow) or ate memory without end;
// now each reads as no property list, as any damaged file does.
TEST(PropertyList, HostileListsGiveNoValueWithoutHarm) {
    // The integer 1 as an object, a marker and one byte. It serves as the value of the small maps
    // below, and once as a key to show that a number is refused there.
    const QByteArray one("\x10\x01", 2);
    QList<QByteArray> doubling; // every array holds the next one twice: 2^64 nodes once expanded
    // Object `i` refers twice to object `i + 1`, so the file stays tiny: the last array starts at
    // 8 + 64 * 3 = 200, which still fits the one-byte offsets.
    for (int i = 0; i < 64; ++i)
        doubling.append(char(0xa2) + ref(i + 1) + ref(i + 1));
    doubling.append(QByteArray(1, char(0xa0)));
    // 0xaf announces an array whose count follows as an integer, here 0x07d0 = 2,000. Expanded,
    // the shared data would come to about 131 MB, from a file of roughly 70 KB.
    QList<QByteArray> sharedData{char(0xaf) + QByteArray("\x11\x07\xd0", 3)}; // 2,000 times the same 64 KiB
    // References are two bytes wide because the data object starts at 8 + 4 + 4,000 = 4,012,
    // beyond a one-byte offset, and binaryList() uses one width for offsets and references.
    for (int i = 0; i < 2000; ++i)
        sharedData[0] += ref(1, 2);
    sharedData.append(char(0x4f) + QByteArray("\x12\0\x01\0\0", 6) + QByteArray(65536, 'x'));
    // In the map rows 0xd1 is a map of one entry, followed by the reference to its key and the one
    // to its value. The first key is written as two literals because "\x53a" would be read as a
    // single longer hex escape.
    struct Row {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"binary key with a NUL", binaryList({char(0xd1) + ref(1) + ref(2),
                                              QByteArray("\x53"
                                                         "a\0b",
                                                         4),
                                              one})},
        {"binary UTF-16 key with a NUL",
         binaryList({char(0xd1) + ref(1) + ref(2), QByteArray("\x62\0a\0\0", 5), one})},
        {"binary key that is no text", binaryList({char(0xd1) + ref(1) + ref(2), one, one})},
        {"binary array that holds itself", binaryList({char(0xa1) + ref(0)})},
        {"binary arrays that double at each level", binaryList(doubling)},
        {"binary data shared past any real size", binaryList(sharedData, 2)},
        {"binary nested one past the bound", nestedBinary(nestingBound + 1)},
        {"binary nested 50,000 deep", nestedBinary(50000)},
        {"xml nested one past the bound", nestedXml(nestingBound + 1)},
        {"xml nested 50,000 deep", nestedXml(50000)},
    };
    for (const Row& row : rows)
        EXPECT_FALSE(PropertyList::decode(row.bytes)) << row.name;
    // Fuzz findings and their kin, kept as files (libplist asserted on a UTF-16 key with a NUL inside).
    const QStringList fixtures = testing_support::fixtureNames("plist");
    // Without this an empty or misplaced fixture folder would let the loop below pass without
    // testing anything.
    ASSERT_FALSE(fixtures.isEmpty());
    for (const QString& name : fixtures)
        EXPECT_FALSE(PropertyList::decode(testing_support::fixture("plist/" + name))) << name.toStdString();
}

TEST(PropertyList, NestingUpToTheBoundAndSharedObjectsRead) {
    // Exactly at the bound, the counterpart of the rows above that go one past it; together they
    // fix the limit to the level in both formats.
    for (const QByteArray& bytes : {nestedBinary(nestingBound), nestedXml(nestingBound)}) {
        const std::optional<QVariant> value = PropertyList::decode(bytes);
        ASSERT_TRUE(value);
        // Counting the levels shows that the list was read in full and not cut off at some depth.
        EXPECT_EQ(nesting(*value), nestingBound);
    }
    // Binary writers store a repeated key or value once; every tile of a Dock refers to the same keys.
    const std::optional<QVariant> shared =
        PropertyList::decode(binaryList({char(0xa2) + ref(1) + ref(1), char(0xd1) + ref(2) + ref(3),
                                         QByteArray("\x51k", 2), QByteArray("\x10\x07", 2)}));
    ASSERT_TRUE(shared);
    // Object 0 is an array that refers twice to object 1, a map whose key is object 2 ("k") and
    // whose value is object 3 (the integer 7). Both elements must come out complete: meeting an
    // object a second time is valid as long as it does not contain itself.
    const QVariantMap tile{{"k", qint64(7)}};
    EXPECT_EQ(difference(QVariantList{tile, tile}, *shared), "");
}
