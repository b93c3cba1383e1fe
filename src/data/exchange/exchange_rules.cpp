/*
 * Holds the exchange rules as constant data and answers lookups and id tests on it. A table of 24
 * pointers is built on first use from 20 distinct rules, and each rule points to a pair of
 * descriptors that say what moves. FindExchangeRule walks that table in order and returns a
 * pointer into the constant rules, so callers never own or free a result. The category tests
 * compare only the upper half of an id, while the rules and the special pilots need the whole id
 * to match.
 */
#include "data/exchange/exchange_rules.h"

#include "data/coordinator.h"
#include "data/forms/shape_change_catalogue.h"
#include "data/lists/unit_list_mng.h"
#include "data/roster/change_record.h"

namespace vela::mt {

namespace {

// Ids such as 0x9b900211 do not fit a positive int32_t, and the braces of the tables below would
// reject the narrowing. The cast keeps the bit pattern, so casting back to uint32_t gives the same
// id.
constexpr int32_t Id(uint32_t id) { return static_cast<int32_t>(id); }

constexpr uint32_t kRulePilotCategoryA = 0x9b90;
constexpr uint32_t kRulePilotCategoryB = 0x9ba0;
constexpr int32_t kSpecialPilotA = Id(0x99d00116u);
constexpr int32_t kSpecialPilotB = Id(0x99d00317u);

// Descriptor pairs 1 to 10 (descriptor 1, descriptor 2).
constexpr ExchangeDescriptor kDescriptors[10][2] = {
    {{Id(0x9b900211u), 0x0dd00112, Id(0x9ba00012u), -1, -1, 0},
     {Id(0x9ba00012u), 0x19900011, Id(0x9b900211u), Id(0x9bb00013u), -1, 0}},
    {{Id(0x9b900311u), 0x0dd00012, Id(0x9ba00112u), -1, -1, 0},
     {Id(0x9ba00112u), 0x15500114, Id(0x9b900311u), Id(0x9bb00013u), -1, 0}},
    {{Id(0x9b900311u), 0x0dd00012, Id(0x9ba00112u), -1, -1, 0},
     {Id(0x9ba00112u), 0x15500214, Id(0x9b900311u), Id(0x9bb00013u), -1, 0}},
    {{Id(0x9b900311u), 0x0dd00112, Id(0x9ba00112u), -1, -1, 0},
     {Id(0x9ba00112u), 0x15500114, Id(0x9b900311u), Id(0x9bb00013u), -1, 0}},
    {{Id(0x9b900311u), 0x0dd00112, Id(0x9ba00112u), -1, -1, 0},
     {Id(0x9ba00112u), 0x15600014, Id(0x9b900311u), -1, -1, 0}},
    {{Id(0x9b900311u), 0x15600014, -1, -1, -1, 0},
     {Id(0x9b900311u), 0x15500114, -1, Id(0x9bb00013u), -1, 0}},
    {{Id(0x9b900311u), 0x0dd00112, Id(0x9ba00112u), -1, -1, 0},
     {Id(0x9ba00112u), 0x15500214, Id(0x9b900311u), Id(0x9bb00013u), -1, 0}},
    {{Id(0x9b900311u), 0x15600014, -1, -1, -1, 0},
     {Id(0x9b900311u), 0x15500214, -1, Id(0x9bb00013u), -1, 0}},
    {{Id(0x9b900311u), 0x0dd00112, Id(0x9ba00112u), -1, -1, 0},
     {Id(0x9ba00112u), 0x15500014, Id(0x9b900311u), Id(0x9bb00013u), -1, 0}},
    {{Id(0x9b900311u), 0x15600014, -1, -1, -1, 0},
     {Id(0x9b900311u), 0x15500014, -1, Id(0x9bb00013u), -1, 0}},
};

// Each entry names the other's pilot as its partner. No rule in the table points here; the pair is
// reached by index alone.
constexpr ExchangeDescriptor kSpecialDescriptors[2] = {
    {kSpecialPilotB, 0x0c200416, kSpecialPilotA, -1, 0x32a00016, 0},
    {kSpecialPilotA, 0x15d00017, kSpecialPilotB, Id(0x9ab00117u), -1, 0},
};

// The pair number counts from 1, so pair 1 is kDescriptors[0]. Both rules of a mirrored couple get
// the same pair in the same order, so `first` is not always the side of unit A. For pilot
// 0x9b900211 the first descriptor carries A's pilot, for pilot 0x9ba00012 the second does.
constexpr ExchangeRule Rule(uint32_t pilot, int32_t robotA, int32_t robotB, int pair) {
    return {Id(pilot), robotA, robotB, &kDescriptors[pair - 1][0], &kDescriptors[pair - 1][1]};
}

// The constant rules, by table entry; entries 14, 15, 20 and 21 are filled at start-up.
constexpr ExchangeRule kRules[] = {
    Rule(0x9b900211u, 0x19900011, 0x0dd00112, 1), Rule(0x9ba00012u, 0x0dd00112, 0x19900011, 1),
    Rule(0x9b900311u, 0x15500114, 0x0dd00012, 2), Rule(0x9ba00112u, 0x0dd00012, 0x15500114, 2),
    Rule(0x9b900311u, 0x15500214, 0x0dd00012, 3), Rule(0x9ba00112u, 0x0dd00012, 0x15500214, 3),
    Rule(0x9b900311u, 0x15500114, 0x0dd00112, 4), Rule(0x9ba00112u, 0x0dd00112, 0x15500114, 4),
    Rule(0x9b900311u, 0x15600014, 0x0dd00112, 5), Rule(0x9ba00112u, 0x0dd00112, 0x15600014, 5),
    Rule(0x9b900311u, 0x15500114, 0x15600014, 6), Rule(0x9b900311u, 0x15600014, 0x15500114, 6),
    Rule(0x9b900311u, 0x15500214, 0x0dd00112, 7), Rule(0x9ba00112u, 0x0dd00112, 0x15500214, 7),
    Rule(0x9b900311u, 0x15500214, 0x15600014, 8), Rule(0x9b900311u, 0x15600014, 0x15500214, 8),
    Rule(0x9b900311u, 0x15500014, 0x0dd00112, 9), Rule(0x9ba00112u, 0x0dd00112, 0x15500014, 9),
    Rule(0x9b900311u, 0x15500014, 0x15600014, 10), Rule(0x9b900311u, 0x15600014, 0x15500014, 10),
};
// Table entry -> index into kRules; -1 for the entries copied at start-up.
constexpr int kRuleOfEntry[kExchangeRuleCount] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                  12, 13, -1, -1, 14, 15, 16, 17, -1, -1, 18, 19};
// The start-up copies: {entry, entry copied}.
constexpr int kCopiedEntries[4][2] = {{14, 8}, {15, 9}, {20, 8}, {21, 9}};

std::array<const ExchangeRule*, kExchangeRuleCount> BuildTable() {
    std::array<const ExchangeRule*, kExchangeRuleCount> table{};
    for (int i = 0; i < kExchangeRuleCount; ++i) {
        // Table entry and rule index part ways after entry 13: entry 16 takes kRules[14]. Entries
        // marked -1 stay null until the copies below.
        table[i] = kRuleOfEntry[i] >= 0 ? &kRules[kRuleOfEntry[i]] : nullptr;
    }
    // Runs after the loop above because it copies pointers that the loop has set. Entry 14 then
    // holds the same pointer as entry 8, so a search from the front stops at 8 and gives the same
    // rule either way.
    for (const auto& copy : kCopiedEntries) table[copy[0]] = table[copy[1]];
    return table;
}

bool PilotOfCategory(const Coordinator* unit, uint32_t category) {
    return IsIdOfCategory(Coordinator::GetPilotId(unit), category);
}

}  // namespace

