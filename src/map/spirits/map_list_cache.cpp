// The map window list cache: lifetime, building the entries, their refresh and the plan's simulation.
#include "map/spirits/map_list_cache.h"

#include <cstring>
#include <new>
#include <vector>

#include "base/memory.h"
#include "data/crews/pilot_relation.h"
#include "data/lists/coordinator_finder.h"
#include "data/records/data_model_state.h"
#include "data/resources/resource_tables.h"
#include "data/squads/tag_registry.h"
#include "data/windows/unit_states.h"
#include "data/onmap/map_grid.h"
#include "map/map_resources.h"
#include "map/spirits/spirit_codes.h"
#include "rules/roster/unit_lists.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/spirits/spirit_slots.h"
#include "rules/spirits/spirit_targets.h"
#include "rules/spirits/unit_commands.h"
#include "rules/unit_rule_values.h"
#include "data/unit_dev_rules.h"

using rask::mt::TagDun;
using vela::mt::Coordinator;

namespace {

// The single cache, owned by this pointer. It stays null until Instance() creates the cache, and
// every release path here sets it back to null.
MapListCache* g_cache = nullptr;

// The plan's simulation runs code 12 as code 13.
constexpr int32_t kSimulatedCode(int32_t code) { return code == 12 ? 13 : code; }

// The cache was built with placement new in an aligned block, so its destructor has to be called
// by hand before the block is freed. Null is accepted, which lets callers pass whatever g_cache
// held.
void DestroyCache(MapListCache* cache) {
    if (cache == nullptr) return;
    UnregisterAllocation(cache);
    cache->~MapListCache();
    AlignedFree(cache);
}

// Where the cache's view of a crew comes from: the unit's crew chain, or the unit's own pilot alone.
int32_t CollectCrewPilots(Coordinator* unit, PilotObject* (&out)[kSpiritCrewLimit]) {
    std::vector<PilotObject*> crew;
    int32_t count = 0;
    if (vela::mt::PilotRelationInfo::Instance()->CollectCrew(unit, crew) && !crew.empty()) {
        for (PilotObject* pilot : crew) {
            // Null crew members are skipped without using up an index, so crew indexes stay dense.
            // Pilots beyond kSpiritCrewLimit are dropped, because the caller's array has exactly
            // that size.
            if (count < kSpiritCrewLimit && pilot != nullptr) out[count++] = pilot;
        }
        return count;
    }
    if (unit->pilot != nullptr) out[count++] = unit->pilot;
    return count;
}

// One bit per spirit slot, cut to the six slots that exist. A pilot that is null or has no runtime
// data counts as having learned nothing, so a nonzero mask also proves that pilot->data can be
// read.
uint8_t LearnedMask(const PilotObject* pilot) {
    return pilot != nullptr && pilot->data != nullptr ? static_cast<uint8_t>(pilot->data->learnedSpiritMask & 0x3F)
                                                      : 0;
}

// The unit record pairing the robot with the pilot, over the main unit list; the unit itself for its own pilot
// when the list does not hold it.
Coordinator* FindPilotUnit(Coordinator* unit, PilotObject* pilot) {
    const int32_t robotId = Coordinator::GetRobotId(unit);
    // -1 stands in for a pilot without a definition. The result can be null for a crew member
    // other than the unit's own pilot, so entry.pilotUnit may be null too.
    const int32_t pilotId = pilot != nullptr && pilot->definition != nullptr ? pilot->definition->pilotId : -1;
    Coordinator* found = vela::mt::CoordinatorFinder(&GetMainUnitList()).FindByRobotAndPilotId(robotId, pilotId);
    if (found != nullptr) return found;
    return pilot == unit->pilot ? unit : nullptr;
}

// One pass over the listed squads' crews (and, in roster mode, the pilots without robot) for the counting and the
// filling of the entries.
template <class Visit>
void ForEachCachedPilot(const MapListCache& cache, Visit&& visit) {
    // BuildEntries runs this walk twice, first to count and then to fill, and relies on both
    // passes visiting the same pilots in the same order. Entries of one squad therefore end up
    // next to each other, which FindEntry needs.
    for (const SpiritCacheSquad& row : cache.squadRows.Items()) {
        TagDun* squad = row.squad;
        for (int32_t slot = 0; slot < squad->SlotCount(); ++slot) {
            Coordinator* unit = squad->SlotAt(slot);
            if (unit == nullptr) continue;
            PilotObject* crew[kSpiritCrewLimit] = {};
            const int32_t count = CollectCrewPilots(unit, crew);
            for (int32_t i = 0; i < count; ++i) visit(&row, squad, unit, slot, i, crew[i]);
        }
    }
    if (cache.listMode != kCacheRoster) return;
    GetMainUnitList().ForEachInPlace([&](Coordinator* unit) {
        // Pilots without a robot come with a null row and squad and with indexes 0; the visitor
        // has to test for that before using either pointer.
        if (unit->pilot != nullptr && unit->robot == nullptr) visit(nullptr, nullptr, unit, 0, 0, unit->pilot);
        return false;
    });
}

}  // namespace

