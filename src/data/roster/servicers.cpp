/*
 * Decides whether a unit's pilot, robot and weapons are complete enough to use, and implements the
 * pilot servicer with its related free functions. It also owns one shared set of four servicers,
 * created on first use. The Get...For functions point a shared servicer at a unit and hand out its
 * address, so a later call for the same kind retargets the object that earlier callers still hold.
 * Those addresses end with DestroySharedServicers.
 */
#include "data/roster/servicers.h"

#include <memory>

#include "data/coordinator.h"
#include "data/pilot_names.h"
#include "data/roster/change_record.h"
#include "data/roster/robot_servicer.h"
#include "data/roster/unit_servicer.h"
#include "data/roster/unit_services.h"
#include "data/roster/weapon_servicer.h"
#include "data/unit_rules.h"

namespace vela::mt {

namespace {

struct SharedServicers {
    UnitServicer unit;
    RobotServicer robot;
    PilotServicer pilot;
    WeaponServicer weapons;
};
std::unique_ptr<SharedServicers> g_shared;

// Creates the set when there is none, so a call after DestroySharedServicers starts a new one with
// no units attached.
SharedServicers& Shared() {
    if (g_shared == nullptr) g_shared = std::make_unique<SharedServicers>();
    return *g_shared;
}

bool HasDefinitionSkill(const PilotData& data, int32_t skillId) {
    for (const SkillEntry& entry : data.definitionSkills) {
        if (entry.id == skillId) return true;
    }
    return false;
}

// The remaining action count mapped through `map` (index v, -1 outside), when the pilot holds the skill.
int32_t ActionNumber(const Coordinator* unit, int32_t skillId, const int32_t* map, uint32_t mapSize) {
    if (unit == nullptr || unit->pilot == nullptr || unit->pilot->data == nullptr) return -1;
    if (!HasDefinitionSkill(*unit->pilot->data, skillId)) return -1;
    if (PilotHasSkill(unit->pilot, skillId) == 0) return -1;
    uint32_t remaining = 0;
    // A unit that cannot supply its group state has no action number, which is different from
    // having 0 actions left.
    if (!unit->GetGroupStateField(remaining)) return -1;
    return remaining < mapSize ? map[remaining] : -1;
}

// Turns actions left into the number of the current one: with skill 18, 3 left gives 1 and 1 left
// gives 3, while 0 left gives 0. The sizes passed with the maps, 4 and 3, must follow their
// lengths.
constexpr int32_t kActionMap18[] = {0, 3, 2, 1};
constexpr int32_t kActionMap12[] = {0, 2, 1};

// 1 without unit, 2 without the skill, else first + number for numbers 0..last, 1 otherwise.
int32_t ActionCode(const Coordinator* unit, int32_t skillId, int32_t number, int32_t last) {
    if (unit == nullptr) return 1;
    const PilotData* data = unit->pilot != nullptr ? unit->pilot->data : nullptr;
    if (data == nullptr || !HasDefinitionSkill(*data, skillId) || PilotHasSkill(unit->pilot, skillId) == 0) return 2;
    // With skill 18 and 3 actions left the number is 1 and the code 4. A number of -1, as for 4
    // actions left, falls back to 1.
    return number >= 0 && number <= last ? 3 + number : 1;
}

}  // namespace

// The base answers null for each kind, so a servicer overrides just the attach call it supports.
ServicerBaseOfRPW* ServicerBaseOfRPW::AttachRobot(Coordinator*) { return nullptr; }
ServicerBaseOfRPW* ServicerBaseOfRPW::AttachPilot(Coordinator*) { return nullptr; }
ServicerBaseOfRPW* ServicerBaseOfRPW::AttachWeapons(Coordinator*) { return nullptr; }

bool IsPilotValid(const Coordinator* unit) {
    // The second test follows unit->pilot unchecked and relies on PilotRecordOf answering null
    // when the unit or its pilot is missing.
    return PilotRecordOf(unit) != nullptr && unit->pilot->definition != nullptr;
}

bool IsRobotValid(const Coordinator* unit) {
    return unit != nullptr && unit->robot != nullptr && unit->robot->definition != nullptr &&
           unit->robot->data != nullptr;
}

// One weapon and one gauge are enough, and they need not be in the same slot.
bool AreWeaponsValid(const Coordinator* unit) {
    const WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    if (table == nullptr) return false;
    bool anyWeapon = false;
    bool anyGauge = false;
    for (int i = 0; i < kWeaponSlotCount; ++i) {
        anyWeapon = anyWeapon || table->weapons[i] != nullptr;
        anyGauge = anyGauge || table->gauges[i] != nullptr;
    }
    return anyWeapon && anyGauge;
}

ServicerBaseOfRPW* PilotServicer::AttachPilot(Coordinator* unit) {
    if (unit == nullptr || unit->pilot == nullptr) return nullptr;
    // Set before the validity test, so a pilot slot lacking its definition or record is still
    // attached although the answer is null.
    unit_ = unit;
    return IsPilotValid(unit) ? this : nullptr;
}

int32_t PilotServicer::GetPilotId() const {
    return IsPilotValid(unit_) ? unit_->pilot->definition->pilotId : -1;
}

// Both sums wrap at the width of their casts: level 255 plus 1 stores 0, and so does a kill count
// of 65535 plus 1. The pilot definition is not needed.
bool PilotServicer::AddGrowth(const ChangeRecord& record) const {
    PilotData* data = unit_ != nullptr && unit_->pilot != nullptr ? unit_->pilot->data : nullptr;
    if (data == nullptr) return false;
    data->level = static_cast<uint8_t>(data->level + (record.levelStep & 0xFF));
    data->killCount = static_cast<uint16_t>(data->killCount + record.killIncrement);
    return true;
}

int32_t PilotServicer::GetActionCode18() const { return ActionCode(unit_, 18, GetActionNumber18(unit_), 3); }
int32_t PilotServicer::GetActionCode12() const { return ActionCode(unit_, 12, GetActionNumber12(unit_), 2); }
// Number 0, no actions left, still counts as having one; only -1 does not.
bool PilotServicer::HasActionNumber18() const { return unit_ != nullptr && GetActionNumber18(unit_) >= 0; }
bool PilotServicer::HasActionNumber12() const { return unit_ != nullptr && GetActionNumber12(unit_) >= 0; }

int32_t GetPilotIdOrNone(const PilotObject* pilot) {
    return pilot != nullptr && pilot->definition != nullptr ? pilot->definition->pilotId : -1;
}

int32_t GetPilotLevel(const Coordinator* unit) {
    const PilotData* pilot = PilotRecordOf(unit);
    return pilot != nullptr ? pilot->level : 0;
}

const PilotNameRecord* GetPilotNameData(int32_t pilotId) {
    if (pilotId == -1) return nullptr;
    const PilotNameRecord* record = FindPilotNameRecord(pilotId);
    // The lookup's record is used only if it carries the id asked for; a record of another pilot
    // counts as none.
    return record != nullptr && record->pilotId == pilotId ? record : nullptr;
}

bool IsPilotNameEditable(const Coordinator* unit) {
    if (unit == nullptr || unit->pilot == nullptr || unit->pilot->definition == nullptr) return false;
    return (unit->pilot->definition->flags >> 17 & 1) != 0;
}

bool HasPilotSkill(const Coordinator* unit, int32_t skillId) {
    return unit != nullptr && unit->pilot != nullptr && PilotHasSkill(unit->pilot, skillId) != 0;
}

// Adds bit 8 and keeps the other lock flags.
bool SetPilotStateFlag8(PilotObject* pilot) {
    if (pilot == nullptr || pilot->data == nullptr) return false;
    pilot->data->lockFlags |= 1u << 8;
    return true;
}

int32_t GetActionNumber18(const Coordinator* unit) { return ActionNumber(unit, 18, kActionMap18, 4); }
int32_t GetActionNumber12(const Coordinator* unit) { return ActionNumber(unit, 12, kActionMap12, 3); }

// Optional, since the first Get...For call creates the set as well; calling it early only fixes
// the moment of creation.
void CreateSharedServicers() { Shared(); }
void DestroySharedServicers() { g_shared.reset(); }

// The attach result is dropped, so callers receive the shared servicer and never null; its getters
// report an incomplete robot through their fallback values.
RobotServicer* GetRobotServicerFor(Coordinator* unit) {
    Shared().robot.AttachRobot(unit);
    return &Shared().robot;
}

// Unlike its neighbours, returns whatever Attach answers and not the shared object's address
// directly.
UnitServicer* GetUnitServicerFor(Coordinator* unit) { return UnitServicer::Attach(&Shared().unit, unit); }

WeaponServicer* GetWeaponServicerFor(Coordinator* unit) {
    Shared().weapons.AttachWeapons(unit);
    return &Shared().weapons;
}

PilotServicer* GetPilotServicerFor(Coordinator* unit) {
    Shared().pilot.AttachPilot(unit);
    return &Shared().pilot;
}

// Points the shared robot and pilot servicers at the unit; the shared unit and weapon servicers
// keep theirs.
void RefreshUnitServices(Coordinator* unit) {
    if (unit == nullptr) return;
    GetRobotServicerFor(unit);
    GetPilotServicerFor(unit);
}

}  // namespace vela::mt
