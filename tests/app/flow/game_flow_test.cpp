/*
 * Checks the game-flow helpers around the main sequence: choosing a language and reloading its
 * texts, the play-time clock, scenario names and starts, the boot's save check and the soft-reset
 * lock. These helpers work on global records, so the fixture resets the whole scripted world
 * before and after each test and gives the play-time clock a counter that moves only when a test
 * moves it. Tests set the progress record, input or files, step a function or whole frames, and
 * read the globals back. Work done on worker threads is waited for with bounded loops rather than
 * a fixed number of frames.
 */
#include "app/flow/game_flow.h"
#include "app/flow/game_language.h"
#include "app/progress/game_progress.h"
#include "script/addons/content_scan.h"
#include "app/flow/main_sequence.h"
#include "app/progress/play_time.h"
#include "data/scenario/scenario_start.h"
#include "base/soft_reset.h"
#include "data/scenario/scenario_table.h"
#include "support/scenario_table_fixture.h"
#include "platform/os/clock.h"
#include "draw2d/providers/boot_logo.h"
#include "contentkit/archive_writer.h"
#include "contentkit/dds_writer.h"
#include "contentkit/startup_content.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/texture_group.h"
#include "contentkit/text_block_writer.h"
#include "rules/providers/text_table.h"
#include "contentkit/save_file_writer.h"
#include "ui/providers/save_operations.h"
#include "support/save_slots.h"
#include "contentkit/ability_text_writer.h"
#include "contentkit/stage_data_content.h"
#include "contentkit/hint_texts_writer.h"
#include "data/hints/hint_table.h"
#include "data/hints/hint_texts.h"
#include "intermission/screens/hints_texts_file.h"
#include "rules/robots/robot_ability_texts.h"
#include "support/reset_mode_probe.h"
#include "script/events/event_mng.h"
#include "support/stage_archive_fixture.h"
#include "app/files/file_loader.h"
#include "support/data_folder.h"
#include "support/scripted_services.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "data/providers/message_text.h"
#include "data/providers/sys_text.h"

#include "music/screens/extra_text_dictionary.h"
#include "support/worker_wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::Scripted;


// Stands in for the system clock; time passes only where a test adds to it.
int64_t g_flowTicks = 0;
int64_t FlowTicks() { return g_flowTicks; }
constexpr int64_t kSecond = plat::os::kTicksPerSecond;


class GameFlowTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetMainSequenceWorld();
        // Starting at 1000 seconds shows up code that takes a reading for elapsed time instead of
        // subtracting two readings.
        g_flowTicks = 1000 * kSecond;
        SetPlayTimeCounter(&FlowTicks);
    }
    void TearDown() override { testsupport::ResetMainSequenceWorld(); }
};

// `chosen` is the languageChosen value expected afterwards: 0 leaves the question to the player, 1
// settles it.
struct LanguageCase {
    const char* name;
    int language;
    int chosen;
    bool swapped;
};

TEST_F(GameFlowTest, ThePlatformLanguageNameSelectsTheLanguage) {
    // Both Chinese names give language 3 with the choice open. Unknown and empty names give
    // English, and so does "Japanese" with a capital, as the comparison is case-sensitive. Only
    // Japanese keeps confirm and cancel unswapped.
    const std::vector<LanguageCase> cases = {
        {"japanese", 0, 1, false}, {"english", 1, 1, true}, {"koreana", 2, 1, true}, {"schinese", 3, 0, true},
        {"tchinese", 3, 0, true},  {"french", 1, 1, true},  {"", 1, 1, true},        {"Japanese", 1, 1, true},
    };
    for (const LanguageCase& c : cases) {
        SelectLanguageByName(c.name);
        EXPECT_EQ(GetLanguageIndex(), c.language) << c.name;
        EXPECT_EQ(GetSystemProgress().languageChosen, c.chosen) << c.name;
        EXPECT_EQ(Scripted().confirmCancelSwapped, c.swapped) << c.name;
    }
}

