/*
 * Reads and writes the counter and the flag bits the AI keeps in a unit's group record. Each
 * method looks the record up through AiDataOf, which turns a missing unit or record into null, so
 * readers answer with a fixed value and writers do nothing. A writer changes the record first and
 * then calls KeepInSquad, since the mirror is loaded from the record. Units that IsExemptUnit
 * accepts have their counter read one lower and not written here.
 */
#include "data/ai/ai_save_data_manager.h"

#include "data/ai/ai_services.h"
#include "data/coordinator.h"
#include "data/heap_singleton.h"
#include "data/squads/tag_dun.h"

namespace {

RobotGroupRecord* AiDataOf(vela::mt::Coordinator* unit) {
    return unit != nullptr ? unit->GetGroupRecord() : nullptr;
}

// The squad keeps a mirror of its unit's AI data that every think start copies over the record: a change to the
// record goes into the mirror at once, or the next think start would undo it.
void KeepInSquad(vela::mt::Coordinator* unit) {
    if (unit != nullptr && unit->owner != nullptr) unit->owner->LoadStateFromGroupRecord();
}

}  // namespace

CAiSaveDataManager* CAiSaveDataManager::Instance() {
    return HeapSingleton<CAiSaveDataManager>::Exists() ? HeapSingleton<CAiSaveDataManager>::Get() : nullptr;
}
void CAiSaveDataManager::DestroyInstance() { HeapSingleton<CAiSaveDataManager>::Destroy(); }
CAiSaveDataManager* GetCAiSaveDataManager() { return HeapSingleton<CAiSaveDataManager>::Get(); }

int32_t CAiSaveDataManager::GetThinkCount(vela::mt::Coordinator* unit) const {
    const RobotGroupRecord* record = AiDataOf(unit);
    if (record == nullptr) return -1;
    const int32_t count = record->aiCounter;
    // An exempt unit reads one less than is stored: 5 gives 4, while 0 stays 0 so that it cannot
    // turn into the -1 that means no record.
    return count != 0 && IsExemptUnit(unit) ? count - 1 : count;
}

void CAiSaveDataManager::SetThinkCount(vela::mt::Coordinator* unit, int32_t n) const {
    RobotGroupRecord* record = AiDataOf(unit);
    if (record == nullptr || IsExemptUnit(unit)) return;
    // Only the low four bits are kept: 15 is stored as 15, 16 wraps to 0.
    record->aiCounter = static_cast<uint8_t>(n & 15);
    KeepInSquad(unit);
}

bool CAiSaveDataManager::IsGateOpen(vela::mt::Coordinator* unit) const {
    const RobotGroupRecord* record = AiDataOf(unit);
    return record != nullptr && (static_cast<uint32_t>(record->aiValue0) & kAiGateOpen) != 0;
}

void CAiSaveDataManager::SetGateOpen(vela::mt::Coordinator* unit) const {
    if (RobotGroupRecord* record = AiDataOf(unit)) {
        record->aiValue0 = static_cast<int32_t>(static_cast<uint32_t>(record->aiValue0) | kAiGateOpen);
        KeepInSquad(unit);
    }
}

bool CAiSaveDataManager::IsEngaged(vela::mt::Coordinator* unit) const {
    const RobotGroupRecord* record = AiDataOf(unit);
    return record != nullptr && (static_cast<uint32_t>(record->aiValue0) & kAiEngaged) != 0;
}

void CAiSaveDataManager::SetEngaged(vela::mt::Coordinator* unit) const {
    if (RobotGroupRecord* record = AiDataOf(unit)) {
        record->aiValue0 = static_cast<int32_t>(static_cast<uint32_t>(record->aiValue0) | kAiEngaged);
        KeepInSquad(unit);
    }
}

int32_t CAiSaveDataManager::GetAiFlags1(vela::mt::Coordinator* unit) const {
    const RobotGroupRecord* record = AiDataOf(unit);
    return record != nullptr ? record->aiValue1 : -1;
}
