// The encyclopedia pages' bindings: which actions each page kind's lists hold, in which order they are asked, the
// scroll areas and the file layer's hold on back, next and previous.
#include "encyclopedia/pages/page_bindings.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/files/file_loader.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "data/master/data_from_file.h"
#include "dialogue/files/message_files.h"
#include "encyclopedia/encyclopedia_fixtures.h"
#include "encyclopedia/screen/encyclopedia_services.h"
#include "support/data_folder.h"

namespace {

// Checks the binding lists of the encyclopedia pages, which are arrays of binding pointers ended
// by a null. One helper flattens a list into its action numbers, to compare content and order; the
// other walks it by predicate and returns the first action that holds, to compare behaviour. The
// predicates read the shared input, mouse and file-loading state, so tests set those up first and
// look at the consulted marks to see which predicates ran.
constexpr uint64_t ActionBit(int action) { return uint64_t{1} << action; }

std::vector<int32_t> Actions(BindingList list) {
    std::vector<int32_t> actions;
    // A null list and a list holding just its end marker both come out empty, so a test that must
    // tell them apart compares the pointer itself. No predicate is called here.
    for (; list != nullptr && *list != nullptr; ++list) actions.push_back((*list)->action);
    return actions;
}

// What the page's input object does each frame: the action of the first binding that holds, 0 for none.
int32_t FirstAction(BindingList list) {
    for (; list != nullptr && *list != nullptr; ++list) {
        // Returning at once matters: predicates further down are not called, so they leave no
        // consulted marks.
        if ((*list)->predicate()) return (*list)->action;
    }
    return 0;
}

class PageBindingsTest : public ::testing::Test {
protected:
    void SetUp() override { encytest::ClearInput(); }
    void TearDown() override {
        SetUp();
        GetInputManager().enabled = 0;
    }
    // The pointer pressed this frame at a reference-screen position.
    static void PressAt(int32_t x, int32_t y) {
        // Position and press are set while the wheel and the enabled flag keep their values, so a
        // test that needs a clean mouse calls Reset first.
        MouseState& mouse = GetMouseState();
        mouse.posX = x;
        mouse.posY = y;
        mouse.buttonsPressed = 1;
    }
};

TEST_F(PageBindingsTest, EachPageKindHasItsLists) {
    const std::vector<int32_t> index = {1, 2, 3, 4, 5, 6, 8, 59, 60, 61, 62};
    // Kinds 0 and 3 add 21 and 22 at the end of the common entry list.
    const std::vector<int32_t> entryCharacters = {11, 12, 13, 14, 15, 21, 22};
    const std::vector<int32_t> entryOthers = {11, 12, 13, 14, 15};
    // For kinds 0 to 5, an entry opened directly lacks 14 and 15, the steps to other entries;
    // kinds 7 and 8 keep them either way.
    const std::vector<int32_t> directCharacters = {11, 12, 13, 21, 22};
    const std::vector<int32_t> directOthers = {11, 12, 13};
    // Order is part of the expectation: 52 stands first, so it wins over whatever else holds in
    // the same frame.
    const std::vector<int32_t> runtimeEntry = {52, 12, 13, 49, 50, 21, 22};
    struct Case {
        int32_t kind;
        std::vector<int32_t> index, fromIndex, direct;
    };
    const Case cases[] = {
        {0, index, entryCharacters, directCharacters}, {1, index, entryOthers, directOthers},
        {2, index, entryOthers, directOthers},         {3, index, entryCharacters, directCharacters},
        {4, index, entryOthers, directOthers},         {5, index, entryOthers, directOthers},
        {6, {51}, runtimeEntry, runtimeEntry},         {7, index, entryOthers, entryOthers},
        {8, index, entryOthers, entryOthers},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Actions(GetIndexBindings(c.kind)), c.index) << c.kind;
        EXPECT_EQ(Actions(GetEntryBindingsFromIndex(c.kind)), c.fromIndex) << c.kind;
        EXPECT_EQ(Actions(GetEntryBindingsDirect(c.kind)), c.direct) << c.kind;
    }
    // Values on both sides of the range 0 to 8 give a null list, which the walking helpers accept.
    for (int32_t kind : {9, 10, -1}) {
        EXPECT_EQ(GetIndexBindings(kind), nullptr);
        EXPECT_EQ(GetEntryBindingsFromIndex(kind), nullptr);
        EXPECT_EQ(GetEntryBindingsDirect(kind), nullptr);
    }
    EXPECT_TRUE(Actions(GetNoBindings()).empty());
    // SetUp left no input at all, so the predicate of this single binding holds without a key or a
    // pointer.
    EXPECT_EQ(FirstAction(GetIndexBindings(6)), kPageRuntimeStart) << "the runtime list opens its start entry at once";
}

