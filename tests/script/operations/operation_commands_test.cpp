// The operation commands run as an event's script against a stage table "OPERATE_TBL", with the demo's message
// texts (the column marks "１．" to "３．" and the two DN point lines) and the operation notice of the stand-in.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <optional>
#include <string>

#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "save/screens/operation_end.h"
#include "data/records/data_model_state.h"
#include "rules/protagonist_names.h"
#include "script/commands/operation_commands.h"
#include "data/event_manager.h"
#include "map/providers/event_stage_record.h"
#include "data/lua/event_skip.h"
#include "script/mapview/script_runner.h"
#include "rules/providers/operation_display.h"
#include "script/effects/script_effects.h"
#include "support/data_folder.h"
#include "support/running_event.h"
#include "data/providers/preloaded_scripts.h"
#include "app/files/stage_package.h"
#include "support/stage_archive_fixture.h"
#include "support/stage_data_fixture.h"
#include "data/providers/message_text.h"

namespace {

constexpr uint8_t kNormalMode = 0;
constexpr uint8_t kBeginnerModeByte = 2;

// Texts 0 to 5; operation 0: mains 0 and 1 (text 0 holds a line feed), sub 2, final 4 (beginner 5); operation 1:
// mains 1 and 3, sub 0 (a main objective of operation 0), final 4; operation 3 hidden, no objectives.
constexpr const char* kTwoOperations = R"(OPERATE_TBL = {"100",
  str_tbl = {"Defeat the leader\nbefore he escapes", "Protect the ship", "Keep everyone alive",
             "Reach the gate", "Clear in 8 turns", "Clear the map"},
  id_tbl = {0, 1, 0, 1, 255, 2, 255, 255, 4, 5,
            1, true, 1, 3, 255, 0, 255, 255, 4, 5,
            3, false, 255, 255, 255, 255, 255, 255, 255, 255}})";

// The player confirms the notice at the frame end that follows this many earlier frame ends while it is open.
int g_noticeFramesLeft = 0;
int g_noticeOpens = 0;
// Holds the state at the last frame end, so that NoticeFrameEnd counts a change from closed to
// open and not each frame of an open notice.
bool g_noticeWasOpen = false;

// Counts the notice's openings and presses "Ok" for it once its frames have passed.
void NoticeFrameEnd() {
    InputManager& input = GetInputManager();
    input.enabled = 1;
    const bool open = IsOperationEndNoticeOpen();
    if (open && !g_noticeWasOpen) ++g_noticeOpens;
    g_noticeWasOpen = open;
    // The count drops only while the notice is open, since && stops before it otherwise, and is
    // compared before it drops: from 3 the frame ends see 3, 2, 1 and 0, so the fourth one
    // presses. From 0 the first one does.
    if (open && g_noticeFramesLeft-- <= 0) {
        input.triggered |= 1u;
        g_noticeWasOpen = false;  // the answer closes it at the next poll
    } else {
        // The release makes a press last one frame. The mask has 64 bits because ~1u would widen
        // to zeros above bit 31 and clear those inputs as well.
        input.triggered &= ~uint64_t{1};
    }
}

// The counters are globals that outlive a test, and a test may call this again for another delay
// or a fresh count. Clearing the triggered inputs keeps an earlier "Ok" from answering the next
// notice.
void ResetNotice(int frames) {
    ResetOperationEndNotice();
    g_noticeFramesLeft = frames;
    g_noticeOpens = 0;
    g_noticeWasOpen = false;
    GetInputManager().triggered = 0;
}

std::string Line(const ObjectiveLine& line) { return line.present != 0 ? line.text : "<none>"; }

