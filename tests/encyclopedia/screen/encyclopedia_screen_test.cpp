// The encyclopedia's entry points over the demo's content: the modes that open and those refused, the works title's
// glyph override in English, the screen run from its start to its end (event 11 on each step after it), the entry
// pages opened for one entry, the keyword data released after the two library kinds only, the order in which the
// close and the abort release the singletons, and the page factory's one page per dictionary.
#include "encyclopedia/screen/encyclopedia_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/boot/debug_trace.h"
#include "app/files/file_loader.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/scenario/keyword_data_builder.h"
#include "data/providers/broadcaster.h"
#include "draw2d/screen_fade.h"
#include "draw2d/text/glyph_atlas.h"
#include "data/providers/ency_primitives.h"
#include "encyclopedia/screen/encyclopedia_director.h"
#include "encyclopedia/screen/encyclopedia_services.h"
#include "encyclopedia/encyclopedia_fixtures.h"
#include "encyclopedia/pages/page_bindings.h"
#include "encyclopedia/pages/page_data.h"
#include "encyclopedia/pages/page_object.h"
#include "encyclopedia/page_test_dictionary.h"
#include "encyclopedia/entries/seen_bits.h"
#include "intermission/pictures/image_record_pool.h"
#include "support/fake_picture_files.h"

namespace encyclopedia_screen_test {

using namespace MtA::Ency;

// Opens the encyclopedia by kind, type and argument, steps it frame by frame as its caller would,
// and ends it by close or abort. StartEncyclopedia makes the page through the factory and hands it
// to the Director, where the tests look it up; StepEncyclopedia then answers true once the page
// has ended, but releases nothing itself. Close and abort release the same singletons, yet differ
// in what they leave behind: the open kind, the event subscription, the glyph override and the
// keyword data. As all of that is global, SetUp and TearDown clear it around every test.
int g_endedEvents = 0;
void CountEnded() { ++g_endedEvents; }

// One bit per action, so action 3 gives 8. The one is 64 bits wide because a plain int could not
// be shifted past its own width; the action must stay below 64.
constexpr uint64_t KeyBit(int action) { return uint64_t{1} << action; }

class EncyclopediaScreenTest : public ::testing::Test {
protected:
    // Each case starts from the closed screen (open kind 0): a close keeps the kind until the next start, and only
    // the abort sets it back.
    void SetUp() override {
        AbortEncyclopedia();
        encytest::ClearInput();
        std::string error;
        ASSERT_TRUE(encytest::UseEnglishDemoContent(folder, error)) << error;
        encytest::ServeDefaultRobotPicture(pictures);
        // Positions 0 to 31 are marked as seen in each of the three sets, so the tests do not
        // depend on stored progress.
        for (int32_t i = 0; i < 32; ++i) {
            seen_bits::Set(seen_bits::CharacterBits(), i);
            seen_bits::Set(seen_bits::RobotBits(), i);
            seen_bits::Set(seen_bits::KeywordBits(), i);
        }
        g_endedEvents = 0;
        // The end is announced as event 11; counting it shows how often the screen reported it,
        // not just that it did.
        rask::mt::BroadCaster::Instance()->Subscribe(11, CountEnded);
    }
    void TearDown() override {
        // Removed first, so that the releases below are no longer logged.
        SetDebugTraceObserver(nullptr);
        // Both calls are needed: the close drops the event-18 subscription, which the abort
        // leaves, and the abort resets the open kind, which the close keeps.
        CloseEncyclopedia();
        AbortEncyclopedia();
        rask::mt::BroadCaster::Release();
        vela::mt::KeywordDataBuilder::DestroyInstance();
        // The font manager outlives the test, so the override is erased directly, whichever way
        // the test ended.
        GetFontManager().atlases[2].EraseRemap(0xFF08);
        encytest::ClearInput();
        GetInputManager().enabled = 0;
        encytest::ReleaseDemoPageState();
        StopScreenFade();
    }
    // One frame of the caller: input, file loads, the screen fade and pictures, the step -> whether it has ended.
    static bool Frame(uint64_t triggered = 0) {
        // The press lasts for this one frame: it is set before the step and cleared after it, so
        // the next frame does not see the same key again.
        GetInputManager().triggered = triggered;
        // Loads, fade and pictures move on before the step, so the page can already see what
        // finished in this frame.
        PumpFileLoadOnce();
        DrawScreenFade();
        UpdateImagePools();
        const bool ended = StepEncyclopedia();
        GetInputManager().triggered = 0;
        return ended;
    }
    template <typename Condition>
    static bool RunUntil(Condition condition) {
        // The limit of 500 frames turns a condition that never comes true into a failed assertion
        // instead of an endless loop.
        for (int i = 0; i < 500; ++i) {
            // Checked before the frame, so a condition that already holds costs no step.
            if (condition()) return true;
            // Once the screen has ended there is nothing left to step; the condition gets one last
            // look, since the final frame may have met it.
            if (Frame()) return condition();
        }
        return false;
    }
    static Object* Page() { return Director::Instance()->page; }
    // Fills every free slot of the keyword data builder with ids it has not seen -> how many it took.
    int FillKeywordBuilder() {
        // The count tells whether the data was released: a second fill that takes 0 found the
        // builder still full, and one that takes the first count again found it empty. The limit
        // only bounds the loop.
        int taken = 0;
        while (taken < 100000 && vela::mt::KeywordDataBuilder::Instance()->AddWantedId(nextKeywordId_++)) ++taken;
        return taken;
    }
    // Runs on between fills, so an id refused in a later fill cannot be a repeat of one offered
    // earlier in the test.
    int32_t nextKeywordId_ = 1000;

