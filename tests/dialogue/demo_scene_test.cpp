// The demo stage's map dialogue read the way a scene reads it: built from the stage package's "dlgev" chunk by the
// Lua set-up, published by the scenario executor, loaded and walked by the source-data manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/stage_archive_writer.h"
#include "data/master/id_cache.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/scenario/scenario_executor.h"
#include "dialogue/backlog/back_log.h"
#include "dialogue/backlog/recent_lines.h"
#include "dialogue/demo_stage_scenes.h"
#include "dialogue/engine/pseudo_timer.h"
#include "dialogue/engine/scene_services.h"
#include "dialogue/engine/event_func.h"
#include "dialogue/keywords/keyword_holder.h"
#include "dialogue/ev_src_record.h"
#include "dialogue/engine/scene_engine_fixture.h"
#include "dialogue/message_adapters.h"
#include "dialogue/persons/person.h"
#include "dialogue/source/ev_src_data_manager.h"
#include "dialogue/speaker_scene_reset.h"
#include "dialogue/state/global_stuff.h"
#include "dialogue/state/run_state.h"
#include "dialogue/text/message_layout.h"
#include "app/files/file_loader.h"
#include "data/providers/wrap_face.h"
#include "data/services/face_images.h"
#include "intermission/pictures/image_record_pool.h"
#include "intermission/pictures/status_pictures.h"
#include "data/event_manager.h"
#include "data/lua/event_skip.h"
#include "data/providers/preloaded_scripts.h"
#include "app/files/stage_package.h"
#include "support/data_folder.h"
#include "support/fake_picture_files.h"
#include "support/scripted_face_images.h"
#include "support/stage_archive_fixture.h"
#include "support/world_fixture.h"

