// The scripted battle's forced outcomes: the initial list, the damage rules and grades worked by hand, and the words
// each outcome kind writes into its record.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/records/robot_data.h"
#include "data/scenario/scenario_table.h"
#include "support/scenario_table_fixture.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "rules/robots/robot_values.h"
#include "base/main_sequence_state.h"
#include "battle/prep/battle_prep.h"
#include "draw2d/screen_fade.h"
#include "script/flow/event_battle.h"
#include "script/flow/event_battle_command.h"
#include "script/frame/event_covers.h"
#include "data/lua/event_skip.h"
#include "rules/script_rules/name_lookups.h"
#include "../mapview/script_runner.h"
#include "support/world_fixture.h"

namespace {

using Words = std::array<int32_t, 14>;
// A record's words before an outcome is applied. By index, the cases below show 0 as the result, 5
// dropping from 3 to 1 with the hit flag, 9 as the plain-weapon mark, 10 as the damage grade and
// 11 as the damage. Grade 2 is the starting value, so a 2 in an expected record does not by itself
// mean that a grade was computed.
constexpr Words kUntouched = {3, 1, 3, 3, 3, 3, 1, 1, 0, 1, 2, 0, 0, 0};

// These are the values later tests measure against: firstStrike leaves 3 for a kind 5 action, and
// word1 becomes 1 when the defender does not react.
TEST(EventBattleOutcomeTest, TheListStartsWithItsInitialWords) {
    const ForcedOutcomeList list = MakeForcedOutcomeList();
    EXPECT_EQ(list.mode, 1);
    EXPECT_EQ(list.word1, 0);
    EXPECT_EQ(list.firstStrike, 3);
    for (const BattleScriptOverride& record : list.rows) EXPECT_EQ(record.words, kUntouched);
}

// Rule 1 takes a percentage of the maximum HP, rule 2 a percentage of the current HP, rule 3 the
// value itself, and rule 4 whatever leaves the unit at that value: 300 - 20 = 280. Other rules
// give 0. Percentages round down, so 90% of 1 HP is 0. The two-billion row needs a product wider
// than 32 bits, since 100 x 2,000,000,000 is formed before the division brings it back into range.
TEST(EventBattleOutcomeTest, DamageRulesAndGradesOnTheUnitsHp) {
    const struct {
        int32_t rule, value, current, max, damage;
    } damages[] = {
        {2, 50, 300, 1000, 150},  {2, 100, 300, 1000, 300}, {2, 99, 300, 1000, 297}, {2, 100, 1, 10, 1},
        {2, 90, 1, 10, 0},        {1, 25, 300, 1000, 250},  {3, 77, 300, 1000, 77},  {4, 20, 300, 1000, 280},
        {0, 50, 300, 1000, 0},    {5, 50, 300, 1000, 0},    {1, 100, 1, 2'000'000'000, 2'000'000'000},
    };
    for (const auto& d : damages) {
        EXPECT_EQ(EventBattleDamage(EventBattleOutcome{1, d.rule, d.value, 0}, d.current, d.max), d.damage)
            << "rule " << d.rule << " value " << d.value << " on " << d.current;
    }
    // The grade falls as the share of HP lost rises: up to 30% is 3, above that up to 80% is 2,
    // above 80% but short of everything is 1, and a loss of all HP or more is 0. The pairs
    // 300/301, 800/801 and 999/1000 pin both sides of each boundary.
    const struct {
        int32_t damage, grade;
    } grades[] = {{300, 3}, {301, 2}, {500, 2}, {800, 2}, {801, 1}, {900, 1}, {999, 1}, {1000, 0}, {1200, 0}, {0, 3}};
    for (const auto& g : grades) EXPECT_EQ(EventBattleDamageGrade(g.damage, 1000), g.grade) << g.damage;
}

// One squad with one unit, so unit index 0 exists and index 1 does not.
class EventBattleDamageTest : public testing::Test {
protected:
    void SetUp() override {
        vela::mt::Coordinator* unit = world_.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        ASSERT_NE(unit, nullptr);
        squad_ = world_.PutInSquad(unit, 5, 1);
        ASSERT_NE(squad_, nullptr);
        RobotData* robot = vela::mt::RobotRecordOf(unit);
        ASSERT_NE(robot, nullptr);
        // Current and maximum HP differ so that a mix-up between them shows. The first case below
        // deals 50% of 300 = 150, which is grade 2 against the current 300 but would be grade 3
        // against 1000.
        robot->maxHp = 1000;
        robot->hp = 300;
    }
    testsupport::World world_;
    rask::mt::TagDun* squad_ = nullptr;
};

// Grades here are measured against the current 300 HP: 60 is 20% and gives 3, 250 is 83% and gives
// 1, 300 is everything and gives 0. Kind 2 is a miss: its hit flag, rule and value are ignored,
// and grade and damage keep their starting values. Kinds 4 to 9 each change one more word: 4, 2,
// 3, 6, 7 and 13 in that order. Kind 0 writes nothing.
TEST_F(EventBattleDamageTest, EachOutcomeKindWritesItsWords) {
    const struct {
        EventBattleOutcome outcome;
        bool classFlag;
        Words words;
    } cases[] = {
        // A hit: result 2, forced, reaction 3 without the hit flag, plain-weapon mark, grade and damage.
        {{1, 2, 50, 0}, false, {2, 1, 3, 3, 3, 3, 1, 1, 0, 1, 2, 150, 0, 0}},
        {{1, 3, 60, 1}, true, {2, 1, 3, 3, 3, 1, 1, 1, 0, 0, 3, 60, 0, 0}},
        {{2, 3, 60, 1}, false, {3, 1, 3, 3, 3, 3, 1, 1, 0, 1, 2, 0, 0, 0}},
        {{4, 3, 300, 0}, false, {2, 1, 3, 3, 1, 3, 1, 1, 0, 1, 0, 300, 0, 0}},
        {{5, 3, 250, 0}, false, {1, 1, 1, 3, 3, 3, 1, 1, 0, 1, 1, 250, 0, 0}},
        {{6, 3, 0, 0}, false, {1, 1, 3, 1, 3, 3, 1, 1, 0, 1, 3, 0, 0, 0}},
        {{7, 3, 10, 0}, false, {2, 1, 3, 3, 3, 3, 0, 1, 0, 1, 3, 10, 0, 0}},
        {{8, 3, 10, 0}, false, {2, 1, 3, 3, 3, 3, 1, 0, 0, 1, 3, 10, 0, 0}},
        {{9, 3, 10, 0}, false, {2, 1, 3, 3, 3, 3, 1, 1, 0, 1, 3, 10, 0, 1}},
        {{0, 3, 10, 1}, false, kUntouched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.outcome.kind << " rule " << c.outcome.damageRule);
        ForcedOutcomeList list = MakeForcedOutcomeList();
        // Unit 0 of the squad takes the damage and record 3 receives the words; an index other
        // than 0 shows that the record argument is honoured.
        SetEventBattleDamage(c.outcome, squad_, 0, 3, c.classFlag, list);
        EXPECT_EQ(list.rows[3].words, c.words);
        EXPECT_EQ(list.rows[2].words, kUntouched) << "only the record asked for";
    }
}

TEST_F(EventBattleDamageTest, AMissingUnitTakesNoDamageAndNoGradeAndNoRecordPastTheFifthIsWritten) {
    ForcedOutcomeList list = MakeForcedOutcomeList();
    // Unit 1 is not in the squad, yet the result word still becomes 2. The grade stays at its
    // initial 2, whereas a computed zero damage would have given 3.
    SetEventBattleDamage({1, 3, 60, 0}, squad_, 1, 0, false, list);
    EXPECT_EQ(list.rows[0].words, (Words{2, 1, 3, 3, 3, 3, 1, 1, 0, 1, 2, 0, 0, 0}));

    ForcedOutcomeList untouched = MakeForcedOutcomeList();
    // Valid record indexes run from 0 to 4. Index 5, index -1 and a null squad must each return
    // before writing, unlike a missing unit, which still gets its result word.
    SetEventBattleDamage({1, 3, 60, 0}, squad_, 0, 5, false, untouched);
    SetEventBattleDamage({1, 3, 60, 0}, squad_, 0, -1, false, untouched);
    SetEventBattleDamage({1, 3, 60, 0}, nullptr, 0, 0, false, untouched);
    for (const BattleScriptOverride& record : untouched.rows) EXPECT_EQ(record.words, kUntouched);
}

// Two one-unit squads for building whole battles. The scenario id and its table entry are set up
// as well, because BuildRequest refuses a battle whose current scenario has no record.
class EventBattleActionTest : public testing::Test {
protected:
    void SetUp() override {
        progress_ = GetGameProgress();
        // The field is cleared first because the four characters copied next bring no terminator
        // with them.
        std::memset(GetGameProgress().currentScenario, 0, sizeof GameProgress::currentScenario);
        std::memcpy(GetGameProgress().currentScenario, "002a", 4);
        testsupport::SetScenarioTable({testsupport::ScenarioEntry("002a", 1, 2)});
        attacker_ = Squad(contentkit::kDemoFirstPilotId, 1, 1);
        defender_ = Squad(contentkit::kDemoPairPilotId, 5, 2);
        ASSERT_NE(attacker_, nullptr);
        ASSERT_NE(defender_, nullptr);
    }
    void TearDown() override {
        // The battle prepared here names this world's squads, which go with it.
        GetBattlePrepState().Reset(kBattlePrepAllParts);
        // The whole progress record is put back, since the tests overwrite the global scenario id.
        GetGameProgress() = progress_;
        ResetScenarioTable();
    }

