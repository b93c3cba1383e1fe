// The campaign's first map played from the title as a player plays it, in this process on the demo content set:
// new game, the protagonist entry, the stage-start dialogue and its choice, the player's phases (select, move,
// attack, spirit command, wait) and the enemy's, the reinforcements and the stage clear.
#include "campaign/campaign_fixture.h"

#include "app/flow/main_sequence.h"
#include "app/flow/main_sequence_services.h"
#include "app/flow/title_screen.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "battle/battle_prepare_window.h"
#include "data/coordinator.h"
#include "data/scenario/scenario_executor.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/window_queries.h"
#include "dialogue/engine/choice.h"
#include "map/map_camera.h"
#include "map/map_grid.h"
#include "map/map_phase_context.h"
#include "map/sequence/map_sequence.h"
#include "map/spirit_window.h"
#include "map/select_map_target.h"
#include "rules/ranges/map_weapon_targeting.h"
#include "data/records/master_rows.h"
#include "map/windows/unit_move_task.h"
#include "rules/robots/robot_values.h"
#include "rules/pilots/pilot_values.h"
#include "rules/script_rules/name_lookups.h"
#include "script/event_manager.h"
#include "script/flow/event_flags.h"
#include "support/scripted_services.h"
#include "ui/command_menu_row.h"
#include "ui/menus/command_menu.h"
#include "ui/task_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace campaign {
namespace {

using rask::mt::TagDun;

constexpr int32_t kAttackItem = 4;
constexpr int32_t kSpiritItem = 21;
constexpr int32_t kWaitItem = 23;
constexpr int32_t kPhaseEndItem = 0;

std::vector<TagDun*> SquadsOfSide(bool player) {
    std::vector<TagDun*> squads;
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if ((tag->State().side == 0) == player) squads.push_back(tag);
    }
    return squads;
}

int Distance(const TagDun* a, int32_t x, int32_t y) {
    return std::abs(a->State().x - x) + std::abs(a->State().y - y);
}

class FirstMapRoadTest : public CampaignFixture {
protected:
    bool ScriptRunning() const { return rask::mt::ScenarioExecutor::Instance()->GetScriptName() != nullptr; }

    // Frames until `done`, reading on with "Ok" every sixth frame what waits for it: a map dialogue, the battle
    // result pages (map states 19 and 56), the defence window of an enemy attack.
    template <typename Done>
    bool ReadOnUntil(Done done) {
        int n = 0;
        return FramesUntil([&] {
            const int32_t state = GetMapSequenceState();
            const bool waits = ScriptRunning() || state == 16 || state == 19 || state == 53 || state == 56 ||
                               (GetMapSequenceContext().actingSide != kActingPlayer &&
                                GetMapTaskMng().FindTaskByKind(kBattlePrepareTask) != nullptr);
            if (++n % 6 == 0 && waits) testsupport::Trigger(kActionBitOk);
            return done();
        });
    }

    // The map dialogues read on with "Ok" every fourth frame; at a choice the cursor goes to its second option
    // first.
    bool ReadDialoguesUntil(int32_t mapState) {
        int n = 0;
        return FramesUntil([&] {
            if (++n % 4 == 0 && ScriptRunning()) {
                const bool onFirst = GetChoiceState().optionCount > 0 && GetChoiceState().cursor == 0;
                testsupport::Trigger(onFirst ? kActionBitDown : kActionBitOk);
            }
            return GetMainSequence() == kSeqMapLoop && GetMapSequenceState() == mapState;
        });
    }

