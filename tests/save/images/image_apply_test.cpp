#include "save/images/image_apply.h"

#include "app/boot/system_message.h"
#include "app/files/file_loader.h"
#include "app/progress/game_progress.h"
#include "app/progress/play_time.h"
#include "base/main_sequence_state.h"
#include "contentkit/save_file_writer.h"
#include "data/records/data_model_state.h"
#include "draw2d/providers/map_loop.h"
#include "map/sequence/map_sequence.h"
#include "music/slots/bgm_settings.h"
#include "data/providers/bgm_table.h"
#include "music/library/user_music_library.h"
#include "save/images/event_save_records.h"
#include "save/images/save_images.h"
#include "ui/providers/save_operations.h"
#include "save/stage/stage_backup.h"
#include "save/stage/stage_state.h"
#include "data/event_manager.h"
#include "map/providers/event_stage_record.h"
#include "script/event_view.h"
#include "rules/providers/side_relations.h"
#include "data/stage_rules.h"
#include "ui/providers/view_restore.h"
#include "script/addons/first_benefits.h"
#include "script/events/event_mng.h"
#include "rules/providers/playthrough_records.h"
#include "script/script_music.h"
#include "app/files/stage_package.h"
#include "support/bgm_sound_fixture.h"
#include "support/bgm_table_fixture.h"
#include "support/log_capture.h"
#include "support/save_slots.h"
#include "support/stage_archive_fixture.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// What the apply asked of the flow above it, in order.
std::vector<std::string> g_flowCalls;
void RecordApplyReset() { g_flowCalls.emplace_back("reset 11"); }
void RecordTitleReset() { g_flowCalls.emplace_back("reset 1"); }
void RecordLanguageSwitch() {
    g_flowCalls.push_back("switch to " + std::to_string(GetSystemProgress().language));
}

constexpr const char* kStage = "003a";

// The stage's scripts: the ten checks, which start nothing, and an event function that counts its runs.
std::string StageChunk() {
    std::string chunk;
    for (int kind = 1; kind < kEventCheckKindCount; ++kind) {
        chunk += "function " + std::string(EventCheckNames[kind]) + "() return nil end\n";
    }
    return chunk + "function resume_me() resumed_runs = (resumed_runs or 0) + 1 end\n";
}

void PutI32(std::span<uint8_t> bytes, std::size_t at, int32_t value) { std::memcpy(bytes.data() + at, &value, 4); }

// The demo world with the stage's scripts beside its master data, an empty save storage, the game in the map loop of
// stage 003a, and the flow's services recorded.
class ImageApplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<testsupport::World>();
        ASSERT_TRUE(testsupport::WriteStageArchive(world->DataPath(), {testsupport::StageOf(kStage, {{"stage", StageChunk()}})}));
        GetSystemProgress().fourthLevel = 10;
        GetGameProgress() = GameProgress{};
        testsupport::SetCurrentStage(kStage);
        ResetPlayTimeClock();
        GetStageState().Clear();
        std::memset(&GetStageBackupArea(), 0, sizeof(StageBackupArea));
        std::memset(GetMapStateRecord().data(), 0, kMapStateRecordSize);
        testsupport::UseEmptySaveStorage();
        SetImageApplyServices({&RecordApplyReset, &RecordTitleReset, &RecordLanguageSwitch});
        g_flowCalls.clear();
        SetMainSequence(kSeqMapLoop);
    }
    void TearDown() override {
        SetImageApplyServices({});
        testsupport::UseEmptySaveStorage();
        DestroyEventManager();
        DestroyStagePackages();
        std::memset(GetMapStateRecord().data(), 0, kMapStateRecordSize);
        GetSystemProgress() = SystemProgress{};
        GetGameProgress() = GameProgress{};
        world.reset();
    }

    // Loads the current slot's save as the title's continue does; the operation's result.
    static int LoadCurrentSlot() {
        if (StartSaveOperation(kLoadCurrentSlotOperation) == 0) return 0;
        return testsupport::FinishSaveOperationForTest();
    }
    // Main state 27 as the soft reset leaves it, then its step once a frame with the file layer pumped, until the
    // apply has ended; the frames it took (0 when it did not end).
    static int RunApplyFrames() {
        SetMainSequence(kSeqImageApply);
        for (int frame = 1; frame <= 3000; ++frame) {
            if (!RunPendingImageApply()) return frame;
            PumpFileLoadOnce();
        }
        return 0;
    }

    // The live map state record built into a system image, the live record cleared, and the image applied as a
    // load applies it; false when the apply did not end.
    static bool SaveAndApplyMapStateRecord() {
        std::vector<uint8_t> image(kSystemImageSize);
        BuildSystemImage(std::span<uint8_t, kSystemImageSize>(image.data(), kSystemImageSize), true);
        std::memset(GetMapStateRecord().data(), 0, kMapStateRecordSize);
        ApplySystemImageLater(image.data(), static_cast<uint32_t>(image.size()));
        return RunApplyFrames() > 0;
    }
    // How often the stage's resume_me ran, once the event layer is idle.
    static int ResumeRuns() {
        for (int frame = 0; frame < 200 && IsEventLayerBusy(); ++frame) {}
        lua_State* state = GetEventLuaState();
        if (state == nullptr) return -1;
        lua_getglobal(state, "resumed_runs");
        const int runs = lua_isnil(state, -1) ? 0 : static_cast<int>(lua_tointeger(state, -1));
        lua_pop(state, 1);
        return runs;
    }

    std::unique_ptr<testsupport::World> world;
};

