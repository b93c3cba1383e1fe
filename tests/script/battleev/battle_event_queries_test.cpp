// The battle-event queries over hand-made battles: a preparation state and a result record written the way the
// battle calculation writes them, asked through the script commands as the check functions ask.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "rules/script_rules/name_lookups.h"
#include "script/battleev/battle_event_commands.h"
#include "script/battleev/battle_event_context.h"
#include "script/flow/event_flags.h"
#include "script/flow/local_flags.h"
#include "support/fake_battle.h"
#include "support/world_fixture.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

// Builds small battles by hand and puts the script queries to them through a real Lua state. The
// fixture makes units, seats them in squads and sets hero against foe; each test then fills in the
// preparation state, the result record's actors and exchanges, or the destroyed unit, and compares
// the answers. Queries about a destroyed unit need both SetBomBeforeUnits and an exchange whose
// outcome says what befell it. Arguments are spliced into Lua source, so they are written as Lua
// literals.
constexpr int32_t kHeroPilot = contentkit::kDemoFirstPilotId;
constexpr int32_t kHeroRobot = contentkit::kDemoFirstRobotId;
constexpr int32_t kFoePilot = contentkit::kDemoRaiderPilotId;
constexpr int32_t kFoeRobot = contentkit::kDemoFixedRobotId;
constexpr int32_t kPartnerPilot = contentkit::kDemoPairPilotId;
constexpr int32_t kSidePlayer = 0;
// Lua argument strings such as "5, 8" and "5, 9" repeat this side and the next one as literals, so
// a change here must be made there too.
constexpr int32_t kSideEnemy = 8;

// The hero (roster squad 1, side 0) attacks the foe (enemy squad 40, side 8); a partner of the hero stands in roster squad 2 and a second enemy in squad 41 (side 9, the foe's group).
class BattleEventQueriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        lua_ = luaL_newstate();
        hero_ = Unit(kHeroRobot, kHeroPilot);
        foe_ = Unit(kFoeRobot, kFoePilot);
        partner_ = Unit(kHeroRobot, kPartnerPilot);
        other_ = Unit(kFoeRobot, contentkit::kDemoSecondPairPilotId);
        heroSquad_ = Squad(hero_, 1, 1, kSidePlayer);
        foeSquad_ = Squad(foe_, 5, 40, kSideEnemy);
        partnerSquad_ = Squad(partner_, 1, 2, kSidePlayer);
        otherSquad_ = Squad(other_, 5, 41, kSideEnemy + 1);
        battle_.SetPair(heroSquad_, foeSquad_);
    }
    void TearDown() override {
        lua_close(lua_);
        // This pair is set through a free function and not kept in the fixture, so it is cleared
        // by hand; the shoot-down test starts by expecting that no destroyed unit is known.
        SetBomBeforeUnits(nullptr, nullptr);
    }

    // EXPECT is used because gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one.
    Coordinator* Unit(int32_t robot, int32_t pilot) {
        Coordinator* unit = world_.MakeUnit(robot, pilot);
        EXPECT_NE(unit, nullptr);
        return unit;
    }
    TagDun* Squad(Coordinator* unit, int32_t kind, int32_t number, int32_t side) {
        TagDun* tag = world_.PutInSquad(unit, kind, number);
        EXPECT_NE(tag, nullptr);
        tag->State().side = static_cast<uint8_t>(side);
        return tag;
    }
    // Wraps the pilot's text in single quotes so that it can stand in an argument list as a Lua
    // string literal.
    static std::string PilotKey(int32_t pilot) { return std::string("'") + GetPilotText24ById(pilot) + "'"; }
    static std::string RobotKey(int32_t robot) { return std::string("'") + GetRobotRecordPtr24ById(robot) + "'"; }

    // Runs the command with the Lua arguments; its one result as text ("nil" for none).
    std::string Call(lua_CFunction command, const std::string& arguments = "") {
        // The command is made a global so that the arguments can be compiled as ordinary Lua
        // source, which lets a test leave out trailing ones. The result's text belongs to Lua, so
        // it is copied into a std::string before the value is popped.
        lua_pushcfunction(lua_, command);
        lua_setglobal(lua_, "cmd");
        const std::string source = "result = cmd(" + arguments + ")";
        EXPECT_EQ(luaL_dostring(lua_, source.c_str()), LUA_OK) << lua_tostring(lua_, -1);
        lua_getglobal(lua_, "result");
        const std::string text = lua_isnil(lua_, -1) ? "nil" : lua_tostring(lua_, -1);
        lua_pop(lua_, 1);
        return text;
    }
    // For commands that answer with a number: std::stoi throws on texts such as "nil" or
    // "pid_Invalid", which need Call instead.
    int Number(lua_CFunction command, const std::string& arguments = "") { return std::stoi(Call(command, arguments)); }

    testsupport::World world_;
    // Holds pointers to squads made by the world; declared after it, the battle is destroyed
    // first.
    FakeBattle battle_;
    lua_State* lua_ = nullptr;
    Coordinator* hero_ = nullptr;
    Coordinator* foe_ = nullptr;
    Coordinator* partner_ = nullptr;
    Coordinator* other_ = nullptr;
    TagDun* heroSquad_ = nullptr;
    TagDun* foeSquad_ = nullptr;
    TagDun* partnerSquad_ = nullptr;
    TagDun* otherSquad_ = nullptr;
};

