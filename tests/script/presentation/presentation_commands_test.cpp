// The presentation commands run as an event's script: music requests and their records, the script sound cues, the
// side relation table, the lecture bits, the movie waits, and the scenes (title plate, date caption, lecture plate,
// platoon name entry) over the scene stand-ins.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/movie/movie_playback.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "app/sound/sound_tables.h"
#include "draw2d/screen_fade.h"
#include "map/overlays/branch_plate.h"
#include "ui/providers/bgm_requests.h"
#include "music/slots/bgm_slots.h"
#include "platform/os/random.h"
#include "data/lua/event_skip.h"
#include "script/mapview/script_runner.h"
#include "save/screens/save_message_box.h"
#include "script/event_view.h"
#include "map/providers/script_bgm.h"
#include "script/script_fades.h"
#include "script/script_music.h"
#include "script/script_presentation.h"
#include "rules/providers/side_relations.h"
#include "support/bgm_sound_fixture.h"
#include "support/save_box_answer.h"
#include "support/scenario_table_fixture.h"
#include "support/scene_texts.h"
#include "support/stage_archive_fixture.h"
#include "support/input_fixture.h"
#include "support/word_list_fixture.h"
#include "support/kept_input.h"
#include "ui/prologue.h"
#include "ui/prologue/prologue_manager.h"
#include "data/providers/sys_text.h"
#include "intermission/nameentry/text_input.h"
#include "intermission/protagonist_entry.h"
#include "unitdev/records/lecture_plate.h"

namespace {

// The state cleared here is global and outlives a test, so the fixture calls this both before and
// after each one. The name dialog hook, the text dictionaries and the platoon name are not
// covered. A test that sets those has to put them back itself.
void ResetPresentationWorld() {
    ClearEventSkip();
    ResetEventSkipState();
    ResetScriptMusicState();
    ResetSideRelations();
    ResetScriptPresentation();
    ResetBgmSettings();
    GetSoundManager().Reset();
    StopScreenFade();
    ResetMovieState();
    std::memset(GetSystemProgress().progressBits32, 0, sizeof GetSystemProgress().progressBits32);
    testsupport::ResetSaveBox();
    InputManager& input = GetInputManager();
    input.triggered = 0;
    input.held = 0;
}

// What a poll leaves for the next frame: the fade's frame, and the frame's input gone.
void EndPresentationFrame() {
    // The fade only moves on when it is drawn, so a script waiting for a fade would wait until the
    // frame limit without this call. Clearing the triggered bits makes a press last for a single
    // poll.
    DrawScreenFade();
    GetInputManager().triggered = 0;
    testsupport::SaveBoxFrameEnd();
}

// Script bodies go through script_, which calls EndPresentationFrame between frames. Run returns
// the number of frames the body yielded: 0 means it finished without waiting, and
// kScriptFrameLimit means it was still waiting when the runner gave up.
class PresentationCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        ResetPresentationWorld();
        // A fatal failure in SetUp keeps gtest from running the test body, so no test works on a
        // host that did not open.
        ASSERT_TRUE(script_.Open());
    }
    void TearDown() override { ResetPresentationWorld(); }

    int Run(const std::string& body) { return script_.Run(body); }
    double Global(const char* name) { return script_.Global(name); }
    static int PendingVoice(int code) { return GetSoundManager().CountPendingVoiceCommands(code, 0); }

    // Declared before script_, so it is constructed first and destroyed last, after the script
    // host is gone.
    testsupport::KeptInput input_;
    mapviewtest::ScriptRunner script_{EndPresentationFrame};
};

// --- music ---

TEST_F(PresentationCommandsTest, DuringTheSkipMusicIsOnlyRecordedAndDeferred) {
    testsupport::BgmOnCues sound(5);  // BGM 0 to 4 play, 5 and above are refused
    ScriptMusicState& music = GetScriptMusicState();
    StartEventSkip();
    EXPECT_EQ(Run("SC_SOUND_BGM_REQ(-2)"), 0) << "no wait under the skip";
    EXPECT_TRUE(testsupport::BgmOnCues::QueuedCues().empty()) << "nothing played";
    EXPECT_EQ(music.currentMusicId, 121);
    EXPECT_EQ(DeferredMusicId(), 121);

    // Drops the 121 recorded by the request above. Otherwise the checks for -1 below could not
    // tell whether SC_SOUND_MAPBGM_SET had left the record alone.
    ResetScriptMusicState();
    EXPECT_EQ(Run("SC_SOUND_MAPBGM_SET(33)"), 0);
    EXPECT_EQ(music.stageMapBgm, 33);
    EXPECT_EQ(music.currentMusicId, -1) << "the map BGM set under the skip records nothing";
    EXPECT_EQ(DeferredMusicId(), -1);
    EXPECT_TRUE(testsupport::BgmOnCues::QueuedCues().empty());
}

