/*
 * Exchanges two units by trying the special cases first and falling back to a plain pilot move.
 * ExchangeUnits refuses unfit pairs, then asks ExchangeByRule, which posts data-model requests for
 * a rule pair, a special pilot pair or a set of linked robots. When that answers false, the pilots
 * are swapped directly or handed over unit by unit through TakePilot, which carries the pilot
 * relation table and the shape-change holder along. A rule exchange notes A's ids in state_ before
 * its requests, because CompleteRuleExchange needs them afterwards.
 */
#include "data/exchange/service_at_intermission.h"

#include <array>

#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/director/director_of_coordinator.h"
#include "data/exchange/exchange_requests.h"
#include "data/exchange/exchange_rules.h"
#include "data/forms/shape_change.h"
#include "data/game_manager.h"
#include "data/heap_singleton.h"
#include "data/lists/coordinator_finder.h"
#include "data/roster/regist_manager.h"
#include "data/roster/roster_tables.h"
#include "data/squads/tag_dun.h"

namespace vela::mt {

namespace {

// A rule exchange needs unit A's pilot in one of the first two categories. A pilot of the third
// marks the unit that CompleteRuleExchange may put into the emptied squad slot.
constexpr uint32_t kExchangePilotCategoryA = 0x9b90;
constexpr uint32_t kExchangePilotCategoryB = 0x9ba0;
constexpr uint32_t kReservedCrewPilotCategory = 0x9bb0;

// A sub unit of a crew whose main is still seated: it moves only with its crew.
bool IsSeatedSubUnit(PilotRelationInfo& relations, const Coordinator* unit) {
    if (!unit->HasRobotAndPilot()) return false;
    // An entry that is unlinked, or linked to a reserved seat, leaves the unit free to be
    // exchanged.
    return relations.HasEntry(unit) && !relations.HasUnlinkedEntry(unit) && !relations.IsLinkedToReserved(unit);
}

// The unit takes the pilot; the relation entry of its old pairing and the holder's entry follow it.
void TakePilot(Coordinator* unit, PilotObject* pilot) {
    PilotObject* old = unit->pilot;
    // Both ids are read before the seat is cleared, since the relation entry and the holder's
    // entry are still looked up by the old pairing afterwards.
    const int32_t oldPilotId = Coordinator::GetPilotId(unit);
    const int32_t robotId = Coordinator::GetRobotId(unit);
    unit->ClearPilot();
    unit->SetPilotIfFree(pilot);
    PilotRelationInfo::Instance()->SetEntryUnit(old, robotId, unit);
    ShapeChangeStateHolder::Instance()->SetPilotOfEntry({robotId, oldPilotId}, Coordinator::GetPilotId(unit));
}

// `first`, then the other units of `from` that are not subs linked to a reserved seat, appended to `out`.
void AppendUnlessReservedSub(PilotRelationInfo& relations, Coordinator* first, CoordinatorListMng& from,
                             CoordinatorListMng& out) {
    out.Append(first);
    ListCoordIterator it(&from);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (unit != first && !relations.IsLinkedToReserved(unit)) out.Append(unit);
    }
}

// The pilot of X moves to Y and its partners; Y's pilot (or none) to every unit X's pilot flies. X and Y always
// take part: a sub unit whose main left (linked to a reserved seat) may be exchanged itself, and only its other
// pairings stay with the crew that keeps its seat.
bool MovePilots(Coordinator* a, Coordinator* b, CoordinatorListMng& list) {
    // When both units have a pilot, X is `a`. ExchangeUnits has refused two units without pilots
    // beforehand, so it is py that may be null.
    Coordinator* x = a->pilot != nullptr ? a : b;
    Coordinator* y = x == a ? b : a;
    PilotObject* px = x->pilot;
    PilotObject* py = y->pilot;
    PilotRelationInfo& relations = *PilotRelationInfo::Instance();

    // Both lists are complete before the first TakePilot. Units are looked up by their pilot
    // object here, so a unit that had already taken px would be swept into flownByX and then
    // handed py.
    CoordinatorListMng flownByX;
    CoordinatorListMng holders;
    CoordinatorFinder(&list).AppendByPilotObject(px, holders);
    AppendUnlessReservedSub(relations, x, holders, flownByX);

    CoordinatorListMng partners;
    CoordinatorListMng found;
    // The linked group is asked only when there is no pair-set-2 group. When both answer false, Y
    // takes the pilot alone.
    if (!CollectPairSet2Group(y, found, list) && !CollectLinkedGroup(y, found, list)) found.Clear();
    AppendUnlessReservedSub(relations, y, found, partners);

    ListCoordIterator toX(&partners);
    for (Coordinator* unit = toX.Current(); unit != nullptr; unit = toX.Next()) TakePilot(unit, px);
    ListCoordIterator toY(&flownByX);
    for (Coordinator* unit = toY.Current(); unit != nullptr; unit = toY.Next()) TakePilot(unit, py);
    return true;
}

bool PilotOfExchangeCategory(const Coordinator* unit) {
    const int32_t pilotId = Coordinator::GetPilotId(unit);
    return IsIdOfCategory(pilotId, kExchangePilotCategoryA) || IsIdOfCategory(pilotId, kExchangePilotCategoryB);
}

// The linked robots of X (the one with a pilot) move when the other unit, or its robot, is among them.
bool MoveLinkedRobots(Coordinator* a, Coordinator* b, CoordinatorListMng& list) {
    Coordinator* x = a->pilot != nullptr ? a : b;
    Coordinator* z = x == a ? b : a;
    CoordinatorListMng linked;
    if (!CollectLinkedGroup(x, linked, list) || linked.Count() == 0) return false;
    CoordinatorFinder finder(&linked);
    const int32_t robotOfZ = Coordinator::GetRobotId(z);
    // A robot id of -1 means Z has no robot to look for, so only the unit itself can match then.
    if (!finder.Contains(z) && (robotOfZ == -1 || !finder.HasRobotId(robotOfZ))) return false;
    return PostExchangeRequest(12, -1, Coordinator::GetRobotId(x));
}

// Posts up to three requests in order and stops at the first failure: A's pilot with B's robot,
// that pilot with the partner pilot, then the partner pilot with the follow-up robot. A follow-up
// robot without a partner pilot gives false.
bool ForwardRuleRequests(int32_t pilotId, int32_t robotId, const ExchangeDescriptor& first) {
    if (pilotId == -1 || robotId == -1) return false;
    if (!PostExchangeRequest(13, pilotId, robotId)) return false;
    if (first.partnerPilotId != -1 && !PostKind4Request(pilotId, first.partnerPilotId)) return false;
    if (first.followUpRobotId != -1) {
        if (first.partnerPilotId == -1) return false;
        if (!PostExchangeRequest(11, first.partnerPilotId, first.followUpRobotId)) return false;
    }
    return true;
}

bool BackwardRuleRequests(int32_t pilotId, int32_t robotId, const ExchangeDescriptor& first,
                          const ExchangeDescriptor& second) {
    if (first.partnerPilotId != -1 && !PostKind4Request(pilotId, second.partnerPilotId)) return false;
    // The first place goes to A's pilot unless the first descriptor names a partner. With
    // first.partnerPilotId -1 and pilot P the pair is {P, second.secondPartnerPilotId}, and the
    // kind-4 request above is skipped.
    const std::array<int32_t, 2> pilots = {first.partnerPilotId == -1 ? pilotId : second.partnerPilotId,
                                           second.secondPartnerPilotId};
    return PostPartnerRequests(pilots, robotId);
}

}  // namespace

