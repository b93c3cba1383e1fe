/*
 * Answers who can use a spirit kind and who would receive it. Holder searches walk the target's
 * side and look through each crew for a learned slot; target searches gather candidate squads by
 * the kind's target class and keep those the kind would change. Both kinds of search share the
 * squads' target marks: each clears the marks first and then marks its own results, so a later
 * search replaces what an earlier one left on the map. The remaining functions wrap these two
 * searches or test a single squad or pilot.
 */
#include "rules/spirits/spirit_targets.h"

#include <algorithm>

#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "rules/commands/candidate_marks.h"
#include "rules/pilots/pilot_values.h"
#include "rules/ranges/range_cells.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/spirits/unit_commands.h"
#include "rules/squad_queries.h"
#include "rules/squads/squad_collectors.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr uint8_t kSpiritRowUserMayBeTarget = 0x1;
constexpr uint8_t kSpiritRowHolderSearch = 0x4;
constexpr int32_t kSpiritSlots = 6;
constexpr int32_t kAreaTargetsMax = 4;

// The first slot holding the kind whose learned bit is set; -1 when none.
int32_t FirstLearnedSlot(const PilotObject* pilot, int32_t kind) {
    // Kind 0 stands for an empty slot, so it must not match one.
    if (pilot == nullptr || pilot->data == nullptr || kind <= 0) return -1;
    for (int32_t slot = 0; slot < kSpiritSlots; ++slot) {
        if (pilot->data->spirits[slot].kind == kind && (pilot->data->learnedSpiritMask >> slot & 1) != 0) return slot;
    }
    return -1;
}

// Step 3 of the usability check, for a pilot whose slot holds the kind.
int32_t UsableStateOfSlot(const TagDun* tag, const PilotObject* pilot, int32_t slot) {
    if (rask::mt::IsSpiritBlocked(tag) != 0) return kSpiritLocked;
    // SP equal to the cost is enough: 20 SP pays for a cost of 20, 19 does not.
    if (pilot->data->sp < pilot->data->spirits[slot].cost) return kSpiritShortOfSp;
    return kSpiritUsable;
}

void WriteDisplayState(PilotObject* pilot, int32_t slot, int32_t state) {
    uint8_t& display = pilot->data->spiritDisplayStates[slot];
    // The state takes the low four bits and the high four are kept: 0x52 with state 6 becomes
    // 0x56.
    display = static_cast<uint8_t>((display & 0xF0) | (state & 0x0F));
}

}  // namespace

int32_t CheckSpiritUsable(TagDun* tag, Coordinator*, PilotObject* pilot, int32_t kind, int32_t* outSlot) {
    if (outSlot != nullptr) *outSlot = -1;
    const int32_t slot = FirstLearnedSlot(pilot, kind);
    if (slot < 0) return kSpiritNotHeld;
    // Written before the lock and SP tests, so the caller learns the slot even when the answer is
    // locked or short of SP.
    if (outSlot != nullptr) *outSlot = slot;
    return UsableStateOfSlot(tag, pilot, slot);
}

int32_t ListSpiritHolders(TagDun* targetTag, Coordinator* targetUnit, int32_t kind, SpiritHolderEntry* out) {
    ClearTargetMarks();
    // The entries are reset before the row test below, so a kind that cannot be searched leaves no
    // old holders in the array.
    for (int32_t i = 0; out != nullptr && i < kSpiritHolderCapacity; ++i) ResetSpiritPilotTargetEntry(out[i]);
    if ((GetSpiritRowFlags(kind) & kSpiritRowHolderSearch) == 0) return 0;
    // Judged once, for the target and not for the holders. A holder of a kind without effect is
    // still marked and counted; just its display state differs.
    const bool noEffect = !SpiritWouldHaveEffect(kind, targetTag, targetUnit);
    TagDun* candidates[kMaxCollectedSquads] = {};
    const int32_t count = CollectSameSideSquads(targetTag, true, candidates);
    int32_t holders = 0;
    for (int32_t i = 0; i < count; ++i) {
        TagDun* candidate = candidates[i];
        Coordinator* unit = candidate->Unit();
        if (unit == nullptr) continue;
        bool holds = false;
        // The walk goes on after a match because each member with the kind needs its own display
        // state; the squad still counts as one holder.
        ForEachCrewMember(unit, [&](PilotObject* member) {
            const int32_t slot = FirstLearnedSlot(member, kind);
            if (slot < 0) return;
            WriteDisplayState(member, slot, noEffect ? kSpiritNoEffect : UsableStateOfSlot(candidate, member, slot));
            holds = true;
        });
        if (!holds) continue;
        // The count can run past the array, so a caller must limit it before using it as an index
        // bound.
        if (out != nullptr && holders < kSpiritHolderCapacity) {
            out[holders] = SpiritHolderEntry{candidate, unit, unit->robot, nullptr, 0};
        }
        SetCandidateMark(candidate);
        ++holders;
    }
    return holders;
}

