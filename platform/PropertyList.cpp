#include "platform/PropertyList.h"

#include "platform/PropertyListLimits.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <plist/plist.h>
#include <vector>

namespace platform::PropertyList {

namespace {

struct NodeFree {
    void operator()(void* node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeFree>;

// Property-list dates count seconds from 2001-01-01 00:00:00 UTC.
constexpr qint64 referenceDateMSecs = 978307200000LL;
// Beyond Qt's date range (about 292 million years) there is no QDateTime.
constexpr double dateTimeLimitMSecs = 9.0e18;

// The seconds a QDateTime is written as, given its milliseconds since the reference date.
double secondsOf(qint64 msecsSinceReference) {
    return static_cast<double>(msecsSinceReference) / 1000.0;
}

// The nearest millisecond since the reference date; nothing beyond Qt's date range.
std::optional<qint64> nearestMSecs(double seconds) {
    const double msecs = std::round(seconds * 1000.0);
    if (!std::isfinite(msecs) ||
        std::fabs(msecs + static_cast<double>(referenceDateMSecs)) > dateTimeLimitMSecs)
        return std::nullopt;
    return static_cast<qint64>(msecs);
}

QDateTime dateTimeOf(qint64 msecsSinceReference) {
    return QDateTime::fromMSecsSinceEpoch(msecsSinceReference + referenceDateMSecs, QTimeZone::utc());
}

// The smallest binary property list that holds one date: header, the date object, a one-entry offset
// table and the trailer. libplist 2.2 takes and gives dates only as 32-bit seconds plus an unsigned
// microsecond part, which loses the sign of a date shortly before the reference date and every date after
// 2069; its binary form keeps the exact double, so dates go through it both ways.
constexpr int dateHeaderSize = 8;
constexpr int dateObjectSize = 9;
constexpr int dateListSize = dateHeaderSize + dateObjectSize + 1 + 32;
constexpr unsigned char dateMarker = 0x33;

void putBigEndian(unsigned char* out, quint64 value, int size) {
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        out[i] = static_cast<unsigned char>(value & 0xff);
}

Node makeDate(double seconds) {
    unsigned char bytes[dateListSize] = {};
    std::memcpy(bytes, "bplist00", dateHeaderSize);
    bytes[dateHeaderSize] = dateMarker;
    quint64 bits = 0;
    std::memcpy(&bits, &seconds, sizeof bits);
    putBigEndian(bytes + dateHeaderSize + 1, bits, 8);
    const int offsetTable = dateHeaderSize + dateObjectSize;
    bytes[offsetTable] = dateHeaderSize;
    unsigned char* trailer = bytes + offsetTable + 1;
    trailer[6] = 1;                   // offset size
    trailer[7] = 1;                   // object reference size
    putBigEndian(trailer + 8, 1, 8);  // object count
    putBigEndian(trailer + 16, 0, 8); // top object
    putBigEndian(trailer + 24, offsetTable, 8);
    plist_t node = nullptr;
    plist_from_bin(reinterpret_cast<const char*>(bytes), dateListSize, &node);
    return Node(node);
}

std::optional<double> dateSeconds(plist_t node) {
    Node copy(plist_copy(node));
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(copy.get(), &bin, &length);
    std::optional<double> seconds;
    if (bin && length >= dateHeaderSize + dateObjectSize &&
        static_cast<unsigned char>(bin[dateHeaderSize]) == dateMarker) {
        quint64 bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = (bits << 8) | static_cast<unsigned char>(bin[dateHeaderSize + 1 + i]);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        seconds = value;
    }
    if (bin) plist_to_bin_free(bin);
    return seconds;
}

// libplist 2.2 keeps every integer as 64 bits plus a private width flag: 16 bytes for an unsigned
// value above the signed range, 8 bytes for everything else, read as signed. The flag is not in the
// C interface, but its XML writer shows it by the sign.
bool isWideUnsigned(plist_t node) {
    Node copy(plist_copy(node));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(copy.get(), &xml, &length);
    if (!xml) return false;
    const bool negative = std::strstr(xml, "<integer>-") != nullptr;
    plist_to_xml_free(xml);
    return !negative;
}

Node makeWideUnsigned(quint64 value) {
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><integer>" +
                           QByteArray::number(value) + "</integer></plist>";
    plist_t node = nullptr;
    plist_from_xml(xml.constData(), static_cast<uint32_t>(xml.size()), &node);
    return Node(node);
}

std::optional<QVariant> toVariant(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        if (!iter) return std::nullopt;
        bool ok = true;
        for (;;) {
            char* key = nullptr;
            plist_t child = nullptr;
            plist_dict_next_item(node, iter, &key, &child);
            if (!key || !child) {
                std::free(key);
                break;
            }
            std::optional<QVariant> value = toVariant(child);
            if (value) map.insert(QString::fromUtf8(key), *std::move(value));
            std::free(key);
            if (!value) {
                ok = false;
                break;
            }
        }
        std::free(iter);
        if (!ok) return std::nullopt;
        return QVariant(map);
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t size = plist_array_get_size(node);
        list.reserve(static_cast<qsizetype>(size));
        for (uint32_t i = 0; i < size; ++i) {
            std::optional<QVariant> value = toVariant(plist_array_get_item(node, i));
            if (!value) return std::nullopt;
            list.append(*std::move(value));
        }
        return QVariant(list);
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        if (!text) return std::nullopt;
        return QVariant(QString::fromUtf8(text, static_cast<qsizetype>(length)));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        return QVariant(QByteArray(bytes ? bytes : "", bytes ? static_cast<qsizetype>(length) : 0));
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        if (value <= static_cast<uint64_t>(std::numeric_limits<qint64>::max()) || !isWideUnsigned(node))
            return QVariant(static_cast<qint64>(value));
        return QVariant(static_cast<quint64>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_DATE: {
        const std::optional<double> seconds = dateSeconds(node);
        if (!seconds || !std::isfinite(*seconds)) return std::nullopt;
        // Only a date that QDateTime gives back to the last bit may become one; writing the preferences
        // again must not move any date, not even by a microsecond.
        if (const std::optional<qint64> msecs = nearestMSecs(*seconds);
            msecs && std::bit_cast<quint64>(secondsOf(*msecs)) == std::bit_cast<quint64>(*seconds)) {
            const QDateTime date = dateTimeOf(*msecs);
            if (date.isValid()) return QVariant(date);
        }
        return QVariant::fromValue(PropertyListDate{*seconds});
    }
    default:
        // Keyed-archive UIDs and keys outside a dictionary have no place in the variant family.
        return std::nullopt;
    }
}

Node makeString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // A C string cannot carry an embedded NUL; cutting the text there would change the value.
    if (utf8.contains('\0')) return nullptr;
    return Node(plist_new_string(utf8.constData()));
}

Node toNode(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<PropertyListDate>()) {
        const double seconds = value.value<PropertyListDate>().secondsSince2001;
        return std::isfinite(seconds) ? makeDate(seconds) : nullptr;
    }
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        Node dict(plist_new_dict());
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            const QByteArray key = it.key().toUtf8();
            if (key.contains('\0')) return nullptr;
            Node child = toNode(it.value());
            if (!child) return nullptr;
            plist_dict_set_item(dict.get(), key.constData(), child.release());
        }
        return dict;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        Node array(plist_new_array());
        const QVariantList list = value.toList();
        for (const QVariant& element : list) {
            Node child = toNode(element);
            if (!child) return nullptr;
            plist_array_append_item(array.get(), child.release());
        }
        return array;
    }
    case QMetaType::QString:
        return makeString(value.toString());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return Node(plist_new_data(bytes.constData(), static_cast<uint64_t>(bytes.size())));
    }
    case QMetaType::Bool:
        return Node(plist_new_bool(value.toBool() ? 1 : 0));
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return Node(plist_new_uint(static_cast<uint64_t>(value.toLongLong())));
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const quint64 number = value.toULongLong();
        if (number > static_cast<quint64>(std::numeric_limits<qint64>::max()))
            return makeWideUnsigned(number);
        return Node(plist_new_uint(number));
    }
    case QMetaType::Float:
    case QMetaType::Double:
        return Node(plist_new_real(value.toDouble()));
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        if (!date.isValid()) return nullptr;
        return makeDate(secondsOf(date.toMSecsSinceEpoch() - referenceDateMSecs));
    }
    default:
        return nullptr;
    }
}

