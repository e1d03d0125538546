// Any bytes: decoding never crashes, hangs or asserts, and whatever decodes is written back in the binary
// form and read again as the very same value (the Dock's tiles go through exactly this).
#include "platform/PropertyList.h"

#include <QVariant>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Stricter than QVariant's ==, which takes 1 and 1.0 for equal and NaN for unequal to itself.
bool same(const QVariant& a, const QVariant& b) {
    if (a.metaType() != b.metaType()) return false;
    switch (a.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap(), y = b.toMap();
        if (x.size() != y.size()) return false;
        for (auto i = x.cbegin(), j = y.cbegin(); i != x.cend(); ++i, ++j)
            if (i.key() != j.key() || !same(i.value(), j.value())) return false;
        return true;
    }
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size()) return false;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!same(x[i], y[i])) return false;
        return true;
    }
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default:
        if (a.metaType() == QMetaType::fromType<platform::PropertyListDate>()) {
            const double x = a.value<platform::PropertyListDate>().secondsSince2001;
            const double y = b.value<platform::PropertyListDate>().secondsSince2001;
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        return a == b;
    }
}

// The one value a property list cannot carry back: a C string ends at its first NUL.
bool holdsNul(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().contains(QChar(0));
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (it.key().contains(QChar(0)) || holdsNul(it.value())) return true;
        return false;
    }
    case QMetaType::QVariantList:
        for (const QVariant& element : value.toList())
            if (holdsNul(element)) return true;
        return false;
    default:
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Not copied, so that a read past the end is caught.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QVariant> value = platform::PropertyList::decode(bytes);
    if (!value) return 0;
    const std::optional<QByteArray> binary = platform::PropertyList::encodeBinary(*value);
    if (!binary) {
        if (!holdsNul(*value)) std::abort();
        return 0;
    }
    const std::optional<QVariant> again = platform::PropertyList::decode(*binary);
    if (!again || !same(*value, *again)) std::abort();
    // XML keeps dates to the whole second, and only the demo Mac writes it: reading it must just not crash.
    if (const std::optional<QByteArray> xml = platform::PropertyList::encodeXml(*value))
        (void)platform::PropertyList::decode(*xml);
    return 0;
}
