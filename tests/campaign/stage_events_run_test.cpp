// The first stage's own events in play, as a player meets them: the hero talks a raider round from the unit menu
// (the stage's persuasion table names the pair; the event it readies runs at the action's end), and the scripted
// duel of the stage hands the map over to the battle scene and takes it back with the outcome the table forces.
#include "campaign/campaign_fixture.h"

#include "app/flow/main_sequence.h"
#include "base/main_sequence_services.h"
#include "app/flow/title_screen.h"
#include "app/input/input_actions.h"
#include "base/main_sequence_state.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/window_queries.h"
#include "ui/providers/select_map_target.h"
#include "map/sequence/map_sequence.h"
#include "data/event_manager.h"
#include "script/flow/event_flags.h"
#include "rules/providers/persuasion.h"
#include "script/flow/event_battle_command.h"
#include "data/providers/command_menu_row.h"
#include "ui/menus/command_menu.h"
#include "ui/task_manager.h"
#include "support/scripted_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace campaign {
namespace {

using rask::mt::TagDun;

constexpr int32_t kPersuadeItem = 0;  // unit items: persuasion
constexpr int32_t kPersuasionEvent = 8;
constexpr int32_t kGateOpenEvent = 7;

int CellDistance(const TagDun* a, const TagDun* b) {
    return std::abs(a->State().x - b->State().x) + std::abs(a->State().y - b->State().y);
}

class StageEventsRunTest : public CampaignFixture {
protected:
    void ReachFirstPlayerPhase() {
        ASSERT_TRUE(ReachTitleMenu());
        ASSERT_TRUE(StartNewGame());
        ASSERT_TRUE(ReadDialoguesUntilPlayerControl());
    }

    static std::vector<TagDun*> SquadsOfPilot(int32_t pilotId) {
        std::vector<TagDun*> found;
        for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
            if (tag->Unit() != nullptr && vela::mt::Coordinator::GetPilotId(tag->Unit()) == pilotId) {
                found.push_back(tag);
            }
        }
        return found;
    }
    static TagDun* Hero() {
        const std::vector<TagDun*> squads = SquadsOfPilot(contentkit::kDemoHeroinePilotId);
        return squads.empty() ? nullptr : squads.front();
    }
    static TagDun* NearestRaider(const TagDun* squad) {
        TagDun* nearest = nullptr;
        for (TagDun* raider : SquadsOfPilot(contentkit::kDemoRaiderPilotId)) {
            if (nearest == nullptr || CellDistance(squad, raider) < CellDistance(squad, nearest)) nearest = raider;
        }
        return nearest;
    }
};

// The table read when the map started names the hero and the raiders' pilot (the master data is there from the
// start-up on); the hero moves next to the nearest raider, the after-move menu offers persuasion, the target window
// takes the raider, and the readied event 8 runs when the action ends: the raiders' leader leaves the field.
TEST_F(StageEventsRunTest, TheHeroTalksARaiderRoundAndTheReadiedEventRunsAtTheActionsEnd) {
    ASSERT_NO_FATAL_FAILURE(ReachFirstPlayerPhase());
    ASSERT_EQ(GetPersuadeEntries().size(), 1u);
    EXPECT_EQ(GetPersuadeEntries()[0].persuaderPilotId, contentkit::kDemoHeroinePilotId);
    EXPECT_EQ(GetPersuadeEntries()[0].targetPilotId, contentkit::kDemoRaiderPilotId);
    EXPECT_FALSE(IsEventReady(kPersuasionEvent));
    EXPECT_FALSE(IsEventStarted(kGateOpenEvent));

    TagDun* hero = Hero();
    ASSERT_NE(hero, nullptr);
    TagDun* raider = NearestRaider(hero);
    ASSERT_NE(raider, nullptr);
    const size_t raiders = SquadsOfPilot(contentkit::kDemoRaiderPilotId).size();
    ASSERT_EQ(raiders, 4u);

    ASSERT_TRUE(MoveSquadNextTo(hero, raider->State().x, raider->State().y));
    ASSERT_EQ(CellDistance(hero, raider), 1);
    ASSERT_TRUE(ChooseMenuItem(kAfterMoveMenuRow, kPersuadeItem)) << "persuasion offered next to the raider";
    ASSERT_TRUE(FramesUntil([] { return GetMapTaskMng().FindTaskByKind(kSelectMapTagTask) != nullptr; }, 120));
    ASSERT_TRUE(WalkCursorTo(raider->State().x, raider->State().y));
    PressSettled(kActionOk);

    ASSERT_TRUE(FramesUntil([] { return IsEventStarted(kPersuasionEvent); }, 600)) << "the action end's check";
    ASSERT_TRUE(ReadOnUntil([] { return PlayerControl() && !IsEventRunning(); }, 3000));
    EXPECT_EQ(SquadsOfPilot(contentkit::kDemoRaiderPilotId).size(), raiders - 1) << "one raider left the field";
    EXPECT_FALSE(IsEventStarted(kGateOpenEvent));
    // The entry is used up: the same pair is no longer offered.
    EXPECT_FALSE(IsPersuadeEntryUsable(GetPersuadeEntries()[0]));
}