int32_t ListSpiritHoldersInto(TagDun* targetTag, Coordinator* targetUnit, int32_t kind, CoordinatorListMng& units,
                              TagListMng& tags) {
    SpiritHolderEntry entries[kSpiritHolderCapacity] = {};
    const int32_t count = std::min(ListSpiritHolders(targetTag, targetUnit, kind, entries), kSpiritHolderCapacity);
    for (int32_t i = 0; i < count; ++i) {
        units.Append(entries[i].unit);
        tags.Append(entries[i].tag);
    }
    return count;
}

int32_t CanUseSpiritKind(TagDun* tag, int32_t kind, int16_t* outFlag) {
    if (outFlag != nullptr) *outFlag = 0;
    Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    if (unit == nullptr || !SpiritWouldHaveEffect(kind, tag, unit)) return 0;
    if (outFlag != nullptr) *outFlag = 1;
    return 1;
}

// Target classes up to 1 mean the user alone, 2 the neighbouring cells, 3 to 5 friendly squads, 6
// to 8 related squads; a higher class finds nothing. The candidates then pass the user rule and
// the effect test.
int32_t ListSpiritTargets(TagDun* user, int32_t kind, TagListMng* out, MapAreaHighlight* highlight, bool firstOnly) {
    ClearTargetMarks();
    if (out != nullptr) out->Clear();
    if (user == nullptr) return 0;
    TagDun* candidates[kMaxCollectedSquads] = {};
    int32_t count = 0;
    const int32_t targetClass = GetSpiritTargetClass(kind);
    if (targetClass <= 1) {
        candidates[count++] = user;
    } else if (targetClass == 2) {
        if (rask::mt::IsTagAboard(user)) rask::mt::ResolveCarrierLinks(user);
        // Has to run before the loop below, which picks friends by these cell marks.
        MarkAdjacentCells(user, highlight != nullptr);
        TagDun* friends[kMaxCollectedSquads] = {};
        const int32_t found = CollectFriendlySquadsNotAboard(user, friends);
        // The limit of four applies before the effect test, so a neighbour that gains nothing
        // still takes up a place.
        for (int32_t i = 0; i < found && count < kAreaTargetsMax; ++i) {
            if (IsOnAttackMarkedCell(friends[i])) candidates[count++] = friends[i];
        }
    } else if (targetClass <= 5) {
        count = CollectAllFriendlySquads(user, candidates);
    } else if (targetClass <= 8) {
        count = CollectAllRelatedSquads(user, candidates);
    } else {
        return 0;
    }
    const bool userAllowed = (GetSpiritRowFlags(kind) & kSpiritRowUserMayBeTarget) != 0;
    int32_t targets = 0;
    for (int32_t i = 0; i < count; ++i) {
        TagDun* candidate = candidates[i];
        // This also covers the classes where the user is the sole candidate: without the row bit
        // they end with no target.
        if (candidate == user && !userAllowed) continue;
        if (candidate->Unit() == nullptr || !SpiritWouldHaveEffect(kind, candidate, candidate->Unit())) continue;
        SetCandidateMark(candidate);
        if (out != nullptr) out->Append(candidate);
        ++targets;
        if (firstOnly) return 1;
    }
    return targets;
}

int32_t CollectTargetsIntoList(TagDun* user, int32_t kind, TagListMng& tags, MapAreaHighlight* highlight) {
    // ListSpiritTargets clears the list it is given, so a local one protects what the caller
    // already has in tags.
    TagListMng found;
    const int32_t count = ListSpiritTargets(user, kind, &found, highlight, false);
    found.Begin(nullptr);
    for (TagDun* tag = found.Next(); tag != nullptr; tag = found.Next()) tags.Append(tag);
    return count;
}

// Passing no list does not make this a pure query: the old target marks are cleared and the first
// target found is marked.
int32_t HasSpiritTarget(TagDun* user, Coordinator*, int32_t kind) {
    return ListSpiritTargets(user, kind, nullptr, nullptr, true) > 0 ? 1 : 0;
}