TEST_F(ImageApplyTest, AMapSaveLoadsIntoTheMapLoopWithItsMapSequenceState) {
    GetGameProgress().money = 1234;
    SetMapSequenceState(kMapSeqBattleHandOver, 5);  // continue-to 5: a state with no name (it does nothing)
    // The add-on benefit flag travels in game flag 0; the kill carry-over records are the playthrough table.
    ClearKillCarryRecords();
    GameFlagSet(0);
    FindKillCarryRecord(540)->highestKills = 77;
    ASSERT_TRUE(testsupport::PrepareSaveSlot(3, kSaveKindMap));

    // The game moves on before it loads.
    GetGameProgress().money = 1;
    SetMapSequenceState(kMapSeqStageStart, kMapSeqStageStart);
    SetBenefitFlag(0);
    ClearKillCarryRecords();
    GetDataModelState().unitListRefresh = 0;
    ASSERT_EQ(LoadCurrentSlot(), 1);
    EXPECT_EQ(g_flowCalls, (std::vector<std::string>{"reset 11"})) << "the image waits for the soft reset";
    EXPECT_EQ(GetGameProgress().money, 1) << "nothing applied in the frame that loaded it";

    g_flowCalls.clear();
    EXPECT_GT(RunApplyFrames(), 5) << "stepped over several frames";
    EXPECT_EQ(GetMainSequence(), kSeqMapLoop);
    EXPECT_EQ(GetGameProgress().money, 1234);
    EXPECT_EQ(GetMapSequenceContext().state, kMapSeqBattleHandOver);
    EXPECT_EQ(GetMapSequenceContext().continueTo, 5);
    EXPECT_TRUE(IsMapActive());
    EXPECT_STREQ(GetEventManager()->stageId(), kStage);
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0xFF);
    EXPECT_TRUE(IsPlayTimeClockRunning());
    EXPECT_EQ(GetPendingImageApplyState(), 0);
    EXPECT_TRUE(g_flowCalls.empty());
    EXPECT_EQ(GetBenefitFlag(), 1) << "taken from game flag 0";
    EXPECT_EQ(GetKillCarryRecords()[0].pilotKey, 540);
    EXPECT_EQ(GetKillCarryRecords()[0].highestKills, 77);
    EXPECT_EQ(GetKillCarryRecords()[1].pilotKey, -1);
    EXPECT_FALSE(RunPendingImageApply()) << "nothing left to apply";
    ClearKillCarryRecords();
    SetBenefitFlag(0);
}

