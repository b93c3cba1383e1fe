// Fuzzes the archive container reader: header, entry table and the look-ups over what it accepted.
#include "platform/fs/archive_format.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::fs::ArchiveTable table;
    if (!plat::fs::ParseArchiveImage({data, size}, table)) return 0;
    for (int32_t index = 0; index < 8; ++index) {
        if (const plat::fs::EntryInfo* e = table.FindByIndex(index)) {
            // An accepted entry lies inside the image.
            if (e->offset > size || e->storedSize > size - e->offset) __builtin_trap();
        }
    }
    const std::string_view tail(reinterpret_cast<const char*>(data), size < 16 ? size : 16);
    table.FindByName(tail);
    return 0;
}