TEST_F(PresentationCommandsTest, TracksResolveToTheirBgmIds) {
    testsupport::BgmOnCues sound(5);  // BGM 0 to 4 play, 5 and above are refused
    ScriptMusicState& music = GetScriptMusicState();
    // Tracks -1 and -4 resolve through this value, so it is given a number that no other row of
    // the table uses.
    SetStageMapBgm(40);
    struct Case {
        int32_t track;
        int32_t currentBefore;
        int32_t id;
    };
    // Track -1 is the stage's map BGM, 40 here, and -2 and -3 are the fixed ids 121 and 122. Track
    // -4 keeps the music already recorded, so 17 stays 17, but with nothing recorded (-1) it falls
    // back to the map BGM and gives 40. A track of 0 or more is its own id.
    for (const Case c : {Case{-1, -1, 40}, Case{-2, -1, 121}, Case{-3, -1, 122}, Case{-4, -1, 40}, Case{-4, 17, 17},
                         Case{9, -1, 9}}) {
        // Set anew for each row, because the request before it left its own id here and the two
        // rows for -4 depend on this value.
        music.currentMusicId = static_cast<int16_t>(c.currentBefore);
        RequestScriptBgm(c.track, -1, kBgmModeRecordOnly);
        EXPECT_EQ(DeferredMusicId(), c.id) << c.track << " " << c.currentBefore;
        EXPECT_EQ(music.currentMusicId, c.id) << c.track;
        EXPECT_EQ(music.currentMusicGroup, -1);
    }
    EXPECT_TRUE(testsupport::BgmOnCues::QueuedCues().empty()) << "record-only requests play nothing";
}

TEST_F(PresentationCommandsTest, RecordOnlyReturnsAtOnceAndAPlayedRequestWaitsForTheMusic) {
    // The arguments are the track, the mode, the wait and whether to store the track as map BGM.
    // Mode 2 only records, so there is no playback to wait for.
    EXPECT_EQ(Run("SC_SOUND_BGM_REQ(5, 2, 1, 1)"), 0) << "mode 2 never waits, even with wait 1";
    EXPECT_EQ(GetScriptMusicState().stageMapBgm, 5) << "the fourth argument stores the map BGM";
    // Mode 0 plays, but the third argument 0 turns the wait off, so the command returns in the
    // same frame.
    EXPECT_EQ(Run("SC_SOUND_BGM_REQ(5, 0, 0)"), 0);
    EXPECT_EQ(Run("SC_SOUND_MAPBGM_SET(6, 2)"), 0);
    EXPECT_EQ(GetScriptMusicState().stageMapBgm, 6);
    // With only a track given, the defaults play it and wait for it. No cue fixture is set up in
    // this test, so the music never starts and the wait runs into the runner's frame limit.
    EXPECT_EQ(Run("SC_SOUND_BGM_REQ(5)"), mapviewtest::kScriptFrameLimit) << "no music ever plays here";
}

TEST_F(PresentationCommandsTest, AnUnplayableBgmIsReplacedByARandomOneOfTheFirstTen) {
    // BGM 121 has no cue, so it is refused; the generator seeded with 1 gives 41 first: BGM 1.
    testsupport::BgmOnCues sound(5);  // BGM 0 to 4 play, 5 and above are refused
    plat::os::GameRandom().Seed(1);
    // Track -2 resolves to 121, which is refused. The draw of 41 is reduced to one of ten, 41 % 10
    // = 1, and BGM 1 is below 5, so this fixture can play it. The record must then name the
    // replacement and not the 121 that was asked for.
    RequestScriptBgm(-2, -1, 0);
    EXPECT_EQ(testsupport::BgmOnCues::QueuedCues(), std::vector<int32_t>{1});
    EXPECT_EQ(GetScriptMusicState().currentMusicId, 1);
    EXPECT_EQ(GetScriptMusicState().currentMusicGroup, -1);
}

