// The map window list cache's queries, its casts and their commit.
#include <cstdio>
#include <cstring>
#include <span>

#include "data/squads/tag_dun.h"
#include "data/onmap/map_grid.h"
#include "map/spirits/map_list_cache.h"
#include "map/spirits/spirit_codes.h"
#include "rules/spirits/spirit_slots.h"
#include "rules/spirits/spirit_targets.h"
#include "rules/spirits/unit_commands.h"

using rask::mt::TagDun;
using vela::mt::Coordinator;

namespace {

// The entries the focus-squad queries walk: the focus squad's run, or every entry without a focus squad.
std::span<SpiritEntry> QueryRange(const MapListCache* cache, bool needFocus) {
    if (cache == nullptr) return {};
    // The focus squad decides how far a query reaches. Without one, needFocus picks between no
    // entries at all and the whole entry array, in which the same unit and crew indices can occur
    // once per squad.
    if (cache->focus == nullptr) return needFocus ? std::span<SpiritEntry>{} : cache->entries.Items();
    for (const SpiritCacheSquad& row : cache->squadRows.Items()) {
        if (row.squad != cache->focus) continue;
        // This relies on a squad's entries lying next to each other in the array. A squad without
        // entries has firstEntry equal to the entry count, so with 12 entries the loop ends at
        // once and the result is subspan(12, 0), which is valid and empty.
        int32_t end = row.firstEntry;
        while (end < cache->entries.size() && cache->entries[end].squad == cache->focus) ++end;
        return cache->entries.Items().subspan(static_cast<std::size_t>(row.firstEntry),
                                              static_cast<std::size_t>(end - row.firstEntry));
    }
    return {};
}

// Shared lookup of the index-based queries. A missing cache and a missing entry both come back as
// null, so each caller needs only one check before it picks its own fallback value.
SpiritEntry* Entry(int32_t unitIndex, int32_t crewIndex, int32_t ordinal) {
    const MapListCache* cache = MapListCache::Existing();
    return cache != nullptr ? cache->FindEntry(unitIndex, crewIndex, ordinal) : nullptr;
}

// The entries of one pilot, from its first entry while they are its own.
std::span<SpiritEntry> PilotEntries(const PilotObject* pilot) {
    const MapListCache* cache = MapListCache::Existing();
    const SpiritCachePilot* row = cache != nullptr ? cache->FindPilot(pilot) : nullptr;
    if (row == nullptr) return {};
    // The run ends at the first entry of another pilot, so a pilot's entries must stay contiguous.
    // With firstEntry 4 and entries 4 to 6 belonging to the pilot, end stops at 7 and the span
    // covers 3 entries.
    int32_t end = row->firstEntry;
    while (end < cache->entries.size() && cache->entries[end].pilot == pilot) ++end;
    return cache->entries.Items().subspan(static_cast<std::size_t>(row->firstEntry),
                                          static_cast<std::size_t>(end - row->firstEntry));
}

// Searches only the pilot's own run and returns the first match, so the lowest entry wins if a
// code occurs twice. The pointer leads into the cache's entry array and must not be kept across a
// rebuild of the entries.
SpiritEntry* PilotEntryOfCode(const PilotObject* pilot, int32_t code) {
    for (SpiritEntry& entry : PilotEntries(pilot)) {
        if (static_cast<int32_t>(entry.code) == code) return &entry;
    }
    return nullptr;
}

int32_t PlannedSpOf(const MapListCache* cache, const SpiritEntry* entry) {
    // pilotIndex is -1 until an entry is tied to a row of the pilot table, so both bounds are
    // checked before it is used as an index.
    if (cache == nullptr || entry == nullptr || entry->pilotIndex < 0 || entry->pilotIndex >= cache->pilots.size()) {
        return 0;
    }
    return cache->pilots[entry->pilotIndex].plannedSp;
}

// Bounds-checked access for all the cast queries; an index that fits no cast gives null. The
// pointer leads into the cache's cast array, so it is stale once the casts are released or
// allocated again.
SpiritCast* Cast(int32_t index) {
    MapListCache* cache = MapListCache::Existing();
    if (cache == nullptr || index < 0 || index >= cache->casts.size()) return nullptr;
    return &cache->casts[index];
}

}  // namespace

