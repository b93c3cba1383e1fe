// The spirit target list's Ok and Special1 over the spirit world: a list of the candidate squads opened under the
// single-target selection of a Patch (30 of 100 SP: three targets at most), driven through the list's own input.
#include <gtest/gtest.h>

#include <vector>

#include "app/input/input_actions.h"
#include "data/squads/tag_dun.h"
#include "ui/providers/select_map_target.h"
#include "map/spirit_window.h"
#include "map/spirits/map_list_cache.h"
#include "map/spirits/spirit_window_world.h"
#include "map/windows/map_anim_waits.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/providers/list_window.h"

namespace {

using rask::mt::TagDun;
using namespace spirittest;

// Both values are list definition indices. OpenList and the tests take kSquadTargets as the squad
// layout, and any other value gets the unit list.
constexpr int32_t kSquadTargets = 13;
constexpr int32_t kUnitTargets = 14;

// The shift binds tighter than the mask, so this reads bits 8 and 9: a word of 0x0200 gives 2. In
// these tests 1 is a candidate and 2 a selected target.
uint32_t ModeOf(const TagDun* squad) { return squad->State().modeWord >> 8 & 3u; }

class SpiritTargetListTest : public SpiritWindowWorld {
protected:
    // Order matters: the squads and the caster's slots are in place before the spirit window
    // opens, and the Ok frame then brings up the single-target selection that every list hangs on.
    void SetUp() override {
        SpiritWindowWorld::SetUp();
        caster = Squad(0, 2, 2);
        for (int i = 0; i < 4; ++i) {
            allies[i] = Squad(i + 1, static_cast<int16_t>(5 + i), 5, true);
            ASSERT_TRUE(squads.Append(allies[i]));
            ASSERT_TRUE(units.Append(allies[i]->Unit()));
        }
        // The enemy stays out of both lists here; only the refusal test appends it.
        enemy = Squad(5, 12, 12, true, 1);
        // At 30 a cast, one target leaves 70 SP, two leave 40 and three leave 10; the SP checks
        // below rest on these numbers.
        GiveSlots(caster, 100, {{kPatch, 30}});
        window = OpenWindow(caster);
        Frame();
        Frame({kActionOk});
        selection = static_cast<KZT_UIT_SelectMapTag*>(Listed(kSelectMapTagTask));
        ASSERT_NE(selection, nullptr);
        // Drops the cues of the opening steps, so that a test sees only its own.
        Cues();
    }
    void TearDown() override {
        squads.Clear();
        units.Clear();
        SpiritWindowWorld::TearDown();
    }

    // The target list over the squads (row 13) or their units (row 14), under `parent`.
    KZT_UIT_SF_ListWindow* OpenList(int32_t definition, KZT_UITask* parent) {
        // The sixth field is the list mode, 1 for squads and 0 for units, and only the matching
        // container is passed.
        params = definition == kSquadTargets ? ListOpenParams{nullptr, definition, -1, nullptr, &squads, 1, 1}
                                             : ListOpenParams{nullptr, definition, -1, &units, nullptr, 0, 1};
        // The task is linked at the selection even when `parent` is null. The parent is set
        // separately afterwards, and Special1 and Ok depend on it.
        auto* list = static_cast<KZT_UIT_SF_ListWindow*>(
            OpenUITask(GetMapTaskMng(), kSpiritTargetListTask, &params, &selection->link));
        // A fatal assertion cannot be used in a function that returns a value, so callers assert
        // on the result again.
        EXPECT_NE(list, nullptr);
        if (list != nullptr) list->parent = parent;
        return list;
    }
    // One frame of the list alone with the action pressed.
    static void Press(KZT_UIT_SF_ListWindow* list, TagDun* at, int action) {
        // Puts the cursor on the squad first; in the unit layout, the squad's unit stands for it.
        if (list->listMode == 1) {
            list->SelectTag(at);
        } else {
            list->SelectUnit(at->Unit());
        }
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.triggered = input.repeated = uint64_t{1} << action;
        // Updating the list directly keeps the press from the other tasks, and clearing it
        // afterwards keeps it out of later frames.
        list->Update(0);
        ClearInput();
    }
    // The squads the command is running on, in animation order; empty when no animation wait is
    // listed.
    static std::vector<TagDun*> Animated() {
        std::vector<TagDun*> out;
        auto* wait = static_cast<KZT_UIT_TagAnimationWait*>(Listed(kTagAnimationWaitTask));
        if (wait == nullptr) return out;
        for (int i = 0; i < wait->count; ++i) out.push_back(wait->animations[i].squad);
        return out;
    }

