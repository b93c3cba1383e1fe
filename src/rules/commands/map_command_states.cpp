/*
 * Works out, for one squad and one menu context, which map commands are hidden, offered or greyed,
 * and lists the squads that EX orders and special command 18 can reach. BuildMapCommandStates
 * resets the caller's record, lets the code for the context fill it through small state helpers,
 * and copies the result into a file-wide shared record. The getters read that copy, so they answer
 * for the last build, whichever squad it was for. Most helpers test first whether a command
 * applies and only then whether it is locked. Working out EX orders can rewrite the target marks
 * on the map as a side effect.
 */
#include "rules/commands/map_command_states.h"

#include <algorithm>

#include "data/squads/carriers.h"
#include "rules/command_availability.h"
#include "data/squads/tag_dun.h"
#include "data/windows/unit_states.h"
#include "rules/commands/candidate_marks.h"
#include "rules/effects/effect_front_ends.h"
#include "rules/parts/part_use.h"
#include "rules/pilots/pilot_values.h"
#include "rules/ranges/range_cells.h"
#include "rules/ranges/target_lists.h"
#include "rules/robots/unit_links.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/squad_queries.h"
#include "rules/squads/ex_commands.h"
#include "rules/squads/squad_collectors.h"
#include "rules/squads/squad_phases.h"
#include "rules/squads/squad_tension.h"
#include "rules/status/unit_checks.h"
#include "rules/unit_rule_values.h"
#include "rules/weapons/weapon_usability.h"
#include "data/unit_motion_state.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr uint8_t kAiControlBit = 0x1;
constexpr uint8_t kLayerUnder = 3;
constexpr int32_t kAdjacentListRoom = 4;
constexpr uint8_t kGroundLayers = 0x0C;
constexpr uint8_t kAirLayers = 0x03;
constexpr uint8_t kWaterLayers = 0x30;
constexpr int32_t kCommand15Motion = 3;
constexpr int32_t kCommand19Motion = 14;
constexpr int32_t kCommand20Motion = 15;
constexpr int32_t kCommand18Effects[2] = {31, 24};

// Starts out reset rather than zeroed, because in exOrders a 0 means ready; a reader before the
// first build finds no order on offer.
MapCommandStates g_sharedCommandStates = [] {
    MapCommandStates record{};
    record.Reset();
    return record;
}();

// -1 when the lock query answers 1, else 1.
int32_t GreyedBy(int32_t locked) { return locked == 1 ? -1 : 1; }

// Persuasion targets: the squads of the squad's persuasion list (kept by the event layer) on its neighbour cells.
int32_t PersuadeState(TagDun* tag) {
    TagDun* out[kMaxCollectedSquads] = {};
    if (ListPersuasionTargets(tag, out, false) == 0) return 0;
    return GreyedBy(rask::mt::IsPersuadeBlocked(tag));
}

int32_t TakeOffState(TagDun* tag) {
    if (!rask::mt::HasRobotFlag35(tag) || rask::mt::CountTagsAboardCarrier(tag->Unit()) == 0) return 0;
    return GreyedBy(rask::mt::IsTakeOffBlocked(tag));
}

// Only the number of listed weapons counts here; the per-weapon states and reasons are dropped.
// `moved` is 0 in the before-move menu and 1 in the after-move menu, so the same squad can have an
// attack in one and none in the other.
int32_t AttackState(TagDun* tag, int32_t moved) {
    WeaponStates states{};
    WeaponReasons reasons{};
    if (ListAttackWeapons(tag, tag->Unit(), moved, states, reasons) == 0) return 0;
    return GreyedBy(rask::mt::IsAttackBlocked(tag));
}

int32_t RepairState(TagDun* tag) {
    TagDun* out[kMaxCollectedSquads] = {};
    if (!HasRobotAbility25(tag->Unit()) || ListRepairTargets(tag, 0, out, false) == 0) return 0;
    return GreyedBy(rask::mt::IsRepairBlocked(tag));
}

// After a move the unit must pass a second test, HasUnitType94, so a squad that could supply
// before moving may lose the command once it has moved.
int32_t SupplyState(TagDun* tag, bool afterMove) {
    if (!HasRobotAbility24(tag->Unit())) return 0;
    if (afterMove && !HasUnitType94(tag->Unit(), tag)) return 0;
    TagDun* out[kMaxCollectedSquads] = {};
    if (ListSupplyTargets(tag, 1, out, false) == 0) return 0;
    return GreyedBy(rask::mt::IsSupplyBlocked(tag));
}

