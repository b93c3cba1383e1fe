// The base executor's reset and highlight guard, and the character-name link executor over two linked names of the
// demo world: the key enters a selection that wraps both ways, the selection opens the characters named on screen
// and closes them on cancel, and leaving the selection resets the executor.
#include <gtest/gtest.h>

#include "app/files/file_loader.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/sound/sound_manager.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/encyclopedia_content.h"
#include "data/master/id_cache.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/master/data_from_file.h"
#include "data/providers/character_name_runtime_info.h"
#include "data/providers/broadcaster.h"
#include "dialogue/sound/message_sound.h"
#include "dialogue/keywords/keyword_exec.h"
#include "dialogue/keywords/message_keyword_exec.h"
#include "encyclopedia/screen/encyclopedia_director.h"
#include "encyclopedia/screen/encyclopedia_services.h"
#include "encyclopedia/encyclopedia_fixtures.h"
#include "encyclopedia/screen/encyclopedia_screen.h"
#include "encyclopedia/links/encyclopedic_executors.h"
#include "data/providers/indices_list.h"
#include "encyclopedia/pages/page_data.h"
#include "encyclopedia/pages/page_object.h"
#include "support/master_data_fixture.h"
#include "support/se_requests.h"
#include "support/world_fixture.h"

namespace pilot_exe_test {

// A base executor that notes its highlight draws and resets.
class NotingExe final : public rask::mt::BaseEncyclopedicExe {
public:
    bool DrawLinkHighlight(int32_t, void*) override {
        ++draws;
        return true;
    }
    void OnReset() override { ++resets; }
    int draws = 0;
    int resets = 0;
};

TEST(BaseEncyclopedicExeTest, ResetClearsOnlyTheSwitchesAndTheGuardStopsOnlyForNoHighlight) {
    NotingExe exe;
    exe.SetStateByte0();
    exe.SetStateByte1();
    exe.SetStateByte3(-2);
    exe.SetStateByte4(1);
    exe.SetStateByte5(1);
    exe.SetFlagBit0();
    exe.SetFlagBit2();
    exe.Reset();
    EXPECT_EQ(exe.resets, 1);
    EXPECT_FALSE(exe.GetStateByte0());
    EXPECT_FALSE(exe.GetStateByte1());
    EXPECT_EQ(exe.GetStateByte3(), -2) << "signed";
    EXPECT_TRUE(exe.WasPageOpened());
    EXPECT_TRUE(exe.WasPageClosed());
    EXPECT_TRUE(exe.GetFlagBit0());
    EXPECT_TRUE(exe.GetFlagBit2());
    exe.ClearFlagBit2();
    EXPECT_FALSE(exe.GetFlagBit2());

    exe.SetStateByte1();
    EXPECT_TRUE(exe.DrawLinkHighlightUnlessHidden(0, nullptr)) << "no-draw alone does not stop it";
    exe.SetStateByte0();
    EXPECT_FALSE(exe.DrawLinkHighlightUnlessHidden(0, nullptr));
    EXPECT_EQ(exe.draws, 1);
}

// A message command whose person code names a pilot, with a speaker line.
vela::mt::ScriptCommandRecord SpeakerLine(const char* code) {
    vela::mt::ScriptCommandRecord record;
    record.kind = 0;
    record.value4.text = code;
    record.textValues = 4u;
    record.text = "Name「Line」";
    return record;
}

class PilotExeTest : public ::testing::Test {
protected:
    void SetUp() override {
        encytest::ClearInput();
        contentkit::DemoOptions options;
        options.outputDir = world_.DataPath();
        std::string error;
        ASSERT_TRUE(contentkit::WriteDemoEncyclopediaPacks(options, error)) << error;
        testsupport::LoadEncyclopediaIndexes({{contentkit::kDemoFirstPilotId, 0}, {contentkit::kDemoFixedPilotId, 1}},
                                             {{contentkit::kDemoFirstRobotId, 0}});
        Reset();
        for (const auto* command : {&first_, &fixed_}) {
            ASSERT_TRUE(CharacterNameRuntimeInfo::Instance()->SetNameCommand(command, 1));
        }
    }
    void TearDown() override {
        CloseEncyclopedia();
        Reset();
        encytest::ClearInput();
        GetInputManager().enabled = 0;
    }
    static void Reset() {
        PilotEncyclopedicExe::DestroyInstance();
        MtA::Ency::IndicesListOfRuntimeMake::DestroyInstance();
        CharacterNameRuntimeInfo::DestroyInstance();
        nox1::mt::CacheIdInfo::DestroyInstance();
    }
    // One step with these actions triggered.
    static int Run(uint64_t triggered = 0) {
        GetInputManager().triggered = triggered;
        PumpFileLoadOnce();
        const int result = PilotEncyclopedicExe::Instance()->Run(nullptr);
        GetInputManager().triggered = 0;
        return result;
    }
    static constexpr uint64_t Key(int action) { return uint64_t{1} << action; }

