// The preparation state's squads with the UI task system, the map manager's free cursor, scripted input and skins
// from source text: the world of the battle preparation window and its small windows.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "battle/prep/battle_prep.h"
#include "ui/providers/battle_prepare_window.h"
#include "battle/prep/battle_select_windows.h"
#include "battle/prep/weapon_list.h"
#include "battle/prep/battle_prep_fixture.h"
#include "contentkit/dds_writer.h"
#include "contentkit/skin_source.h"
#include "data/progress_display.h"
#include "data/squads/tag_dun.h"
#include "draw2d/glib.h"
#include "draw2d/screen_fade.h"
#include "draw2d/shader_set.h"
#include "draw2d/skin/skin.h"
#include "map/camera/queued_camera_requests.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "map/map_phase_context.h"
#include "ui/providers/select_map_target.h"
#include "map/sequence/map_sequence.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/task_manager.h"
#include "support/fake_picture_files.h"
#include "unitdev/status/status_screen.h"
#include "unitdev/weapons/weapon_list_panel.h"

namespace preptest {

inline constexpr uint64_t Pressed(int action) { return uint64_t{1} << action; }

// The main layout's button bar: sub-part 1 of the layout, its sub-part 1 the five buttons, 0.2 x 0.1 each at x 0.4
// and tops -0.45, -0.25, -0.05, 0.15, 0.35.
inline constexpr const char* kPrepareSkin = R"(
design 1920 1080
group PREP_BLANK
  quad -0.01 -0.01 0.01 0.01 fill=FFFFFFFF
end
group PREP_BUTTON
  quad -0.1 -0.05 0.1 0.05 fill=FFFFFFFF
end
group PREP_BUTTONS
  sub 0.5 -0.4 group PREP_BUTTON
  sub 0.5 -0.2 group PREP_BUTTON
  sub 0.5 0.0 group PREP_BUTTON
  sub 0.5 0.2 group PREP_BUTTON
  sub 0.5 0.4 group PREP_BUTTON
end
group PREP_BAR
  sub 0 0 group PREP_BLANK
  sub 0 0 group PREP_BUTTONS
end
named KZFK_BattlePrep_Main_ExV
  sub 0 0 group PREP_BLANK
  sub 0 0 group PREP_BAR
end
)";

class PrepareWindowWorld : public PrepWorld {
protected:
    void SetUp() override {
        PrepWorld::SetUp();
        ResetMapPhaseContext();
        ResetMapCellGrid(20, 20);
        savedShaders_ = GetGLib()->shaders;
        GetGLib()->shaders = &emptyShaders_;
        maptest::ReleaseCameraObjects();
        InitUITaskSystem();
        ResetUITasks();
        GetMouseState().Reset();
        ClearInput();
        ResetBattlePair();
        SetGameStateFlagByteB(0);
        StopScreenFade();
        RegisterWeaponListPanel();  // as the game's start-up does
        // The battle weapon view, which the support selection opens, draws the default character picture.
        for (const char* archive : {"data\\StatusImage\\FF00.cpk", "data\\StatusImage\\FB00.cpk"}) {
            pictures_.Put(archive, "ID00000.DDS", contentkit::WriteDdsRgba8(8, 8, {}));
        }
        pictures_.Put("data\\StatusImage\\FB00.cpk", "ID00000.DIF", {});
    }
    void TearDown() override {
        RegisterWeaponListService(WeaponListService{});
        WeaponListPanel::Open(nullptr, kWeaponListView, 0, nullptr, -1, 0);
        WeaponListPanel::SetBattleWeaponRecord(nullptr);
        ResetStatusScreen();
        CloseGlobalWindowList();
        CloseAllUITasks();
        GetMapTaskMng().Reset();
        InitSkinManager();
        GetSkinManager()->Unload();
        GetMouseState().Reset();
        ClearInput();
        StopScreenFade();
        ResetBattlePair();
        GetGLib()->shaders = savedShaders_;
        maptest::ReleaseCameraObjects();
        ResetMapPhaseContext();
        PrepWorld::TearDown();
    }

    static void ClearInput() {
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.triggered = input.repeated = input.held = 0;
    }
    // One frame of a manager with the actions pressed.
    static int Frame(KZT_UI_TaskMng& manager, uint64_t pressed = 0) {
        InputManager& input = GetInputManager();
        input.triggered = input.repeated = input.held = pressed;
        const int result = manager.Update();
        ClearInput();
        return result;
    }
    static rask::mt::TagDun* Computer(rask::mt::TagDun* tag) {
        tag->State().aiBits |= 1;
        return tag;
    }

