// Any bytes as the state file: reading never crashes, and a snapshot that reads is written and read back
// as the same snapshot, in the same text (a state file that loads must survive the next save).
#include "engine/ModeStore.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<ModeStore::Snapshot> snapshot = ModeStore::Snapshot::fromJson(bytes);
    if (!snapshot) return 0;
    const QByteArray text = snapshot->toJson();
    const std::optional<ModeStore::Snapshot> again = ModeStore::Snapshot::fromJson(text);
    if (!again || !(*again == *snapshot) || again->toJson() != text) std::abort();
    return 0;
}