// ---- focus-squad queries ------------------------------------------------------------------------------------------

int32_t GetCrewCount(int32_t unitIndex) {
    // The count comes from the last matching entry, not from counting pilots: crew indices 0, 0,
    // 1, 1, 2 end on 2 and give 3. This needs the entries of a unit to be ordered by crew index.
    const SpiritEntry* last = nullptr;
    for (const SpiritEntry& entry : QueryRange(MapListCache::Existing(), false)) {
        // A unit index of -1 accepts every entry. The result is then taken from the very last
        // entry of the range and is not a sum over the units.
        const bool inUnit = unitIndex == -1 || entry.unitIndex == unitIndex;
        if (!inUnit) {
            // Once the unit's run has been seen, the first entry outside it ends the walk, so a
            // later run with the same unit index, possible when there is no focus squad, is not
            // reached.
            if (last != nullptr) break;
            continue;
        }
        last = &entry;
    }
    return last != nullptr ? last->crewIndex + 1 : 0;
}

// Unlike GetCrewCount, -1 is no wildcard here: the stored indices are unsigned bytes, so it
// matches nothing and gives 0. Without a focus squad the matches of all squads are added together.
int32_t GetSpiritEntryCount(int32_t unitIndex, int32_t crewIndex) {
    int32_t count = 0;
    for (const SpiritEntry& entry : QueryRange(MapListCache::Existing(), false)) {
        if (entry.unitIndex == unitIndex && entry.crewIndex == crewIndex) ++count;
    }
    return count;
}

int32_t GetSpiritEntryCode(int32_t unitIndex, int32_t crewIndex, int32_t ordinal) {
    const SpiritEntry* entry = Entry(unitIndex, crewIndex, ordinal);
    return entry != nullptr ? static_cast<int32_t>(entry->code) : 0;
}

int32_t GetSpiritEntryCost(int32_t unitIndex, int32_t crewIndex, int32_t ordinal) {
    const SpiritEntry* entry = Entry(unitIndex, crewIndex, ordinal);
    return entry != nullptr ? entry->cost : 0;
}

// The 0 for an absent entry equals kSpiritMarkNone, so callers see it as an entry that can never
// be marked.
int32_t GetSpiritEntryMark(int32_t unitIndex, int32_t crewIndex, int32_t ordinal) {
    const SpiritEntry* entry = Entry(unitIndex, crewIndex, ordinal);
    return entry != nullptr ? static_cast<int32_t>(entry->markState) : 0;
}

int32_t GetSpiritEntryState(int32_t unitIndex, int32_t crewIndex, int32_t ordinal) {
    const SpiritEntry* entry = Entry(unitIndex, crewIndex, ordinal);
    return entry != nullptr ? entry->displayState : kSpiritShowNotLearned;
}

// The pilot is read from its entry with ordinal 0, so a crew member without any spirit entry gives
// null even though the pilot exists.
PilotObject* GetCrewPilot(int32_t unitIndex, int32_t crewIndex) {
    const SpiritEntry* entry = Entry(unitIndex, crewIndex, 0);
    return entry != nullptr ? entry->pilot : nullptr;
}

Coordinator* GetSpiritEntryUnit(int32_t unitIndex) {
    const SpiritEntry* entry = Entry(unitIndex, 0, 0);
    return entry != nullptr ? entry->unit : nullptr;
}

int32_t GetCrewPlanSp(int32_t unitIndex, int32_t crewIndex) {
    return PlannedSpOf(MapListCache::Existing(), Entry(unitIndex, crewIndex, 0));
}

bool IsSpiritMarked(int32_t unitIndex, int32_t crewIndex, int32_t ordinal) {
    if (ordinal >= 0) {
        const SpiritEntry* entry = Entry(unitIndex, crewIndex, ordinal);
        return entry != nullptr && entry->markState == kSpiritMarkSet;
    }
    // Ordinals run from 0 without gaps, so the entry count bounds the search. The calls below pass
    // c >= 0 and take the branch above, so the recursion is one level deep.
    const int32_t count = GetSpiritEntryCount(unitIndex, crewIndex);
    for (int32_t c = 0; c < count; ++c) {
        if (IsSpiritMarked(unitIndex, crewIndex, c)) return true;
    }
    return false;
}

