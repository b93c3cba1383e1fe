/*
 * Finds the units that take part in a shape change and passes the change to
 * ShapeChangeStateHolder, which keeps the result. The Find functions fill a unit block from the
 * catalogue's id lists, CheckChangeAllowed tests a change by its kind, and the Record and Apply
 * functions run that test before they touch the holder. The list-wide passes walk a unit list, try
 * a group change for each unit and otherwise ask a mapper for the target robot id. Triple changes
 * build on these passes and go on from the form change to the pair partner.
 */
#include "data/forms/shape_change_ops.h"

#include <algorithm>
#include <cstdio>

#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/lists/coordinator_finder.h"
#include "data/master/master_lookups.h"
#include "data/master/runtime_build.h"
#include "data/records/master_rows.h"

namespace vela::mt {

namespace {

// Receives the name of a robot whose unit ChangeUnit could not find; while it is null, nothing is
// reported.
void (*g_shapeChangeDebugObserver)(const char* text) = nullptr;

using RobotTest = bool (*)(int32_t);
using UnitTest = bool (*)(const Coordinator*, const Coordinator*, const ShapeChangeUnitBlock*);

bool NeverPasses(const Coordinator*, const Coordinator*, const ShapeChangeUnitBlock*) { return false; }
bool IsPairSet1SecondAndFirst(const Coordinator* a, const Coordinator* b, const ShapeChangeUnitBlock*) {
    return IsSecondOfRobotIdPairSet1(Coordinator::GetRobotId(a)) &&
           IsFirstOfRobotIdPairSet1(Coordinator::GetRobotId(b));
}

// Indexed by change kind 0 to 11.
constexpr std::array<RobotTest, 12> kRobotTests{nullptr, nullptr, nullptr, IsPairedRobotIdSet3,
                                                IsPairedRobotIdSet1, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, IsPairedRobotIdSet2, nullptr};
// A kind is judged by its entry in one of the two tables: 3, 4 and 10 by robot id alone, 5 by the
// roles of both units, while 1, 2, 6 and 7 are refused. Kinds 0, 8, 9 and 11 have no entry in
// either and are refused too. The index is the kind, so an entry must not be moved.
constexpr std::array<UnitTest, 12> kUnitTests{nullptr,     NeverPasses, NeverPasses, nullptr, nullptr, IsPairSet1SecondAndFirst,
                                              NeverPasses, NeverPasses, nullptr,     nullptr, nullptr, nullptr};

// Several units may carry the same robot id. The one that the pilot relations name as main is
// preferred, then the first match in the list; null means that there is no match or the id is -1.
Coordinator* UnitForRobot(int32_t robotId, CoordinatorListMng& list) {
    CoordinatorListMng matches;
    if (robotId == -1 || !CoordinatorFinder(&list).CollectByRobotId(robotId, matches)) return nullptr;
    Coordinator* main = PilotRelationInfo::Instance()->FindMainInList(matches);
    return main != nullptr ? main : matches.First();
}

bool PutInBlock(ShapeChangeUnitBlock& block, Coordinator* unit) {
    // `count` is also the next free index, so units lie without gaps from 0. A null unit or a full
    // block is refused and leaves the block as it was.
    if (unit == nullptr || block.count >= block.units.size()) return false;
    block.units[block.count++] = unit;
    return true;
}

// The first unit with each further id of the list (and the pilot id, when not -1).
bool FillFromIds(const ShapeChangeIdList& ids, int32_t pilotId, bool byPilot, CoordinatorListMng& list,
                 ShapeChangeUnitBlock& block) {
    CoordinatorFinder finder(&list);
    bool any = false;
    // Only the further ids are looked up; `first` is not, so a caller that wants that unit must
    // add it itself.
    for (int32_t id : ids.ids) {
        if (id == -1) continue;
        Coordinator* unit = byPilot ? finder.FindByRobotAndPilotId(id, pilotId) : finder.FindByRobotId(id);
        // PutInBlock stands on the left so that it runs for each id; the other way round, the
        // first success would stop the filling.
        any = PutInBlock(block, unit) || any;
    }
    return any;
}

bool StartFinder(const Coordinator* unit, CoordinatorListMng& list, ShapeChangeUnitBlock& block) {
    // The block is emptied before the tests, so even a finder that fails leaves no units from an
    // earlier search in it.
    block = ShapeChangeUnitBlock{};
    return !list.IsEmpty() && Coordinator::GetRobotId(unit) != -1;
}

bool GroupBlockAllowed(int32_t kind, const Coordinator* a, const Coordinator* b, const ShapeChangeUnitBlock& block,
                       bool unitChanges) {
    // Despite the name, this also carries the change out. The check comes first and guarantees a
    // filled block without null units before they are copied.
    if (!CheckChangeAllowed(kind, a, b, &block)) return false;
    ShapeChangeGroupBlock group;
    // The unit arrives as a or b depending on the kind, and the one that is set is used. The cast
    // is needed because the group block stores non-const pointers.
    Coordinator* unit = const_cast<Coordinator*>(a != nullptr ? a : b);
    for (uint64_t i = 0; i < block.count && i < block.units.size(); ++i) {
        (unitChanges ? group.partners : group.changing)[i] = block.units[i];
    }
    (unitChanges ? group.changing : group.partners)[0] = unit;
    // With unitChanges the single unit gives way to the block's units; without it they give way to
    // the single unit. The holder clears the changing side and registers the partners.
    return ShapeChangeStateHolder::Instance()->ApplyGroupChange(group);
}

bool ListHoldsRobot(CoordinatorListMng& list, int32_t robotId) {
    return robotId != -1 && CoordinatorFinder(&list).HasRobotId(robotId);
}

// The form base wins over the second member of pair set 1. Returning the id itself means no
// change, which is the answer when the target is a pair-set-1 robot outside every group. If
// GetFormBase(5) gives 3 and 3 is not in pair set 1, the target is 3. With neither a base nor a
// second member it is -1, which ChangeUnit refuses.
int32_t BaseFormTarget(int32_t robotId) {
    int32_t target = GetFormBase(robotId);
    if (target == -1) target = GetPairSet1Second(robotId);
    if (target != -1 && IsPairedRobotIdSet1(target) && !IsGroupMember(target)) return robotId;
    return target;
}

int32_t PairPartnerTarget(int32_t robotId) {
    // Only a robot that is in a group, in set 3 and in pair set 1 at once moves on to its second
    // member. Other robots get their own id back, which ApplyMappedChanges reads as no change.
    if (IsGroupMember(robotId) && IsPairedRobotIdSet3(robotId) && IsPairedRobotIdSet1(robotId)) {
        return GetPairSet1Second(robotId);
    }
    return robotId;
}

// Asks the holder at the moment of the call, so a key changed earlier in the same pass is judged
// by its new robot id.
bool AcceptHolderKey(Coordinator* unit) {
    return ShapeChangeStateHolder::Instance()->HasId(Coordinator::GetRobotId(unit));
}
bool AcceptHolderKeyOutsideSet3(Coordinator* unit) {
    return AcceptHolderKey(unit) && !IsPairedRobotIdSet3(Coordinator::GetRobotId(unit));
}
bool AcceptShapeChangeUnit(Coordinator* unit) { return IsShapeChangeRobot(Coordinator::GetRobotId(unit)); }

}  // namespace

void SetShapeChangeDebugObserver(void (*observer)(const char* text)) { g_shapeChangeDebugObserver = observer; }

bool CheckChangeAllowed(int32_t kind, const Coordinator* a, const Coordinator* b, const ShapeChangeUnitBlock* block) {
    if (block != nullptr) {
        // A block, when given, must have between 1 and its full number of units, none of them
        // null. This holds for each kind and is tested before any table is read.
        if (block->count == 0 || block->count > block->units.size()) return false;
        for (uint64_t i = 0; i < block->count; ++i) {
            if (block->units[i] == nullptr) return false;
        }
    }
    if (kind < 0 || kind >= static_cast<int32_t>(kRobotTests.size())) return false;
    if (RobotTest test = kRobotTests[static_cast<size_t>(kind)]) {
        // A null a or b is skipped, not refused, so callers can pass only the side they have. The
        // units that are given must each pass the same robot test.
        if (a != nullptr && !test(Coordinator::GetRobotId(a))) return false;
        if (b != nullptr && !test(Coordinator::GetRobotId(b))) return false;
        for (uint64_t i = 0; block != nullptr && i < block->count; ++i) {
            if (!test(Coordinator::GetRobotId(block->units[i]))) return false;
        }
        return true;
    }
    UnitTest test = kUnitTests[static_cast<size_t>(kind)];
    return test != nullptr && test(a, b, block);
}

namespace {
bool RecordIfAllowed(int32_t kind, const Coordinator* a, const Coordinator* b) {
    // The holder is reached only after the check has passed. RecordChange adds its own conditions:
    // a's robot id must have a key and b must have a pilot.
    return CheckChangeAllowed(kind, a, b, nullptr) && ShapeChangeStateHolder::Instance()->RecordChange(a, b);
}
}  // namespace

bool RecordChangeIfAllowed3(const Coordinator* a, const Coordinator* b) { return RecordIfAllowed(3, a, b); }
bool RecordChangeIfAllowed4(const Coordinator* a, const Coordinator* b) { return RecordIfAllowed(4, a, b); }
// Kind 5 is the way back within pair set 1: a must be the second member and b the first, so
// swapping the arguments makes it fail.
bool RecordChangeIfAllowed5(const Coordinator* a, const Coordinator* b) { return RecordIfAllowed(5, a, b); }
bool RecordChangeIfAllowed10(const Coordinator* a, const Coordinator* b) { return RecordIfAllowed(10, a, b); }

bool ApplyGroupIfAllowed1(const ShapeChangeUnitBlock& block, Coordinator* unit) {
    return GroupBlockAllowed(1, unit, nullptr, block, false);
}
bool ApplyGroupIfAllowed2(Coordinator* unit, const ShapeChangeUnitBlock& block) {
    return GroupBlockAllowed(2, unit, nullptr, block, true);
}
bool ApplyGroupIfAllowed6(const ShapeChangeUnitBlock& block, Coordinator* unit) {
    return GroupBlockAllowed(6, nullptr, unit, block, false);
}
bool ApplyGroupIfAllowed7(const ShapeChangeUnitBlock& block, Coordinator* unit) {
    return GroupBlockAllowed(7, nullptr, unit, block, false);
}

bool FindFormUnits(const Coordinator* unit, CoordinatorListMng& list, ShapeChangeUnitBlock& block) {
    ShapeChangeIdList ids;
    if (!StartFinder(unit, list, block) || !FindFormList(Coordinator::GetRobotId(unit), ids)) return false;
    // The forms are looked up with the unit's own pilot, so a unit with the right robot but
    // another pilot is not taken. The pair and row finders take the first unit with the robot id,
    // whoever flies it.
    return FillFromIds(ids, Coordinator::GetPilotId(unit), true, list, block);
}

bool FindPairSet1PartnerUnits(const Coordinator* unit, CoordinatorListMng& list, ShapeChangeUnitBlock& block) {
    ShapeChangeIdList ids;
    if (!StartFinder(unit, list, block) || !FindPairSet1List(Coordinator::GetRobotId(unit), ids)) return false;
    return FillFromIds(ids, -1, false, list, block);
}

bool FindPairSet1GroupUnits(const Coordinator* unit, CoordinatorListMng& list, ShapeChangeUnitBlock& block) {
    // The unit must itself be in the list. From either member of a pair the search then starts at
    // the first member, so both lead to the same block.
    if (!StartFinder(unit, list, block) || !CoordinatorFinder(&list).Contains(unit)) return false;
    Coordinator* first = CoordinatorFinder(&list).FindByRobotId(GetPairSet1First(Coordinator::GetRobotId(unit)));
    ShapeChangeIdList ids;
    if (first == nullptr || !FindPairSet1List(Coordinator::GetRobotId(first), ids)) return false;
    // The first member takes index 0 because FillFromIds adds only the further ids of its list.
    PutInBlock(block, first);
    return FillFromIds(ids, -1, false, list, block);
}

bool FindPairSet1FirstUnit(const Coordinator* unit, CoordinatorListMng& list, ShapeChangeUnitBlock& block) {
    if (!StartFinder(unit, list, block)) return false;
    // Goes only from a second member to its first; another robot id gives -1 and an empty block.
    // The pilot must match as well.
    const int32_t first = PairSet1SecondToFirst(Coordinator::GetRobotId(unit));
    if (first == -1) return false;
    return PutInBlock(block, CoordinatorFinder(&list).FindByRobotAndPilotId(first, Coordinator::GetPilotId(unit)));
}

bool FindPairSet2PartnerUnits(const Coordinator* unit, CoordinatorListMng& list, ShapeChangeUnitBlock& block) {
    ShapeChangeIdList ids;
    if (!StartFinder(unit, list, block) || !FindPairSet2List(Coordinator::GetRobotId(unit), ids)) return false;
    return FillFromIds(ids, -1, false, list, block);
}

bool FindRowPartnerUnits(const Coordinator* unit, CoordinatorListMng& list, ShapeChangeUnitBlock& block) {
    ShapeChangeIdList ids;
    if (!StartFinder(unit, list, block) || !FindRowList(Coordinator::GetRobotId(unit), ids)) return false;
    return FillFromIds(ids, -1, false, list, block);
}

bool FindUnitsByIdList(const Coordinator* unit, CoordinatorListMng& list, ShapeChangeUnitBlock& block,
                       const ShapeChangeIdList& ids) {
    if (!StartFinder(unit, list, block)) return false;
    return FillFromIds(ids, Coordinator::GetPilotId(unit), true, list, block);
}

bool CollectUnitsOfGroupSize(CoordinatorListMng& list, CoordinatorListMng& out, int32_t size) {
    // `out` is emptied here, while ListUnitsOfGroupSize only appends, so its direct callers keep
    // what the list already held.
    out.Clear();
    ListCoordIterator it(&list);
    ListUnitsOfGroupSize(it, out, size);
    return !out.IsEmpty();
}

void ListUnitsOfGroupSize(ListCoordIterator& it, CoordinatorListMng& out, int32_t size) {
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        const int32_t robotId = Coordinator::GetRobotId(unit);
        const ShapeChangeGroup* group = IsShapeChangeRobot(robotId) ? GetGroup(robotId) : nullptr;
        if (group != nullptr && group->count == size) out.Append(unit);
    }
}

