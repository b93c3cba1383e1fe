// The status icons' frame context as the sprite pass gathers it from the open map windows: the squad of the open
// command menu, an open map target selection (none while a point-area map weapon still waits for its landing cell),
// the squad the unit-move task moves and the leading pilot's support attacks and stun.
#include <gtest/gtest.h>

#include <deque>

#include "app/flow/main_sequence_wiring.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_dun.h"
#include "map/camera/queued_camera_requests.h"
#include "map/geometry/unit_grid.h"
#include "map/map_pieces.h"
#include "map/pieces/unit_sprites.h"
#include "ui/providers/select_map_target.h"
#include "map/windows/map_window_world.h"
#include "ui/providers/unit_move_task.h"
#include "rules/ranges/map_weapon_targeting.h"
#include "rules/status/ailments.h"
#include "data/providers/command_menu_row.h"
#include "ui/menus/command_menu.h"
#include "ui/task_manager.h"

namespace {

using mapwindowtest::Bit;
using rask::mt::TagDun;

// Tested against flagsWord of the group record of the squad's first unit: a squad whose group
// lacks this bit gets no sprite record, and then WordsOf has nothing to find.
constexpr uint32_t kShownOnMapGroupFlag = 0x200000;

// Fills the definition's onOk; the test that uses this definition never presses Ok.
int KeepSelecting(KZT_UIT_SelectMapTarget*, void*, int32_t, int32_t, int32_t) { return 0; }
// Built by a lambda called on the spot, so the fields it doesn't name keep their defaults and the
// object can still be constexpr. Tasks are handed its address, which static storage keeps valid.
constexpr MapTargetDefinition kRepairTargets = [] {
    MapTargetDefinition d;
    d.type = kMapTargetRepair;
    d.keyHelpKey = "__KZKW_OPT1";
    d.onOk = KeepSelecting;
    return d;
}();

// Each test places squads with Shown, opens windows with OpenOver, then calls BuildUnitSpriteList
// and reads the result through WordsOf. The words are a snapshot taken when the list is built, so
// a change to a squad or window shows only after another build.
class StatusIconContextTest : public mapwindowtest::MapWindowWorld {
protected:
    void SetUp() override {
        MapWindowWorld::SetUp();
        SetBlankParts();
        ResetMapWeaponTargeting();
        ResetUITasks();
        maptest::MakeMapCamera().cursorCountdown = 0;
        SetMapCursorCell(1, 1);
        Frame();
    }
    void TearDown() override {
        // The point-area test installs the core services; putting the defaults back here keeps
        // them from reaching the next test.
        SetMainSequenceServices(DefaultMainSequenceServices());
        ResetMapWeaponTargeting();
        MapWindowWorld::TearDown();
    }

    // A squad on the map at (x, y) that the sprite pass takes, with the map state's mode word.
    TagDun* Shown(int32_t side, int16_t x, int16_t y, uint32_t modeWord = 0) {
        TagDun* tag = Mover(side, x, y);
        vela::mt::Coordinator* unit = TagDun::GetSlot(tag, 0);
        unit->group = &groups_.emplace_back();
        unit->group->flagsWord = kShownOnMapGroupFlag;
        tag->State().modeWord = modeWord;
        return tag;
    }
    // Returns a copy, so the words stay valid when the list is rebuilt. A missing squad is
    // reported with ADD_FAILURE because a fatal assertion can't be used in a function that returns
    // a value; the test fails even where the default words would match the expected zeros.
    static StatusIconWords WordsOf(const TagDun* tag) {
        for (const MapSpriteRecord& record : GetUnitSpriteList()) {
            if (record.tag == tag) return record.words;
        }
        ADD_FAILURE() << "the squad has no sprite record";
        return {};
    }
    static KZT_UITask* Root() { return GetMapTaskMng().FindTaskByKind(kFreeCursorTask); }
    // A child window over the free cursor, as the free cursor and the menus open them.
    static KZT_UITask* OpenOver(KZT_UITask* parent, int kind, void* parameters, TagDun* tag) {
        KZT_TagCoordSet link;
        link.tag = tag;
        KZT_UITask* task = OpenUITask(GetMapTaskMng(), kind, parameters, &link);
        EXPECT_NE(task, nullptr);
        if (task == nullptr) return nullptr;
        // Linked only once the task exists, so a failed open leaves the parent running and the
        // caller's ASSERT_NE ends the test.
        task->parent = parent;
        parent->AddStateFlags(kTaskSuspended);
        return task;
    }

