// The squads' selectable marks and the battle pair's order.
#include "map/geometry/squad_marks.h"

#include <algorithm>
#include <array>

#include "data/squads/tag_registry.h"
#include "map/map_phase_context.h"
#include "rules/providers/unit_selectable_flags.h"
#include "rules/weapons/weapon_checks.h"
#include "map/providers/enemy_pieces.h"

namespace {

// Writes the selection marks of squads and enemy pieces and settles how two squads meet in battle.
// The mark setters walk the in-play squads, then the linked list of pieces, and overwrite earlier
// marks, so the last call decides what GetTagSelectableMark reads. Pair order comes from a rank by
// side, and the approach kind from the actor's code or, failing that, its weapon checks.
constexpr uint32_t kTagFlagActionsLow = 0x08;
constexpr uint32_t kTagFlagActionsHigh = 0x10;
constexpr uint32_t kTagFlagCandidate = 0x20;

constexpr std::array<int32_t, 16> kSideOrder = {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15};

void SetMark(rask::mt::TagDun* tag, int32_t value) {
    uint8_t& byte = tag->State().nibbles148;
    // Keeps the upper nibble, which shares the byte: 0xA5 with value 1 becomes 0xA1.
    byte = static_cast<uint8_t>((byte & 0xF0) | (value & 0x0F));
}

// An enemy piece's mark is its colour flag, the whole byte.
void SetAllPieceMarks(int32_t value) {
    for (EnemyPiece* piece = GetMapEffectObjectList(); piece != nullptr; piece = piece->next) {
        piece->colourFlag = static_cast<uint8_t>(value);
    }
}

int32_t SideOrder(const rask::mt::TagDun* tag) {
    const int32_t side = tag != nullptr ? tag->State().side : 0;
    // A null squad ranks as side 0, and sides above 15 share the last rank.
    return kSideOrder[static_cast<size_t>(std::min(side, 15))];
}

}  // namespace

void SetAllUnitMarks(int32_t value) {
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) SetMark(tag, value);
    SetAllPieceMarks(value);
}

void MarkAllUnitsSelectable() {
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        SetMark(tag, (tag->State().stateFlags & kTagFlagCandidate) == 0 ? 1 : 0);
    }
    SetAllPieceMarks(1);
}

int32_t GetTagSelectableMark(const rask::mt::TagDun* tag) { return tag != nullptr ? tag->State().nibbles148 & 0x0F : 0; }

void UpdateUnitSelectableFlags() {
    const MapSequenceContext& sequence = GetMapSequenceContext();
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        const TagMapState& state = tag->State();
        // Either flag alone is enough to rule the squad out.
        const bool actionsLeft = (state.stateFlags & (kTagFlagActionsLow | kTagFlagActionsHigh)) == 0;
        bool selectable = false;
        // An acting side of 1 matches neither branch, so every squad is then marked 0.
        if (sequence.actingSide == 0) {
            selectable = state.side <= 3 && actionsLeft;
        } else if (sequence.actingSide >= 2) {
            selectable = state.side >= 4 && actionsLeft && sequence.state != 26 && sequence.state != 27;
        }
        SetMark(tag, selectable ? 1 : 0);
    }
    SetAllPieceMarks(0);
}

BattlePairOrder OrderBattlePair(const rask::mt::TagDun* a, const rask::mt::TagDun* b) {
    auto* first = const_cast<rask::mt::TagDun*>(a);
    auto* second = const_cast<rask::mt::TagDun*>(b);
    if (!IsBattlePairSwapped(a, b)) return {first, second, 0, 0};
    return {second, first, 1, 1};
}

// The comparison is strict, so equal ranks keep the given order. With a on side 4 (rank 8) and b
// on side 8 (rank 4), 4 < 8 swaps them.
bool IsBattlePairSwapped(const rask::mt::TagDun* a, const rask::mt::TagDun* b) { return SideOrder(b) < SideOrder(a); }

int32_t GetApproachKind(const BattleApproachEntry& actor, const BattleApproachEntry& target) {
    const int32_t code = actor.cannotActCode;
    if (code == 0) return 0;
    if (code == 3) return 2;
    if (code >= 4 && code <= 7) return 1;
    // Reached by codes such as 1, 2 or 8, which have no fixed answer above.
    WeaponCheckResults checks{};
    CheckWeaponsAgainstSquad(actor.unit, actor.tag, target.tag, checks);
    bool open = false;
    bool restricted = false;
    for (const WeaponCheck& check : checks) {
        if (check.result != 0 || (check.flags & kWeaponCheckBlocked) != 0) continue;
        open = true;
        if ((check.flags & kWeaponCheckRestricted) != 0) restricted = true;
    }
    // Restricted is tested first because it is set only along with open: one restricted weapon
    // among several usable ones still gives 2.
    return restricted ? 2 : open ? 1 : 3;
}