TEST_F(PresentationCommandsTest, ACustomMusicSlotPlaysItsFileForTheCurrentGroup) {
    testsupport::BgmOnCues sound(5);  // BGM 0 to 4 play, 5 and above are refused
    ScriptMusicState& music = GetScriptMusicState();
    // kGroupCurrent in the request below is resolved through this field, so it has to name the
    // slot that gets the file.
    music.currentMusicGroup = 3;
    // The player put a file of the music library into assignment slot 3.
    BgmSettingsRecord song{};
    // The record starts zeroed and the copy stops one byte short of the field, so the path stays
    // terminated at any length.
    std::strncpy(song.path, "mine.ogg", sizeof song.path - 1);
    std::strncpy(song.tag, "Mine", sizeof song.tag - 1);
    ASSERT_TRUE(SetSlotFromRecord(kSlotKindNumber, &song, nullptr, 3));
    RequestScriptBgm(3, kGroupCurrent, 0);
    const std::vector<testsupport::QueuedBgmPlay> plays = testsupport::QueuedBgmPlays();
    // Guards the call to back() below, which is undefined on an empty vector.
    ASSERT_FALSE(plays.empty());
    EXPECT_NE(plays.back().path.find("mine.ogg"), std::string::npos) << plays.back().path;
    EXPECT_EQ(GetCurrentBgmSlot(), 3) << "the slot is remembered as the current one";
    EXPECT_EQ(music.currentMusicId, 3);
    EXPECT_EQ(music.currentMusicGroup, 3);
    EXPECT_TRUE(testsupport::BgmOnCues::QueuedCues().empty()) << "no table BGM";

    // Group 4 was asked for but has no file, so the record says group -1: it holds what was
    // played, not what was requested. BGM 4 is the highest number this fixture accepts, so no
    // random replacement comes in.
    RequestScriptBgm(4, 4, 0);  // a group whose slot is empty plays the table's BGM
    EXPECT_EQ(testsupport::BgmOnCues::QueuedCues(), std::vector<int32_t>{4});
    EXPECT_EQ(music.currentMusicGroup, -1);
}

// The cleared value is -1 and not 0, because 0 is a valid BGM number.
TEST_F(PresentationCommandsTest, TheHighPriorityBattleBgmIsStoredAndTheStageResetClearsTheRecord) {
    Run("SC_SOUND_HIGH_PRIORITY_BTL_BGM_SET(77)");
    EXPECT_EQ(GetScriptMusicState().highPriorityBattleBgm, 77);
    SetStageMapBgm(3);
    ResetScriptMusicState();
    const ScriptMusicState& music = GetScriptMusicState();
    EXPECT_EQ(music.highPriorityBattleBgm, -1);
    EXPECT_EQ(music.stageMapBgm, -1);
    EXPECT_EQ(music.currentMusicId, -1);
    EXPECT_EQ(music.currentMusicGroup, -1);
}

// --- sound cues ---

TEST_F(PresentationCommandsTest, AHeldCueStaysQueuedPausedUntilPlayResumesIt) {
    // Loading posts a play command that starts paused, and SC_SOUND_SE_PLAY_N later posts a
    // separate resume command. A plain request posts one play command that is not paused.
    EXPECT_EQ(Run("SC_SOUND_SE_LOAD_B(24, 0)"), 0);
    ASSERT_EQ(PendingVoice(kSoundPlayVoice), 1);
    const SoundCommandRing& ring = GetSoundManager().Ring(kSoundRingVoice);
    // The head is the oldest command still pending. The assertion above makes sure there is one
    // before the slot is read.
    const SoundCommand& posted = ring.slots[ring.head];
    EXPECT_EQ(posted.payload.voicePlay.channel, 0);
    EXPECT_EQ(posted.payload.voicePlay.startPaused, 1);
    EXPECT_EQ(PendingVoice(kSoundResumeVoice), 0);

    EXPECT_EQ(Run("SC_SOUND_SE_PLAY_N()"), 0);
    EXPECT_EQ(PendingVoice(kSoundResumeVoice), 1);

    EXPECT_EQ(Run("SC_SOUND_SE_REQ(5, 0)"), 0);
    EXPECT_EQ(PendingVoice(kSoundPlayVoice), 2);
    // The ring now holds the paused play at head, the resume at head + 1 and this request at head
    // + 2. The remainder wraps the index when the head is near the end of the slots.
    EXPECT_EQ(ring.slots[(ring.head + 2) % kSoundRingSlots].payload.voicePlay.startPaused, 0);
}

TEST_F(PresentationCommandsTest, UnderTheSkipNoCueIsPostedAndTheWaitEndsAtItsFirstPoll) {
    StartEventSkip();
    EXPECT_EQ(Run("SC_SOUND_SE_REQ(5)\nSC_SOUND_SE_LOAD_B(6)\nSC_SOUND_SE_PLAY_N()\nSC_SOUND_MAP_SE_REQ(0)"), 0);
    EXPECT_EQ(GetSoundManager().CountPendingInRing(kSoundRingVoice), 0);
    EXPECT_EQ(GetSoundManager().CountPendingInRing(kSoundRingSe), 0);
    EXPECT_EQ(Run("SC_SOUND_SE_WAIT_B()"), 1) << "it yields even under the skip, and nothing plays";
}