TEST_F(BattleEventQueriesTest, HitCheckTotalsOnlyCleanHitsOfKeyAOnKeyB) {
    // Each party is given as a pair, a key kind and its value: kind 0 goes with a pilot key, while
    // kind 5 in later tests goes with a side number. A comes first, then B.
    const std::string heroOnFoe = "0, " + PilotKey(kHeroPilot) + ", 0, " + PilotKey(kFoePilot);
    BattleActor& attack = battle_.AddActor(kRoleAttacker, hero_, heroSquad_, 0);
    EXPECT_EQ(Number(ScBtlaftHitChk, heroOnFoe), -1) << "no exchange at all";
    battle_.AddExchange(&attack, foe_, 0, 0, kResultMissed);
    battle_.AddExchange(&attack, foe_, 0, 0, kResultMissed);
    EXPECT_EQ(Number(ScBtlaftHitChk, heroOnFoe), -1) << "missed every time";
    battle_.AddExchange(&attack, foe_, 900, 0, kResultHit | kDamageBitNegated);
    EXPECT_EQ(Number(ScBtlaftHitChk, heroOnFoe), -1) << "a negated hit deals nothing";
    battle_.AddExchange(&attack, foe_, 1200, 0, kResultHit);
    EXPECT_EQ(Number(ScBtlaftHitChk, heroOnFoe), 1200);
    // The counter sits between two of A's hits, so the total has to skip it and carry on: 1200 +
    // 300 = 1500 for hero on foe, and 700 with the keys swapped. The attack reference is used
    // again after this second AddActor, so FakeBattle must keep earlier actors in place.
    BattleActor& counter = battle_.AddActor(kRoleDefender, foe_, foeSquad_, 0);
    battle_.AddExchange(&counter, hero_, 700, 0, kResultHit);
    battle_.AddExchange(&attack, foe_, 300, 0, kResultHit);
    EXPECT_EQ(Number(ScBtlaftHitChk, heroOnFoe), 1500) << "the counter is B's, not A's";
    EXPECT_EQ(Number(ScBtlaftHitChk, "0, " + PilotKey(kFoePilot) + ", 0, " + PilotKey(kHeroPilot)), 700);
}