TEST_F(GameFlowTest, TheCodesFollowTheLanguage) {
    const char* codes[] = {"JP", "EN", "HG", "TW", "HK"};
    // The codes tell languages 3 and 4 apart, but the two share the CN pack.
    const char* packs[] = {"JP", "EN", "HG", "CN", "CN"};
    for (int language = 0; language < 5; ++language) {
        // Written straight into the progress record, so the getters are tested without the
        // selection by name.
        GetSystemProgress().language = static_cast<uint8_t>(language);
        EXPECT_STREQ(GetLanguageCode(), codes[language]);
        EXPECT_STREQ(GetLanguagePackCode(), packs[language]);
    }
    GetSystemProgress().language = 7;  // a damaged byte reads as Japanese, never past the table
    EXPECT_STREQ(GetLanguageCode(), "JP");
}

// A left click on entry n of the language question (the question's item rows start at y 0.1 below the centre,
// 0.14 apart), or no click.
void ClickLanguageEntry(int entry) {
    MouseState& mouse = GetMouseState();
    // Both switches are needed: the mouse's own and the input manager's.
    mouse.enabled = 1;
    GetInputManager().enabled = 1;
    mouse.posX = 960;
    // The added 0.07 is half a row, so the click lands mid-row: entry 1 gives 1.31 * 540, pixel
    // 707. Entry -1 gives pixel 556, above the first row's start at 594, and presses no button.
    mouse.posY = static_cast<int32_t>((1.0f + 0.1f + 0.14f * static_cast<float>(entry) + 0.07f) * 540.0f);
    mouse.buttonsPressed = entry >= 0 ? 1u : 0u;
}

TEST_F(GameFlowTest, TraditionalChineseLeavesTheVariantToThePlayer) {
    SelectLanguageByName("tchinese");
    StoreAppliedLanguage(GetLanguageIndex());
    LanguageChoiceStart();
    ClickLanguageEntry(-1);
    int frames = 0;
    // The click set after the third step is seen by the fourth. The fifth still returns 1 and the
    // sixth ends the loop, which leaves frames at 5.
    while (LanguageChoiceStep() == 1 && frames < 20) {
        ++frames;
        // The button is down for one step only; every other step gets a released mouse.
        ClickLanguageEntry(frames == 3 ? 1 : -1);
    }
    ClickLanguageEntry(-1);
    EXPECT_EQ(frames, 5);  // three frames open, the frame of the choice, then one more before it counts
    EXPECT_EQ(GetLanguageIndex(), 4);
    EXPECT_EQ(GetSystemProgress().languageChosen, 1);
}

TEST_F(GameFlowTest, OtherLanguagesNeedNoChoice) {
    SelectLanguageByName("koreana");
    StoreAppliedLanguage(GetLanguageIndex());
    LanguageChoiceStart();
    // The selection by name already set languageChosen, so the very first step reports that it is
    // done.
    EXPECT_EQ(LanguageChoiceStep(), 0);
    EXPECT_EQ(GetLanguageIndex(), 2);
}