// The pool snapshot of one toggle: each buffer covers its whole pool, allocated at once.
class MapListCacheBuilder {
public:
    explicit MapListCacheBuilder(MapListCache& cache) : cache_(cache) {}

    // Copies by value everything the simulation may change: squad states, group records, robot
    // data and pilot data. All four buffers are allocated before anything is copied, and a failure
    // returns false with the live data untouched.
    bool Take() {
        PilotData* pilotsBegin = nullptr;
        PilotData* pilotsEnd = nullptr;
        GetPilotRecordArray(pilotsBegin, pilotsEnd);
        RobotObject* robotsBegin = nullptr;
        RobotObject* robotsEnd = nullptr;
        GetRobotSlots(robotsBegin, robotsEnd);
        pilotRecords_ = pilotsBegin;
        pilotCount_ = static_cast<int32_t>(pilotsEnd - pilotsBegin);
        robotSlots_ = robotsBegin;
        robotCount_ = static_cast<int32_t>(robotsEnd - robotsBegin);
        if (!states_.Allocate(cache_.squadRows.size()) || !groups_.Allocate(kRobotGroupRecordCount) ||
            !robots_.Allocate(robotCount_) || !pilots_.Allocate(pilotCount_)) {
            return false;
        }
        for (int32_t i = 0; i < cache_.squadRows.size(); ++i) states_[i] = cache_.squadRows[i].squad->State();
        std::memcpy(groups_.data(), GetDataModelState().groupRecords, sizeof(RobotGroupRecord) * kRobotGroupRecordCount);
        for (int32_t i = 0; i < robotCount_; ++i) {
            if (robotSlots_[i].data != nullptr) robots_[i] = *robotSlots_[i].data;
        }
        std::memcpy(pilots_.data(), pilotRecords_, sizeof(PilotData) * static_cast<std::size_t>(pilotCount_));
        return true;
    }

    // Writes the copies back by index, so the squad rows and the robot slots' data pointers must
    // be the same as when Take() ran. It can run more than once for one snapshot, since the copies
    // are not changed.
    void RestoreSnapshot() {
        for (int32_t i = 0; i < cache_.squadRows.size(); ++i) cache_.squadRows[i].squad->State() = states_[i];
        std::memcpy(GetDataModelState().groupRecords, groups_.data(), sizeof(RobotGroupRecord) * kRobotGroupRecordCount);
        for (int32_t i = 0; i < robotCount_; ++i) {
            if (robotSlots_[i].data != nullptr) *robotSlots_[i].data = robots_[i];
        }
        std::memcpy(pilotRecords_, pilots_.data(), sizeof(PilotData) * static_cast<std::size_t>(pilotCount_));
    }