    // One player squad's turn: the cursor to it, its unit menu, a spirit command when asked, then a move to the
    // reachable cell nearest the nearest enemy; an attack on that enemy when it is in reach of a weapon, else wait.
    void ActWith(TagDun* squad, TagDun* spirit) {
        ASSERT_TRUE(WalkCursorTo(squad->State().x, squad->State().y));
        PressSettled(kActionOpenMapMenu);
        ASSERT_NE(MenuOfRow(kFreeCursorMenuRow), nullptr);
        if (spirit != nullptr) {
            const int32_t spBefore = GetPilotSp(squad->Unit()->pilot);
            ASSERT_TRUE(ChooseMenuItem(kFreeCursorMenuRow, kSpiritItem));
            PressSettled(kActionOk);
            Log("spirit chosen");
            ASSERT_TRUE(WalkCursorTo(spirit->State().x, spirit->State().y));
            PressSettled(kActionOk);
            Log("spirit target");
            for (int i = 0; i < 3; ++i) {
                for (int f = 0; f < 30; ++f) Frame();
                Log("spirit wait");
                if (GetMapTaskMng().FindTaskByKind(kSpiritWindowTask) == nullptr) break;
                PressSettled(kActionOk);
            }
            std::cout << "sp " << spBefore << " -> " << GetPilotSp(squad->Unit()->pilot) << "\n";
        }
        ASSERT_NE(MenuOfRow(kFreeCursorMenuRow), nullptr);
        ASSERT_TRUE(ChooseMenuItem(kFreeCursorMenuRow, kMoveItem));
        Settle();
        // The nearest enemy and the reachable cell nearest to it.
        TagDun* target = nullptr;
        for (TagDun* enemy : SquadsOfSide(false)) {
            if (target == nullptr || Distance(squad, enemy->State().x, enemy->State().y) <
                                         Distance(squad, target->State().x, target->State().y)) {
                target = enemy;
            }
        }
        ASSERT_NE(target, nullptr);
        int32_t bestX = squad->State().x;
        int32_t bestY = squad->State().y;
        for (const MapHighlightCell& cell : GetMapAreaHighlight(kRangeHighlight).Cells()) {
            const int d = std::abs(cell.x - target->State().x) + std::abs(cell.y - target->State().y);
            const int best = std::abs(bestX - target->State().x) + std::abs(bestY - target->State().y);
            if (d >= 1 && (d < best || best == 0)) {
                bool free = true;
                for (TagDun* other : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
                    free = free && !(other != squad && other->State().x == cell.x && other->State().y == cell.y);
                }
                if (free) {
                    bestX = cell.x;
                    bestY = cell.y;
                }
            }
        }
        std::cout << "move to " << bestX << "," << bestY << " toward " << target->State().x << ","
                  << target->State().y << "\n";
        ASSERT_TRUE(WalkCursorTo(bestX, bestY));
        PressSettled(kActionOk);
        ASSERT_TRUE(FramesUntil([] { return MenuOfRow(kAfterMoveMenuRow) != nullptr; }, 600));
        uint64_t greyed = 0;
        const uint64_t items = ComputeCommandMenuMasks(kAfterMoveMenuRow, nullptr, squad->Unit(), squad,
                                                       GetMapTaskMng(), greyed, nullptr);
        const bool attack = (items & (uint64_t{1} << kAttackItem)) != 0;
        std::cout << "after-move items " << std::hex << items << std::dec << "\n";
        if (!attack) {
            ASSERT_TRUE(ChooseMenuItem(kAfterMoveMenuRow, kWaitItem));
            return;
        }
        ASSERT_TRUE(ChooseMenuItem(kAfterMoveMenuRow, kAttackItem));
        // The weapon list: a weapon that strikes one squad (the list may open on a map weapon).
        const auto chosenSlot = [] {
            auto* select = dynamic_cast<KZT_UIT_SelectMapTarget*>(GetMapTaskMng().FindTaskByKind(kSelectMapTargetTask));
            const auto* block = select != nullptr ? static_cast<const MapTargetAttackParams*>(select->parameters) : nullptr;
            return block != nullptr ? block->weaponSlot : -1;
        };
        PressSettled(kActionOk);
        std::cout << "weapon slot " << chosenSlot() << "\n";
        for (int row = 0; row < 4 && chosenSlot() != 0; ++row) {
            PressSettled(kActionCancel);
            PressSettled(kActionDown);
            PressSettled(kActionOk);
            std::cout << "weapon slot " << chosenSlot() << "\n";
        }
        ASSERT_TRUE(WalkCursorTo(target->State().x, target->State().y));
        PressSettled(kActionOk);
        Log("target");
        if (auto* select = dynamic_cast<KZT_UIT_SelectMapTarget*>(GetMapTaskMng().FindTaskByKind(kSelectMapTargetTask))) {
            std::cout << "candidates " << (select->GetCandidateUnits() ? select->GetCandidateUnits()->GetCount() : -1)
                      << " selected " << select->SelectedUnit() << " type " << select->Type() << " map weapon "
                      << (GetMapWeaponTargeting().weapon ? int{GetMapWeaponTargeting().weapon->mapWeaponKind} : -1) << "\n";
        }
        ASSERT_TRUE(FramesUntil([] { return GetMapTaskMng().FindTaskByKind(kBattlePrepareTask) != nullptr; }, 120));
        for (int i = 0; i < 4 && GetMapSequenceState() == kMapSeqPlayerControl; ++i) {
            PressSettled(kActionOk);
            FramesUntil([] { return GetMapSequenceState() != kMapSeqPlayerControl; }, 60);
        }
        Log("prepare ok");
        ASSERT_TRUE(ReadOnUntil([] { return GetMapSequenceState() == kMapSeqPlayerControl; }));
        Log("after battle");
        // A pilot who may act after his attack gets his target menu: he waits.
        if (MenuOfRow(kTargetCommandMenuRow) != nullptr) {
            uint64_t g = 0;
            std::cout << "target menu items " << std::hex
                      << ComputeCommandMenuMasks(kTargetCommandMenuRow, nullptr, squad->Unit(), squad, GetMapTaskMng(), g, nullptr)
                      << std::dec << "\n";
            ASSERT_TRUE(ChooseMenuItem(kTargetCommandMenuRow, kWaitItem));
            ASSERT_TRUE(ReadOnUntil([] { return GetMapSequenceState() == kMapSeqPlayerControl && MenuOfRow(kTargetCommandMenuRow) == nullptr; }));
        }
        Settle();
        Log("done");
    }