    testsupport::World world_;
    char firstCode_[9] = "PL_FIRST";
    char fixedCode_[9] = "PL_FIXED";
    vela::mt::ScriptCommandRecord first_ = SpeakerLine(firstCode_);
    vela::mt::ScriptCommandRecord fixed_ = SpeakerLine(fixedCode_);
};

TEST_F(PilotExeTest, TheKeyEntersASelectionThatWrapsAndCancelLeavesIt) {
    PilotEncyclopedicExe& exe = *PilotEncyclopedicExe::Instance();
    ASSERT_EQ(exe.GetLinkCount(), 2);
    EXPECT_TRUE(exe.IsCharacterExecutor());
    EXPECT_EQ(Run(), 1) << "nothing triggered";
    EXPECT_EQ(Run(Key(kActionBacklog)), 2);
    EXPECT_EQ(exe.Row(), 8) << "two names: a selection";
    EXPECT_EQ(exe.GetStateByte3(), 0);

    EXPECT_EQ(Run(Key(kActionRight)), 2);
    EXPECT_EQ(exe.GetStateByte3(), 1);
    EXPECT_TRUE(exe.GetFlagBit2()) << "the selected name is highlighted";
    Run(Key(kActionRight));
    EXPECT_EQ(exe.GetStateByte3(), 0) << "past the last name";
    Run(Key(kActionLeft));
    EXPECT_EQ(exe.GetStateByte3(), 1) << "before the first name";
    Run(Key(kActionRight) | Key(kActionLeft));
    EXPECT_EQ(exe.GetStateByte3(), 0) << "both: forward";

    Run(Key(kActionRight));
    EXPECT_EQ(Run(Key(kActionCancel)), 1);
    EXPECT_EQ(exe.Row(), 0);
    EXPECT_EQ(exe.GetStateByte3(), 0) << "the reset clears the selection";
}

TEST_F(PilotExeTest, TheSelectionOpensTheCharactersOnScreenAndCancelClosesThem) {
    PilotEncyclopedicExe& exe = *PilotEncyclopedicExe::Instance();
    Run(Key(kActionBacklog));
    Run(Key(kActionRight));
    ASSERT_EQ(Run(Key(kActionBacklog)), 2);
    EXPECT_EQ(exe.Row(), 14);
    EXPECT_TRUE(exe.WasPageOpened());
    EXPECT_EQ(MtA::Ency::IndicesListOfRuntimeMake::Instance()->GetStartPosition(), 1u) << "on the selected name";
    ASSERT_NE(MtA::Ency::Director::Instance()->page, nullptr);
    EXPECT_EQ(GetEncyclopediaOpenKind(), 4);

    EXPECT_EQ(Run(), 2);
    EXPECT_FALSE(exe.WasPageOpened()) << "only in the opening step";
    EXPECT_TRUE(exe.IsPageShown());
    // The page's first entry loads; the player's cancel counts once the loader is idle.
    for (int i = 0; i < 500 && !rask::mt::DataFromFile::Instance()->IsIdle(); ++i) ASSERT_EQ(Run(), 2);
    EXPECT_EQ(Run(Key(kActionCancel)), 2);
    EXPECT_EQ(exe.Row(), 8) << "back to the selection";
    EXPECT_TRUE(exe.WasPageClosed());
    EXPECT_FALSE(exe.IsPageShown());
    EXPECT_EQ(MtA::Ency::Director::Instance()->page, nullptr);
}

TEST_F(PilotExeTest, AFailedOpenIsClosedAgainAndTheNextStepOpens) {
    PilotEncyclopedicExe& exe = *PilotEncyclopedicExe::Instance();
    Run(Key(kActionBacklog));
    ASSERT_EQ(exe.Row(), 8);
    CharacterNameRuntimeInfo::DestroyInstance();  // the names left the screen: the characters' list cannot be made
    EXPECT_EQ(Run(Key(kActionBacklog)), 2);
    EXPECT_EQ(exe.Row(), 8) << "tried again on the next step";
    EXPECT_FALSE(exe.WasPageOpened());
    EXPECT_EQ(GetEncyclopediaOpenKind(), 0);
    rask::mt::BroadCaster* broadcaster = rask::mt::BroadCaster::Instance();
    EXPECT_TRUE(broadcaster->Subscribe(18, EncyclopediaEmptyHandler)) << "the failed start's subscription was dropped";
    broadcaster->Unsubscribe(18, EncyclopediaEmptyHandler);

    // The names are back on screen: the next step's open succeeds.
    for (const auto* command : {&first_, &fixed_}) {
        ASSERT_TRUE(CharacterNameRuntimeInfo::Instance()->SetNameCommand(command, 1));
    }
    EXPECT_EQ(Run(Key(kActionBacklog)), 2);
    EXPECT_EQ(exe.Row(), 14);
    EXPECT_TRUE(exe.WasPageOpened());
    EXPECT_EQ(GetEncyclopediaOpenKind(), 4);
    EXPECT_NE(MtA::Ency::Director::Instance()->page, nullptr);
}

// Names on screen as the message layer leaves them: the table made anew with these commands.
void ShowNames(std::initializer_list<const vela::mt::ScriptCommandRecord*> commands) {
    CharacterNameRuntimeInfo::DestroyInstance();
    for (const auto* command : commands) ASSERT_TRUE(CharacterNameRuntimeInfo::Instance()->SetNameCommand(command, 1));
}

// One name opens at once on the key; with three names a click opens the name the control found under the pointer,
// without the selection.
TEST_F(PilotExeTest, OneNameOpensAtOnceAndAClickOpensTheClickedOneOfThree) {
    PilotEncyclopedicExe& exe = *PilotEncyclopedicExe::Instance();
    ShowNames({&first_});
    EXPECT_EQ(Run(Key(kActionBacklog)), 2);
    EXPECT_EQ(exe.Row(), 2) << "one name: no selection";
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(exe.Row(), 13);
    EXPECT_TRUE(exe.WasPageOpened());
    EXPECT_EQ(exe.GetStateByte3(), 0);
    EXPECT_EQ(MtA::Ency::IndicesListOfRuntimeMake::Instance()->GetStartPosition(), 0u);
    CloseEncyclopedia();
    Reset();

    char thirdCode[9] = "PL_FIRST";
    const vela::mt::ScriptCommandRecord third = SpeakerLine(thirdCode);
    ShowNames({&first_, &fixed_, &third});
    PilotEncyclopedicExe& clicked = *PilotEncyclopedicExe::Instance();
    ASSERT_EQ(clicked.GetLinkCount(), 3);
    clicked.SetStateByte3(2);  // the control's hit test found the third name
    MouseState& mouse = GetMouseState();
    mouse.enabled = 1;
    mouse.buttonsClicked = 1u;
    EXPECT_EQ(Run(), 2);
    mouse.buttonsClicked = 0;
    mouse.enabled = 0;
    EXPECT_EQ(clicked.Row(), 2) << "a click opens at once";
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(clicked.Row(), 13);
    EXPECT_EQ(MtA::Ency::IndicesListOfRuntimeMake::Instance()->GetStartPosition(), 2u) << "on the clicked name";
}

// A selection left with one name neither moves nor sounds; the page's steps move the selection over no names to 0
// and then, backwards, to -1.
TEST_F(PilotExeTest, OneNameDoesNotMoveAndThePagesStepsOverNoNamesWrapToZeroAndMinusOne) {
    PilotEncyclopedicExe& exe = *PilotEncyclopedicExe::Instance();
    ASSERT_EQ(Run(Key(kActionBacklog)), 2);
    ASSERT_EQ(exe.Row(), 8);
    ShowNames({&first_});
    GetSoundManager().Shutdown();
    OpenSoundGate();
    EXPECT_EQ(Run(Key(kActionRight)), 2);
    EXPECT_EQ(exe.GetStateByte3(), 0);
    EXPECT_TRUE(testsupport::RequestedSeCues().empty()) << "no move, no sound";
    Run(Key(kActionRight));
    EXPECT_EQ(exe.GetStateByte3(), 0);

    ShowNames({});
    ASSERT_EQ(exe.GetLinkCount(), 0);
    PilotEncyclopedicExe::OnEvent12();
    EXPECT_EQ(exe.GetStateByte3(), 0);
    PilotEncyclopedicExe::OnEvent13();
    EXPECT_EQ(exe.GetStateByte3(), -1) << "a signed byte";
    GetSoundManager().Shutdown();
}

// While drawing is off the page is not stepped: its entry's description, which page steps take in within 50 steps,
// stays pending over 100 steps and arrives once drawing is on again.
TEST_F(PilotExeTest, APageStepWithDrawingOffDoesNotStepTheEncyclopedia) {
    PilotEncyclopedicExe& exe = *PilotEncyclopedicExe::Instance();
    Run(Key(kActionBacklog));
    ASSERT_EQ(Run(Key(kActionBacklog)), 2);
    ASSERT_EQ(exe.Row(), 14);
    MtA::Ency::Object* page = MtA::Ency::Director::Instance()->page;
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < 20 && page->PageData()->descriptionPending == 0; ++i) Run();
    ASSERT_NE(page->PageData()->descriptionPending, 0) << "the entry was asked for";
    exe.SetStateByte1();
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Run(), 2);
    EXPECT_NE(page->PageData()->descriptionPending, 0) << "no page step took it in";
    EXPECT_TRUE(exe.IsPageShown());
    exe.ClearStateByte1();
    for (int i = 0; i < 50 && page->PageData()->descriptionPending != 0; ++i) Run();
    EXPECT_EQ(page->PageData()->descriptionPending, 0);
}