template <typename Writer, typename Free>
std::optional<QByteArray> encode(const QVariant& value, Writer write, Free release) {
    const Node root = toNode(value);
    if (!root) return std::nullopt;
    // libplist writes nothing into an output pointer that is not null.
    char* bytes = nullptr;
    uint32_t length = 0;
    write(root.get(), &bytes, &length);
    if (!bytes) return std::nullopt;
    QByteArray result(bytes, static_cast<qsizetype>(length));
    release(bytes);
    return result;
}

bool isContainer(plist_t node) {
    const plist_type type = plist_get_node_type(node);
    return type == PLIST_DICT || type == PLIST_ARRAY;
}

// The value after `index` values of `node` were taken; `iter` walks a dictionary (by value only: reading a
// key is what can assert).
plist_t nextChild(plist_t node, uint32_t index, plist_dict_iter iter) {
    if (plist_get_node_type(node) == PLIST_ARRAY)
        return index < plist_array_get_size(node) ? plist_array_get_item(node, index) : nullptr;
    plist_t child = nullptr;
    plist_dict_next_item(node, iter, nullptr, &child);
    return child;
}

// libplist's XML reader builds a tree of any depth without recursion, but frees, copies and writes it by
// recursion, as the conversion below does; so the depth is measured with a stack of our own first.
bool withinNesting(plist_t root) {
    struct Frame {
        plist_t node;
        uint32_t index = 0;
        plist_dict_iter iter = nullptr;
    };
    std::vector<Frame> stack;
    auto push = [&stack](plist_t node) {
        Frame frame{node};
        if (plist_get_node_type(node) == PLIST_DICT) plist_dict_new_iter(node, &frame.iter);
        stack.push_back(frame);
    };
    bool fits = true;
    if (isContainer(root)) push(root);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        plist_t child = nextChild(frame.node, frame.index++, frame.iter);
        if (!child) {
            std::free(frame.iter);
            stack.pop_back();
        } else if (isContainer(child)) {
            if (stack.size() >= static_cast<std::size_t>(limits::maxNesting)) {
                fits = false;
                break;
            }
            push(child);
        }
    }
    for (Frame& frame : stack)
        std::free(frame.iter);
    return fits;
}