// The stage's duel (its battle table: the hero attacks a raider, who is to take half his current HP) started as the
// stage's scripts start an event: its music, the fade to black, the battle scene in the main sequence, and the map
// back under the player's control when the event has ended. The forced outcome is what the scene shows.
TEST_F(StageEventsRunTest, TheScriptedDuelHandsTheMapToTheBattleSceneAndBack) {
    ASSERT_NO_FATAL_FAILURE(ReachFirstPlayerPhase());
    const std::vector<TagDun*> raiders = SquadsOfPilot(contentkit::kDemoRaiderPilotId);
    ASSERT_FALSE(raiders.empty());
    TagDun* target = raiders.front();  // a pilot selector takes the first squad in play of that pilot
    const int32_t hp = GetUnitHp(target->Unit());
    ASSERT_EQ(hp, 3000);

    ASSERT_TRUE(StartNamedEvent("event_009", nullptr, 0, 0, false));
    ASSERT_TRUE(FramesUntil([] { return GetMainSequence() == kSeqBattleAnimRequest; }, 2000))
        << "the music started, the fade ran and the battle was handed over";
    const EventBattleScript& duel = GetEventBattleScript();
    EXPECT_EQ(duel.request.attacker, Hero());
    EXPECT_EQ(duel.request.defender, target);
    EXPECT_EQ(duel.outcomes.rows[0].words[11], 1500) << "rule 2: 50 per cent of the raider's 3000 HP";
    ASSERT_TRUE(ReadOnUntil([] { return GetMainSequence() == kSeqMapLoop && PlayerControl() && !IsEventRunning(); },
                            20000));
    const std::vector<int32_t> main = Recorder().States('M');
    const auto handOver = std::ranges::find(main, int32_t{kSeqBattleAnimRequest});
    ASSERT_NE(handOver, main.end());
    EXPECT_EQ(std::vector<int32_t>(handOver, main.end()),
              (std::vector<int32_t>{kSeqBattleAnimRequest, kSeqBattleAnimCreate, kSeqBattleAnim, kSeqBattleAnimEnding,
                                    kSeqMapLoop}));
}

// A soft reset to the title tears the data model down with the master data; the next new game reads the stage's
// table again and finds the same pilots by their keys (not -1 for want of the master data).
TEST_F(StageEventsRunTest, ANewGameAfterASoftResetToTheTitleReadsTheTableWithItsPilots) {
    ASSERT_NO_FATAL_FAILURE(ReachFirstPlayerPhase());
    testsupport::Trigger(kActionBitSoftReset);
    ASSERT_TRUE(FramesUntil([] { return GetMainSequence() == kSeqTitle; }, 3000)) << "no way back to the title";
    ASSERT_TRUE(FramesUntil(
        [] {
            if (GetTitleState().menuState == 1) testsupport::Trigger(kActionBitAnyInput);
            return GetTitleState().menuState == 4;
        },
        600));
    ASSERT_EQ(GetTitleState().item, kTitleNewGame);
    ASSERT_TRUE(StartNewGame());
    ASSERT_TRUE(ReadDialoguesUntilPlayerControl()) << "no player phase on the first map again";
    ASSERT_EQ(GetPersuadeEntries().size(), 1u);
    EXPECT_EQ(GetPersuadeEntries()[0].persuaderPilotId, contentkit::kDemoHeroinePilotId);
    EXPECT_EQ(GetPersuadeEntries()[0].targetPilotId, contentkit::kDemoRaiderPilotId);
}

}  // namespace
}  // namespace campaign
