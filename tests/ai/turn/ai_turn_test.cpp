// The AI facade over units built by hand: the phase, a unit's thinking step by step as the map phase's squad
// wrapper runs it, and the creation and deletion of the AI objects.
#include "ai/turn/ai_result_manager.h"
#include "data/ai/ai_save_data_manager.h"
#include "ai/turn/ai_thinker.h"
#include "ai/turn/ai_turn.h"
#include "data/ai/ai_bridge.h"
#include "data/ai/ai_by_lua.h"
#include "data/ai/ai_data.h"
#include "data/ai/coordinator_for_ai.h"
#include "data/ai/ai_unit_list.h"
#include "dialogue/name_replace.h"
#include "map/movement/move_range.h"

#include "ai/ai_units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

using aitest::AiUnits;
using vela::mt::Coordinator;

bool FailToCreate() { return false; }

class AiTurnTest : public testing::Test {
protected:
    // The cases count the AI's objects: none may be left by an earlier case's phase (the demo map's keep theirs).
    void SetUp() override { AiDestroyAll(); }
    void TearDown() override { AiDestroyAll(); }

    AiUnits units_;
};

TEST_F(AiTurnTest, ANegativeValueBeginsNoPhaseAndAStepWhileNotReadyFinishes) {
    EXPECT_FALSE(AiBeginPhase(-1));
    EXPECT_EQ(CAi::Instance(), nullptr);

    ASSERT_TRUE(AiBeginPhase(0));
    EXPECT_FALSE(AiBeginPhase(-1));  // the ready flag keeps its value
    EXPECT_TRUE(IsAiReady());
    AiEndPhase();

    // A phase whose objects cannot all be made: every step finishes and changes nothing.
    std::vector<AiObjectEntry> entries(AiObjects().begin(), AiObjects().end());
    entries[1].create = FailToCreate;
    EXPECT_FALSE(AiBeginPhaseFrom(0, entries));
    EXPECT_FALSE(IsAiReady());
    Coordinator* unit = units_.Unit(1, 1);
    GetAiWork().currentUnit = unit;
    unit->group->aiCounter = 4;
    EXPECT_EQ(AiStep(), 2u);
    EXPECT_EQ(unit->group->aiCounter, 4);
    EXPECT_EQ(unit->group->lastThinkCells[0], 0);
}

TEST_F(AiTurnTest, CreationFailsAtARequiredObjectAndNotAtAnOptionalOne) {
    const std::span<const AiObjectEntry> objects = AiObjects();
    ASSERT_EQ(objects.size(), 19u);
    const bool required[19] = {true, true, true, true, false, false, true, true, true, true,
                               true, true, true, true, false, true, true, true, true};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        std::vector<AiObjectEntry> entries(objects.begin(), objects.end());
        entries[i].create = FailToCreate;
        EXPECT_EQ(AiCreateFrom(entries), !required[i]) << objects[i].name;
        // The name-macro table comes last: made only when nothing required failed before it.
        EXPECT_EQ(CNameReplace::Instance() != nullptr, !required[i] && i != 18) << objects[i].name;
        AiDestroyAll();
        EXPECT_EQ(CAi::Instance(), nullptr);
        EXPECT_EQ(CNameReplace::Instance(), nullptr);
    }
}

TEST_F(AiTurnTest, ASquadWithoutUnitsOrAUnitWithoutCandidatesDoesNotThink) {
    ASSERT_TRUE(AiBeginPhase(0));
    rask::mt::TagDun empty;
    mt::CoordinatorForAi view(&empty);
    EXPECT_FALSE(AiThinkUnit(&view, false));
    EXPECT_FALSE(AiThinkUnit(nullptr, false));

    // A unit alone on the map: nothing to think about, idle, and its steps finish without counting a turn.
    Coordinator* unit = units_.Unit(2, 2);
    unit->owner->State().mirrored142 = 6;  // the think count the view copies into the unit's record
    view.SetSquad(unit->owner);
    EXPECT_FALSE(AiThinkUnit(&view, false));
    EXPECT_EQ(CAi::Instance()->state, CAi::kIdle);
    EXPECT_EQ(AiStep(), 2u);
    EXPECT_EQ(unit->group->aiCounter, 6);
}

