// A spirit command used from the battle preparation window in the demo game, as a player uses it: a new game into
// the first map's player phase; the gunner (whose second command, learned from level 1, is Keen Sense: hit and
// evasion +30 until the next phase) moves next to the nearest raider and attacks it with his first weapon; the
// preparation window shows both sides' hit rates; "Special1" there opens the gunner's spirit window over it, "Down"
// brings the cursor to Keen Sense and "Ok" uses it. The command's plate plays, the window is back, and the rates it
// shows are those of the rules with the command.
#include "campaign/campaign_fixture.h"

#include "app/input/input_actions.h"
#include "battle/prep/battle_prep.h"
#include "ui/providers/battle_prepare_window.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "map/plates/map_plates.h"
#include "map/plates/tag_animations.h"
#include "map/sequence/map_sequence.h"
#include "map/spirit_window.h"
#include "map/spirits/map_list_cache.h"
#include "map/spirits/spirit_codes.h"
#include "map/windows/map_anim_waits.h"
#include "rules/pilots/pilot_values.h"
#include "rules/spirits/spirit_kinds.h"
#include "data/providers/command_menu_row.h"
#include "ui/menus/command_menu.h"
#include "ui/task_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace campaign {
namespace {

using rask::mt::TagDun;

constexpr int32_t kPrepAttackItem = 4;
constexpr int32_t kKeenSense = contentkit::kDemoGunnerKeenSenseCode;
constexpr int32_t kKeenSenseCost = 15;
constexpr int32_t kKeenSenseRow = 1;  // the pilot's second command

int CellDistance(const TagDun* a, int32_t x, int32_t y) {
    return std::abs(a->State().x - x) + std::abs(a->State().y - y);
}

// The rate a side pane shows: the forecast clamped to 0..100.
int32_t ShownRate(int32_t forecast) { return std::clamp(forecast, 0, 100); }

class SpiritPrepareRunTest : public CampaignFixture {
protected:
    // The first player phase of a new game.
    void ReachFirstPlayerPhase() {
        ASSERT_TRUE(ReachTitleMenu());
        ASSERT_TRUE(StartNewGame());
        ASSERT_TRUE(ReadDialoguesUntilPlayerControl());
    }

    static TagDun* SquadOfPilot(int32_t pilotId) {
        for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
            if (tag->Unit() != nullptr && vela::mt::Coordinator::GetPilotId(tag->Unit()) == pilotId) return tag;
        }
        return nullptr;
    }
    static TagDun* NearestEnemy(const TagDun* squad) {
        TagDun* nearest = nullptr;
        for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
            if (tag->State().side == 0) continue;
            if (nearest == nullptr ||
                CellDistance(squad, tag->State().x, tag->State().y) <
                    CellDistance(squad, nearest->State().x, nearest->State().y)) {
                nearest = tag;
            }
        }
        return nearest;
    }

    // The squad moved from its unit menu next to `target`, then "Attack" from the after-move menu with its first
    // weapon on `target`: the preparation window.
    void AttackAfterMove(TagDun* squad, TagDun* target, KZT_UIT_BattlePrepare*& prepare) {
        ASSERT_TRUE(MoveSquadNextTo(squad, target->State().x, target->State().y));
        ASSERT_TRUE(ChooseMenuItem(kAfterMoveMenuRow, kPrepAttackItem)) << "an enemy in reach";
        ASSERT_TRUE(ChooseAttackWeapon(0));
        ASSERT_TRUE(WalkCursorTo(target->State().x, target->State().y));
        PressSettled(kActionOk);
        ASSERT_TRUE(FramesUntil([] { return GetMapTaskMng().FindTaskByKind(kBattlePrepareTask) != nullptr; }, 120));
        prepare = dynamic_cast<KZT_UIT_BattlePrepare*>(GetMapTaskMng().FindTaskByKind(kBattlePrepareTask));
        ASSERT_NE(prepare, nullptr);
    }
};

