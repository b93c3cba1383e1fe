// The stage-end commands run from scripts: the repeat points, the map clear, the game over with its retry, and the
// stage end by kind with the reason it posts, its turn rollback and the re-entry after it.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>
#include <string>
#include <vector>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/director/group_records.h"
#include "data/records/pilot_data.h"
#include "data/ai/ai_data.h"
#include "data/scenario/scenario_table.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "base/main_sequence_state.h"
#include "draw2d/providers/map_loop.h"
#include "map/sequence/map_sequence.h"
#include "rules/roster/unit_masks.h"
#include "script/commands/stage_end_commands.h"
#include "map/providers/event_stage_record.h"
#include "script/event_view.h"
#include "script/event_view_record.h"
#include "script/flow/local_flags.h"
#include "script/flow/progression_services.h"
#include "data/lua/event_skip.h"
#include "script/scenario_flow.h"
#include "unitdev/topmenu/top_phases.h"
#include "support/scenario_table_fixture.h"
#include "support/world_fixture.h"
#include "../mapview/script_runner.h"

namespace {

// Runs the stage-end script commands through a script runner and checks what they leave behind:
// the calls made to the progression services, in order, the bits of the stage record, the turn
// counters and the main sequence. The fake services append a line of text to one list through a
// global pointer, and Calls() hands that list over and empties it. A soft reset is just noted, not
// carried out, so the retry and re-entry tests call the resume functions themselves, after the
// command that prepared them. The runners get an empty frame-end callback.
void NoStageEndFrameEnd() {}

// Decides, together with the action mark in the view record, whether a stage end takes its turn
// back. The map clear leaves it set.
constexpr uint32_t kMapStarted = 1u << 21;
// Makes the retry clear bit 1 of the second flag word; without it the word comes back as the game
// over left it.
constexpr uint32_t kRetryKeepsSecond = 1u << 26;
// Dropped by the stage start, the map clear and the game over, while a repeat point in the middle
// of a stage keeps it.
constexpr uint32_t kMapRunning = 1u << 28;

// The fake callbacks capture nothing, so they reach the running test's list through this pointer.
// It is null outside the fixture's SetUp and TearDown, and notes are then dropped.
std::vector<std::string>* g_stageEndCalls = nullptr;
void NoteStageEnd(const std::string& call) {
    if (g_stageEndCalls != nullptr) g_stageEndCalls->push_back(call);
}

class StageEndCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        // These five copies must be taken before the fake services go in below, or TearDown would
        // put the fakes back as if they were the real ones.
        view_ = GetEventViewRecord();
        stage_ = GetEventStageRecord();
        progress_ = GetGameProgress();
        services_ = GetProgressionServices();
        sequence_ = GetMainSequence();
        ClearEventSkip();
        g_stageEndCalls = &calls_;
        // Starts from default services and replaces the ones to be noted. notifyUnlockStageEnd is
        // left out here and added by the one test that expects it.
        ProgressionServices fake;
        fake.requestSoftReset = [](uint32_t reason) { NoteStageEnd("reset " + std::to_string(reason)); };
        fake.takeProgressSnapshot = [] { NoteStageEnd("take snapshot"); };
        fake.restoreProgressSnapshot = [] { NoteStageEnd("restore snapshot"); };
        fake.backUpFlaggedUnits = [] { NoteStageEnd("back up units"); };
        fake.restoreFlaggedUnits = [] { NoteStageEnd("restore units"); };
        fake.restoreUnitsAfterGameOver = [] { NoteStageEnd("undo the stage's unit changes"); };
        fake.clearIntermissionFlag = [](int32_t flag) { NoteStageEnd("clear im " + std::to_string(flag)); };
        SetProgressionServices(fake);
        ASSERT_TRUE(runner_.Open());
    }
    void TearDown() override {
        // The list is a member and dies with the fixture, so the pointer must not outlive it.
        g_stageEndCalls = nullptr;
        SetProgressionServices(services_);
        GetEventViewRecord() = view_;
        GetEventStageRecord() = stage_;
        GetGameProgress() = progress_;
        SetMainSequence(sequence_);
        ClearEventSkip();
    }
    // Swapping leaves the member empty, so each check sees just the calls noted since the previous
    // one. A test that runs several commands has to call this between them, even when it does not
    // care for the result.
    std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        calls.swap(calls_);
        return calls;
    }

    std::vector<std::string> calls_;
    EventViewRecord view_{};
    EventStageRecord stage_{};
    GameProgress progress_{};
    ProgressionServices services_{};
    MainSeq sequence_{};
    mapviewtest::ScriptRunner runner_{NoStageEndFrameEnd};
};

