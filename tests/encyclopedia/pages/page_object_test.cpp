// The page object run frame by frame as the director runs it, with input given the way the devices give it: the
// index's bindings after the switch fade, the open layers an entry and the way back add and remove, the closing
// fade that ends an index page, and the runtime list's page that ends at once. Then the input object alone.
#include "encyclopedia/pages/page_object.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/sound/sound_manager.h"
#include "data/master/data_from_file.h"
#include "dialogue/sound/message_sound.h"
#include "draw2d/screen_fade.h"
#include "encyclopedia/pages/comment_drawer.h"
#include "encyclopedia/screen/encyclopedia_director.h"
#include "encyclopedia/encyclopedia_fixtures.h"
#include "encyclopedia/pictures/encyclopedia_pictures.h"
#include "data/providers/indices_list.h"
#include "encyclopedia/pages/page_data.h"
#include "encyclopedia/pages/page_drawers.h"
#include "encyclopedia/pages/page_fading.h"
#include "encyclopedia/page_test_dictionary.h"

namespace {

using namespace MtA::Ency;

constexpr uint64_t TriggerBit(int action) { return uint64_t{1} << action; }

class PageObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        encytest::ClearInput();
        Reset();
    }
    void TearDown() override {
        encytest::ClearInput();
        GetInputManager().enabled = 0;
        Reset();
        rask::mt::DataFromFile::Destroy();
    }
    static void Reset() {
        Fading::DestroyInstance();
        CommentDrawer::DestroyInstance();
        Director::DestroyInstance();
        RobotPicture::DestroyInstance();
        IndicesListOfRuntimeMake::DestroyInstance();
        StopScreenFade();
        GetSoundManager().Reset();
    }
    // A page of the test dictionary with its two drawers, for page kind `kind`.
    std::unique_ptr<Object> MakePage(int32_t kind, bool withIndexDrawer = true) {
        auto data = std::make_unique<Data>(descriptor, "Dict", &desc, nullptr);
        std::unique_ptr<Drawer> index;
        if (withIndexDrawer) index = std::make_unique<DrawerIndices>();
        return std::make_unique<Object>(std::move(data), std::make_unique<UserIF>(kind), std::move(index),
                                        std::make_unique<DrawerDescKeyword>());
    }
    // One frame: the input given, the screen fade drawn, the page stepped; the input is gone the next frame.
    static bool Frame(Object& page, uint64_t triggered = 0) {
        GetInputManager().triggered = triggered;
        DrawScreenFade();
        const bool alive = page.Step();
        GetInputManager().triggered = 0;
        return alive;
    }

    DictionaryDescriptor descriptor = encytest::TestDescriptor();
    encytest::FakeDescData desc;
};

TEST_F(PageObjectTest, AnIndexTakesInputAfterTheSwitchFadeAndEndsAfterTheClosingFade) {
    std::unique_ptr<Object> page = MakePage(1);
    ASSERT_TRUE(page->OpenIndex(1));
    EXPECT_EQ(page->openCount, 1);
    EXPECT_EQ(page->Input()->Poll(), 0) << "no bindings before the fade";

    // The switch fade: out in 1 frame, seen held a frame later; in over 60 frames, seen held a frame later and off the
    // next: the bindings come on that frame.
    int frames = 0;
    while (page->Input()->Bindings() != GetIndexBindings(1) && frames < 100) {
        ASSERT_TRUE(Frame(*page));
        ++frames;
    }
    EXPECT_EQ(frames, 64);
    EXPECT_FALSE(Fading::Instance()->FadingIn());

    // Cancel closes: the page lives through the 60-frame fade out, then its index is hidden and it ends.
    ASSERT_TRUE(Frame(*page, TriggerBit(kActionCancel)));
    EXPECT_EQ(page->openCount, 0);
    EXPECT_EQ(page->closing, 1);
    EXPECT_EQ(page->Input()->Poll(), 0) << "the empty list";
    frames = 1;
    while (Frame(*page) && frames < 200) ++frames;
    EXPECT_EQ(frames, 61) << "the fade out's 60 frames; the frame that sees it held hides the index and ends";
    EXPECT_EQ(page->IndexDrawer()->hidden, 1);
    EXPECT_EQ(page->closing, 0);
    EXPECT_FALSE(page->Step());
}

