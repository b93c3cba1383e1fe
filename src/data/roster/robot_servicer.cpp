/*
 * Answers questions about the robot of the one unit held in unit_ and makes a few small changes to
 * its runtime record. The readers of that record go through ValidRobotData, so a missing unit,
 * slot, definition or record gives their fallback value instead of a crash. The free functions at
 * the end take a unit, a robot slot or an id directly and keep no state.
 */
#include "data/roster/robot_servicer.h"

#include "data/coordinator.h"
#include "data/master/master_lookups.h"
#include "data/roster/change_record.h"
#include "data/unit_rules.h"

namespace vela::mt {

namespace {

RobotData* ValidRobotData(const Coordinator* unit) { return IsRobotValid(unit) ? unit->robot->data : nullptr; }

// The two robot flag bytes the servicers read are bytes 3 and 4 of the ability bits.
bool FirstFlagBit(const RobotData* data, int bit) { return data != nullptr && (data->abilityBits.bytes[3] >> bit & 1); }
// The shift binds tighter than the &, so the wanted bit is moved to the bottom first and then
// masked.
bool SecondFlagBit(const RobotData* data, int bit) {
    return data != nullptr && (data->abilityBits.bytes[4] >> bit & 1);
}

}  // namespace

RobotServicer::RobotServicer(const CoordinatorListMng& units) : ServicerBaseOfRPW(units.First()) {}

// unit_ is replaced as soon as the unit has a robot slot, even if the slot then proves incomplete
// and the answer is null. A null unit or one without a slot leaves unit_ as it was.
ServicerBaseOfRPW* RobotServicer::AttachRobot(Coordinator* unit) {
    if (unit == nullptr || unit->robot == nullptr) return nullptr;
    unit_ = unit;
    return IsRobotValid(unit) ? this : nullptr;
}

// Needs only the runtime record, not the definition that the getters also demand.
bool RobotServicer::AddWeaponUpgrade(const ChangeRecord& record) const {
    RobotData* data = unit_ != nullptr && unit_->robot != nullptr ? unit_->robot->data : nullptr;
    if (data == nullptr) return false;
    // The cast keeps the sum modulo 256: level 250 plus step 10 is 260 and stores 4. A step whose
    // low byte is 0xFF therefore lowers the level by one, as 5 + 255 also stores 4.
    data->weaponUpgradeLevel = static_cast<uint8_t>(data->weaponUpgradeLevel + (record.weaponLevelStep & 0xFF));
    return true;
}

int16_t RobotServicer::GetRobotValue16() const {
    const RobotData* data = ValidRobotData(unit_);
    return data != nullptr ? data->value16 : int16_t{-1};
}

int16_t RobotServicer::GetEn() const {
    const RobotData* data = ValidRobotData(unit_);
    return data != nullptr ? data->en : int16_t{-1};
}

int32_t RobotServicer::GetHp() const {
    const RobotData* data = ValidRobotData(unit_);
    return data != nullptr ? data->hp : -1;
}

int32_t RobotServicer::GetMaxHp() const {
    const RobotData* data = ValidRobotData(unit_);
    return data != nullptr ? data->maxHp : -1;
}

int16_t RobotServicer::GetMovement() const {
    // The leading :: picks the global rule function; without it the name would find this member,
    // which takes no argument.
    return unit_ != nullptr ? static_cast<int16_t>(::GetMovement(unit_)) : int16_t{0};
}

int32_t RobotServicer::GetHpPercent() const {
    const RobotData* data = ValidRobotData(unit_);
    // A maximum of 0 or less has no meaningful share; such a robot counts as whole.
    if (data == nullptr || data->maxHp <= 0) return 100;
    // Truncation means a living robot can read 0: 1 HP of 200 is 0.5 and gives 0, while 199 of 200
    // gives 99.
    return static_cast<int32_t>(static_cast<float>(data->hp) * 100.0f / static_cast<float>(data->maxHp));
}

// The helpers number bits within their own byte: A is bit 2 of byte 4, B and C are bits 1 and 0 of
// byte 3.
bool RobotServicer::IsRobotFlagA() const { return SecondFlagBit(ValidRobotData(unit_), 2); }
bool RobotServicer::IsRobotFlagB() const { return FirstFlagBit(ValidRobotData(unit_), 1); }
bool RobotServicer::IsRobotFlagC() const { return FirstFlagBit(ValidRobotData(unit_), 0); }

bool HasAnyRobotFlag(const Coordinator* unit) {
    const RobotData* data = ValidRobotData(unit);
    return FirstFlagBit(data, 1) || FirstFlagBit(data, 0) || SecondFlagBit(data, 2);
}

bool IsRobotDefinitionFlag35(const RobotObject* robot) {
    return robot != nullptr && robot->definition != nullptr && (robot->definition->flags >> 35 & 1) != 0;
}

// The id comes from the definition, yet a slot without a runtime record also answers -1.
int32_t GetRobotSlotId(const RobotObject* robot) {
    if (robot == nullptr || robot->definition == nullptr || robot->data == nullptr) return -1;
    return robot->definition->robotId;
}

WeaponRow* GetWeaponEntries(int32_t robotId) {
    WeaponSet* set = FindWeaponOneRecord(robotId);
    return set != nullptr ? set->entries : nullptr;
}

// Only adds bit 12 and leaves the other state bits alone, so setting it twice changes nothing
// more.
bool SetRobotStateFlag12(RobotObject* robot) {
    if (robot == nullptr || robot->data == nullptr) return false;
    robot->data->stateWord |= 1u << 12;
    return true;
}

}  // namespace vela::mt