void CollectShapeChangeGroup(Coordinator* unit, CoordinatorListMng& out, CoordinatorListMng& allUnits) {
    CoordinatorListMng only;
    if (unit != nullptr) only.Append(unit);
    // CollectOptionPartners takes lists, so the unit is wrapped in a list of its own. The call
    // also clears `out`, which is why it must come before anything is added.
    const bool found = CollectOptionPartners(allUnits, only, out);
    const ShapeChangeGroup* shared = GetGroup(Coordinator::GetRobotId(unit));
    // Group members are added only when the options led to a partner. Without one, `out` ends up
    // holding just the unit itself.
    if (found && shared != nullptr) {
        const ShapeChangeGroup group = *shared;
        CoordinatorFinder inOut(&out);
        for (int32_t i = 0; i < group.count; ++i) {
            CoordinatorListMng withId;
            CoordinatorFinder(&allUnits).CollectByRobotId(group.ids[static_cast<size_t>(i)], withId);
            ListCoordIterator it(&withId);
            for (Coordinator* member = it.Current(); member != nullptr; member = it.Next()) {
                // An option may already have brought this member in, so it is added only when it
                // is not there yet.
                if (!inOut.Contains(member)) out.Append(member);
            }
        }
    }
    if (unit != nullptr && !CoordinatorFinder(&out).Contains(unit)) out.Append(unit);
}

