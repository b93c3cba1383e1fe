// The robot servicer: answers for the robot of one unit. A robot is valid when the unit has a robot slot with both
// its definition and its runtime record.
#pragma once
#include <cstdint>

#include "data/roster/servicers.h"

struct RobotObject;
struct WeaponRow;
class CoordinatorListMng;

namespace vela::mt {

class RobotServicer : public ServicerBaseOfRPW {
public:
    RobotServicer() = default;
    explicit RobotServicer(Coordinator* unit) : ServicerBaseOfRPW(unit) {}
    explicit RobotServicer(const Coordinator* unit) : ServicerBaseOfRPW(const_cast<Coordinator*>(unit)) {}
    // Serves the list's first unit (none for an empty list).
    explicit RobotServicer(const CoordinatorListMng& units);

    ServicerBaseOfRPW* AttachRobot(Coordinator* unit) override;
    virtual void Reserved4() {}
    virtual void Reserved5() {}

    // Adds the record's weapon level step (low 8 bits) to the weapon upgrade level.
    bool AddWeaponUpgrade(const ChangeRecord& record) const;
    int16_t GetRobotValue16() const;  // -1 without robot
    int16_t GetEn() const;
    int32_t GetHp() const;
    int32_t GetMaxHp() const;
    int16_t GetMovement() const;      // 0 without unit
    // HP x 100 / maximum HP, truncated; 100 without a valid robot or with a maximum of 0 or less.
    int32_t GetHpPercent() const;
    bool IsRobotFlagA() const;
    bool IsRobotFlagB() const;
    bool IsRobotFlagC() const;
};

bool HasAnyRobotFlag(const Coordinator* unit);
bool IsRobotDefinitionFlag35(const RobotObject* robot);
int32_t GetRobotSlotId(const RobotObject* robot);
// The entries of the robot's weapon set; null when none.
WeaponRow* GetWeaponEntries(int32_t robotId);
bool SetRobotStateFlag12(RobotObject* robot);

}  // namespace vela::mt