// The commands work on global records, so both SetUp and TearDown reset them: a test starts from
// known values and leaves none of its own to later tests. DefineTable has to run before the script
// that builds from the table.
class OperationCommandsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(testsupport::LoadDemoMessageTexts(error)) << error;
    }
    static void TearDownTestSuite() { LoadMessageTexts(nullptr); }

    void SetUp() override {
        GetGameProgress() = GameProgress{};
        // Turn 2 keeps the tests off the first turn, where a running event makes a build disregard
        // the previous operation.
        GetGameProgress().stageTurn = 2;
        GetDataModelState() = DataModelState{};
        ResetEventStageRecord();
        ResetStageOperation();
        ResetNotice(0);
        GetScriptEffectState().pendingFlag = 0;
        ClearEventSkip();
        ASSERT_TRUE(script_.Open());
    }
    void TearDown() override {
        ClearEventSkip();
        ResetNotice(0);
        GetScriptEffectState().pendingFlag = 0;
        ResetStageOperation();
        ResetEventStageRecord();
        GetGameProgress() = GameProgress{};
        GetDataModelState() = DataModelState{};
    }

    void DefineTable(const char* source) {
        // Running the chunk assigns the global OPERATE_TBL and so replaces the table of an earlier
        // call.
        ASSERT_EQ(luaL_dostring(script_.host.MainState(), source), LUA_OK);
    }

    // Run returns the number of frames the script waited; 0 means that no command blocked.
    mapviewtest::ScriptRunner script_{NoticeFrameEnd};
};

TEST_F(OperationCommandsTest, BuildSplitsObjectivesIntoNumberedLinesAllNewOnTheFirstOperation) {
    // An entry of id_tbl is ten values: number, show flag, three main objectives, three sub
    // objectives, the final one and the beginner's final one. The objectives are indices into
    // str_tbl from 0, and 255 leaves a place empty.
    DefineTable(kTwoOperations);
    EXPECT_EQ(script_.Run("SC_OPERATION_BUILD(0) n = SC_OPERATION_GET_NO()"), 0);
    EXPECT_EQ(script_.Global("n"), 0);
    const OperationDisplay& display = GetOperationDisplay();
    EXPECT_EQ(display.show, 1);
    EXPECT_EQ(Line(display.main[0]), "１．Defeat the leader");
    // A line feed starts another display line of the same objective, indented by two full-width
    // spaces in place of the mark. Operation 0 therefore fills three main lines with two
    // objectives, and "Protect the ship" is number 2 at line index 2.
    EXPECT_EQ(Line(display.main[1]), "　　before he escapes");
    EXPECT_EQ(Line(display.main[2]), "２．Protect the ship");
    EXPECT_EQ(Line(display.sub[0]), "１．Keep everyone alive");
    EXPECT_EQ(Line(display.sub[1]), "<none>");
    EXPECT_EQ(Line(display.finalLines[0]), "Clear in 8 turns");
    EXPECT_EQ(Line(display.finalLines[1]), "<none>");
    for (const ObjectiveLine* line : {&display.main[0], &display.main[1], &display.main[2], &display.sub[0],
                                      &display.finalLines[0]}) {
        EXPECT_EQ(line->isNew, 1) << line->text;
    }
}

TEST_F(OperationCommandsTest, AnObjectiveOfThePreviousOperationInTheSameGroupIsNotNew) {
    DefineTable(kTwoOperations);
    script_.Run("SC_OPERATION_BUILD(0) SC_OPERATION_BUILD(1) n = SC_OPERATION_GET_NO()");
    EXPECT_EQ(script_.Global("n"), 1);
    const OperationDisplay& display = GetOperationDisplay();
    EXPECT_EQ(display.show, 1);  // true reads as 1
    EXPECT_EQ(Line(display.main[0]), "１．Protect the ship");
    // Text 1 is a main objective in both entries, though second in operation 0 and first in
    // operation 1: its position within the group does not matter.
    EXPECT_EQ(display.main[0].isNew, 0);
    EXPECT_EQ(Line(display.main[1]), "２．Reach the gate");
    EXPECT_EQ(display.main[1].isNew, 1);
    // Text 0 was a main objective before: as a sub objective it is new, and both its lines say so.
    EXPECT_EQ(Line(display.sub[0]), "１．Defeat the leader");
    EXPECT_EQ(Line(display.sub[1]), "　　before he escapes");
    EXPECT_EQ(display.sub[0].isNew, 1);
    EXPECT_EQ(display.sub[1].isNew, 1);
    EXPECT_EQ(Line(display.finalLines[0]), "Clear in 8 turns");
    EXPECT_EQ(display.finalLines[0].isNew, 0);

    // A hidden operation without objectives: false reads as 0, nothing present.
    script_.Run("SC_OPERATION_BUILD(3)");
    EXPECT_EQ(GetOperationNumber(), 3);
    EXPECT_EQ(GetOperationDisplay().show, 0);
    EXPECT_EQ(GetOperationDisplay().main[0].present, 0);
    EXPECT_EQ(GetOperationDisplay().finalLines[0].present, 0);
}

