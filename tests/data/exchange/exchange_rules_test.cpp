/*
 * Checks how exchange rules are looked up for two units and how pilot ids are sorted into
 * categories. The lookup takes the pilot from the first unit and the robot from the second, and
 * returns a pointer into the rule table, so tests compare rules by address. Units are built on the
 * stack from bare definitions, without master data.
 */
#include <gtest/gtest.h>

#include "data/coordinator.h"
#include "data/exchange/exchange_rules.h"
#include "data/records/master_rows.h"
#include "data/roster/change_record.h"

namespace {

using vela::mt::Coordinator;

// Pilot ids with the top bit set do not fit int32_t as literals; the cast keeps the bit pattern.
constexpr int32_t RulesId(uint32_t id) { return static_cast<int32_t>(id); }

// A unit over its own definitions; -1 leaves the part out.
struct TestUnit {
    // The definitions are declared before the objects that point at them, and the unit points at
    // its sibling members. A copied TestUnit would still point into the original, so keep each one
    // in place.
    PilotDefinition pilotDefinition{};
    RobotDefinition robotDefinition{};
    PilotObject pilot{&pilotDefinition, nullptr};
    RobotObject robot{&robotDefinition, nullptr, nullptr};
    Coordinator unit;

    TestUnit(int32_t pilotId, int32_t robotId) {
        pilotDefinition.pilotId = pilotId;
        robotDefinition.robotId = robotId;
        // A part left out is a null pointer, not an object with id -1; the definition still
        // carries the -1 but nothing reaches it.
        unit.pilot = pilotId != -1 ? &pilot : nullptr;
        unit.robot = robotId != -1 ? &robot : nullptr;
    }
};

TEST(ExchangeRulesTest, TheStartUpCopiesStandBesideTheConstantRules) {
    const auto& table = vela::mt::GetExchangeRuleTable();
    for (const vela::mt::ExchangeRule* rule : table) ASSERT_NE(rule, nullptr);
    // Entries 14 and 20 are the same object as entry 8, and 15 and 21 the same as 9, so a match on
    // these rules is reported under one address.
    EXPECT_EQ(table[14], table[8]);
    EXPECT_EQ(table[15], table[9]);
    EXPECT_EQ(table[20], table[8]);
    EXPECT_EQ(table[21], table[9]);
    // A couple shares one descriptor pair.
    EXPECT_EQ(table[22]->first, table[23]->first);
    EXPECT_EQ(table[22]->second->secondPartnerPilotId, RulesId(0x9bb00013u));
}

TEST(ExchangeRulesTest, TheFirstMatchingRuleAndNoneWithoutAPilot) {
    TestUnit forward(RulesId(0x9b900311u), 0x15600014);
    TestUnit partner(RulesId(0x9ba00112u), 0x0dd00112);
    const vela::mt::ExchangeRule* rule = vela::mt::FindExchangeRule(&forward.unit, &partner.unit);
    ASSERT_NE(rule, nullptr);
    // The first unit's robot is the rule's second descriptor and the partner's robot its first, so
    // the order of the descriptors does not follow the order of the arguments.
    EXPECT_EQ(rule, vela::mt::GetExchangeRuleTable()[8]);
    EXPECT_EQ(rule->first->robotId, 0x0dd00112);
    EXPECT_EQ(rule->second->robotId, 0x15600014);

    TestUnit backward(RulesId(0x9ba00112u), 0x0dd00112);
    TestUnit robot(-1, 0x15500214);
    EXPECT_EQ(vela::mt::FindExchangeRule(&backward.unit, &robot.unit), vela::mt::GetExchangeRuleTable()[13]);

    // A robot that a rule names, but no pilot.
    TestUnit pilotless(-1, 0x15600014);
    // The partner has a pilot, but only the first unit's pilot counts for the lookup.
    EXPECT_EQ(vela::mt::FindExchangeRule(&pilotless.unit, &partner.unit), nullptr);
    EXPECT_EQ(vela::mt::FindExchangeRule(&forward.unit, &robot.unit), vela::mt::GetExchangeRuleTable()[17]);
    TestUnit plain(-1, 0x0110001A);
    EXPECT_EQ(vela::mt::FindExchangeRule(&forward.unit, &plain.unit), nullptr);  // no rule for that robot
    EXPECT_EQ(vela::mt::FindExchangeRule(&forward.unit, nullptr), nullptr);
}

TEST(ExchangeRulesTest, CategoryPredicates) {
    // Only the upper 16 bits are compared: 0x9b900311 gives 0x9b90 and matches, 0x9b910311 gives
    // 0x9b91 and does not.
    EXPECT_TRUE(vela::mt::IsIdOfCategory(RulesId(0x9b900311u), 0x9b90));
    EXPECT_FALSE(vela::mt::IsIdOfCategory(RulesId(0x9b910311u), 0x9b90));
    EXPECT_FALSE(vela::mt::IsIdOfCategory(-1, 0x9b90));

    TestUnit rulePilot(RulesId(0x9ba00112u), -1);
    TestUnit other(RulesId(0x80010000u), 0x0110001A);
    TestUnit none(-1, 0x0110001A);
    TestUnit special(RulesId(0x99d00317u), -1);
    EXPECT_TRUE(vela::mt::IsRulePilotPair(&other.unit, &rulePilot.unit));
    EXPECT_FALSE(vela::mt::IsRulePilotPair(&other.unit, &none.unit));
    EXPECT_TRUE(vela::mt::IsSpecialPilotPair(&none.unit, &special.unit));  // A has no pilot: B's decides
    // Here A has an ordinary pilot, which settles the answer; B's special pilot is not consulted.
    EXPECT_FALSE(vela::mt::IsSpecialPilotPair(&other.unit, &special.unit));

    struct Case {
        int16_t kind;
        int32_t pilotId;
        int32_t robotId;
        bool expected;
    };
    // Kind, pilot and robot must all fit. Starting from the accepted first row, a different robot,
    // a different pilot or kind 4 is each enough for a refusal.
    const Case cases[] = {
        {3, RulesId(0x9b900311u), 0x0dd00112, true},
        {3, RulesId(0x9b900311u), 0x15600014, true},
        {3, RulesId(0x9b900311u), 0x15500114, false},
        {3, RulesId(0x9ba00112u), 0x0dd00112, false},
        {4, RulesId(0x9b900311u), 0x0dd00112, false},
    };
    for (const Case& c : cases) {
        vela::mt::ChangeRecord request;
        request.kind = c.kind;
        request.pilotId = c.pilotId;
        request.robotId = c.robotId;
        EXPECT_EQ(vela::mt::IsRuleRequestOfCategory(request), c.expected) << std::hex << c.pilotId << " " << c.robotId;
    }
}

}  // namespace