TEST_F(StageEndCommandsTest, RepeatPointsTakeTheSnapshotAndOnlyTheStageStartResetsTheMap) {
    GetEventStageRecord().stageFlags = kMapRunning | kMapStarted;
    runner_.Run("SC_PROCESS_SET_REPEAT_POINT_IRREGULAR()");
    EXPECT_EQ(Calls(), std::vector<std::string>{"take snapshot"});
    EXPECT_EQ(GetEventStageRecord().stageFlags, kMapRunning | kMapStarted) << "the middle of a stage goes on";

    SetMapSequenceState(5, kMapSeqStageStart);  // 5: a state with no name (it does nothing), not the stage start
    runner_.Run("SC_PROCESS_STAGE_START()");
    EXPECT_EQ(Calls(), std::vector<std::string>{"take snapshot"});
    EXPECT_EQ(GetEventStageRecord().stageFlags, kMapStarted) << "bit 28 cleared";
    // The state was moved to 5 above, so this value must come from the command.
    EXPECT_EQ(GetMapSequenceState(), kMapSeqStageStart);
}

TEST_F(StageEndCommandsTest, AGameOverPostsTheRetryAndTheRetryGivesTheViewStateBack) {
    GetEventStageRecord().stageFlags = kMapRunning | kRetryKeepsSecond;
    // Bit 1 is set to follow it through both steps: the game over adds bit 0, making 0x3, and the
    // retry under bit 26 clears bit 1, leaving 0x1.
    GetEventViewRecord().saved.secondStageFlags = 0x2;
    // A mark elsewhere in the view record: it is wiped with the record below and has to come back
    // with the copy the game over made.
    SetLocalFlag(17, true);
    runner_.Run("SC_PROCESS_GAME_OVER()");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"back up units", "reset 2"}));
    EXPECT_EQ(GetEventStageRecord().stageFlags, kRetryKeepsSecond);
    EXPECT_EQ(GetEventViewRecord().saved.secondStageFlags, 0x3) << "bit 0: a game over ran";

    // The soft reset clears the event layer's state; the retry puts the copy back.
    GetEventViewRecord() = EventViewRecord{};
    ResetEventStageRecord();
    // Called directly, since the fake reset does not lead to it. The order of the calls matters:
    // the progress snapshot comes back first, then the backed-up units, and the stage's unit
    // changes are undone last.
    ResumeAfterRetry();
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"restore snapshot", "restore units", "undo the stage's unit changes"}));
    EXPECT_TRUE(GetLocalFlag(17));
    EXPECT_EQ(GetEventStageRecord().stageFlags, kRetryKeepsSecond);
    EXPECT_EQ(GetEventViewRecord().saved.secondStageFlags, 0x1) << "bit 1 cleared under stage flag bit 26";
    EXPECT_EQ(GetMainSequence(), kSeqSameScenarioStart);

    // Without bit 26 the second flag word comes back as it was.
    GetEventStageRecord().stageFlags = kMapRunning;
    // The retry above left 0x1, so the word is set anew: the game over makes it 0x3, and this time
    // both bits survive the retry.
    GetEventViewRecord().saved.secondStageFlags = 0x2;
    runner_.Run("SC_PROCESS_GAME_OVER()");
    ResumeAfterRetry();
    EXPECT_EQ(GetEventViewRecord().saved.secondStageFlags, 0x3);
}

