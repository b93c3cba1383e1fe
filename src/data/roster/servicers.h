// Servicers: small value objects over one unit that answer questions about it and make small changes. Callers build
// one on the stack around a unit or use the shared instance of its kind; a servicer never owns its unit. The pilot,
// robot and weapon servicers share a base whose attach slots store a unit and answer whether its part is usable.
#pragma once
#include <cstdint>

struct PilotObject;
struct PilotNameRecord;

namespace vela::mt {

class Coordinator;
struct ChangeRecord;

class ServicerBaseOfRPW {
public:
    ServicerBaseOfRPW() = default;
    explicit ServicerBaseOfRPW(Coordinator* unit) : unit_(unit) {}
    virtual ~ServicerBaseOfRPW() = default;

    // Store the unit (when set) and answer this servicer when its part is valid, else null. The base answers null.
    virtual ServicerBaseOfRPW* AttachRobot(Coordinator* unit);
    virtual ServicerBaseOfRPW* AttachPilot(Coordinator* unit);
    virtual ServicerBaseOfRPW* AttachWeapons(Coordinator* unit);

    Coordinator* GetUnit() const { return unit_; }

protected:
    Coordinator* unit_ = nullptr;
};

// Validity of the unit's parts: a pilot (robot) slot with definition and runtime record; a weapon table with at
// least one weapon and one gauge pointer.
bool IsPilotValid(const Coordinator* unit);
bool IsRobotValid(const Coordinator* unit);
bool AreWeaponsValid(const Coordinator* unit);

class PilotServicer : public ServicerBaseOfRPW {
public:
    using ServicerBaseOfRPW::ServicerBaseOfRPW;
    ServicerBaseOfRPW* AttachPilot(Coordinator* unit) override;

    int32_t GetPilotId() const;  // -1 without a valid pilot
    // Adds the record's level step (low 8 bits) to the level and its kill increment to the kills.
    bool AddGrowth(const ChangeRecord& record) const;
    // 1 without unit, 2 when the pilot lacks the skill, else 3.. for the action number 0.., 1 otherwise.
    int32_t GetActionCode18() const;
    int32_t GetActionCode12() const;
    bool HasActionNumber18() const;
    bool HasActionNumber12() const;
};

// Pilot and unit queries that live with the pilot servicer (neutral answers on missing links).
int32_t GetPilotIdOrNone(const PilotObject* pilot);
int32_t GetPilotLevel(const Coordinator* unit);
const PilotNameRecord* GetPilotNameData(int32_t pilotId);
bool IsPilotNameEditable(const Coordinator* unit);
bool HasPilotSkill(const Coordinator* unit, int32_t skillId);
bool SetPilotStateFlag8(PilotObject* pilot);
// The number of the unit's current action in its phase for pilots with skill 18 (1..3, 0 none left) or 12 (1..2);
// -1 without the skill, pilot or group record.
int32_t GetActionNumber18(const Coordinator* unit);
int32_t GetActionNumber12(const Coordinator* unit);

class RobotServicer;
class WeaponServicer;
class UnitServicer;

// The shared instances, made without a unit with the game manager and deleted with it. The getters make a missing
// instance, attach the unit and answer the instance whatever the attach said: a refused unit leaves it on the last.
void CreateSharedServicers();
void DestroySharedServicers();
RobotServicer* GetRobotServicerFor(Coordinator* unit);
UnitServicer* GetUnitServicerFor(Coordinator* unit);
WeaponServicer* GetWeaponServicerFor(Coordinator* unit);
PilotServicer* GetPilotServicerFor(Coordinator* unit);

}  // namespace vela::mt
