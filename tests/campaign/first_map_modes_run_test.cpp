// The first map's opening turn in the modes and with the protagonist the road does not play (the standard mode, the
// male protagonist), in this process on the demo content set: every squad enters with its EN full, and the hero,
// moved next to a raider, is offered the attack by the after-move menu.
#include "campaign/intermission/campaign_road.h"

#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "map/map_camera.h"
#include "rules/robots/robot_values.h"
#include "support/scripted_services.h"
#include "data/providers/command_menu_row.h"
#include "ui/menus/command_menu.h"
#include "ui/task_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace campaign {
namespace {

using rask::mt::TagDun;

constexpr int kStandardMode = 1;  // the mode prompt's second row
constexpr uint8_t kStandardModeByte = 0;
constexpr int32_t kAttackItem = 4;

class FirstMapModesRunTest : public CampaignRoadFixture {};

TEST_F(FirstMapModesRunTest, TheStandardModesHeroMovedNextToARaiderIsOfferedTheAttack) {
    ASSERT_TRUE(ReachTitleMenu());
    ASSERT_TRUE(StartNewGame(testsupport::kMaleProtagonistColumn, kStandardMode));
    ASSERT_TRUE(SkipPrologue());
    ASSERT_TRUE(FramesUntil(IsMapScriptRunning, 3000));
    ASSERT_TRUE(ReadDialoguesUntilPlayerControl());
    EXPECT_EQ(GetGameProgress().gameMode, kStandardModeByte);

    // EN as each robot's record gives it (150 plus its row's number, modulo 50): the hero's Vanguard 150, the
    // gunner's Bulwark 151, the Shift 181, each raider's Marauder 150.
    std::vector<std::pair<int32_t, int32_t>> players;
    std::vector<std::pair<int32_t, int32_t>> raiders;
    TagDun* hero = nullptr;
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        const bool player = tag->State().side == 0;
        if (player && hero == nullptr) hero = tag;
        (player ? players : raiders).emplace_back(GetEn(tag->Unit()), GetMaxEn(tag->Unit()));
    }
    EXPECT_EQ(players, (std::vector<std::pair<int32_t, int32_t>>{{150, 150}, {151, 151}, {181, 181}}));
    ASSERT_EQ(raiders.size(), 4u);
    for (const auto& en : raiders) EXPECT_EQ(en, (std::pair<int32_t, int32_t>{150, 150}));
    ASSERT_NE(hero, nullptr);

    // The free cursor's menu moves the hero to the free cell nearest the nearest raider, next to it.
    TagDun* raider = nullptr;
    const auto distance = [hero](const TagDun* tag) {
        return std::abs(tag->State().x - hero->State().x) + std::abs(tag->State().y - hero->State().y);
    };
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if (tag->State().side != 0 && (raider == nullptr || distance(tag) < distance(raider))) raider = tag;
    }
    ASSERT_NE(raider, nullptr);
    ASSERT_TRUE(WalkCursorTo(hero->State().x, hero->State().y));
    PressSettled(kActionOpenMapMenu);
    ASSERT_TRUE(ChooseMenuItem(kFreeCursorMenuRow, kMoveItem));
    Settle();
    ASSERT_TRUE(MoveNextTo(raider->State().x, raider->State().y));
    ASSERT_TRUE(FramesUntil([] { return MenuOfRow(kAfterMoveMenuRow) != nullptr; }, 600));
    EXPECT_EQ(distance(raider), 1);
    const KZT_CommandMenuMng* menu = MenuOfRow(kAfterMoveMenuRow);
    EXPECT_NE(menu->selectable & (uint64_t{1} << kAttackItem), 0u) << "the after-move menu offers no attack";
}

}  // namespace
}  // namespace campaign