    // The player's attack: the window over the free cursor in the map manager, run past its skipped first frame.
    KZT_UIT_BattlePrepare* OpenPlayerAttack(rask::mt::TagDun* attacker, rask::mt::TagDun* defender) {
        BattlePrepareParams params;
        params.attacker = attacker;
        params.target = defender;
        params.weaponSlot = 0;
        params.targetMember = 1;
        params.easyDisplay = GetGameStateFlagByteB() != 0 ? 0 : 1;
        KZT_TagCoordSet link;
        link.tag = attacker;
        auto* window = dynamic_cast<KZT_UIT_BattlePrepare*>(
            OpenUITask(GetMapTaskMng(), kBattlePrepareTask, &params, &link));
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return nullptr;
        root_ = GetMapTaskMng().FindTaskByKind(kFreeCursorTask);
        window->parent = root_;
        root_->AddStateFlags(kTaskSuspended);
        Frame(GetMapTaskMng());
        return window;
    }
    // The computer's attack, as the map sequence opens it.
    KZT_UIT_BattlePrepare* OpenComputerAttack(rask::mt::TagDun* attacker, rask::mt::TagDun* defender) {
        BattlePrepareParams params;
        params.attacker = attacker;
        params.target = defender;
        params.weaponSlot = 0;
        params.easyDisplay = 1;
        OpenBattlePrepareForAttack(params);
        KZT_UIT_BattlePrepare* window = FindBattlePrepareWindow();
        EXPECT_NE(window, nullptr);
        Frame(GetBattleTaskMng());
        return window;
    }
    static bool Listed(KZT_UI_TaskMng& manager, const KZT_UITask* task) { return manager.IsListed(task); }
    static bool EnabledButtons(const KZT_UIT_BattlePrepare& window, std::vector<int32_t> expected) {
        std::vector<int32_t> enabled;
        for (int32_t i = 0; i < kPrepButtonCount; ++i) {
            if (window.IsButtonEnabled(i)) enabled.push_back(i);
        }
        return enabled == expected;
    }
    // A computer squad at (15, 15) attacking the player's squad at (16, 15), with a guard at (17, 15) that can defend
    // for it (a robot of the needed kind, Will 130, and draws that let its defensive skill negate the attack).
    struct DefenceScene {
        rask::mt::TagDun* enemy;
        rask::mt::TagDun* mine;
        rask::mt::TagDun* shield;
    };
    DefenceScene MakeDefenceScene() {
        DefenceScene scene{Computer(Fighter(4, 15, 15)), Fighter(0, 16, 15), Guard(0, 17, 15)};
        scene.shield->Unit()->robot->data->subKindSummary = 7 << 3;
        scene.shield->Unit()->pilot->data->will = 130;
        plat::os::GameRandom().Seed(ruletest::kDrawsBelow50);
        return scene;
    }
    // The player picks the defence scene's guard: the prepare window's support button (the cursor's fourth stop),
    // then the guard's row of the list it opens.
    static void PickTheGuardInTheList() {
        for (int i = 0; i < 3; ++i) Frame(GetBattleTaskMng(), Pressed(kActionDown));
        Frame(GetBattleTaskMng(), Pressed(kActionOk));
        Frame(GetBattleTaskMng());
        Frame(GetBattleTaskMng(), Pressed(kActionDown));
        Frame(GetBattleTaskMng(), Pressed(kActionOk));
    }
    // The formation selection over an attack with weapon slot 0, opened directly on the map manager.
    static KZT_UIT_BattleFormationSelect* OpenFormationSelect(rask::mt::TagDun* attacker, rask::mt::TagDun* target) {
        FormationSelectParams record;
        record.prepare.attacker = attacker;
        record.prepare.target = target;
        record.prepare.weaponSlot = 0;
        KZT_TagCoordSet link;
        link.tag = attacker;
        return dynamic_cast<KZT_UIT_BattleFormationSelect*>(
            OpenUITask(GetMapTaskMng(), kFormationSelectTask, &record, &link));
    }
    static KZT_Skin* BindSkin(const std::string& source) {
        contentkit::SkinBuilder builder;
        std::string error;
        EXPECT_TRUE(contentkit::ParseSkinSource(source, "test", builder, error)) << error;
        InitSkinManager();
        const std::vector<uint8_t> layout = builder.BuildLayout();
        const std::vector<uint8_t> style = builder.BuildStyle();
        if (!GetSkinManager()->LoadFromBlocks(layout.data(), static_cast<uint32_t>(layout.size()), style.data(),
                                              static_cast<uint32_t>(style.size()))) {
            return nullptr;
        }
        return GetSystemSkin();
    }

    KZT_UITask* root_ = nullptr;

private:
    ShaderSet emptyShaders_;
    ShaderSet* savedShaders_ = nullptr;
    testsupport::FakePictureFiles pictures_;
};

}  // namespace preptest