// Packs holding recognisable "HK" texts are written for language 4 while language 3 is in force.
// Choosing entry 1 in the title's question must then lead through the soft reset and back to the
// title with each of these texts loaded.
TEST_F(GameFlowTest, ChangingTheVariantFromTheTitleReloadsTheTextsAndResetsToTheTitle) {
    // The system texts of the variant chosen (4) are the ones loaded afterwards.
    testsupport::DataFolder data;
    const std::vector<contentkit::TextBlockEntry> texts = {{"PLAX_QUIT_CONFIRM_MESSAGE", {"HK quit"}, {}}};
    contentkit::ArchiveWriter sysText;
    sysText.AddWithIndex(0, "MainText.bin", contentkit::BuildTextBlock(texts));
    std::string error;
    ASSERT_TRUE(sysText.WriteFile(data.Dir().Path() + "/DATA/KZTDATA/HK/SysText.cpk", error)) << error;
    // So is the intermission's scene text table.
    contentkit::ArchiveWriter sceneText;
    sceneText.AddWithIndex(0, "LT00.bin", contentkit::BuildTextBlock(std::vector<contentkit::TextBlockEntry>{
                                              {"ImFinalStage", {"HK final"}, {}}}));
    ASSERT_TRUE(sceneText.WriteFile(data.Dir().Path() + "/CommonData/PelkData/LanguageData/HK/LT00_HK.CPK", error))
        << error;
    // So is the second dictionary.
    contentkit::ArchiveWriter extraText;
    extraText.AddWithIndex(0, "defaultSS.bin", contentkit::BuildTextBlock(std::vector<contentkit::TextBlockEntry>{
                                                   {"CX_IME_FILTERING", {"HK refused"}, {}}}));
    ASSERT_TRUE(extraText.WriteFile(data.Dir().Path() + "/CommonData/corvan/defaultSS_H.cpk", error)) << error;
    // The message texts are loaded again: stage-data entry 4 appears only now.
    LoadMessageTexts(nullptr);
    // So are the hint titles (stage-data entry 1); all three in the packs the variant's language finds.
    contentkit::HintTitles hintTitles;
    // Only hint 5 gets a title; hint 4 stays without one to show the placeholder further down.
    hintTitles[5] = "HK hint";
    // So is the scenario table (stage-data entry 6).
    contentkit::ScenarioTableEntry scenario = testsupport::ScenarioEntry("001a", 0, 1);
    scenario.title = "HK scenario";
    const contentkit::ScenarioTableEntry tableEntries[] = {scenario};
    // The files are built here, from the title "HK scenario"; changing `scenario` afterwards does
    // not touch them.
    const contentkit::StageDataFiles stageFiles = {
        {kMessageStageDataEntry, contentkit::BuildTextBlock(std::vector<contentkit::TextBlockEntry>{
                                     {"TBT_APPUI_TITLE_TEST", {"HK message"}, {}}})},
        {kStageDataScenarioTableEntry, contentkit::BuildScenarioTable(tableEntries)},
        {kRobotAbilityTextStageEntry, contentkit::BuildAbilityTextFile({}, {})},
        {kStageDataHintTexts, contentkit::BuildHintTextsFile(hintTitles)}};
    ASSERT_TRUE(contentkit::WriteStageDataFiles(data.Path(), 4, stageFiles, error)) << error;
    // The table in memory gets another title than the one on disk, so finding "HK scenario" later
    // proves that the table was read again.
    scenario.title = "former scenario";
    testsupport::SetScenarioTable({scenario});
    // The effects' shared texture set is loaded again from the variant's texture pack.
    contentkit::ArchiveWriter texturePack;
    // The count is language 4's own, and the image names are built from it, so the pack has to be
    // filled with exactly this many.
    const int effectImages = GetLanguageTextureCounts(4)[kEffectSharedImageId];
    for (int n = 0; n < effectImages; ++n) {
        texturePack.Add(contentkit::TextureImageName(kEffectSharedImageId, effectImages, n),
                        contentkit::MakeDemoPicture(8, 8, 0xFF0000FFu, 0x0000FFFFu));
    }
    // Language 4 takes its textures from the CN pack, although its texts come from HK.
    ASSERT_TRUE(texturePack.WriteFile(data.Dir().Path() + "/data/quenby/CN/QPACKWIN_CN.CPK", error)) << error;
    // Current and applied language start out equal; picking the variant makes them differ, which
    // is what calls for the reload.
    GetSystemProgress().language = 3;
    StoreAppliedLanguage(3);
    SetMainSequence(kSeqTitleLanguageStart);
    std::vector<MainSeq> walk{kSeqTitleLanguageStart};
    // The slot descriptions are read on worker threads: the frames they take vary.
    for (int i = 0; i < 1'000'000 && !(walk.size() > 1 && walk.back() == kSeqTitle); ++i) {
        // Entry 1 is clicked only while the question is up, so no click reaches the other states.
        ClickLanguageEntry(GetMainSequence() == kSeqTitleLanguageChoice ? 1 : -1);
        testsupport::RunFrame();
        std::this_thread::yield();
        // States are compared once a frame, so one that is entered and left within the same frame
        // does not appear in the walk.
        if (GetMainSequence() != walk.back()) walk.push_back(GetMainSequence());
    }
    // The title is entered and the language change's reset taken in the same frame.
    ClickLanguageEntry(-1);
    EXPECT_EQ(walk, (std::vector<MainSeq>{kSeqTitleLanguageStart, kSeqTitleLanguageChoice, kSeqSoftReset, kSeqSlotListRead, kSeqSlotListWait, kSeqTitle}));
    EXPECT_EQ(GetAppliedLanguage(), 4);
    EXPECT_EQ(GetLanguageIndex(), 4);
    EXPECT_STREQ(GetSysText("PLAX_QUIT_CONFIRM_MESSAGE", 0), "HK quit");
    EXPECT_STREQ(GetMessageText("TBT_APPUI_TITLE_TEST", nullptr, 0), "HK message");
    EXPECT_STREQ(GetScenarioText1("001a"), "HK scenario");
    EXPECT_STREQ(TextTable::GetLine("ImFinalStage", 0, {}), "HK final");
    EXPECT_STREQ(GetExtraText("CX_IME_FILTERING", 0), "HK refused");
    EXPECT_STREQ(GetHintRecord(5)->title, "HK hint");
    EXPECT_STREQ(GetHintRecord(4)->title, kHintTitlePlaceholder) << "a hint without a title";
    // The tables are global and would carry this folder's texts into later tests.
    TextTable::Clear();
    // Empty again, the packs gone.
    std::filesystem::remove_all(data.Path() + "/DATA/teskdata");
    // The file layer is restarted after the folder is gone and before the loads below, which must
    // find nothing.
    testsupport::DataFolder::RestartFileLayer();
    LoadMessageTexts(nullptr);
    ReloadSystemTexts(-1);
    LoadHintTexts();
    EXPECT_STREQ(GetHintRecord(5)->title, kHintTitlePlaceholder) << "no pack: the placeholder again";
    EXPECT_TRUE(IsContentRescanPending());  // the new language's add-on content is looked for again
    EXPECT_EQ(GetSharedEffectTextures()->count, effectImages);
    EXPECT_NE(GetSharedEffectTextures()->textures, nullptr);
}