bool HasSpiritMarks() {
    const MapListCache* cache = MapListCache::Existing();
    return cache != nullptr && cache->marked != nullptr;
}

int32_t GetOthersCount() {
    const MapListCache* cache = MapListCache::Existing();
    return cache != nullptr ? cache->othersCount : 0;
}

int32_t GetOthersCode(int32_t index) {
    const MapListCache* cache = MapListCache::Existing();
    if (cache == nullptr || index < 0 || index >= cache->othersCount) return 0;
    return static_cast<int32_t>(cache->others[index]->code);
}

// An index out of range becomes code 0, which lies outside 1..35, so the state comes out as 6 (not
// learned) without a check of its own.
int32_t GetOthersState(int32_t index) { return GetSpiritCodeState(GetOthersCode(index)); }

int32_t GetSpiritCodeState(int32_t code) {
    const MapListCache* cache = MapListCache::Existing();
    return cache != nullptr ? cache->GetBestStateOfCode(code) : kSpiritShowNotLearned;
}

// Only state 5 counts. A code nobody has learned, or a missing cache, gives state 6 and therefore
// false here.
bool IsSpiritCodeUnavailable(int32_t code) { return GetSpiritCodeState(code) == kSpiritShowNotHere; }

int32_t CollectPilotUnitsOfCode(int32_t code, CoordinatorListMng& units) {
    const MapListCache* cache = MapListCache::Existing();
    // The code check also protects the array access below: chains has 36 slots, indexed directly
    // by code.
    if (cache == nullptr || !IsSpiritCode(code)) return 0;
    int32_t count = 0;
    for (const SpiritEntry* entry = cache->chains[code]; entry != nullptr; entry = entry->chainLink) {
        // Only units the list accepted are counted, so the result can be smaller than the number
        // of entries in the chain.
        if (entry->pilotUnit != nullptr && units.Append(entry->pilotUnit)) ++count;
    }
    return count;
}

int32_t CollectMarkedPilotUnits(CoordinatorListMng& units) {
    const MapListCache* cache = MapListCache::Existing();
    if (cache == nullptr) return 0;
    int32_t count = 0;
    for (const SpiritEntry* entry = cache->marked; entry != nullptr; entry = entry->markLink) {
        if (entry->pilotUnit != nullptr && units.Append(entry->pilotUnit)) ++count;
    }
    return count;
}

// ---- per pilot -----------------------------------------------------------------------------------------------------

bool IsPilotSpiritSlotMarked(const PilotObject* pilot, int32_t slot) {
    // Compares the spirit slot (0..5), not the ordinal by which FindEntry and ToggleMark address
    // an entry.
    for (const SpiritEntry& entry : PilotEntries(pilot)) {
        if (entry.slot == slot && entry.markState == kSpiritMarkSet) return true;
    }
    return false;
}

int32_t GetPilotSpiritMark(const PilotObject* pilot, int32_t code) {
    const SpiritEntry* entry = PilotEntryOfCode(pilot, code);
    return entry != nullptr ? static_cast<int32_t>(entry->markState) : 0;
}

// An absent entry gives 0, the same value as kSpiritShowUsable, whereas GetSpiritEntryState gives
// 6. Use PilotHasSpiritEntry when the two cases must be told apart.
int32_t GetPilotSpiritState(const PilotObject* pilot, int32_t code) {
    const SpiritEntry* entry = PilotEntryOfCode(pilot, code);
    return entry != nullptr ? entry->displayState : 0;
}

bool PilotHasSpiritEntry(const PilotObject* pilot, int32_t code) { return PilotEntryOfCode(pilot, code) != nullptr; }