    testsupport::DataFolder folder;
    testsupport::FakePictureFiles pictures;
};

TEST_F(EncyclopediaScreenTest, RefusedModesOpenNothing) {
    // The first mode asks for a single entry but passes -1 instead of an id; the same kind opens
    // elsewhere in these tests when given one. Type 4 is refused here under kind 3, although kind
    // 1 opens it.
    const struct {
        int kind, type, argument;
    } refused[] = {{2, 1, -1}, {4, 2, -1}, {3, 4, -1}, {5, 1, -1}, {1, 0, -1}};
    for (const auto& mode : refused) {
        SCOPED_TRACE(std::to_string(mode.kind) + "," + std::to_string(mode.type));
        EXPECT_FALSE(StartEncyclopedia(mode.kind, mode.type, mode.argument));
        EXPECT_EQ(GetEncyclopediaOpenKind(), 0);
        EXPECT_EQ(Director::Instance()->hasPage, 0);
        // A refused start can already have subscribed the event-18 handler, so the caller closes
        // after a failure too.
        CloseEncyclopedia();
    }
}

// Whether the screen's event-18 handler is subscribed (a second subscription is refused); leaves it as it was.
bool EmptyHandlerSubscribed() {
    rask::mt::BroadCaster* broadcaster = rask::mt::BroadCaster::Instance();
    if (!broadcaster->Subscribe(18, EncyclopediaEmptyHandler)) return true;
    broadcaster->Unsubscribe(18, EncyclopediaEmptyHandler);
    return false;
}

TEST_F(EncyclopediaScreenTest, ARefusalBeforeTheTableSubscribesNothingAndTheAbortLeavesTheSubscription) {
    // This mode lacks its entry and is turned down early; the one below gets as far as the table,
    // which lies after the subscription.
    EXPECT_FALSE(StartEncyclopedia(2, 1, -1));
    EXPECT_FALSE(EmptyHandlerSubscribed());
    EXPECT_FALSE(StartEncyclopedia(3, 4, -1));
    EXPECT_TRUE(EmptyHandlerSubscribed()) << "subscribed before the table found nothing";
    CloseEncyclopedia();
    EXPECT_FALSE(EmptyHandlerSubscribed());

    ASSERT_TRUE(StartEncyclopedia(1, 4, -1));
    AbortEncyclopedia();
    EXPECT_EQ(Director::Instance()->hasPage, 0);
    EXPECT_EQ(CreatorObject::Instance()->pages[CreatorObject::kWorks], nullptr);
    EXPECT_TRUE(EmptyHandlerSubscribed()) << "the abort leaves the subscription";
    EXPECT_EQ(GetFontManager().atlases[2].remap.count(0xFF08), 1u) << "and the override";
}

// The release steps the debug trace saw, in order.
std::vector<std::string> g_releases;
// The observer is a plain function without a context argument, so the log has to be a global.
void LogRelease(const char* text) {
    constexpr std::string_view kPrefix = "ENCYCLOPEDIA RELEASE ";
    // Other trace lines are skipped. The prefix test also keeps the offset inside the text:
    // 'ENCYCLOPEDIA RELEASE CREATOR' is stored as 'CREATOR'.
    if (std::string_view(text).starts_with(kPrefix)) g_releases.emplace_back(text + kPrefix.size());
}

TEST_F(EncyclopediaScreenTest, CloseAndAbortReleaseTheDescriptionDataBeforeTheFactoryAndTheDirectorLast) {
    // The fade sequencer; the keyword, character, works and robot description data, then the factory with its
    // pages; the raw data, the character picture, the comment drawer, the robot picture; the message layer's packed
    // file reader and drawing utility; the director.
    const std::vector<std::string> order = {
        "FADING",        "DESC KEYWORD",   "DESC PILOT",    "DESC PRODUCT NAME", "DESC ROBOT", "CREATOR", "RAW DATA",
        "PILOT PICTURE", "COMMENT DRAWER", "ROBOT PICTURE", "PACKED FILE",       "DRAW MISC",  "DIRECTOR"};
    SetDebugTraceObserver(LogRelease);
    ASSERT_TRUE(StartEncyclopedia(3, 2, -1));
    // Runs until the index takes input, so the close is tested on a working page and not on one
    // still opening.
    ASSERT_TRUE(RunUntil([] { return Page()->Input()->Bindings() == GetIndexBindings(1); }));
    // Drops whatever was logged while the page opened and ran; the comparison is with the close
    // alone.
    g_releases.clear();
    CloseEncyclopedia();
    EXPECT_EQ(g_releases, order);
    EXPECT_EQ(CreatorObject::Instance()->pages[CreatorObject::kRobots], nullptr);

    // Aborted without a single frame, and on another dictionary, so the order depends neither on
    // the page nor on how far it got.
    ASSERT_TRUE(StartEncyclopedia(1, 4, -1));
    g_releases.clear();
    AbortEncyclopedia();
    EXPECT_EQ(g_releases, order) << "the abort releases in the same order (and leaves the subscription and the "
                                    "override: see the refusal test)";
}

TEST_F(EncyclopediaScreenTest, TheWorksTitleTakesTheParenthesisGlyphInEnglishOnly) {
    ASSERT_TRUE(StartEncyclopedia(1, 4, -1));
    // U+FF08 is the full-width left parenthesis. Only atlas 2 is changed; atlas 0 is checked to
    // stay as it was.
    EXPECT_EQ(GetFontManager().atlases[2].remap.at(0xFF08), 40u);
    EXPECT_EQ(GetFontManager().atlases[0].remap.count(0xFF08), 0u);
    CloseEncyclopedia();
    EXPECT_EQ(GetFontManager().atlases[2].remap.count(0xFF08), 0u);

    // The start reads the language, so it has to be changed before the next StartEncyclopedia.
    GetSystemProgress().language = 0;
    ASSERT_TRUE(StartEncyclopedia(1, 4, -1));
    EXPECT_EQ(GetFontManager().atlases[2].remap.count(0xFF08), 0u);
    CloseEncyclopedia();
}

TEST_F(EncyclopediaScreenTest, AnIndexRunsFromItsStartToItsEndAndTheCallerCloses) {
    ASSERT_TRUE(StartEncyclopedia(3, 2, -1));
    EXPECT_EQ(GetEncyclopediaOpenKind(), 3);
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Director::Instance()->openedWithArgument, 0);
    EXPECT_EQ(Page(), CreatorObject::Instance()->pages[CreatorObject::kRobots]);
    EXPECT_EQ(Page()->PageData()->Title(), "ロボット大図鑑");
    EXPECT_EQ(Page()->openCount, 1);
    ASSERT_TRUE(RunUntil([] { return Page()->Input()->Bindings() == GetIndexBindings(1); }))
        << "the index bindings after the switch fade";

