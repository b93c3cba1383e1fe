#include "data/records/robot_drops.h"

#include <cstring>

#include "data/records/robot_data.h"

namespace {

// Offsets in the carried block: part kind i at 2i with its byte at 2i + 1, the money (int32) at 8, and the
// skill-program kinds (int16) at 12 and 14, each stored as kind + 1 so that 0 means none.
constexpr std::size_t kMoneyOffset = 8;
constexpr std::size_t kSkillProgramOffset = 12;

}  // namespace

RobotDrops ReadRobotDrops(const RobotData& data) {
    RobotDrops drops;
    for (int32_t i = 0; i < kRobotDropPartCount; ++i) {
        drops.parts[i] = data.carried[2 * i];
        drops.partBytes[i] = data.carried[2 * i + 1];
    }
    std::memcpy(&drops.money, data.carried + kMoneyOffset, sizeof drops.money);
    for (int32_t i = 0; i < kRobotDropSkillProgramCount; ++i) {
        uint16_t stored = 0;
        std::memcpy(&stored, data.carried + kSkillProgramOffset + 2 * i, sizeof stored);
        drops.skillPrograms[i] = static_cast<int16_t>(int32_t{stored} - 1);
    }
    return drops;
}

void WriteRobotDrops(RobotData& data, const RobotDrops& drops) {
    for (int32_t i = 0; i < kRobotDropPartCount; ++i) {
        data.carried[2 * i] = drops.parts[i];
        data.carried[2 * i + 1] = drops.partBytes[i];
    }
    std::memcpy(data.carried + kMoneyOffset, &drops.money, sizeof drops.money);
    for (int32_t i = 0; i < kRobotDropSkillProgramCount; ++i) {
        const uint16_t stored = drops.skillPrograms[i] < 0 ? 0 : static_cast<uint16_t>(drops.skillPrograms[i] + 1);
        std::memcpy(data.carried + kSkillProgramOffset + 2 * i, &stored, sizeof stored);
    }
}

bool HasAnyDrop(const RobotDrops& drops) {
    for (const uint8_t part : drops.parts) {
        if (part != 0) return true;
    }
    for (const int16_t program : drops.skillPrograms) {
        if (program >= 0) return true;
    }
    return drops.money > 0;
}

// The carried block is full with the drops above, and no other field of the robot record holds chips: a robot
// carries none besides its definition's chip value (docs/unspecified.md).
int32_t GetRobotCarriedChips(const RobotObject*) { return 0; }