// A tick count and the hours, minutes and seconds it has to split into.
struct SplitCase {
    int64_t ticks;
    int32_t hours, minutes, seconds;
};

TEST_F(GameFlowTest, PlayTimeSplitsIntoHoursMinutesAndSeconds) {
    // Half a second is dropped, not rounded. The display stops at 9999:59:59 from 10000 hours on,
    // while 9999 hours and 61 seconds still reads 9999:01:01. Negative time reads as zero.
    const std::vector<SplitCase> cases = {
        {3599 * kSecond + kSecond / 2, 0, 59, 59},
        {int64_t{40000} * 3600 * kSecond, 9999, 59, 59},
        {int64_t{9999} * 3600 * kSecond + 61 * kSecond, 9999, 1, 1},
        {int64_t{10000} * 3600 * kSecond, 9999, 59, 59},
        {std::numeric_limits<int64_t>::max(), 9999, 59, 59},  // damaged save data must not overflow
        {-5 * kSecond, 0, 0, 0},
    };
    for (const SplitCase& c : cases) {
        // Starting from -1 shows an output that the split forgot to write.
        int32_t h = -1, m = -1, s = -1;
        SplitPlayTime(c.ticks, h, m, s);
        EXPECT_EQ(h, c.hours) << c.ticks;
        EXPECT_EQ(m, c.minutes) << c.ticks;
        EXPECT_EQ(s, c.seconds) << c.ticks;
    }
}