TEST_F(PageBindingsTest, TheFirstBindingThatHoldsWinsAndTheLaterOnesAreNotAsked) {
    InputManager& input = GetInputManager();
    // Up by key and down by pointer hold in the same frame; the order in the list decides between
    // them.
    input.repeated = ActionBit(kActionUp);
    PressAt(1900, 950);  // inside scroll-down area A
    EXPECT_EQ(FirstAction(GetEntryBindingsDirect(4)), kPageScrollUp);
    EXPECT_EQ(input.consulted & ActionBit(kActionDown), 0u) << "the scroll-down binding was not asked";

    input.repeated = 0;
    input.consulted = 0;
    // The press is still there. Scroll-up asks its key, finds the pointer outside its area and
    // fails; scroll-down then hits by the pointer.
    EXPECT_EQ(FirstAction(GetEntryBindingsDirect(4)), kPageScrollDown);
    EXPECT_NE(input.consulted & ActionBit(kActionUp), 0u) << "each scroll binding asks its key first";
}

TEST_F(PageBindingsTest, KeywordPagesScrollInAreaAWhenOpenedDirectlyAndInAreaBFromTheIndex) {
    // Expected actions for the same press in both lists, 0 meaning none. For example (1870, 780)
    // lies inside 1843..1900 by 745..810 and scrolls the direct page, while x 1843 is on the
    // excluded bound and does nothing.
    struct Case {
        int32_t x, y;
        int32_t direct, fromIndex;
    };
    // Area A up: x 1843..1900, y 745..810; area B up: x 1708..1766, y 167..232 (bounds excluded).
    for (const Case& c : {Case{1870, 780, kPageScrollUp, 0}, Case{1740, 200, 0, kPageScrollUp},
                          Case{1740, 900, 0, kPageScrollDown}, Case{1843, 780, 0, 0}}) {
        // Clears the press of the previous case but leaves the mouse enabled.
        GetMouseState().Reset();
        PressAt(c.x, c.y);
        EXPECT_EQ(FirstAction(GetEntryBindingsDirect(5)), c.direct) << c.x << "," << c.y;
        EXPECT_EQ(FirstAction(GetEntryBindingsFromIndex(5)), c.fromIndex) << c.x << "," << c.y;
    }
    GetMouseState().Reset();
    GetMouseState().wheel = 2;
    EXPECT_EQ(FirstAction(GetEntryBindingsFromIndex(5)), kPageScrollUp) << "the wheel scrolls anywhere";
    // The wheel value is still 2, so the mouse switch alone stops the scroll.
    GetMouseState().enabled = 0;
    EXPECT_EQ(FirstAction(GetEntryBindingsFromIndex(5)), 0) << "not with the mouse off";
}

TEST_F(PageBindingsTest, BackNextAndPreviousWaitWhileTheFileLayerLoads) {
    // Holds the files that the load reads, so it has to live until the loop below is done.
    testsupport::DataFolder folder;
    std::string error;
    ASSERT_TRUE(encytest::WriteEnglishWorksPack(folder, error)) << error;
    ASSERT_TRUE(RequestWorkZukanEntry(0));

    // Back and next are both triggered, so the 0 below cannot come from a lack of input.
    GetInputManager().triggered = ActionBit(kActionCancel) | ActionBit(kActionRight);
    EXPECT_EQ(FirstAction(GetEntryBindingsFromIndex(1)), 0) << "a load is running";
    // The load advances only when pumped. The bound of 5000 turns a load that never ends into a
    // failed assertion instead of a hang.
    for (int i = 0; i < 5000 && !IsZukanEntryLoaded(); ++i) PumpFileLoadOnce();
    ASSERT_TRUE(IsZukanEntryLoaded());
    // Next is triggered as well, but back stands earlier in the list.
    EXPECT_EQ(FirstAction(GetEntryBindingsFromIndex(1)), kPageBack);
    GetInputManager().triggered = ActionBit(kActionRight);
    EXPECT_EQ(FirstAction(GetEntryBindingsFromIndex(1)), kPageNextEntry);

    // Drops the loaded data and sets the language back to 0, so that later tests do not meet this
    // test's pack.
    MtA::PackedFile::DestroyInstance();
    rask::mt::DataFromFile::Destroy();
    GetSystemProgress().language = 0;
}

}  // namespace