TEST_F(ImageApplyTest, AMapSaveWhoseContinueToCannotBeCarriedOverGoesOnAtTwo) {
    SetMapSequenceState(kMapSeqAfterCommand, kMapSeqStageStart);
    GetMapSequenceContext().continueTo = 70;  // past the last state
    ASSERT_TRUE(testsupport::PrepareSaveSlot(3, kSaveKindMap));
    SetMapSequenceState(kMapSeqStageStart, kMapSeqStageStart);
    ASSERT_EQ(LoadCurrentSlot(), 1);
    EXPECT_GT(RunApplyFrames(), 0);
    EXPECT_EQ(GetMapSequenceContext().state, kMapSeqAfterCommand);
    EXPECT_EQ(GetMapSequenceContext().continueTo, kMapSeqCentreOnPlayer);
    int32_t recorded = 0;
    std::memcpy(&recorded, GetMapStateRecord().data() + kMapStateContinueTo, sizeof recorded);
    EXPECT_EQ(recorded, 2) << "written back into the record";
}

TEST_F(ImageApplyTest, AStageSaveLoadsIntoTheIntermissionAfterItsMusicWasRequested) {
    GetGameProgress().money = 777;
    // The kill carry-over records travel in the stage image's playthrough table too.
    ClearKillCarryRecords();
    FindKillCarryRecord(538)->highestKills = 65535;
    FindKillCarryRecord(12)->highestKills = 3;
    ASSERT_TRUE(testsupport::PrepareSaveSlot(4, kSaveKindStage));
    GetGameProgress().money = 1;
    ClearKillCarryRecords();
    GetScriptMusicState().currentMusicId = -1;
    ASSERT_EQ(LoadCurrentSlot(), 1);
    EXPECT_EQ(g_flowCalls, (std::vector<std::string>{"reset 11"}));

    // The stage-load screen's music, played by a sound manager without a device.
    testsupport::WriteBgmSoundData(world->DataPath(), 131);
    testsupport::StartSoundWithoutDevice();
    testsupport::UseDemoBgmTable();
    EXPECT_GT(RunApplyFrames(), 0);
    ClearBgmTable();
    ShutdownSound();
    EXPECT_EQ(GetMainSequence(), kSeqBonusCheckReset);
    EXPECT_EQ(GetScriptMusicState().currentMusicId, 121);
    EXPECT_EQ(GetGameProgress().money, 777);
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0xFF);
    EXPECT_EQ(GetPendingImageApplyState(), 0);
    // Key 538 is kept under the key it maps to (540, as the map save's test records it).
    EXPECT_EQ(GetKillCarryRecords()[0].pilotKey, 540);
    EXPECT_EQ(GetKillCarryRecords()[0].highestKills, 65535);
    EXPECT_EQ(GetKillCarryRecords()[1].pilotKey, 12);
    EXPECT_EQ(GetKillCarryRecords()[1].highestKills, 3);
    EXPECT_EQ(GetKillCarryRecords()[2].pilotKey, -1);
    ClearKillCarryRecords();
}

TEST_F(ImageApplyTest, AStageScriptThatDoesNotLoadPostsTheMessageAndReturnsToTheTitle) {
    testsupport::SetCurrentStage("009z");  // not in the stage archive
    GetGameProgress().money = 55;
    SetMapSequenceState(kMapSeqBattleHandOver, 5);  // continue-to 5: a state with no name (it does nothing)
    ASSERT_TRUE(testsupport::PrepareSaveSlot(2, kSaveKindMap));
    const std::vector<uint8_t> saved = testsupport::ReadSaveSlotFile("SLOT02", "SYSTEM.BIN");
    SetMapSequenceState(kMapSeqPlayerPhaseStart, kMapSeqPlayerPhaseStart);
    SystemMessageRequest::ResetCurrent();
    ASSERT_EQ(LoadCurrentSlot(), 1);

    g_flowCalls.clear();
    EXPECT_GT(RunApplyFrames(), 0);
    EXPECT_STREQ(SystemMessageRequest::Current().text, "stage 009z\nステージファイルの読み込みに失敗しました");
    EXPECT_EQ(g_flowCalls, (std::vector<std::string>{"reset 1"}));
    EXPECT_EQ(GetMainSequence(), kSeqImageApply) << "the title comes with the soft reset";
    EXPECT_EQ(GetPendingImageApplyState(), 0) << "the image is freed";
    EXPECT_EQ(GetMapSequenceContext().state, kMapSeqPlayerPhaseStart) << "the map state is not restored";
    EXPECT_EQ(GetGameProgress().money, 55) << "only the first step's copies were applied";
    EXPECT_EQ(testsupport::ReadSaveSlotFile("SLOT02", "SYSTEM.BIN"), saved) << "the slot keeps its save";
}