    TagDun* caster = nullptr;
    TagDun* allies[4] = {};
    TagDun* enemy = nullptr;
    TagListMng squads;
    CoordinatorListMng units;
    ListOpenParams params{};
    KZT_UIT_Com_Spirit* window = nullptr;
    KZT_UIT_SelectMapTag* selection = nullptr;
};

TEST_F(SpiritTargetListTest, Special1TogglesTheSquadAtTheCursorWithinTheBudget) {
    for (int32_t definition : {kSquadTargets, kUnitTargets}) {
        SCOPED_TRACE(definition);
        KZT_UIT_SF_ListWindow* list = OpenList(definition, selection);
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < 3; ++i) Press(list, allies[i], kActionSpecial1);
        EXPECT_EQ(ModeOf(allies[0]), 2u);
        EXPECT_EQ(ModeOf(allies[2]), 2u);
        EXPECT_EQ(CountSelectedCastTargets(0), 3);
        Cues();
        Press(list, allies[3], kActionSpecial1);
        EXPECT_EQ(Cues(), std::vector<int>{kRefuse}) << "a fourth Patch is beyond 100 SP";
        EXPECT_EQ(ModeOf(allies[3]), 1u);
        EXPECT_EQ(CountSelectedCastTargets(0), 3);

        Press(list, allies[1], kActionSpecial1);
        EXPECT_EQ(Cues(), std::vector<int>{kDecide});
        EXPECT_EQ(ModeOf(allies[1]), 1u) << "back to a candidate";
        EXPECT_EQ(CountSelectedCastTargets(0), 2);
        // Both layouts share one selection, so the last two targets are released to give the
        // second round the full budget.
        for (TagDun* ally : {allies[0], allies[2]}) Press(list, ally, kActionSpecial1);
        EXPECT_EQ(CountSelectedCastTargets(0), 0);
        // The request gets a frame to take effect before the next layout's list opens.
        list->SetStateFlags(kTaskCloseRequest);
        Frame();
    }
}

TEST_F(SpiritTargetListTest, Special1WithoutAParentDoesNothing) {
    KZT_UIT_SF_ListWindow* list = OpenList(kSquadTargets, nullptr);
    ASSERT_NE(list, nullptr);
    Press(list, allies[0], kActionSpecial1);
    EXPECT_EQ(CountSelectedCastTargets(0), 0);
    EXPECT_EQ(ModeOf(allies[0]), 1u);
}

TEST_F(SpiritTargetListTest, OkRunsTheCommandOnTheSelectedSquadsAndPaysOnce) {
    KZT_UIT_SF_ListWindow* list = OpenList(kSquadTargets, selection);
    ASSERT_NE(list, nullptr);
    Press(list, allies[1], kActionSpecial1);
    Press(list, allies[3], kActionSpecial1);
    Cues();
    // The cursor is on an unselected squad while two others are selected: the selection wins, and
    // 2 x 30 SP leaves 40.
    Press(list, allies[0], kActionOk);
    EXPECT_EQ(Animated(), (std::vector<TagDun*>{allies[1], allies[3]})) << "the cursor squad is not added";
    EXPECT_EQ(Cues().back(), kDecide);
    EXPECT_TRUE(list->IsSuspended());
    // SP and HP are checked only once the animation wait has gone.
    EXPECT_TRUE(RunUntilGone(kTagAnimationWaitTask, 3000));
    EXPECT_EQ(Listed(kSpiritTargetListTask), nullptr);
    EXPECT_EQ(caster->Unit()->pilot->data->sp, 40);
    EXPECT_GT(GetHp(allies[1]->Unit()), 1);
    EXPECT_EQ(GetHp(allies[0]->Unit()), 1);
}

// The squad layout and the unit layout alike.
class SpiritTargetListLayoutTest : public SpiritTargetListTest, public testing::WithParamInterface<int32_t> {};

TEST_P(SpiritTargetListLayoutTest, OkWithNothingSelectedRunsOnTheCursorSquadAlone) {
    KZT_UIT_SF_ListWindow* list = OpenList(GetParam(), selection);
    ASSERT_NE(list, nullptr);
    Press(list, allies[2], kActionOk);
    EXPECT_EQ(Animated(), std::vector<TagDun*>{allies[2]});
    EXPECT_EQ(ModeOf(allies[2]), 2u);
    EXPECT_EQ(Cues().back(), kDecide);
    EXPECT_TRUE(RunUntilGone(kTagAnimationWaitTask, 3000));
    EXPECT_EQ(Listed(kSpiritTargetListTask), nullptr) << "the list goes back with the selection";
    // Patch restores three tenths of maximum HP, rounded down, on top of the 1 HP the ally had: a
    // maximum of 1005 gives 1 + 301 = 302.
    EXPECT_EQ(GetHp(allies[2]->Unit()), 1 + GetMaxHp(allies[2]->Unit()) * 3 / 10);
    EXPECT_EQ(GetHp(allies[1]->Unit()), 1);
    EXPECT_EQ(caster->Unit()->pilot->data->sp, 70);
}

INSTANTIATE_TEST_SUITE_P(SquadsAndUnits, SpiritTargetListLayoutTest, testing::Values(kSquadTargets, kUnitTargets));

TEST_F(SpiritTargetListTest, OkOnASquadThatIsNoTargetIsRefused) {
    // Appended before the list opens, so the cursor can reach a squad that is not a candidate.
    ASSERT_TRUE(squads.Append(enemy));
    KZT_UIT_SF_ListWindow* list = OpenList(kSquadTargets, selection);
    ASSERT_NE(list, nullptr);
    Press(list, enemy, kActionOk);
    EXPECT_EQ(Cues(), std::vector<int>{kRefuse});
    EXPECT_EQ(Listed(kTagAnimationWaitTask), nullptr);
    EXPECT_FALSE(list->IsSuspended());
    EXPECT_EQ(caster->Unit()->pilot->data->sp, 100);
}

TEST_F(SpiritTargetListTest, OkOutsideASpiritWindowDoesNothingButTheCue) {
    KZT_UIT_SF_ListWindow* list = OpenList(kSquadTargets, nullptr);
    ASSERT_NE(list, nullptr);
    Press(list, allies[0], kActionOk);
    EXPECT_EQ(Listed(kTagAnimationWaitTask), nullptr);
    EXPECT_EQ(CountSelectedCastTargets(0), 0);
    // The decide cue sounds although no target was taken and no animation started.
    EXPECT_EQ(Cues().back(), kDecide);
}

}  // namespace
