// Spirit commands of the hero's own in the demo game, as a player gives them: a new game into the first stage's
// player phase on the demo content set as the build makes it (the demo skin loaded as start-up loads it, the plates'
// effects from the demo effect archive). The map-menu button over the hero's squad opens its unit menu; "Down" brings
// the cursor to the spirit command and "Ok" opens the spirit window on the hero's own commands (the demo set's,
// learned from level 1). A marked command is executed with the plan; a command on one enemy goes through the target
// selection and the spirit target list.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/flow/main_sequence.h"
#include "base/main_sequence_services.h"
#include "app/input/input_actions.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/skin/skin.h"
#include "map/map_camera.h"
#include "map/plates/map_plates.h"
#include "map/plates/tag_animations.h"
#include "map/sequence/map_sequence.h"
#include "map/spirit_window.h"
#include "map/spirits/map_list_cache.h"
#include "map/spirits/spirit_codes.h"
#include "map/windows/map_anim_waits.h"
#include "map/windows/map_window_input.h"
#include "ui/providers/select_map_target.h"
#include "rules/pilots/pilot_values.h"
#include "ui/providers/list_window.h"
#include "rules/spirits/spirit_kinds.h"
#include "support/demo_game_world.h"
#include "support/scripted_services.h"
#include "data/providers/command_menu_row.h"
#include "ui/menus/command_menu.h"
#include "ui/task_manager.h"

namespace {

constexpr std::chrono::seconds kGameHangLimit{240};
constexpr int32_t kSpiritMenuItem = 21;
constexpr int32_t kSoul = 2;

class SpiritDemoGameTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(world_.Start(DUN_DEMO_DATA_DIR, 160, 90, error)) << error;
        LoadSkin();
    }
    void TearDown() override {
        InitSkinManager();
        GetSkinManager()->Unload();
    }

    static void Frame() { testsupport::DemoGameWorld::Frame(); }
    // Four frames at least, and the camera settled: the windows take the next press.
    static void Settle() {
        for (int frame = 0; frame < 4 || (!IsMapCameraSettled() && frame < 600); ++frame) Frame();
    }
    static void Press(int action) {
        Settle();
        testsupport::Trigger(action);
        Frame();
    }
    // From the title's menu, new game with the first mode and the protagonist's defaults, up to the first player
    // phase; map dialogues are read on with "Ok" every fourth frame.
    static bool ReachPlayerControl() {
        testsupport::ReachTitleMenu();
        testsupport::Scripted().gameModeAnswer = 0;
        testsupport::Scripted().pumpFileLayer = true;
        testsupport::Trigger(kActionBitOk);
        const auto deadline = std::chrono::steady_clock::now() + kGameHangLimit;
        for (int frame = 0; std::chrono::steady_clock::now() < deadline; ++frame) {
            if (GetMainSequence() == kSeqMapLoop && GetMapSequenceState() == kMapSeqPlayerControl) return true;
            testsupport::TriggerProtagonistEntryStart();
            if (frame % 4 == 3 && GetMainSequence() == kSeqMapLoop) testsupport::Trigger(kActionBitOk);
            Frame();
        }
        return false;
    }
    static KZT_CommandMenuMng* UnitMenu() {
        return dynamic_cast<KZT_CommandMenuMng*>(GetMapTaskMng().FindTaskByKind(
            kCommandMenuTask, +[](KZT_UITask* task) { return GetCommandMenuRow(task) == kFreeCursorMenuRow; }));
    }

    static rask::mt::TagDun* FirstSquadOfSide(uint8_t side) {
        for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
            if (tag->State().side == side) return tag;
        }
        return nullptr;
    }
    // The unit menu over the squad under the cursor, its cursor brought to the spirit command, "Ok": the spirit window.
    static KZT_UIT_Com_Spirit* OpenSpiritWindow(KZT_CommandMenuMng*& menu) {
        Press(kActionOpenMapMenu);
        menu = UnitMenu();
        if (menu == nullptr) return nullptr;
        for (int n = 0; n < 30 && KZT_CommandMenuMng::GetCursorItem(menu) != kSpiritMenuItem; ++n) Press(kActionDown);
        if (KZT_CommandMenuMng::GetCursorItem(menu) != kSpiritMenuItem) return nullptr;
        Press(kActionOk);
        return dynamic_cast<KZT_UIT_Com_Spirit*>(GetMapTaskMng().FindTaskByKind(kSpiritWindowTask));
    }
    static bool RunUntilGone(int kind) {
        const auto deadline = std::chrono::steady_clock::now() + kGameHangLimit;
        while (GetMapTaskMng().FindTaskByKind(kind) != nullptr && std::chrono::steady_clock::now() < deadline) Frame();
        return GetMapTaskMng().FindTaskByKind(kind) == nullptr;
    }

    // A new game's first player phase; the hero's spirit window opened from his unit menu, its cursor on `row`.
    void OpenHeroWindowAt(int32_t row) {
        ASSERT_TRUE(ReachPlayerControl());
        hero_ = FirstSquadOfSide(0);
        ASSERT_NE(hero_, nullptr);
        pilot_ = hero_->Unit()->pilot;
        sp_ = pilot_->data->sp;
        window_ = OpenSpiritWindow(menu_);
        ASSERT_NE(window_, nullptr);
        for (int32_t n = 0; n < row; ++n) Press(kActionDown);
        ASSERT_EQ(window_->row, row);
    }

    testsupport::DemoGameWorld world_;
    rask::mt::TagDun* hero_ = nullptr;
    PilotObject* pilot_ = nullptr;
    int32_t sp_ = 0;
    KZT_CommandMenuMng* menu_ = nullptr;
    KZT_UIT_Com_Spirit* window_ = nullptr;
};