TEST_F(StageEndCommandsTest, EachStageEndKindPostsItsReason) {
    // Kind 7 ends like kind 1, and so does kind 0 with a second argument of 0. Kinds 2 and 3 take
    // no snapshot and post reasons of their own. Kind 4 posts no reset at all and moves the main
    // sequence to a prompt instead.
    const struct {
        const char* call;
        std::vector<std::string> calls;
        MainSeq sequence;  // kSeqSoftReset: left alone
    } cases[] = {
        {"SC_PROCESS_STAGE_CLEAR(1)", {"take snapshot", "reset 5"}, kSeqSoftReset},
        {"SC_PROCESS_STAGE_CLEAR(0, 0)", {"take snapshot", "reset 5"}, kSeqSoftReset},
        {"SC_PROCESS_STAGE_CLEAR(7)", {"take snapshot", "reset 5"}, kSeqSoftReset},
        {"SC_PROCESS_STAGE_CLEAR(2)", {"reset 1"}, kSeqSoftReset},
        {"SC_PROCESS_STAGE_CLEAR(3)", {"reset 8"}, kSeqSoftReset},
        {"SC_PROCESS_STAGE_CLEAR(4)", {}, kSeqClearDataPromptStart},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // Seeds a known value before each call, so finding kSeqSoftReset afterwards means that the
        // command did not touch the sequence.
        SetMainSequence(kSeqSoftReset);
        runner_.Run(c.call);
        std::vector<std::string> calls = Calls();
        // The table leaves the unit back-up out, so it is removed before comparing; this test says
        // nothing about when it happens.
        std::erase(calls, "back up units");
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(GetMainSequence(), c.sequence);
    }
}

// Kind 2 tells the unlock tracking of the stage's end only when the current scenario is of kind 6.
TEST_F(StageEndCommandsTest, TheEndOfAKindSixScenarioTellsTheUnlockTracking) {
    // Copies the fixture's fakes and adds one callback, so the reset is still noted next to the
    // new call and their order can be compared.
    ProgressionServices services = GetProgressionServices();
    services.notifyUnlockStageEnd = [] { NoteStageEnd("unlock stage end"); };
    SetProgressionServices(services);
    // The memcpy brings over four characters and no terminator; clearing the array first leaves
    // zeros in whatever follows them.
    std::memset(GetGameProgress().currentScenario, 0, sizeof GameProgress::currentScenario);
    std::memcpy(GetGameProgress().currentScenario, "002a", 4);
    for (const auto& [kind, expected] : {std::pair{6, std::vector<std::string>{"unlock stage end", "reset 1"}},
                                         std::pair{1, std::vector<std::string>{"reset 1"}}}) {
        SCOPED_TRACE(kind);
        // The table's single row has the code of the current scenario, and just its kind changes
        // between the rounds, so the extra call must come from kind 6.
        testsupport::SetScenarioTable({testsupport::ScenarioEntry("002a", kind, 2)});
        SetMainSequence(kSeqSoftReset);
        runner_.Run("SC_PROCESS_STAGE_CLEAR(2)");
        std::vector<std::string> calls = Calls();
        std::erase(calls, "back up units");
        EXPECT_EQ(calls, expected);
    }
    // The fixture does not save the scenario table, so the test's row is removed here.
    ResetScenarioTable();
}