// For each unit of b, gathers the units of a whose robot id occurs in one of its change options.
// `out` is cleared first, and the answer is false when either list is empty or nothing was found.
bool CollectOptionPartners(CoordinatorListMng& a, CoordinatorListMng& b, CoordinatorListMng& out) {
    out.Clear();
    if (a.IsEmpty() || b.IsEmpty()) return false;
    ListCoordIterator units(&b);
    for (Coordinator* p = units.Current(); p != nullptr; p = units.Next()) {
        ShapeChangeOptions options;
        CollectShapeChangeOptionsByDescriptor(Coordinator::GetRobotId(p), options);
        for (const ShapeChangeIdList& option : options) {
            // Options are filled from the front, so the first one with count 0 ends them.
            if (option.count == 0) break;
            // Room for `first` and the 21 further ids, so that one loop can search both.
            std::array<int32_t, 22> ids{};
            ids[0] = option.first;
            std::ranges::copy(option.ids, ids.begin() + 1);
            for (int32_t id : ids) {
                if (id == -1) continue;
                ListCoordIterator it(&a);
                for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
                    // The unit whose options are read is left out, as the lists can contain its
                    // own robot id.
                    if (unit != p && Coordinator::GetRobotId(unit) == id) out.Append(unit);
                }
            }
        }
    }
    return !out.IsEmpty();
}

