// The battle-message choice: one table of entries against a fight of the hero (player side) and a foe, each case
// naming the entry's conditions and the number chosen; then the override entry and the table read from a stage's Lua.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "rules/script_rules/name_lookups.h"
#include "script/battleev/battle_event_commands.h"
#include "script/battleev/battle_messages.h"
#include "script/flow/event_flags.h"
#include "script/flow/local_flags.h"
#include "support/fake_battle.h"
#include "script/positions/cursor_positions.h"
#include "support/world_fixture.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr int32_t kMessHeroPilot = contentkit::kDemoFirstPilotId;
constexpr int32_t kMessFoePilot = contentkit::kDemoRaiderPilotId;
constexpr int32_t kMessFoeRobot = contentkit::kDemoFixedRobotId;
constexpr int32_t kUnsetFlag = 1100;  // a game flag the cases set and clear
constexpr int32_t kChosenSetFlag = 1101;

// The robot ids, condition flags, events and flag to set keep their defaults, so an unchanged
// entry depends on the two pilots and on its number not having been shown. The cases then change
// one or two fields and can put the result down to them.
BattleMessageEntry Entry(int32_t number) {
    BattleMessageEntry entry;
    entry.number = number;
    entry.firstPilotId = kMessHeroPilot;
    entry.secondPilotId = kMessFoePilot;
    return entry;
}

// A unit with a robot id the demo data does not hold (the override's robot).
struct HandMadeUnit {
    PilotDefinition pilotDefinition{};
    RobotDefinition robotDefinition{};
    PilotData pilotData{};
    RobotData robotData{};
    PilotObject pilot{};
    RobotObject robot{};
    // This holds pointers to the pilot and robot members above, and those point at the definitions
    // and data. A copied or moved object would still point into the old one, so it is built in
    // place and has to outlive any squad slot that holds the unit.
    Coordinator unit;

    explicit HandMadeUnit(int32_t robotId) {
        pilotDefinition.pilotId = -1;
        robotDefinition.robotId = robotId;
        pilot = PilotObject{&pilotDefinition, &pilotData};
        robot = RobotObject{&robotDefinition, &robotData, nullptr};
        unit.pilot = &pilot;
        unit.robot = &robot;
    }
};

class BattleMessagesTest : public ::testing::Test {
protected:
    // The usual fight puts the hero on side 0 against the foe on side 8, which lies outside the
    // player sides 0 to 3. Tests that need another pairing change the side or call the fake battle
    // again.
    void SetUp() override {
        hero_ = world_.MakeUnit(contentkit::kDemoFirstRobotId, kMessHeroPilot);
        foe_ = world_.MakeUnit(kMessFoeRobot, kMessFoePilot);
        ASSERT_NE(hero_, nullptr);
        ASSERT_NE(foe_, nullptr);
        heroSquad_ = Squad(hero_, 1, 1, 0);
        foeSquad_ = Squad(foe_, 5, 40, 8);
        battle_.SetPair(heroSquad_, foeSquad_);
    }
    // Game flags, the local block and the override are global and outlive the fixture. Without
    // this a flag set by one test would satisfy or block conditions in the next.
    void TearDown() override {
        ClearLocalBlock();
        for (int32_t flag : {kUnsetFlag, kChosenSetFlag, kBattleMessageOverrideFlag}) GameFlagClear(flag);
        ClearBattleMessageOverride();
    }
    TagDun* Squad(Coordinator* unit, int32_t kind, int32_t number, int32_t side) {
        TagDun* tag = world_.PutInSquad(unit, kind, number);
        EXPECT_NE(tag, nullptr);
        tag->State().side = static_cast<uint8_t>(side);
        return tag;
    }
    // The number chosen over the entries (-1 none), checking that the result and the remembered choice agree.
    int32_t Choose(const std::vector<BattleMessageEntry>& entries) {
        // The return value tells only whether an entry was found. Its number is kept globally, and
        // a failed choice has to put that back to -1, otherwise the number of an earlier call
        // would be read here.
        const bool chosen = ChooseBattleMessage(CurrentBattleEventSource(), entries);
        EXPECT_EQ(chosen, GetChosenBattleMessage() != -1);
        return GetChosenBattleMessage();
    }