    // On an index, cancel only begins the closing: the step still answers false, and the end comes
    // some frames later.
    EXPECT_FALSE(Frame(KeyBit(kActionCancel)));
    EXPECT_EQ(Page()->closing, 1);
    bool ended = false;
    // Stops at the first true, so exactly one end event has been sent when the count is checked.
    for (int i = 0; i < 500 && !ended; ++i) ended = Frame();
    ASSERT_TRUE(ended);
    EXPECT_EQ(g_endedEvents, 1);
    // Stepping on is allowed but sends event 11 again each time, so a caller should close after
    // the first true.
    EXPECT_TRUE(StepEncyclopedia()) << "every step after the end";
    EXPECT_EQ(g_endedEvents, 2);

    CloseEncyclopedia();
    EXPECT_EQ(GetEncyclopediaOpenKind(), 3) << "kept until the next start";
    EXPECT_EQ(CreatorObject::Instance()->pages[CreatorObject::kRobots], nullptr) << "the pages were released";
    EXPECT_EQ(Director::Instance()->hasPage, 0);
}

TEST_F(EncyclopediaScreenTest, AnEntryOpenedForItselfEndsOnBack) {
    // Passing an id opens that entry alone. There is no index behind it, so the index drawer is
    // null and the page gets its own bindings.
    ASSERT_TRUE(StartEncyclopedia(2, 2, contentkit::kDemoFirstRobotId));
    EXPECT_EQ(GetEncyclopediaOpenKind(), 2);
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Director::Instance()->openedWithArgument, 1);
    EXPECT_EQ(Page()->IndexDrawer(), nullptr);
    EXPECT_EQ(Page()->Input()->Bindings(), GetEntryBindingsDirect(4));
    EXPECT_EQ(DescDataRobot::Instance()->entryIndex, contentkit::kDemoFirstRobotId);
    // The description arrives over several frames; the texts are read only once nothing is
    // pending.
    ASSERT_TRUE(RunUntil([] { return Page()->PageData()->descriptionPending == 0; }));
    EXPECT_STREQ(Page()->PageData()->block.texts[1], "Vanguard");
    EXPECT_EQ(Page()->PageData()->block.ready, 1) << "the robot's picture arrived";

    // Unlike the index, this ends in the very frame of the press, as there is no list to return
    // to.
    EXPECT_TRUE(Frame(KeyBit(kActionCancel))) << "back leaves the page at once";
    EXPECT_EQ(g_endedEvents, 1);
}

