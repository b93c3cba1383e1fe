// The demo's map dialogue of two speakers played by the map-dialogue engine, and the encyclopedia opened from its
// links the way a player opens it: on Mira's line, whose name and keyword are linked, and in the back log over both
// speakers' lines, where the "Backlog" action opens the character dictionary on a name, the page's step to the next
// entry moves the highlighted name with it (event 12) and the way back leads to the message line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/files/file_loader.h"
#include "app/input/input_actions.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/encyclopedia_content.h"
#include "data/master/data_from_file.h"
#include "data/scenario/scenario_executor.h"
#include "dialogue/engine/event_func.h"
#include "dialogue/demo_stage_scenes.h"
#include "dialogue/engine/scene_services.h"
#include "dialogue/persons/person.h"
#include "data/providers/script_engines.h"
#include "dialogue/source/ev_src_data_manager.h"
#include "data/providers/character_name_runtime_info.h"
#include "encyclopedia/screen/encyclopedia_director.h"
#include "encyclopedia/screen/encyclopedia_screen.h"
#include "encyclopedia/links/encyclopedic_executors.h"
#include "data/providers/indices_list.h"
#include "encyclopedia/pages/page_data.h"
#include "encyclopedia/pages/page_object.h"
#include "support/stage_archive_fixture.h"
#include "support/world_fixture.h"

namespace message_link_run_test {

using testsupport::ActionBit;

class MessageLinkRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetDemoScene();
        ASSERT_NO_FATAL_FAILURE(testsupport::WriteDemoStagesAndUtility(world_.DataPath()));
        contentkit::DemoOptions options;
        options.outputDir = world_.DataPath();
        std::string error;
        ASSERT_TRUE(contentkit::WriteDemoEncyclopediaPacks(options, error)) << error;
    }
    void TearDown() override {
        if (engine_ != nullptr) EndDlgEvScript();
        engine_ = nullptr;
        CloseEncyclopedia();
        testsupport::ResetDemoScene();
    }
    // The package's talk (map dialogue 1) loaded and started in the map-dialogue engine.
    void StartTalk() {
        ASSERT_TRUE(rask::mt::ScenarioExecutor::Instance()->Step({"600", 0, 1, 1}));
        ASSERT_TRUE(testsupport::PumpStagePackages());
        ASSERT_TRUE(CreateScriptEngines());
        ASSERT_TRUE(StartDlgEvScript(0, 1));
        engine_ = GetActiveScriptEngine();
        ASSERT_EQ(engine_, GetDlgEvScriptEngine());
    }
    // One frame of the scene with these actions pressed; true when the scene ended.
    bool Frame(uint64_t actions = 0) {
        testsupport::PressActions(actions);
        PumpFileLoadOnce();
        const bool ended = StepDlgEvScript(&context_);
        testsupport::PressActions(0);
        return ended;
    }
    // Frames without input until the current line is shown in full and waits for the player.
    bool UntilWaiting() {
        for (int n = 0; n < 200; ++n) {
            IEventFuncBase* eventFunc = engine_->GetEventFunc();
            if (eventFunc->State() == IEventFuncBase::kStateComplete && eventFunc->IsWindowBusy()) return true;
            if (Frame()) return false;
        }
        return false;
    }
    // Frames without input until the encyclopedia's page has asked for its entry and the loads are over: the page
    // takes input only then.
    void UntilDescriptionLoaded() {
        MtA::Ency::Object* page = MtA::Ency::Director::Instance()->page;
        ASSERT_NE(page, nullptr);
        const auto loading = [page] {
            return page->PageData()->descriptionPending != 0 || !rask::mt::DataFromFile::Instance()->IsIdle();
        };
        for (int n = 0; n < 10 && !loading(); ++n) ASSERT_FALSE(Frame());
        for (int n = 0; n < 500 && loading(); ++n) ASSERT_FALSE(Frame());
        ASSERT_FALSE(loading());
    }
    const char* CurrentText() const { return engine_->Source()->Current()->text; }
    // Frames until Mira's line, the talk's second, is shown and waits; "Ok" passes Ren's line.
    void UntilMirasLine() {
        ASSERT_NO_FATAL_FAILURE(StartTalk());
        ASSERT_TRUE(UntilWaiting());
        ASSERT_STREQ(CurrentText(), kRensLine);
        ASSERT_FALSE(Frame(ActionBit(kActionOk)));
        for (int n = 0; n < 10 && std::strcmp(CurrentText(), kRensLine) == 0; ++n) {
            ASSERT_TRUE(UntilWaiting());
            ASSERT_FALSE(Frame(ActionBit(kActionOk)));
        }
        ASSERT_TRUE(UntilWaiting());
        ASSERT_STREQ(CurrentText(), kMirasLine);
    }
    static ControlEncyclopedicExe& Control() { return *ControlEncyclopedicExe::Instance(); }
    static PilotEncyclopedicExe& Names() { return *PilotEncyclopedicExe::Instance(); }
    static MtA::Ency::Object* Page() { return MtA::Ency::Director::Instance()->page; }
    // The character of the runtime list's entry under the page's cursor.
    static int32_t PilotOnPage() {
        int32_t id = -1;
        GetRuntimeListEntryId(static_cast<int32_t>(Page()->PageData()->Cursor().cursor), &id);
        return id;
    }

    static constexpr const char* kRensLine = "Ren\n「The convoy waits at the ford.」";
    static constexpr const char* kMirasLine = "Mira\n「Ren, keep the $kwbreactor$kwe cool.」";

    testsupport::World world_;
    CScriptEngine* engine_ = nullptr;
    vela::mt::PersonDrawContext context_;
};

