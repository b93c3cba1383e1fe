/*
 * Turns a BGM source into a row number of the BGM table and lists the rows that can be selected.
 * Stored numbers from 131 up stand for a random choice, which is drawn from the rows CollectBgmIds
 * writes into a file-wide buffer. Resolving a random number and listing both refill that buffer,
 * so its content holds only until the next such call.
 */
#include "data/windows/bgm_numbers.h"

#include "app/progress/battle_bgm.h"
#include "data/coordinator.h"
#include "platform/os/random.h"

namespace {

// Shared by the lookups: the selectable rows, and the members of one group during a random choice.
uint8_t g_selectableRows[kBgmListCapacity];
uint8_t g_groupRows[kBgmListCapacity];

int32_t SelectableCount() {
    // A list shorter than the buffer ends with 255; the capacity test comes first so that a full
    // buffer is not read past its end.
    int32_t n = 0;
    while (n < kBgmListCapacity && g_selectableRows[n] != 255) ++n;
    return n;
}

int32_t SourceBgm(int32_t source, const vela::mt::Coordinator* unit, const WeaponRecord* weapon, int32_t slotIndex) {
    switch (source) {
        case 0: return unit != nullptr ? GetRobotAssignedBgm(unit->robot) : -1;
        case 1: return GetBgmAssignmentSlot(1);
        case 2: return GetBgmAssignmentSlot(0);
        case 3: return GetSettingsObjectBgm(weapon);
        case 4: return GetBgmAssignmentSlot(892 + slotIndex);
        default: return 0;
    }
}

}  // namespace

int32_t ResolveBgmId(int32_t source, const vela::mt::Coordinator* unit, bool random, const WeaponRecord* weapon,
                     int32_t slotIndex) {
    const int32_t chosen = SourceBgm(source, unit, weapon, slotIndex);
    // No BGM becomes row 0 before the random test, so it does not lead to a random choice.
    const int32_t value = chosen == -1 ? 0 : chosen;
    if (!random || value < kBgmRandomAny) return value;
    CollectBgmIds(g_selectableRows, 0);
    const int32_t count = SelectableCount();
    // Must precede the draw, because the remainder by a count of 0 is undefined.
    if (count == 0) return kBgmFallback;
    if (value == kBgmRandomAny) return g_selectableRows[plat::os::GameRandom().Next() % count];
    int32_t members = 0;
    for (int32_t i = 0; i < count; ++i) {
        const BgmRow* row = GetBgmRow(g_selectableRows[i]);
        // 134 asks for group 2. The members are a subset of the collected rows, so they fit a
        // buffer of the same capacity.
        if (row != nullptr && row->group == value - 132) g_groupRows[members++] = g_selectableRows[i];
    }
    if (members == 0) return kBgmFallback;
    return g_groupRows[plat::os::GameRandom().Next() % members];
}

int32_t GetRobotBgmId(const RobotObject* robot) { return robot != nullptr ? GetRobotAssignedBgm(robot) : -1; }

const BgmRow* FindBgmEntryByKey(int32_t key) {
    for (int32_t n = 0; n < kBgmRowCount; ++n) {
        if (GetBgmRow(n)->id == key) return GetBgmRow(n);
    }
    return GetBgmRow(kBgmRowCount - 1);
}

int32_t ListSelectableBgm(const BgmRow** rows, int32_t maximum, int32_t* numbers, int32_t selectionKind) {
    CollectBgmIds(g_selectableRows, selectionKind);
    int32_t i = 0;
    while (i < maximum && i < kBgmListCapacity && g_selectableRows[i] != 255) {
        rows[i] = GetBgmRow(g_selectableRows[i]);
        if (numbers != nullptr) numbers[i] = g_selectableRows[i];
        ++i;
    }
    rows[i] = nullptr;
    // The numbers array gets no end mark, so its reader depends on this count.
    return i;
}
