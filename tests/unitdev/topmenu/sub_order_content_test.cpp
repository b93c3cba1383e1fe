// The sub-order scene on the demo content: its three layouts carry the pane callbacks the windows serve, every
// scene text it asks for exists, and every window draws over the demo skin in each state (the sanitizer build sees
// the panes' reads), the notices formatted through the scene formatter.
#include "unitdev/topmenu/sub_order.h"

#include "draw2d/skin/skin_format.h"
#include "rules/providers/text_table.h"
#include "support/scene_texts.h"
#include "ui/dialogs/dialog_fixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

class SubOrderContentTest : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        skin = BindDemoSkin();
        ASSERT_NE(skin, nullptr);
        testsupport::SetDemoSceneTexts();
        InitUnitListNodePool();
    }
    void TearDown() override {
        // The scene was started on this list, so it is reset before the list is emptied.
        ResetSubOrder();
        pilots.Clear();
        testsupport::SetSceneTexts({});
        DialogFixture::TearDown();
    }
    std::vector<int> Callbacks(const char* key) const { return LayoutCallbacks(skin, key); }
    // Builds a pilot whose low three bits of subOrder hold the kind plus one and the next bits the
    // slot, and appends its unit to the list given to the scene.
    vela::mt::Coordinator* MakePilot(uint8_t subOrder) {
        Member& m = members.emplace_back();
        m.definition.pilotId = static_cast<int32_t>(0x80300001u);
        m.data.level = 3;
        m.data.subOrder = subOrder;
        m.pilot = PilotObject{&m.definition, &m.data};
        m.unit.pilot = &m.pilot;
        pilots.Append(&m.unit);
        return &m.unit;
    }

    // The pilot object points at the definition and data beside it, and the unit at the pilot
    // object, so a member must not be moved or copied once linked. The deque below keeps it in
    // place.
    struct Member {
        PilotDefinition definition{};
        PilotData data{};
        PilotObject pilot{};
        vela::mt::Coordinator unit{};
    };
    std::deque<Member> members;
    CoordinatorListMng pilots;
    KZT_Skin* skin = nullptr;
};

TEST_F(SubOrderContentTest, TheLayoutsAndTextsOfTheSceneExist) {
    EXPECT_EQ(Callbacks("KZFK_SubOrder_TOP"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Callbacks("KZFK_SubOrder_LIST"), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Callbacks("KZFK_DL_Hanyo_SubOrder"), (std::vector<int>{1, 2}));
    // Four letters times three suffixes make twelve keys, such as SubOrder_T_Run.
    for (const char* letter : {"T", "P", "S", "F"}) {
        for (const char* suffix : {"_Run", "_Notice", "_Get"}) {
            const std::string key = std::string("SubOrder_") + letter + suffix;
            EXPECT_NE(TextTable::GetLine(key.c_str(), 0, {}), nullptr) << key;
        }
    }
    for (const char* key : {"SubOrder_Text_01", "SubOrder_Text_02", "SubOrder_Text_03", "SubOrder_Text_04",
                            "SubOrder_Text_05", "SubOrder_Text_06", "SubOrder_Num_01", "Com_Plus", "Com_Bar5"}) {
        EXPECT_NE(TextTable::GetLine(key, 0, {}), nullptr) << key;
    }
}

TEST_F(SubOrderContentTest, EveryWindowDrawsInEachState) {
    // Fourteen unassigned pilots spill onto a second list page, so both page numbers used in the
    // loop below have rows to draw.
    for (int i = 0; i < 14; ++i) MakePilot(0);
    MakePilot(static_cast<uint8_t>(1 << 3 | 1 | kSubOrderRewarded));  // rewarded, in kind 0's slot 1
    ASSERT_TRUE(StartSubOrder(&pilots));
    // Kinds 0 and 2 get a pending pilot while 1 and 3 stay empty, so both sorts of kind are drawn.
    AssignSubOrderSlot(static_cast<vela::mt::Coordinator*>(pilots.GetAt(0)), 0, 0);
    AssignSubOrderSlot(static_cast<vela::mt::Coordinator*>(pilots.GetAt(1)), 2, 0);
    SceneWindowSet& windows = GetSubOrderWindows();
    for (int32_t window = 0; window < kSubOrderWindowCount; ++window) {
        // The bound is inclusive because the run item follows the last kind as a selectable entry
        // of its own.
        for (int32_t kind = 0; kind <= kSubOrderRunItem; ++kind) {
            windows.HideAll();
            windows.Open(window);
            // The state is written after Open, so the draw uses these values whatever opening the
            // window has set. No output is compared; the test only requires that drawing
            // completes.
            GetSubOrderState().kind = kind;
            GetSubOrderState().page = kind % 2;
            GetSubOrderState().slotCursor = kind;
            windows.DrawOne(window);
        }
    }
    // The top window is drawn once more with no assignments left and no units.
    GetSubOrderState().remaining = 0;
    GetSubOrderState().unitCount = 0;
    windows.DrawOne(kSubOrderWinTop);
}

}  // namespace
