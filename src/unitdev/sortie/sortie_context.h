// The sortie being prepared on the map before a stage's battle: the start positions the stage allows (the slot
// array, each slot with the squad assigned to it), the squads that may launch and their leaders, and the moves that
// take the assignment off the map while an intermission screen runs and put it back afterwards. One context exists
// while a sortie flow runs (sortie_flow.h owns it).
#pragma once
#include <cstdint>

#include "data/lists/unit_list_mng.h"
#include "data/squads/unit_slot_array.h"
#include "script/event_view_record.h"

struct SortieSetup;
namespace rask::mt {
class TagDun;
}

inline constexpr int32_t kMotherSortieFlow = 0;
inline constexpr int32_t kRobotSortieFlow = 1;
inline constexpr int32_t kPlayerSquadKind = 1;
inline constexpr int32_t kCarrierSquadKind = 3;

// The assignment kept for a quick save made during the preparation: part of the event view record, which a map
// save carries whole.
static_assert(kSortieStateCapacity == kUnitSlotCapacity);
SortieStateTable& GetSortieStateTable();

// A squad that may launch: it exists, is neither marked special (map-state bit 28) nor deployed outside the sortie
// (bit 2 without bit 29), has a first unit, is no empty or sub slot and its unit's pilot is not linked to a reserved
// seat.
bool IsSortieCandidateSquad(const rask::mt::TagDun* squad);

class SortieContext {
public:
    // Positions whose game-flag condition holds, each moved to the nearest free cell (reserved for it), in table
    // order and at most 32; then the candidates. flowMode: kRobotSortieFlow or kMotherSortieFlow.
    SortieContext(const SortieSetup& setup, int32_t flowMode);
    SortieContext(const SortieContext&) = delete;
    SortieContext& operator=(const SortieContext&) = delete;

    // Refills the candidates and their leaders, puts new candidates on standby and prepares leaders not yet
    // prepared (crew refreshed, Will and SP adjusted).
    void BuildCandidates();
    // Remembers each slot's squad by slot index, empties the slots and releases the candidates.
    void TakeOffSquads();
    // Rebuilds the candidates and assigns each remembered squad to its slot again; a squad that is no longer a
    // candidate leaves its slot empty.
    void PutBackSquads();
    void PutBackIfTakenOff();
    // The candidates prepared again and the assignment re-applied.
    void Refit();
    // Every candidate leaves play, its leader's companions reattach their group record and its pilots are reset.
    void ReleaseCandidates();
    void StoreAssignment(SortieStateTable& table) const;
    // Takes the stored entries (at most 32) into the slots; entries past the context's count only take their
    // squads off the map.
    void RestoreAssignment(const SortieStateTable& table);
    // Integer averages of the slots' cells; (0, 0) without slots.
    void AveragePosition(int32_t& x, int32_t& y) const;

    int32_t flowMode = kRobotSortieFlow;
    int32_t operationValue = -1;
    UnitSlotArray slots;
    int32_t candidateKind = kPlayerSquadKind;
    int32_t p1 = 0;  // layer mode of the placement
    int32_t p2 = 0;  // Will adjustment mode
    int32_t p3 = 0;  // Will adjustment amount
    int32_t p4 = 0;  // SP adjustment mode
    int32_t p5 = 0;  // SP adjustment amount
    uint8_t takenOff = 0;
    TagListMng candidates;
    CoordinatorListMng leaders;

private:
    // The candidate of a stored slot index; null for -1 or a squad that is not a candidate.
    rask::mt::TagDun* FindCandidate(int32_t slotIndex) const;
};