TEST_F(StageEndCommandsTest, AStageEndedBeforeAnyActionDoesNotCountItsTurn) {
    // The turn is taken back when the map has started and no action has ended in the stage: 3 and
    // 10 become 2 and 9. One action, or a map that has not started, leaves both counters as they
    // are.
    const struct {
        uint32_t stageFlags;
        bool acted;
        uint16_t stageTurn, totalTurn;  // 3 and 10 before
    } cases[] = {
        {kMapStarted, false, 2, 9},
        {kMapStarted, true, 3, 10},
        {0, false, 3, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stageFlags << " " << c.acted);
        GetEventViewRecord().saved.actionEndInStage = c.acted ? 1 : 0;
        GetEventStageRecord().stageFlags = c.stageFlags;
        GetGameProgress().stageTurn = 3;
        GetGameProgress().totalTurn = 10;
        runner_.Run("SC_PROCESS_STAGE_CLEAR(1)");
        EXPECT_EQ(GetGameProgress().stageTurn, c.stageTurn);
        EXPECT_EQ(GetGameProgress().totalTurn, c.totalTurn);
    }
    // Counters at 0 stay there.
    GetEventViewRecord().saved.actionEndInStage = 0;
    GetEventStageRecord().stageFlags = kMapStarted;
    // The conditions for taking the turn back are met here, so it is the lower bound that is
    // tested: an unsigned counter decremented at 0 would wrap to a huge turn number.
    GetGameProgress().stageTurn = 0;
    GetGameProgress().totalTurn = 0;
    runner_.Run("SC_PROCESS_STAGE_CLEAR(1)");
    EXPECT_EQ(GetGameProgress().stageTurn, 0);
    EXPECT_EQ(GetGameProgress().totalTurn, 0);
}

TEST_F(StageEndCommandsTest, TheReEntryAfterAStageEndLeadsByTheKind) {
    for (const auto& [call, sequence] : {std::pair{"SC_PROCESS_STAGE_CLEAR(1)", kSeqNextScenarioStart},
                                         std::pair{"SC_PROCESS_STAGE_CLEAR(0)", kSeqBonusCheckReset}}) {
        SCOPED_TRACE(call);
        // The re-entry depends on the kind of the stage end before it, so the command has to run
        // first in each round.
        runner_.Run(call);
        // Throws away what the stage end itself noted, so the list below holds the re-entry's
        // calls alone.
        Calls();
        ResumeAfterGameOver();
        // Both kinds restore the snapshot before the units and then clear the intermission flags
        // 200 to 204; they differ in the sequence that follows.
        EXPECT_EQ(Calls(), (std::vector<std::string>{"restore snapshot", "restore units", "clear im 200",
                                                     "clear im 201", "clear im 202", "clear im 203", "clear im 204"}));
        EXPECT_EQ(GetMainSequence(), sequence);
    }
}

