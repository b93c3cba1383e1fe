// Stand-in: no BGM is selectable unless a test says so; a settings object plays the 32-bit number it starts with.
#include "music/bgm_table_standin.h"

#include <cstring>

namespace {

std::vector<uint8_t> g_selectableBgm;

}  // namespace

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

void SetSelectableBgm(const std::vector<uint8_t>& rows) { g_selectableBgm = rows; }
void ResetBgmTable() { g_selectableBgm.clear(); }

}  // namespace standin
