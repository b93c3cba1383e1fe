// Stand-in: a zeroed table of 131 rows; the 1062 assignment slots (the files, tags and ids the save data writes)
// start empty and no BGM is selectable unless a test says so; a robot plays its definition's BGM number and a
// settings object the 32-bit number it starts with.
#include "music/bgm_table_standin.h"
#include "music/bgm_settings.h"

#include "data/records/unit_objects.h"

#include <array>
#include <cstring>

namespace {

std::array<BgmRow, kBgmRowCount> g_bgmRows{};
// Empty in place (the slots are too large for a temporary on a stack): no file, no tag, no id.
void EmptyBgmAssignmentSlots(BgmAssignmentSlots& slots) {
    std::memset(&slots, 0, sizeof slots);
    for (uint16_t& id : slots.ids) id = kBgmAssignmentEmpty;
}

struct BgmSlotStore {
    BgmSlotStore() { EmptyBgmAssignmentSlots(slots); }
    BgmAssignmentSlots slots;
};
BgmSlotStore g_bgmSlotStore;
BgmAssignmentSlots& g_bgmSlots = g_bgmSlotStore.slots;
std::vector<uint8_t> g_selectableBgm;

}  // namespace

const BgmRow* GetBgmRow(int32_t n) {
    return n >= 0 && n < kBgmRowCount ? &g_bgmRows[static_cast<size_t>(n)] : nullptr;
}

int32_t GetRobotAssignedBgm(const RobotObject* robot) {
    if (robot == nullptr) return -1;
    return robot->definition != nullptr ? robot->definition->bgmNumber : -1;
}

int32_t GetBgmAssignmentSlot(int32_t slot) {
    if (slot < 0 || slot >= kBgmAssignmentSlotCount) return -1;
    const uint16_t id = g_bgmSlots.ids[static_cast<size_t>(slot)];
    return id == kBgmAssignmentEmpty ? -1 : id;
}

BgmAssignmentSlots& GetBgmAssignmentSlots() { return g_bgmSlots; }

int32_t GetSettingsObjectBgm(const void* settings) {
    int32_t value = -1;
    if (settings != nullptr) std::memcpy(&value, settings, sizeof(value));
    return value;
}

void CollectBgmIds(int32_t, uint8_t (&out)[kBgmListCapacity]) {
    size_t n = 0;
    for (uint8_t row : g_selectableBgm) {
        if (n + 1 >= kBgmListCapacity) break;
        out[n++] = row;
    }
    out[n] = 255;
}

namespace standin {

BgmRow& BgmTableRow(int32_t n) { return g_bgmRows.at(static_cast<size_t>(n)); }
void SetBgmAssignmentSlot(int32_t slot, int32_t value) {
    if (slot < 0 || slot >= kBgmAssignmentSlotCount) return;
    g_bgmSlots.ids[static_cast<size_t>(slot)] = value < 0 ? kBgmAssignmentEmpty : static_cast<uint16_t>(value);
}
void SetSelectableBgm(const std::vector<uint8_t>& rows) { g_selectableBgm = rows; }
void ResetBgmTable() {
    g_bgmRows = {};
    EmptyBgmAssignmentSlots(g_bgmSlots);
    g_selectableBgm.clear();
}

}  // namespace standin
