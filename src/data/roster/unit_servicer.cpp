/*
 * Turns questions and small changes about one unit into reads and writes of its group record. The
 * servicer keeps just the unit pointer; its methods and the free functions look the record up
 * again through RecordOf, and a missing record ends in a neutral answer such as -1, 0, false or
 * null. The free placement queries build on each other, from a single state bit up to AI control
 * with no actions left. The last two functions ask a PilotServicer on the stack instead, because
 * action numbers depend on the pilot's skills.
 */
#include "data/roster/unit_servicer.h"

#include "data/ai/proxy_coordinator_variable.h"
#include "data/coordinator.h"
#include "data/director/group_records.h"
#include "data/roster/servicers.h"

namespace vela::mt {

namespace {

RobotGroupRecord* RecordOf(const Coordinator* unit) { return unit != nullptr ? unit->GetGroupRecord() : nullptr; }

}  // namespace

RobotGroupRecord* UnitServicer::Record() const { return RecordOf(unit_); }

// A unit without a group record is ignored and the previous unit stays attached. The return value
// is the same in both cases, so compare GetUnit with the unit to learn whether it was taken.
UnitServicer* UnitServicer::Attach(UnitServicer* servicer, Coordinator* unit) {
    if (servicer != nullptr && unit != nullptr && unit->GetGroupRecord() != nullptr) servicer->unit_ = unit;
    return servicer;
}

bool UnitServicer::PlaceOnMap(const ActivationRequest& placement) const {
    return ActivateUnitGroup(unit_, placement);
}

// Leaves aiControl at 1, the value IsAiControlledOnMap tests, so a reset unit counts as
// AI-controlled once it is placed. The think cells become -1, so GetLastThinkFrom then succeeds
// and yields (-1, -1).
bool UnitServicer::ResetAiState() const {
    RobotGroupRecord* record = Record();
    if (record == nullptr) return false;
    record->aiCounter = 0;
    record->aiControl = 1;
    record->aiValue0 = 0;
    record->aiValue1 = 0;
    record->aiValue1 = -1;
    for (int8_t& cell : record->lastThinkCells) cell = -1;
    record->aiResult = 0xFFFF;
    record->aiMarker = 0xFF;
    record->targetRobotId = -1;
    record->targetPilotId = -1;
    return true;
}

bool UnitServicer::ClearAiResult() const {
    RobotGroupRecord* record = Record();
    if (record == nullptr) return false;
    record->aiResult = 0xFFFF;
    record->aiValue1 = -1;
    return true;
}

void UnitServicer::SetMapCell(int32_t x, int32_t y) const {
    RobotGroupRecord* record = Record();
    if (record == nullptr) return;
    // The value is cut to a signed byte, widened with its sign and stored unsigned: 200 becomes
    // -56 and then 65480, and -1 becomes 65535. GetMapCellX therefore answers -1 only when there
    // is no record.
    record->cellX = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(x)));
    record->cellY = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(y)));
}

// The namespace is spelled out because the member of the same name hides the free function.
int32_t UnitServicer::GetMapCellX() const { return vela::mt::GetMapCellX(unit_); }
int32_t UnitServicer::GetMapCellY() const { return vela::mt::GetMapCellY(unit_); }

bool UnitServicer::IsAtCell(int32_t x, int32_t y) const {
    const RobotGroupRecord* record = Record();
    return record != nullptr && record->cellX == x && record->cellY == y;
}

uint8_t UnitServicer::GetFacing() const {
    const RobotGroupRecord* record = Record();
    return record != nullptr ? record->facing : uint8_t{0};
}

bool UnitServicer::IsFacingInMask(uint32_t mask) const {
    const RobotGroupRecord* record = Record();
    // The remainder keeps the shift below the mask's 32 bits. With mask 4, facing 2 matches, and
    // so does facing 34.
    return record != nullptr && (mask >> (record->facing % 32) & 1) != 0;
}

bool UnitServicer::SetLastThinkFrom(int32_t x, int32_t y) const { return SetThinkPair(0, x, y); }
bool UnitServicer::SetLastThinkTo(int32_t x, int32_t y) const { return SetThinkPair(2, x, y); }
bool UnitServicer::GetLastThinkFrom(int32_t& x, int32_t& y) const { return GetThinkPair(0, x, y); }
bool UnitServicer::GetLastThinkTo(int32_t& x, int32_t& y) const { return GetThinkPair(2, x, y); }

// Coordinates keep their low 8 bits as signed bytes, so 200 reads back as -56. With `at` 2, x goes
// to byte 2 and y to byte 3.
bool UnitServicer::SetThinkPair(int32_t at, int32_t x, int32_t y) const {
    RobotGroupRecord* record = Record();
    if (record == nullptr) return false;
    record->lastThinkCells[at] = static_cast<int8_t>(x);
    record->lastThinkCells[at + 1] = static_cast<int8_t>(y);
    return true;
}

// Without a record x and y keep the caller's values, so test the result before using them.
bool UnitServicer::GetThinkPair(int32_t at, int32_t& x, int32_t& y) const {
    const RobotGroupRecord* record = Record();
    if (record == nullptr) return false;
    x = record->lastThinkCells[at];
    y = record->lastThinkCells[at + 1];
    return true;
}