// "Special1" marks the first command, Soul (12 SP), and "Ok" executes the plan: the hero's plate plays the command's
// effect, the SP is paid once, the command's flag is set and the unit menu takes the player's input again.
TEST_F(SpiritDemoGameTest, TheHeroMarksAndExecutesHisOwnCommandFromTheUnitMenu) {
    ASSERT_NO_FATAL_FAILURE(OpenHeroWindowAt(0));
    rask::mt::TagDun* hero = hero_;
    PilotObject* pilot = pilot_;
    const int32_t sp = sp_;
    KZT_UIT_Com_Spirit* window = window_;
    ASSERT_EQ(vela::mt::Coordinator::GetPilotId(hero->Unit()), contentkit::kDemoHeroinePilotId);
    ASSERT_EQ(pilot->data->learnedSpiritMask, 0x3F) << "the hero's six commands are learned at the start";
    ASSERT_GE(sp, 12);
    const MapCameraCtrl* camera = GetMapCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->cursorCellX, hero->State().x);
    EXPECT_EQ(camera->cursorCellY, hero->State().y);
    EXPECT_EQ(window->parent, menu_);
    EXPECT_EQ(GetSpiritEntryCode(window->unitIndex, window->crewPage, 0), kSoul);
    // The demo skin's row template (40 of 1080 pixels a line) and cells.
    Settle();
    EXPECT_NEAR(window->rowPitch, 2.0f / 1080.0f * 40.0f, 1e-5f) << "rows one line apart";
    EXPECT_NEAR(window->smallCell[0], 0.46f, 1e-5f);
    EXPECT_NEAR(window->smallCell[1], 0.7f, 1e-5f);
    EXPECT_NEAR(window->largeCell[0], 0.9f, 1e-5f);

    Press(kActionSpecial1);
    EXPECT_TRUE(IsSpiritMarked(window->unitIndex, window->crewPage, -1));
    EXPECT_EQ(GetCrewPlanSp(window->unitIndex, window->crewPage), sp - 12);
    EXPECT_EQ(pilot->data->sp, sp) << "a plan pays nothing";
    Press(kActionOk);
    ASSERT_NE(GetMapTaskMng().FindTaskByKind(kTagAnimationWaitTask), nullptr);

    bool plate = false;
    bool effectPlayed = false;
    const auto deadline = std::chrono::steady_clock::now() + kGameHangLimit;
    while (GetMapTaskMng().FindTaskByKind(kTagAnimationWaitTask) != nullptr &&
           std::chrono::steady_clock::now() < deadline) {
        Frame();
        if (const MapPlateState* state = GetMapPlateState(); state != nullptr && state->record != nullptr) {
            plate = plate || (state->tag->squad == hero && state->record->effectId == SpiritEffectId(kSoul));
            effectPlayed = effectPlayed || state->effectHandle >= 0;
        }
    }
    EXPECT_EQ(GetMapTaskMng().FindTaskByKind(kTagAnimationWaitTask), nullptr);
    EXPECT_TRUE(plate) << "the hero's plate with the command's animation";
    EXPECT_TRUE(effectPlayed) << "the animation from the demo effect archive";
    EXPECT_EQ(pilot->data->sp, sp - 12);
    EXPECT_TRUE(TestSpiritFlag(pilot->data->activeSpiritFlags, kSoul));
    EXPECT_EQ(GetMapTaskMng().FindTaskByKind(kSpiritWindowTask), nullptr);
    EXPECT_EQ(UnitMenu(), menu_) << "the unit menu is back";
    Settle();
    EXPECT_FALSE(menu_->IsSuspended());
}