TEST_F(PageObjectTest, AnEntryAddsALayerAndTheWayBackRemovesIt) {
    std::unique_ptr<Object> page = MakePage(2);
    ASSERT_TRUE(page->OpenIndex(2));
    ASSERT_TRUE(Frame(*page, TriggerBit(kActionOk)));
    EXPECT_EQ(page->openCount, 1) << "an Ok during the switch fade is not taken";
    for (int i = 0; i < 63; ++i) Frame(*page);
    ASSERT_EQ(page->Input()->Bindings(), GetIndexBindings(2));
    EXPECT_EQ(page->DescDrawer()->hidden, 1) << "no description on the index";

    ASSERT_TRUE(Frame(*page, TriggerBit(kActionOk)));
    EXPECT_EQ(page->openCount, 2);
    EXPECT_EQ(desc.started, std::vector<int32_t>{100});
    EXPECT_EQ(page->Input()->Bindings(), GetEntryBindingsFromIndex(2));
    EXPECT_EQ(page->DescDrawer()->hidden, 0);
    EXPECT_EQ(page->IndexDrawer()->hidden, 1);

    // While the description is pending no input is taken.
    desc.loadingPolls = 2;
    ASSERT_TRUE(Frame(*page, TriggerBit(kActionCancel)));
    EXPECT_EQ(page->openCount, 2);
    ASSERT_TRUE(Frame(*page));
    ASSERT_TRUE(Frame(*page));
    EXPECT_EQ(page->PageData()->descriptionPending, 0);

    ASSERT_TRUE(Frame(*page, TriggerBit(kActionCancel)));
    EXPECT_EQ(page->openCount, 1);
    EXPECT_EQ(page->Input()->Bindings(), GetIndexBindings(2));
    EXPECT_EQ(page->DescDrawer()->hidden, 1);
    EXPECT_EQ(page->IndexDrawer()->hidden, 0);
}

// A click on a filled cell of the index opens its entry at once (one layer more, the entry's bindings, the description
// shown); a click on a page arrow turns the page and opens nothing.
TEST_F(PageObjectTest, AClickOnACellOpensItsEntryAndOneOnAPageArrowOnlyTurnsThePage) {
    std::unique_ptr<Object> page = MakePage(2);
    ASSERT_TRUE(page->OpenIndex(2));
    for (int i = 0; i < 64; ++i) Frame(*page);
    ASSERT_EQ(page->Input()->Bindings(), GetIndexBindings(2));
    // A left click at normalised (x, y) for one frame.
    auto clickAt = [&](float x, float y) {
        MouseState& mouse = GetMouseState();
        mouse.posX = static_cast<int32_t>((x + 1.0f) * 960.0f);
        mouse.posY = static_cast<int32_t>((y + 1.0f) * 540.0f);
        mouse.buttonsClicked = 1u;  // the left button
        const bool alive = Frame(*page);
        mouse.buttonsClicked = 0;
        return alive;
    };

    ASSERT_TRUE(clickAt(0.9f, -0.7f));  // the next-page arrow
    EXPECT_EQ(page->PageData()->Cursor().page, 1);
    EXPECT_EQ(page->openCount, 1);
    EXPECT_TRUE(desc.started.empty());
    EXPECT_EQ(page->Input()->Bindings(), GetIndexBindings(2));
    EXPECT_EQ(page->DescDrawer()->hidden, 1);

    ASSERT_TRUE(clickAt(-0.75f + 0.85f * 1.5f, -0.5f + 0.09f * 0.5f));  // column 1, row 0 of page 1: position 9
    EXPECT_EQ(page->openCount, 2);
    EXPECT_EQ(desc.started, std::vector<int32_t>{109});
    EXPECT_EQ(page->Input()->Bindings(), GetEntryBindingsFromIndex(2));
    EXPECT_EQ(page->DescDrawer()->hidden, 0);
    EXPECT_EQ(page->IndexDrawer()->hidden, 1);
}