TEST_F(GameFlowTest, ThePlayTimeClockRunsPausesAndAccumulates) {
    int32_t h = -1, m = -1, s = -1;
    // The progress of a program just started: an earlier case's game may have stored play time.
    GetGameProgress() = GameProgress{};
    ResetPlayTimeClock();
    // A stopped clock returns false but still writes its outputs: the three -1 values have become
    // zeros.
    EXPECT_FALSE(GetPlayTime(h, m, s));
    EXPECT_EQ(h + m + s, 0);

    RestartPlayTime();
    g_flowTicks += 61 * kSecond;
    ASSERT_TRUE(GetPlayTime(h, m, s));
    EXPECT_EQ(m * 60 + s, 61);

    // Paused: the time since the last accumulation waits aside and is not shown.
    PausePlayTimeClock();
    g_flowTicks += 100 * kSecond;
    EXPECT_FALSE(GetPlayTime(h, m, s));
    ResumePlayTimeClock();
    g_flowTicks += 2 * kSecond;
    AccumulatePlayTime();
    // 61 seconds before the pause and 2 after the resume; the 100 seconds in between do not count.
    EXPECT_EQ(GetGameProgress().playTimeTicks, 63 * kSecond);

    // A second pause without a resume in between does not resume.
    PausePlayTimeClock();
    PausePlayTimeClock();
    ResumePlayTimeClock();
    EXPECT_FALSE(IsPlayTimeClockRunning());
}

TEST_F(GameFlowTest, ScenarioNamesResolveFromTheProgressRecord) {
    // The current scenario is still empty here, so the marker resolves to an empty name, not to
    // itself.
    EXPECT_EQ(ResolveScenarioName("_now_"), "");
    std::memcpy(GetGameProgress().currentScenario, "001a", 4);
    // All eight bytes are used, so a reader that looks for a terminator would run on into the next
    // field.
    std::memcpy(GetGameProgress().nextScenario, "12345678", 8);  // eight characters, no terminator
    EXPECT_EQ(ResolveScenarioName("_now_"), "001a");
    EXPECT_EQ(ResolveScenarioName("_next_"), "12345678");
    EXPECT_EQ(ResolveScenarioName("068b"), "068b");

    // The prefix form gives the same answers, and also takes a longer name that starts with a marker.
    struct Case {
        const char* name;
        const char* exact;
        const char* prefix;
    };
    // "_now_x" tells the two forms apart: the exact one returns it unchanged, the prefix one takes
    // it for "_now_". "_nex" is shorter than its marker and matches in neither.
    const Case cases[] = {
        {"_now_", "001a", "001a"},   {"_next_", "12345678", "12345678"}, {"068b", "068b", "068b"},
        {"_now_x", "_now_x", "001a"}, {"_nex", "_nex", "_nex"},           {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveScenarioName(c.name), c.exact) << c.name;
        EXPECT_EQ(ResolveScenarioNameToBuffer(c.name), c.prefix) << c.name;
    }
    EXPECT_EQ(ResolveScenarioNameToBuffer(nullptr), "");
}

// Each group is a list ended by -1, and the array of groups ends with a null pointer. The answer
// is the pointer to the group itself, so callers can compare it.
TEST(IdGroups, AnIdFindsTheGroupThatHoldsIt) {
    const int32_t first[] = {10, 11, 12, -1};
    const int32_t second[] = {20, 21, -1};
    const int32_t* const groups[] = {first, second, nullptr};
    EXPECT_EQ(FindIdGroupIn(groups, 11), first);
    EXPECT_EQ(FindIdGroupIn(groups, 20), second);
    EXPECT_EQ(FindIdGroupIn(groups, 13), nullptr);
    EXPECT_EQ(FindIdGroupIn(groups, -1), nullptr);  // the end mark is no id
    EXPECT_EQ(FindIdGroup(-1), nullptr);
}