// Changes the holder's key from robot A's unit to robot B's; both must be present in the list. It
// does not call CheckChangeAllowed, so the caller must choose a fitting pair of ids.
bool ChangeUnit(int32_t robotA, int32_t robotB, CoordinatorListMng& list) {
    if (robotA == -1 || robotB == -1 || list.IsEmpty()) return false;
    Coordinator* a = UnitForRobot(robotA, list);
    Coordinator* b = UnitForRobot(robotB, list);
    if (a == nullptr || b == nullptr) {
        if (g_shapeChangeDebugObserver != nullptr) {
            char line[160];
            // When both units are missing, robot A is the one named. A name too long for the
            // buffer is cut off by snprintf.
            std::snprintf(line, sizeof line, "%s\n", RobotNameOrHex(a == nullptr ? robotA : robotB));
            g_shapeChangeDebugObserver(line);
        }
        return false;
    }
    return ShapeChangeStateHolder::Instance()->RecordChange(a, b);
}

// Answers 4 when the robot has no row, 2 when it is exempt, 1 when a unit is missing or the holder
// refuses, and 3 when the change was made. Only 4 lets ApplyMappedChanges go on to its mapper.
int32_t TryGroupChange(int32_t robotId, CoordinatorListMng& list) {
    ShapeChangeIdList row;
    if (!FindRowList(robotId, row)) return 4;
    if (IsGroupExemptRobot(robotId)) return 2;
    Coordinator* unit = UnitForRobot(robotId, list);
    if (unit == nullptr) return 1;
    ShapeChangeGroupBlock block;
    block.changing[0] = unit;
    size_t n = 0;
    for (int32_t id : row.ids) {
        if (id == -1) continue;
        Coordinator* partner = UnitForRobot(id, list);
        // One missing partner stops the change. The holder has not been called yet, so its table
        // is unchanged.
        if (partner == nullptr) return 1;
        if (n < block.partners.size()) block.partners[n++] = partner;
    }
    return ShapeChangeStateHolder::Instance()->ApplyGroupChange(block) ? 3 : 1;
}