TEST_F(EncyclopediaScreenTest, OnlyTheLibraryKindsReleaseTheKeywordDataAtTheClose) {
    // The first fill measures the capacity and leaves the builder full, so that any later release
    // shows as free slots.
    const int slots = FillKeywordBuilder();
    ASSERT_GT(slots, 0);
    ASSERT_TRUE(StartEncyclopedia(2, 1, contentkit::kDemoFirstPilotId));
    CloseEncyclopedia();
    EXPECT_EQ(FillKeywordBuilder(), 0) << "a status screen's entry keeps it";

    ASSERT_TRUE(StartEncyclopedia(1, 4, -1));
    CloseEncyclopedia();
    EXPECT_EQ(FillKeywordBuilder(), slots) << "the works index, opened from either library as kind 1";

    FillKeywordBuilder();
    // Kind 3 is a library kind, so it is the abort, and not the kind, that spares the keyword data
    // here.
    ASSERT_TRUE(StartEncyclopedia(3, 3, -1));
    AbortEncyclopedia();
    EXPECT_EQ(GetEncyclopediaOpenKind(), 0);
    EXPECT_EQ(FillKeywordBuilder(), 0) << "the abort leaves it";
}

TEST_F(EncyclopediaScreenTest, TheFactoryKeepsOnePagePerDictionary) {
    CreatorObject& factory = *CreatorObject::Instance();
    Object* characters = CreatePage(factory, 0, -1);
    ASSERT_NE(characters, nullptr);
    EXPECT_NE(characters->IndexDrawer(), nullptr);
    // Numbers 0, 3 and 6 all make character pages and share one slot. Each new page replaces the
    // last, so the earlier pointer must not be used after this call.
    Object* entry = CreatePage(factory, 3, 7);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(factory.pages[CreatorObject::kCharacters], entry) << "the index page was replaced";
    EXPECT_EQ(DescDataPilot::Instance()->entryIndex, 7);
    Object* runtime = CreatePage(factory, 6, -1);
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(factory.pages[CreatorObject::kCharacters], runtime);
    Object* works = CreatePage(factory, 7, -1);
    EXPECT_EQ(factory.pages[CreatorObject::kWorks], works);
    EXPECT_EQ(works->PageData()->Title(), "作品紹介");
    // From 8 on the factory has no page to make and answers null.
    EXPECT_EQ(CreatePage(factory, 8, -1), nullptr);
    EXPECT_EQ(CreatePage(factory, 9, -1), nullptr);
    EXPECT_EQ(CreatePage(factory, 10, -1), nullptr);
    // The pages were made without StartEncyclopedia, so the test releases the factory itself.
    ReleaseCreatorObject();
}

TEST_F(EncyclopediaScreenTest, ThePrimitivesOpenStepAndCloseAndAFailedOpenLeavesNothingOpen) {
    fsm::EncyPrimitiveOf1 open;
    open.first = 2;
    open.second = 1;
    open.third = -1;  // a status screen's entry without an entry
    // Planted by hand: a failed open that cleans up after itself erases it, which makes the close
    // visible from outside.
    GetFontManager().atlases[2].SetRemap(0xFF08, 40);
    EXPECT_EQ(open.Execute(), 5);
    EXPECT_EQ(GetFontManager().atlases[2].remap.count(0xFF08), 0u) << "closed again";
    EXPECT_EQ(open.Query(), 0);

    // The third value is still -1, which suits an index, so the same primitive object now opens
    // after its failure.
    open.first = 1;
    open.second = 3;
    ASSERT_EQ(open.Execute(), 3);
    ASSERT_NE(Page(), nullptr);
    // The second primitive steps the screen and answers 2 while a page runs and 3 once there is
    // none; the third closes it.
    EXPECT_EQ(fsm::GetEncyPrimitiveOf2().Execute(), 2) << "the page runs";
    EXPECT_EQ(fsm::GetEncyPrimitiveOf3().Execute(), 1);
    EXPECT_EQ(Director::Instance()->hasPage, 0);
    EXPECT_EQ(fsm::GetEncyPrimitiveOf2().Execute(), 3) << "no page: ended";
}

}  // namespace encyclopedia_screen_test