TEST(TargetListOverlay, ShowingStoresTheListAndResettingClearsIt) {
    const int32_t list[] = {3, 4};
    ShowTargetListOverlay(list);
    // The same pointer comes back, not a copy, so a list must live as long as the overlay shows
    // it.
    EXPECT_EQ(GetTargetListOverlay().list, list);
    EXPECT_NE(GetTargetListOverlay().flags & kTargetListOverlayActive, 0u);
    // Clears the pointer before the local array goes out of scope.
    ResetTargetListOverlay();
    EXPECT_EQ(GetTargetListOverlay().list, nullptr);
    EXPECT_EQ(GetTargetListOverlay().flags, 0u);
    EXPECT_FLOAT_EQ(GetTargetListOverlay().scale, 1.0f);
}

// Polls the scenario start, stepping the file layer between polls, until it is loaded (1) or offers the retry (0);
// -1 when neither happens.
int PollScenarioStartSettled(int mainState) {
    // The poll comes before the pump, so a start that is already settled returns at once. The
    // limit keeps a load that never ends from hanging the test.
    for (int i = 0; i < 2000; ++i) {
        const int result = PollScenarioStart(mainState);
        if (result == 1 || IsRetryScreenShowing()) return result;
        PumpFileLoadOnce();
    }
    return -1;
}

TEST_F(GameFlowTest, AScenarioThatCannotLoadOffersARetry) {
    const testsupport::StageScriptsFolder stages({"001a"});  // "002a" is not in the archive
    StartFirstScenario();
    ASSERT_NE(GetEventManager(), nullptr);
    // With flag 67 unset the first scenario is "002a"; once it is set, "001a".
    EXPECT_STREQ(GetEventManager()->stageId(), "002a");
    EXPECT_EQ(PollScenarioStartSettled(44), 0);
    EXPECT_TRUE(IsRetryScreenShowing());
    EXPECT_EQ(PollScenarioStart(44), 0);  // no input: still asking

    GameFlagSet(67);  // set meanwhile: the retry starts the other first scenario
    testsupport::Trigger(kActionBitOk);
    // The poll that takes the Ok only starts the load again, so it still returns 0; the result
    // comes from later polls.
    EXPECT_EQ(PollScenarioStart(44), 0);
    EXPECT_FALSE(IsRetryScreenShowing());
    EXPECT_STREQ(GetEventManager()->stageId(), "001a");
    EXPECT_EQ(PollScenarioStartSettled(44), 1);
    EXPECT_TRUE(IsPlayTimeClockRunning());
}

TEST_F(GameFlowTest, CancellingTheRetryGoesBackToTheTitle) {
    const testsupport::StageScriptsFolder stages({"001a"});
    // Makes the frames pump the file layer themselves; without it the load would not move on and
    // the retry would not be offered.
    testsupport::Scripted().pumpFileLayer = true;
    SetMainSequence(kSeqFirstScenarioStart);
    for (int i = 0; i < 2000 && !IsRetryScreenShowing(); ++i) testsupport::RunFrame();
    ASSERT_TRUE(IsRetryScreenShowing());
    // The lock is on when the player cancels, and the reset still happens in that frame: the way
    // back to the title must not depend on the lock.
    StoreSoftResetLock(1);
    testsupport::Trigger(kActionBitCancel);
    testsupport::RunFrame();
    EXPECT_FALSE(IsRetryScreenShowing());
    EXPECT_EQ(GetMainSequence(), kSeqSoftReset);
    EXPECT_TRUE(testsupport::RunUntilState(kSeqTitle, 1'000'000));  // the slot descriptions are read on the way
    EXPECT_EQ(GetEventManager(), nullptr);  // the soft reset destroyed it
}

