#include "platform/PropertyListLimits.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace platform::PropertyList::limits {

namespace {

constexpr std::size_t headerSize = 8;
constexpr std::size_t trailerSize = 32;

// libplist reads a big-endian field of 1, 2, 3, 4 or 8 bytes as such, but any other width as one byte or as
// its last eight; accepting only the widths both readings agree on keeps this scan and libplist on the
// same objects.
bool plainWidth(std::uint64_t width) {
    return width == 1 || width == 2 || width == 3 || width == 4 || width == 8;
}

std::uint64_t readBigEndian(const unsigned char* bytes, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

enum : unsigned char {
    typeData = 0x4,
    typeAscii = 0x5,
    typeUtf16 = 0x6,
    typeArray = 0xa,
    typeSet = 0xc,
    typeDict = 0xd,
};

class Scan {
public:
    Scan(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    bool run() {
        if (size_ < headerSize + trailerSize || std::memcmp(data_, "bplist00", headerSize) != 0) return false;
        const unsigned char* trailer = data_ + size_ - trailerSize;
        offsetSize_ = trailer[6];
        refSize_ = trailer[7];
        const std::uint64_t count = readBigEndian(trailer + 8, 8);
        const std::uint64_t top = readBigEndian(trailer + 16, 8);
        offsetTable_ = readBigEndian(trailer + 24, 8);
        if (!plainWidth(offsetSize_) || !plainWidth(refSize_) || count == 0 || top >= count) return false;
        const std::uint64_t objectsEnd = size_ - trailerSize;
        if (offsetTable_ < headerSize || offsetTable_ >= objectsEnd ||
            count > (objectsEnd - offsetTable_) / offsetSize_)
            return false;
        objectCount_ = count;
        return walk(top);
    }

private:
    struct Container {
        std::uint64_t refs = 0;     // where the object references start
        std::uint64_t keys = 0;     // dictionary keys before the values
        std::uint64_t count = 0;    // values (or members)
        std::uint64_t keyBytes = 0; // the text of the keys
    };
    struct Frame {
        std::uint64_t object = 0;
        Container container;
        std::uint64_t next = 0; // the next value to visit
        int height = 0;
        std::uint64_t nodes = 1;
        std::uint64_t bytes = 0;
    };
    enum class Mark : unsigned char { unseen, open, done };

    std::optional<std::uint64_t> objectOffset(std::uint64_t index) const {
        const std::uint64_t offset = readBigEndian(data_ + offsetTable_ + index * offsetSize_, offsetSize_);
        if (offset < headerSize || offset >= offsetTable_) return std::nullopt;
        return offset;
    }

    // The length of a sized object and where its contents start; a length of 15 or more is an integer
    // object of its own that follows the marker.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> lengthAt(std::uint64_t offset) const {
        const unsigned char low = data_[offset] & 0x0f;
        std::uint64_t pos = offset + 1;
        if (low != 0x0f) return std::pair{std::uint64_t{low}, pos};
        if (pos >= offsetTable_ || (data_[pos] >> 4) != 0x1) return std::nullopt;
        const unsigned exponent = data_[pos] & 0x0f;
        if (exponent > 3) return std::nullopt;
        const std::uint64_t width = std::uint64_t{1} << exponent;
        ++pos;
        if (width > offsetTable_ - pos) return std::nullopt;
        const std::uint64_t length = readBigEndian(data_ + pos, width);
        return std::pair{length, pos + width};
    }

    std::optional<std::uint64_t> refAt(std::uint64_t pos) const {
        const std::uint64_t index = readBigEndian(data_ + pos, refSize_);
        if (index >= objectCount_) return std::nullopt;
        return index;
    }

    // Whether the object is a container; nothing when it is one whose references do not fit.
    std::optional<std::optional<Container>> containerAt(std::uint64_t index) const {
        const std::optional<std::uint64_t> offset = objectOffset(index);
        if (!offset) return std::nullopt;
        const unsigned char type = data_[*offset] >> 4;
        if (type != typeArray && type != typeSet && type != typeDict) return std::optional<Container>{};
        const auto length = lengthAt(*offset);
        if (!length) return std::nullopt;
        const auto [count, pos] = *length;
        const std::uint64_t perEntry = (type == typeDict ? 2 : 1) * refSize_;
        if (count > (offsetTable_ - pos) / perEntry) return std::nullopt;
        Container container{pos, type == typeDict ? count : 0, count};
        for (std::uint64_t i = 0; i < container.keys; ++i) {
            const std::optional<std::uint64_t> key = refAt(pos + i * refSize_);
            const std::optional<std::uint64_t> bytes = key ? plainKeyBytes(*key) : std::nullopt;
            if (!bytes) return std::nullopt;
            container.keyBytes += *bytes;
        }
        container.refs = pos + container.keys * refSize_;
        return std::optional<Container>{container};
    }

    // The bytes a text or data object holds; a length past the objects is left for libplist to refuse.
    std::uint64_t leafBytes(std::uint64_t index) const {
        const std::optional<std::uint64_t> offset = objectOffset(index);
        if (!offset) return 0;
        const unsigned char type = data_[*offset] >> 4;
        if (type != typeData && type != typeAscii && type != typeUtf16) return 0;
        const auto length = lengthAt(*offset);
        if (!length) return 0;
        return std::min(length->first, offsetTable_) * (type == typeUtf16 ? 2 : 1);
    }

    // The bytes of a key, which must be a text; libplist reads it as a C string, so a NUL inside would trip
    // its assertion.
    std::optional<std::uint64_t> plainKeyBytes(std::uint64_t index) const {
        const std::optional<std::uint64_t> offset = objectOffset(index);
        if (!offset) return std::nullopt;
        const unsigned char type = data_[*offset] >> 4;
        if (type != typeAscii && type != typeUtf16) return std::nullopt;
        const auto length = lengthAt(*offset);
        if (!length) return std::nullopt;
        const auto [units, pos] = *length;
        const std::uint64_t unitSize = type == typeUtf16 ? 2 : 1;
        if (units > (offsetTable_ - pos) / unitSize) return std::nullopt;
        for (std::uint64_t i = 0; i < units; ++i) {
            const unsigned char* unit = data_ + pos + i * unitSize;
            if (unit[0] == 0 && (unitSize == 1 || unit[1] == 0)) return std::nullopt;
        }
        return units * unitSize;
    }

    // Depth first with a stack of our own: every object once (a shared one is measured once and counted at
    // each reference, as libplist will copy it), and an object met again on its own path is a cycle.
    bool walk(std::uint64_t top) {
        std::vector<Mark> marks(objectCount_, Mark::unseen);
        std::vector<std::uint16_t> heights(objectCount_, 0);
        std::vector<std::uint32_t> nodes(objectCount_, 1);
        std::vector<std::uint32_t> bytes(objectCount_, 0);
        std::vector<Frame> stack;
        auto open = [&](std::uint64_t index) {
            const auto container = containerAt(index);
            if (!container) return false;
            if (!*container) {
                const std::uint64_t leaf = leafBytes(index);
                if (leaf > maxBinaryBytes) return false;
                marks[index] = Mark::done;
                bytes[index] = static_cast<std::uint32_t>(leaf);
                return true;
            }
            if (stack.size() >= static_cast<std::size_t>(maxNesting)) return false;
            marks[index] = Mark::open;
            stack.push_back(Frame{index, **container, 0, 1, 1 + (*container)->keys, (*container)->keyBytes});
            return true;
        };
        if (!open(top)) return false;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.container.count) {
                if (frame.nodes > maxBinaryNodes || frame.bytes > maxBinaryBytes) return false;
                marks[frame.object] = Mark::done;
                heights[frame.object] = static_cast<std::uint16_t>(frame.height);
                nodes[frame.object] = static_cast<std::uint32_t>(frame.nodes);
                bytes[frame.object] = static_cast<std::uint32_t>(frame.bytes);
                stack.pop_back(); // the parent counts it on its next turn
                continue;
            }
            const std::optional<std::uint64_t> child = refAt(frame.container.refs + frame.next * refSize_);
            if (!child) return false;
            if (marks[*child] == Mark::open) return false;
            if (marks[*child] == Mark::unseen) {
                if (!open(*child)) return false;
                continue; // the child's frame, or the child now done, is taken up on the next turn
            }
            ++frame.next;
            frame.height = std::max(frame.height, heights[*child] + 1);
            frame.nodes += nodes[*child];
            frame.bytes += bytes[*child];
            if (frame.height > maxNesting || frame.nodes > maxBinaryNodes || frame.bytes > maxBinaryBytes)
                return false;
        }
        return true;
    }

    const unsigned char* data_;
    std::size_t size_;
    std::uint64_t offsetSize_ = 0;
    std::uint64_t refSize_ = 0;
    std::uint64_t offsetTable_ = 0;
    std::uint64_t objectCount_ = 0;
};

} // namespace

bool binaryIsSafe(const char* data, std::size_t size) {
    return Scan(reinterpret_cast<const unsigned char*>(data), size).run();
}

} // namespace platform::PropertyList::limits
