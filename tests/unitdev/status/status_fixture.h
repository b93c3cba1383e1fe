// The status screen's test fixture: three demo units in a caller list, frames of the screen with one action or a
// pointer, and the sound cues requested since the last look.
#pragma once
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/records/unit_objects.h"
#include "data/scenario/scenario_table.h"
#include "data/spirit_info_helper.h"
#include "support/se_requests.h"
#include "support/world_fixture.h"
#include "unitdev/status/status_pages.h"
#include "unitdev/status/status_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace statustest {

using vela::mt::Coordinator;

// No action, no button, the pointer off the screen.
inline void ClearStatusInput() {
    InputManager& input = GetInputManager();
    input.triggered = input.repeated = input.held = 0;
    MouseState& mouse = GetMouseState();
    mouse.buttonsPressed = 0;
    mouse.moved = 0;
    mouse.wheel = 0;
    mouse.posX = mouse.posY = -1000;
}

// The unit's weapon table with `count` weapons (the first weapon repeated).
inline void GiveStatusWeapons(Coordinator* unit, int count) {
    WeaponTable* table = unit->GetWeaponTable();
    ASSERT_NE(table, nullptr);
    WeaponRecord* weapon = nullptr;
    for (WeaponRecord* w : table->weapons) weapon = weapon != nullptr ? weapon : w;
    ASSERT_NE(weapon, nullptr);
    for (int slot = 0; slot < kWeaponSlotCount; ++slot) table->weapons[slot] = slot < count ? weapon : nullptr;
}

class StatusScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetSoundManager().Shutdown();
        ResetStatusScreen();
        ClearInput();
        for (int i = 0; i < 3; ++i) {
            Coordinator* unit = world.MakeUnit(contentkit::kDemoRaiderRobotId, contentkit::kDemoRaiderPilotId);
            ASSERT_NE(unit, nullptr);
            units.push_back(unit);
            ASSERT_TRUE(list.Append(unit));
        }
    }
    void TearDown() override {
        ResetStatusScreen();
        KZT_SpiritInfoHelper::DestroyInstance();  // it lives in the world's registered allocations
        GetStatusWindows().HideAll();
        list.Clear();
        single.Clear();
        ClearInput();
        GetSoundManager().Shutdown();
        std::memset(GetGameProgress().currentScenario, 0, sizeof GetGameProgress().currentScenario);
        ResetScenarioTable();
    }

    static void ClearInput() { ClearStatusInput(); }
    // One frame of the screen with the action pressed (and its repeat pulse).
    static int32_t Frame(int action = -1) {
        ClearInput();
        if (action >= 0) {
            GetInputManager().enabled = 1;
            GetInputManager().triggered = GetInputManager().repeated = uint64_t{1} << action;
        }
        const int32_t result = StepStatusScreen();
        ClearInput();
        return result;
    }
    // One frame with a left click at reference pixels (x, y).
    static int32_t Click(float x, float y) { return Point(x, y, true); }
    static int32_t Point(float x, float y, bool click) {
        ClearInput();
        GetInputManager().enabled = 1;
        MouseState& mouse = GetMouseState();
        mouse.enabled = 1;
        mouse.posX = static_cast<int32_t>(x);
        mouse.posY = static_cast<int32_t>(y);
        mouse.moved = 1;
        mouse.buttonsPressed = click ? 1u : 0u;
        const int32_t result = StepStatusScreen();
        ClearInput();
        return result;
    }
    static std::vector<int> Cues() {
        std::vector<int> cues = testsupport::RequestedSeCues();
        GetSoundManager().Shutdown();
        return cues;
    }
    static StatusScreenState& S() { return GetStatusScreenState(); }
    static SceneWindowSet& W() { return GetStatusWindows(); }
    // The shown windows besides the header.
    static std::vector<int32_t> ShownPages() {
        std::vector<int32_t> shown;
        for (int32_t n = 0; n < kStatusWindowCount; ++n) {
            if (n >= statuswin::kTabBar && n <= statuswin::kBonusHeader) continue;
            if (W().IsShown(n)) shown.push_back(n);
        }
        return shown;
    }
    // The unit's weapon table with `count` weapons (the first weapon repeated).
    static void GiveWeapons(Coordinator* unit, int count) { GiveStatusWeapons(unit, count); }

    testsupport::World world;
    std::vector<Coordinator*> units;
    CoordinatorListMng list;
    CoordinatorListMng single;
};

}  // namespace statustest
