// Fuzzes the saved crew relation records and the shape-change holder's section: the input is the 127 relation
// records (20 bytes each) followed by the holder's section. Afterwards the crews of a few units are walked (the
// links read may form any shape) and the table is written back.
#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/forms/shape_change.h"
#include "data/records/master_rows.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

struct FuzzUnit {
    RobotDefinition robotDefinition{};
    PilotDefinition pilotDefinition{};
    RobotObject robot{};
    PilotObject pilot{};
    vela::mt::Coordinator unit;
};

// Ids the seed uses: one crew of two on robot 0x0dd00112 and a single unit.
constexpr std::array<std::array<int32_t, 2>, 3> kIds{{
    {0x0dd00112, 0x1ba00112}, {0x0dd00112, 0x1ba00212}, {0x0820000e, 0x0f60000e}}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using vela::mt::PilotRelationInfo;
    static std::array<FuzzUnit, kIds.size()> units;
    static bool made = false;
    if (!made) {
        InitUnitListNodePool();
        for (size_t i = 0; i < units.size(); ++i) {
            FuzzUnit& u = units[i];
            u.robotDefinition.robotId = kIds[i][0];
            u.pilotDefinition.pilotId = kIds[i][1];
            u.robot = {&u.robotDefinition, nullptr, nullptr};
            u.pilot = {&u.pilotDefinition, nullptr};
            u.unit.robot = &u.robot;
            u.unit.pilot = &u.pilot;
        }
        made = true;
    }
    const std::span<const uint8_t> input(data, size);
    const size_t recordBytes = PilotRelationInfo::kEntryCount * PilotRelationInfo::kRecordSize;
    CoordinatorListMng list;
    for (FuzzUnit& u : units) list.Append(&u.unit);

    PilotRelationInfo* table = PilotRelationInfo::Instance();
    table->ClearAll();
    table->ReadSaveRecords(input.first(std::min(size, recordBytes)), list);
    std::vector<PilotObject*> crew;
    for (FuzzUnit& u : units) {
        table->CollectCrew(&u.unit, crew);
        table->FindRelatedCoordinator(&u.unit, list);
        table->FindCounterpart(&u.pilot);
        table->IsLinkedToReserved(&u.unit);
    }
    std::vector<uint8_t> written(recordBytes, 0xff);
    table->WriteSaveRecords(written);

    vela::mt::ShapeChangeStateHolder* holder = vela::mt::ShapeChangeStateHolder::Instance();
    if (size > recordBytes) {
        holder->LoadFrom(input.subspan(recordBytes));
        holder->Validate(list);
    }
    table->ClearAll();
    PilotRelationInfo::DestroyInstance();
    vela::mt::ShapeChangeStateHolder::DestroyInstance();
    return 0;
}