void UnitServicer::SetTarget(int32_t robotId, int32_t pilotId) const {
    RobotGroupRecord* record = Record();
    if (record == nullptr) return;
    record->targetRobotId = robotId;
    record->targetPilotId = pilotId;
}

int32_t UnitServicer::GetTargetRobotId() const {
    const RobotGroupRecord* record = Record();
    return record != nullptr ? record->targetRobotId : -1;
}

int32_t UnitServicer::GetTargetPilotId() const {
    const RobotGroupRecord* record = Record();
    return record != nullptr ? record->targetPilotId : -1;
}

// Only the low 8 bits are kept, so -1 stores 0xFF, the same marker that ResetAiState writes.
void UnitServicer::SetAiMarker(int32_t value) const {
    if (RobotGroupRecord* record = Record()) record->aiMarker = static_cast<uint8_t>(value);
}

int32_t UnitServicer::GetAiMarker() const {
    const RobotGroupRecord* record = Record();
    return record != nullptr ? record->aiMarker : -1;
}

// Only the low 16 bits are kept, so -1 stores 0xFFFF, the cleared value of ResetAiState and
// ClearAiResult.
void UnitServicer::SetAiResult(int32_t value) const {
    if (RobotGroupRecord* record = Record()) record->aiResult = static_cast<uint16_t>(value);
}

int32_t UnitServicer::GetAiResult() const {
    const RobotGroupRecord* record = Record();
    return record != nullptr ? record->aiResult : -1;
}

int32_t UnitServicer::GetThinkId() const {
    const RobotGroupRecord* record = Record();
    // The unsigned cast keeps a stored -1 (answered as 65535) apart from the -1 for a missing
    // record.
    return record != nullptr ? static_cast<uint16_t>(record->thinkId) : -1;
}

// The pointer leads into the group record itself: writes through it take effect at once, and it
// must not outlive the record.
int32_t* UnitServicer::GetAiValueSlot(int32_t i) const {
    RobotGroupRecord* record = Record();
    if (record == nullptr) return nullptr;
    if (i == 0) return &record->aiValue0;
    if (i == 1) return &record->aiValue1;
    return nullptr;
}

// The think index is aiValue1, which ResetAiState and ClearAiResult both set to -1.
int32_t* UnitServicer::GetThinkIndexSlot() const { return GetAiValueSlot(1); }

uint8_t* UnitServicer::GetAiCounterSlot() const {
    RobotGroupRecord* record = Record();
    return record != nullptr ? &record->aiCounter : nullptr;
}

bool UnitServicer::GetCellPair(int32_t& x, int32_t& y) const {
    if (Record() == nullptr) return false;
    // The leading :: is needed, because plain mt would name vela::mt here.
    return ::mt::ProxyCoordinatorVariable(unit_).GetCell(x, y);
}

int32_t GetMapCellX(const Coordinator* unit) {
    const RobotGroupRecord* record = RecordOf(unit);
    return record != nullptr ? record->cellX : -1;
}

int32_t GetMapCellY(const Coordinator* unit) {
    const RobotGroupRecord* record = RecordOf(unit);
    return record != nullptr ? record->cellY : -1;
}

bool HasGroupRecord(const Coordinator* unit) { return RecordOf(unit) != nullptr; }

bool HasPlacedFlag(const Coordinator* unit) {
    const RobotGroupRecord* record = RecordOf(unit);
    return record != nullptr && (record->stateWord & 8u) != 0;
}

// Needs both the state bit and the on-map byte, whereas IsOnMap looks at the byte alone. The flag
// test comes first because it also proves that the record exists before it is read.
bool IsPlaced(const Coordinator* unit) { return HasPlacedFlag(unit) && RecordOf(unit)->active != 0; }

bool IsOnMap(const Coordinator* unit) {
    const RobotGroupRecord* record = RecordOf(unit);
    return record != nullptr && record->active != 0;
}

bool IsAiControlledOnMap(const Coordinator* unit) {
    const RobotGroupRecord* record = RecordOf(unit);
    return record != nullptr && record->aiControl == 1 && IsPlaced(unit);
}

bool IsAiControlledWithActionsSpent(const Coordinator* unit) {
    // Mask 0x30 covers state bits 4 and 5; either one being set means that actions remain.
    return IsAiControlledOnMap(unit) && (RecordOf(unit)->stateWord & 0x30u) == 0;
}

bool IsSecondOfTwoActions(Coordinator* unit) {
    PilotServicer pilot(unit);
    // Action codes are 3 plus the action number, so 5 stands for number 2.
    return pilot.HasActionNumber12() && HasPilotSkill(unit, 12) && pilot.GetActionCode12() == 5;
}

bool IsActionNumberOfThree(Coordinator* unit, int32_t kind) {
    // Kinds 1 to 3 match codes 4 to 6. Without this check kind 0 would match code 3, which stands
    // for no action left.
    if (kind < 1 || kind > 3) return false;
    PilotServicer pilot(unit);
    return pilot.HasActionNumber18() && HasPilotSkill(unit, 18) && pilot.GetActionCode18() == 3 + kind;
}

}  // namespace vela::mt
