// The "pack" index of a stage archive (little-endian):
//   bytes 0-3   signed count of stage groups; bytes 4-31 reserved;
//   from 32     the groups: an 8-byte head (bytes 0-6 the stage id, zero-terminated; byte 7 the signed number n of
//               records), then n records of 152 bytes (bytes 0-15 the entry name, zero-terminated; 16-17 the signed
//               archive entry number; 18 the load mode; 19-23 reserved; 24-151 a path text, not used).
#include "app/files/stage_package.h"

#include "base/byte_reader.h"

#include <cstring>
#include <string_view>

namespace {

constexpr std::size_t kIndexHeaderSize = 32;
constexpr std::size_t kGroupHeadSize = 8;
constexpr std::size_t kIndexRecordSize = 152;
constexpr std::size_t kStageIdField = 7;

}  // namespace

bool ReadStageGroup(std::span<const uint8_t> index, const char* stageId, StageGroup& group, int32_t& base) {
    group = StageGroup{};
    base = 0;
    if (stageId == nullptr) return false;
    const std::string_view wanted(stageId, strnlen(stageId, kStageIdSize - 1));
    ByteReader reader(index, "stage index");
    const int32_t groupCount = reader.I32("group count");
    if (!reader.Seek(kIndexHeaderSize, "groups") || groupCount < 0) return false;
    for (int32_t g = 0; g < groupCount; ++g) {
        const std::span<const uint8_t> head = reader.Bytes(kGroupHeadSize, "group head");
        if (!reader.Ok()) return false;
        const int32_t count = static_cast<int8_t>(head[kStageIdField]);
        if (count < 0 || count > kStagePackageEntryCount) return false;
        const std::span<const uint8_t> records = reader.Bytes(static_cast<std::size_t>(count) * kIndexRecordSize,
                                                              "group records");
        if (!reader.Ok()) return false;
        const std::string_view id(reinterpret_cast<const char*>(head.data()),
                                  strnlen(reinterpret_cast<const char*>(head.data()), kStageIdField));
        if (id != wanted) continue;

        std::memcpy(group.stageId, id.data(), id.size());
        group.count = count;
        bool baseFound = false;
        for (int32_t r = 0; r < count; ++r) {
            const uint8_t* record = records.data() + static_cast<std::size_t>(r) * kIndexRecordSize;
            StageIndexRecord& out = group.records[r];
            std::memcpy(out.name, record, sizeof out.name - 1);
            out.entry = static_cast<int16_t>(LoadLe16(record + 16));
            out.loadMode = record[18];
            if (!baseFound && out.entry >= 0) {
                base = out.entry;
                baseFound = true;
            }
        }
        // Slot i holds entry base + i: a loadable entry outside the 32 slots would be copied past them.
        for (int32_t r = 0; r < count; ++r) {
            const int32_t entry = group.records[r].entry;
            if (entry > 0 && (entry < base || entry >= base + kStagePackageEntryCount)) {
                group = StageGroup{};
                base = 0;
                return false;
            }
        }
        return true;
    }
    return false;
}