TEST_F(ImageApplyTest, ADamagedStageIsNamedAndToldInThePlayersLanguage) {
    // An English player's stage whose script entry was damaged: the entry is named with its cause on standard error,
    // and without a system text for it the player is told in English.
    GetSystemProgress().language = 1;
    ASSERT_TRUE(testsupport::WriteStageArchive(world->DataPath(),
                                               {testsupport::StageOf("009y", {{"stage", "function f(\x01 end"}})}));
    testsupport::SetCurrentStage("009y");
    ASSERT_TRUE(testsupport::PrepareSaveSlot(2, kSaveKindMap));
    SystemMessageRequest::ResetCurrent();
    ASSERT_EQ(LoadCurrentSlot(), 1);
    testsupport::CaptureLog();
    EXPECT_GT(RunApplyFrames(), 0);
    const std::string log = testsupport::TakeCapturedErrorLog();
    EXPECT_STREQ(SystemMessageRequest::Current().text, "stage 009y\nThe stage file could not be read");
    EXPECT_NE(log.find("Stage 009y: the script \"stage\" of DATA\\STAGE\\STGNOX_EN.CPK failed: 009y/stage:1:"),
              std::string::npos)
        << log;
}

TEST_F(ImageApplyTest, ASavedChineseVariantSwitchesTheLanguageBeforeTheReset) {
    const struct {
        uint8_t saved, live;
        bool switches;
    } cases[] = {{3, 4, true}, {4, 3, true}, {3, 3, false}, {0, 4, false}, {1, 3, false}, {2, 0, false}};
    for (const auto& c : cases) {
        SystemProgress settings{};
        settings.fourthLevel = 10;
        settings.language = c.saved;
        const std::vector<uint8_t> image = contentkit::BuildRawSaveImage(kSystemLayout, settings);
        GetSystemProgress().language = c.live;
        g_flowCalls.clear();
        ApplySystemImageLater(image.data(), static_cast<uint32_t>(image.size()));
        std::vector<std::string> expected;
        if (c.switches) expected.push_back("switch to " + std::to_string(c.saved));
        expected.emplace_back("reset 11");
        EXPECT_EQ(g_flowCalls, expected) << int{c.saved} << " over " << int{c.live};
        EXPECT_EQ(GetSystemProgress().language, c.switches ? c.saved : c.live);
    }
}