TEST_F(PresentationCommandsTest, TheFourMapSoundsPlayTheirCuesAndOtherNumbersNothing) {
    EXPECT_EQ(Run("for n = -1, 4 do SC_SOUND_MAP_SE_REQ(n) end"), 0);
    ASSERT_EQ(GetSoundManager().CountPendingInRing(kSoundRingSe), 1) << "one batch";
    const SeBatch& batch = GetSoundManager().Batch(0);
    // Indexed by map sound number: 0 plays cue 18 and 3 plays cue 5. The script asks for -1 first,
    // so finding 18 in the first place also shows that the invalid number took up no place in the
    // batch.
    const int16_t expected[] = {18, 7, 6, 5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(batch.used[i], 1) << i;
        EXPECT_EQ(batch.cue[i], expected[i]) << i;
    }
    EXPECT_EQ(batch.used[4], 0) << "numbers -1 and 4 add nothing";
}

// --- side relations, platform, lecture bits ---

TEST_F(PresentationCommandsTest, AttackTargetEditsTheSideRelationTable) {
    // A reference to the live table, so each check below sees the edits made just before it.
    const auto& table = GetSideRelations();
    // Each side has one row of 16 bits, one bit per side. In 0xF5FF only bits 9 and 11 are clear.
    EXPECT_EQ(table[9], 0xF5FF) << "the stage's default";
    // Mode 1 removes the given bits. With each row emptied first, the bits found below can only
    // come from the edits under test.
    for (int side = 0; side < kSideCount; ++side) EditSideRelation(side, 1, 0xFFFF);

    // Mode 2 adds in both directions. The mask is cut to 16 bits, so 0x10003 counts as 0x0003,
    // which is sides 0 and 1. Row 9 gets these two bits, and rows 0 and 1 each get bit 9 in
    // return.
    Run("SC_ATK_TARGET_EDIT(9, 2, 0x10003)");  // both ways; bits above 15 do not count
    EXPECT_EQ(table[9], 0x0003);
    EXPECT_EQ(table[0], 1 << 9);
    EXPECT_EQ(table[1], 1 << 9);
    for (int side = 2; side < kSideCount; ++side) {
        if (side != 9) {
            EXPECT_EQ(table[static_cast<size_t>(side)], 0) << side;
        }
    }
    EXPECT_TRUE(TestSideRelationBit(9, 1));
    EXPECT_TRUE(TestSideRelationBit(0, 9));
    EXPECT_FALSE(TestSideRelationBit(9, 2));

    // Mode 1 takes bit 0 out of row 9, so 0x0003 becomes 0x0002, while row 0 keeps its bit 9. Mode
    // 0 gives row 4 the bits 0x0030.
    Run("SC_ATK_TARGET_EDIT(9, 1, 0x0001)\nSC_ATK_TARGET_EDIT(4, 0, 0x0030)");
    EXPECT_EQ(table[9], 0x0002);
    EXPECT_EQ(table[4], 0x0030);
    EXPECT_EQ(table[0], 1 << 9) << "removing is one way";

    // Declared without a reference, unlike table, so that it keeps the state from before the
    // invalid edits.
    const auto before = table;
    Run("SC_ATK_TARGET_EDIT(16, 0, 1)\nSC_ATK_TARGET_EDIT(-1, 2, 1)\nSC_ATK_TARGET_EDIT(3, 3, 1)");
    EXPECT_EQ(table, before) << "sides outside 0 to 15 and unknown modes change nothing";
    EXPECT_FALSE(TestSideRelationBit(16, 0));
    EXPECT_FALSE(TestSideRelationBit(-1, 0));
    EXPECT_FALSE(TestSideRelationBit(4, 16));
}

TEST_F(PresentationCommandsTest, PlatformQueriesAndLectureBits) {
    Run("ps4 = SC_PLATFORM_PS4()\nvita = SC_PLATFORM_VITA()");
    EXPECT_EQ(Global("ps4"), 1);
    EXPECT_EQ(Global("vita"), 0);

    // The odd numbers would hit a real lecture if the range check came too late: 65540 and 65539
    // become 4 and 3 when cut to 16 bits, and -29 becomes 3 when masked to 5 bits. Lecture 3 is
    // set by then, so a wrongly reduced query would answer 1.
    Run("SC_LECTURE_PLATE_ON(3)\nSC_LECTURE_PLATE_ON(-1)\nSC_LECTURE_PLATE_ON(32)\nSC_LECTURE_PLATE_ON(65540)\n"
        "a = SC_LECTURE_PLATE_IS_OPENED(3)\nb = SC_LECTURE_PLATE_IS_OPENED(4)\nc = SC_LECTURE_PLATE_IS_OPENED(65539)\n"
        "d = SC_LECTURE_PLATE_IS_OPENED(-29)\nSC_LECTURE_PLATE_ON()\ne = SC_LECTURE_PLATE_IS_OPENED()");
    EXPECT_EQ(Global("a"), 1);
    EXPECT_EQ(Global("b"), 0) << "65540 is outside 0 to 31, not lecture 4";
    EXPECT_EQ(Global("c"), 0) << "65539 is not lecture 3";
    EXPECT_EQ(Global("d"), 0);
    EXPECT_EQ(Global("e"), 1) << "the default lecture is 0";
    // Lecture 3 gives 0x08 and the call without an argument gives lecture 0, 0x01, together 0x09.
    EXPECT_EQ(GetSystemProgress().progressBits32[0], 0x09);
    EXPECT_EQ(GetSystemProgress().progressBits32[3], 0) << "-1 and 32 set nothing";
}