// One lock answer serves all three layers, while the move flags of the squad's cell decide which
// of them appear. With flags 0x04 and no lock, ground gets 1 (0x04 & 0x0C is non-zero) and sky and
// water get 0. kCommandUnder is not written and keeps the 0 from Reset.
void LayerStates(TagDun* tag, MapCommandStates& record) {
    const uint8_t flags = rask::mt::GetCellMoveFlags(tag, tag->State().x, tag->State().y);
    const int32_t state = GreyedBy(rask::mt::IsLayerChangeBlocked(tag));
    record.states[kCommandGround] = (flags & kGroundLayers) != 0 ? state : 0;
    record.states[kCommandSky] = (flags & kAirLayers) != 0 ? state : 0;
    record.states[kCommandWater] = (flags & kWaterLayers) != 0 ? state : 0;
}

// Keeps state and secondary apart: a usable part with flag 0 gives state 1 but leaves secondary at
// the 0 from Reset, and only a flag above 0 raises it to 1. A lock sets both to -1.
void PartsState(TagDun* tag, MapCommandStates& record) {
    int32_t flag = 0;
    if (!HasUsablePart(tag, &flag)) {
        record.states[kCommandParts] = 0;
    } else if (rask::mt::IsPartsBlocked(tag) == 1) {
        record.states[kCommandParts] = -1;
        record.secondary[kCommandParts] = -1;
    } else {
        record.states[kCommandParts] = 1;
        if (flag > 0) record.secondary[kCommandParts] = 1;
    }
}

int32_t Special15State(TagDun* tag) {
    return CanUseMotion(tag->Unit(), kCommand15Motion) ? GreyedBy(rask::mt::IsCommand15Blocked(tag)) : 0;
}

// Writes nothing when separation is impossible, so it relies on the record having been reset
// beforehand.
void SeparateState(TagDun* tag, MapCommandStates& record) {
    if (!CanSeparateInPlace(tag, tag->Unit())) return;
    const int32_t state = GreyedBy(rask::mt::IsSeparateBlocked(tag));
    record.states[kCommandSeparate] = state;
    record.secondary[kCommandSeparate] = static_cast<int16_t>(state);
}

// The lock is asked before the target search, so a locked command is greyed even when there is no
// hostile squad at all. Without a lock, a search result of -1 still offers the command with state
// 1, and command18Flag tells the reader that it would find no target.
void Special18State(TagDun* tag, MapCommandStates& record) {
    if (!CanUseCommand18(tag->Unit())) return;
    if (rask::mt::IsCommand18Blocked(tag) == 1) {
        record.states[kCommandSpecial18] = -1;
        return;
    }
    const int32_t targets = HasCommand18Target(tag);
    if (targets == 0) return;
    record.states[kCommandSpecial18] = 1;
    if (targets == -1) record.command18Flag = 1;
}

// These two commands have no lock query, so they are either offered or hidden, never greyed.
void MotionStates(TagDun* tag, MapCommandStates& record) {
    const RobotObject* robot = tag->Unit()->robot;
    record.states[kCommandSpecial19] = IsSpecialMotionReady(kCommand19Motion, robot) ? 1 : 0;
    record.states[kCommandSpecial20] = IsSpecialMotionReady(kCommand20Motion, robot) ? 1 : 0;
}

int32_t CollectState(TagDun* tag) {
    TagDun* out[kAdjacentListRoom] = {};
    if (!rask::mt::HasRobotFlag35(tag) || ListCollectableSquads(tag, out, false) == 0) return 0;
    return GreyedBy(rask::mt::IsCollectBlocked(tag));
}

// Either side can grey the command: a lock on the boarding squad or one on the carrier is enough.
// Without a carrier it is hidden.
int32_t LoadState(TagDun* tag, TagDun* carrier) {
    if (carrier == nullptr) return 0;
    return rask::mt::IsBoardingBlocked(tag) == 1 || rask::mt::IsCarrierBlocked(carrier) == 1 ? -1 : 1;
}