    // The plan's planned SP and cached crew spirit flags are taken from the simulated state; everything else goes
    // back to what it was.
    void RestoreSnapshotKeepPlan() {
        // Has to come before RestoreSnapshot(), which overwrites the simulated SP. A pilot with 50
        // SP whose plan pays 30 keeps 20 as planned SP here, while the live record returns to 50.
        for (SpiritCachePilot& pilot : cache_.pilots.Items()) {
            if (pilot.pilot->data != nullptr) pilot.plannedSp = pilot.pilot->data->sp;
        }
        // The flags sit inside the group records that the restore overwrites, so they are set
        // aside first and written back afterwards, in on-map mode only.
        uint32_t flags[kRobotGroupRecordCount];
        RobotGroupRecord* groups = GetDataModelState().groupRecords;
        for (int32_t i = 0; i < kRobotGroupRecordCount; ++i) flags[i] = groups[i].cachedCrewSpiritFlags;
        RestoreSnapshot();
        if (cache_.listMode != kCacheOnMap) return;
        for (int32_t i = 0; i < kRobotGroupRecordCount; ++i) groups[i].cachedCrewSpiritFlags = flags[i];
    }

private:
    MapListCache& cache_;
    PilotData* pilotRecords_ = nullptr;
    int32_t pilotCount_ = 0;
    RobotObject* robotSlots_ = nullptr;
    int32_t robotCount_ = 0;
    RegisteredArray<TagMapState> states_;
    RegisteredArray<RobotGroupRecord> groups_;
    RegisteredArray<RobotData> robots_;
    RegisteredArray<PilotData> pilots_;
};

// Translates the target class into the cast kind. Several classes share kind 2, so the class
// cannot be recovered from the result; a class not listed, such as that of an entry with an
// invalid code, gives 0.
int32_t SpiritEntry::GetCastKind() const {
    switch (targetClass) {
    case 0:
    case 1:
    case 5:
    case 8:
        return 2;
    case 2:
        return 7;
    case 3:
        return 4;
    case 4:
        return 3;
    case 6:
        return 6;
    case 7:
        return 5;
    default:
        return 0;
    }
}

// Creates an empty cache on first use and returns null when the allocation fails. The entries
// exist only after Init(), which ResetMapListCache calls; Existing() is the way to ask without
// creating one.
MapListCache* MapListCache::Instance() {
    if (g_cache != nullptr) return g_cache;
    void* block = AlignedAlloc16(sizeof(MapListCache));
    if (block == nullptr) return nullptr;
    g_cache = new (block) MapListCache();
    RegisterAllocation(block, sizeof(MapListCache));
    return g_cache;
}

MapListCache* MapListCache::Existing() { return g_cache; }

void ResetMapListCache(TagDun* focus, int32_t contextFlags) {
    // g_cache is cleared before the old cache is destroyed, so Instance() on the next line builds
    // a new one instead of returning the old pointer.
    DestroyCache(std::exchange(g_cache, nullptr));
    if (MapListCache* cache = MapListCache::Instance()) cache->Init(focus, contextFlags);
}

void ReleaseMapListCache() { DestroyCache(std::exchange(g_cache, nullptr)); }

void RebuildMapListCacheEntries() {
    if (MapListCache* cache = MapListCache::Existing()) cache->RebuildEntries();
}

void ClearMapUnitListCache() { DestroyCache(std::exchange(g_cache, nullptr)); }

// The soft reset releases every registered block at the end of its teardown, the cache's among them.
void ClearMapUnitListCacheAlt() {
    g_cache = nullptr;
}

