/*
 * Narrows a candidate list in place, one criterion per call. The usual path gives each entry a
 * ranking key, sorts by it, counts the leading entries that qualify and cuts the list behind them.
 * The steps share one primary key per entry, so nothing may rely on a key once the next step has
 * run. A false result can leave the list uncut though reordered, which lets a caller go on to
 * another criterion.
 */
#include "ai/think/candidate_list_ops.h"

#include "ai/turn/ai_work.h"
#include "data/ai/ai_unit_list.h"

namespace {

using vela::mt::CListUnit;
using vela::mt::Coordinator;
using vela::mt::ListEntry;

// Ranking orders of the candidate keys.
constexpr bool kAscending = true;
constexpr bool kDescending = false;
// Masks that stand for no weapon at all.
constexpr uint32_t kNoMask = 0;
constexpr uint32_t kUnsetMask = 0xFFFF;

// Keeps the first n entries (n >= 1); whether any remain.
bool KeepFirst(CListUnit* candidates, int32_t n) {
    candidates->Truncate(n);
    return candidates->GetCount() > 0;
}

int32_t KeepTies(CListUnit* candidates, int32_t kind, bool ascending, Coordinator* reference) {
    const vela::mt::UnitMeasureReference measure{0, 0, reference};
    return candidates->EvaluateSortKeepTop(kind, ascending, &measure);
}

// The leading entries whose key is at most the value.
int32_t CountLeadingAtMost(CListUnit* candidates, int32_t value) {
    int32_t n = 0;
    int32_t key = 0;
    while (n < candidates->GetCount() && candidates->GetValue(n, key) && key <= value) ++n;
    return n;
}

bool PreferByKey(CListUnit* candidates, Coordinator* unit, int32_t kind) {
    if (candidates == nullptr || candidates->GetCount() <= 0) return false;
    // Sorting downwards puts the entries with the key set in front, and the returned count is used
    // as the length of that run; when it is 0 the list stays whole.
    const int32_t flagged = candidates->EvaluateSortCount(kind, kDescending, nullptr, -1);
    if (flagged <= 0) return false;
    if (flagged == 1) return KeepFirst(candidates, 1);
    candidates->Truncate(flagged);
    // From here ties are broken in turn by record HP, distance and chance; HP of 20, 20 and 35
    // leave two for the distance test, and a lone survivor skips the rest.
    KeepTies(candidates, vela::mt::kMeasureHpRecord, kAscending, nullptr);
    if (candidates->GetCount() >= 2) KeepTies(candidates, vela::mt::kMeasureDistanceToUnit, kAscending, unit);
    if (candidates->GetCount() >= 2) candidates->MoveRandomToFront();
    return KeepFirst(candidates, 1);
}

}  // namespace

uint32_t GetCandidateWeaponMask(const ListEntry& entry) { return static_cast<uint32_t>(entry.secondaryKey); }
void SetCandidateWeaponMask(ListEntry& entry, uint32_t mask) { entry.secondaryKey = static_cast<int32_t>(mask); }
int32_t GetCandidateBestHitChance(const ListEntry& entry) { return entry.secondShort; }
void SetCandidateBestHitChance(ListEntry& entry, int32_t chance) {
    // Without the lower bound -1 would be stored as 65535 and pass every hit threshold up to that
    // value.
    entry.secondShort = static_cast<uint16_t>(chance < 0 ? 0 : chance > 0xFFFF ? 0xFFFF : chance);
}

bool RebuildCandidatesIfEmpty(CListUnit* candidates) {
    if (candidates == nullptr) return false;
    // The list is filled for the AI's current unit, which need not be the unit a caller measures
    // distance from.
    if (candidates->GetCount() == 0) candidates->FillFromMap(GetAiWork().currentUnit, nullptr);
    return candidates->GetCount() > 0;
}