// The event a map save interrupted starts again, once, when its stored name may be started.
// A map save carries the event layer's stage record, the stage's music record and the side relation table in the map
// state record: a fresh stage that loads it has them back, and the load plays the saved music.
TEST_F(ImageApplyTest, AMapSaveCarriesTheStageRecordTheStageMusicAndTheSideRelations) {
    ResetEventState(0);
    EventStageRecord& stage = GetEventStageRecord();
    stage.markers[0] = MapMarker{4, 7};
    stage.motions[5].forbidden = 1;
    stage.dnPointState = kDnPointObtainedBit;
    stage.entrySetMask = 0b101;
    stage.operationNumber = 3;
    SetStageRule(kStageRuleNoBattleRewards, true);
    SetStageMapBgm(2);
    RecordStageMusic(12, -1);  // beyond the ten BGMs a refused request falls back on
    EditSideRelation(4, 1, 0x0007);  // side 4 no longer attacks sides 0 to 2
    const EventStageRecord saved = stage;
    const ScriptMusicState music = GetScriptMusicState();
    ASSERT_TRUE(testsupport::PrepareSaveSlot(3, kSaveKindMap));

    ResetEventState(0);  // a fresh stage
    ASSERT_EQ(GetEventStageRecord().operationNumber, -1);
    ASSERT_EQ(SideRelationBits(4), 0x7707);
    ASSERT_EQ(LoadCurrentSlot(), 1);
    testsupport::WriteBgmSoundData(world->DataPath(), 131);
    testsupport::StartSoundWithoutDevice();
    testsupport::UseDemoBgmTable();
    ASSERT_GT(RunApplyFrames(), 0);
    ClearBgmTable();
    ShutdownSound();

    const EventStageRecord& loaded = GetEventStageRecord();
    EXPECT_EQ(loaded.markers[0].x, 4);
    EXPECT_EQ(loaded.markers[0].y, 7);
    EXPECT_EQ(loaded.markers[1].x, kEmptyMapMarker);
    EXPECT_EQ(loaded.motions[5].forbidden, 1);
    EXPECT_TRUE(IsStageDnPointObtained());
    EXPECT_EQ(loaded.entrySetMask, 0b101u);
    EXPECT_EQ(loaded.stageFlags, saved.stageFlags);
    EXPECT_TRUE(IsStageRuleOn(kStageRuleNoBattleRewards));
    EXPECT_EQ(loaded.operationNumber, 3);
    EXPECT_EQ(GetScriptMusicState().stageMapBgm, 2);
    EXPECT_EQ(GetScriptMusicState().currentMusicId, 12) << "the load played the saved music";
    EXPECT_EQ(GetScriptMusicState().highPriorityBattleBgm, music.highPriorityBattleBgm);
    EXPECT_EQ(SideRelationBits(4), 0x7700);
    EXPECT_EQ(SideRelationBits(5), 0x0707) << "the other sides as the stage reset wrote them";
    EXPECT_EQ(FindMapStateCentreUnit(), nullptr) << "no squad was under the cursor";
    ResetEventState(0);
}