// Frees a tree too deep for plist_free, leaves first, so that no free goes more than one level down. Only
// trees from XML come here (a binary list is refused before it is parsed), and XML keys read safely.
void freeDeep(plist_t root) {
    plist_t node = root;
    for (;;) {
        plist_dict_iter iter = nullptr;
        if (plist_get_node_type(node) == PLIST_DICT) plist_dict_new_iter(node, &iter);
        char* key = nullptr;
        plist_t child = nullptr;
        if (plist_get_node_type(node) == PLIST_ARRAY && plist_array_get_size(node) > 0)
            child = plist_array_get_item(node, 0);
        else if (iter)
            plist_dict_next_item(node, iter, &key, &child);
        std::free(iter);
        if (child && isContainer(child) &&
            (plist_get_node_type(child) == PLIST_ARRAY ? plist_array_get_size(child)
                                                       : plist_dict_get_size(child)) > 0) {
            std::free(key);
            node = child;
            continue;
        }
        if (child) {
            if (key)
                plist_dict_remove_item(node, key);
            else
                plist_array_remove_item(node, 0);
            std::free(key);
            continue;
        }
        std::free(key);
        if (node == root) break;
        node = plist_get_parent(node);
    }
    plist_free(root);
}

} // namespace

std::optional<QVariant> decode(const QByteArray& bytes) {
    if (bytes.isEmpty() || static_cast<quint64>(bytes.size()) > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    const auto size = static_cast<uint32_t>(bytes.size());
    plist_t root = nullptr;
    if (plist_is_binary(bytes.constData(), size)) {
        if (!limits::binaryIsSafe(bytes.constData(), bytes.size())) return std::nullopt;
        plist_from_bin(bytes.constData(), size, &root);
    } else {
        plist_from_xml(bytes.constData(), size, &root);
    }
    if (!root) return std::nullopt;
    if (!withinNesting(root)) {
        freeDeep(root);
        return std::nullopt;
    }
    const Node owner(root);
    return toVariant(root);
}

std::optional<QByteArray> encodeBinary(const QVariant& value) {
    return encode(value, plist_to_bin, plist_to_bin_free);
}

std::optional<QByteArray> encodeXml(const QVariant& value) {
    return encode(value, plist_to_xml, plist_to_xml_free);
}

} // namespace platform::PropertyList

namespace platform {

QDateTime PropertyListDate::toDateTime() const {
    const std::optional<qint64> msecs = PropertyList::nearestMSecs(secondsSince2001);
    return msecs ? PropertyList::dateTimeOf(*msecs) : QDateTime();
}

} // namespace platform