// --- movies ---

TEST_F(PresentationCommandsTest, MovieCommandsWithoutAMovieOrWithAnUnknownKindReturnAtOnce) {
    // Kinds 7 and -1 are refused before the player is asked. The wait and the end command then
    // find no movie and return without yielding.
    EXPECT_EQ(Run("SC_MOVIE_B(7)\nSC_MOVIE_START_B(-1)\nSC_MOVIE_WAIT_B(30)\nSC_MOVIE_END_B()"), 0);
    EXPECT_TRUE(IsMovieIdle()) << "nothing was asked of the player";
    EXPECT_EQ(Run("SC_MOVIE_EPIROGUE_B()"), 0);
    // Kind 0 is one that StartScriptMovie accepts, so here it is the skip alone that keeps the
    // player idle.
    StartEventSkip();
    EXPECT_EQ(Run("SC_MOVIE_B(0)"), 0);
    EXPECT_TRUE(IsMovieIdle()) << "no movie under the skip";
}

TEST_F(PresentationCommandsTest, AScriptMovieIsTheOverlayOfEntry28PlusItsKind) {
    // Calls the start function directly, because its result tells an accepted kind from a refused
    // one. The movie is left running and is cleared by ResetMovieState in TearDown.
    EXPECT_TRUE(StartScriptMovie(3));
    EXPECT_FALSE(IsMovieIdle());
    EXPECT_FALSE(StartScriptMovie(7));
}

TEST_F(PresentationCommandsTest, TheMovieWaitCountsItsFramesWhileAMovieRuns) {
    // The player is not idle from the request on, whether or not the file can be read.
    ASSERT_TRUE(StartScriptMovie(0));
    EXPECT_FALSE(StartMovieWait(1)) << "a wait of 1 never waits";
    EXPECT_FALSE(StartMovieWait(0));
    ASSERT_TRUE(StartMovieWait(5));
    // Starts at 1 to count the last poll, which ends the loop without reaching its body. Three
    // waiting polls and the ending one make 4.
    int polls = 1;
    while (kMovieWait.poll(nullptr) == kContinuationWaiting) ++polls;
    EXPECT_EQ(polls, 4) << "counter 4, 3, 2 wait; the poll that finds 1 ends it";
    // The end of the wait does not stop the movie.
    EXPECT_FALSE(IsMovieIdle());
}

// --- scenes ---

class PresentationScenesTest : public PresentationCommandsTest {
protected:
    void SetUp() override {
        // The base has to run first, as it resets the world and opens the script host. The
        // scenario table and the current stage are then set up on top of it.
        PresentationCommandsTest::SetUp();
        contentkit::ScenarioTableEntry now = testsupport::ScenarioEntry("0042", 4, 1);
        now.number = 12;
        now.valueA = 6;
        now.rule = "UC0079 9.18";
        testsupport::SetScenarioTable({now});
        testsupport::SetCurrentStage("0042");
    }
    void TearDown() override {
        // The plate and the scenario data are not part of ResetPresentationWorld, so they are
        // dropped here before the base cleans up.
        FreeBranchPlate();
        testsupport::SetScenarioTable({});
        testsupport::SetCurrentStage("");
        PresentationCommandsTest::TearDown();
    }
};

TEST_F(PresentationScenesTest, TheSubtitleEndsTheSkipAndShowsThePlateOfTheScenario) {
    // A fade to black of one frame, completed by the single draw below, so that the screen is
    // already held black when the command starts.
    StartScriptFade(kScriptFadeClear, kScriptFadeBlack, 1, true);
    DrawScreenFade();
    StartEventSkip();
    script_.Define("SC_SUBTITLE_B()");
    // The thread is resumed by hand and not through Run, so that the plate can be looked at
    // between two frames of the command.
    script_.host.StartThread("ev", nullptr);
    ASSERT_EQ(script_.host.Resume(), kResumeRunning) << "waits for the plate";
    EXPECT_FALSE(IsEventSkipping());
    const BranchPlate* plate = GetBranchPlate();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->character, 5) << "picture valueA - 1";
    EXPECT_EQ(plate->number, 12);
    EXPECT_EQ(plate->kind, 3) << "scenario kind 4 gives plate 3";
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff) << "a held fade is stopped";
    ASSERT_EQ(script_.host.Resume(), kResumeRunning) << "still playing";
    // Stands for the plate reaching its end: the command waits for as long as a branch plate
    // exists.
    FreeBranchPlate();
    EXPECT_NE(script_.host.Resume(), kResumeRunning) << "goes on once the plate has ended";
}

