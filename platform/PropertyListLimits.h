#pragma once

#include <cstddef>
#include <cstdint>

// Bounds on what the property-list codec hands to libplist, and on the trees it gets back. libplist 2.2
// parses the binary form by recursion (one frame per level, every shared object expanded again at each
// reference) and frees every tree by recursion, and it asserts on a dictionary key whose stored length
// differs from its text length; so a few hundred bytes could otherwise take the whole program down.
namespace platform::PropertyList::limits {

// No Dock or bundle nests containers anywhere near this deep.
inline constexpr int maxNesting = 512;
// Objects in the expanded tree of a binary list: a Dock of a few hundred tiles stays under a hundredth of it.
inline constexpr std::uint32_t maxBinaryNodes = 1u << 18;
// Bytes of text and data in that expanded tree: one object shared by many references must not grow into
// gigabytes. Above the largest file read whole, which holds no more when nothing in it is shared.
inline constexpr std::uint32_t maxBinaryBytes = 64u << 20;

// True only for a binary property list ("bplist00") that libplist can parse without harm: its trailer,
// offset table and every container reached from the top object lie within the bytes, no container holds
// itself, nesting stays within maxNesting, the expanded tree within maxBinaryNodes and maxBinaryBytes, and
// every dictionary key is a text without a NUL character. Leaf values are left to libplist, which
// bounds-checks them.
bool binaryIsSafe(const char* data, std::size_t size);

} // namespace platform::PropertyList::limits