ServiceAtIntermission* ServiceAtIntermission::Instance() { return HeapSingleton<ServiceAtIntermission>::Get(); }
void ServiceAtIntermission::DestroyInstance() { HeapSingleton<ServiceAtIntermission>::Destroy(); }

bool ServiceAtIntermission::ExchangeUnits(Coordinator* a, Coordinator* b, CoordinatorListMng& list) {
    if (a == nullptr || b == nullptr || a == b) return false;
    if (a->pilot == nullptr && b->pilot == nullptr) return false;
    if (a->robot != nullptr && a->robot == b->robot) return false;
    if (a->pilot != nullptr && a->pilot == b->pilot) return false;

    PilotRelationInfo& relations = *PilotRelationInfo::Instance();
    if (IsSeatedSubUnit(relations, a) || IsSeatedSubUnit(relations, b)) return false;

    // False is no refusal here: a pair that has no rule, or whose rule failed, goes on to the
    // pilot swap or move below.
    if (ExchangeByRule(a, b, list)) return true;

    // With no robot on either side there is no robot id to find a relation or holder entry by, so
    // the pilots change places without TakePilot.
    if (a->robot == nullptr && b->robot == nullptr && Coordinator::GetPilotId(a) != Coordinator::GetPilotId(b)) {
        a->SwapPilots(*b);
        return true;
    }
    return MovePilots(a, b, list);
}

