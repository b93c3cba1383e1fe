// The map window list cache: the one data model behind the spirit command windows and the unit search windows. For
// a set of squads it holds an entry per learned spirit slot of every crew pilot, the player's plan of marked
// self-targeting commands (evaluated by running the marked commands on the live data between a snapshot and a
// restore), the casts the windows execute with their candidate targets and SP budgets, and the ally-targeting
// commands other pilots could cast on a focus squad (the others list). Nothing of it is saved; the windows reset it
// whenever they open.
#pragma once
#include <cstdint>

#include "data/coordinator.h"
#include "map/plates/tag_animations.h"

namespace rask::mt {
class TagDun;
}

// Display states of an entry.
enum : int32_t {
    kSpiritShowUsable = 0,
    kSpiritShowPlanned = 1,     // marked, and its simulation succeeded
    kSpiritShowShort = 2,       // not enough SP, or the squad is blocked
    kSpiritShowNoEffect = 3,    // no unit would be affected
    kSpiritShowNoTarget = 4,
    kSpiritShowNotHere = 5,     // not usable here (no squad, or not allowed in the context)
    kSpiritShowNotLearned = 6,
};
// Mark states of an entry.
enum : uint32_t {
    kSpiritMarkNone = 0,  // never markable
    kSpiritMarkBlocked = 1,
    kSpiritMarkFree = 2,
    kSpiritMarkSet = 3,
};
// States of a cast target.
inline constexpr uint32_t kCastTargetSelectable = 2;
inline constexpr uint32_t kCastTargetSelected = 3;
// The squad-list modes.
inline constexpr uint32_t kCacheOnMap = 0;
inline constexpr uint32_t kCacheRoster = 1;
// Context flag bits (SpiritWindowParams::SetContextFlags fills them).
inline constexpr int32_t kSpiritContextOnMap = 0x1;
inline constexpr int32_t kSpiritContextPrepare = 0x2;
inline constexpr int32_t kSpiritContextMove = 0x4;
inline constexpr int32_t kSpiritContextDefends = 0x8;
inline constexpr int32_t kSpiritContextNotActed = 0x10;

struct SpiritEntry {
    uint8_t disabled = 0;  // never refreshed again
    uint8_t locked = 0;    // cannot be marked
    uint32_t code = 0;
    uint16_t cost = 0;
    uint32_t targetClass = 0;
    rask::mt::TagDun* squad = nullptr;          // null for a pilot without robot
    vela::mt::Coordinator* unit = nullptr;      // the squad's unit carrying the pilot
    vela::mt::Coordinator* pilotUnit = nullptr; // the unit record pairing that robot with this pilot
    PilotObject* pilot = nullptr;
    uint8_t unitIndex = 0;
    uint8_t crewIndex = 0;  // 0 the unit's own pilot, then the sub pilots in relation order
    uint8_t ordinal = 0;    // number of the entry within its pilot
    uint8_t slot = 0;       // spirit slot 0..5
    int32_t usableState = 0;
    uint32_t markState = 0;
    int32_t displayState = 0;
    uint8_t visited = 0;
    SpiritEntry* markLink = nullptr;
    SpiritEntry* chainLink = nullptr;
    int32_t pilotIndex = -1;  // the pilot's row in the cache's pilot table

    // The cast kind of the entry's target class: 0, 1, 5, 8 give 2; 2 gives 7; 3 gives 4; 4 gives 3; 6 gives 6;
    // 7 gives 5; 9 (and anything else) 0.
    int32_t GetCastKind() const;
};

struct SpiritCastTarget {
    rask::mt::TagDun* squad = nullptr;
    vela::mt::Coordinator* unit = nullptr;
    uint32_t initialState = 0;
    uint32_t state = 0;
};

struct SpiritCast {
    SpiritEntry* entry = nullptr;
    int32_t kind = 0;  // 1 built from a mark, otherwise the entry's cast kind
    RegisteredArray<SpiritCastTarget> targets;
    uint16_t budget = 0;
};

// What the cache keeps for each pilot of its entries: where its entries start and its SP after the plan.
struct SpiritCachePilot {
    PilotObject* pilot = nullptr;
    int32_t firstEntry = 0;
    int16_t plannedSp = 0;
};
// And for each listed squad: where its entries start (the entry count when it has none).
struct SpiritCacheSquad {
    rask::mt::TagDun* squad = nullptr;
    int32_t firstEntry = 0;
};

class MapListCache {
public:
    // The instance, created empty on first use (its block entered in the allocation registry).
    static MapListCache* Instance();
    // The instance when one exists; null otherwise.
    static MapListCache* Existing();

    void Init(rask::mt::TagDun* focus, int32_t contextFlags);
    void RebuildEntries();
    void ReevaluateEntries();
    bool ToggleMark(int32_t unitIndex, int32_t crewIndex, int32_t ordinal);

    // The entry (a, b, c) of the focus squad; null when absent.
    SpiritEntry* FindEntry(int32_t unitIndex, int32_t crewIndex, int32_t ordinal) const;
    // The best display state over the entries of a code: 1 when any is planned, else the first present of 0, 4, 3,
    // 2, 5, 6; 6 for an empty chain or a code outside 1..35.
    int32_t GetBestStateOfCode(int32_t code) const;
    // The cache's row of a pilot; null when the cache has no entry of it.
    const SpiritCachePilot* FindPilot(const PilotObject* pilot) const;