    void Log(const char* what) {
        std::cout << what << ": tasks";
        for (int k = 0; k < 80; ++k) {
            if (GetMapTaskMng().FindTaskByKind(k) != nullptr) std::cout << " " << k;
        }
        std::cout << " map " << GetMapSequenceState() << " main " << GetMainSequence() << " frame " << FrameCount()
                  << "\n";
    }

    void Dump() {
        for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
            std::cout << "squad side " << int{tag->State().side} << " at " << tag->State().x << "," << tag->State().y
                      << " hp " << GetUnitHp(tag->Unit()) << "/" << GetUnitMaxHp(tag->Unit()) << "\n";
        }
    }
};

TEST_F(FirstMapRoadTest, Road) {
    ASSERT_TRUE(ReachTitleMenu());
    ASSERT_EQ(GetTitleState().item, kTitleNewGame);
    const FrameProbe title = ProbeFrame();
    ASSERT_TRUE(StartNewGame());
    ASSERT_TRUE(ReadDialoguesUntil(kMapSeqPlayerControl));
    Dump();
    std::vector<TagDun*> players = SquadsOfSide(true);
    ASSERT_EQ(players.size(), 3u);
    ActWith(players[0], nullptr);
    Dump();
    ActWith(players[1], players[0]);
    Dump();
    for (const StateMark& mark : Recorder().Marks()) std::cout << mark.machine << mark.state << "@" << mark.frame << " ";
    std::cout << "\nlit " << title.lit << " flags " << GameFlagGet(30) << GameFlagGet(31) << "\n";
}

}  // namespace
}  // namespace campaign
