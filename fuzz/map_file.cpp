// The map file reader on arbitrary bytes: an accepted file holds at most 32 model names, each shorter than its 128
// bytes, and at most 64 instances, each naming one of those models.
#include "map/view/map_file.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MapFile file;
    if (!ReadMapFile(std::span<const uint8_t>(data, size), file)) return 0;
    if (size < kMapFileSize) __builtin_trap();
    if (file.modelNames.size() > static_cast<size_t>(kMapFileMaxModels)) __builtin_trap();
    if (file.instances.size() + static_cast<size_t>(file.skippedInstances) > static_cast<size_t>(kMapFileMaxInstances)) {
        __builtin_trap();
    }
    for (const std::string& name : file.modelNames) {
        if (name.size() >= kMapModelNameSize) __builtin_trap();
    }
    for (const MapInstanceRecord& record : file.instances) {
        if (record.modelIndex < 0 || static_cast<size_t>(record.modelIndex) >= file.modelNames.size()) __builtin_trap();
        (void)MapModelPath(1, file.modelNames[static_cast<size_t>(record.modelIndex)]);
    }
    return 0;
}