    uint32_t listMode = kCacheOnMap;
    int32_t context = 0;  // 0 none, 1 battle preparation, 2 it during a unit move, 3 the player defends, 4 not acted
    rask::mt::TagDun* focus = nullptr;
    RegisteredArray<SpiritEntry> entries;
    RegisteredArray<SpiritCachePilot> pilots;
    RegisteredArray<SpiritCacheSquad> squadRows;
    SpiritEntry* chains[36] = {};
    SpiritEntry* marked = nullptr;
    RegisteredArray<SpiritCast> casts;
    SpiritEntry* others[36] = {};
    int32_t othersCount = 0;

private:
    friend class MapListCacheBuilder;
    void BuildEntries();
    void InitEntry(SpiritEntry& entry);
    void RefreshEntry(SpiritEntry& entry);
    bool Unmark(SpiritEntry* entry);
    void CacheCrewSpiritFlags();
    void LinkEntriesByCode();
    void ResetPlannedSp();
    void BuildOthersList();
};

// Drops the current instance and makes a fresh one for the focus squad (null for none) and the context flags.
void ResetMapListCache(rask::mt::TagDun* focus, int32_t contextFlags);
// The cache destroyed and forgotten, before the allocation registry that holds its block goes.
void ReleaseMapListCache();
// Every mark disappears: the entries are built again.
void RebuildMapListCacheEntries();

// Queries on the focus squad: a = unit index, b = crew index, c = ordinal. GetCrewCount and GetSpiritEntryCount also
// work without a focus squad (over every entry).
int32_t GetCrewCount(int32_t unitIndex);
int32_t GetSpiritEntryCount(int32_t unitIndex, int32_t crewIndex);
int32_t GetSpiritEntryCode(int32_t unitIndex, int32_t crewIndex, int32_t ordinal);
int32_t GetSpiritEntryCost(int32_t unitIndex, int32_t crewIndex, int32_t ordinal);
int32_t GetSpiritEntryMark(int32_t unitIndex, int32_t crewIndex, int32_t ordinal);
// Display state 6 when absent.
int32_t GetSpiritEntryState(int32_t unitIndex, int32_t crewIndex, int32_t ordinal);
PilotObject* GetCrewPilot(int32_t unitIndex, int32_t crewIndex);
vela::mt::Coordinator* GetSpiritEntryUnit(int32_t unitIndex);
int32_t GetCrewPlanSp(int32_t unitIndex, int32_t crewIndex);
// Ordinal -1: any entry of that pilot.
bool IsSpiritMarked(int32_t unitIndex, int32_t crewIndex, int32_t ordinal);
bool HasSpiritMarks();
int32_t GetOthersCount();
int32_t GetOthersCode(int32_t index);
int32_t GetOthersState(int32_t index);
int32_t GetSpiritCodeState(int32_t code);
bool IsSpiritCodeUnavailable(int32_t code);
// Appends the pilot unit of every entry of the code, in entry order; the count appended.
int32_t CollectPilotUnitsOfCode(int32_t code, CoordinatorListMng& units);
// Appends the pilot unit of every marked entry, newest mark first; the count appended.
int32_t CollectMarkedPilotUnits(CoordinatorListMng& units);

// Per pilot, among the pilot's entries.
bool IsPilotSpiritSlotMarked(const PilotObject* pilot, int32_t slot);
int32_t GetPilotSpiritMark(const PilotObject* pilot, int32_t code);
int32_t GetPilotSpiritState(const PilotObject* pilot, int32_t code);
bool PilotHasSpiritEntry(const PilotObject* pilot, int32_t code);
// The pilot's SP after the plan; its SP when the cache has no entry of it, 0 without a record.
int32_t GetPilotPlanSp(const PilotObject* pilot);
bool TogglePilotSpiritMark(const PilotObject* pilot, int32_t code);

// Plan and casts.
bool ToggleSpiritMark(int32_t unitIndex, int32_t crewIndex, int32_t ordinal);
// 1 the marks became casts; else the cast kind of the entry's cast (0 when none could be built).
int32_t PrepareSpiritCast(int32_t unitIndex, int32_t crewIndex, int32_t ordinal);
int32_t BuildSpiritCastsFromMarks();
// Every cast's selected targets receive its command; each paid for.
void CommitSpiritCasts();
void ResetCastBudgets();
// 1 selected, 2 deselected, 3 the budget cannot pay, 0 no such cast or target.
int32_t ToggleCastTarget(int32_t cast, const vela::mt::Coordinator* unit);
bool HasSelectedCastTargets(int32_t cast);
int32_t CountSelectedCastTargets(int32_t cast);
int32_t CollectCastTargets(int32_t cast, CoordinatorListMng& units);
int32_t CollectSelectedCastTargets(int32_t cast, CoordinatorListMng& units);
int32_t GetCastCode(int32_t cast);
vela::mt::Coordinator* GetCastPilotUnit(int32_t cast);
vela::mt::Coordinator* GetCastUnit(int32_t cast);
int32_t GetCastCount();
// Bit `bit` of the first 32-bit flag word of the code's spirit row; false without a row or for a bit above 31.
bool IsSpiritAllowedInContext(int32_t code, int32_t bit);