void MapListCache::Init(TagDun* focusSquad, int32_t contextFlags) {
    focus = focusSquad;
    // Without the on-map flag the cache covers the player's whole squad list and the pilots
    // without robot; with it, only squads in play.
    listMode = (contextFlags & kSpiritContextOnMap) == 0 ? kCacheRoster : kCacheOnMap;
    if ((contextFlags & kSpiritContextPrepare) != 0) {
        // Within the prepare phase, move is tested before defends, so both flags together give 2.
        // Prepare alone gives 1. Outside it, not-acted gives 4 and anything else 0, which applies
        // no context filter in InitEntry.
        context = (contextFlags & kSpiritContextMove) != 0 ? 2 : (contextFlags & kSpiritContextDefends) != 0 ? 3 : 1;
    } else {
        context = (contextFlags & kSpiritContextNotActed) != 0 ? 4 : 0;
    }
    const TagListMng& source = listMode == kCacheRoster ? rask::mt::PlayerTagList() : rask::mt::InPlayTagList();
    int32_t count = 0;
    source.ForEachInPlace([&](TagDun* squad) {
        if (listMode == kCacheRoster || !IsTagMapFlag143Bit0(squad)) ++count;
        return false;
    });
    squadRows.Allocate(count);
    int32_t next = 0;
    source.ForEachInPlace([&](TagDun* squad) {
        // Must use the same filter as the counting pass above, or rows would be left without a
        // squad and later walks would dereference null. The bound on next keeps the fill inside
        // the allocated rows.
        if (next < count && (listMode == kCacheRoster || !IsTagMapFlag143Bit0(squad))) {
            squadRows[next++].squad = squad;
        }
        return false;
    });
    marked = nullptr;
    RebuildEntries();
}

// The order matters. Marks point into the entries, so the list is dropped before the entries are
// allocated anew. Planned SP needs the pilot rows, the code chains need the finished entries, and
// the others list reads the chains. Any plan made so far is lost.
void MapListCache::RebuildEntries() {
    marked = nullptr;
    casts.Release();
    BuildEntries();
    ResetPlannedSp();
    CacheCrewSpiritFlags();
    LinkEntriesByCode();
    BuildOthersList();
}

// With no marks, the planned SP equals the pilot's current SP; a pilot without runtime data shows
// 0.
void MapListCache::ResetPlannedSp() {
    for (SpiritCachePilot& pilot : pilots.Items()) {
        pilot.plannedSp = pilot.pilot->data != nullptr ? pilot.pilot->data->sp : 0;
    }
}

void MapListCache::BuildEntries() {
    int32_t entryCount = 0;
    int32_t pilotCount = 0;
    ForEachCachedPilot(*this, [&](const SpiritCacheSquad*, TagDun*, Coordinator*, int32_t, int32_t, PilotObject* pilot) {
        ++pilotCount;
        // mask & (mask - 1) clears the lowest set bit, so the loop runs once per learned slot:
        // 0b101101 goes to 0b101100, 0b101000, 0b100000 and 0, counting 4 entries.
        for (uint8_t mask = LearnedMask(pilot); mask != 0; mask &= static_cast<uint8_t>(mask - 1)) ++entryCount;
    });
    entries.Allocate(entryCount);
    pilots.Allocate(pilotCount);
    int32_t nextEntry = 0;
    int32_t nextPilot = 0;
    const SpiritCacheSquad* lastRow = nullptr;
    // Each row starts out pointing past the last entry, so a squad for which no pilot is visited
    // has an empty range and FindEntry stops at once.
    for (SpiritCacheSquad& row : squadRows.Items()) row.firstEntry = entryCount;
    ForEachCachedPilot(*this, [&](const SpiritCacheSquad* row, TagDun* squad, Coordinator* unit, int32_t unitIndex,
                                  int32_t crewIndex, PilotObject* pilot) {
        // The first pilot of a squad fixes where its entries begin. If none of its pilots has
        // learned a command, the index points at another squad's entry or the end; FindEntry
        // notices this by comparing the squad.
        if (row != nullptr && row != lastRow) {
            const_cast<SpiritCacheSquad*>(row)->firstEntry = nextEntry;
            lastRow = row;
        }
        if (nextPilot >= pilotCount) return;
        SpiritCachePilot& pilotRow = pilots[nextPilot];
        pilotRow.pilot = pilot;
        pilotRow.firstEntry = nextEntry;
        Coordinator* pilotUnit = squad != nullptr ? FindPilotUnit(unit, pilot) : unit;
        const uint8_t mask = LearnedMask(pilot);
        // The ordinal counts learned commands only, while slot keeps the raw position: with mask
        // 0b101, slots 0 and 2 get ordinals 0 and 1. Lookups from the window use the ordinal.
        int32_t ordinal = 0;
        for (int32_t k = 0; k < kSpiritSlots && nextEntry < entryCount; ++k) {
            if ((mask & (1u << k)) == 0) continue;
            SpiritEntry& entry = entries[nextEntry++];
            entry = SpiritEntry{};
            entry.code = pilot->data->spirits[k].kind;
            entry.cost = pilot->data->spirits[k].cost;
            entry.squad = squad;
            entry.unit = squad != nullptr ? unit : nullptr;
            entry.pilotUnit = pilotUnit;
            entry.pilot = pilot;
            entry.unitIndex = static_cast<uint8_t>(squad != nullptr ? unitIndex : 0);
            entry.crewIndex = static_cast<uint8_t>(squad != nullptr ? crewIndex : 0);
            entry.ordinal = static_cast<uint8_t>(ordinal++);
            entry.slot = static_cast<uint8_t>(k);
            entry.pilotIndex = nextPilot;
            InitEntry(entry);
        }
        ++nextPilot;
    });
}