void BuildBeforeMove(TagDun* tag, MapCommandStates& record) {
    int32_t* s = record.states;
    // A squad whose action counter is zero gets this short menu only. Move, attack, repair, the
    // layer changes and the other commands not set here stay hidden because of the Reset that
    // precedes the builder.
    if (IsTagActionCounterZero(tag)) {
        s[kCommandTakeOff] = TakeOffState(tag);
        s[kCommandExAction] = GreyedBy(rask::mt::IsExActionBlocked(tag));
        // Besides returning the command's own state, this fills record.exOrders with one state per
        // order.
        s[kCommandExOrder] = GetExOrderStates(tag, record);
        PartsState(tag, record);
        s[kCommandSpirit] = 1;
        s[kCommandAbility] = 1;
        return;
    }
    s[kCommandPersuade] = PersuadeState(tag);
    s[kCommandMove] = GreyedBy(rask::mt::IsMoveBlocked(tag));
    s[kCommandTakeOff] = TakeOffState(tag);
    s[kCommandAttack] = AttackState(tag, 0);
    s[kCommandExAction] = GreyedBy(rask::mt::IsExActionBlocked(tag));
    s[kCommandExOrder] = GetExOrderStates(tag, record);
    s[kCommandRepair] = RepairState(tag);
    s[kCommandSupply] = SupplyState(tag, false);
    LayerStates(tag, record);
    PartsState(tag, record);
    s[kCommandTransform] = GetTransformCommandState(tag, kMenuBeforeMove, false, record);
    s[kCommandSpecial15] = Special15State(tag);
    s[kCommandSpecial16] = GetSpecialCommand16State(tag, record);
    SeparateState(tag, record);
    Special18State(tag, record);
    MotionStates(tag, record);
    s[kCommandSpirit] = 1;
    s[kCommandAbility] = 1;
    s[kCommandCollect] = CollectState(tag);
}

// Passes true for afterMove to the supply and transform checks, which then ask for an extra unit
// property. Wait is always set here, but if Load comes out as 1, BuildMapCommandStates afterwards
// removes everything except Load.
void BuildAfterMove(TagDun* tag, MapCommandStates& record, TagDun* carrier) {
    int32_t* s = record.states;
    s[kCommandPersuade] = PersuadeState(tag);
    s[kCommandLoad] = LoadState(tag, carrier);
    s[kCommandAttack] = AttackState(tag, 1);
    s[kCommandRepair] = RepairState(tag);
    s[kCommandSupply] = SupplyState(tag, true);
    s[kCommandTransform] = GetTransformCommandState(tag, kMenuAfterMove, true, record);
    s[kCommandWait] = 1;
    s[kCommandCollect] = CollectState(tag);
}

void BuildSpecial(TagDun* tag, MapCommandStates& record) {
    int32_t* s = record.states;
    // A squad whose action has ended this phase starts no new move (the after-move menu would give it a second
    // attack); the rest of its menu stays.
    s[kCommandMove] = IsTagActionCounterZero(tag) ? 0 : GreyedBy(rask::mt::IsMoveBlocked(tag));
    s[kCommandExAction] = GreyedBy(rask::mt::IsExActionBlocked(tag));
    LayerStates(tag, record);
    PartsState(tag, record);
    // This context makes the transform check ask for a linked form instead of whether the squad
    // can transform in place.
    s[kCommandTransform] = GetTransformCommandState(tag, kMenuSpecial, false, record);
    s[kCommandSpecial15] = Special15State(tag);
    s[kCommandSpecial16] = GetSpecialCommand16State(tag, record);
    Special18State(tag, record);
    MotionStates(tag, record);
    // Separation stays hidden in this menu, although the before-move menu can offer it.
    s[kCommandSeparate] = 0;
    s[kCommandSpirit] = 1;
    s[kCommandAbility] = 1;
}

// Candidates of an EX order that qualify, by order.
bool QualifiesForExOrder(TagDun* issuer, TagDun* candidate, int32_t order) {
    switch (order) {
        // Order 0 excludes the issuer itself as well as squads with robot flag 35, squads that are
        // aboard and squads barred from moving or collecting.
        case 0:
            return candidate != issuer && !rask::mt::HasRobotFlag35(candidate) && !rask::mt::IsTagAboard(candidate) &&
                   rask::mt::IsMoveOrCollectBlocked(candidate) == 0;
        // The issuer has no exemption here: it qualifies only while its own pilot's will is not
        // full.
        case 1: return candidate->Unit() != nullptr && !IsPilotWillFull(candidate->Unit()->pilot);
        // For orders 2 and 3 the issuer passes whatever its own tension or action counter; the
        // condition applies to the other squads.
        case 2: return candidate == issuer || GetTagTension(candidate) != kTensionMax;
        case 3: return candidate == issuer || IsTagActionCounterZero(candidate);
        default: return false;
    }
}

}  // namespace

// The builders write only the entries that apply to their menu, so this must run before each build
// or values of an earlier squad would remain. The presets are not all zero: presetOne is 1, values
// are -1 and exOrders are kExOrderNoTarget.
void MapCommandStates::Reset() {
    std::fill(std::begin(states), std::end(states), 0);
    std::fill(std::begin(secondary), std::end(secondary), int16_t{0});
    std::fill(std::begin(presetOne), std::end(presetOne), 1);
    std::fill(std::begin(reserved), std::end(reserved), 0);
    std::fill(std::begin(values), std::end(values), -1);
    std::fill(std::begin(exOrders), std::end(exOrders), kExOrderNoTarget);
    special16Variant = 0;
    command18Flag = 0;
}