int32_t GetPilotPlanSp(const PilotObject* pilot) {
    const MapListCache* cache = MapListCache::Existing();
    if (const SpiritCachePilot* row = cache != nullptr ? cache->FindPilot(pilot) : nullptr) return row->plannedSp;
    return pilot != nullptr && pilot->data != nullptr ? pilot->data->sp : 0;
}

bool TogglePilotSpiritMark(const PilotObject* pilot, int32_t code) {
    MapListCache* cache = MapListCache::Existing();
    const SpiritEntry* entry = PilotEntryOfCode(pilot, code);
    if (cache == nullptr || entry == nullptr || entry->squad == nullptr) return false;
    // Unit, crew and ordinal name an entry only within the focus squad, so the focus is moved to
    // the entry's squad for the toggle and put back afterwards. Without the swap, the same three
    // indices could mark an entry of another squad. Entries without a squad were refused above for
    // the same reason.
    TagDun* saved = cache->focus;
    cache->focus = entry->squad;
    const bool result = cache->ToggleMark(entry->unitIndex, entry->crewIndex, entry->ordinal);
    cache->focus = saved;
    return result;
}

// ---- plan and casts -----------------------------------------------------------------------------------------------

bool ToggleSpiritMark(int32_t unitIndex, int32_t crewIndex, int32_t ordinal) {
    MapListCache* cache = MapListCache::Existing();
    return cache != nullptr && cache->ToggleMark(unitIndex, crewIndex, ordinal);
}

bool IsSpiritAllowedInContext(int32_t code, int32_t bit) {
    // Shifting a 32-bit value by a negative amount or by 32 and more is undefined, so such bits
    // are reported and refused before the shift.
    if (bit < 0 || bit > 31) {
        std::fprintf(stderr, "spirit context bit %d is outside the 32-bit flag word of spirit row %d\n", bit, code);
        return false;
    }
    const SpiritRow* row = GetSpiritKindRow(code);
    if (row == nullptr) return false;
    uint32_t word = 0;
    // Copying the bytes reads the start of the row as a plain word without breaking aliasing or
    // alignment rules. The shift binds tighter than the mask: for a word of 0x30, bit 4 gives 0x3
    // & 1, which is true, and bit 6 gives 0.
    std::memcpy(&word, row, sizeof word);
    return (word >> bit & 1u) != 0;
}

namespace {

// One cast per marked entry, in entry order, each on its own squad.
int32_t BuildCastsFromMarks(MapListCache& cache) {
    // The marks are counted first because the cast array is allocated once at its final size; the
    // second pass then fills it in the same entry order.
    int32_t count = 0;
    for (const SpiritEntry& entry : cache.entries.Items()) count += entry.markState == kSpiritMarkSet ? 1 : 0;
    cache.casts.Allocate(count);
    int32_t next = 0;
    for (SpiritEntry& entry : cache.entries.Items()) {
        if (entry.markState != kSpiritMarkSet || next >= count) continue;
        SpiritCast& cast = cache.casts[next++];
        cast.entry = &entry;
        cast.kind = 1;
        cast.budget = 0;
        if (cast.targets.Allocate(1)) {
            // Both the initial and the current state are selected, so the commit includes this
            // target and ResetCastBudgets leaves it chosen.
            cast.targets[0] = SpiritCastTarget{entry.squad, entry.unit, kCastTargetSelected, kCastTargetSelected};
        }
    }
    return count;
}

int32_t BuildCastForEntry(MapListCache& cache, SpiritEntry& entry) {
    // The earlier casts go before any check, so a refused entry does not leave a previous cast
    // behind that a commit would still execute.
    cache.casts.Release();
    if (entry.usableState != kSpiritUsable) return 0;
    const int32_t code = static_cast<int32_t>(entry.code);
    TagListMng candidates;
    // Only target class 2, whose cast kind is 7, hands the range highlight to the target search;
    // the other classes pass null.
    MapAreaHighlight* area = entry.targetClass == 2 ? &GetMapAreaHighlight(kRangeHighlight) : nullptr;
    ListSpiritTargets(entry.squad, code, &candidates, area, false);
    // Candidates are filtered into a fixed array first, so the number of targets is known before
    // anything is allocated, and no cast is made when no squad can use the command. The bound
    // check keeps the array from overflowing.
    TagDun* kept[rask::mt::kTagCount] = {};
    int32_t keptCount = 0;
    candidates.ForEachInPlace([&](TagDun* squad) {
        if (keptCount < rask::mt::kTagCount && CanUseSpiritKind(squad, code, nullptr) != 0) kept[keptCount++] = squad;
        return false;
    });
    if (keptCount == 0 || !cache.casts.Allocate(1)) return 0;
    SpiritCast& cast = cache.casts[0];
    cast.entry = &entry;
    cast.kind = entry.GetCastKind();
    cast.budget = static_cast<uint16_t>(PlannedSpOf(&cache, &entry));
    // Kinds 2 and 7 start with every target selected, the others leave the choice to
    // ToggleCastTarget. Target class 1 gives kind 2 and state 3 (selected); target class 3 gives
    // kind 4 and state 2 (selectable).
    const uint32_t state = cast.kind == 2 || cast.kind == 7 ? kCastTargetSelected : kCastTargetSelectable;
    if (!cast.targets.Allocate(keptCount)) return 0;
    for (int32_t i = 0; i < keptCount; ++i) cast.targets[i] = SpiritCastTarget{kept[i], kept[i]->Unit(), state, state};
    return 1;
}

}  // namespace