// Sets the starting state in layers, each overriding the one before: usability, phase context,
// target class, then whether the command would find a target. disabled freezes the entry until the
// next rebuild, since RefreshEntry skips it; locked only keeps ToggleMark from planning it.
void MapListCache::InitEntry(SpiritEntry& entry) {
    const int32_t code = static_cast<int32_t>(entry.code);
    if (!IsSpiritCode(code)) {
        // A slot whose code comes from bad data is shown as not learned and never looked up by code.
        entry.targetClass = kNoSpiritTarget;
        entry.usableState = kSpiritNotHeld;
        entry.markState = kSpiritMarkNone;
        entry.displayState = kSpiritShowNotLearned;
        entry.disabled = entry.locked = 1;
        return;
    }
    entry.targetClass = static_cast<uint32_t>(GetSpiritTargetClass(code));
    // An entry without a squad gets state 1, the "not here" case below, and so becomes disabled.
    // The later target check therefore never sees a null squad.
    entry.usableState =
        entry.squad != nullptr ? CheckSpiritUsable(entry.squad, entry.unit, entry.pilot, code, nullptr) : 1;
    switch (entry.usableState) {
    case 1:
        entry.markState = kSpiritMarkBlocked;
        entry.displayState = kSpiritShowNotHere;
        entry.disabled = entry.locked = 1;
        break;
    case kSpiritLocked:
    case kSpiritShortOfSp:
        entry.markState = kSpiritMarkBlocked;
        entry.displayState = kSpiritShowShort;
        entry.disabled = entry.locked = 1;
        break;
    case kSpiritUsable:
        entry.markState = kSpiritMarkFree;
        entry.displayState = kSpiritShowUsable;
        break;
    default:
        entry.markState = kSpiritMarkNone;
        entry.displayState = kSpiritShowNotLearned;
        entry.disabled = entry.locked = 1;
        break;
    }
    // Contexts 1 to 4 are tested as 4 to 7; context 0 skips the check.
    if (context >= 1 && context <= 4 && !IsSpiritAllowedInContext(code, 3 + context)) {
        entry.markState = kSpiritMarkBlocked;
        entry.displayState = kSpiritShowNotHere;
        entry.disabled = entry.locked = 1;
    }
    if (entry.targetClass >= 2 && entry.targetClass <= 8) {
        // Commands aimed at other units are cast, never planned.
        entry.markState = kSpiritMarkNone;
        // Locked but not disabled: the entry still follows changes in SP and targets through
        // RefreshEntry, so its display state stays current.
        entry.locked = 1;
    }
    if (entry.disabled == 0 && HasSpiritTarget(entry.squad, entry.unit, code) == 0) {
        // Commands of target classes 2 to 8 are already locked here and keep kSpiritMarkNone; only
        // commands that could have been planned change to blocked.
        if (entry.locked == 0 && entry.markState != kSpiritMarkNone) entry.markState = kSpiritMarkBlocked;
        entry.displayState = kSpiritShowNoEffect;
        entry.disabled = entry.locked = 1;
    }
}

