/*
 * Answers which robot ids can change shape into which others, from constant tables of id sets, and
 * turns the answers into candidate units. Lookups find the set holding an id and rotate it so that
 * this id comes first and its partners follow. The option collectors label such lists with a kind
 * number, ClassifyChange reads them for one pair of ids, and ListShapeChangeCandidates matches
 * partners against a unit list through kCandidateDescriptors. The id -1 marks an empty place and
 * matches nothing. GetGroup and MakeIdList return pointers to shared storage, so their result must
 * be copied before the next call.
 */
#include "data/forms/shape_change_catalogue.h"

#include <algorithm>
#include <span>

#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/lists/coordinator_finder.h"

namespace vela::mt {

namespace {

using Pair = std::array<int32_t, 2>;
using Triple = std::array<int32_t, 3>;

// The base form stands first in each row, because GetFormBase returns element 0. The order of the
// others decides the order of the partners after rotation.
constexpr std::array<Triple, 3> kFormTriples{{
    {0x0820000e, 0x0820010e, 0x0820020e},
    {0x0820030e, 0x0820040e, 0x0820050e},
    {0x0820060e, 0x0820070e, 0x0820080e},
}};
constexpr std::array<Pair, 13> kFormPairs{{
    {0x03000002, 0x03000102}, {0x03000202, 0x03000302}, {0x03000402, 0x03000502}, {0x03000602, 0x03000702},
    {0x03000802, 0x03000902}, {0x03200002, 0x03200102}, {0x23f00003, 0x23f00103}, {0x23f00203, 0x23f00303},
    {0x23f00403, 0x23f00503}, {0x23f00603, 0x23f00703}, {0x05b0000b, 0x05b0010b}, {0x05b0020b, 0x05b0030b},
    {0x05d0000b, 0x05d0010b},
}};
// Position matters: the classifiers answer differently for the first and the second member.
// 0x23f00403 and 0x23f00603 are also in kFormPairs, so they have options from both tables.
constexpr std::array<Pair, 8> kPairSet1{{
    {0x23f00403, 0x23f00803}, {0x23f00603, 0x23f00903}, {0x03800004, 0x03800104}, {0x05a0060b, 0x05a0080b},
    {0x05a0070b, 0x05a0090b}, {0x05a00a0b, 0x05a00c0b}, {0x05a00b0b, 0x05a00d0b}, {0x15500114, 0x15500214},
}};
// Derived from kPairSet1 so that the two stay in step: {0x23f00403, 0x23f00803} becomes
// {0x23f00803, 0x23f00403}.
constexpr std::array<Pair, 8> kPairSet1Reversed = [] {
    std::array<Pair, 8> reversed{};
    for (size_t i = 0; i < kPairSet1.size(); ++i) reversed[i] = {kPairSet1[i][1], kPairSet1[i][0]};
    return reversed;
}();
constexpr std::array<Pair, 2> kPairSet2{{{0x08a0030f, 0x28e00010}, {0x0c200416, 0x32a00016}}};
// One group for each pair of pair set 1. Where the pair shares an id with a form pair, the group
// takes in that form too: {0x23f00403, 0x23f00803} and {0x23f00403, 0x23f00503} give the first
// row. Groups of two are padded with -1, which their count leaves out. A change to the pair tables
// has to be carried over here.
constexpr std::array<ShapeChangeGroup, 8> kGroups{{
    {{0x23f00403, 0x23f00503, 0x23f00803}, 3},
    {{0x23f00603, 0x23f00703, 0x23f00903}, 3},
    {{0x05a0060b, 0x05a0080b, -1}, 2},
    {{0x05a0070b, 0x05a0090b, -1}, 2},
    {{0x05a00a0b, 0x05a00c0b, -1}, 2},
    {{0x05a00b0b, 0x05a00d0b, -1}, 2},
    {{0x03800004, 0x03800104, -1}, 2},
    {{0x15500114, 0x15500214, -1}, 2},
}};
// The ids of kFormTriples written out flat; a new triple has to be added here and in
// kShapeChangeRobots as well.
constexpr std::array<int32_t, 9> kTripleMembers{0x0820000e, 0x0820010e, 0x0820020e, 0x0820030e, 0x0820040e,
                                                0x0820050e, 0x0820060e, 0x0820070e, 0x0820080e};
// Form-set pairs, form-set triples, the remaining pair-set-1 ids, pair set 2.
constexpr std::array<int32_t, 53> kShapeChangeRobots{
    0x03000002, 0x03000102, 0x03000202, 0x03000302, 0x03000402, 0x03000502, 0x03000602, 0x03000702, 0x03000802,
    0x03000902, 0x03200002, 0x03200102, 0x23f00003, 0x23f00103, 0x23f00203, 0x23f00303, 0x23f00403, 0x23f00503,
    0x23f00603, 0x23f00703, 0x05b0000b, 0x05b0010b, 0x05b0020b, 0x05b0030b, 0x05d0000b, 0x05d0010b, 0x0820000e,
    0x0820010e, 0x0820020e, 0x0820030e, 0x0820040e, 0x0820050e, 0x0820060e, 0x0820070e, 0x0820080e, 0x23f00803,
    0x23f00903, 0x03800004, 0x03800104, 0x05a0060b, 0x05a0080b, 0x05a0070b, 0x05a0090b, 0x05a00a0b, 0x05a00c0b,
    0x05a00b0b, 0x05a00d0b, 0x15500114, 0x15500214, 0x08a0030f, 0x28e00010, 0x0c200416, 0x32a00016,
};
// Rows {base id, 6 partner ids}; the one row is empty, as are the two exempt lists.
constexpr std::array<std::array<int32_t, 7>, 1> kRowTable{{{-1, -1, -1, -1, -1, -1, -1}}};
constexpr std::array<int32_t, 1> kGroupExemptRobots{-1};
constexpr std::array<int32_t, 1> kRowExemptRobots{-1};

// -1 is refused before the search because the tables use it as padding; otherwise a missing id
// would match the empty row and the groups of two.
template <size_t N>
bool Holds(const std::array<int32_t, N>& ids, int32_t id) {
    return id != -1 && std::ranges::find(ids, id) != ids.end();
}

// The result points into `sets` itself. No id stands in two sets of the same table, so the first
// hit is the only one.
template <size_t N, size_t M>
const std::array<int32_t, N>* FindSetOf(const std::array<std::array<int32_t, N>, M>& sets, int32_t id) {
    for (const auto& set : sets) {
        if (Holds(set, id)) return &set;
    }
    return nullptr;
}

// `n` counts the first id as well: {A, B, C} with n = 3 gives first A, then B and C, and count 2.
// It must be at least 1 and no more than the size of the span.
template <size_t N>
void FillList(std::span<const int32_t, N> ids, int32_t n, ShapeChangeIdList& out) {
    out = ShapeChangeIdList{};
    out.first = ids[0];
    for (int32_t i = 1; i < n; ++i) out.ids[static_cast<size_t>(i - 1)] = ids[static_cast<size_t>(i)];
    out.count = n - 1;
}

// The set holding the id, rotated to start with it.
template <size_t N, size_t M>
bool FindRotated(const std::array<std::array<int32_t, N>, M>& sets, int32_t id, ShapeChangeIdList& out) {
    const std::array<int32_t, N>* set = FindSetOf(sets, id);
    if (set == nullptr) return false;
    ShapeChangeIdList list;
    FillList(std::span<const int32_t, N>(*set), static_cast<int32_t>(N), list);
    return RotateIdList(id, list, out);
}

// Option {id, the list's other ids, kind} appended to the array at `used`.
void AppendOption(ShapeChangeOptions& options, size_t& used, const ShapeChangeIdList& list, int32_t kind) {
    // Once the array is full, further options are dropped without notice.
    if (used >= options.size()) return;
    ShapeChangeIdList& option = options[used++];
    option = list;
    // From here on count is the option's kind and no longer a number of ids, so readers have to
    // search the whole id array.
    option.count = kind;
}

bool HasPartner(const ShapeChangeIdList& list) { return list.count > 0 && list.ids[0] != -1; }

using ListBuilder = bool (*)(int32_t, ShapeChangeIdList&);
using Classifier = int32_t (*)(int32_t);
using PairClassifier = int32_t (*)(int32_t, int32_t);

// Stands in for a builder in rows that yield no candidates; the list is left as it was.
bool NeverBuilds(int32_t, ShapeChangeIdList&) { return false; }
int32_t ClassifySecondOfPairSet1(int32_t id) { return IsSecondOfRobotIdPairSet1(id) ? 1 : 0; }
int32_t ClassifyFirstOfSet3(int32_t id) { return IsFirstOfRobotIdSet3(id) ? 1 : 0; }
int32_t ClassifyFirstOfPairSet1(int32_t id) { return IsFirstOfRobotIdPairSet1(id) ? 1 : 0; }
int32_t ClassifyFirstOfPairSet2(int32_t id) { return IsFirstOfRobotIdPairSet2(id) ? 1 : 0; }

// One way of finding candidates: the builder lists the partners of the unit's robot, and the kind
// is pairClassifier's answer if that is not zero, otherwise ValueFor. Both classifiers may be
// null; the builder may not, as it is called unchecked.
struct CandidateDescriptor {
    ListBuilder builder;
    Classifier classifier;
    PairClassifier pairClassifier;
    int32_t valueFor1;
    int32_t valueFor0;
    int32_t valueOther;

