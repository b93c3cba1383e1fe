// Fuzzes the reading keys of the index pages: the first four bytes choose the character id (little-endian; a
// protagonist's id takes the protagonist rules), the rest is the name, terminated where the input ends.
#include "encyclopedia/pages/index_pages.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    uint32_t id;
    std::memcpy(&id, data, sizeof id);
    // Half the inputs pick one of the sixteen protagonist ids.
    if ((id & 1u) != 0) id = ((id & 0x10u) != 0 ? 0xC8E0u : 0xC8D0u) << 16 | ((id >> 5) & 7u) << 8 | 0x1Au;
    IsProtagonistCharacterId(static_cast<int32_t>(id));  // loads the protagonist ids
    std::vector<char> name(data + 4, data + size);
    name.push_back('\0');
    const char* key = NormalizeKanaKey(name.data(), static_cast<int32_t>(id));
    fuzzsupport::SinkText(key);
    return 0;
}