// Rates one entry against the live game data. For a marked entry it also carries the command out
// on that data and pays its cost, so ReevaluateEntries must run under a snapshot that is restored
// afterwards.
void MapListCache::RefreshEntry(SpiritEntry& entry) {
    if (entry.disabled != 0) return;
    const int32_t code = static_cast<int32_t>(entry.code);
    entry.usableState = CheckSpiritUsable(entry.squad, entry.unit, entry.pilot, code, nullptr);
    if (entry.usableState == kSpiritShortOfSp) {
        // Also takes the mark off a planned command whose pilot can no longer pay.
        // ReevaluateEntries sees that the state is no longer kSpiritMarkSet and unlinks the entry.
        if (entry.locked == 0) entry.markState = kSpiritMarkBlocked;
        entry.displayState = kSpiritShowShort;
        return;
    }
    const int32_t targets = ListSpiritTargets(entry.squad, code, nullptr, nullptr, false);
    if (targets < 1) {
        if (entry.locked == 0) entry.markState = kSpiritMarkFree;
        entry.displayState = kSpiritShowNoTarget;
        return;
    }
    // A command blocked for lack of SP opens again once the SP is there, for example after another
    // command of the same pilot was unmarked.
    if (entry.usableState == kSpiritUsable && entry.markState == kSpiritMarkBlocked) entry.markState = kSpiritMarkFree;
    if (entry.markState == kSpiritMarkSet) {
        UnitCommandRecord record;
        // Tracking is off only around the simulated run and is switched on again before the result
        // is examined, so no branch below can leave it off.
        DisableUnlockTracking();
        const int32_t result = ExecuteUnitCommandOnTarget(entry.squad, entry.unit, entry.pilot, kSimulatedCode(code),
                                                          record, nullptr, nullptr, false);
        EnableUnlockTracking();
        if (result == kCommandDone) {
            entry.displayState = kSpiritShowPlanned;
            record.Apply();
            // The cost is paid for the real code even where another was simulated: code 12 runs as
            // 13 but is charged as 12. Entries refreshed later see the reduced SP.
            PaySpiritCost(entry.pilot, code);
        } else if (result >= kCommandNoEffect && result <= kCommandNoKind) {
            // A command that turns out to do nothing loses its mark but stays selectable, and
            // nothing is applied or paid for it.
            entry.markState = kSpiritMarkFree;
            entry.displayState = kSpiritShowUsable;
        }
        return;
    }
    if (entry.markState == kSpiritMarkFree || entry.markState == kSpiritMarkNone) {
        entry.displayState = kSpiritShowUsable;
    }
}

// Replays the plan first, from the newest mark to the oldest, then rates all other entries on what
// is left. If the plan takes 30 of a pilot's 50 SP, that pilot's remaining commands are judged on
// 20.
void MapListCache::ReevaluateEntries() {
    for (SpiritEntry& entry : entries.Items()) entry.visited = 0;
    // link addresses the pointer that leads to the current entry, either the list head or the
    // previous markLink, so a dropped mark is unlinked the same way in both places and the walk
    // continues without skipping its successor.
    SpiritEntry** link = &marked;
    while (*link != nullptr) {
        SpiritEntry* entry = *link;
        RefreshEntry(*entry);
        entry->visited = 1;
        if (entry->markState != kSpiritMarkSet) {
            *link = entry->markLink;
            entry->markLink = nullptr;
        } else {
            link = &entry->markLink;
        }
    }
    for (SpiritEntry& entry : entries.Items()) {
        // Entries dropped from the plan above were already visited and are not refreshed a second
        // time.
        if (entry.visited == 0) RefreshEntry(entry);
    }
}