    testsupport::World world_;
    FakeBattle battle_;
    Coordinator* hero_ = nullptr;
    Coordinator* foe_ = nullptr;
    TagDun* heroSquad_ = nullptr;
    TagDun* foeSquad_ = nullptr;
};

TEST_F(BattleMessagesTest, TheFirstEntryWhoseConditionsAllHoldIsChosen) {
    struct Case {
        const char* what;
        // This is a plain function pointer, so the lambdas in the table cannot capture anything.
        // They reach flags and events through the global functions and the entries through the
        // argument.
        void (*prepare)(std::vector<BattleMessageEntry>& entries);
        int32_t expected;
    };
    const Case cases[] = {
        {"both fighters take part", [](auto&) {}, 5},
        {"a flag condition fails",
         [](auto& e) {
             // The loop has cleared flag 1100, so it reads 0 against the wanted 1 and the entry
             // fails. Using slot 3, and slot 7 in the next case, shows that the conditions are
             // checked beyond the first slot.
             e[0].conditionFlags[3] = kUnsetFlag;
             e[0].conditionValues[3] = 1;
         },
         -1},
        {"a flag condition holds",
         [](auto& e) {
             GameFlagSet(kUnsetFlag);
             e[0].conditionFlags[7] = kUnsetFlag;
             e[0].conditionValues[7] = 1;
         },
         5},
        {"a flag outside the game flags always holds",
         [](auto& e) {
             // An unknown condition flag is passed over, while an out-of-range flag to set, as in
             // the last case, rules the whole entry out.
             e[0].conditionFlags[0] = 2000;
             e[0].conditionValues[0] = 1;
         },
         5},
        {"shown before: the next entry",
         [](auto& e) {
             // The shown flag is found by adding the entry's number to the base, so this hides
             // entry 5 and leaves entry 6 as the first one that holds.
             SetLocalFlag(kBattleMessageShownFlagBase + 5, true);
             e.push_back(Entry(6));
         },
         6},
        {"its event must not have started",
         [](auto& e) {
             MarkEventStarted(12);
             e[0].eventNotStarted = 12;
         },
         -1},
        {"its event must have started", [](auto& e) { e[0].eventStarted = 13; }, -1},
        {"its event has started",
         [](auto& e) {
             MarkEventStarted(13);
             e[0].eventStarted = 13;
         },
         5},
        {"a fighter outside the battle", [](auto& e) { e[0].secondPilotId = contentkit::kDemoPairPilotId; }, -1},
        {"the foe's robot with any pilot",
         [](auto& e) {
             // A pilot id of -1 leaves the pilot open, and the robot id alone then has to match a
             // fighter.
             e[0].secondPilotId = -1;
             e[0].secondRobotId = kMessFoeRobot;
         },
         5},
        {"any fighters at all",
         [](auto& e) {
             e[0].firstPilotId = -1;
             e[0].secondPilotId = -1;
         },
         5},
        {"a number whose shown flag lies past the local flags", [](auto& e) { e[0].number = 900; }, -1},
        {"an event number out of range", [](auto& e) { e[0].eventNotStarted = 300; }, -1},
        {"a game flag to set out of range",
         [](auto& e) {
             e[0].setFlag = 1200;
             e[0].setValue = 1;
         },
         -1},
    };
    for (const Case& c : cases) {
        // Shown marks and started events live in the local block. If it were not cleared, the mark
        // put on number 5 by one case would turn the later cases that expect 5 into -1.
        ClearLocalBlock();
        GameFlagClear(kUnsetFlag);
        std::vector<BattleMessageEntry> entries{Entry(5)};
        c.prepare(entries);
        EXPECT_EQ(Choose(entries), c.expected) << c.what;
    }
}