bool ApplyMappedChanges(CoordinatorListMng& list, ShapeChangeMapper mapper, ListCoordIterator& it) {
    bool changed = false;
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        const int32_t a = Coordinator::GetRobotId(unit);
        // The group change is tried first, and a robot that has a row is not mapped afterwards,
        // even when its group change failed.
        const int32_t group = TryGroupChange(a, list);
        if (group == 3) changed = true;
        if (group != 4 || mapper == nullptr) continue;
        const int32_t c = mapper(a);
        // A mapper returns the same id to say that nothing should change; without this test the
        // unit would be recorded as a change to itself.
        if (c != a && ChangeUnit(a, c, list)) changed = true;
    }
    return changed;
}

bool ApplyBaseFormChanges(CoordinatorListMng& list) {
    IteratorWithPolicy it(&list, AcceptHolderKey);
    return ApplyMappedChanges(list, BaseFormTarget, it);
}

bool ApplyBaseFormChangesExceptForms(CoordinatorListMng& list) {
    IteratorWithPolicy it(&list, AcceptHolderKeyOutsideSet3);
    return ApplyMappedChanges(list, BaseFormTarget, it);
}

bool ApplyPairPartnerChanges(CoordinatorListMng& list) {
    IteratorWithPolicy it(&list, AcceptShapeChangeUnit);
    return ApplyMappedChanges(list, PairPartnerTarget, it);
}

