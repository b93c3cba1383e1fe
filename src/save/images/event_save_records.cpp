#include "save/images/event_save_records.h"

#include "base/byte_reader.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "rules/effects/effect_conditions.h"
#include "rules/roster/unit_finders.h"
#include "script/addons/first_benefits.h"
#include "script/event_view_record.h"
#include "rules/providers/playthrough_records.h"
#include "script/view/event_view_state.h"
#include "ui/providers/view_restore.h"
#include "ui/task_manager.h"

#include <algorithm>
#include <cstddef>
#include <vector>

static_assert(kEventViewRecordSize == kMapStateRecordSize);
static_assert(offsetof(EventViewRecord, sortieFunction) == kMapStateSortieRegistered);
static_assert(offsetof(EventViewRecord, sortieFunction.name) == kMapStateSortieName);
static_assert(kSortieFunctionNameSize == kMapStateSortieNameSize);
static_assert(offsetof(EventViewRecord, sortiePreparing) == kMapStateSortiePreparing);
static_assert(offsetof(EventViewRecord, centreUnit) == kMapStateCentreUnit);
// The playthrough table is the kill carry-over table, record for record (224 records of 8 bytes).
static_assert(kKillCarryRecordCount * sizeof(KillCarryRecord) == kPlaythroughTableSize);

std::span<uint8_t, kMapStateRecordSize> GetMapStateRecord() { return GetEventViewRecordBytes(); }

std::span<uint8_t, kPlaythroughTableSize> GetPlaythroughTable() {
    return std::span<uint8_t, kPlaythroughTableSize>(reinterpret_cast<uint8_t*>(GetKillCarryRecords().data()),
                                                     kPlaythroughTableSize);
}

namespace {

// The 16-bit number of the pilot of the player's squad the map cursor was last on; 0 when there is none on the map.
uint16_t CentreUnitNumber() {
    rask::mt::TagDun* squad = GetMapTaskMng().lastAlly;
    // The map's task manager remembers the squad past the map's end (a save in the intermission comes after the
    // squads are gone): only a squad the squad manager still holds is read.
    if (squad == nullptr || !rask::mt::TagManagerDun::Exists()) return 0;
    std::vector<rask::mt::TagDun*> live;
    rask::mt::TagManagerDun::Instance()->CollectNonEmpty(live);
    if (std::ranges::find(live, squad) == live.end() || squad->State().onMap == 0) return 0;
    const int32_t number = IdFamily(vela::mt::Coordinator::GetPilotId(squad->Unit()));
    return number > 0 ? static_cast<uint16_t>(number) : 0;
}

}  // namespace

void StoreMapStateForSave() {
    EventViewRecord& record = GetEventViewRecord();
    SnapshotEventViewForSave(record);
    record.centreUnit = CentreUnitNumber();
}

void RestoreMapState() { RestoreEventViewFromSnapshot(GetEventViewRecord()); }

void CacheGameFlag0() { LoadBenefitFlagFromGameFlag(); }

vela::mt::Coordinator* FindMapStateCentreUnit() {
    const uint16_t number = LoadLe16(GetMapStateRecord().data() + kMapStateCentreUnit);
    return number != 0 ? FindUnitOnMapByPilotNumber(number) : nullptr;
}