// The map clear dissolves the map's squads: the player's unit that fought leaves its squad and play and lets its
// group record go (a record its placement left unmarked), so the lists between maps that leave out units holding an
// unmarked record (the upgrade list among them) take it again; the enemy's squad is gone. The game over and the
// debug dissolution dissolve the same way.
TEST_F(StageEndCommandsTest, TheMapClearDissolvesTheMapsSquadsAndTheDebugDissolutionResetsTheNames) {
    testsupport::World world;
    vela::mt::Coordinator* hero = world.RegisterRosterUnit(contentkit::kDemoFirstRobotId,
                                                           contentkit::kDemoFirstPilotId, 0);
    vela::mt::Coordinator* foe = world.MakeUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoRaiderPilotId);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(foe, nullptr);
    // Kind 1 is the player's squad and kind 5 the enemy's; the pair 5 and 1 is looked up again
    // after the clear to see that the squad is gone.
    rask::mt::TagDun* heroSquad = world.PutInSquad(hero, 1, 1);
    rask::mt::TagDun* foeSquad = world.PutInSquad(foe, 5, 1);
    ASSERT_NE(heroSquad, nullptr);
    ASSERT_NE(foeSquad, nullptr);
    rask::mt::RegisterPlayerTag(heroSquad);  // a roster squad, as the player tags are built
    heroSquad->SetDisplayName("Renamed");
    ASSERT_TRUE(ActivateUnitGroup(hero, ActivationRequest{3, 12, 0}));  // on the map, its record unmarked
    ASSERT_FALSE(UnitMatchesMask(hero, kUpgradeListMask)) << "a unit on the map is no upgrade candidate";
    lua_State* ai = rask::mt::AI_Data::GetLuaState();
    // Plants a global in the AI's Lua state as a marker: it can be missing later only if the state
    // was replaced or the global removed.
    lua_pushinteger(ai, 7);
    lua_setglobal(ai, "stageMark");

    GetEventStageRecord().stageFlags = kMapRunning | kMapStarted;
    runner_.Run("SC_PROCESS_GAME_CLEAR()");
    // The map clear uses none of the noted services: it takes no snapshot and posts no reset.
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(GetEventStageRecord().stageFlags, kMapStarted);
    EXPECT_EQ(hero->GetGroupRecord(), nullptr) << "the record was let go";
    EXPECT_TRUE(UnitMatchesMask(hero, kUpgradeListMask)) << "the hero is an upgrade candidate between maps";
    EXPECT_NE(hero->owner, heroSquad) << "the hero left his squad on the map";
    EXPECT_EQ(rask::mt::InPlayTagList().Count(), 0);
    EXPECT_EQ(rask::mt::FindTagInUse(5, 1), nullptr) << "the enemy's squad is released";
    // The earlier pointer belongs to the state that the clear replaced, so it is fetched again
    // before any use.
    ai = rask::mt::AI_Data::GetLuaState();
    lua_getglobal(ai, "stageMark");
    EXPECT_TRUE(lua_isnil(ai, -1)) << "the stage's AI state is a new one";
    lua_pop(ai, 1);
    EXPECT_STREQ(heroSquad->GetDisplayName(), "Renamed") << "the map clear keeps the names";

    // The debug dissolution: the hero's squad in play again with his record, dissolved, and the names reset.
    rask::mt::TagDun* rest = rask::mt::GetUnitOwningTag(hero);  // the roster squad the dissolution put him in
    ASSERT_NE(rest, nullptr);
    // The hero has to leave the squad he rests in before he joins another; index 0 counts on him
    // standing first there. His old squad is then registered in play again, because the clear
    // emptied that list.
    ASSERT_TRUE(rest->RemoveAt(0));
    ASSERT_TRUE(heroSquad->AddUnit(hero));
    rask::mt::RegisterTagInPlay(heroSquad);
    ASSERT_TRUE(ActivateUnitGroup(hero, ActivationRequest{3, 12, 0}));
    runner_.Run("SCDEB_TEAM_DISSOLUTION()");
    EXPECT_EQ(hero->GetGroupRecord(), nullptr);
    EXPECT_EQ(rask::mt::InPlayTagList().Count(), 0);
    EXPECT_STREQ(heroSquad->GetDisplayName(), "Ｚ") << "a roster squad's default name";
}

TEST(StageKillTotalTest, TheKillsOfThePlayersOwnSquadsInPlayAddUp) {
    testsupport::World world;
    mapviewtest::ScriptRunner runner{NoStageEndFrameEnd};
    ASSERT_TRUE(runner.Open());
    const struct {
        int32_t kind, number, kills;
        uint8_t side;
        bool aiControlled;
    } squads[] = {{1, 1, 3, 0, false}, {1, 2, 40000, 0, false}, {1, 3, 7, 0, true}, {5, 1, 100, 2, false}};
    for (const auto& s : squads) {
        vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoRaiderRobotId, contentkit::kDemoRaiderPilotId);
        ASSERT_NE(unit, nullptr);
        rask::mt::TagDun* tag = world.PutInSquad(unit, s.kind, s.number);
        ASSERT_NE(tag, nullptr);
        vela::mt::PilotRecordOf(unit)->killCount = static_cast<uint16_t>(s.kills);
        tag->State().side = s.side;
        // Bit 0 of aiBits marks the squad as AI-controlled; the OR keeps its other bits.
        if (s.aiControlled) tag->State().aiBits |= 1;
    }
    runner.Run("total = SC_STAGE_GEKITSUI_GET()");
    EXPECT_EQ(runner.Global("total"), 40003) << "an AI-controlled squad and the enemy's do not count; no 16-bit wrap";
}

}  // namespace