TEST_F(ImageApplyTest, AnInterruptedEventRestartsOnceUnlessItsNameIsMalformed) {
    const struct {
        const char* label;
        std::string name;  // stored from 2150 (30 bytes, zero-filled after it)
        bool restarts;
    } cases[] = {
        {"plain", "resume_me", true},
        {"leading digit", "1resume_me", false},
        {"not an identifier", "os.exit", false},
        {"empty", "", false},
        {"no terminator in its field", std::string(30, 'r'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DestroyEventManager();
        const std::span<uint8_t, kMapStateRecordSize> record = GetMapStateRecord();
        std::memset(record.data(), 0, kMapStateRecordSize);
        record[kMapStateInterrupted] = 1;
        std::memcpy(record.data() + kMapStateInterruptedName, c.name.data(), c.name.size());

        ASSERT_TRUE(SaveAndApplyMapStateRecord());
        EXPECT_EQ(GetMainSequence(), kSeqMapLoop);
        EXPECT_EQ(GetMapStateRecord()[kMapStateInterrupted], 0) << "marked resumed or dropped";
        EXPECT_EQ(IsEventRunning(), c.restarts);
        EXPECT_EQ(ResumeRuns(), c.restarts ? 1 : 0);
    }
}

// A map save made while the sortie preparation ran starts the stage's registered sortie function again, marked
// resumed; a save made after the launch, without a registration or with a name that may not be started does not.
TEST_F(ImageApplyTest, ASaveMadeDuringTheSortiePreparationStartsItsRegisteredFunctionResumed) {
    const struct {
        const char* label;
        uint8_t preparing, registered;
        std::string name;
        bool restarts;
    } cases[] = {
        {"during the preparation", 1, 1, "resume_me", true},
        {"after the launch", 0, 1, "resume_me", false},
        {"nothing registered", 1, 0, "resume_me", false},
        {"not an identifier", 1, 1, "os.exit", false},
        {"no terminator in its field", 1, 1, std::string(31, 'r'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DestroyEventManager();
        const std::span<uint8_t, kMapStateRecordSize> record = GetMapStateRecord();
        std::memset(record.data(), 0, kMapStateRecordSize);
        record[kMapStateSortiePreparing] = c.preparing;
        record[kMapStateSortieRegistered] = c.registered;
        std::memcpy(record.data() + kMapStateSortieName, c.name.data(), c.name.size());

        ASSERT_TRUE(SaveAndApplyMapStateRecord());
        EXPECT_EQ(IsEventRunning(), c.restarts);
        EXPECT_EQ(record[kMapStateSortieResumed], c.restarts ? 1 : 0);
        EXPECT_EQ(record[kMapStateSortiePreparing], 0) << "taken up by the load";
        EXPECT_EQ(ResumeRuns(), c.restarts ? 1 : 0);
    }
}

TEST_F(ImageApplyTest, TheSettingsPartIsMergedAsALoadAndNeverSwitchesTheLanguage) {
    SystemProgress part{};
    part.fourthLevel = 10;
    part.seLevel = 12;  // capped at 9
    part.voiceLevel = 4;
    part.language = 3;
    part.encyclopediaBits0[5] = 0x10;
    GetSystemProgress().language = 4;
    GetSystemProgress().encyclopediaBits0[5] = 0x01;
    std::vector<uint8_t> buffer(kSettingsPartSize, 0);
    std::memcpy(buffer.data() + kSettingsPartRecord, &part, sizeof part);
    ApplySettingsPart(buffer.data(), static_cast<uint32_t>(buffer.size()));
    EXPECT_EQ(GetSystemProgress().seLevel, 9);
    EXPECT_EQ(GetSystemProgress().voiceLevel, 4);
    EXPECT_EQ(GetSystemProgress().encyclopediaBits0[5], 0x11) << "the seen bits accumulate";
    EXPECT_EQ(GetSystemProgress().language, 4);
    EXPECT_TRUE(g_flowCalls.empty());

    // A buffer shorter than the settings record applies nothing.
    GetSystemProgress().seLevel = 1;
    ApplySettingsPart(buffer.data(), kSettingsPartRecord + sizeof part - 1);
    EXPECT_EQ(GetSystemProgress().seLevel, 1);
}

TEST_F(ImageApplyTest, TheBgmDataComesBackAndALibraryFromOutsideIsMadeSafe) {
    ClearUserMusicLibrary();
    BgmSettings& settings = GetBgmSettings();
    BgmAssignmentSlots& slots = GetBgmAssignmentSlots();
    std::memcpy(settings.records[7].path, "track.ogg", 10);
    settings.records[7].values[2] = 0xBEEF;
    SetUserMusicVolume(settings.records[7], 0x01020304);
    settings.firstTable[kBgmSettingsTableSize - 2] = 0x5A;
    settings.values[0] = 3;
    SetUserMusicCount(8);
    std::memcpy(slots.files[1061], "mine.ogg", 9);
    slots.ids[1061] = 0x8001;
    SetBgmDataKeptValue(0xCAFE);
    std::vector<uint8_t> image = contentkit::BuildBgmDataFile();

    ClearUserMusicLibrary();
    std::memset(&slots, 0, sizeof slots);
    SetBgmDataKeptValue(0);
    ApplyBgmDataImage(image);
    EXPECT_STREQ(settings.records[7].path, "track.ogg");
    EXPECT_EQ(settings.records[7].values[2], 0xBEEF);
    EXPECT_EQ(UserMusicVolume(settings.records[7]), 0x01020304);
    EXPECT_EQ(settings.firstTable[kBgmSettingsTableSize - 2], 0x5A);
    EXPECT_EQ(settings.values[0], 3u);
    EXPECT_EQ(GetUserMusicCount(), 8);
    EXPECT_STREQ(slots.files[1061], "mine.ogg");
    EXPECT_EQ(slots.ids[1061], 0x8001);
    EXPECT_EQ(GetBgmDataKeptValue(), 0xCAFEu);

    // Damaged in the file: a record count past the library, a file name and a slot tag without their zero byte.
    const uint32_t records = kBgmDataSections[kBgmRecords].offset;
    std::memset(image.data() + records + 7 * sizeof(BgmSettingsRecord), 'a', 260);
    std::memset(image.data() + kBgmDataSections[kBgmSlotTags].offset, 'b', 512);
    PutI32(image, kBgmDataSections[kBgmValue3].offset, 5000);
    ApplyBgmDataImage(image);
    EXPECT_EQ(GetUserMusicCount(), 4000);
    EXPECT_EQ(std::strlen(settings.records[7].path), 259u);
    EXPECT_EQ(std::strlen(slots.tags[0]), 511u);
    ClearUserMusicLibrary();
    std::memset(&slots, 0, sizeof slots);
    SetBgmDataKeptValue(0);
}

TEST_F(ImageApplyTest, NameRecordsOnTheEdgesOfTheirRangesLoadAsSavedAndOnesPastThemAreMadeAnew) {
    // The live progress of a save: both protagonists' records valid, the older single record beside them.
    const auto named = [](const char* name, uint8_t day, uint8_t month, uint8_t profile) {
        ProtagonistNameRecord record{};
        record.flag = 1;
        std::snprintf(record.name, sizeof record.name, "%s", name);
        record.birthdayDay = day;
        record.birthdayMonth = month;
        record.profile = profile;
        return record;
    };
    struct Case {
        const char* name;
        int record;  // the record saved with the day, month and profile below
        uint8_t day, month, profile;
        bool kept;
    };
    const Case cases[] = {
        {"the first day and month, profile 0", 0, 1, 1, 0, true},
        {"the last day and month, profile 3", 1, 31, 12, 3, true},
        {"day 31 of a month", 0, 31, 6, 2, true},
        {"day 0", 1, 0, 6, 2, false},
        {"day 32", 0, 32, 6, 2, false},
        {"month 0", 1, 9, 0, 2, false},
        {"month 13", 0, 9, 13, 2, false},
        {"profile 4", 1, 9, 6, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameProgress& live = GetGameProgress();
        live = GameProgress{};
        live.protagonistKey = 0;
        live.protagonists[0] = named("Ann", 5, 6, 1);
        live.protagonists[1] = named("Kay", 7, 8, 2);
        const ProtagonistNameRecord single = named("Sol", 3, 4, 0);
        std::memcpy(live.oldProtagonist + 1, &single, sizeof single);
        std::vector<uint8_t> image(kSystemImageSize);
        BuildSystemImage(std::span<uint8_t, kSystemImageSize>(image.data(), kSystemImageSize), true);
        // The edge record written into the image's progress as the save file holds it.
        const std::optional<std::span<uint8_t>> progress =
            ReadImageSection(std::span<uint8_t>(image), kSystemLayout, kSystemProgress);
        ASSERT_TRUE(progress.has_value());
        const ProtagonistNameRecord edge = named(c.record == 0 ? "Ann" : "Kay", c.day, c.month, c.profile);
        std::memcpy(progress->data() + offsetof(GameProgress, protagonists) +
                        static_cast<std::size_t>(c.record) * sizeof(ProtagonistNameRecord),
                    &edge, sizeof edge);

        live = GameProgress{};
        ApplySystemImageLater(image.data(), static_cast<uint32_t>(image.size()));
        ASSERT_GT(RunApplyFrames(), 0);
        const ProtagonistNameRecord& first = GetGameProgress().protagonists[0];
        const ProtagonistNameRecord& second = GetGameProgress().protagonists[1];
        if (c.kept) {
            EXPECT_STREQ(first.name, "Ann");
            EXPECT_STREQ(second.name, "Kay");
            const ProtagonistNameRecord& saved = c.record == 0 ? first : second;
            EXPECT_EQ(saved.birthdayDay, c.day);
            EXPECT_EQ(saved.birthdayMonth, c.month);
            EXPECT_EQ(saved.profile, c.profile);
        } else {
            // The key's record (key 0) from the single record, the other one the defaults of protagonist 1: born on
            // 13 December with profile 0.
            EXPECT_STREQ(first.name, "Sol");
            EXPECT_EQ(first.birthdayDay, 3);
            EXPECT_EQ(first.birthdayMonth, 4);
            EXPECT_STRNE(second.name, "Kay");
            EXPECT_EQ(second.birthdayDay, 13);
            EXPECT_EQ(second.birthdayMonth, 12);
            EXPECT_EQ(second.profile, 0);
        }
    }
}

}  // namespace