TEST_F(OperationCommandsTest, OnTheFirstTurnsEventThePreviousOperationCountsOnlyWhenTheStageKeepsIt) {
    DefineTable(kTwoOperations);
    lua_State* state = script_.host.MainState();
    ASSERT_TRUE(BuildStageOperation(state, 0));
    testsupport::RunningEvent event;
    ASSERT_TRUE(IsEventRunning());
    GetGameProgress().stageTurn = 1;
    ASSERT_TRUE(BuildStageOperation(state, 1));
    EXPECT_EQ(GetOperationDisplay().main[0].isNew, 1);  // "Protect the ship" counts as new
    GetEventStageRecord().stageFlags = kStageFlagKeepPreviousOperation;
    // Operation 1 is current by now, so operation 0 has to be built again first. Otherwise
    // operation 1 would be compared with itself, and the result 0 would prove nothing about the
    // flag.
    ASSERT_TRUE(BuildStageOperation(state, 0));
    ASSERT_TRUE(BuildStageOperation(state, 1));
    EXPECT_EQ(GetOperationDisplay().main[0].isNew, 0);
}

TEST_F(OperationCommandsTest, TheFinalLineByDifficultyAndDnPointState) {
    DefineTable(kTwoOperations);
    struct Case {
        const char* name;
        uint8_t mode;
        uint32_t flags;
        int32_t dnState;
        const char* finalLine;
        uint8_t isNew;
    };
    // The rows fix the precedence. Beginner mode comes before an obtained point; either flag for a
    // stage without a DN point comes before the obtained point; an obtained point comes before the
    // replay. The last row sets every state bit except kDnPointObtained, so the state is tested by
    // that bit and not for being non-zero.
    const Case cases[] = {
        {"normal", kNormalMode, 0, 0, "Clear in 8 turns", 1},
        {"beginner", kBeginnerModeByte, 0, 0, "Clear the map", 1},
        {"beginner, point obtained", kBeginnerModeByte, 0, kDnPointObtained, "Clear the map", 1},
        {"point obtained", kNormalMode, 0, kDnPointObtained, "DN point already obtained", 0},
        {"replay after game over", kNormalMode, kStageFlagGameOverReplay, 0, "No DN point in a replay", 0},
        {"obtained wins over replay", kNormalMode, kStageFlagGameOverReplay, kDnPointObtained,
         "DN point already obtained", 0},
        {"no DN point in this stage", kNormalMode, kStageFlagNoDnPoint | kStageFlagGameOverReplay, kDnPointObtained,
         "Clear in 8 turns", 1},
        {"no DN point, second flag", kNormalMode, kStageFlagNoDnPointB, kDnPointObtained, "Clear in 8 turns", 1},
        {"other state bits", kNormalMode, 0, ~kDnPointObtained, "Clear in 8 turns", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole loop. Without this reset the third row would find text 5
        // in the build before it and read it as not new.
        ResetStageOperation();
        GetGameProgress().gameMode = c.mode;
        GetEventStageRecord().stageFlags = c.flags;
        GetEventStageRecord().dnPointState = c.dnState;
        script_.Run("SC_OPERATION_BUILD(0)");
        EXPECT_EQ(Line(GetOperationDisplay().finalLines[0]), c.finalLine);
        EXPECT_EQ(GetOperationDisplay().finalLines[0].isNew, c.isNew);
        // Filled beforehand, so that an empty string afterwards shows that the call cleared the
        // buffer and did not merely leave it alone.
        char notice[kDnPointNoticeSize] = "x";
        EXPECT_EQ(GetDnPointNotice(notice, sizeof notice), c.isNew == 0);
        if (c.isNew != 0) {
            EXPECT_STREQ(notice, "");
        }
    }
}

TEST_F(OperationCommandsTest, AMissingOrMalformedTableOrABadNumberChangesNothing) {
    struct Case {
        const char* name;
        const char* table;
        int32_t operation;
    };
    const Case cases[] = {
        {"no table", "OPERATE_TBL = nil", 0},
        {"not a table", "OPERATE_TBL = 5", 0},
        {"version 99", R"(OPERATE_TBL = {"99", str_tbl = {"a"}, id_tbl = {0, 1, 0, 255, 255, 255, 255, 255, 255, 255}})",
         0},
        {"no id_tbl", R"(OPERATE_TBL = {"100", str_tbl = {"a"}})", 0},
        {"no str_tbl", R"(OPERATE_TBL = {"100", id_tbl = {0, 1, 0, 255, 255, 255, 255, 255, 255, 255}})", 0},
        {"negative number", kTwoOperations, -1},
        {"beyond the highest", kTwoOperations, 4},
        {"past the entries", kTwoOperations, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStageOperation();
        DefineTable(kTwoOperations);
        // A valid build of operation 1 gives each row a state that the refused calls must leave as
        // it is.
        script_.Run("SC_OPERATION_BUILD(1)");
        DefineTable(c.table);
        // Both commands get the bad input, and the start command may not open a notice either. The
        // highest entry of kTwoOperations is 3, so 4 is refused.
        script_.Run("SC_OPERATION_BUILD(" + std::to_string(c.operation) + ") SC_OPERATION_START_B(" +
                    std::to_string(c.operation) + ")");
        EXPECT_EQ(GetOperationNumber(), 1);
        EXPECT_EQ(Line(GetOperationDisplay().main[1]), "２．Reach the gate");
        EXPECT_EQ(g_noticeOpens, 0);
    }
}

TEST_F(OperationCommandsTest, TextsAfterTheSixteenthAndEntriesOutsideTheTableAreNotRead) {
    std::string texts;
    for (int i = 0; i < 17; ++i) texts += "\"t" + std::to_string(i) + "\", ";
    // Entry 16 would write past the entries and entry -2 before them; text index 16 names the text not read.
    DefineTable(("OPERATE_TBL = {\"100\", str_tbl = {" + texts +
                 "}, id_tbl = {16, 1, 0, 255, 255, 255, 255, 255, 255, 255,"
                 " -2, 1, 0, 255, 255, 255, 255, 255, 255, 255,"
                 " 2, 1, 15, 16, 255, 255, 255, 255, 255, 255}}")
                    .c_str());
    OperationTable table;
    ASSERT_TRUE(ReadOperationTable(script_.host.MainState(), table));
    EXPECT_EQ(table.textCount, 16);
    // The limit is one past the highest entry accepted, here 2 + 1; entry 16 does not raise it.
    EXPECT_EQ(table.operationLimit, 3);
    EXPECT_EQ(table.entries[0].show, 0);
    EXPECT_EQ(table.entries[0].main[0], kNoObjective);

    // Text index 15 is the last one read. Index 16 still takes a place as an objective: its line
    // has the mark "２．" and nothing after it.
    script_.Run("SC_OPERATION_BUILD(2)");
    EXPECT_EQ(Line(GetOperationDisplay().main[0]), "１．t15");
    EXPECT_EQ(Line(GetOperationDisplay().main[1]), "２．");
    script_.Run("SC_OPERATION_BUILD(16)");
    EXPECT_EQ(GetOperationNumber(), 2);
}

TEST_F(OperationCommandsTest, FormatFillsOnlyTheLinesGivenAndCutsAfterAWholeCharacter) {
    ObjectiveLine lines[3]{};
    // The text has four parts and the span three lines: a, b and c are stored, d is dropped, and
    // the result is the number of lines filled. The last number passed is the one in the mark.
    EXPECT_EQ(FormatObjectiveLines("a\nb\nc\nd", lines, 3, false), 3);
    EXPECT_STREQ(lines[0].text, "３．a");
    EXPECT_STREQ(lines[2].text, "　　c");
    EXPECT_EQ(lines[2].isNew, 0);
    EXPECT_EQ(FormatObjectiveLines("x", std::span<ObjectiveLine>(lines, 0), 1, true), 0);

    // 49 three-byte characters after "１．" (6 bytes) would take 153 bytes; 150 hold the mark and 48 of them.
    std::string longText;
    for (int i = 0; i < 49; ++i) longText += "あ";
    ObjectiveLine one{};
    EXPECT_EQ(FormatObjectiveLines(longText.c_str(), {&one, 1}, 1, true), 1);
    EXPECT_EQ(std::string(one.text).size(), 150u);
    EXPECT_EQ(std::string(one.text), "１．" + longText.substr(0, 144));
    // Number 0 gives no mark, so all 49 characters fit: 49 * 3 = 147 bytes, under the 150.
    EXPECT_EQ(FormatObjectiveLines(longText.c_str(), {&one, 1}, 0, true), 1);
    EXPECT_EQ(std::string(one.text), longText.substr(0, 147));
}

TEST_F(OperationCommandsTest, StartShowsTheNoticeUntilConfirmedUnlessShowIsZero) {
    DefineTable(kTwoOperations);
    ResetNotice(3);
    GetScriptEffectState().pendingFlag = 1;
    EXPECT_EQ(script_.Run("SC_OPERATION_START_B(0)"), 4);
    EXPECT_EQ(g_noticeOpens, 1);
    EXPECT_EQ(GetOperationPulseFrame(), 4) << "drawn once a frame";
    EXPECT_FALSE(IsOperationEndNoticeOpen());
    EXPECT_EQ(GetOperationNumber(), 0);
    EXPECT_EQ(GetScriptEffectState().pendingFlag, 1) << "pending effects run on";

    EXPECT_EQ(script_.Run("SC_OPERATION_START_B(1, 0)"), 0);
    EXPECT_EQ(GetOperationNumber(), 1);
    EXPECT_EQ(g_noticeOpens, 1);

    StartEventSkip();
    g_noticeFramesLeft = 0;
    // A skip does not suppress the notice: it opens a second time and, with no frames left to
    // pass, is confirmed after one frame.
    EXPECT_EQ(script_.Run("SC_OPERATION_START_B(0)"), 1);
    EXPECT_EQ(g_noticeOpens, 2);
    EXPECT_EQ(GetScriptEffectState().pendingFlag, 0) << "a skip completes the pending effects";
}

TEST_F(OperationCommandsTest, RemainingTurnsAndShootDownsCountDownFromTheirSetting) {
    GetGameProgress().stageTurn = 3;
    GetDataModelState().killCounters[0] = 4;
    // Both settings count from the values at the time of the call: turn 3 and four shoot-downs are
    // the start, so the texts first read the full 5 and 6.
    script_.Run("SC_OPERATION_REST_TURN_SET(5) SC_OPERATION_REST_SHOOT_SET(6)");
    char text[64];
    ReplaceNamePlaceholders("＄ターン数＄/＄撃墜数＄", text, sizeof text);
    EXPECT_STREQ(text, "５/６");
    // Two turns after the setting, 5 - (5 - 3) = 3. The shoot-downs add both counters: 4 + 5 = 9,
    // five more than at the setting, and 6 - 5 = 1.
    GetGameProgress().stageTurn = 5;
    GetDataModelState().killCounters[1] = 5;
    ReplaceNamePlaceholders("＄ターン数＄/＄撃墜数＄", text, sizeof text);
    EXPECT_STREQ(text, "３/１");
    // Past the count the texts read 0.
    GetGameProgress().stageTurn = 20;
    GetDataModelState().killCounters[1] = 50;
    EXPECT_EQ(GetRemainingTurns(), 0);
    EXPECT_EQ(GetRemainingShootDowns(), 0);

    // Operation texts take the values when they are built.
    GetGameProgress().stageTurn = 7;
    script_.Run("SC_OPERATION_REST_TURN_SET(4)");
    DefineTable(R"(OPERATE_TBL = {"100", str_tbl = {"Hold out ＄ターン数＄ turns"},
                   id_tbl = {0, 1, 0, 255, 255, 255, 255, 255, 255, 255}})");
    // Set to 4 on turn 7 and built on turn 8: 4 - 1 leaves 3, written into the line as a
    // full-width digit.
    GetGameProgress().stageTurn = 8;
    script_.Run("SC_OPERATION_BUILD(0)");
    EXPECT_EQ(Line(GetOperationDisplay().main[0]), "１．Hold out ３ turns");
}

TEST_F(OperationCommandsTest, RebuildCallsTheStageBuilderWithTheSavedNumberOrZero) {
    testsupport::RunningEvent event;
    lua_State* state = GetEventLuaState();
    ASSERT_NE(state, nullptr);
    // The rebuild works in the event's Lua state, so the command and the table have to be put
    // there; DefineTable would fill the script runner's main state.
    lua_register(state, "SC_OPERATION_BUILD", ScOperationBuild);
    ASSERT_EQ(luaL_dostring(state, kTwoOperations), LUA_OK);

    RebuildOperation();
    EXPECT_EQ(GetOperationNumber(), 0);
    EXPECT_EQ(Line(GetOperationDisplay().main[0]), "１．Defeat the leader");

    // A loaded stage state: operation 1 saved, the display empty.
    ResetStageOperation();
    GetEventStageRecord().operationNumber = 1;
    RebuildOperation();
    EXPECT_EQ(GetOperationNumber(), 1);
    EXPECT_EQ(Line(GetOperationDisplay().main[1]), "２．Reach the gate");
}

// The demo stage's event shows its first operation in the notice, counting its turns from the turn it is set, in
// the texts of the language whose archive is read.
TEST_F(OperationCommandsTest, TheDemoStageShowsItsOperation) {
    struct Case {
        uint8_t language;
        const char* main0;
        const char* main1;
        const char* final0;
    };
    const Case cases[] = {
        {1, "１．Defeat the enemy leader", "　　before reinforcements arrive", "Win within ８ turns"},
        {0, "１．援軍の到着前に", "　　敵の指揮官を倒せ", "８ターン以内に勝利せよ"},
    };
    // The fixture does not reset the system progress, so the test has to put the language back
    // itself.
    const uint8_t savedLanguage = GetSystemProgress().language;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        GetSystemProgress().language = c.language;
        ResetStageOperation();
        ResetNotice(0);
        testsupport::DataFolder folder;
        ASSERT_TRUE(testsupport::WriteDemoStageScripts(folder.Path()));
        ASSERT_TRUE(testsupport::LoadStageIntoState(script_.host.MainState(), "002a"));
        GetGameProgress().stageTurn = 3;
        EXPECT_EQ(script_.RunThread("event_004"), 1);
        EXPECT_EQ(g_noticeOpens, 1);
        EXPECT_EQ(GetOperationNumber(), 0);
        const OperationDisplay& display = GetOperationDisplay();
        EXPECT_EQ(Line(display.main[0]), c.main0);
        EXPECT_EQ(Line(display.main[1]), c.main1);
        EXPECT_EQ(Line(display.finalLines[0]), c.final0);
        // The packages and chunks of one language have to go before the next pass sets the other
        // language and loads the same stage again.
        DestroyStagePackages();
        ReleasePreloadedChunks();
    }
    GetSystemProgress().language = savedLanguage;
}

}  // namespace