TEST_F(AiTurnTest, AUnitMovesThenAttacksAndStandsOnItsStartCellBetweenSteps) {
    Coordinator* unit = units_.Unit(2, 2);
    WeaponRecord* weapon = units_.Weapon(unit, 0, 2);
    weapon->attributes = 0x20;  // usable after moving
    Coordinator* target = units_.Unit(8, 2, aitest::kTargetSide);
    // Land from (2, 2) to (6, 2): of the cells it reaches, (6, 2) lies at the weapon's range from the target.
    aitest::AiUnits::FloodMap();
    for (int32_t x = 2; x <= 6; ++x) aitest::AiUnits::Pave(x, 2);
    aitest::AiUnits::Walks(unit, 10);
    rask::mt::TagDun* squad = unit->owner;
    // The built-in record's turn gate has opened for this unit (the squad's AI flag word 0, bit 0), and it reaches
    // more than one cell: it may move.
    squad->State().mirrored128[0] = 1;
    unit->group->aiValue0 = 1;

    mt::AiStartThinkForSquad(squad, 0);
    ASSERT_EQ(CAi::Instance()->state, CAi::kThinking);
    // Steps 1 and 2: the record's map-weapon routines find no map weapon; nothing is decided.
    for (int step = 1; step <= 2; ++step) {
        EXPECT_EQ(mt::AiStepSquad(squad), 0) << step;
        EXPECT_EQ(mt::GetAiBridgeState().moveDecided, 0) << step;
    }
    // Step 3: the target is out of reach; the unit moves toward it. The wrapper puts it back on its start cell.
    EXPECT_EQ(mt::AiStepSquad(squad), 0);
    const mt::AiBridgeState& outcome = mt::GetAiBridgeState();
    EXPECT_EQ(outcome.moveDecided, 1);
    EXPECT_EQ(outcome.moveX, 6);
    EXPECT_EQ(outcome.moveY, 2);
    EXPECT_EQ(unit->group->cellX, 2);
    EXPECT_EQ(squad->State().x, 2);
    // The range the map sequence then shows is the one the thinking searched: the paved cells past the start.
    std::vector<std::pair<int16_t, int16_t>> shown;
    for (const MoveRangeListCell& cell : GetStoredMoveCells()) shown.emplace_back(cell.x, cell.y);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::pair<int16_t, int16_t>>{{3, 2}, {4, 2}, {5, 2}, {6, 2}}));

    // Step 4: standing on the destination for the step, the unit reaches the target and attacks it.
    EXPECT_EQ(mt::AiStepSquad(squad), 0);
    EXPECT_EQ(mt::GetAiDecision().targetSquad, target->owner);
    EXPECT_EQ(mt::GetAiDecision().weaponSlotId, 0);
    EXPECT_EQ(outcome.moveCompanion, 1);  // attack decided
    EXPECT_EQ(CAi::Instance()->attackTarget, target);
    EXPECT_EQ(unit->group->cellX, 2);
    EXPECT_EQ(squad->State().x, 2);

    // Step 5: nothing is left to think; the turn is counted with its start and goal cells.
    EXPECT_EQ(mt::AiStepSquad(squad), 1);
    EXPECT_EQ(unit->group->cellX, 2);
    EXPECT_EQ(unit->group->aiCounter, 1);
    const int8_t cells[4] = {2, 2, 8, 2};  // from its start cell, toward the target's
    for (int i = 0; i < 4; ++i) EXPECT_EQ(unit->group->lastThinkCells[i], cells[i]) << i;
    mt::AiEndThink();
    EXPECT_EQ(CAi::Instance(), nullptr);
}

TEST_F(AiTurnTest, ShutdownLeavesNoAiObject) {
    ASSERT_TRUE(AiBeginPhase(0));
    GetCAiResponse();
    rask::mt::AI_Data::GetLuaState();
    AiShutdown();
    EXPECT_EQ(CAi::Instance(), nullptr);
    EXPECT_EQ(CAiThinker::Instance(), nullptr);
    EXPECT_EQ(CAiResultManager::Instance(), nullptr);
    EXPECT_EQ(CAiSrcDataManager::Instance(), nullptr);
    EXPECT_EQ(CAiSaveDataManager::Instance(), nullptr);
    EXPECT_EQ(CBattleRes::Instance(), nullptr);
    EXPECT_EQ(GetAiResponse(), nullptr);
    EXPECT_EQ(CNameReplace::Instance(), nullptr);
}

}  // namespace