namespace {

class DemoSceneTest : public ::testing::Test {
protected:
    // The texts pinned below are the stage's English ones: the English archive is the one written and read.
    void SetUp() override {
        Reset();
        savedLanguage_ = GetSystemProgress().language;
        GetSystemProgress().language = kEnglish;
        WriteDemoStages(folder_.Path());
    }
    // The demo's stage archive of the current language and the Lua utility the scenes' set-up reads, written into
    // the data folder.
    static void WriteDemoStages(const std::string& dataFolder) { testsupport::WriteDemoStagesAndUtility(dataFolder); }
    void TearDown() override {
        Reset();
        GetSystemProgress().language = savedLanguage_;
    }
    static constexpr uint8_t kJapanese = 0;
    static constexpr uint8_t kEnglish = 1;
    static void Reset() {
        ResetSceneEngineState();
        testsupport::ResetSpeakerScene();
        nox1::mt::CacheIdInfo::DestroyInstance();
        CEvSrcDataManager::DestroyInstance();
        vela::mt::DataSetupByLuaCsFile::DestroyInstance();
        rask::mt::DestroyScenarioExecutor();
        rask::mt::WrapFace::DestroyInstance();
        DestroyStagePackages();
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
    }
    // The scenario executor's first step for dialogue 1 of the demo stage loads the stage's "dlgev" chunk; the scene
    // then loads the dialogue, which the Lua set-up builds from the chunk.
    static bool LoadDialogue() {
        EXPECT_TRUE(rask::mt::ScenarioExecutor::Instance()->Step({"002a", 0, 1, 1}));
        EXPECT_TRUE(testsupport::PumpStagePackages());
        return CEvSrcDataManager::Instance()->LoadFromTable(nullptr, 0, 1, false);
    }
    // The records after the current one that the scene shows (message lines and choices), walked the way a script
    // engine walks the control records.
    static std::vector<EvSrcRecord> WalkShownRecords() {
        CEvSrcDataManager& scene = *CEvSrcDataManager::Instance();
        std::vector<EvSrcRecord> shown;
        for (const EvSrcRecord* record = scene.Next(); record != nullptr && EvSrcTypeOf(record) != kEvSrcEnd;) {
            const int32_t type = EvSrcTypeOf(record);
            if (type == kEvSrcOpenGroup) {
                EXPECT_TRUE(scene.OpenGroup());
            } else if (type == kEvSrcCase) {
                EXPECT_TRUE(scene.SelectCase());
            } else if (type == kEvSrcEndCase) {
                EXPECT_TRUE(scene.EndCase());
            }
            if (type == kEvSrcProtagonistBlock) scene.TestProtagonist();
            if (type <= 14 && scene.Current()->text != nullptr) shown.push_back(*scene.Current());
            record = scene.Next();
        }
        return shown;
    }
    testsupport::DataFolder folder_;
    uint8_t savedLanguage_ = 0;
};

// Each language's archive carries the stage's own texts of that language over the same records: the Japanese
// build reads Japanese lines, not the English ones.
TEST_F(DemoSceneTest, TheOpeningDialogueTakesTheBranchesOfTheGameState) {
    struct Case {
        uint8_t language;
        std::string first;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {kEnglish, "Mira「Units, move out.」",
         {"Mira「Keep the formation tight.」", "Mira「Take the bridge first.」", "Mira「Lead on, commander.」",
          "Advance now?\nAdvance\nHold"}},
        {kJapanese, "ミラ「全機、出撃。」",
         {"ミラ「隊列を崩さないで。」", "ミラ「まずは橋を取って。」", "ミラ「指揮官、先導を。」", "前進しますか？\n前進する\n待機する"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        Reset();
        GetSystemProgress().language = c.language;
        WriteDemoStages(folder_.Path());
        GetGameProgress().protagonistVariant = 1;
        ASSERT_TRUE(LoadDialogue());
        CEvSrcDataManager& scene = *CEvSrcDataManager::Instance();
        const EvSrcRecord* line = scene.Current();
        EXPECT_EQ(EvSrcTypeOf(line), kEvSrcLine);
        EXPECT_EQ(EvSrcParam(*line, 2), 1) << "face";
        EXPECT_STREQ(vela::mt::CommandValueText(*line, 4), "PL_FIXED");
        EXPECT_EQ(line->text, c.first);
        const auto keywords = vela::mt::DataSetupByLuaCsFile::Instance()->GetKeywordIds(line->keywords);
        EXPECT_EQ(std::vector<int32_t>(keywords.begin(), keywords.end()), (std::vector<int32_t>{3, 4}));

        // The walk a script engine makes: flag 12 is clear, so the second case; the first protagonist's block.
        std::vector<std::string> shown;
        for (const EvSrcRecord& record : WalkShownRecords()) shown.emplace_back(record.text);
        EXPECT_EQ(shown, c.shown);
    }
}

// A choice draws its prompt on the text's first line and highlights the option rows below it (the layout's rows
// start one line gap under the window's top), so each of the demo's choices, in each language, holds its options on
// the lines after its prompt: one non-empty line an option, none left over.
TEST_F(DemoSceneTest, EachDemoChoiceHoldsOneLineAnOptionAfterItsPrompt) {
    struct Set {
        int32_t kind;  // 1 a map dialogue, 2 a story demo
        int32_t number;
    };
    const Set sets[] = {{1, 1}, {1, 4}, {2, 1}};
    for (const uint8_t language : {kEnglish, kJapanese}) {
        for (const Set& set : sets) {
            SCOPED_TRACE(testing::Message() << "language " << int{language} << " kind " << set.kind << " set "
                                            << set.number);
            Reset();
            GetSystemProgress().language = language;
            WriteDemoStages(folder_.Path());
            ASSERT_TRUE(rask::mt::ScenarioExecutor::Instance()->Step({"002a", 0, set.kind, set.number}));
            ASSERT_TRUE(testsupport::PumpStagePackages());
            ASSERT_TRUE(CEvSrcDataManager::Instance()->LoadFromTable(nullptr, 0, set.number, set.kind == 2));
            int choices = 0;
            for (const EvSrcRecord* record = CEvSrcDataManager::Instance()->Start();
                 record != nullptr && EvSrcTypeOf(record) != kEvSrcEnd; ++record) {
                const int32_t type = EvSrcTypeOf(record);
                if (type < 10 || type > 14) continue;
                ++choices;
                const auto options = static_cast<int32_t>(record->value6);
                ASSERT_GE(options, 1);
                ASSERT_LE(options, 3);
                EXPECT_EQ(CountTextLines(record->text), options + 1) << record->text;
                for (int32_t line = 1; line <= options; ++line) {
                    int32_t offset = 0;
                    int32_t length = 0;
                    EXPECT_TRUE(GetTextLine(record->text, line, offset, length) && length > 0)
                        << "option " << line << " of " << record->text;
                }
            }
            EXPECT_EQ(choices, 1);
        }
    }
}

TEST_F(DemoSceneTest, ASkipStopsAtTheChoice) {
    ASSERT_TRUE(LoadDialogue());
    CEvSrcDataManager& scene = *CEvSrcDataManager::Instance();
    ASSERT_TRUE(scene.SkipToStop(nullptr, 3));
    ASSERT_TRUE(scene.IsReplaying());
    scene.EndReplay();
    EXPECT_EQ(EvSrcTypeOf(scene.Current()), kEvSrcChoice);
    EXPECT_EQ(scene.Current()->value6, 2) << "two options";
}

// The demo's records played by the map-dialogue engine over a world with the demo's pilots.
class DemoScenePlayTest : public DemoSceneTest {
protected:
    void SetUp() override {
        DemoSceneTest::SetUp();
        WriteDemoStages(world_.DataPath());
    }
    void TearDown() override {
        briefing_.reset();
        DemoSceneTest::TearDown();
    }
    // The demo's briefing (map dialogue 2, 22 lines) loaded and started in the map-dialogue engine.
    void StartBriefing() {
        ASSERT_TRUE(rask::mt::ScenarioExecutor::Instance()->Step({"002a", 0, 1, 2}));
        ASSERT_TRUE(testsupport::PumpStagePackages());
        ASSERT_TRUE(CEvSrcDataManager::Instance()->LoadFromTable(nullptr, 0, 2, false));
        MtA::GlobalStuff::Instance()->SetMode(MtA::kPersonModeMapEv);
        CPseudoTimer::Create(10);
        briefing_ = std::make_unique<CScriptEngine_DlgEv>(CEvSrcDataManager::Instance());
        ASSERT_EQ(briefing_->Step(), kStepGoOn);
    }
    // One frame of the briefing with these actions pressed; true when the scene ended.
    bool Frame(uint64_t actions) {
        testsupport::PressActions(actions);
        const bool ended = briefing_->Update(&context_);
        testsupport::PressActions(0);
        return ended;
    }
    // The current line is shown in full and waits for the player.
    bool Waiting() {
        IEventFuncBase* eventFunc = briefing_->GetEventFunc();
        return eventFunc->State() == IEventFuncBase::kStateComplete && eventFunc->IsWindowBusy();
    }
    // The lines the opening dialogue shows in the state the tests start from (the game progress cleared).
    static std::vector<std::string> OpeningLinesShown() {
        return {"Mira「Units, move out.」", "Mira「Keep the formation tight.」", "Mira「Take the bridge first.」",
                "Mira「Follow me closely.」", "Advance now?\nAdvance\nHold"};
    }
    // The opening dialogue (map dialogue 1) started in the map-dialogue engine and read under an "Ok" every fourth
    // frame for at most 2000 frames, `eachFrame` run first in each: the lines in the order shown; `ended` whether the
    // scene reached its end.
    std::vector<std::string> ReadOpeningDialogue(bool& ended, const std::function<void()>& eachFrame = {}) {
        std::vector<std::string> read;
        ended = false;
        EXPECT_TRUE(LoadDialogue());
        MtA::GlobalStuff::Instance()->SetMode(MtA::kPersonModeMapEv);
        CPseudoTimer::Create(10);
        CScriptEngine_DlgEv engine(CEvSrcDataManager::Instance());
        EXPECT_EQ(engine.Step(), kStepGoOn);
        for (int n = 0; n < 2000 && !ended; ++n) {
            if (eachFrame) eachFrame();
            const EvSrcRecord* current = engine.Source()->Current();
            if (current != nullptr && current->text != nullptr && (read.empty() || read.back() != current->text)) {
                read.emplace_back(current->text);
            }
            testsupport::PressActions(n % 4 == 3 ? testsupport::ActionBit(kActionOk) : 0);
            ended = engine.Update(&context_);
            testsupport::PressActions(0);
        }
        return read;
    }
    testsupport::World world_;  // the demo's pilots behind the person codes, in a data folder of its own
    std::unique_ptr<CScriptEngine_DlgEv> briefing_;
    vela::mt::PersonDrawContext context_;
};

// The opening dialogue's last line and its choice under "Ok" presses: the line shows with its speaker's picture; the
// choice, which names no person, shows as well without a picture, waits for the player and takes the option confirmed.
TEST_F(DemoScenePlayTest, TheDemosChoiceWithoutASpeakerShowsAndTakesTheOptionConfirmed) {
    ASSERT_TRUE(LoadDialogue());
    std::vector<EvSrcRecord> stream = WalkShownRecords();
    ASSERT_EQ(stream.size(), 4u);
    stream.erase(stream.begin(), stream.begin() + 2);  // its last line, then the choice
    ASSERT_STREQ(stream[1].text, "Advance now?\nAdvance\nHold");
    ASSERT_EQ(vela::mt::CommandValueText(stream[1], 4), nullptr) << "the choice names no person";
    stream.push_back(MakeEvSrcRecord(kEvSrcEnd));
    MtA::GlobalStuff::Instance()->SetMode(MtA::kPersonModeMapEv);
    std::unique_ptr<CScriptEngine> engine = MakeSceneEngine(stream, false);
    ASSERT_EQ(engine->Step(), kStepGoOn);
    vela::mt::PersonDrawContext context;

    // Frames without input until the current record is shown and waits for the player, then twenty more in which the
    // player reads it and it stays (past its speaker's fade-in, during which "Ok" is not taken).
    const auto untilShownAndWaiting = [&]() {
        testsupport::PressActions(0);
        for (int frame = 0; frame < 200; ++frame) {
            IEventFuncBase* eventFunc = engine->GetEventFunc();
            if (eventFunc->State() == IEventFuncBase::kStateComplete && eventFunc->IsWindowBusy()) {
                const EvSrcRecord* shown = engine->Source()->Current();
                for (int reading = 0; reading < 20; ++reading) {
                    if (engine->Update(&context) || engine->Source()->Current() != shown) return false;
                }
                return true;
            }
            if (engine->Update(&context)) return false;
        }
        return false;
    };
    const auto pressOk = [&]() {
        testsupport::PressActions(testsupport::ActionBit(kActionOk));
        const bool ended = engine->Update(&context);
        testsupport::PressActions(0);
        return ended;
    };

    testsupport::ScriptedFaceImages faces;
    ASSERT_TRUE(untilShownAndWaiting());
    ASSERT_FALSE(faces.requests.empty());
    EXPECT_EQ(faces.requests[0].pilotId, contentkit::kDemoFixedPilotId) << "Mira's picture";
    ASSERT_FALSE(pressOk());
    ASSERT_EQ(engine->Source()->Current(), &stream[1]);
    faces.Clear();
    ASSERT_TRUE(untilShownAndWaiting()) << "the choice shows although it has no speaker";
    EXPECT_TRUE(faces.requests.empty()) << "no picture asked for or polled";
    const vela::mt::Person* speaker = MtA::PersonFactoryLike::Instance()->FindActiveSpeaker();
    ASSERT_NE(speaker, nullptr);
    EXPECT_EQ(speaker->PersonId(), -1);

    ASSERT_FALSE(pressOk());
    bool ended = false;
    for (int frame = 0; frame < 200 && !ended; ++frame) ended = engine->Update(&context);
    EXPECT_TRUE(ended) << "the choice is confirmed and the end record follows";
    EXPECT_EQ(engine->ChoiceResult(), 0) << "the first option, where the cursor starts";
    engine.reset();
}

// The demo's briefing of 22 lines read to the end with "Ok": the map dialogue keeps the newest 20 lines, "Desc" opens
// the back log over them with the current line at the bottom of the page, and "Cancel" closes it.
TEST_F(DemoScenePlayTest, TheBackLogListsTheNewestRecentLinesAndClosesWithCancel) {
    ASSERT_NO_FATAL_FAILURE(StartBriefing());
    const auto keywords =
        vela::mt::DataSetupByLuaCsFile::Instance()->GetKeywordIds(CEvSrcDataManager::Instance()->Start()[20].keywords);
    EXPECT_EQ(std::vector<int32_t>(keywords.begin(), keywords.end()), (std::vector<int32_t>{3, 4}));
    CScriptEngine_DlgEv& engine = *briefing_;
    const auto untilWaiting = [&]() {
        for (int n = 0; n < 200; ++n) {
            if (Waiting()) return true;
            if (Frame(0)) return false;
        }
        return false;
    };

    const std::string last = "Mira「Briefing line 22.」";
    for (int presses = 0; presses < 40; ++presses) {
        ASSERT_TRUE(untilWaiting()) << presses;
        if (engine.Source()->Current()->text == last) break;
        ASSERT_FALSE(Frame(testsupport::ActionBit(kActionOk))) << presses;
    }
    ASSERT_EQ(engine.Source()->Current()->text, last);
    const vela::mt::BackLogDataAtDlgEv& lines = vela::mt::GetRecentLines();
    ASSERT_EQ(lines.LastIndex(), 19);
    EXPECT_STREQ(lines.Record(0)->text, "Mira「Briefing line 3.」") << "the first two were dropped";
    EXPECT_STREQ(lines.Record(19)->text, "Mira「Briefing line 22.」");
    // Line 21 names the reactor and the gate: its copy keeps both ids, also after line 22 moved it down, while the
    // script set it came from is long trimmed.
    ASSERT_STREQ(lines.Record(18)->text, "Mira「Mind the $kwbreactor$kwe and the $kwbgate$kwe.」");
    const std::span<const int32_t> copied = MtA::KeywordIdsOf(lines.Record(18));
    EXPECT_EQ(std::vector<int32_t>(copied.begin(), copied.end()), (std::vector<int32_t>{3, 4}));
    EXPECT_TRUE(MtA::KeywordIdsOf(lines.Record(17)).empty()) << "a line without keywords";

    EXPECT_FALSE(Frame(testsupport::ActionBit(kActionDesc)));
    ASSERT_TRUE(IsBackLogOpen());
    EXPECT_FALSE(Frame(0));
    const ns_Mt::CBackLogWindow& window = *ns_Mt::CBackLog::Instance()->Window();
    ASSERT_EQ(window.LineCount(), 12);
    EXPECT_EQ(window.Lines()[11].record, lines.Record(19));
    EXPECT_EQ(window.Lines()[0].record, lines.Record(8));
    EXPECT_TRUE(window.AtBottom());
    EXPECT_TRUE(window.ScrollUpMark());

    EXPECT_FALSE(Frame(testsupport::ActionBit(kActionCancel)));
    EXPECT_FALSE(IsBackLogOpen());
    EXPECT_STREQ(engine.Source()->Current()->text, "Mira「Briefing line 22.」") << "back at the line";
}

// Auto-advance switched on with the speed key on the briefing's first line reads the whole map dialogue without any
// further input: each line once and in order, the two lines with keywords among them, then the dialogue's end; the
// recent-lines store keeps the newest 20 of what it read.
TEST_F(DemoScenePlayTest, AutoAdvanceReadsTheBriefingToItsEndWithoutInput) {
    ASSERT_NO_FATAL_FAILURE(StartBriefing());
    CScriptEngine_DlgEv& engine = *briefing_;
    for (int n = 0; n < 200 && !Waiting(); ++n) ASSERT_FALSE(Frame(0));
    ASSERT_TRUE(Waiting());
    const std::string first = "Mira「Briefing line 1.」";
    ASSERT_EQ(engine.Source()->Current()->text, first);
    for (int n = 0; n < 1000; ++n) ASSERT_FALSE(Frame(0)) << "without auto-advance the line waits";
    ASSERT_EQ(engine.Source()->Current()->text, first);

    ASSERT_FALSE(Frame(testsupport::ActionBit(kActionSkipFaster)));
    ASSERT_TRUE(MtA::RunState::Instance()->IsTop(MtA::kRunAuto));
    std::vector<std::string> read{first};
    bool ended = false;
    int frames = 0;
    for (; frames < 20000 && !ended; ++frames) {
        ended = Frame(0);
        const EvSrcRecord* current = engine.Source()->Current();
        if (!ended && current != nullptr && current->text != nullptr && read.back() != current->text) {
            read.emplace_back(current->text);
        }
    }
    ASSERT_TRUE(ended) << "stopped at " << read.back();
    std::vector<std::string> expected;
    for (int line = 1; line <= 22; ++line) expected.push_back("Mira「Briefing line " + std::to_string(line) + ".」");
    expected[1] = "Mira「The $kwbreactor$kwe runs hot.」";
    expected[20] = "Mira「Mind the $kwbreactor$kwe and the $kwbgate$kwe.」";
    EXPECT_EQ(read, expected);
    EXPECT_GT(frames, 22 * 60) << "each line waited at least the shortest auto wait";
    const vela::mt::BackLogDataAtDlgEv& lines = vela::mt::GetRecentLines();
    EXPECT_EQ(lines.LastIndex(), 19);
    EXPECT_STREQ(lines.Record(0)->text, "Mira「Briefing line 3.」");
}

// The opening dialogue read from its first line under an "Ok" every fourth frame reaches its end record through each
// line the game state selects. Its second line stood at a position a map dialogue has no window for, and the scene
// waited on it for good.
TEST_F(DemoScenePlayTest, TheOpeningDialogueReadWithOkPressesReachesItsEnd) {
    bool ended = false;
    const std::vector<std::string> read = ReadOpeningDialogue(ended);
    EXPECT_TRUE(ended);
    EXPECT_EQ(read, OpeningLinesShown());
}

// The same dialogue with the game's status pictures behind the busts and no picture file at all: each speaker's
// picture load ends failed, the bust draws nothing, and the lines still show and advance under "Ok" presses to the
// end; standard error names the missing file once.
TEST_F(DemoScenePlayTest, LinesWhoseSpeakersPictureFileIsMissingAdvanceUnderOkPresses) {
    testsupport::FakePictureFiles noPictures;
    const FaceImageCalls previous = GetFaceImageCalls();
    SetFaceImageCalls({RequestPilotPictureState, DrawPilotPicture, SetPictureTint, ResetPictureTint});
    std::vector<int32_t> speakers;
    bool ended = false;
    testing::internal::CaptureStderr();
    const std::vector<std::string> read = ReadOpeningDialogue(ended, [&speakers] {
        UpdateImagePools();
        const vela::mt::Person* speaker = MtA::PersonFactoryLike::Instance()->FindActiveSpeaker();
        if (speaker != nullptr && speakers.empty()) speakers.push_back(speaker->PersonId());
    });
    const std::string said = testing::internal::GetCapturedStderr();
    SetFaceImageCalls(previous);
    EXPECT_TRUE(ended) << "stopped at " << (read.empty() ? "nothing" : read.back());
    EXPECT_EQ(read, OpeningLinesShown());
    EXPECT_EQ(speakers, std::vector<int32_t>{contentkit::kDemoFixedPilotId}) << "the speaker showed";
    EXPECT_FALSE(noPictures.missing.empty()) << "the pictures were asked for";
    const std::string name = "FB00.cpk ID00000.DDS is missing";
    ASSERT_NE(said.find(name), std::string::npos) << said;
    EXPECT_EQ(said.find(name, said.find(name) + 1), std::string::npos) << "named once: " << said;
}

// A map dialogue has windows for positions 0 to 2 only: a line at 3 cannot show and passes, the scene goes on.
TEST_F(DemoScenePlayTest, AMapDialogueLineAtAPositionWithoutAWindowPasses) {
    std::vector<EvSrcRecord> stream{MakeEvSrcRecord(kEvSrcLine + 3), MakeEvSrcRecord(kEvSrcEnd)};
    stream[0].text = "Mira「Nowhere to stand.」";
    MtA::GlobalStuff::Instance()->SetMode(MtA::kPersonModeMapEv);
    std::unique_ptr<CScriptEngine> engine = MakeSceneEngine(stream, false);
    ASSERT_EQ(engine->Step(), kStepGoOn);
    vela::mt::PersonDrawContext context;
    bool ended = false;
    for (int frame = 0; frame < 20 && !ended; ++frame) ended = engine->Update(&context);
    EXPECT_TRUE(ended);
    engine.reset();
}

// The road of one event on the demo stage: the fifth player phase's check names event 12, which runs SC_MESS_B on
// the stage's third map dialogue. Under an "Ok" every fourth frame its three lines show in order with their speakers'
// pictures, the event goes on after the dialogue's end record, and the event layer lets the player phase go on.
TEST_F(DemoScenePlayTest, APlayerPhaseEventPlaysItsMapDialogueToTheEndUnderOkPresses) {
    ASSERT_TRUE(testsupport::WriteDemoStageScripts(world_.DataPath()));
    testsupport::SetCurrentStage("002a");
    InitEventManager("002a", 1);
    uint8_t ready = 0;
    for (int i = 0; i < 2000 && PollStageScriptLoad(&ready); ++i) PumpFileLoadOnce();
    ASSERT_EQ(ready, 1);
    GetGameProgress().stageTurn = 4;
    ArmEventCheck(kEventCheckPlayerPhaseStart, false);
    ASSERT_TRUE(IsEventLayerBusy()) << "the check started an event";
    EXPECT_EQ(GetRunningCheckKind(), kEventCheckPlayerPhaseStart);

    std::vector<std::string> read;
    std::vector<int32_t> pictures;  // the speakers in turn
    testsupport::ScriptedFaceImages faces;
    bool listFaceAsked = false;
    bool busy = true;
    int frames = 0;
    for (; frames < 3000 && busy; ++frames) {
        PumpFileLoadOnce();
        const vela::mt::BackLogDataAtDlgEv& lines = vela::mt::GetRecentLines();
        const EvSrcRecord* shown = lines.LastIndex() >= 0 ? lines.Record(lines.LastIndex()) : nullptr;
        if (shown != nullptr && shown->text != nullptr && (read.empty() || read.back() != shown->text)) {
            read.emplace_back(shown->text);
        }
        if (read.size() == 1 && !listFaceAsked) {
            // A list face asked for meanwhile keeps the face of the script's next message command loaded beside it;
            // after Mira's first line comes the hero's protagonist block, whose opener is no message: nothing is
            // kept beside the list's own face.
            listFaceAsked = true;
            rask::mt::WrapFace& list = *rask::mt::WrapFace::Instance();
            EXPECT_EQ(list.RequestFace(contentkit::kDemoFixedPilotId, 3, rask::mt::FaceStyle{0x20, 4}), 1);
            EXPECT_EQ(list.SpeakerPilotId(), -1);
            const std::size_t asked = faces.requests.size();
            list.DrawPicture(rask::mt::FaceRequest{contentkit::kDemoFixedPilotId, 3, 0x20, 1}, rask::mt::FaceParams{});
            EXPECT_EQ(faces.requests.size(), asked) << "no other face asked again before the draw";
            EXPECT_EQ(faces.draws.back().pilotId, contentkit::kDemoFixedPilotId);
        }
        const vela::mt::Person* speaker = MtA::PersonFactoryLike::Instance()->FindActiveSpeaker();
        const int32_t picture = speaker != nullptr ? speaker->PersonId() : -1;
        if (picture != -1 && (pictures.empty() || pictures.back() != picture)) pictures.push_back(picture);
        testsupport::PressActions(frames % 4 == 3 ? testsupport::ActionBit(kActionOk) : 0);
        busy = IsEventLayerBusy();
        testsupport::PressActions(0);
    }
    EXPECT_FALSE(busy) << "stopped at " << (read.empty() ? "nothing" : read.back());
    EXPECT_FALSE(IsEventRunning()) << "the coroutine resumed after the end record and finished";
    EXPECT_EQ(read, (std::vector<std::string>{"Mira「The harbour is open.」", "$n「Then we go in.」",
                                              "Mira「Stay close to the carrier.」"}));
    EXPECT_GT(frames, 3 * 4) << "each line waited for its press";
    EXPECT_EQ(pictures, (std::vector<int32_t>{contentkit::kDemoFixedPilotId, contentkit::kDemoHeroPilotId,
                                              contentkit::kDemoFixedPilotId}));
    EXPECT_TRUE(listFaceAsked);
    for (const int32_t pilot : {contentkit::kDemoFixedPilotId, contentkit::kDemoHeroPilotId}) {
        EXPECT_TRUE(std::any_of(faces.requests.begin(), faces.requests.end(),
                                [pilot](const auto& request) { return request.pilotId == pilot; }))
            << "the face of " << pilot << " asked for";
    }
    // The scene the executor steps draws its persons: each line's speaker with the line's face, faded in to full
    // opacity.
    const std::pair<int32_t, int32_t> lineFaces[] = {
        {contentkit::kDemoFixedPilotId, 1}, {contentkit::kDemoHeroPilotId, 0}, {contentkit::kDemoFixedPilotId, 2}};
    for (const std::pair<int32_t, int32_t>& line : lineFaces) {
        EXPECT_TRUE(std::any_of(faces.draws.begin(), faces.draws.end(), [&line](const auto& draw) {
            return draw.pilotId == line.first && draw.face == line.second && draw.alpha == 1.0f;
        })) << "face " << line.second << " of " << line.first << " drawn";
    }
    EXPECT_EQ(GetCurrentMessageRecord(), nullptr);
    EXPECT_FALSE(IsEventLayerBusy()) << "the next frame of the player phase finds the layer free";

    DestroyEventManager();
    DestroyStagePackages();
    ReleasePreloadedChunks();
}

}  // namespace