int32_t BuildSpiritCastsFromMarks() {
    MapListCache* cache = MapListCache::Existing();
    return cache != nullptr ? BuildCastsFromMarks(*cache) : 0;
}

int32_t PrepareSpiritCast(int32_t unitIndex, int32_t crewIndex, int32_t ordinal) {
    MapListCache* cache = MapListCache::Existing();
    if (cache == nullptr) return 0;
    // Marks take precedence: while at least one exists, the three indices are ignored and the
    // whole plan becomes the casts.
    if (cache->marked != nullptr) return BuildCastsFromMarks(*cache) > 0 ? 1 : 0;
    SpiritEntry* entry = cache->FindEntry(unitIndex, crewIndex, ordinal);
    if (entry == nullptr || !IsSpiritCode(static_cast<int32_t>(entry->code))) return 0;
    // Contexts 1 to 4 map to bits 4 to 7 of the spirit row's flag word, so a unit move (context 2)
    // tests bit 5. Context 0 skips the test.
    if (cache->context >= 1 && cache->context <= 4 &&
        !IsSpiritAllowedInContext(static_cast<int32_t>(entry->code), 3 + cache->context)) {
        return 0;
    }
    return BuildCastForEntry(*cache, *entry) > 0 ? entry->GetCastKind() : 0;
}

int32_t GetCastCount() {
    const MapListCache* cache = MapListCache::Existing();
    return cache != nullptr ? cache->casts.size() : 0;
}

// Selecting takes the command's cost from the cast's budget and deselecting a target that began as
// selectable gives it back. With budget 50 and cost 20, two selections leave 30 and then 10, a
// third returns 3 and changes nothing, and deselecting one brings the budget to 30. The SP itself
// is untouched until the commit.
int32_t ToggleCastTarget(int32_t index, const Coordinator* unit) {
    SpiritCast* cast = Cast(index);
    if (cast == nullptr || cast->entry == nullptr || unit == nullptr) return 0;
    const uint16_t cost = cast->entry->cost;
    for (SpiritCastTarget& target : cast->targets.Items()) {
        if (target.unit != unit) continue;
        if (target.state == kCastTargetSelected) {
            target.state = target.initialState;
            cast->budget = static_cast<uint16_t>(cast->budget + cost);
            return 2;
        }
        if (target.state == kCastTargetSelectable) {
            // The budget is unsigned, so this comparison must come before the subtraction;
            // otherwise 10 - 20 would wrap to a huge budget.
            if (cast->budget < cost) return 3;
            target.state = kCastTargetSelected;
            cast->budget = static_cast<uint16_t>(cast->budget - cost);
            return 1;
        }
        return 0;
    }
    return 0;
}