    // Without a classifier the answer counts as neither 1 nor 0 and selects valueOther.
    int32_t ValueFor(int32_t id) const {
        const int32_t c = classifier == nullptr ? -1 : classifier(id);
        return c == 1 ? valueFor1 : c == 0 ? valueFor0 : valueOther;
    }
};

// The row order sets the order of the candidates, and ListShapeChangeCandidates also reaches rows
// 1 and 2 by index, so those must keep their places. Where both values are equal, such as 3 and 3,
// the kind is the same whatever the classifier says.
constexpr std::array<CandidateDescriptor, 10> kCandidateDescriptors{{
    {GetGroupTripleOption, nullptr, ClassifyChange, 0, 0, 0},
    {GetGroupTripleOption, ClassifySecondOfPairSet1, nullptr, 17, 16, 0},
    {GetGroupPairOption, ClassifySecondOfPairSet1, nullptr, 7, 6, 0},
    {FindFormList, ClassifyFirstOfSet3, nullptr, 2, 2, 0},
    {FindPairSet1List, ClassifyFirstOfPairSet1, nullptr, 3, 3, 0},
    {FindPairSet1ReversedList, ClassifySecondOfPairSet1, nullptr, 5, 4, 0},
    {NeverBuilds, ClassifySecondOfPairSet1, nullptr, 11, 12, 0},
    {NeverBuilds, ClassifySecondOfPairSet1, nullptr, 13, 14, 0},
    {FindPairSet2List, ClassifyFirstOfPairSet2, nullptr, 15, 15, 0},
    {NeverBuilds, nullptr, nullptr, 0, 0, 0},
}};

// The unit of `list` standing for the robot id: the first main or single unit among those with it, else the first.
Coordinator* ChooseUnitFor(int32_t robotId, CoordinatorListMng& list) {
    CoordinatorListMng matches;
    if (!CoordinatorFinder(&list).CollectByRobotId(robotId, matches) || matches.IsEmpty()) return nullptr;
    Coordinator* main = PilotRelationInfo::Instance()->FindMainInList(matches);
    return main != nullptr ? main : matches.First();
}

// Duplicates are judged by unit and kind together, so one unit may stand in `out` several times
// under different kinds. A null unit is refused, which lets a caller pass ChooseUnitFor's result
// unchecked.
bool AppendCandidate(std::vector<ShapeChangeCandidate>& out, Coordinator* unit, int32_t kind) {
    if (unit == nullptr) return false;
    const bool present = std::ranges::any_of(
        out, [&](const ShapeChangeCandidate& c) { return c.unit == unit && c.kind == kind; });
    if (present) return false;
    out.push_back({unit, kind});
    return true;
}

}  // namespace

// The binary search relies on the sorted copy; kShapeChangeRobots itself is ordered by table, not
// by value.
bool IsShapeChangeRobot(int32_t robotId) {
    return robotId != -1 && std::ranges::binary_search(FillConstantRobotIdList(), robotId);
}

// The copy is sorted once, on the first call, and lives until the program ends, so the span stays
// valid.
std::span<const int32_t> FillConstantRobotIdList() {
    static const std::array<int32_t, 53> sorted = [] {
        std::array<int32_t, 53> copy = kShapeChangeRobots;
        std::ranges::sort(copy);
        return copy;
    }();
    return sorted;
}

bool IsPairedRobotIdSet1(int32_t robotId) { return FindSetOf(kPairSet1, robotId) != nullptr; }
// True for the same ids as IsPairedRobotIdSet1, since reversing a pair does not change its
// members.
bool IsPairedRobotIdSet1Reversed(int32_t robotId) { return FindSetOf(kPairSet1Reversed, robotId) != nullptr; }
bool IsFirstOfRobotIdPairSet1(int32_t robotId) {
    return robotId != -1 && std::ranges::any_of(kPairSet1, [&](const Pair& p) { return p[0] == robotId; });
}
bool IsSecondOfRobotIdPairSet1(int32_t robotId) {
    return robotId != -1 && std::ranges::any_of(kPairSet1, [&](const Pair& p) { return p[1] == robotId; });
}
bool IsPairedRobotIdSet2(int32_t robotId) { return FindSetOf(kPairSet2, robotId) != nullptr; }
bool IsFirstOfRobotIdPairSet2(int32_t robotId) {
    return robotId != -1 && std::ranges::any_of(kPairSet2, [&](const Pair& p) { return p[0] == robotId; });
}
bool IsPairedRobotIdSet3(int32_t robotId) {
    return FindSetOf(kFormTriples, robotId) != nullptr || FindSetOf(kFormPairs, robotId) != nullptr;
}
// -1 is excluded first because GetFormBase also answers -1 for an id without forms, and the
// comparison would then hold.
bool IsFirstOfRobotIdSet3(int32_t robotId) { return robotId != -1 && GetFormBase(robotId) == robotId; }
bool IsGroupMember(int32_t robotId) { return GetGroup(robotId) != nullptr; }
bool IsTripleFormMember(int32_t robotId) { return Holds(kTripleMembers, robotId); }
// Narrower than IsShapeChangeRobot: forms other than the base and second members of pair set 2
// answer false. 0x03000102, whose base is 0x03000002, is such an id.
bool HasAnyShapeChange(int32_t robotId) {
    return IsFirstOfRobotIdSet3(robotId) || IsFirstOfRobotIdPairSet2(robotId) ||
           IsFirstOfRobotIdPairSet1(robotId) || IsSecondOfRobotIdPairSet1(robotId);
}
// This answer and the three queries below are false for every id, and the queries leave their
// array unfilled.
bool HasIndirectFormChange(int32_t) { return false; }
bool QuerySeparationData13(int32_t, std::array<int32_t, 11>&) { return false; }
bool QuerySeparationData14(int32_t, std::array<int32_t, 11>&) { return false; }
bool QuerySeparationData15(int32_t, std::array<int32_t, 11>&) { return false; }

// Each form of a robot leads to its base: 0x0820050e gives 0x0820030e. An id outside both form
// tables gives -1.
int32_t GetFormBase(int32_t robotId) {
    if (const Triple* triple = FindSetOf(kFormTriples, robotId)) return (*triple)[0];
    if (const Pair* pair = FindSetOf(kFormPairs, robotId)) return (*pair)[0];
    return -1;
}
// Either member is accepted, so a first id returns itself; PairSet1SecondToFirst accepts only the
// second.
int32_t GetPairSet1First(int32_t robotId) {
    const Pair* pair = FindSetOf(kPairSet1, robotId);
    return pair == nullptr ? -1 : (*pair)[0];
}
int32_t GetPairSet1Second(int32_t robotId) {
    const Pair* pair = FindSetOf(kPairSet1, robotId);
    return pair == nullptr ? -1 : (*pair)[1];
}
int32_t PairSet1SecondToFirst(int32_t robotId) {
    return IsSecondOfRobotIdPairSet1(robotId) ? GetPairSet1First(robotId) : -1;
}
int32_t PairSet1FirstToSecond(int32_t robotId) {
    return IsFirstOfRobotIdPairSet1(robotId) ? GetPairSet1Second(robotId) : -1;
}

// `n` counts the other ids without `first` and is clamped to the room in the list. When `others`
// is null no id is copied, but count is still set.
ShapeChangeIdList* MakeIdList(int32_t n, int32_t first, const int32_t* others) {
    static ShapeChangeIdList shared;
    shared = ShapeChangeIdList{};
    shared.first = first;
    const int32_t count = std::clamp(n, 0, static_cast<int32_t>(shared.ids.size()));
    for (int32_t i = 0; others != nullptr && i < count; ++i) shared.ids[static_cast<size_t>(i)] = others[i];
    shared.count = count;
    return &shared;
}

// A hit overwrites what an earlier caller's pointer shows; a miss leaves the shared copy as it
// was.
const ShapeChangeGroup* GetGroup(int32_t robotId) {
    static ShapeChangeGroup shared;
    for (const ShapeChangeGroup& group : kGroups) {
        if (Holds(group.ids, robotId)) {
            shared = group;
            return &shared;
        }
    }
    return nullptr;
}

// Treats the first id and its partners as one ring. For 0x0820010e the triple 0x0820000e,
// 0x0820010e, 0x0820020e becomes 0x0820010e, 0x0820020e, 0x0820000e. An id that is -1 or not in
// the list gives false and leaves `out` untouched.
bool RotateIdList(int32_t robotId, const ShapeChangeIdList& list, ShapeChangeIdList& out) {
    const int32_t n = std::clamp(list.count, 0, static_cast<int32_t>(list.ids.size())) + 1;
    std::array<int32_t, 22> all{};
    all[0] = list.first;
    std::ranges::copy(list.ids, all.begin() + 1);
    const auto end = all.begin() + n;
    const auto at = robotId == -1 ? end : std::find(all.begin(), end, robotId);
    if (at == end) return false;
    std::rotate(all.begin(), at, end);
    // The result is built aside and assigned last, so `out` may be the same object as `list`.
    ShapeChangeIdList rotated;
    FillList(std::span<const int32_t, 22>(all), n, rotated);
    rotated.count = list.count;
    out = rotated;
    return true;
}

bool FindFormList(int32_t robotId, ShapeChangeIdList& out) {
    return FindRotated(kFormTriples, robotId, out) || FindRotated(kFormPairs, robotId, out);
}
bool FindPairSet1List(int32_t robotId, ShapeChangeIdList& out) { return FindRotated(kPairSet1, robotId, out); }
bool FindPairSet1ReversedList(int32_t robotId, ShapeChangeIdList& out) {
    return FindRotated(kPairSet1Reversed, robotId, out);
}
bool FindPairSet2List(int32_t robotId, ShapeChangeIdList& out) { return FindRotated(kPairSet2, robotId, out); }
bool FindRowList(int32_t robotId, ShapeChangeIdList& out) { return FindRotated(kRowTable, robotId, out); }
// `row` is written only on success.
bool FindRow(int32_t robotId, std::array<int32_t, 7>& row) {
    const std::array<int32_t, 7>* found = FindSetOf(kRowTable, robotId);
    if (found == nullptr) return false;
    row = *found;
    return true;
}

namespace {
// The size must match exactly, so a member of a group of three gets no pair option and a member of
// a group of two no triple option.
bool GetGroupOption(int32_t robotId, int32_t size, ShapeChangeIdList& out) {
    const ShapeChangeGroup* group = GetGroup(robotId);
    if (group == nullptr || group->count != size) return false;
    ShapeChangeIdList list;
    FillList(std::span<const int32_t, 3>(group->ids), size, list);
    return RotateIdList(robotId, list, out);
}
}  // namespace

bool GetGroupPairOption(int32_t robotId, ShapeChangeIdList& out) { return GetGroupOption(robotId, 2, out); }
bool GetGroupTripleOption(int32_t robotId, ShapeChangeIdList& out) { return GetGroupOption(robotId, 3, out); }
bool IsGroupExemptRobot(int32_t robotId) { return Holds(kGroupExemptRobots, robotId); }

// Old options are cleared first and new ones appended in rising order of kind. 0x23f00403 gets
// kinds 3 and 4, 0x23f00803 gets kinds 4 and 5.
bool CollectShapeChangeOptions(int32_t robotId, ShapeChangeOptions& options) {
    options.fill(ShapeChangeIdList{});
    size_t used = 0;
    ShapeChangeIdList list;
    // Kinds 1 and 2 read the row table, which holds no id.
    if (FindRowList(robotId, list) && !Holds(kRowExemptRobots, robotId)) AppendOption(options, used, list, 1);
    if (FindFormList(robotId, list)) AppendOption(options, used, list, 3);
    if (FindPairSet1List(robotId, list)) AppendOption(options, used, list, 4);
    if (const int32_t first = PairSet1SecondToFirst(robotId); first != -1) {
        AppendOption(options, used, *MakeIdList(1, robotId, &first), 5);
    }
    if (FindPairSet2List(robotId, list)) AppendOption(options, used, list, 10);
    return used > 0;
}

bool CollectShapeChangeOptionsByDescriptor(int32_t robotId, ShapeChangeOptions& options) {
    // This return comes before the clearing, so `options` keeps its old content for an id that is
    // no shape-change robot.
    if (!IsShapeChangeRobot(robotId)) return false;
    options.fill(ShapeChangeIdList{});
    struct OptionDescriptor {
        int32_t kind;
        bool (*test)(int32_t);
        ListBuilder builder;
    };
    // Kind 5 is given to both members of a pair here: 0x03800004 gets kinds 4 and 5, while
    // CollectShapeChangeOptions gives it only kind 4.
    static constexpr std::array<OptionDescriptor, 4> kDescriptors{{
        {3, IsPairedRobotIdSet3, FindFormList},
        {4, IsPairedRobotIdSet1, FindPairSet1List},
        {5, IsPairedRobotIdSet1Reversed, FindPairSet1ReversedList},
        {10, IsPairedRobotIdSet2, FindPairSet2List},
    }};
    size_t used = 0;
    ShapeChangeIdList list;
    for (const OptionDescriptor& descriptor : kDescriptors) {
        if (descriptor.test(robotId) && descriptor.builder(robotId, list) && HasPartner(list)) {
            AppendOption(options, used, list, descriptor.kind);
        }
    }
    return used > 0;
}

// Gives 16 or 17 for the two members of a pair-set-1 pair, 2 for two forms of one robot and 0
// otherwise, pair set 2 included. From 0x23f00403, the id 0x23f00803 gives 16 and 0x23f00503 gives
// 2; from 0x23f00803, the id 0x23f00403 gives 17.
int32_t ClassifyChange(int32_t a, int32_t b) {
    ShapeChangeOptions options;
    if (a == -1 || b == -1 || !CollectShapeChangeOptionsByDescriptor(a, options)) return 0;
    bool form = false;
    for (const ShapeChangeIdList& option : options) {
        // Kind 0 marks the first unused option, and the options are filled without gaps, so the
        // search can end here.
        if (option.count == 0) break;
        const auto partnersEnd = option.ids.begin() + std::min<size_t>(option.ids.size(), 21);
        const bool aToB = option.first == a && std::find(option.ids.begin(), partnersEnd, b) != partnersEnd;
        const bool bToA = option.first == b && std::find(option.ids.begin(), partnersEnd, a) != partnersEnd;
        if (aToB == bToA) continue;
        if (option.count == 5) return IsSecondOfRobotIdPairSet1(a) ? 17 : 16;
        // Only noted, because a kind-5 option comes later in the array and its answer takes
        // precedence.
        if (option.count == 3) form = true;
    }
    return form ? 2 : 0;
}

// Adds to `out` without clearing it and returns how many entries were added. For a unit with robot
// 0x03800004, an empty `out` and a unit with 0x03800104 in the list, the pair-group row gives kind
// 6, pair set 1 gives 3 and the reversed list gives 4, so that one unit is added three times.
int32_t ListShapeChangeCandidates(Coordinator* unit, std::vector<ShapeChangeCandidate>& out,
                                  CoordinatorListMng& list) {
    const int32_t a = Coordinator::GetRobotId(unit);
    if (unit == nullptr || !IsShapeChangeRobot(a) || list.IsEmpty()) return 0;
    int32_t appended = 0;
    // The row pass finds nothing: the row table holds no id.
    ShapeChangeIdList ids;
    for (const CandidateDescriptor& descriptor : kCandidateDescriptors) {
        if (!descriptor.builder(a, ids)) continue;
        std::array<int32_t, 22> all{};
        all[0] = ids.first;
        std::ranges::copy(ids.ids, all.begin() + 1);
        for (int32_t c : all) {
            if (c == -1 || c == a) continue;
            Coordinator* candidate = ChooseUnitFor(c, list);
            if (candidate == nullptr) continue;
            // Zero means the pair has no relation of its own; the row's value then applies, chosen
            // by the unit's own robot and not by the partner.
            const int32_t paired = descriptor.pairClassifier == nullptr ? 0 : descriptor.pairClassifier(a, c);
            if (AppendCandidate(out, candidate, paired != 0 ? paired : descriptor.ValueFor(a))) ++appended;
        }
    }
    const ShapeChangeGroup* shared = GetGroup(a);
    if (shared == nullptr) return appended;
    // Copied because the builders called in the loop go through GetGroup again, which writes the
    // shared storage.
    const ShapeChangeGroup group = *shared;
    for (int32_t i = 0; i < group.count; ++i) {
        const int32_t id = group.ids[static_cast<size_t>(i)];
        // An id is passed over as soon as some entry of `out` has that robot, whatever its kind;
        // entries the caller brought along count too.
        if (id == a || std::ranges::any_of(out, [&](const ShapeChangeCandidate& c) {
                return Coordinator::GetRobotId(c.unit) == id;
            })) {
            continue;
        }
        for (size_t d = 1; d <= 2; ++d) {
            const CandidateDescriptor& descriptor = kCandidateDescriptors[d];
            if (!descriptor.builder(a, ids)) continue;
            // Here the value is chosen by the partner's id, unlike in the loop above: in a group
            // of two, a partner that is the second member gives 7 and not 6.
            if (AppendCandidate(out, ChooseUnitFor(id, list), descriptor.ValueFor(id))) ++appended;
        }
    }
    return appended;
}

// `out` is replaced, not extended. The stored relation is the kind less one, so kind 16 becomes
// 15, and a unit found under several kinds has one entry for each.
bool LookUpUnitRelations(Coordinator* unit, CoordinatorListMng& list, std::vector<UnitRelation>& out) {
    out.clear();
    std::vector<ShapeChangeCandidate> candidates;
    ListShapeChangeCandidates(unit, candidates, list);
    for (const ShapeChangeCandidate& candidate : candidates) out.push_back({candidate.unit, candidate.kind - 1});
    return !out.empty();
}

}  // namespace vela::mt