bool ServiceAtIntermission::ExchangeByRule(Coordinator* a, Coordinator* b, CoordinatorListMng& list) {
    if (a == nullptr || b == nullptr) return false;
    if (IsRulePilotPair(a, b)) {
        // The rule has a direction: it is A that must bring a complete robot and pilot pairing,
        // and A's pilot whose category counts.
        if (!PilotOfExchangeCategory(a) || !a->HasRobotAndPilot() || !MayPilotRobot(a, b)) return false;
        const ExchangeRule* rule = FindExchangeRule(a, b);
        if (rule == nullptr) return false;
        // The unit stays null until the requests have succeeded, so a failed rule never shows a
        // unit to complete.
        state_ = {nullptr, Coordinator::GetPilotId(a), Coordinator::GetRobotId(a)};
        const bool exchanged = ExchangeWithRule(a, b, *rule->first, *rule->second);
        if (exchanged) {
            state_.unit = a;
            CompleteRuleExchange();
        }
        state_ = State{};
        return exchanged;
    }
    if (!IsSpecialPilotPair(a, b)) return MoveLinkedRobots(a, b, list);
    if (!a->HasRobotAndPilot() || !MayPilotRobot(a, b)) return false;
    return ExchangeWithRule(a, b, GetSpecialExchangeDescriptor(0), GetSpecialExchangeDescriptor(1));
}

bool ServiceAtIntermission::CompleteRuleExchange() {
    // The state is copied and cleared first, so each return below leaves it empty.
    const State taken = state_;
    state_ = State{};
    Coordinator* u = taken.unit;
    // True on these early returns means there is nothing to complete, for example because the unit
    // still has a robot or a pilot. From the director lookup on, false means the squad slot could
    // not be handed over.
    if (u == nullptr || u->robot != nullptr || u->pilot != nullptr) return true;
    if (taken.pilotId == -1 && taken.robotId == -1) return true;
    if (!IsIdOfCategory(taken.robotId, 0x1550) && !IsIdOfCategory(taken.robotId, 0x1990)) return true;
    rask::mt::TagDun* tag = u->owner;
    if (tag == nullptr) return true;

    DirectorOfCoordinator* director = GameManager::Exists() ? GameManager::Instance().GetDirector() : nullptr;
    if (director == nullptr) return false;
    CoordinatorListMng withRobot;
    CoordinatorFinder(&director->GetCoordinatorList()).CollectByRobotId(taken.robotId, withRobot);
    // With no unit, or several, holding the robot there is no single successor for the slot.
    if (withRobot.Count() != 1) return false;
    Coordinator* s = withRobot.First();
    if (!IsIdOfCategory(Coordinator::GetPilotId(s), kReservedCrewPilotCategory)) return false;
    // The successor must already belong to the same squad, and u must still be the unit the squad
    // names; otherwise the slot is left as it is.
    if (s->owner != tag || tag->Unit() != u) return false;
    if (!tag->ReplaceSlotUnit(u, s)) return false;
    u->ClearOwnerIfEmpty();
    return true;
}

// The pilot comes from A and the robot from B, so swapping the arguments asks a different
// question. Both ids must match the same descriptor, and the first descriptor is tried before the
// second.
bool ExchangeWithRule(const Coordinator* a, const Coordinator* b, const ExchangeDescriptor& first,
                      const ExchangeDescriptor& second) {
    const int32_t pilotId = Coordinator::GetPilotId(a);
    const int32_t robotId = Coordinator::GetRobotId(b);
    if (pilotId == first.pilotId && robotId == first.robotId) return ForwardRuleRequests(pilotId, robotId, first);
    if (pilotId == second.pilotId && robotId == second.robotId) {
        return BackwardRuleRequests(pilotId, robotId, first, second);
    }
    return false;
}

}  // namespace vela::mt
