// The equipment change scene: a unit that comes in equipment variants picks the one it uses, from a small selection
// list beside a comparison of the current and the highlighted variant. Choosing exchanges the variant in the data
// model and in the unit's squad.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "data/coordinator.h"
#include "unitdev/scenes/equipment_variants.h"

// One row of the variant table: the scene-text key of a variant's display name and its robot id.
struct EquipVariantRow {
    const char* nameKey;
    int32_t robotId;
};
inline constexpr int32_t kEquipVariantRows = 16;
// The table's rows come with the game data; until they are given every row is empty (robot id -1).
void SetEquipVariantRows(std::span<const EquipVariantRow> rows);
// The text of the first row with the robot id, or of "Com_Blank" when none.
const char* GetVariantPartsText(int32_t robotId);

// {movement, movement-type bits, special form} and {squad move range, terrain movement bits, special form}.
struct MovementSummary {
    std::array<uint8_t, 3> unit{};
    std::array<uint8_t, 3> squad{};
};
namespace vela::mt {
MovementSummary GetMovementSummary(Coordinator* unit);
}  // namespace vela::mt

// A variant's values as the comparison shows them.
struct EquipCompareRecord {
    vela::mt::Coordinator* robot = nullptr;
    MovementSummary movement{};
    int32_t maxHp = 0;
    int32_t maxEn = 0;
    std::array<int32_t, 3> combatStats{};
    int32_t size = 0;
    std::array<uint8_t, 4> terrain{};
};

struct EquipChangeSceneState {
    vela::mt::Coordinator* unit = nullptr;
    EquipmentVariantList variants{};
    std::array<const char*, kEquipmentVariantCapacity> variantTexts{};
    int32_t selection = 0;
    int32_t initialSelection = 0;
    vela::mt::Coordinator* highlighted = nullptr;
    std::array<uint8_t, 144> dialogState{};
    std::array<EquipCompareRecord, 2> compare{};
};

// Results of the step.
enum : int32_t {
    kEquipStay = 0,
    kEquipPreviousUnit = 1,
    kEquipNextUnit = 2,
    kEquipStatusScreen = 3,
    kEquipBack = -1,
};

EquipChangeSceneState& GetEquipChangeSceneState();
void ResetEquipChangeScene();
void SetupEquipChangeScene(vela::mt::Coordinator* unit);
// One frame: input, the comparison of the highlighted variant (put into the squad's lead for the reading), the
// status image; the input's result.
int32_t StepEquipChangeScene(CoordinatorListMng* callerList);
int32_t StepEquipChangeInput(CoordinatorListMng* callerList);
// Fills comparison record 0 or 1 from the unit.
void FillEquipCompareRecord(int32_t index, vela::mt::Coordinator* unit);
// Chooses the highlighted variant: exchanged in the data model and the squad, the caller's list rebuilt.
void ChooseEquipVariant(CoordinatorListMng* callerList);

// When the old unit leads its squad, the new one takes its place; true when it was the leader.
bool ReplaceTagLeader(rask::mt::TagDun* squad, vela::mt::Coordinator* newUnit, vela::mt::Coordinator* oldUnit);