const std::array<const ExchangeRule*, kExchangeRuleCount>& GetExchangeRuleTable() {
    // Built once, on the first call; the returned reference stays valid for the rest of the
    // program.
    static const std::array<const ExchangeRule*, kExchangeRuleCount> table = BuildTable();
    return table;
}

// Any index other than 0 gives the second descriptor, so no value reads outside the array.
const ExchangeDescriptor& GetSpecialExchangeDescriptor(int index) { return kSpecialDescriptors[index == 0 ? 0 : 1]; }

bool IsIdOfCategory(int32_t id, uint32_t category) {
    // For 0x9b900211 the mask leaves 0x9b900000, which equals 0x9b90 shifted up by 16. The id -1
    // counts as category 0xFFFF, so callers that could pass that category have to exclude -1
    // themselves.
    return (static_cast<uint32_t>(id) & 0xFFFF0000u) == category << 16;
}

Coordinator* FindFirstUnitOfPilotCategory(uint32_t category, CoordinatorListMng& list) {
    const rask::mt::spec_impl::util::FindPilotIdMatchCategoryId matches(category);
    ListCoordIterator it(&list);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (matches(unit)) return unit;
    }
    return nullptr;
}

// One matching unit is enough, and both units may be of the same category.
bool IsRulePilotPair(const Coordinator* a, const Coordinator* b) {
    return PilotOfCategory(a, kRulePilotCategoryA) || PilotOfCategory(b, kRulePilotCategoryA) ||
           PilotOfCategory(a, kRulePilotCategoryB) || PilotOfCategory(b, kRulePilotCategoryB);
}

