#include "rules/status/ailments.h"

#include "data/records/data_model_state.h"

namespace {

constexpr AilmentRow kNoAilmentRow = {};

bool IsAilmentKind(int32_t kind) { return kind >= 1 && kind <= kAilmentKindCount; }

int32_t ReadAilmentLevel(const uint8_t (&bytes)[3], int32_t kind) {
    const int32_t index = kind - 1;
    return bytes[index / 4] >> (2 * (index % 4)) & 3;
}

// Writes the level; answers the byte with the kind's bits cleared.
uint8_t WriteAilmentLevel(uint8_t (&bytes)[3], int32_t kind, int32_t level) {
    const int32_t index = kind - 1;
    const int32_t shift = 2 * (index % 4);
    const auto cleared = static_cast<uint8_t>(bytes[index / 4] & ~(3u << shift));
    bytes[index / 4] = static_cast<uint8_t>(cleared | (level & 3) << shift);
    return cleared;
}

bool IsPilotKind(int32_t kind) { return IsAilmentKind(kind) && AilmentSideTable[kind].side == 1; }
bool IsRobotKind(int32_t kind) { return IsAilmentKind(kind) && AilmentSideTable[kind].side == 0; }

}  // namespace

int32_t IsPilotSideAilment(int32_t kind) { return GetAilmentSideEntry(kind).side; }

const AilmentSideEntry& GetAilmentSideEntry(int32_t kind) {
    return AilmentSideTable[IsAilmentKind(kind) ? kind : 0];
}

const AilmentRow& GetAilmentRow(int32_t kind) {
    return IsAilmentKind(kind) ? AilmentEffectTable[kind - 1] : kNoAilmentRow;
}

int32_t GetPilotAilmentLevel(const PilotObject* pilot, int32_t kind) {
    if (pilot == nullptr || pilot->data == nullptr || !IsPilotKind(kind)) return 0;
    return ReadAilmentLevel(pilot->data->ailments, kind);
}

int32_t GetRobotAilmentLevel(const RobotObject* robot, int32_t kind) {
    if (robot == nullptr || robot->data == nullptr || !IsRobotKind(kind)) return 0;
    return ReadAilmentLevel(robot->data->ailments, kind);
}

void SetPilotAilmentLevel(PilotObject* pilot, int32_t kind, int32_t level) {
    if (pilot == nullptr || pilot->data == nullptr || !IsPilotKind(kind)) return;
    WriteAilmentLevel(pilot->data->ailments, kind, level);
}

uint8_t SetRobotAilmentLevel(RobotData* robot, int32_t kind, int32_t level) {
    if (robot == nullptr || !IsRobotKind(kind)) return 0;
    return WriteAilmentLevel(robot->ailments, kind, level);
}

void StepDownPilotAilment(PilotObject* pilot, int32_t kind) {
    const int32_t level = GetPilotAilmentLevel(pilot, kind);
    if (level > 0) SetPilotAilmentLevel(pilot, kind, level - 1);
}

void StepDownRobotAilment(RobotObject* robot, int32_t kind) {
    const int32_t level = GetRobotAilmentLevel(robot, kind);
    if (level > 0) SetRobotAilmentLevel(robot->data, kind, level - 1);
}

void ClearPilotAilments(PilotObject* pilot) {
    if (pilot == nullptr || pilot->data == nullptr) return;
    for (uint8_t& byte : pilot->data->ailments) byte = 0;
}

void ClearRobotAilments(RobotObject* robot) {
    if (robot == nullptr || robot->data == nullptr) return;
    for (uint8_t& byte : robot->data->ailments) byte = 0;
}

bool IsFlaggedDefinition(const PilotObject* pilot) {
    if (pilot == nullptr || pilot->definition == nullptr) return false;
    if ((GetDataModelState().gameStateFlags & 0x80000000u) == 0) return false;
    return (pilot->definition->flags & kPilotFixed) != 0 && pilot->definition->baseStats[0] != 0;
}