void BuildMapCommandStates(TagDun* tag, int32_t context, MapCommandStates& record, TagDun* carrier) {
    record.Reset();
    if (tag != nullptr && tag->Unit() != nullptr && (tag->State().aiBits & kAiControlBit) == 0) {
        switch (context) {
            case kMenuBeforeMove: BuildBeforeMove(tag, record); break;
            case kMenuAfterMove: BuildAfterMove(tag, record, carrier); break;
            case kMenuMoveOnly:
                record.states[kCommandMove] = GreyedBy(rask::mt::IsMoveBlocked(tag));
                record.states[kCommandSpirit] = 1;
                record.states[kCommandWait] = 1;
                break;
            case kMenuSpecial: BuildSpecial(tag, record); break;
            case kMenuOntoCarrier:
                record.states[kCommandLoad] = LoadState(tag, carrier);
                record.states[kCommandTransform] = GetTransformCommandState(tag, kMenuOntoCarrier, true, record);
                record.states[kCommandWait] = 1;
                break;
            default: break;
        }
        // Only an offered Load clears the rest of the menu. With Load 1, Attack 1 and Wait 1 the
        // result is Load alone; with Load -1 the other commands stay, so the player can still wait
        // or attack. The second Reset also wipes secondary and the special-command fields.
        if (record.states[kCommandLoad] > 0) {
            const int32_t load = record.states[kCommandLoad];
            record.Reset();
            record.states[kCommandLoad] = load;
        }
    }
    // Runs for a null squad, a squad without a unit and an AI-controlled one too, so the shared
    // record then turns blank instead of keeping the previous squad's menu.
    g_sharedCommandStates = record;
}

// Returns a reference to the shared record, so its contents change under the caller at the next
// build or reset.
const MapCommandStates& GetMapCommandStates() { return g_sharedCommandStates; }

void ResetMapCommandStates() { g_sharedCommandStates.Reset(); }

int32_t GetMapIconSpecialCommandKind(int32_t slot) {
    return slot == 0 ? g_sharedCommandStates.special16Variant : 0;
}

int32_t GetMapIconSpecialCommandState() { return g_sharedCommandStates.states[kCommandSpecial16]; }

// The two outputs can differ: secondary reflects only whether the slot's unit is disabled, while
// the returned state is also greyed by the transform lock. A locked but not disabled unit gives
// secondary 1 and state -1. On each path that returns 0, secondary is left untouched.
int32_t GetTransformCommandState(TagDun* tag, int32_t context, bool afterMove, MapCommandStates& record) {
    Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    if (unit == nullptr || tag->State().layer == kLayerUnder) return 0;
    if (afterMove && !HasUnitType96(unit)) return 0;
    const bool possible = context == kMenuSpecial ? vela::mt::HasLinkedForm(unit) : CanTransformInPlace(tag, unit);
    if (!possible) return 0;
    const bool disabled = rask::mt::IsSlotUnitDisabled(tag, 0) == 1;
    record.secondary[kCommandTransform] = static_cast<int16_t>(disabled ? -1 : 1);
    return rask::mt::IsTransformBlocked(tag) == 1 || disabled ? -1 : 1;
}

// The motions are tried in the order 4, 5, 6 and the first usable one sets the variant, so a unit
// able to use both 5 and 6 reports 5. The variant is stored before the lock is asked and therefore
// stays valid for a greyed command.
int32_t GetSpecialCommand16State(TagDun* tag, MapCommandStates& record) {
    const Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    if (unit == nullptr) return 0;
    if (CanUseMotion4(unit)) {
        record.special16Variant = 4;
    } else if (CanUseMotion5(unit)) {
        record.special16Variant = 5;
    } else if (CanUseMotion6(unit)) {
        record.special16Variant = 6;
    } else {
        return 0;
    }
    const int32_t state = GreyedBy(rask::mt::IsSpecialCommandBlocked(tag));
    record.secondary[kCommandSpecial16] = static_cast<int16_t>(state);
    return state;
}