TEST_F(BattleMessagesTest, TheChosenEntrySetsItsFlagAndAnOutOfRangeOneSetsNothing) {
    BattleMessageEntry entry = Entry(5);
    entry.setFlag = kChosenSetFlag;
    entry.setValue = 1;
    EXPECT_EQ(Choose({entry}), 5);
    EXPECT_EQ(GameFlagGet(kChosenSetFlag), 1);
    // The flag goes back to 0 so that a write by the second choice would show. Event 400 is out of
    // range, which rejects the entry before its set flag is applied.
    GameFlagClear(kChosenSetFlag);
    entry.eventStarted = 400;
    EXPECT_EQ(Choose({entry}), -1);
    EXPECT_EQ(GameFlagGet(kChosenSetFlag), 0);
    EXPECT_EQ(GetBattleMessageOverride().ids[3], -1);
}

TEST_F(BattleMessagesTest, NoMessageBetweenTwoPlayerSquadsOrOnlyOwnGroupMapTargets) {
    // With both pilots open the entry fits any fight, so a result of -1 below can come only from
    // the sides of the squads. The lambda is called on the spot to fill the const vector.
    const std::vector<BattleMessageEntry> anyone{[] {
        BattleMessageEntry entry = Entry(7);
        entry.firstPilotId = -1;
        entry.secondPilotId = -1;
        return entry;
    }()};
    // Side 2 is within 0 to 3, so both squads of the pair now count as the player's and no entry
    // is looked for, even one that fits anyone.
    foeSquad_->State().side = 2;
    EXPECT_EQ(Choose(anyone), -1) << "two player squads";
    foeSquad_->State().side = 8;
    EXPECT_EQ(Choose(anyone), 7);
    // Map weapons: the hero's side group is 0 (sides 0 to 3).
    Coordinator* ally = world_.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoPairPilotId);
    TagDun* allySquad = Squad(ally, 1, 2, 3);
    battle_.SetMapWeapon(heroSquad_, {allySquad});
    EXPECT_EQ(Choose(anyone), -1) << "only a squad of the attacker's own side group";
    // One target outside the attacker's side group is enough. If targets counted as player squads,
    // the hero and the ally would make two and this would give -1. The repeated 7 also shows that
    // choosing an entry does not mark it as shown.
    battle_.SetMapWeapon(heroSquad_, {allySquad, foeSquad_});
    EXPECT_EQ(Choose(anyone), 7) << "the targets are not counted as player squads";
    battle_.SetMapWeapon(heroSquad_, {foeSquad_});
    EXPECT_EQ(Choose(anyone), 7);
}

