// Squads put on the map by the event scripts: player squads from their placement records, enemy squads made with
// their units from enemy placement records, the squad's state on the map and its appearance, the finishing pass
// after a placement, the crew's Will and SP operations and the stage's deployment bits.
#pragma once
#include <cstdint>
#include <span>

#include "script/enemy_placement.h"
#include "script/entry/placement_records.h"

namespace vela::mt {
class Coordinator;
}
namespace rask::mt {
class TagDun;
}
struct PilotObject;
class CoordinatorListMng;

// The squads of one placement: the list the finishing pass and the appear sequence take.
inline constexpr int kPlacedTagCapacity = 64;
struct PlacedTags {
    rask::mt::TagDun* tags[kPlacedTagCapacity] = {};
    int count = 0;

    void Add(rask::mt::TagDun* tag) {
        if (tag != nullptr && count < kPlacedTagCapacity) tags[count++] = tag;
    }
};

// The sortie bonus of a placed player unit (the TAC options of unit development, which lies above the event layer);
// the top installs it at start-up. Without one, placement gives no bonus.
using SortieBonusFn = void (*)(vela::mt::Coordinator* unit, bool skip);
void SetSortieBonus(SortieBonusFn bonus);

// Places the records' squads; true when an appear sequence was started (appear 1 with a squad placed).
bool PlacePlayerSquads(std::span<const PlayerPlacementRecord> records, int32_t appear, int32_t dx, int32_t dy,
                       bool noRefresh, bool noSearch);
bool PlaceEnemySquads(std::span<const EnemyPlacementRecord> records, int32_t appear, int32_t dx, int32_t dy,
                      bool noSearch);
// A unit for the placement record (both ids set); null when none can be made.
vela::mt::Coordinator* CreateEnemyUnit(const EnemyPlacementRecord& placement);
// Puts the squad on the cell with its side, placement value and mode; false when the data model refuses it.
bool PlaceTagOnMap(rask::mt::TagDun* tag, int16_t x, int16_t y, uint8_t side, int32_t placementValue, int32_t mode);
// The on-map byte (1 for appear 0) and the layer for the squad's cell; false for a squad whose cell gives no layer
// (its layer is then 255, unresolved).
bool SetTagAppearance(rask::mt::TagDun* tag, int32_t appear, int32_t layerMode, int32_t mapMode);
// Resolves unresolved squads, then the placement refresh of each squad; starts the appear sequence with appear 1.
bool FinishSquadPlacement(const PlacedTags& placed, int32_t appear);
// Sets the layer of the squad's current cell when it differs; whether it changed.
bool RefreshTagLayer(rask::mt::TagDun* tag);

// Crew operations over the unit's pilot and the pilots its robot seats with it.
using CrewPilotFn = void (*)(PilotObject* pilot, int32_t a, int32_t b);
void ForEachCrewPilot(vela::mt::Coordinator* unit, CrewPilotFn fn, int32_t a, int32_t b);
// The same for the crew of every unit of the list.
void ForEachListCrewPilot(const CoordinatorListMng& list, CrewPilotFn fn, int32_t a, int32_t b);
void ResetCrewPilots(vela::mt::Coordinator* unit);
void ApplyCrewWillOp(vela::mt::Coordinator* unit, int32_t op, int32_t value);
void ApplyCrewSpOp(vela::mt::Coordinator* unit, int32_t op, int32_t value);
