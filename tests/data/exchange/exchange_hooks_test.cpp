// The predicates kept beside the exchange service: pilot categories over a list, aboard, the element-change id
// lists and hooks, and the dialogue and encyclopedia tests.
#include <gtest/gtest.h>

#include "data/coordinator.h"
#include "data/exchange/exchange_hooks.h"
#include "data/exchange/exchange_rules.h"
#include "data/lists/unit_fixture.h"
#include "data/scenario/data_setup_by_lua.h"
#include "support/master_data_fixture.h"

namespace {

using vela::mt::Coordinator;

// Ids such as 0x9bb00013 exceed the int32_t range, so the cast keeps their bits and yields a
// negative number.
constexpr int32_t Id(uint32_t id) { return static_cast<int32_t>(id); }

TEST(ExchangeHooksTest, FirstUnitOfAPilotCategory) {
    unittest::UnitWorld world;
    Coordinator* robotOnly = world.Make(0x0dd00112, -1);
    Coordinator* other = world.Make(0x0110001A, Id(0x9ba00112u));
    Coordinator* crew = world.Make(0x15500014, Id(0x9bb00013u));
    Coordinator* crew2 = world.Make(0x15500114, Id(0x9bb00113u));
    CoordinatorListMng list;
    // An empty list gives null, so callers have to check the result.
    EXPECT_EQ(vela::mt::FindFirstUnitOfPilotCategory(0x9bb0, list), nullptr);
    unittest::Fill(list, {robotOnly, other, crew, crew2});
    // The category is the upper half of the pilot id: 0x9bb00013 gives 0x9bb0. Both crew units
    // match it, and the one earlier in the list wins. The robot id plays no part, and robotOnly is
    // passed over.
    EXPECT_EQ(vela::mt::FindFirstUnitOfPilotCategory(0x9bb0, list), crew);
    EXPECT_EQ(vela::mt::FindFirstUnitOfPilotCategory(0x9ba0, list), other);
    EXPECT_EQ(vela::mt::FindFirstUnitOfPilotCategory(0x9b90, list), nullptr);
    // A unit without pilot never matches, not even the category of -1's upper half.
    EXPECT_EQ(vela::mt::FindFirstUnitOfPilotCategory(0xffff, list), nullptr);
}

TEST(ExchangeHooksTest, AboardByTheGroupRecordsCarrierLink) {
    unittest::UnitWorld world;
    Coordinator* unit = world.Make(0x0110001A, -1);
    EXPECT_FALSE(vela::mt::IsAboard(unit));  // no group record
    EXPECT_FALSE(vela::mt::IsAboard(nullptr));
    RobotGroupRecord record{};
    unit->SetGroupRecord(&record);
    // Only -1 among these links means not aboard; link 0 is a real carrier, so a plain test for
    // non-zero would be wrong.
    for (const auto& [link, aboard] : {std::pair{-1, false}, std::pair{0, true}, std::pair{5, true}}) {
        record.carrierLink = static_cast<int16_t>(link);
        EXPECT_EQ(vela::mt::IsAboard(unit), aboard) << link;
    }
}

TEST(ExchangeHooksTest, TheElementChangeListsAndHooksRefuseEverything) {
    // The lists are not empty but hold the single id -1. The lookup further down still refuses -1,
    // so a unit without a pilot cannot match through that entry.
    for (int32_t list = 0; list < vela::mt::kElementChangeIdListCount; ++list) {
        const auto ids = vela::mt::GetElementChangeIdList(list);
        ASSERT_EQ(ids.size(), 1u);
        EXPECT_EQ(ids[0], -1);
    }
    // An index past the last list or below zero yields an empty span instead of reading outside
    // the table.
    EXPECT_TRUE(vela::mt::GetElementChangeIdList(3).empty());
    EXPECT_TRUE(vela::mt::GetElementChangeIdList(-1).empty());
    for (int32_t id : {-1, 0, 0x0110001A, Id(0x9b900311u)}) EXPECT_FALSE(vela::mt::IsInElementChangeIdLists(id));
    unittest::UnitWorld world;
    Coordinator* unit = world.Make(0x0110001A, Id(0x8010001Au));
    // The unit is given a pilot here, so the false result does not come from a missing one.
    EXPECT_FALSE(vela::mt::AlwaysFalseAfterPilotCheck(unit));
    EXPECT_FALSE(vela::mt::OwnerChangeHook(unit));
}

TEST(ExchangeHooksTest, SpeakerNameAndEncyclopediaTests) {
    // A null command counts as lacking a speaker name, the same answer as for an unsuitable kind.
    EXPECT_TRUE(vela::mt::CommandLacksSpeakerName(nullptr));
    // Kinds 0, 3 and 14 can have a name, while -1, 15 and 126 lack one even with no flags set. For
    // an accepted kind, either 0x200 or 0x400 is enough to take the name away: 14 with 0x100 keeps
    // it, 14 with 0x200 does not.
    const struct {
        int64_t kind;
        int64_t flags;
        bool lacks;
    } cases[] = {
        {0, 0, false},      {14, 0x100, false}, {14, 0x200, true}, {3, 0x400, true},
        {3, 0x600, true},   {15, 0, true},      {126, 0, true},    {-1, 0, true},
    };
    for (const auto& c : cases) {
        vela::mt::ScriptCommandRecord command;
        command.kind = c.kind;
        command.value3.number = c.flags;
        EXPECT_EQ(vela::mt::CommandLacksSpeakerName(&command), c.lacks) << c.kind << " " << c.flags;
    }
    testsupport::ResetMasterData();
    EXPECT_FALSE(vela::mt::IsPilotInEncyclopedia(Id(0x8010001Au))) << "no encyclopedia tables";
    // Loading one pilot separates the two reasons for a refusal: before this the tables are
    // absent, afterwards 0x8010011A is refused because it is not listed.
    testsupport::LoadEncyclopediaIndexes({{Id(0x8010001Au), 4}}, {{1, 0}});
    EXPECT_FALSE(vela::mt::IsPilotInEncyclopedia(-1));
    EXPECT_TRUE(vela::mt::IsPilotInEncyclopedia(Id(0x8010001Au)));
    EXPECT_FALSE(vela::mt::IsPilotInEncyclopedia(Id(0x8010011Au)));
    // Drops the loaded index again, since master data is shared with the tests that run later.
    testsupport::ResetMasterData();
}

}  // namespace
