// Reading the map file: its counts and model indexes are not trusted.
#include "map/view/map_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Empties the result so that a refused file leaves no half-read data behind, and returns false so
// the caller can return the call itself.
bool RefuseMapFile(MapFile& out, std::string* why, const std::string& reason) {
    out = MapFile{};
    if (why != nullptr) *why = reason;
    return false;
}

}  // namespace

bool ReadMapFile(std::span<const uint8_t> bytes, MapFile& out, std::string* why) {
    out = MapFile{};
    if (bytes.size() < kMapFileSize) {
        return RefuseMapFile(out, why, "shorter than 17496 bytes (" + std::to_string(bytes.size()) + ")");
    }
    std::memcpy(&out.image, bytes.data(), kMapFileSize);
    MapFileLayout& image = out.image;
    // The counts are clamped inside the image, before they size anything: a negative one cast to
    // size_t would ask reserve for a huge amount. A count of 40 models becomes 32, and -1 becomes
    // 0.
    image.modelCount = std::clamp(image.modelCount, 0, kMapFileMaxModels);
    image.instanceCount = std::clamp(image.instanceCount, 0, kMapFileMaxInstances);
    out.modelNames.reserve(static_cast<std::size_t>(image.modelCount));
    for (int32_t i = 0; i < image.modelCount; ++i) {
        const char* name = image.modelNames[i];
        // The search stops at the field's 128 bytes, so a name has at most 127 characters.
        const void* end = std::memchr(name, 0, kMapModelNameSize);
        if (end == nullptr) {
            return RefuseMapFile(out, why,
                                 "model name " + std::to_string(i) + " has no terminating zero in its 128 bytes");
        }
        out.modelNames.emplace_back(name, static_cast<const char*>(end));
    }
    out.instances.reserve(static_cast<std::size_t>(image.instanceCount));
    for (int32_t k = 0; k < image.instanceCount; ++k) {
        const MapInstanceRecord& record = image.instances[k];
        // Checked against the clamped count. Skipping closes the gap: if record 1 of three is bad,
        // record 2 becomes out.instances[1], so positions can differ from those in
        // image.instances.
        if (record.modelIndex < 0 || record.modelIndex >= image.modelCount) {
            ++out.skippedInstances;
            continue;
        }
        out.instances.push_back(record);
    }
    return true;
}

std::string MapFileName(int32_t mapNumber) {
    char name[48];
    // Map 7 gives "MapTop/map007/map007.bin"; even two 11-character numbers need only 41 bytes
    // with the zero.
    std::snprintf(name, sizeof name, "MapTop/map%03d/map%03d.bin", mapNumber, mapNumber);
    return name;
}

std::string MapModelPath(int32_t mapNumber, const std::string& name) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "MapTop/map%03d/", mapNumber);
    return folder + name + ".dae";
}