TEST_F(BattleMessagesTest, TheOverrideEntrySetsTheFourIdsAndGameFlag57UntilCleared) {
    HandMadeUnit special(kBattleMessageOverrideRobot);
    // The squad is taken from the registry by hand because its unit is the local one above and not
    // one made by the world.
    TagDun* squad = rask::mt::FindOrCreateTag(5, 41);
    ASSERT_NE(squad, nullptr);
    ASSERT_TRUE(squad->SetSlotUnit(&special.unit));
    squad->State().side = 8;
    rask::mt::RegisterTagInPlay(squad);
    BattleMessageEntry entry = Entry(9);
    entry.secondPilotId = -1;
    entry.secondRobotId = kBattleMessageOverrideRobot;
    // The squad is already registered in play here, but the battle still pairs the hero with the
    // foe. The entry needs its robot among the fighters, so being on the map is not enough.
    EXPECT_EQ(Choose({entry}), -1) << "the robot does not take part";
    EXPECT_EQ(GameFlagGet(kBattleMessageOverrideFlag), 0);
    battle_.SetPair(heroSquad_, squad);
    EXPECT_EQ(Choose({entry}), 9);
    // The first two ids are above the largest int32_t and become negative in the cast, so they
    // have to be compared as signed values. The fourth fits as it is.
    const std::array<int32_t, 4> expected{static_cast<int32_t>(0xC9401A1Au), static_cast<int32_t>(0xC940001Au), -1,
                                          0x3270021A};
    EXPECT_EQ(GetBattleMessageOverride().ids, expected);
    EXPECT_EQ(GameFlagGet(kBattleMessageOverrideFlag), 1);
    // Meanwhile the cursor lookups for either of the override's two pilots show the squad of its robot.
    squad->SetMapXY(12, 3);
    CursorLookup lookup;
    // The unit's own pilot id is -1, so this id matches no pilot in the squad. The cell 12, 3 can
    // be reached only through the override, which leads to the squad of the robot.
    ASSERT_TRUE(FindPilotCursorCellIn(nullptr, static_cast<int32_t>(0xC940001Au), lookup));
    EXPECT_EQ(std::pair(lookup.x, lookup.y), std::pair(12, 3));
    EXPECT_TRUE(lookup.showCursor);
    ClearBattleMessageOverride();
    // A fresh lookup is needed because the old one still holds 12, 3, which would look like a
    // redirect if the function wrote nothing.
    lookup = CursorLookup{};
    FindPilotCursorCellIn(nullptr, static_cast<int32_t>(0xC940001Au), lookup);
    EXPECT_NE(std::pair(lookup.x, lookup.y), std::pair(12, 3)) << "no redirect once the message was shown";
    EXPECT_EQ(GetBattleMessageOverride().ids, (std::array<int32_t, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(GameFlagGet(kBattleMessageOverrideFlag), 0);
    // The registry keeps the squad after the test, while the unit is a local that is about to be
    // destroyed. Emptying the slot prevents a dangling pointer.
    squad->SetSlotUnit(nullptr);
}

TEST_F(BattleMessagesTest, TheCommandsReadTheStageTable) {
    lua_State* lua = luaL_newstate();
    // The command runs in a protected call with no arguments and one result. The pop keeps the Lua
    // stack level, so the calls can follow one another on the same state.
    const auto call = [lua](lua_CFunction command) {
        lua_pushcfunction(lua, command);
        EXPECT_EQ(lua_pcall(lua, 0, 1, 0), LUA_OK);
        const int value = static_cast<int>(lua_tointeger(lua, -1));
        lua_pop(lua, 1);
        return value;
    };
    EXPECT_EQ(call(ScBtlbefChkBtlmess), 0) << "no table";
    EXPECT_EQ(call(ScBtlbefGetBtlmessNo), -1);
    const std::string hero = std::string("'") + GetPilotText24ById(kMessHeroPilot) + "'";
    const std::string foe = std::string("'") + GetPilotText24ById(kMessFoePilot) + "'";
    // Entry 3 waits for flag 1100; entry 4 names the fighters and sets flag 1101; the last entry is cut short.
    const std::string source = "BTLMESS_TBL = {'100',"
                               " 3, 1100,-1,-1,-1,-1,-1,-1,-1, 1,0,0,0,0,0,0,0, -1,0, -1,-1, -1,-1, -1,-1,"
                               " 4, -1,-1,-1,-1,-1,-1,-1,-1, 0,0,0,0,0,0,0,0, 1101,1, " +
                               hero + ",-1, " + foe + ",-1, -1,-1, 8, -1 }";
    // After the version text an entry takes 25 values: number, eight flags, eight wanted values,
    // flag and value to set, pilot and robot of both fighters, and the two events. The tail "8,
    // -1" has just two of them and is never chosen.
    ASSERT_EQ(luaL_dostring(lua, source.c_str()), LUA_OK);
    EXPECT_EQ(call(ScBtlbefChkBtlmess), 1);
    EXPECT_EQ(call(ScBtlbefGetBtlmessNo), 4);
    EXPECT_EQ(GameFlagGet(kChosenSetFlag), 1);
    // Entry 3 names no fighters and was held back by flag 1100 alone. Once the flag is 1 it wins
    // over entry 4 because it stands earlier in the table.
    GameFlagSet(kUnsetFlag);
    EXPECT_EQ(call(ScBtlbefChkBtlmess), 1);
    EXPECT_EQ(call(ScBtlbefGetBtlmessNo), 3);
    // The version is given as text and 99 is too low, so the table is refused. The 3 chosen before
    // has to be forgotten too, which the second call checks.
    ASSERT_EQ(luaL_dostring(lua, "BTLMESS_TBL = {'99', 3, -1}"), LUA_OK);
    EXPECT_EQ(call(ScBtlbefChkBtlmess), 0) << "version below 100";
    EXPECT_EQ(call(ScBtlbefGetBtlmessNo), -1);
    lua_close(lua);
}

}  // namespace