TEST_F(PresentationScenesTest, TheSubtitleOfAnInvalidOrUnknownScenarioReturnsAtOnce) {
    // The stage is found in the table here, but its kind has no plate. Further down the stage name
    // itself is missing from the table.
    contentkit::ScenarioTableEntry late = testsupport::ScenarioEntry("0042", 12, 1);
    testsupport::SetScenarioTable({late});
    EXPECT_EQ(Run("SC_SUBTITLE_B()"), 0) << "kind 12";
    testsupport::SetCurrentStage("none");
    EXPECT_EQ(Run("SC_SUBTITLE_B()"), 0);
    EXPECT_EQ(GetBranchPlate(), nullptr);
}

// Frames of the caption: the yield, the fade-in's start and its 31 polls (a 30-frame fade is seen to end on the
// 31st), the 300-frame hold, the fade-out's start and its 31 polls, the five closing frames.
TEST_F(PresentationScenesTest, TheDateCaptionHoldsThreeHundredFramesBetweenItsFades) {
    // The sum is 370 frames. No button is pressed, so the hold runs its full length.
    EXPECT_EQ(Run("SC_DATE_DISP_B()"), 1 + 1 + 31 + 300 + 1 + 31 + 5);
    EXPECT_STREQ(GetDateDisplayView().text, "UC0079 9.18");
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff) << "the held black is stopped at the end";
}

TEST_F(PresentationScenesTest, OkShortensTheHoldAndCancelEndsTheCaptionAtOnce) {
    ASSERT_TRUE(StartDateDisplay());
    int frames = 0;
    // Step 2 is the hold. The first call starts the fade-in and 31 polls follow. The last of these
    // enters the hold and leaves the loop uncounted, so 32 calls give 31 frames. The fade must be
    // drawn in each round or it would never end.
    while (StepDateDisplay() && GetDateDisplayView().step != 2) {
        DrawScreenFade();
        ++frames;
    }
    EXPECT_EQ(frames, 31);
    // Ten frames are far short of the 300 of the hold, so the change to step 3 below can only come
    // from the button.
    for (int i = 0; i < 10; ++i) StepDateDisplay();
    GetInputManager().enabled = 1;
    // The triggered field has one bit per action. The 1 is 64 bits wide so that the shift suits
    // the whole field.
    GetInputManager().triggered = uint64_t{1} << kActionOk;
    StepDateDisplay();
    EXPECT_EQ(GetDateDisplayView().step, 3) << "Ok ends the hold";
    // EndPresentationFrame does not run in this test, so the press has to be taken away by hand or
    // the next step would see it again.
    GetInputManager().triggered = 0;
    StepDateDisplay();
    EXPECT_EQ(GetDateDisplayView().step, 4) << "and the closing fade still runs";
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeRunning);

    GetInputManager().triggered = uint64_t{1} << kActionCancel;
    EXPECT_FALSE(StepDateDisplay()) << "Cancel ends it";
    // Step 6 is the closed state, in which there is nothing left to step.
    EXPECT_EQ(GetDateDisplayView().step, 6);
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff) << "without the closing fade";
}

// The stage reset of the event view state closes a caption that an event cut short left running and takes the new
// scenario's date text.
TEST_F(PresentationScenesTest, AStageResetClosesTheDateCaption) {
    ASSERT_TRUE(StartDateDisplay());
    for (int i = 0; i < 3; ++i) StepDateDisplay();
    ASSERT_NE(GetDateDisplayView().step, 6) << "fading in";
    contentkit::ScenarioTableEntry next = testsupport::ScenarioEntry("0042", 4, 1);
    next.rule = "UC0079 10.4";
    testsupport::SetScenarioTable({next});
    // Has to come after the new table is set, because the reset reads the date text from it. The
    // stage name stays the same, so the changed text shows that the entry is read again.
    ResetEventState(0);
    EXPECT_EQ(GetDateDisplayView().step, 6);
    EXPECT_EQ(GetDateDisplayView().countdown, 0);
    EXPECT_STREQ(GetDateDisplayView().text, "UC0079 10.4");
    EXPECT_FALSE(StepDateDisplay()) << "nothing left to show";
    // The caption was cut short during its fade-in, so the script fade is stopped here and does
    // not carry on past the test.
    StopScriptFade();
}

