// The map-phase sequence after a battle that shot down a squad's main unit: the shot-down main units are treated one
// after another (non-carrier squads first): a unit the battle marked to survive comes back with 10 HP, a unit marked
// for take-over is replaced by its linked unit, any other is destroyed (the BomBefore check, the pilot's death
// message, the explosion and its removal, for a few robots a replacement enemy squad on its cell). Then the squad's
// remaining unit is fitted to its cell (a layer change, a form change, or it falls and explodes too), and at the end
// every squad shows its main unit again. The map sequence starts it and steps it once a frame while the event layer
// is idle. Main thread only.
#pragma once
#include <cstdint>
#include <span>

class CoordinatorListMng;
struct EnemyPlacementRecord;
namespace vela::mt {
class Coordinator;
}
namespace rask::mt {
class TagDun;
}

// The robots whose destruction brings a replacement enemy squad: {shot-down robot id, replacement robot id}, ended
// by the key -1.
struct ReplacementRobotRow {
    int32_t shotDown;
    int32_t replacement;
};
inline constexpr ReplacementRobotRow ReplacementRobotTable[] = {
    {0x0C200015, 0x0C500015}, {0x0C200115, 0x0C500015}, {0x0C200215, 0x0C500015},
    {0x0C200316, 0x0C500116}, {0x0C200416, 0x0C500116}, {-1, -1},
};

// One shot-down main unit; the entry table ends with an all-zero entry (unit null).
struct ShotDownEntry {
    rask::mt::TagDun* squad = nullptr;
    vela::mt::Coordinator* unit = nullptr;
    int32_t takeOverRobotId = 0;     // the linked unit's robot id when the battle marked a take-over, else -1
    int32_t replacementRobotId = 0;  // LookupReplacementRobot of the unit's robot
    uint8_t survive = 0;             // 1 when the battle marked the unit to survive
    uint8_t lastOfSquad = 0;         // 1 unless the next entry has the same squad
};

// The states of the sequence (0 to 21).
enum ShotDownState : int32_t {
    kShotDownBegin = 0,
    kShotDownNextUnit = 1,
    kShotDownSurvive = 2,
    kShotDownSurviveWait = 3,
    kShotDownRepairWait = 4,
    kShotDownTakeOver = 5,
    kShotDownTakeOverWait = 6,
    kShotDownTakeOverEffectWait = 7,
    kShotDownDestroy = 8,
    kShotDownAfterMessage = 9,
    kShotDownExplode = 10,
    kShotDownExplodeWait = 11,
    kShotDownEnd = 12,
    kShotDownReplacement = 13,
    kShotDownFitSquad = 14,
    kShotDownFormWait = 15,
    kShotDownLayerWait = 16,
    kShotDownFall = 17,
    kShotDownFallFocus = 18,
    kShotDownFallLayer = 19,
    kShotDownFallWait = 20,
    kShotDownFallExplodeWait = 21,
};

// The squads in play whose slot-0 unit has HP 0 or below, non-carriers first, then carriers; each such unit is
// appended to the list when one is given. The count.
int32_t CollectShotDownUnits(CoordinatorListMng* list);
// Creates the sequence and builds its entries. With shot-down units the skip latch is released and their count
// returned; otherwise the sequence is dropped at once and the answer is 0.
int32_t StartShotDownSequence();
// One frame of the running sequence: 1 while it runs; 0 once it has ended (then it is dropped) or when none runs.
// The skip latch is released whenever 0 is answered.
int32_t StepShotDownSequence();
// A running sequence ends where it stands, dropped with its list of units while the node pool is still the one its
// nodes came from: the soft reset runs it before the data model (and with it the pool) is made anew.
void AbandonShotDownSequence();
// The running sequence's state, -1 when none runs; its entries (the end marker included), empty when none runs.
int32_t GetShotDownState();
std::span<const ShotDownEntry> GetShotDownEntries();

// The number of occupied unit slots of the squad (0 for none).
int32_t CountTagUnits(const rask::mt::TagDun* squad);
// The replacement robot of a shot-down robot; -1 when the table has none or while stage rule 4 is on.
int32_t LookupReplacementRobot(int32_t robotId);
// The placement of the replacement squad: squad 255 on side 8 named "ーーーーー" at the squad's cell (the nearest
// free cell when the squad keeps another unit), with the replacement robot and the shot-down pilot's level.
void PrepareReplacement(rask::mt::TagDun* squad, vela::mt::Coordinator* unit);
// One frame of the replacement: voice cue 24, screen effect 97 and its end, the placement and its appear sequence.
// True while it runs.
bool StepReplacement();
const EnemyPlacementRecord& GetReplacementPlacement();

// The cell move flags of the squad's cell for a given unit standing in the squad's place; 0 when it cannot stand.
uint8_t GetUnitCellMoveFlags(const vela::mt::Coordinator* unit, int32_t x, int32_t y);