// B counts only when A has no pilot: an ordinary pilot in A gives false even if B carries a
// special one.
bool IsSpecialPilotPair(const Coordinator* a, const Coordinator* b) {
    int32_t pilotId = Coordinator::GetPilotId(a);
    if (pilotId == -1) pilotId = Coordinator::GetPilotId(b);
    return pilotId == kSpecialPilotA || pilotId == kSpecialPilotB;
}

// The order of the units matters, and B's pilot is not looked at. Pilot 0x9b900211 in 0x19900011
// against a B in 0x0dd00112 finds entry 0. With the units swapped, the pilot now in A must be
// 0x9ba00012 to find entry 1, which uses the same descriptor pair.
const ExchangeRule* FindExchangeRule(const Coordinator* a, const Coordinator* b) {
    const int32_t pilotId = Coordinator::GetPilotId(a);
    const int32_t robotA = Coordinator::GetRobotId(a);
    const int32_t robotB = Coordinator::GetRobotId(b);
    if (pilotId == -1 || robotA == -1 || robotB == -1) return nullptr;
    for (const ExchangeRule* rule : GetExchangeRuleTable()) {
        if (rule == nullptr || rule->pilotId == -1 || rule->robotA == -1 || rule->robotB == -1) continue;
        if (rule->pilotId == pilotId && rule->robotA == robotA && rule->robotB == robotB) return rule;
    }
    return nullptr;
}

bool IsRuleRequestOfCategory(const ChangeRecord& request) {
    return request.kind == 3 && IsIdOfCategory(request.pilotId, kRulePilotCategoryA) &&
           (IsIdOfCategory(request.robotId, 0x0dd0) || IsIdOfCategory(request.robotId, 0x1560));
}

bool IsUngroupedPairSet1Robot(int32_t robotId) { return IsPairedRobotIdSet1(robotId) && !IsGroupMember(robotId); }

}  // namespace vela::mt

namespace rask::mt::spec_impl::util {

// Without the -1 test a unit with no pilot would match category 0xFFFF.
bool FindPilotIdMatchCategoryId::operator()(const vela::mt::Coordinator* unit) const {
    const int32_t pilotId = vela::mt::Coordinator::GetPilotId(unit);
    return pilotId != -1 && vela::mt::IsIdOfCategory(pilotId, category_);
}

}  // namespace rask::mt::spec_impl::util