// A command on one enemy through the target list: the hero's Dread (10 SP, the fifth row) opens the map's target
// selection over the enemy squads; "Special2" opens the spirit target list over them, which carries the command and
// its caster for its caster pane and draws on the demo skin; "Ok" in the list casts on the squad at its cursor, whose
// crew loses 10 Will, and the hero pays 10 SP once.
TEST_F(SpiritDemoGameTest, TheHeroCastsOnAnEnemyChosenInTheTargetList) {
    constexpr int32_t kDread = 23;
    ASSERT_NO_FATAL_FAILURE(OpenHeroWindowAt(4));
    ASSERT_EQ(GetSpiritEntryCode(window_->unitIndex, window_->crewPage, window_->row), kDread);
    Press(kActionOk);
    auto* selection = GetMapTaskMng().FindTaskByKind(kSelectMapTagTask);
    ASSERT_NE(selection, nullptr);

    Press(kActionSpecial2);
    auto* list = dynamic_cast<KZT_UIT_SPTargetList*>(GetMapTaskMng().FindTaskByKind(kSpiritTargetListTask));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->spiritCode, kDread);
    EXPECT_EQ(list->caster, hero_->Unit());
    rask::mt::TagDun* target = list->GetCurrentTag();
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target->State().side, 0) << "an enemy squad";
    const int32_t will = GetPilotWill(target->Unit()->pilot);
    Settle();  // the list draws its frame, rows and caster pane on the demo skin
    Press(kActionOk);
    ASSERT_NE(GetMapTaskMng().FindTaskByKind(kTagAnimationWaitTask), nullptr);
    EXPECT_TRUE(RunUntilGone(kTagAnimationWaitTask));
    EXPECT_EQ(pilot_->data->sp, sp_ - 10);
    EXPECT_EQ(GetPilotWill(target->Unit()->pilot), will - 10);
    EXPECT_EQ(GetMapTaskMng().FindTaskByKind(kSpiritTargetListTask), nullptr);
    EXPECT_EQ(GetMapTaskMng().FindTaskByKind(kSpiritWindowTask), nullptr);
    EXPECT_EQ(UnitMenu(), menu_) << "the unit menu is back";
}

// A command on all enemies: the hero's Curse (18 SP, the sixth row) opens no target selection; one map effect, the
// command's animation from the demo archive, plays at the hero's squad, then every enemy squad's pilot carries the
// command and the hero has paid once.
TEST_F(SpiritDemoGameTest, TheHerosCommandOnAllEnemiesPlaysOneMapEffect) {
    constexpr int32_t kCurse = 31;
    ASSERT_NO_FATAL_FAILURE(OpenHeroWindowAt(5));
    ASSERT_EQ(GetSpiritEntryCode(window_->unitIndex, window_->crewPage, window_->row), kCurse);
    Press(kActionOk);
    EXPECT_EQ(GetMapTaskMng().FindTaskByKind(kSelectMapTagTask), nullptr);
    ASSERT_NE(GetMapTaskMng().FindTaskByKind(kAnimEndWaitTask), nullptr);
    bool played = false;
    const auto deadline = std::chrono::steady_clock::now() + kGameHangLimit;
    while (GetMapTaskMng().FindTaskByKind(kAnimEndWaitTask) != nullptr && std::chrono::steady_clock::now() < deadline) {
        played = played || FindEffectSlotById(SpiritEffectId(kCurse)) >= 0;
        Frame();
    }
    EXPECT_EQ(GetMapTaskMng().FindTaskByKind(kAnimEndWaitTask), nullptr);
    EXPECT_TRUE(played) << "the command's animation";
    EXPECT_EQ(pilot_->data->sp, sp_ - 18);
    int enemies = 0;
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if (tag->State().side != 4 || tag->Unit() == nullptr || tag->Unit()->pilot == nullptr) continue;
        ++enemies;
        EXPECT_TRUE(TestSpiritFlag(tag->Unit()->pilot->data->activeSpiritFlags, kCurse));
    }
    EXPECT_EQ(enemies, 4) << "the raiders placed at the start (side 4)";
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if (tag->State().side == 0) {
            EXPECT_FALSE(TestSpiritFlag(tag->Unit()->pilot->data->activeSpiritFlags, kCurse));
        }
    }
    EXPECT_EQ(UnitMenu(), menu_) << "the unit menu is back";
}

}  // namespace