TEST_F(BattleEventQueriesTest, JoinIdMatchesParticipantsByPilotAndRobot) {
    struct Case {
        const char* what;
        lua_CFunction command;
        std::string arguments;
        int expected;
    };
    // Pilot comes first, robot second; a part that is left out or given as -1 does not restrict
    // the match. When both are given, both must fit, hence 0 for the hero's pilot with the foe's
    // robot.
    const Case cases[] = {
        {"no arguments", ScBtlbefIsJoinId, "", 1},
        {"the attacker's pilot", ScBtlbefIsJoinId, PilotKey(kHeroPilot), 1},
        {"its pilot and robot", ScBtlbefIsJoinId, PilotKey(kHeroPilot) + ", " + RobotKey(kHeroRobot), 1},
        {"its pilot with another robot", ScBtlbefIsJoinId, PilotKey(kHeroPilot) + ", " + RobotKey(kFoeRobot), 0},
        {"the defender's robot alone", ScBtlbefIsJoinId, "-1, " + RobotKey(kFoeRobot), 1},
        {"a pilot outside the battle", ScBtlbefIsJoinId, PilotKey(kPartnerPilot), 0},
        {"after the battle", ScBtlaftIsJoinId, PilotKey(kFoePilot), 1},
        {"a key string naming nothing matches anyone", ScBtlbefIsJoinId, "'pid_NoSuchPilot'", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Number(c.command, c.arguments), c.expected) << c.what;
    // Without participants a named pilot can no longer match, but the query without arguments
    // still answers 1, so that answer is no proof that a battle exists.
    battle_.SetPair(nullptr, nullptr);
    EXPECT_EQ(Number(ScBtlbefIsJoinId, PilotKey(kHeroPilot)), 0) << "no battle";
    EXPECT_EQ(Number(ScBtlbefIsJoinId), 1) << "no battle, no arguments";
}

TEST_F(BattleEventQueriesTest, ShootDownAndCreditedPilotsDifferOnlyForCombinedAttacks) {
    EXPECT_EQ(Call(ScBombefGetShotdownPid), "pid_Invalid") << "no destroyed unit";
    EXPECT_EQ(Call(ScBombefGetBombPid), "pid_Invalid");
    // Names the destroyed unit only; the shooter is found through an exchange against that unit
    // with the destroyed outcome, which is why the plain hit below still gives "pid_Invalid".
    SetBomBeforeUnits(foeSquad_, foe_);
    BattleActor& attack = battle_.AddActor(kRoleAttacker, hero_, heroSquad_, 0);
    battle_.AddExchange(&attack, foe_, 1000, 0, kResultHit);
    EXPECT_EQ(Call(ScBombefGetShotdownPid), "pid_Invalid") << "hit but not shot down";
    battle_.AddExchange(&attack, foe_, 1000, kOutcomeDestroyed, kResultHit);
    const std::string hero = GetPilotText24ById(kHeroPilot);
    const std::string partner = GetPilotText24ById(kPartnerPilot);
    EXPECT_EQ(Call(ScBombefGetShotdownPid), hero);
    EXPECT_EQ(Call(ScBombefGetShotdownCountupPid), hero);
    EXPECT_EQ(Call(ScBombefGetBombPid), GetPilotText24ById(kFoePilot));
    // From here the two answers part: the shooter stays the hero, while the credited pilot is
    // taken from partners[0].
    attack.partnerCount = 1;
    attack.partners[0].unit = partner_;
    EXPECT_EQ(Call(ScBombefGetShotdownPid), hero);
    EXPECT_EQ(Call(ScBombefGetShotdownCountupPid), partner) << "a combined attack credits its first partner";
    // The partner is still entered in the actor, so it is the battle kind alone that turns the
    // credit back to the hero.
    battle_.Prep().kindWord = kBattleKindMapWeapon;
    EXPECT_EQ(Call(ScBombefGetShotdownCountupPid), hero) << "never in a map-weapon battle";
    battle_.Prep().kindWord = kBattleKindNormal;
    // The shot-down check tests the shooter and the dead check the destroyed unit, so the same
    // arguments give opposite answers: "5, 8" yields 0 here and 1 for the dead check, "7, 0"
    // yields 1 and then 0.
    EXPECT_EQ(Number(ScBombefShotdownChk, "5, 8"), 0) << "the shooter's squad is not the foe's";
    EXPECT_EQ(Number(ScBombefShotdownChk, "7, 0"), 1) << "side 0 holds the shooter";
    EXPECT_EQ(Number(ScBombefDeadChk, "0, " + PilotKey(kFoePilot)), 1);
    EXPECT_EQ(Number(ScBombefDeadChk, "0, " + PilotKey(kHeroPilot)), 0);
    EXPECT_EQ(Number(ScBtlaftDeadChk, "5, 8"), 1);
    EXPECT_EQ(Number(ScBtlaftDeadChk, "7, 0"), 0);
}

TEST_F(BattleEventQueriesTest, DestroyCheckWantsTheSquadDown) {
    SetBomBeforeUnits(foeSquad_, foe_);
    BattleActor& attack = battle_.AddActor(kRoleAttacker, hero_, heroSquad_, 0);
    battle_.AddExchange(&attack, foe_, 1000, 0, kResultHit);
    EXPECT_EQ(Number(ScBombefDestroyChk, "5, 8"), 0) << "hit, still flying";
    // The foe is the only unit put in squad 40, so one destroyed outcome brings the whole squad
    // down. The earlier plain hit stays in the record and does not stand in the way.
    battle_.AddExchange(&attack, foe_, 1000, kOutcomeDestroyed, kResultHit);
    EXPECT_EQ(Number(ScBombefDestroyChk, "5, 8"), 1);
    EXPECT_EQ(Number(ScBombefDestroyChk, "5, 0"), 0) << "the key does not keep the squad";
}

TEST_F(BattleEventQueriesTest, SongAndWithdrawalChecksReadTheDestroyedUnitsOutcome) {
    struct Case {
        uint16_t outcome;
        int song, withdrawal;
    };
    // Columns are outcome, song, withdrawal. kOutcomeHookB satisfies both checks,
    // kOutcomeWithdrawn only the withdrawal check, and plain destruction neither.
    const Case cases[] = {{0, 0, 0}, {kOutcomeDestroyed, 0, 0}, {kOutcomeHookB, 1, 1}, {kOutcomeWithdrawn, 0, 1}};
    for (const Case& c : cases) {
        // A new battle for each case, since exchanges add up and an earlier outcome would
        // otherwise leak into the next case.
        FakeBattle battle;
        BattleActor& attack = battle.AddActor(kRoleAttacker, hero_, heroSquad_, 0);
        battle.AddExchange(&attack, foe_, 10, c.outcome, kResultHit);
        // A decoy: both outcomes fall on the hero, who is not the destroyed unit. A check that
        // ignored the target would answer 1 even in the first case, where 0 is expected.
        battle.AddExchange(&attack, hero_, 10, kOutcomeHookB | kOutcomeWithdrawn, kResultHit);
        SetBomBeforeUnits(foeSquad_, foe_);
        EXPECT_EQ(Number(ScBombefSongChk), c.song) << c.outcome;
        EXPECT_EQ(Number(ScBombefTettaiChk), c.withdrawal) << c.outcome;
    }
}

TEST_F(BattleEventQueriesTest, UsedWeaponCheckFollowsRoleFlagsSlotsAndStoppedActions) {
    BattleActor& attack = battle_.AddActor(kRoleAttacker, hero_, heroSquad_, 2);
    battle_.AddExchange(&attack, foe_, 10, 0, kResultHit);
    BattleActor& counter = battle_.AddActor(kRoleDefender, foe_, foeSquad_, 1);
    // An actor with a reason for not acting counts as having used no weapon, even though it has an
    // exchange in the record. Clearing the reason further down makes the same actor match.
    counter.reason = kCannotActNoEn;
    battle_.AddExchange(&counter, hero_, 0, 0, 0);
    struct Case {
        std::string arguments;
        int expected;
    };
    const std::string hero = "0, " + PilotKey(kHeroPilot);
    const std::string foe = "0, " + PilotKey(kFoePilot);
    // After the pilot come the weapon slot and the role flag, with -1 leaving the slot open. The
    // hero attacked with slot 2, so slot 2 fits and slot 1 does not; as attacker he answers to
    // flag 1 but not to 2 or 8.
    const Case cases[] = {
        {hero, 1},           {hero + ", 2", 1},     {hero + ", 1", 0},  {hero + ", -1, 1", 1},
        {hero + ", -1, 2", 0}, {hero + ", -1, 8", 0}, {foe, 0} /* it could not act */,
    };
    for (const Case& c : cases) EXPECT_EQ(Number(ScBtlaftUsedWeaponChk, c.arguments), c.expected) << c.arguments;
    counter.reason = kCannotActNone;
    EXPECT_EQ(Number(ScBtlaftUsedWeaponChk, foe + ", 1, 2"), 1);
    EXPECT_EQ(Number(ScBtlaftUsedWeaponChk, foe + ", 1, 1"), 0) << "the defender's role is flag 2";
}

TEST_F(BattleEventQueriesTest, UseWeaponCheckReadsThePreparedSides) {
    BattlePrepData& prep = battle_.Prep();
    prep.attacker.units[0] = hero_;
    prep.attacker.weaponIndex[0] = 3;
    prep.defender.units[0] = foe_;
    prep.defender.weaponIndex[0] = 0;
    prep.supportAttackers[0].units[0] = partner_;
    prep.supportAttackers[0].weaponIndex[0] = 1;
    // With this slot count the partner is found under flag 4, listed but not chosen; flag 8 asks
    // for the selected support attacker.
    prep.supportAttackerSlots = 1;
    const std::string hero = "0, " + PilotKey(kHeroPilot);
    const std::string partner = "0, " + PilotKey(kPartnerPilot);
    EXPECT_EQ(Number(ScBtlbefUseWeaponChk, hero), 1);
    EXPECT_EQ(Number(ScBtlbefUseWeaponChk, hero + ", 3, 1"), 1);
    EXPECT_EQ(Number(ScBtlbefUseWeaponChk, hero + ", 2"), 0);
    EXPECT_EQ(Number(ScBtlbefUseWeaponChk, hero + ", -1, 2"), 0);
    // Slot 0 is an ordinary weapon index, here the defender's, and flag 2 is the defender's role.
    EXPECT_EQ(Number(ScBtlbefUseWeaponChk, "0, " + PilotKey(kFoePilot) + ", 0, 2"), 1);
    EXPECT_EQ(Number(ScBtlbefUseWeaponChk, partner + ", 1, 4"), 1);
    EXPECT_EQ(Number(ScBtlbefUseWeaponChk, partner + ", 1, 8"), 0) << "no support attacker selected";
    // The selection is an index into supportAttackers, so 0 picks the first entry and does not
    // mean "none".
    prep.selectedSupportAttacker = 0;
    EXPECT_EQ(Number(ScBtlbefUseWeaponChk, partner + ", 1, 8"), 1);
}

TEST_F(BattleEventQueriesTest, JoinTagAndMapWeaponReadTheParticipants) {
    EXPECT_EQ(Number(ScBtlbefIsJoinTag, "5, 8"), 1);
    // Squad 41 on side 9 exists in the world but is not part of the pair, so it does not count
    // until the map weapon below lists it as a target.
    EXPECT_EQ(Number(ScBtlbefIsJoinTag, "5, 9"), 0);
    EXPECT_EQ(Number(ScBattleIsMapwep), 0);
    // A support attacker from another squad takes part; one from the attacker's own squad adds no squad.
    battle_.Prep().supportAttackers[1].kind = kRoleSupportAttackerOther;
    battle_.Prep().supportAttackers[1].tag = partnerSquad_;
    // The index must name the entry filled above, here 1. A third argument of 1 then limits the
    // query to attacker and defender and leaves the partner's squad out.
    battle_.Prep().selectedSupportAttacker = 1;
    EXPECT_EQ(Number(ScBtlbefIsJoinTag, "0, " + PilotKey(kPartnerPilot)), 1);
    EXPECT_EQ(Number(ScBtlbefIsJoinTag, "0, " + PilotKey(kPartnerPilot) + ", 1"), 0) << "main pair only";
    battle_.SetMapWeapon(heroSquad_, {foeSquad_, otherSquad_});
    EXPECT_EQ(Number(ScBattleIsMapwep), 1);
    EXPECT_EQ(Number(ScBtlbefIsJoinTag, "5, 9"), 1) << "every map-weapon target";
    EXPECT_EQ(Number(ScBtlbefIsJoinTag, "5, 9, 1"), 0) << "no targets with the third argument";
}

TEST_F(BattleEventQueriesTest, MaxBreakReadsTheResultRecordsMark) {
    EXPECT_EQ(Number(ScBattleIsMaxbreak), 0);
    battle_.Result().maxBreak = 1;
    EXPECT_EQ(Number(ScBattleIsMaxbreak), 1);
    battle_.Result().maxBreak = 0;
    battle_.SetMapWeapon(heroSquad_, {foeSquad_});
    EXPECT_EQ(Number(ScBattleIsMaxbreak), 0) << "a map-weapon battle is not marked by itself";
    // Keeps the preparation state but takes the result record away; the query has to answer 0
    // without one.
    SelectBattleEventSource(&battle_.Prep(), nullptr);
    EXPECT_EQ(Number(ScBattleIsMaxbreak), 0) << "no result record";
}

TEST_F(BattleEventQueriesTest, PlacementCountsOpponentSideSquadsNextToTheSquad) {
    const auto place = [](TagDun* tag, int16_t x, int16_t y) {
        tag->State().onMap = 1;
        tag->State().x = x;
        tag->State().y = y;
    };
    // The hero stands at (5,5), and the other squads start well away from the four cells beside
    // him, so the first answer is 0.
    place(heroSquad_, 5, 5);
    place(foeSquad_, 9, 9);
    place(partnerSquad_, 0, 0);
    place(otherSquad_, 0, 2);
    const std::string hero = "0, " + PilotKey(kHeroPilot);
    EXPECT_EQ(Number(ScBtlbefGetPlacement, hero), 0) << "nobody around";
    std::vector<TagDun*> around;
    for (int i = 0; i < 4; ++i) {
        around.push_back(Squad(Unit(kFoeRobot, kFoePilot), 5, 50 + i, kSideEnemy));
        // Parked in column 0, rows 10 to 13, so that each squad counts only once the loop below
        // moves it next to the hero.
        place(around.back(), 0, static_cast<int16_t>(10 + i));
    }
    const int16_t cells[4][2] = {{4, 5}, {6, 5}, {5, 4}, {5, 6}};
    // Indexed by the number of neighbours; entry 0 is not read, as the loop starts at 1. The value
    // does not grow with each squad: one gives 0, two and three give 5, four give 10.
    const int expected[5] = {0, 0, 5, 5, 10};
    for (int n = 1; n <= 4; ++n) {
        place(around[static_cast<size_t>(n - 1)], cells[n - 1][0], cells[n - 1][1]);
        EXPECT_EQ(Number(ScBtlbefGetPlacement, hero), expected[n]) << n << " around";
    }
    place(otherSquad_, 4, 4);
    EXPECT_EQ(Number(ScBtlbefGetPlacement, hero), 10) << "a diagonal squad of another side changes nothing";
    // The foe takes the cell of around[0], which moves far off. Four cells are still occupied, but
    // only three squads count, so the answer falls from 10 to 5.
    place(foeSquad_, 4, 5);
    place(around[0], 0, 20);
    EXPECT_EQ(Number(ScBtlbefGetPlacement, hero), 5) << "the opponent itself does not count";
    // -1 marks a squad outside the battle, as distinct from 0 for a participant with too few
    // neighbours.
    EXPECT_EQ(Number(ScBtlbefGetPlacement, "0, " + PilotKey(kPartnerPilot)), -1) << "not in the battle";
}

}  // namespace
