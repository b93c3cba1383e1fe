// What a robot leaves to the side that destroys it, kept in its record's carried block (docs/data-records.md gives
// the layout): up to four part kinds, carried money and two skill-program kinds. A zeroed block drops nothing.
#pragma once
#include <cstdint>

struct RobotData;
struct RobotObject;

inline constexpr int32_t kRobotDropPartCount = 4;
inline constexpr int32_t kRobotDropSkillProgramCount = 2;

struct RobotDrops {
    uint8_t parts[kRobotDropPartCount] = {};      // part kinds, 0 none
    uint8_t partBytes[kRobotDropPartCount] = {};  // the byte after each part kind, kept as it is
    int32_t money = 0;
    int16_t skillPrograms[kRobotDropSkillProgramCount] = {-1, -1};  // skill-program kinds, -1 none
};

RobotDrops ReadRobotDrops(const RobotData& data);
// Writes every field; a skill-program kind below 0 is stored as none.
void WriteRobotDrops(RobotData& data, const RobotDrops& drops);
// Whether the drops hold a part, positive money or a skill program.
bool HasAnyDrop(const RobotDrops& drops);

// The chips a robot carries besides its definition's chip value; 0 without a robot.
int32_t GetRobotCarriedChips(const RobotObject* robot);