TEST_F(GameFlowTest, ALaterPartOfAGroupStartsInMode2ExceptScenario068b) {
    testsupport::SetScenarioTable({testsupport::ScenarioEntry("002a", 1, 2), testsupport::ScenarioEntry("010b", 1, 2),
                                   testsupport::ScenarioEntry("068b", 1, 2)});
    const testsupport::StageScriptsFolder stages({"002a", "010b", "068b"});
    // Armed anew before each start, so a mode seen earlier cannot pass for the new one.
    testsupport::ArmResetModeProbe();
    StartFirstScenario();
    EXPECT_EQ(testsupport::ObservedResetMode(), 2);
    for (const auto& [name, mode] : std::vector<std::pair<const char*, int>>{{"010b", 2}, {"068b", 1}}) {
        // All eight bytes are cleared first; what was left of a longer name would otherwise follow
        // the four copied characters.
        std::memset(GetGameProgress().nextScenario, 0, 8);
        std::memcpy(GetGameProgress().nextScenario, name, 4);
        testsupport::ArmResetModeProbe();
        StartNextScenario();
        EXPECT_STREQ(GetEventManager()->stageId(), name);
        EXPECT_EQ(testsupport::ObservedResetMode(), mode) << name;
    }
    testsupport::ArmResetModeProbe();
    // The scenario running now is "068b", which started in mode 1 just before; starting the same
    // one again gives mode 3.
    StartSameScenario();
    EXPECT_EQ(testsupport::ObservedResetMode(), 3);
}

TEST_F(GameFlowTest, TheBootSaveCheckReadsFourBlocksAndReportsTheLast) {
    // The storage root's files the boot reads: the key file (second of the four) and the BGM data (the last).
    struct Case {
        bool keys, bgm;
        int expected;
    };
    // The result follows the BGM data alone: without it 3, with it 1. A missing key file is passed
    // over, as the second block's result is not the last.
    for (const Case& c : std::vector<Case>{{false, false, 3}, {true, false, 3}, {false, true, 1}, {true, true, 1}}) {
        testsupport::UseEmptySaveStorage();
        const std::string root = testsupport::SaveSlotFolder("");
        std::string error;
        // Both files are written first and then removed as the case asks, so the rest of the save
        // root is the same in every case.
        ASSERT_TRUE(contentkit::WriteSaveRoot(root, error)) << error;
        if (!c.keys) std::filesystem::remove(root + "/KEYS.BIN");
        if (!c.bgm) std::filesystem::remove(root + "/BGMDATA.BIN");
        ResetBootSaveCheck();
        int frames = 0;
        int reported = 0;
        testsupport::StepUntil([&] {
            ++frames;
            // Zero means that the check is still running; the first other value is kept as the
            // result and ends the loop.
            return (reported = StepBootSaveCheck()) != 0;
        });
        EXPECT_EQ(reported, c.expected) << c.keys << c.bgm;
        // Four blocks with at least two frames each: the result cannot come before the eighth
        // step.
        EXPECT_GE(frames, 4 * 2) << "each: a start frame and at least one poll";
        EXPECT_FALSE(IsSaveOperationRunning());
    }
}

TEST_F(GameFlowTest, MessageQueriesAnswerThatNoMessageIsShown) {
    EXPECT_TRUE(IsSystemMessageClosed());
    EXPECT_FALSE(IsMessageBusyByKind(0));
    EXPECT_FALSE(IsMessageBusyByKind(1));
    EXPECT_FALSE(IsMessageBusyByKind(2));
    // Kind 3 answers busy although nothing is shown, unlike kinds 0 to 2, so the kinds cannot be
    // treated alike.
    EXPECT_TRUE(IsMessageBusyByKind(3));
    EXPECT_EQ(GetSaveBanReason(2), 0);
}

TEST_F(GameFlowTest, TheSoftResetLockTakesTheLowByte) {
    // 0x101 keeps 0x01 and locks, while 0x100 keeps 0x00 and unlocks, although the value passed is
    // not zero.
    SetSoftResetLock(0x101);
    EXPECT_EQ(GetSoftResetLock(), 1);
    SetSoftResetLock(0x100);
    EXPECT_EQ(GetSoftResetLock(), 0);
    // The lock is set so that the request has something to clear: asking for a reset opens the
    // lock and stores the reason.
    StoreSoftResetLock(1);
    SetMainSequence(kSeqMapLoop);
    RequestSoftReset(kResetGameOver);
    EXPECT_EQ(GetSoftResetLock(), 0);
    EXPECT_EQ(GetSoftResetReason(), kResetGameOver);
}

}  // namespace
