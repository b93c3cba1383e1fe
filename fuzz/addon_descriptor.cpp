// Fuzzes the reader of add-on descriptors: the records it hands out lie inside the entry, every name ends inside its
// field, and no accepted file name can leave the data folder.
#include "app/addons/addon_descriptor.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AddonDescriptor descriptor;
    if (!ReadAddonDescriptor({data, size}, descriptor)) return 0;
    if (descriptor.recordCount > descriptor.listedCount) __builtin_trap();
    if (kAddonDescriptorHeaderSize + std::size_t{descriptor.recordCount} * kAddonRecordSize > size) __builtin_trap();
    if (!fuzzsupport::EndsInside(descriptor.packName, sizeof(descriptor.packName))) __builtin_trap();
    for (uint32_t n = 0; n <= descriptor.recordCount; ++n) {
        AddonRecordData record;
        const bool accepted = ReadAddonRecord(descriptor, n, record);
        if (!accepted) continue;
        if (n == descriptor.recordCount) __builtin_trap();
        if (!fuzzsupport::EndsInside(record.kindName, sizeof(record.kindName)) ||
            !fuzzsupport::EndsInside(record.fields.key, sizeof(record.fields.key)) ||
            !fuzzsupport::EndsInside(record.fields.fileName, sizeof(record.fields.fileName))) {
            __builtin_trap();
        }
        if (record.kindName[0] == '\0' || !IsSafeAddonFileName(record.fields.fileName) ||
            std::strstr(record.fields.fileName, "..") != nullptr) {
            __builtin_trap();
        }
    }
    return 0;
}