    // Makes a one-unit squad at 1000 of 1000 HP, so a damage of 500 reads directly as 50%. Returns
    // null when the unit cannot be made, which SetUp turns into a failure.
    rask::mt::TagDun* Squad(int32_t pilotId, int32_t kind, int32_t number) {
        vela::mt::Coordinator* unit = world_.MakeUnit(contentkit::kDemoFirstRobotId, pilotId);
        if (unit == nullptr) return nullptr;
        if (RobotData* robot = vela::mt::RobotRecordOf(unit); robot != nullptr) {
            robot->maxHp = 1000;
            robot->hp = 1000;
        }
        return world_.PutInSquad(unit, kind, number);
    }
    // A side given by pilot id; the squad is found from the pilot, as the request's attacker and
    // defender show.
    static EventBattleSide Pilot(int32_t id) { return EventBattleSide{1, 0, id, -1}; }

    testsupport::World world_;
    GameProgress progress_{};
    rask::mt::TagDun* attacker_ = nullptr;
    rask::mt::TagDun* defender_ = nullptr;
};

// Record 0 belongs to the defender. Rule 3 deals 500 of 1000 HP, so the grade is 2, and the hit
// flag turns word 5 into 1. With no counter action, the defender's reaction stays at none.
TEST_F(EventBattleActionTest, AnAttackFillsTheRequestAndWritesTheDefendersRecord) {
    EventBattleScript script;
    script.actionCount = 1;
    script.actions[0].kind = 0;
    script.actions[0].side1 = Pilot(contentkit::kDemoFirstPilotId);
    script.actions[0].side2 = Pilot(contentkit::kDemoPairPilotId);
    script.actions[0].outcome2 = EventBattleOutcome{1, 3, 500, 1};
    ASSERT_TRUE(script.BuildRequest());
    const EventBattleRequest& r = script.request;
    EXPECT_EQ(r.attacker, attacker_);
    EXPECT_EQ(r.defender, defender_);
    EXPECT_EQ(r.attackerWeapon, PickSquadWeapon(attacker_, -1).slot);
    // Without this, the comparison above would also pass if no weapon were found on both sides of
    // it.
    EXPECT_GE(r.attackerWeapon, 0);
    EXPECT_EQ(r.supportAttacker, nullptr);
    EXPECT_EQ(r.supportDefender, nullptr);
    EXPECT_EQ(r.defenderReaction, kNoReaction);
    EXPECT_EQ(r.defenderPosition, 0);
    // The plain-weapon mark depends on the weapon picked from the demo data, so the expected word
    // is derived from the same pick.
    const bool classFlag = PickSquadWeapon(attacker_, -1).classFlag;
    EXPECT_EQ(script.outcomes.rows[0].words,
              (Words{2, 1, 3, 3, 3, 1, 1, 1, 0, classFlag ? 0 : 1, 2, 500, 0, 0}));
    for (int n = 1; n < kForcedOutcomeRecordCount; ++n) EXPECT_EQ(script.outcomes.rows[n].words, kUntouched);
}

// Here side 1 is the defending squad acting against the attacker, so the request must keep
// attacker and defender in their battle roles instead of swapping them. The outcome therefore
// lands in record 2, the attacker's, and record 0 stays untouched. Kind 5 is a counter that also
// sets firstStrike to 1. Kind 4 picks no weapon and leaves it at -1, but its outcome is still
// recorded.
TEST_F(EventBattleActionTest, ACounterAndANoReactionWriteTheAttackersRecord) {
    const struct {
        int32_t kind;
        int32_t reaction;
        int32_t firstStrike;
    } cases[] = {{3, kCounterReaction, 3}, {5, kCounterReaction, 1}, {4, kNoReaction, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EventBattleScript script;
        EventBattleAction action;
        action.kind = c.kind;
        action.side1 = Pilot(contentkit::kDemoPairPilotId);
        action.side2 = Pilot(contentkit::kDemoFirstPilotId);
        action.outcome2 = EventBattleOutcome{1, 3, 100, 0};
        ASSERT_TRUE(script.ApplyAction(action));
        EXPECT_EQ(script.request.defender, defender_);
        EXPECT_EQ(script.request.attacker, attacker_);
        EXPECT_EQ(script.request.defenderReaction, c.reaction);
        EXPECT_EQ(script.request.defenderWeapon, c.kind == 4 ? -1 : PickSquadWeapon(defender_, -1).slot);
        EXPECT_EQ(script.outcomes.firstStrike, c.firstStrike);
        EXPECT_EQ(script.outcomes.rows[2].words[11], 100);
        EXPECT_EQ(script.outcomes.rows[0].words, kUntouched);
    }
}

TEST_F(EventBattleActionTest, RefusedBattles) {
    EventBattleAction onlyAlternate;
    onlyAlternate.kind = 8;
    EventBattleAction unknownAttacker;
    unknownAttacker.side1 = Pilot(-12345);
    unknownAttacker.side2 = Pilot(contentkit::kDemoPairPilotId);
    EventBattleAction noSecondUnit;
    // Kind 7 needs a second unit, and the squads here hold one each.
    noSecondUnit.kind = 7;
    noSecondUnit.side1 = Pilot(contentkit::kDemoFirstPilotId);
    noSecondUnit.side2 = Pilot(contentkit::kDemoPairPilotId);
    // Starts from the kind 7 action to reuse its two valid sides; naming a third side is what kind
    // 6 refuses.
    EventBattleAction supportOnSix = noSecondUnit;
    supportOnSix.kind = 6;
    supportOnSix.side3 = Pilot(contentkit::kDemoPairPilotId);
    const struct {
        const char* what;
        EventBattleAction action;
        int32_t count;
    } cases[] = {
        {"kind 8 alone: no attacker", onlyAlternate, 1},
        {"a side that names no unit", unknownAttacker, 1},
        {"kind 7 without a second unit", noSecondUnit, 1},
        {"kind 6 with a side 3", supportOnSix, 1},
        {"no actions", onlyAlternate, 0},
        {"more than five actions", onlyAlternate, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EventBattleScript script;
        // Each slot gets the same action, so actionCount alone decides how many are read; a battle
        // takes from one to five.
        script.actions.fill(c.action);
        script.actionCount = c.count;
        EXPECT_FALSE(script.BuildRequest());
    }
    // A battle that would be fought fails without a record of the current scenario.
    EventBattleScript script;
    script.actionCount = 1;
    script.actions[0].side1 = Pilot(contentkit::kDemoFirstPilotId);
    script.actions[0].side2 = Pilot(contentkit::kDemoPairPilotId);
    // Building the same script successfully first shows that the refusal below comes from the
    // scenario id alone.
    ASSERT_TRUE(script.BuildRequest());
    // The four bytes include the terminator, and the table holds nothing but "002a", so the lookup
    // finds no record.
    std::memcpy(GetGameProgress().currentScenario, "zz9", 4);
    EXPECT_FALSE(script.BuildRequest());
}

// The script runner takes this as its frame function.
void EventBattleFrame() { DrawScreenFade(); }

// Runs the battle command from a script, on the squads and scenario of the base fixture.
class EventBattleCommandTest : public EventBattleActionTest {
protected:
    void SetUp() override {
        // The base comes first because the command needs its squads and scenario; the skip and the
        // wall are then cleared so that earlier tests cannot affect the result.
        EventBattleActionTest::SetUp();
        sequence_ = GetMainSequence();
        ClearEventSkip();
        SetEventCover(false, 0);
        ASSERT_TRUE(runner_.Open());
    }
    // A run can stop at the frame limit with its battle still pending, so the wall, the fade and
    // the main sequence are put back before the base drops the prepared battle and its squads.
    void TearDown() override {
        SetEventCover(false, 0);
        StopScreenFade();
        SetMainSequence(sequence_);
        EventBattleActionTest::TearDown();
    }
    // A battle table of one action of the kind: the first pilot's squad against the pair pilot's.
    static std::string Table(const char* version, int kind) {
        // The table names pilots by text, which the command turns back into pilot ids. After the
        // second name, 1, 3, 400, 1 is the outcome for side 2: a hit, rule 3, 400 damage, hit flag
        // set.
        const std::string a = GetPilotText24ById(contentkit::kDemoFirstPilotId);
        const std::string b = GetPilotText24ById(contentkit::kDemoPairPilotId);
        return "{\"" + std::string(version) + "\", 1, 12, " + std::to_string(kind) + ", \"BGM_007\", 1, \"" + a +
               "\", -1, 1, \"" + b + "\", 1, 3, 400, 1, 0, 0, 0, 0, 0, 0}";
    }

    MainSeq sequence_{};
    mapviewtest::ScriptRunner runner_{EventBattleFrame};
};

// Version "99" is not accepted, so the command returns without waiting a frame but still applies
// its wall argument, where 2 gives white.
TEST_F(EventBattleCommandTest, AnUnreadableTableOrTheSkipOnlyTurnsTheWallOn) {
    EXPECT_EQ(runner_.Run("SC_EVENT_BATTLE_B(" + Table("99", 0) + ", 2)"), 0);
    EXPECT_TRUE(IsEventCoverOn());
    EXPECT_EQ(GetEventCoverColour(), 0xFFFFFFFFu) << "opaque white";

    // Turned off again so that the next check sees the effect of the second call alone, whose
    // omitted argument counts as colour 0.
    SetEventCover(false, 0);
    EXPECT_EQ(runner_.Run("SC_EVENT_BATTLE_B(" + Table("99", 0) + ")"), 0);
    EXPECT_FALSE(IsEventCoverOn()) << "wall colour 0 leaves the wall";
}

// Version "100" is read, but kind 8 alone gives no attacker. Unlike an unreadable table, a refused
// battle does not turn the wall on, even with colour 3 asked for. The script keeps what it read,
// which is what the checks below rely on.
TEST_F(EventBattleCommandTest, ARefusedBattleReturnsAtOnceAndLeavesTheWall) {
    EXPECT_EQ(runner_.Run("SC_EVENT_BATTLE_B(" + Table("100", 8) + ", 3)"), 0);
    EXPECT_FALSE(IsEventCoverOn());
    // The table was read: its scene, its first action's BGM and sides.
    const EventBattleScript& script = GetEventBattleScript();
    EXPECT_EQ(script.sceneNumber, 12);
    EXPECT_EQ(script.actionCount, 1);
    int32_t bgm = -1;
    // The BGM is given by name in the table and must resolve to the same number as the script
    // constant.
    ASSERT_TRUE(FindScriptConstant("BGM_007", bgm));
    EXPECT_EQ(script.battleBgm, bgm);
    EXPECT_EQ(script.actions[0].kind, 8);
    EXPECT_EQ(script.actions[0].side1.pilotId, contentkit::kDemoFirstPilotId);
    EXPECT_EQ(script.actions[0].side2.pilotId, contentkit::kDemoPairPilotId);
    EXPECT_EQ(script.actions[0].outcome2.damageValue, 400);
    EXPECT_EQ(script.actions[0].outcome2.hitFlag, 1);
}

TEST_F(EventBattleCommandTest, AFoughtBattleIsPreparedAndWaitsForItsMusicBeforeTheFade) {
    // The test's sound manager never plays music: the battle stays at its BGM wait.
    const int frames = runner_.Run("SC_EVENT_BATTLE_B(" + Table("100", 0) + ", 1)");
    // Reaching the frame limit means the command is still suspended, so the checks below see a
    // battle that is prepared but not handed over.
    EXPECT_EQ(frames, mapviewtest::kScriptFrameLimit);
    const BattlePrepData& prep = GetBattlePrepState().Data();
    EXPECT_EQ(prep.attacker.tag, attacker_);
    EXPECT_EQ(prep.defender.tag, defender_);
    EXPECT_EQ(prep.eventBattle, 1);
    EXPECT_EQ(prep.eventWord2, 12) << "the scene number";
    EXPECT_EQ(GetEventBattleScript().request.attacker, attacker_);
    // Rule 3 passes the table's 400 through unchanged into the defender's record.
    EXPECT_EQ(GetEventBattleScript().outcomes.rows[0].words[11], 400);
    EXPECT_EQ(GetEventBattleScript().outcomes.word1, 1) << "the defender does not react";
    // The main sequence must not change while the command still waits for its music.
    EXPECT_NE(GetMainSequence(), kSeqBattleAnimRequest);
    EXPECT_FALSE(IsEventCoverOn()) << "the wall comes with the hand-over";
}

}  // namespace
