/*
 * Works out how many part slots a robot may use and which slot holds a given part. The count
 * depends on the definition and custom bonuses, while searches and flag tests read all the stored
 * slots, so they also see parts beyond the usable count. Functions that take a unit answer for a
 * null one, then pass its robot on.
 */
#include "rules/parts/part_slots.h"

#include <algorithm>

#include "rules/effects/effect_conditions.h"
#include "rules/parts/parts_stock.h"
#include "rules/robots/custom_bonus.h"

namespace {

// Full custom bonus 8 is the extra part slot.
constexpr int32_t kPartSlotCustomBonus = 8;
// Robot families (upper 16 bits of the robot id) whose custom bonus is an extra part slot.
constexpr int32_t kExtraSlotFamilies[5] = {0x2790, 0x31E0, 0x3370, 0x31F0, 0x3200};

const PartSlot* SlotRecordOf(const RobotObject* robot, int32_t slot) {
    if (robot == nullptr || robot->data == nullptr || slot < 0 || slot >= kRobotPartSlots) return nullptr;
    return &robot->data->parts[slot];
}

// Reads the definition unchecked, so the caller must have tested it, as CountUnitPartSlots does.
// The family counts only while robotAbility is set.
bool HasExtraSlotCustomBonus(const RobotObject& robot) {
    if (robot.data == nullptr || robot.data->robotAbility == 0) return false;
    const int32_t family = IdFamily(robot.definition->robotId);
    return std::ranges::find(kExtraSlotFamilies, family) != std::end(kExtraSlotFamilies);
}

}  // namespace

// The two bonuses add up, and the cap keeps the count within the stored slots: a base of 3 with
// both bonuses gives 5, cut to 4.
int32_t CountUnitPartSlots(const RobotObject* robot) {
    if (robot == nullptr || robot->definition == nullptr) return 0;
    int32_t count = robot->definition->basePartSlots;
    if (GetCustomBonusKind(robot) == kPartSlotCustomBonus) ++count;
    if (HasExtraSlotCustomBonus(*robot)) ++count;
    return std::min(count, kRobotPartSlots);
}

int32_t GetRobotPartSlotCount(const RobotObject* robot) { return CountUnitPartSlots(robot); }

int32_t GetUnitPartSlotCount(const vela::mt::Coordinator* unit) {
    return unit != nullptr ? GetRobotPartSlotCount(unit->robot) : 0;
}

// A pool value other than the normal and bonus ones accepts a part from either pool.
int32_t FindPartSlot(const RobotObject* robot, int32_t kind, int32_t pool, bool fromLast) {
    if (robot == nullptr || robot->data == nullptr) return -1;
    for (int32_t i = 0; i < kRobotPartSlots; ++i) {
        // With four slots, fromLast visits 3, 2, 1, 0, so the highest matching slot wins.
        const int32_t slot = fromLast ? kRobotPartSlots - 1 - i : i;
        const PartSlot& part = robot->data->parts[slot];
        if (part.kind != kind) continue;
        const bool bonus = part.pool != 0;
        if ((pool == kPartPoolNormal && bonus) || (pool == kPartPoolBonus && !bonus)) continue;
        return slot;
    }
    return -1;
}

int32_t FindUnitPartSlot(const vela::mt::Coordinator* unit, int32_t kind, int32_t pool, bool fromLast) {
    return unit != nullptr ? FindPartSlot(unit->robot, kind, pool, fromLast) : -1;
}

bool IsPartSlotUsed(const RobotObject* robot, int32_t slot) {
    const PartSlot* part = SlotRecordOf(robot, slot);
    return part != nullptr && part->used != 0;
}

bool IsPartSlotBonus(const RobotObject* robot, int32_t slot) {
    const PartSlot* part = SlotRecordOf(robot, slot);
    return part != nullptr && part->pool != 0;
}

// Stops at the first kind with a copy in stock; parts already in slots are not looked at.
bool HasAnyPartInStock() {
    for (int32_t kind = 0; kind < kPartStockKinds; ++kind) {
        if (GetPartStockCount(kind) > 0) return true;
    }
    return false;
}
