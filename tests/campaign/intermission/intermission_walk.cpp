/*
 * Walks the intermission by scripted presses and judges each step by process-wide state: the main
 * sequence, the top scene's phase and windows, the save session. A step presses, then runs frames
 * until a condition holds or a frame limit is spent, so it starts from the screen the step before
 * it left. The first player phase comes first, then the stage clear, then the settling at the
 * menu; item choices follow. The void steps stop at a fatal assertion, which callers must check,
 * while the bool ones return false.
 */
#include "campaign/intermission/intermission_walk.h"

#include "app/flow/title_screen.h"
#include "app/input/input_actions.h"
#include "app/sound/sound_manager.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "intermission/topmenu/top_scene.h"
#include "save/screens/save_load_session.h"
#include "data/event_manager.h"
#include "script/events/event_mng.h"
#include "support/scripted_services.h"
#include "ui/task_manager.h"
#include "unitdev/scenes/parts_scene.h"
#include "unitdev/scenes/upgrade_scene.h"
#include "unitdev/shop/factory_shop.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace campaign {

namespace {

constexpr const char* kFirstStageClear =
    "SC_MONEY_ADD(3000)\n"
    "SC_ZCHIP_ADD(1000)\n"
    "SC_GFLAG_SET(956, 1)\n"
    "SC_PROCESS_GAME_CLEAR(1)\n"
    "SC_PROCESS_SET_NEXT_STAGE(\"003a\")\n"
    "SC_PROCESS_STAGE_CLEAR(0)\n";

}  // namespace

// The state released here is reached through static and free functions, not held by the fixture,
// so leftovers would meet the next test in the same process. The base teardown runs last.
void IntermissionFixture::TearDown() {
    // What the intermission holds beside the world: the save session, the top scene and its screens.
    CloseAllUITasks();
    ReleaseSaveLoadSession();
    ImTopScene::ResetAll();
    ResetUpgradeScene();
    ResetPartsScene();
    CloseFactoryShop();
    ResetFactoryShop();
    EffectBackdrop::Reset();
    CampaignFixture::TearDown();
}

void IntermissionFixture::TriggerOk() { testsupport::Trigger(kActionBitOk); }

// Items are numbered down columns of five: item 11 is column 2, row 1, so from the top left corner
// it takes right, right, down. The column is settled before the row.
bool IntermissionFixture::MoveMenuCursorTo(int32_t item) {
    const int32_t column = item / 5;
    const int32_t row = item % 5;
    const pelk::CursorBase& cursor = ImTopScene::State().cursor;
    for (int i = 0; i < 12 && (cursor.x != column || cursor.y != row); ++i) {
        if (cursor.x != column) {
            PressFor(cursor.x > column ? kActionBitLeft : kActionBitRight, 4);
        } else {
            PressFor(cursor.y > row ? kActionBitUp : kActionBitDown, 4);
        }
    }
    return cursor.state[0] == item;
}

// A missed cursor move is recorded but does not stop the step: Ok is still pressed on whatever
// item the cursor holds. A refused item leaves the menu's phase as the result.
int32_t IntermissionFixture::ChooseTopItem(int32_t item, int frames) {
    EXPECT_TRUE(MoveMenuCursorTo(item)) << "item " << item;
    PressFor(kActionBitOk, frames);
    return ImTopScene::State().currentPhase;
}

bool IntermissionFixture::AtMenu() {
    constexpr int32_t kMenuWindow = 1;
    return ImTopScene::State().currentPhase == kImPhaseMenu && ImTopScene::State().windows.Current() == kMenuWindow;
}

bool IntermissionFixture::BackToMenu() {
    // The test comes before the press, so no Cancel is sent when the menu already has the input;
    // there it would move the cursor to the last item.
    for (int i = 0; i < 10 && !AtMenu(); ++i) {
        if (!FramesUntil([] { return GetSoundManager().IsBgmPlayIdle() != 0; }, kImMusicStartLimit)) return false;
        const auto slotsRead = [] {
            return GetSaveLoadSession() == nullptr || GetSaveLoadSession()->state != kSessionReading;
        };
        if (!FramesUntil(slotsRead, kImStepLimit)) return false;
        PressFor(kActionBitCancel, 20);
    }
    for (int i = 0; i < 20; ++i) Frame();  // a sub-menu's window pops out
    return AtMenu();
}

void IntermissionFixture::ReachFirstPlayerPhase() {
    ASSERT_TRUE(ReachTitleMenu());
    ASSERT_TRUE(StartNewGame());
    ASSERT_TRUE(ReadDialoguesUntilPlayerControl()) << "no player phase on the first map";
}

void IntermissionFixture::ClearFirstStageToTopScene(bool withArmy) {
    lua_State* lua = GetEventLuaState();
    ASSERT_NE(lua, nullptr);
    // The event function must already be defined in this Lua state, so the first map has to be
    // running.
    ASSERT_EQ(luaL_dostring(lua, withArmy ? "event_010()" : kFirstStageClear), 0) << "the stage clear did not run: " << lua_tostring(lua, -1);
    ASSERT_TRUE(RunUntil([] { return GetMainSequence() == kSeqTopScene; }, kImStepLimit)) << "no top scene";
}

void IntermissionFixture::SettleAtMenu() {
    ASSERT_TRUE(RunUntil([] { return EffectBackdrop::IsReady() && ImTopScene::State().countdown == 0; },
                         kImStepLimit));
    // The menu's music started (a stream's start is a one-off allocation, which steady frames must not see).
    ASSERT_TRUE(RunUntil(
        [] { return GetSoundManager().IsBgmPlaying() != 0 && GetSoundManager().IsBgmPlayIdle() != 0; }, kImStepLimit))
        << "the menu's music never started";
    for (int i = 0; i < 60; ++i) Frame();
    ASSERT_TRUE(AtMenu());
}

bool IntermissionFixture::SaveInSecondListedSlot() {
    PressFor(kActionBitDown, 4);
    PressFor(kActionBitOk, 4);
    PressFor(kActionBitOk, 1);
    if (!FramesUntil([] { return GetSaveLoadSession() == nullptr || GetSaveLoadSession()->noticeShown; },
                     kImStepLimit)) {
        return false;
    }
    PressFor(kActionBitOk, 1);
    return true;
}

bool IntermissionFixture::SoftResetToTitleMenu() {
    testsupport::Trigger(kActionBitSoftReset);
    if (!FramesUntil([] { return GetMainSequence() == kSeqTitle; }, kImStepLimit)) return false;
    return FramesUntil(
        [] {
            // Input is sent only in state 1; the states up to 4 pass by themselves.
            if (GetTitleState().menuState == 1) testsupport::Trigger(kActionBitAnyInput);
            return GetTitleState().menuState == 4;
        },
        600);
}

}  // namespace campaign