// Only takes the entry out of the linked list; the caller has to reset markState itself. Returns
// false when the entry was not in the list.
bool MapListCache::Unmark(SpiritEntry* entry) {
    for (SpiritEntry** link = &marked; *link != nullptr; link = &(*link)->markLink) {
        if (*link != entry) continue;
        *link = entry->markLink;
        entry->markLink = nullptr;
        return true;
    }
    return false;
}

namespace {

int32_t MarkedCount(const SpiritEntry* head) {
    int32_t n = 0;
    for (; head != nullptr; head = head->markLink) ++n;
    return n;
}

bool IsMarked(const SpiritEntry* head, const SpiritEntry* entry) {
    for (; head != nullptr; head = head->markLink) {
        if (head == entry) return true;
    }
    return false;
}

}  // namespace

// Changes one mark of the focus squad, then replays the whole plan on the live data and restores
// it. What survives is the marks, the entries' states, the planned SP and, on the map, the crew
// spirit flags. Without memory for the snapshot it returns false before touching anything.
bool MapListCache::ToggleMark(int32_t unitIndex, int32_t crewIndex, int32_t ordinal) {
    MapListCacheBuilder snapshot(*this);
    if (!snapshot.Take()) return false;
    SpiritEntry* entry = FindEntry(unitIndex, crewIndex, ordinal);
    // Remembered now because ReevaluateEntries overwrites the display state.
    const bool noTarget = entry != nullptr && entry->displayState == kSpiritShowNoTarget;
    const int32_t before = MarkedCount(marked);
    bool result = false;
    if (entry != nullptr && entry->locked == 0) {
        switch (entry->displayState) {
        case kSpiritShowUsable:
        case kSpiritShowNoTarget:
            if (!IsMarked(marked, entry)) {
                // New marks go to the front, so the latest one is simulated first and an older one
                // is dropped if the SP no longer covers both.
                entry->markLink = marked;
                marked = entry;
                entry->markState = kSpiritMarkSet;
                result = true;
            }
            break;
        case kSpiritShowPlanned:
            if (Unmark(entry)) {
                entry->markState = kSpiritMarkFree;
                result = true;
            }
            break;
        default:
            // Display states that allow no toggling leave the marks alone but still return true;
            // false is left for a missing or locked entry and for a list that did not change.
            result = true;
            break;
        }
    }
    ReevaluateEntries();
    if (noTarget && MarkedCount(marked) > before) {
        // A command without target never stays in the plan.
        Unmark(entry);
        entry->markState = kSpiritMarkFree;
        // The first replay has already applied effects and paid costs. Without going back to the
        // snapshot, the second replay would charge the remaining plan twice.
        snapshot.RestoreSnapshot();
        ReevaluateEntries();
    }
    // Must run while the simulated state is still in place, so the flags include the planned
    // commands; the next call restores the data and keeps these flags.
    CacheCrewSpiritFlags();
    snapshot.RestoreSnapshotKeepPlan();
    LinkEntriesByCode();
    return result;
}

void MapListCache::CacheCrewSpiritFlags() {
    if (listMode != kCacheOnMap) return;
    for (const SpiritCacheSquad& row : squadRows.Items()) {
        Coordinator* unit = row.squad->Unit();
        if (unit != nullptr && unit->group != nullptr) unit->group->cachedCrewSpiritFlags = GetCrewSpiritFlags(unit);
    }
}