    // A deque, because units keep pointers to these records and emplace_back on a deque doesn't
    // move the earlier ones, as a vector's growth would.
    std::deque<RobotGroupRecord> groups_;
};

TEST_F(StatusIconContextTest, TheCommandMenusSquadShowsItsSecondStateAndATargetSelectionTheTargetingIcons) {
    TagDun* acting = Shown(0, 2, 2, 0x200);
    TagDun* other = Shown(0, 3, 2, 0x200);
    TagDun* enemy = Shown(4, 6, 2, 0x001);
    TagDun* marked = Shown(4, 7, 2, 0x003);
    // The mode word 0x003 has low bits set, as the enemy's has, so the non-zero nibble is what
    // should keep this squad's icon away.
    marked->State().nibbles148 = 0x01;

    // The baseline without a menu: both player squads carry 0x200 and show the mode icon, so the
    // later difference between them comes from the menu alone.
    BuildUnitSpriteList();
    EXPECT_EQ(WordsOf(acting).secondState, 0);
    EXPECT_EQ(WordsOf(acting).mode, 1);
    EXPECT_EQ(WordsOf(enemy).targeting, 0);

    CommandMenuOpenParams menu{kFreeCursorMenuRow, nullptr};
    KZT_UITask* opened = OpenOver(Root(), kCommandMenuTask, &menu, acting);
    ASSERT_NE(opened, nullptr);
    BuildUnitSpriteList();
    // Mode bits 0x200 on the menu's squad: the second-state icon, bright, in place of the mode icon.
    EXPECT_EQ(WordsOf(acting).secondState, 2);
    EXPECT_EQ(WordsOf(acting).secondBright, 1);
    EXPECT_EQ(WordsOf(acting).mode, 0);
    EXPECT_EQ(WordsOf(other).secondState, 0);
    EXPECT_EQ(WordsOf(other).mode, 1);
    EXPECT_EQ(WordsOf(other).modeBright, 1);
    EXPECT_EQ(WordsOf(enemy).targeting, 0) << "no target selection yet";

    // The task's parameters are the address of a pointer to the definition, not of the definition
    // itself, hence this local.
    const MapTargetDefinition* definition = &kRepairTargets;
    // The menu is the parent here, so the chain is free cursor, menu, selection, with the first
    // two suspended.
    ASSERT_NE(OpenOver(opened, kSelectMapTargetTask, &definition, acting), nullptr);
    Frame();
    BuildUnitSpriteList();
    EXPECT_EQ(WordsOf(enemy).targeting, 2) << "low mode bits 1";
    EXPECT_EQ(WordsOf(marked).targeting, 0) << "a squad with a mark nibble";
    EXPECT_EQ(WordsOf(acting).targeting, 0) << "side 0";
}

TEST_F(StatusIconContextTest, APointAreaMapWeaponShowsNoTargetingIconsUntilItsLandingCellIsPicked) {
    SetMainSequenceServices(CoreMainSequenceServices());  // the targeting reads the frame's input
    TagDun* attacker = Shown(0, 5, 5);
    // The cursor cell (7, 5) lies 2 cells from the attacker at (5, 5), inside the range 1 to 3, so
    // Ok can place the landing point there.
    Arm(attacker->Unit(), 0, {.minRange = 1, .maxRange = 3, .mapKind = 2}).pointRadius = 1;
    TagDun* enemy = Shown(4, 7, 5, 0x002);
    MapTargetAttackParams block;
    block.definition = &AttackTargetDefinition();
    block.weaponSlot = 0;
    ASSERT_NE(OpenOver(Root(), kSelectMapTargetTask, &block, attacker), nullptr);
    MarkUnitGridOutOfDate();
    SetMapCursorCell(7, 5);
    Frame();
    Frame();
    BuildUnitSpriteList();
    EXPECT_EQ(WordsOf(enemy).targeting, 0) << "the landing cell is still open";

    Frame(Bit(kActionOk));
    // Fatal, since the icon check below means nothing unless the cell was taken. Only the Ok frame
    // separates the two list builds, so the change from 0 to 1 comes from the placement.
    ASSERT_TRUE(GetMapWeaponTargeting().pointPlaced) << "Ok on a placement cell picks the landing cell";
    BuildUnitSpriteList();
    EXPECT_EQ(WordsOf(enemy).targeting, 1) << "low mode bits 2";
}

TEST_F(StatusIconContextTest, WhileAnotherSquadMovesAllySquadsShowTheirLeadersSupportAttacks) {
    TagDun* ready = Shown(0, 1, 1);
    TagDun* stunned = Shown(0, 2, 1);
    TagDun* mover = Shown(0, 3, 1);
    TagDun* enemy = Shown(4, 6, 1);
    // The same count for all four, so a zero below can only come from the stun, the move or the
    // side.
    for (TagDun* tag : {ready, stunned, mover, enemy}) TagDun::GetSlot(tag, 0)->pilot->data->supportAttackCount = 2;
    SetPilotAilmentLevel(TagDun::GetSlot(stunned, 0)->pilot, 8, 1);

    BuildUnitSpriteList();
    EXPECT_EQ(WordsOf(ready).supportCount, 0) << "no squad moves";

    // No parameters are needed: the moving squad reaches the task through the link that OpenOver
    // fills.
    ASSERT_NE(OpenOver(Root(), kUnitMoveTask, nullptr, mover), nullptr);
    BuildUnitSpriteList();
    EXPECT_EQ(WordsOf(ready).supportCount, 2);
    EXPECT_EQ(WordsOf(stunned).supportCount, 0) << "status ailment 8 on the leader";
    EXPECT_EQ(WordsOf(mover).supportCount, 0) << "the moving squad itself";
    EXPECT_EQ(WordsOf(enemy).supportCount, 0) << "not the player's side";

    // The count is read afresh at each build, so using up the attacks during a move removes the
    // icon at the next one.
    TagDun::GetSlot(ready, 0)->pilot->data->supportAttackCount = 0;
    BuildUnitSpriteList();
    EXPECT_EQ(WordsOf(ready).supportCount, 0) << "none left";
}

}  // namespace