// Keen Sense from the preparation window: the gunner's hit chance rises by 30 and the raider's counter chance falls by
// 30, each side pane showing its chance clamped to 0..100 (a counter chance above 100 comes down into view); the
// 15 SP are paid once and the window takes input again.
TEST_F(SpiritPrepareRunTest, KeenSenseUsedFromThePreparationWindowChangesTheHitRatesItShows) {
    ASSERT_NO_FATAL_FAILURE(ReachFirstPlayerPhase());
    TagDun* gunner = SquadOfPilot(contentkit::kDemoPairPilotId);
    ASSERT_NE(gunner, nullptr);
    PilotObject* pilot = gunner->Unit()->pilot;
    ASSERT_NE(pilot, nullptr);
    TagDun* raider = NearestEnemy(gunner);
    ASSERT_NE(raider, nullptr);
    KZT_UIT_BattlePrepare* prepare = nullptr;
    ASSERT_NO_FATAL_FAILURE(AttackAfterMove(gunner, raider, prepare));
    ASSERT_TRUE(prepare->PlayerAttacks());
    Settle();

    const BattlePrepData& data = GetCurrentBattlePrepState().Data();
    ASSERT_EQ(data.attacker.tag, gunner);
    ASSERT_EQ(data.defender.tag, raider);
    const int32_t ownBefore = data.attacker.forecastHit;
    const int32_t counterBefore = data.defender.forecastHit;
    const int32_t sp = pilot->data->sp;
    // Neither chance floored at 0 (a floored one does not move by the whole term), no evasion halving both.
    ASSERT_GT(ownBefore, 0);
    ASSERT_GE(counterBefore, 30) << "the raider counters";
    ASSERT_NE(data.defender.action, kActionEvade);
    ASSERT_GE(sp, kKeenSenseCost);

    PressSettled(kActionSpecial1);
    auto* window = dynamic_cast<KZT_UIT_Com_Spirit*>(GetMapTaskMng().FindTaskByKind(kSpiritWindowTask));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parent, prepare);
    EXPECT_TRUE(prepare->IsSuspended());
    for (int32_t n = 0; n < kKeenSenseRow; ++n) PressSettled(kActionDown);
    ASSERT_EQ(GetSpiritEntryCode(window->unitIndex, window->crewPage, window->row), kKeenSense);
    PressSettled(kActionOk);
    ASSERT_NE(GetMapTaskMng().FindTaskByKind(kTagAnimationWaitTask), nullptr);
    bool plate = false;
    ASSERT_TRUE(FramesUntil(
        [&] {
            if (const MapPlateState* state = GetMapPlateState(); state != nullptr && state->record != nullptr) {
                plate = plate || (state->tag->squad == gunner && state->record->effectId == SpiritEffectId(kKeenSense));
            }
            return GetMapTaskMng().FindTaskByKind(kTagAnimationWaitTask) == nullptr;
        },
        3000));
    EXPECT_TRUE(plate) << "the gunner's plate with the command's animation";
    EXPECT_EQ(GetMapTaskMng().FindTaskByKind(kSpiritWindowTask), nullptr);
    ASSERT_EQ(GetMapTaskMng().FindTaskByKind(kBattlePrepareTask), prepare) << "the window is back";
    EXPECT_TRUE(TestSpiritFlag(pilot->data->activeSpiritFlags, kKeenSense));

    // The rates worked by hand: Keen Sense on the gunner's crew adds 30 to his chance and takes 30 from the raider's.
    EXPECT_EQ(data.attacker.forecastHit, ownBefore + 30);
    EXPECT_EQ(data.defender.forecastHit, counterBefore - 30);
    // Both panes show the change (the clamp to 0..100 hides none of it here).
    EXPECT_NE(ShownRate(data.attacker.forecastHit), ShownRate(ownBefore));
    EXPECT_NE(ShownRate(data.defender.forecastHit), ShownRate(counterBefore));
    EXPECT_EQ(pilot->data->sp, sp - kKeenSenseCost);
    // Paid once: frames later, with the window taking input again, the SP stand.
    Settle();
    for (int n = 0; n < 60; ++n) Frame();
    EXPECT_FALSE(prepare->IsSuspended());
    EXPECT_EQ(pilot->data->sp, sp - kKeenSenseCost);
    EXPECT_EQ(data.attacker.forecastHit, ownBefore + 30);
}

}  // namespace
}  // namespace campaign
