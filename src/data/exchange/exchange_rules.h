// The fixed exchange rules of the intermission: which pilot in which robot, exchanged with which robot, moves
// further pilots and robots, and the id-category tests the exchange service decides by. An id's category is its
// upper 16 bits.
#pragma once
#include <array>
#include <cstdint>

class CoordinatorListMng;

namespace vela::mt {

class Coordinator;
struct ChangeRecord;

// What a rule moves on one side: pilot and robot, a partner pilot, the second partner of the backward case and
// the follow-up robot of the forward case (-1 none), and a zero field.
struct ExchangeDescriptor {
    int32_t pilotId;
    int32_t robotId;
    int32_t partnerPilotId;
    int32_t secondPartnerPilotId;
    int32_t followUpRobotId;
    int32_t zero;
};
static_assert(sizeof(ExchangeDescriptor) == 24);

// A rule applies to units A and B when A has the pilot and robot A and B has robot B.
struct ExchangeRule {
    int32_t pilotId;
    int32_t robotA;
    int32_t robotB;
    const ExchangeDescriptor* first;
    const ExchangeDescriptor* second;
};

inline constexpr int kExchangeRuleCount = 24;
// The rule table; entries 14, 15, 20 and 21 are copies of entries 8 and 9.
const std::array<const ExchangeRule*, kExchangeRuleCount>& GetExchangeRuleTable();
// The descriptor pair of the two special pilots.
const ExchangeDescriptor& GetSpecialExchangeDescriptor(int index);

bool IsIdOfCategory(int32_t id, uint32_t category);
// The first unit of the list whose pilot id is of the category; null for none or an empty list.
Coordinator* FindFirstUnitOfPilotCategory(uint32_t category, CoordinatorListMng& list);
// A's or B's pilot is of category 0x9b90 or 0x9ba0.
bool IsRulePilotPair(const Coordinator* a, const Coordinator* b);
// A's pilot (B's when A has none) is one of the two special pilots.
bool IsSpecialPilotPair(const Coordinator* a, const Coordinator* b);
// The first rule matching A's pilot, A's robot and B's robot; null when any of them is -1.
const ExchangeRule* FindExchangeRule(const Coordinator* a, const Coordinator* b);
// A kind-3 request whose pilot is of category 0x9b90 and whose robot is of category 0x0dd0 or 0x1560.
bool IsRuleRequestOfCategory(const ChangeRecord& request);
// A member of pair set 1 that is in no shape-change group.
bool IsUngroupedPairSet1Robot(int32_t robotId);

}  // namespace vela::mt

namespace rask::mt::spec_impl::util {

// A unit test: the unit has a pilot whose id is of the category.
class FindPilotIdMatchCategoryId {
public:
    explicit FindPilotIdMatchCategoryId(uint32_t category) : category_(category) {}
    virtual ~FindPilotIdMatchCategoryId() = default;
    virtual bool operator()(const vela::mt::Coordinator* unit) const;

private:
    uint32_t category_;
};

}  // namespace rask::mt::spec_impl::util
