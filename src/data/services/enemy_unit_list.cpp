#include "data/services/enemy_unit_list.h"

#include <cstring>

#include "data/coordinator.h"
#include "data/director/director_of_coordinator.h"
#include "data/director/group_records.h"
#include "data/heap_singleton.h"

namespace vela::mt {

namespace {

constexpr uint8_t kEnemyListBit = 0x01;  // bit 0x100 of the record's first 16-bit word
constexpr int16_t kCreateRequest = 0;
constexpr int16_t kReleaseRequest = 5;
constexpr uint16_t kPlaceInMainList = 0x01;  // the create request's flag bit: placed in list 1

bool ReleaseToDirector(Coordinator* unit) {
    DirectorOfCoordinator* director = FindDirector();
    if (director == nullptr || unit == nullptr) return false;
    UnitRequest request;
    request.kind = kReleaseRequest;
    return director->ExecuteUnitRequest(request, unit);
}

}  // namespace

EnemyUnitList* EnemyUnitList::Instance() { return HeapSingleton<EnemyUnitList>::Get(); }
void EnemyUnitList::DestroyInstance() { HeapSingleton<EnemyUnitList>::Destroy(); }

EnemyUnitList::EnemyUnitList() : list_(std::make_unique<CoordinatorListMng>()) {}

EnemyUnitList::~EnemyUnitList() { list_->Clear(); }

bool EnemyUnitList::Add(Coordinator* unit) {
    // Flagged only once listed: a full node pool leaves the unit as it was.
    if (unit == nullptr || unit->GetGroupRecord() == nullptr || !list_->Append(unit)) return false;
    unit->GetGroupRecord()->flagByte |= kEnemyListBit;
    return true;
}

int32_t EnemyUnitList::AddList(const CoordinatorListMng& source) {
    if (list_->Count() != 0) return 5;
    if (source.Count() == 0) return 1;
    IteratorWithPolicy walk(&source, AcceptEnemyListUnit);
    bool any = false;
    bool refused = false;
    for (Coordinator* unit = walk.Current(); unit != nullptr; unit = walk.Next()) {
        any = true;
        refused |= !Add(unit);
    }
    if (!any) return 2;
    return refused ? 4 : 3;
}

bool EnemyUnitList::Remove(Coordinator* unit) {
    if (unit == nullptr) return false;
    if (RobotGroupRecord* record = unit->GetGroupRecord()) record->flagByte &= static_cast<uint8_t>(~kEnemyListBit);
    const int32_t before = list_->Count();
    list_->Remove(unit);
    return list_->Count() < before;
}

Coordinator* AddEnemyUnit(int32_t robotId, int32_t pilotId) {
    DirectorOfCoordinator* director = FindDirector();
    if (director == nullptr) return nullptr;
    UnitRequest request;
    request.kind = kCreateRequest;
    request.robotId = robotId;
    request.pilotId = pilotId;
    request.flags = kPlaceInMainList;
    // The request places the unit in the main list, where a map save's squads find their units again on a load.
    // Only a unit the director did not make fails the call; the request's own answer does not.
    Coordinator* unit = nullptr;
    director->AddUnitFromSpec(request, &unit, true);
    if (unit == nullptr) return nullptr;
    const int32_t attached = AttachGroupRecord(unit);
    const bool listed = attached != kGroupAttachNoPilot && attached != kGroupAttachPoolFull &&
                        EnemyUnitList::Instance()->Add(unit);
    if (!listed) {
        // The unit made here was never listed; it goes back to the director.
        ReleaseToDirector(unit);
        return nullptr;
    }
    return unit;
}

bool RemoveEnemyUnit(Coordinator* unit) {
    if (unit == nullptr) return false;
    EnemyUnitList::Instance()->Remove(unit);
    return ReleaseToDirector(unit);
}

bool RemoveEnemyUnitAndZeroRecords(Coordinator* unit) {
    if (unit == nullptr) return false;
    RobotData* robot = RobotRecordOf(unit);
    PilotData* pilot = PilotRecordOf(unit);
    if (robot != nullptr) std::memset(static_cast<void*>(robot), 0, sizeof(RobotData));
    if (pilot != nullptr) std::memset(static_cast<void*>(pilot), 0, sizeof(PilotData));
    RemoveEnemyUnit(unit);
    return true;
}

}  // namespace vela::mt

bool IsFiveStepValue(uint8_t step) { return step <= 10 && step % 5 == 0; }

int32_t GetFiveStepCode(int32_t n) { return n == 0 || n == 5 || n == 10 ? 1025 : 1024; }