// On Mira's line the message window links her name and the keyword: "Backlog" enters the link selection with her
// name first, a second "Backlog" opens the character dictionary on her alone, "Cancel" closes it back to the
// selection and a second "Cancel" leaves the selection on the same line.
TEST_F(MessageLinkRunTest, TheLinesSpeakerAndKeywordAreLinkedAndTheSpeakerOpensFromTheSelection) {
    ASSERT_NO_FATAL_FAILURE(UntilMirasLine());
    EXPECT_EQ(CharacterNameRuntimeInfo::Instance()->CountListedNames(), 1) << "the message window names its speaker";

    ASSERT_FALSE(Frame(ActionBit(kActionBacklog)));
    EXPECT_EQ(Control().Row(), 8) << "both kinds of link: the selection";
    ASSERT_EQ(Control().LinkList().size(), 2u);
    EXPECT_EQ(Control().LinkList()[0], &Names()) << "the speaker's link first";

    ASSERT_FALSE(Frame(ActionBit(kActionBacklog)));
    EXPECT_EQ(Control().Row(), 12) << "the one name runs";
    ASSERT_FALSE(Frame());
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(GetEncyclopediaOpenKind(), 4);
    ASSERT_NO_FATAL_FAILURE(UntilDescriptionLoaded());
    EXPECT_TRUE(Names().IsPageShown());
    EXPECT_EQ(PilotOnPage(), contentkit::kDemoFixedPilotId) << "Mira's entry";

    ASSERT_FALSE(Frame(ActionBit(kActionCancel)));
    EXPECT_EQ(Page(), nullptr);
    EXPECT_EQ(Control().Row(), 8) << "back in the selection";
    ASSERT_FALSE(Frame(ActionBit(kActionCancel)));
    EXPECT_EQ(Control().Row(), 0);
    EXPECT_STREQ(CurrentText(), kMirasLine) << "the line waits as before";
}

// The back log over both lines links both speakers: "Backlog" enters the names' selection on Ren (the first), a second
// "Backlog" opens the character dictionary on him; the page's next entry is Mira's and the highlighted name follows it
// (event 12); "Cancel" closes the page on her name, and with the selection and the back log closed the talk waits on
// Mira's line again.
TEST_F(MessageLinkRunTest, TheBackLogOpensASpeakerStepsToTheOtherAndReturnsToTheMessage) {
    ASSERT_NO_FATAL_FAILURE(UntilMirasLine());
    ASSERT_FALSE(Frame(ActionBit(kActionDesc)));
    ASSERT_TRUE(IsBackLogOpen());
    ASSERT_FALSE(Frame());
    EXPECT_EQ(CharacterNameRuntimeInfo::Instance()->CountListedNames(), 2) << "both speakers' name lines";

    ASSERT_FALSE(Frame(ActionBit(kActionBacklog)));
    EXPECT_EQ(Control().Row(), 2) << "only names linked: the character executor at once";
    EXPECT_EQ(Names().Row(), 8) << "two names: their selection";
    EXPECT_EQ(Names().GetStateByte3(), 0);
    ASSERT_FALSE(Frame(ActionBit(kActionBacklog)));
    EXPECT_EQ(Names().Row(), 14);
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(GetEncyclopediaOpenKind(), 4);
    ASSERT_NO_FATAL_FAILURE(UntilDescriptionLoaded());
    EXPECT_EQ(PilotOnPage(), contentkit::kDemoFirstPilotId) << "Ren's entry";

    ASSERT_FALSE(Frame(ActionBit(kActionRight)));
    EXPECT_EQ(Page()->PageData()->Cursor().cursor, 1);
    EXPECT_EQ(Names().GetStateByte3(), 1) << "the highlighted name follows the page";
    ASSERT_NO_FATAL_FAILURE(UntilDescriptionLoaded());
    EXPECT_EQ(PilotOnPage(), contentkit::kDemoFixedPilotId) << "Mira's entry";
    EXPECT_TRUE(IsBackLogOpen());

    ASSERT_FALSE(Frame(ActionBit(kActionCancel)));
    EXPECT_EQ(Page(), nullptr) << "the page closed";
    EXPECT_EQ(Names().GetStateByte3(), 1) << "on Mira's name";
    // The selection and the back log close with "Cancel".
    for (int n = 0; n < 3 && (Control().Row() != 0 || IsBackLogOpen()); ++n) {
        ASSERT_FALSE(Frame(ActionBit(kActionCancel)));
    }
    EXPECT_EQ(Control().Row(), 0);
    EXPECT_EQ(Names().Row(), 0);
    EXPECT_FALSE(IsBackLogOpen());
    ASSERT_TRUE(UntilWaiting());
    EXPECT_STREQ(CurrentText(), kMirasLine);
}

}  // namespace message_link_run_test