bool KeepWithinDistance(CListUnit* candidates, Coordinator* unit, int32_t distance) {
    if (candidates == nullptr || candidates->GetCount() <= 0 || distance <= 0) return false;
    const vela::mt::UnitMeasureReference measure{0, 0, unit};
    if (!candidates->EvaluateAndSort(vela::mt::kMeasureDistanceToUnit, kAscending, &measure, -1)) return false;
    // The entries are nearest first, so counting can stop at the first one beyond the limit:
    // distances 2, 3, 5, 8 with limit 5 keep three.
    const int32_t within = CountLeadingAtMost(candidates, distance);
    if (within == 0) return false;
    return KeepFirst(candidates, within);
}

bool KeepNearest(CListUnit* candidates, Coordinator* unit) {
    if (!RebuildCandidatesIfEmpty(candidates)) return false;
    if (candidates->GetCount() == 1) return true;
    return candidates->KeepNearest(unit) > 0;
}

// A tie for nearest returns false, yet the list has already been cut to the tied candidates.
bool KeepNearestOne(CListUnit* candidates, Coordinator* unit) {
    if (candidates == nullptr || candidates->GetCount() <= 0) return false;
    return candidates->KeepNearest(unit) == 1;
}

int32_t KeepLowestHp(CListUnit* candidates, int32_t order) {
    if (candidates == nullptr) return -1;
    if (candidates->GetCount() == 1) return 1;
    // Any order other than 1 ranks from the highest HP down.
    const int32_t kept = KeepTies(candidates, vela::mt::kMeasureHpRecord, order == 1, nullptr);
    return kept > 0 ? kept : -1;
}

bool KeepMarked(CListUnit* candidates) {
    if (candidates == nullptr) return false;
    int32_t marked = 0;
    for (int32_t i = 0; i < candidates->GetCount(); ++i) {
        ListEntry* entry = candidates->GetEntry(i);
        const uint32_t mask = GetCandidateWeaponMask(*entry);
        entry->primaryKey = static_cast<int32_t>(mask);
        if (mask != kNoMask && mask != kUnsetMask) ++marked;
    }
    // With nothing marked the list is left whole and a non-empty one still gives true.
    if (marked > 0) {
        candidates->SortByValue(kDescending, -1);
        candidates->Truncate(marked);
    }
    return candidates->GetCount() > 0;
}

bool KeepAtLeastHitChance(CListUnit* candidates, int32_t threshold) {
    if (candidates == nullptr || candidates->GetCount() <= 0) return false;
    for (int32_t i = 0; i < candidates->GetCount(); ++i) {
        ListEntry* entry = candidates->GetEntry(i);
        entry->primaryKey = GetCandidateBestHitChance(*entry);
    }
    candidates->SortByValue(kDescending, -1);
    int32_t n = 0;
    int32_t key = 0;
    while (n < candidates->GetCount() && candidates->GetValue(n, key) && key >= threshold) ++n;
    if (n == 0) return false;
    return KeepFirst(candidates, n);
}

bool PickRandomCandidate(CListUnit* candidates) {
    if (candidates == nullptr || candidates->GetCount() <= 0) return false;
    if (candidates->GetCount() == 1) return true;
    candidates->MoveRandomToFront();
    return KeepFirst(candidates, 1);
}

bool PreferKey7(CListUnit* candidates, Coordinator* unit) {
    return PreferByKey(candidates, unit, vela::mt::kMeasureCarrier);
}
bool PreferKey12(CListUnit* candidates, Coordinator* unit) {
    return PreferByKey(candidates, unit, vela::mt::kMeasureStatusFlags);
}
bool PreferKey13(CListUnit* candidates, Coordinator* unit) {
    return PreferByKey(candidates, unit, vela::mt::kMeasurePilotFlag17);
}

bool PreferLowestMovement(CListUnit* candidates) {
    if (candidates == nullptr || candidates->GetCount() <= 0) return false;
    if (candidates->GetCount() >= 2 && candidates->KeepTopByMovement(kAscending) >= 2) {
        // Only the front entry is decided by chance; the tied candidates stay behind it, unlike in
        // PickRandomCandidate, which cuts them off.
        candidates->MoveRandomToFront();
    }
    return candidates->GetCount() > 0;
}