// Undoes all toggling: every cast gets its pilot's planned SP again and every target its initial
// state. The two must be reset together, because the budget reflects which targets are selected.
void ResetCastBudgets() {
    MapListCache* cache = MapListCache::Existing();
    if (cache == nullptr) return;
    for (SpiritCast& cast : cache->casts.Items()) {
        cast.budget = static_cast<uint16_t>(PlannedSpOf(cache, cast.entry));
        for (SpiritCastTarget& target : cast.targets.Items()) target.state = target.initialState;
    }
}

int32_t CountSelectedCastTargets(int32_t index) {
    const SpiritCast* cast = Cast(index);
    if (cast == nullptr) return 0;
    int32_t count = 0;
    for (const SpiritCastTarget& target : cast->targets.Items()) count += target.state == kCastTargetSelected ? 1 : 0;
    return count;
}

bool HasSelectedCastTargets(int32_t index) { return CountSelectedCastTargets(index) > 0; }

int32_t CollectCastTargets(int32_t index, CoordinatorListMng& units) {
    const SpiritCast* cast = Cast(index);
    if (cast == nullptr) return 0;
    int32_t count = 0;
    for (const SpiritCastTarget& target : cast->targets.Items()) {
        if (target.unit != nullptr && units.Append(target.unit)) ++count;
    }
    return count;
}

// Can return less than CountSelectedCastTargets, since targets without a unit and units the list
// does not accept are left out.
int32_t CollectSelectedCastTargets(int32_t index, CoordinatorListMng& units) {
    const SpiritCast* cast = Cast(index);
    if (cast == nullptr) return 0;
    int32_t count = 0;
    for (const SpiritCastTarget& target : cast->targets.Items()) {
        if (target.state == kCastTargetSelected && target.unit != nullptr && units.Append(target.unit)) ++count;
    }
    return count;
}

int32_t GetCastCode(int32_t index) {
    const SpiritCast* cast = Cast(index);
    return cast != nullptr && cast->entry != nullptr ? static_cast<int32_t>(cast->entry->code) : 0;
}

Coordinator* GetCastPilotUnit(int32_t index) {
    const SpiritCast* cast = Cast(index);
    return cast != nullptr && cast->entry != nullptr ? cast->entry->pilotUnit : nullptr;
}

Coordinator* GetCastUnit(int32_t index) {
    const SpiritCast* cast = Cast(index);
    return cast != nullptr && cast->entry != nullptr ? cast->entry->unit : nullptr;
}

// Executes the casts in array order and then drops them. A cast without an entry or without
// targets is passed over. The entry supplies squad, unit and pilot as the caster, so the entries
// must not be rebuilt between preparing the casts and this call.
void CommitSpiritCasts() {
    MapListCache* cache = MapListCache::Existing();
    if (cache == nullptr) return;
    for (SpiritCast& cast : cache->casts.Items()) {
        const SpiritEntry* entry = cast.entry;
        if (entry == nullptr || cast.targets.size() == 0) continue;
        const int32_t code = static_cast<int32_t>(entry->code);
        // Target classes 2, 5 and 8 are executed and paid once, on the first target, however many
        // are listed: four targets of class 2 give one execution and one payment. Their cast
        // kinds, 7 and 2, start with all targets selected, so the first one normally qualifies.
        // For other classes, two selected targets out of four mean two executions and two
        // payments.
        const bool firstOnly = entry->targetClass == 2 || entry->targetClass == 5 || entry->targetClass == 8;
        const int32_t count = firstOnly ? 1 : cast.targets.size();
        for (int32_t i = 0; i < count; ++i) {
            const SpiritCastTarget& target = cast.targets[i];
            if (target.state != kCastTargetSelected) continue;
            UnitCommandRecord record;
            // A target on which the command fails is skipped before the record is applied and
            // before the cost is paid, so SP is spent only for commands that were carried out.
            if (ExecuteUnitCommandOnTarget(entry->squad, entry->unit, entry->pilot, code, record, target.squad,
                                           target.unit, false) != kCommandDone) {
                continue;
            }
            record.Apply();
            PaySpiritCost(entry->pilot, code);
        }
    }
    // A commit pays once: the casts are gone after it.
    cache->casts.Release();
}