TEST_F(PageObjectTest, TheRuntimeListOpensItsStartAndLeavingEndsThePageAtOnce) {
    IndicesListOfRuntimeMake::Instance()->SetStartPosition(3);
    std::unique_ptr<Object> page = MakePage(6, false);
    ASSERT_TRUE(page->OpenIndex(6));
    EXPECT_EQ(page->Input()->Bindings(), GetIndexBindings(6)) << "at once, without a fade";
    EXPECT_FALSE(Fading::Instance()->FadingOut());

    ASSERT_TRUE(Frame(*page));  // the start entry opens by itself
    EXPECT_EQ(page->openCount, 2);
    EXPECT_EQ(desc.started, std::vector<int32_t>{103});
    EXPECT_EQ(page->Input()->Bindings(), GetEntryBindingsFromIndex(6));
    desc.busy = 0;
    page->PageData()->descriptionPending = 0;

    EXPECT_FALSE(Frame(*page, TriggerBit(kActionCancel))) << "action 52 takes both layers";
    EXPECT_EQ(page->openCount, 0);
    EXPECT_EQ(page->Input()->Poll(), 0);
}

TEST_F(PageObjectTest, AnEntryOpenedDirectlyIsOneLayerAndANeverOpenedPageHasEnded) {
    std::unique_ptr<Object> page = MakePage(5);
    ASSERT_TRUE(page->OpenDescription(105));
    EXPECT_EQ(page->openCount, 1);
    EXPECT_EQ(page->DescDrawer()->hidden, 0);
    EXPECT_EQ(desc.started, std::vector<int32_t>{105});
    EXPECT_TRUE(Frame(*page)) << "no bindings yet: nothing happens";
    EXPECT_FALSE((MakePage(5)->Step())) << "a page never opened has ended";
}

TEST(PageUserIFTest, TheFirstOfAtMost255BindingsThatHolds) {
    static bool held = false;
    static const InputBinding kNo{[] { return false; }, 40};
    static const InputBinding kYes{[] { return held; }, 41};
    static const InputBinding kAlways{[] { return true; }, 42};
    // 255 bindings that do not hold, then one that would.
    static const InputBinding* longList[258];
    for (int i = 0; i < 255; ++i) longList[i] = &kNo;
    longList[255] = &kAlways;
    longList[256] = nullptr;
    EXPECT_EQ(UserIF(0, longList).Poll(), 0);
    longList[254] = &kAlways;
    EXPECT_EQ(UserIF(0, longList).Poll(), 42);

    static const InputBinding* shortList[] = {&kNo, &kYes, &kAlways, nullptr};
    held = true;
    EXPECT_EQ(UserIF(0, shortList).Poll(), 41);
    held = false;
    EXPECT_EQ(UserIF(0, shortList).Poll(), 42);
    EXPECT_EQ(UserIF(0, nullptr).Poll(), 0);
    EXPECT_EQ(UserIF(0).Poll(), 0);
}

TEST(PageUserIFTest, ActionsSwitchTheListsWithTheirSounds) {
    struct Case {
        int32_t action;
        BindingList list;
        int cue;  // 0: none
    };
    const Case cases[] = {
        {5, GetEntryBindingsFromIndex(3), 18}, {7, GetEntryBindingsFromIndex(3), 18},
        {51, GetEntryBindingsFromIndex(3), 18}, {11, GetIndexBindings(3), 7},
        {6, GetNoBindings(), 7}, {52, GetNoBindings(), 7}, {12, nullptr, 0},
    };
    for (const Case& c : cases) {
        GetSoundManager().Reset();
        OpenSoundGate();
        UserIF input(3, nullptr);
        input.OnAction(c.action);
        EXPECT_EQ(input.Bindings(), c.list) << c.action;
        const std::vector<int> cues = encytest::QueuedSoundCues();
        EXPECT_EQ(cues, c.cue != 0 ? std::vector<int>{c.cue} : std::vector<int>{}) << c.action;
    }
    GetSoundManager().Reset();
    CloseSoundGate();
}

}  // namespace
