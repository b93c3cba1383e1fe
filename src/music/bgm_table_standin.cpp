// Stand-in: a zeroed table of 131 rows; no assignment slot is filled and no BGM is selectable unless a test says so;
// a robot plays its definition's BGM number and a settings object the 32-bit number it starts with.
#include "music/bgm_table_standin.h"

#include "data/records/unit_objects.h"

#include <array>
#include <cstring>
#include <map>

namespace {

std::array<BgmRow, kBgmRowCount> g_bgmRows{};
std::map<int32_t, int32_t> g_bgmSlots;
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
    const auto found = g_bgmSlots.find(slot);
    return found != g_bgmSlots.end() ? found->second : -1;
}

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
void SetBgmAssignmentSlot(int32_t slot, int32_t value) { g_bgmSlots[slot] = value; }
void SetSelectableBgm(const std::vector<uint8_t>& rows) { g_selectableBgm = rows; }
void ResetBgmTable() {
    g_bgmRows = {};
    g_bgmSlots.clear();
    g_selectableBgm.clear();
}

}  // namespace standin