// Second step of a triple change. Answers 1 when the robot is already the second member, 5 when it
// is no first member either, 2 when the second member's unit is not in the list, and 3 or 4 for a
// pass that did or did not change something. ApplyTripleChange treats only 4 as a failure.
int32_t ContinueTripleChange(CoordinatorListMng& list, Coordinator* unit) {
    const int32_t robotId = Coordinator::GetRobotId(unit);
    if (IsSecondOfRobotIdPairSet1(robotId)) return 1;
    if (!IsFirstOfRobotIdPairSet1(robotId)) return 5;
    if (!ListHoldsRobot(list, GetPairSet1Second(robotId))) return 2;
    // The pass covers the whole list, not just this unit, so 3 can come from a change to another
    // unit.
    return ApplyPairPartnerChanges(list) ? 3 : 4;
}

bool ApplyTripleChange(const TripleChangeContext& context, Coordinator* unit) {
    if (context.list == nullptr) return false;
    CoordinatorListMng& list = *context.list;
    const int32_t a = Coordinator::GetRobotId(unit);
    const ShapeChangeGroup* shared = GetGroup(a);
    if (shared == nullptr || shared->count != 3) return false;
    // `second` points into this array, so it must be a copy; a later GetGroup call would overwrite
    // the shared record.
    const ShapeChangeGroup group = *shared;
    const auto second = std::ranges::find_if(group.ids, IsSecondOfRobotIdPairSet1);
    // The group must contain a second member of pair set 1 with a unit in the list, because the
    // change is meant to continue there. This is tested before anything is recorded.
    if (second == group.ids.end() || !ListHoldsRobot(list, *second)) return false;
    // The starting unit must be in set 3 without being its first member.
    if (!IsPairedRobotIdSet3(a) || IsFirstOfRobotIdSet3(a)) return false;
    ShapeChangeUnitBlock block;
    if (!FindFormUnits(unit, list, block)) return false;
    // FindFormUnits answered true, so index 0 holds a unit that is not null.
    Coordinator* p2 = block.units[0];
    PilotRelationInfo* relations = PilotRelationInfo::Instance();
    // When the form unit has relation entries but none of them unlinked, the related unit from the
    // list takes its place; if there is none, the change stops.
    if (relations->HasEntry(p2) && !relations->HasUnlinkedEntry(p2)) {
        p2 = relations->FindRelatedCoordinator(p2, list);
        if (p2 == nullptr) return false;
    }
    if (!CheckChangeAllowed(3, unit, p2, nullptr) || !ShapeChangeStateHolder::Instance()->RecordChange(unit, p2)) {
        return false;
    }
    CoordinatorListMng triples;
    if (!CollectUnitsOfGroupSize(list, triples, 3)) return false;
    // Without a continuation, the recorded form change is enough. With one, only the answer 4
    // turns the result into false.
    return context.continuation == nullptr || context.continuation(list, p2) != 4;
}

// Walks the units whose group has three members. A second member of pair set 1 counts as done, a
// first member moves on when its second is in the list, and a robot outside the pair set goes
// through ApplyTripleChange first.
bool ApplyTripleChanges(CoordinatorListMng& list) {
    CoordinatorListMng triples;
    // The units are gathered into a list of their own before any change, so the walk does not
    // depend on what the changes do.
    if (!CollectUnitsOfGroupSize(list, triples, 3)) return false;
    bool result = false;
    const TripleChangeContext context{&list, ContinueTripleChange};
    ListCoordIterator it(&triples);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        const int32_t robotId = Coordinator::GetRobotId(unit);
        if (IsSecondOfRobotIdPairSet1(robotId)) {
            result = true;
        } else if (!IsPairedRobotIdSet1(robotId)) {
            // One failed triple change ends the whole pass with false, even if earlier units had
            // already succeeded.
            if (!ApplyTripleChange(context, unit)) return false;
        } else if (ListHoldsRobot(list, GetPairSet1Second(robotId)) && ApplyPairPartnerChanges(list)) {
            result = true;
        }
    }
    return result;
}

const char* RobotNameOrHex(int32_t robotId) {
    // Shared by all calls, so a returned hex text is valid only until the next robot without a
    // name is asked for. The longest text, 0xffffffff for -1, fits with room to spare.
    static char hex[16];
    const RobotDefinition* definition = robotId == -1 ? nullptr : FindRobotMasterRecord(robotId);
    const char* name = definition == nullptr ? nullptr : MasterText(definition->name);
    if (name != nullptr) return name;
    // Used when there is no definition or its name has no text; robot id 26 becomes "0x1a".
    std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(robotId));
    return hex;
}

}  // namespace vela::mt