void MapListCache::LinkEntriesByCode() {
    // Remembering each chain's last entry lets new ones be appended, so a chain follows entry
    // order and its head is the first entry with that code.
    SpiritEntry* tails[kSpiritIndexCount] = {};
    for (SpiritEntry*& head : chains) head = nullptr;
    for (SpiritEntry& entry : entries.Items()) {
        entry.chainLink = nullptr;
        const int32_t code = static_cast<int32_t>(entry.code);
        // Keeps invalid codes from indexing outside the chain arrays.
        if (!IsSpiritCode(code)) continue;
        if (tails[code] != nullptr) {
            tails[code]->chainLink = &entry;
        } else {
            chains[code] = &entry;
        }
        tails[code] = &entry;
    }
}

// Collects the commands of target classes 3 and 4 that some cached pilot can use now and that
// would affect the focus squad. Each code appears once, represented by its chain head, which need
// not be the pilot who can cast it. Without a focus squad the effect test is skipped.
void MapListCache::BuildOthersList() {
    othersCount = 0;
    for (SpiritEntry*& slot : others) slot = nullptr;
    Coordinator* focusUnit = focus != nullptr ? focus->Unit() : nullptr;
    for (int32_t code = 1; code <= kSpiritKindCount; ++code) {
        const int32_t targetClass = GetSpiritTargetClass(code);
        if ((targetClass != 3 && targetClass != 4) || chains[code] == nullptr) continue;
        if (GetBestStateOfCode(code) != kSpiritShowUsable) continue;
        if (focus != nullptr && !SpiritWouldHaveEffect(code, focus, focusUnit)) continue;
        others[othersCount++] = chains[code];
    }
}

SpiritEntry* MapListCache::FindEntry(int32_t unitIndex, int32_t crewIndex, int32_t ordinal) const {
    if (focus == nullptr) return nullptr;
    for (const SpiritCacheSquad& row : squadRows.Items()) {
        if (row.squad != focus) continue;
        // Entries of one squad are contiguous, so the scan ends at the first entry of another
        // squad. The indexes are those stored by BuildEntries, with the ordinal counting learned
        // commands only.
        for (int32_t i = row.firstEntry; i < entries.size() && entries[i].squad == focus; ++i) {
            SpiritEntry& entry = entries[i];
            if (entry.unitIndex == unitIndex && entry.crewIndex == crewIndex && entry.ordinal == ordinal) {
                return &entry;
            }
        }
        return nullptr;
    }
    return nullptr;
}

// Reduces all pilots' entries for one code to a single display state: it notes which states occur,
// then picks by a fixed ranking instead of numeric order. One pilot short of SP and another able
// to cast gives usable; a planned entry outranks everything.
int32_t MapListCache::GetBestStateOfCode(int32_t code) const {
    if (!IsSpiritCode(code)) return kSpiritShowNotLearned;
    bool present[7] = {};
    for (const SpiritEntry* entry = chains[code]; entry != nullptr; entry = entry->chainLink) {
        if (entry->displayState >= 0 && entry->displayState <= kSpiritShowNotLearned) present[entry->displayState] = true;
    }
    if (present[kSpiritShowPlanned]) return kSpiritShowPlanned;
    constexpr int32_t kPriority[] = {kSpiritShowUsable,  kSpiritShowNoTarget, kSpiritShowNoEffect,
                                     kSpiritShowShort,   kSpiritShowNotHere,  kSpiritShowNotLearned};
    for (int32_t state : kPriority) {
        if (present[state]) return state;
    }
    return kSpiritShowNotLearned;
}

// The returned row lies inside the pilots array, which BuildEntries allocates anew, so it must not
// be kept across a rebuild. Null comes back for a pilot the cache does not cover.
const SpiritCachePilot* MapListCache::FindPilot(const PilotObject* pilot) const {
    if (pilot == nullptr) return nullptr;
    for (const SpiritCachePilot& row : pilots.Items()) {
        if (row.pilot == pilot) return &row;
    }
    return nullptr;
}