// Each affordable order runs a full target listing, and each listing clears the marks of the one
// before. On return the marks are those of the last affordable order: if order 3 costs too much
// and order 2 does not, they belong to order 2. To show the marks of a chosen order, list its
// targets again.
int32_t GetExOrderStates(TagDun* tag, MapCommandStates& record) {
    if (!IsActivePlayerTag(tag)) return 0;
    const int32_t tension = GetTagTension(tag);
    for (int32_t order = 0; order < kExOrderCount; ++order) {
        TagDun* out[kMaxCollectedSquads] = {};
        // Tension equal to the cost is enough; only a lower value makes the order unaffordable.
        if (tension < GetExOrderCost(order)) {
            record.exOrders[order] = kExOrderUnaffordable;
        } else {
            record.exOrders[order] = ListExOrderTargets(tag, order, out, false) > 0 ? kExOrderReady : kExOrderNoTarget;
        }
    }
    // Asked last because a lock overrides the four states worked out above, including the
    // unaffordable ones.
    if (rask::mt::IsExOrderBlocked(tag) == 1) {
        std::fill(std::begin(record.exOrders), std::end(record.exOrders), kExOrderLocked);
        return -1;
    }
    return 1;
}

// Old marks are cleared before the arguments are checked, so a null squad or an order outside 0 to
// 3 returns 0 but still wipes the previous marks. The range must be marked before the candidates
// are filtered, since the filter reads the cell marks.
int32_t ListExOrderTargets(TagDun* tag, int32_t order, std::span<TagDun*> out, bool highlight) {
    rask::mt::ResolveCarrierLinks(nullptr);
    ClearTargetMarks();
    if (tag == nullptr || order < 0 || order >= kExOrderCount) return 0;
    MarkExOrderRange(tag, order, highlight);
    TagDun* candidates[kMaxCollectedSquads] = {};
    const int32_t count = order == 0 ? CollectFriendlySquadsNotAboard(tag, candidates)
                                     : CollectAllFriendlySquads(tag, candidates);
    int32_t found = 0;
    // Stops once `out` is full; squads beyond that are neither written nor marked, so the returned
    // count never exceeds the size of `out`.
    for (int32_t i = 0; i < count && static_cast<size_t>(found) < out.size(); ++i) {
        TagDun* candidate = candidates[i];
        if (!IsOnAttackMarkedCell(candidate) || !QualifiesForExOrder(tag, candidate, order)) continue;
        SetCandidateMark(candidate);
        out[static_cast<size_t>(found++)] = candidate;
    }
    return found;
}

// Appends without clearing the list first, so entries already in it remain; the count covers only
// the squads found by this call.
int32_t ListExOrderTargetsInto(TagDun* tag, int32_t order, TagListMng& list, bool highlight) {
    TagDun* out[kMaxCollectedSquads] = {};
    const int32_t count = ListExOrderTargets(tag, order, out, highlight);
    for (int32_t i = 0; i < count; ++i) list.Append(out[i]);
    return count;
}

// The total is taken before the loop, so firstOnly shortens the target count but not the total.
// With three hostile squads, where the first crew holds both effects and the second only effect
// 31, firstOnly gives total 3 and count 1. For a null squad both outputs are set to 0.
void ListCommand18Targets(TagDun* tag, bool firstOnly, int32_t* outTotal, int32_t* outCount, TagListMng* out) {
    int32_t total = 0;
    int32_t targets = 0;
    if (tag != nullptr) {
        rask::mt::ResolveCarrierLinks(nullptr);
        TagDun* hostile[kMaxCollectedSquads] = {};
        total = CollectAllRelatedSquads(tag, hostile);
        for (int32_t i = 0; i < total; ++i) {
            const Coordinator* unit = hostile[i]->Unit();
            // A squad without a unit still counts in the total but is never a target.
            if (unit == nullptr) continue;
            // The crew's effect word read through the spirit flag bits (the bit of an index is not index - 1).
            const uint32_t crew = GetCrewSpiritFlags(unit);
            if (TestSpiritFlag(crew, kCommand18Effects[0]) && TestSpiritFlag(crew, kCommand18Effects[1])) continue;
            ++targets;
            if (out != nullptr) out->Append(hostile[i]);
            if (firstOnly) break;
        }
    }
    if (outTotal != nullptr) *outTotal = total;
    if (outCount != nullptr) *outCount = targets;
}

// Stops at the first target, as only its existence matters. Three hostile squads that all hold
// both effects give total 3 and targets 0, hence -1.
int32_t HasCommand18Target(TagDun* tag) {
    int32_t total = 0;
    int32_t targets = 0;
    ListCommand18Targets(tag, true, &total, &targets, nullptr);
    if (targets > 0) return 1;
    return total > 0 ? -1 : 0;
}

// With a null `out` it only counts; unlike the EX-order listing it sets no candidate marks.
int32_t CountCommand18Targets(TagDun* tag, TagListMng* out) {
    int32_t targets = 0;
    ListCommand18Targets(tag, false, nullptr, &targets, out);
    return targets;
}