TEST_F(PresentationScenesTest, AnEmptyDateTextOrTheSkipShowsNoCaption) {
    // The entry is given no rule, and that field is where the caption takes its text from.
    contentkit::ScenarioTableEntry now = testsupport::ScenarioEntry("0042", 0, 1);
    testsupport::SetScenarioTable({now});
    EXPECT_EQ(Run("SC_DATE_DISP_B()"), 0);
    // The fade being off shows that the command gave up before starting its fade-in, not just
    // before showing the text.
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff);

    // A scenario with a date, while the event is skipped.
    now.rule = "UC0079 9.18";
    testsupport::SetScenarioTable({now});
    StartEventSkip();
    EXPECT_EQ(Run("SC_DATE_DISP_B()"), 0);
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff);
    ClearEventSkip();
}

TEST_F(PresentationScenesTest, TheMatomePlateOpensPagesZeroToNine) {
    KZT_UIT_LecturePlate& plate = GetLecturePlate();
    // A marker outside the pages 0 to 9, so that opening any page would visibly overwrite it.
    plate.shownEntry = -7;
    StartEventSkip();
    EXPECT_EQ(Run("SC_MATOME_PLATE_B(10)\nSC_MATOME_PLATE_B(-1)"), 0);
    EXPECT_EQ(plate.shownEntry, -7) << "no plate opened";
    EXPECT_FALSE(IsEventSkipping()) << "the plate ends the skip first";
    EXPECT_EQ(Run("SC_MATOME_PLATE_B(9)"), 1) << "no lecture titles: no page opens, only the yield";
    CloseLecturePlate();
    EXPECT_EQ(plate.pageOpen, 0);

    // The page number indexes both lists. For page 9 the title is t9 and the second list gives p9,
    // which is the name of the block holding the page's text. That block has one line, hence the
    // lineCount of 1 below.
    const std::vector<contentkit::TextBlockEntry> texts = {
        {"COMB_REC_LEC_TITLE", {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9"}, {}},
        {"COMB_REC_LEC_DESC_KW_LIST", {"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9"}, {}},
        {"p9", {"the ninth page"}, {}},
    };
    testsupport::SetSystemTexts(texts);
    script_.Define("SC_MATOME_PLATE_B(9)");
    script_.host.StartThread("ev", nullptr);
    ASSERT_EQ(script_.host.Resume(), kResumeRunning);
    ASSERT_EQ(script_.host.Resume(), kResumeRunning) << "the page waits for the player";
    EXPECT_EQ(plate.pageOpen, 1);
    EXPECT_EQ(plate.shownEntry, 9);
    EXPECT_EQ(plate.lineCount, 1);
    InputManager& input = GetInputManager();
    input.enabled = 1;
    input.triggered = uint64_t{1} << kActionOk;
    int frames = 0;
    // The first round sees Ok, closes the page and still yields, and the second finds it closed
    // and ends the command. The limit of 5 turns a command that never ends into a failed check and
    // not an endless loop.
    while (script_.host.Resume() == kResumeRunning && frames < 5) {
        EndPresentationFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 1) << "Ok closes the page; the next frame the command ends";
    EXPECT_EQ(plate.pageOpen, 0);
    CloseLecturePlate();
    // The system texts are global and the fixture does not clear them, so they would be seen by
    // later tests.
    GetMainSysTextDictionary().Clear(true);
}

// The player leaves the name entry with Back: the stored name stays and the command ends.
int AnswerBack(int, const char*, const char*) { return 1; }

TEST_F(PresentationScenesTest, ThePlatoonSetUpRunsTheNameEntryUntilItEnds) {
    // Seven bytes are the six letters and the terminator.
    std::memcpy(GetGameProgress().affiliationName, "Hounds", 7);
    NameEntry::SetNameDialogStep(&AnswerBack);
    StartEventSkip();
    const int frames = Run("SC_PLATOON_SETUP_B()");
    // Put back before the checks, so that the hook never outlives the test, whatever they find.
    NameEntry::SetNameDialogStep(nullptr);
    EXPECT_FALSE(IsEventSkipping());
    EXPECT_GT(frames, 0) << "the entry takes its frames";
    EXPECT_LT(frames, 20);
    EXPECT_STREQ(GetGameProgress().affiliationName, "Hounds");
    EXPECT_EQ(GetSaveMessageBox().open, 0) << "no refusal";
    ReleaseNameEntryScenes();
}

// The refusal round: the first entry decides on a filtered name, the second leaves with Back. What the entry's
// dialog saw each time it was asked, and the message box as it stood then.
struct PlatoonRound {
    // Counts how often the dialog step was asked, over both openings of the entry.
    int entryCalls = 0;
    int boxOpenDuringEntry = 0;
    // Empty until the refusal box has been seen. It is also the switch that makes DecideThenBack
    // change its answer.
    std::string boxLine;
};
// A global, because the dialog step and the frame callback are plain functions that have to share
// it. The test resets it before each use.
PlatoonRound g_platoonRound;

// Answers 0, decide, until NoteRefusalBox has caught the refusal text, and 1, Back, from then on.
// Without the switch the filtered name would be decided on again and refused again.
int DecideThenBack(int, const char*, const char*) {
    ++g_platoonRound.entryCalls;
    if (GetSaveMessageBox().open != 0) ++g_platoonRound.boxOpenDuringEntry;
    return g_platoonRound.boxLine.empty() ? 0 : 1;
}

// Runs as the frame callback. It reads the box before EndPresentationFrame, which also runs the
// save box's own frame end. Only the first text seen is kept.
void NoteRefusalBox() {
    const SaveMessageBox& box = GetSaveMessageBox();
    if (box.open != 0 && g_platoonRound.boxLine.empty()) g_platoonRound.boxLine = box.lines[0].data();
    EndPresentationFrame();
}

TEST_F(PresentationScenesTest, ARefusedPlatoonNameIsToldInTheBoxAndTheEntryOpensAgain) {
    std::string error;
    ASSERT_TRUE(testsupport::StartSyntheticInput(error)) << error;  // the entry edits through the keyboard
    // The filtered word is the same as the stored platoon name set below, so deciding without any
    // typing is already refused.
    testsupport::InstallWordLists({"bad"}, {});
    const std::vector<contentkit::TextBlockEntry> texts = {{"CX_IME_FILTERING", {"That name is not allowed."}, {}}};
    testsupport::SetSystemTexts(texts);
    std::memcpy(GetGameProgress().affiliationName, "bad", 4);
    g_platoonRound = {};
    NameEntry::SetNameDialogStep(&DecideThenBack);
    testsupport::ArmSaveBoxConfirm(2);

    // The fixture's script_ is tied to EndPresentationFrame. This test needs NoteRefusalBox
    // between the frames, so it opens a runner of its own.
    mapviewtest::ScriptRunner runner{NoteRefusalBox};
    ASSERT_TRUE(runner.Open());
    const int frames = runner.Run("SC_PLATOON_SETUP_B()");

    // The hook, the entry scenes, both dictionaries, the name and the synthetic input are global,
    // so they are restored before the checks below.
    NameEntry::SetNameDialogStep(nullptr);
    ReleaseNameEntryScenes();
    GetWordListDictionary().Clear(true);
    GetMainSysTextDictionary().Clear(true);
    std::memset(GetGameProgress().affiliationName, 0, sizeof(GameProgress::affiliationName));
    testsupport::StopSyntheticInput();

    EXPECT_LT(frames, 30) << "the second entry's Back ends the command";
    EXPECT_EQ(g_platoonRound.boxLine, "That name is not allowed.") << "the refusal is told in the message box";
    EXPECT_EQ(g_platoonRound.entryCalls, 2) << "one decision, then the entry again after the box";
    EXPECT_EQ(g_platoonRound.boxOpenDuringEntry, 0) << "the box closes before the entry reopens";
    EXPECT_EQ(GetSaveMessageBox().open, 0);
}

TEST_F(PresentationScenesTest, HeroAndTerritoryAreEmptyStepsThatEndTheSkip) {
    StartEventSkip();
    // This command yields once although it does nothing, while the territory map returns in the
    // same frame. Both end the skip, so it has to be started again between them.
    EXPECT_EQ(Run("SC_HERO_SETUP_B()"), 1) << "one frame";
    EXPECT_FALSE(IsEventSkipping());
    StartEventSkip();
    EXPECT_EQ(Run("SC_TERRITORY_MAP_B()"), 0);
    EXPECT_FALSE(IsEventSkipping());
}

TEST_F(PresentationCommandsTest, ThePrologueOpensOutsideTheSkipAndPollsUntilItEnds) {
    StartEventSkip();
    EXPECT_EQ(Run("SC_PROLOGUE_B(3)"), 0);
    EXPECT_EQ(GetPrologueManager(), nullptr) << "no prologue under the skip";
    ClearEventSkip();

    // Started directly and not through the script, so that the manager can be looked at while the
    // prologue is open.
    ASSERT_TRUE(StartScriptPrologue(3));
    ASSERT_NE(GetPrologueManager(), nullptr);
    EXPECT_EQ(GetPrologueManager()->id, 3);
    EXPECT_EQ(kPrologueWait.poll(nullptr), kContinuationWaiting) << "a prologue just opened runs";
    // Closing removes the manager, and its absence is what ends the wait.
    ClosePrologue();
    EXPECT_EQ(kPrologueWait.poll(nullptr), 0) << "none left: done";
}

}  // namespace