// The game's path: the message layer's run steps the link control, which finds only names linked and hands the key
// to the character executor; its page opens on the selected name, the page's step to the next entry moves the
// highlighted name with it (event 12), and the message layer reads the signals through the facade until the
// names' selection is left.
TEST_F(PilotExeTest, TheMessageLayersRunOpensTheNamedCharacterThroughTheLinkControl) {
    using Facade = rask::mt::KeywordExec;
    ControlEncyclopedicExe::DestroyInstance();
    ControlEncyclopedicExe::OnEnable();
    ControlEncyclopedicExe::OnInputOpen();
    EvSrcRecord line{};
    auto run = [&line](uint64_t triggered = 0) {
        GetInputManager().triggered = triggered;
        PumpFileLoadOnce();
        const int32_t result = Facade::Run(&line);
        GetInputManager().triggered = 0;
        return result;
    };
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(run(Key(kActionBacklog)), 2);
    EXPECT_EQ(ControlEncyclopedicExe::Instance()->Row(), 2) << "only names: opened directly";
    EXPECT_EQ(ControlEncyclopedicExe::Instance()->GetCursorExecutor(), PilotEncyclopedicExe::Instance());
    EXPECT_EQ(PilotEncyclopedicExe::Instance()->Row(), 8) << "two names: the character executor's selection";

    ASSERT_EQ(run(Key(kActionBacklog)), 2);
    EXPECT_TRUE(Facade::HasOpened());
    EXPECT_EQ(MtA::Ency::IndicesListOfRuntimeMake::Instance()->GetStartPosition(), 0u) << "on the selected name";
    EXPECT_EQ(GetEncyclopediaOpenKind(), 4);
    EXPECT_EQ(run(), 2);
    EXPECT_TRUE(Facade::IsActive());
    EXPECT_FALSE(Facade::HasOpened());
    MtA::Ency::Object* page = MtA::Ency::Director::Instance()->page;
    ASSERT_NE(page, nullptr);
    // The entry's description arrives before the page takes input.
    for (int i = 0; i < 500 && page->PageData()->descriptionPending != 0; ++i) ASSERT_EQ(run(), 2);
    rask::mt::BroadCaster::Instance()->Subscribe(12, PilotEncyclopedicExe::OnEvent12);
    EXPECT_EQ(run(Key(kActionRight)), 2);
    rask::mt::BroadCaster::Instance()->Unsubscribe(12, PilotEncyclopedicExe::OnEvent12);
    EXPECT_EQ(page->PageData()->Cursor().cursor, 1) << "the page stepped to the next name's entry";
    EXPECT_EQ(PilotEncyclopedicExe::Instance()->GetStateByte3(), 1) << "the highlighted name follows the page";
    EXPECT_TRUE(Facade::IsActive()) << "still on the page";
    for (int i = 0; i < 500 && page->PageData()->descriptionPending != 0; ++i) ASSERT_EQ(run(), 2);
    EXPECT_EQ(run(Key(kActionCancel)), 2);
    EXPECT_TRUE(Facade::IsClosing()) << "the page closed in this step";
    EXPECT_FALSE(Facade::IsActive());
    EXPECT_EQ(PilotEncyclopedicExe::Instance()->GetStateByte3(), 1) << "back in the selection on the page's name";
    EXPECT_EQ(run(Key(kActionCancel)), 1) << "the selection left: the control is idle again";
    EXPECT_EQ(ControlEncyclopedicExe::Instance()->Row(), 0);

    Facade::DestroyInstance();
    MtA::KeywordExec::DestroyInstance();
    MtA::KeywordExecAtBackLog::DestroyInstance();
    ControlEncyclopedicExe::DestroyInstance();
}

}  // namespace pilot_exe_test
