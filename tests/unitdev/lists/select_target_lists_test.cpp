// The map's target list windows (kinds 49 and 50) over demo squads: Ok hands the entry at the cursor to the opener,
// the window sorts and closes only its own copy of the candidates, and closing keeps the map view shown.
#include "unitdev/lists/select_target_lists.h"

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/progress_display.h"
#include "draw2d/effect/effect_slots.h"
#include "support/world_fixture.h"
#include "ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/dialog_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

// Records the latest call to the opener's callback. The count tells a callback that never ran from
// one that ran with null arguments.
struct Chosen {
    KZT_UITask* list = nullptr;
    TagDun* squad = nullptr;
    Coordinator* unit = nullptr;
    int calls = 0;
};
Chosen g_chosen;

int TakeChoice(KZT_UITask* list, TagDun* squad, Coordinator* unit) {
    // The old count is read before the assignment, so the pointers are replaced while the count
    // goes from 0 to 1 to 2 within a test; only SetUp resets it.
    g_chosen = {list, squad, unit, g_chosen.calls + 1};
    return kTaskFinished;
}

class SelectTargetListTest : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        SetCursorMemoryOption(0);
        g_chosen = {};
        for (int i = 0; i < 3; ++i) {
            Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
            ASSERT_NE(unit, nullptr);
            // All three units are made from the same robot and pilot ids; hp of 100, 200 and 300
            // gives them distinct values.
            unit->robot->data->hp = 100 * (i + 1);
            TagDun* tag = world.PutInSquad(unit, 1, i);
            ASSERT_NE(tag, nullptr);
            ASSERT_TRUE(squads.Append(tag));
            ASSERT_TRUE(units.Append(unit));
            made.push_back(tag);
        }
    }
    void TearDown() override {
        // Windows go first, while the lists they were opened on are still filled. The lists are
        // then emptied before the squads in them are cleared, and `made` keeps the pointers for
        // that last step.
        manager.CloseAll();
        squads.Clear();
        units.Clear();
        for (TagDun* tag : made) tag->Clear();
        DialogFixture::TearDown();
    }

    // The params die on return, but the lists they point to belong to the fixture and outlive the
    // window. A null result is returned after a non-fatal failure, so each caller asserts on it.
    KZT_UIT_SelectTargetList* Open(int kind) {
        SelectTargetListParams params;
        params.squads = &squads;
        params.units = &units;
        params.keyHelpKey = "KHKW_SPIRIT_TARGET_UNIT";
        params.title = "Salvage";
        params.onChoose = TakeChoice;
        auto* window = dynamic_cast<KZT_UIT_SelectTargetList*>(OpenUITask(manager, kind, &params, nullptr));
        EXPECT_NE(window, nullptr);
        return window;
    }
    // Runs one update with the action pressed, then clears the input so the press can't carry over
    // into the next frame.
    int Frame(KZT_UIT_SelectTargetList* window, int action) {
        Press(action);
        const int result = window->Update(0);
        ClearInput();
        return result;
    }
    std::vector<TagDun*> CallersOrder() const {
        std::vector<TagDun*> order;
        squads.ForEachInPlace([&](TagDun* tag) {
            order.push_back(tag);
            return false;
        });
        return order;
    }

    // Declared first, so it is destroyed last, after the lists that point at its units and squads.
    testsupport::World world;
    TagListMng squads;
    CoordinatorListMng units;
    std::vector<TagDun*> made;
};

TEST_F(SelectTargetListTest, OkHandsTheSquadOrTheUnitAtTheCursorToTheOpener) {
    KZT_UIT_SelectTargetList* squadList = Open(kSelectTargetListTagTask);
    ASSERT_NE(squadList, nullptr);
    EXPECT_EQ(squadList->tags, &squadList->ownTags) << "the window shows its own copy";
    EXPECT_EQ(squadList->ownTags.Count(), 3);
    EXPECT_STREQ(squadList->keyHelpKey, "KHKW_SPIRIT_TARGET_UNIT");
    EXPECT_STREQ(GetTargetListTitle(squadList), "Salvage");
    // Selected by pointer, since the sort on opening may have moved the squad from index 1.
    squadList->SelectTag(made[1]);
    EXPECT_EQ(Frame(squadList, dialoginput::kOk), kTaskFinished);
    EXPECT_EQ(g_chosen.calls, 1);
    EXPECT_EQ(g_chosen.list, squadList);
    EXPECT_EQ(g_chosen.squad, made[1]);
    EXPECT_EQ(g_chosen.unit, made[1]->Unit()) << "a squad is chosen with its first unit";

    KZT_UIT_SelectTargetList* unitList = Open(kSelectTargetListUnitTask);
    ASSERT_NE(unitList, nullptr);
    EXPECT_EQ(unitList->units, &unitList->ownUnits);
    unitList->SelectUnit(made[2]->Unit());
    EXPECT_EQ(Frame(unitList, dialoginput::kOk), kTaskFinished);
    EXPECT_EQ(g_chosen.calls, 2);
    EXPECT_EQ(g_chosen.unit, made[2]->Unit());
    // The unit list passes the unit's squad along, so the callback gets a full pair from either
    // kind.
    EXPECT_EQ(g_chosen.squad, made[2]);
}

// The squad list sorts by its definition on open; the caller's candidate list keeps its order and its entries.
TEST_F(SelectTargetListTest, ClosingEmptiesOnlyTheWindowsOwnListWhetherOrNotAnEntryWasChosen) {
    const std::vector<TagDun*> before = CallersOrder();
    for (const bool choose : {true, false}) {
        KZT_UIT_SelectTargetList* window = Open(kSelectTargetListTagTask);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Frame(window, choose ? dialoginput::kOk : dialoginput::kCancel), kTaskFinished);
        // Cleared beforehand, so the 1 read after closing must have been set by Close.
        ForceEffectScreenFlagOff();
        window->Close(0);
        EXPECT_EQ(window->ownTags.Count(), 0) << (choose ? "chosen" : "cancelled");
        EXPECT_EQ(GetEffectScreenFlagOverride(), 1) << "the map view is asked shown";
        EXPECT_EQ(CallersOrder(), before);
    }
    // Both rounds finish with the same result; a count of 1 shows that only Ok reached the
    // callback.
    EXPECT_EQ(g_chosen.calls, 1);
}

}  // namespace
