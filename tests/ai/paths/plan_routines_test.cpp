// The plan routines of a think record's orders over maps drawn as pictures (ai_path_map.h): joining a partner
// squad, attacking a fixed target, and following cell, edge and escort orders, up to a whole unit's thinking on an
// order that points past the map.
#include "ai/turn/ai_result_manager.h"
#include "ai/turn/ai_routines.h"
#include "ai/records/ai_src_data_manager.h"
#include "ai/turn/ai_thinker.h"
#include "ai/turn/ai_turn.h"
#include "ai/paths/plan_routines.h"
#include "data/ai/ai_think_data.h"
#include "data/ai/ai_unit_list.h"
#include "data/ai/coordinator_for_ai.h"
#include "data/roster/unit_servicer.h"
#include "platform/os/random.h"

#include "ai_path_map.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace {

using aitest::PathMap;
using vela::mt::CListUnit;
using vela::mt::Coordinator;

constexpr uint16_t kUnset = 0xFFFF;

class PlanRoutinesTest : public testing::Test {
protected:
    PlanRoutinesTest() {
        AiBeginPhase(0);
        record_.values[0] = record_.values[1] = 0xFFFFFFFFu;
        for (uint16_t& value : record_.shorts) value = kUnset;
        record_.bytes[rask::mt::AiThinkData::kTurnGate] = 1;
        record_.bytes[rask::mt::AiThinkData::kClassRule] = 125;
        CAiSrcDataManager::Instance()->SelectRecord(&record_);
    }

    // A move order: the kind (or the target cell's x), the y, and the area.
    void Order(int32_t kind, int32_t y, int32_t x1 = -1, int32_t y1 = -1, int32_t x2 = -1, int32_t y2 = -1) {
        const int32_t values[6] = {kind, y, x1, y1, x2, y2};
        for (int i = 0; i < 6; ++i) record_.shorts[i] = static_cast<uint16_t>(values[i]);
    }
    static uint32_t PilotId(Coordinator* unit) { return static_cast<uint32_t>(Coordinator::GetPilotId(unit)); }
    static std::vector<std::string> Open(int32_t width, int32_t height) {
        return std::vector<std::string>(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
    }

    PathMap map_;
    rask::mt::AiThinkData record_;
    CListUnit candidates_;
};

// No squad can be joined in the game: a record that seeks a partner among squads of its side finds none, joins
// none and goes on with its plan.
TEST_F(PlanRoutinesTest, APartnerSearchFindsNoSquadToJoin) {
    std::vector<std::string> picture = Open(8, 8);
    picture[2][2] = 'U';
    picture[2][3] = '+';
    Coordinator* unit = map_.Draw(picture);
    map_.units.Unit(5, 5, aitest::kAiSide, 300, 1000);
    map_.units.Unit(2, 3, aitest::kAiSide, 300, 900);
    mt::CoordinatorForAi view(unit);
    GetAiWork().squadView = &view;
    record_.first = kThinkSeekPartner;

    EXPECT_EQ(PlanSeekPartnerSquad(&candidates_), kRoutineDone);
    EXPECT_EQ(GetAiWork().partnerView, nullptr);
    EXPECT_EQ(PlanJoinPartnerSquad(&candidates_), kRoutineDone);
    EXPECT_EQ(PlanEndIfPartnerChosen(&candidates_), kRoutineDone);
}

TEST_F(PlanRoutinesTest, AFixedTargetIsTheOnlyCandidateUnlessItsSquadStandsInState3) {
    std::vector<std::string> picture = Open(8, 8);
    picture[1][1] = 'U';
    map_.Draw(picture);
    Coordinator* target = map_.units.Unit(5, 5, aitest::kTargetSide);
    map_.units.Unit(6, 6, aitest::kTargetSide);
    record_.values[1] = PilotId(target);
    SetAiWorkFlag(kAiPlanActed, true);
    EXPECT_EQ(PlanAttackFixedTarget(&candidates_), kRoutineAttackIfPossible);
    EXPECT_EQ(candidates_.GetCount(), 1);
    EXPECT_EQ(candidates_.GetUnit(0), target);
    EXPECT_FALSE(HasAiWorkFlag(kAiPlanActed));

    target->owner->State().layer = 3;
    candidates_.Clear();
    EXPECT_EQ(PlanAttackFixedTarget(&candidates_), kRoutineDone);
    EXPECT_EQ(candidates_.GetCount(), 0);
    // After it: no move decided, and without the carry-on flag the routines finish.
    EXPECT_EQ(PlanAttackAfterMove(&candidates_), kRoutineFinish);
    record_.first = kThinkCarryOnAfterOrders;
    EXPECT_EQ(PlanHoldOrFinish(&candidates_), kRoutineNotApplicable);
}

TEST_F(PlanRoutinesTest, AFreeOrderedCellIsTheGoalAndAnOccupiedOneIsSubstituted) {
    std::vector<std::string> picture = Open(10, 10);
    picture[1][1] = 'U';
    picture[1][2] = '+';
    picture[2][1] = '+';
    map_.Draw(picture);
    Order(7, 6);
    ASSERT_EQ(PlanCheckMoveOrder(&candidates_), kRoutineDone);
    EXPECT_TRUE(HasAiWorkFlag(kAiOrderActive));
    SetAiWorkFlag(kAiGoalSubstitute, true);
    EXPECT_EQ(PlanMoveToCell(&candidates_), kRoutineDone);
    EXPECT_EQ(GetAiWork().goalX, 7);
    EXPECT_EQ(GetAiWork().goalY, 6);
    EXPECT_FALSE(HasAiWorkFlag(kAiGoalSubstitute));

    // A hostile unit on the cell: it blocks the way, and the goal is the free cell before it on the unit's side.
    Coordinator* hostile = map_.units.Unit(7, 6, aitest::kTargetSide);
    picture[6][7] = 'x';
    map_.Draw(picture);
    EXPECT_EQ(PlanMoveToCell(&candidates_), kRoutineDone);
    EXPECT_EQ(GetAiWork().blockingUnit, hostile);
    EXPECT_EQ(GetAiWork().goalX, 6);  // (6, 6) and (7, 5) lie ten steps from the unit; (6, 6) is the more diagonal
    EXPECT_EQ(GetAiWork().goalY, 6);
    EXPECT_TRUE(HasAiWorkFlag(kAiGoalSubstitute));
}

TEST_F(PlanRoutinesTest, AnEdgeOrderAimsAtTheNamedEdge) {
    std::vector<std::string> picture = Open(10, 20);
    picture[5][4] = 'U';
    picture[6][4] = '+';
    picture[5][3] = '+';
    map_.Draw(picture);
    const struct {
        int32_t kind, x, y;
    } cases[] = {{103, 4, 19}, {101, 4, 0}, {102, 9, 5}, {104, 0, 5}};
    for (const auto& c : cases) {
        Order(c.kind, -1);
        ASSERT_EQ(PlanCheckMoveOrder(&candidates_), kRoutineDone) << c.kind;
        EXPECT_EQ(PlanExitByEdge(&candidates_), kRoutineDone) << c.kind;
        EXPECT_EQ(GetAiWork().goalX, c.x) << c.kind;
        EXPECT_EQ(GetAiWork().goalY, c.y) << c.kind;
    }
    // A reachable edge cell is preferred to a nearer free one.
    picture[19][6] = '+';
    map_.Draw(picture);
    Order(103, -1);
    ASSERT_EQ(PlanCheckMoveOrder(&candidates_), kRoutineDone);
    EXPECT_EQ(PlanExitByEdge(&candidates_), kRoutineDone);
    EXPECT_EQ(GetAiWork().goalX, 6);
}

TEST_F(PlanRoutinesTest, AnEscortOrderWithTheEscortAdjacentAndNoFreeCellFinishes) {
    std::vector<std::string> picture = Open(8, 8);
    picture[3][2] = 'U';
    picture[3][1] = '+';
    picture[3][0] = '+';
    map_.Draw(picture);
    Coordinator* escort = map_.units.Unit(3, 3);
    record_.values[0] = PilotId(escort);
    Order(kOrderApproachEscort, -1);
    ASSERT_EQ(PlanCheckMoveOrder(&candidates_), kRoutineDone);
    EXPECT_EQ(PlanApproachUnit(&candidates_), kRoutineNotApplicable);
    EXPECT_EQ(GetAiWork().escortUnit, escort);
    EXPECT_TRUE(HasAiWorkFlag(kAiOrderFinished));
    EXPECT_FALSE(HasAiWorkFlag(kAiOrderActive));

    // Farther off, the goal is the free cell beside the escort nearest the unit.
    ResetAiWork();
    GetAiWork().currentUnit = map_.units.Unit(0, 7);
    SetAiWorkFlag(kAiOrderActive, true);
    EXPECT_EQ(PlanApproachUnit(&candidates_), kRoutineDone);
    EXPECT_EQ(GetAiWork().goalX, 3);
    EXPECT_EQ(GetAiWork().goalY, 4);
    EXPECT_FALSE(HasAiWorkFlag(kAiOrderFinished));
}

TEST_F(PlanRoutinesTest, AStepTowardABlockedCellArmsOrderTargetingAndTheCellModeNamesTheHostile) {
    // The ordered cell (6, 1) holds a hostile unit: the goal becomes (5, 1) before it, the step the reachable cell of
    // the row nearest that goal, and the hostile on the ordered cell arms cell and area targeting.
    map_.Draw({".........", "U+++..x..", "........."});
    Coordinator* hostile = map_.units.Unit(6, 1, aitest::kTargetSide);
    Order(6, 1);
    ASSERT_EQ(PlanCheckMoveOrder(&candidates_), kRoutineDone);
    ASSERT_EQ(PlanMoveToCell(&candidates_), kRoutineDone);
    EXPECT_EQ(GetAiWork().goalX, 5);
    EXPECT_EQ(GetAiWork().blockingUnit, hostile);
    EXPECT_EQ(PlanChooseStep(&candidates_), kRoutineDone);  // no weapon against the blocking unit: on to the step
    EXPECT_EQ(GetAiWork().stepX, 3);
    EXPECT_EQ(GetAiWork().stepY, 1);
    EXPECT_TRUE(HasAiWorkFlag(kAiOrderTargetingArmed));
    EXPECT_TRUE(HasAiWorkFlag(kAiOrderByCell));
    EXPECT_TRUE(HasAiWorkFlag(kAiOrderByArea));

    // On the way: no weapon against the blocking unit (forgotten), then the cell mode makes the hostile the only
    // candidate, still without a weapon: try again.
    EXPECT_EQ(PlanAttackOnTheWay(&candidates_), kRoutineAgain);
    EXPECT_EQ(GetAiWork().blockingUnit, nullptr);
    EXPECT_EQ(candidates_.GetCount(), 1);
    EXPECT_EQ(candidates_.GetUnit(0), hostile);
    EXPECT_FALSE(HasAiWorkFlag(kAiOrderByCell));
    EXPECT_TRUE(HasAiWorkFlag(kAiOrderByArea));  // not tried: the cell mode worked
}

TEST_F(PlanRoutinesTest, WalkOrderPathKeepsFourPathCellsOrStepsWhenEnclosed) {
    map_.Draw({"U+++.....", "++......."});
    // Move cells by distance from (5, 0): (3, 0) 2, (2, 0) 3, (1, 0) 4, (1, 1) 5, (0, 1) 6.
    EXPECT_EQ(WalkOrderPath(0, 0, 5, 0, false, false), 1);
    const std::pair<int32_t, int32_t> expected[] = {{3, 0}, {2, 0}, {1, 0}, {1, 1}};
    for (const auto& cell : expected) {
        int32_t x = -1;
        int32_t y = -1;
        ASSERT_EQ(PopPathCell(x, y), 1);
        EXPECT_EQ((std::pair<int32_t, int32_t>{x, y}), cell);
    }
    EXPECT_EQ(GetAiWork().stepX, -1);

    // Enclosed: the nearest move cell is the step at once, and nothing is armed without the carry-on flag.
    EXPECT_EQ(WalkOrderPath(0, 0, 5, 0, true, false), 1);
    EXPECT_EQ(GetAiWork().stepX, 3);
    EXPECT_EQ(GetAiWork().stepY, 0);
    EXPECT_FALSE(HasAiWorkFlag(kAiOrderTargetingArmed));
}

TEST_F(PlanRoutinesTest, CommitMoveTriesThePathCellsOneByOneThenEnds) {
    // The goal is walled in: no path cell approaches it, and without move cells no fallback counts.
    map_.Draw({"........", "........", ".....###", ".....#.#", ".....###", "........"});
    GetAiWork().currentUnit = map_.units.Unit(0, 0);
    GetAiWork().goalX = 6;
    GetAiWork().goalY = 3;
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{3, 1}, std::pair{4, 1}}) {
        ASSERT_TRUE(AddPathCell(x, y));
    }
    EXPECT_EQ(PlanCommitMove(&candidates_), kRoutineAgain);
    EXPECT_EQ(PlanCommitMove(&candidates_), kRoutineAgain);
    EXPECT_EQ(PlanCommitMove(&candidates_), kRoutineAgain);
    EXPECT_EQ(PlanCommitMove(&candidates_), kRoutineFinish);
    EXPECT_TRUE(HasAiWorkFlag(kAiOrderFinished));
    EXPECT_EQ(GetAiWork().stepX, -1);

    // A path cell from which the reachable goal is approached makes the goal the step.
    map_.Draw({"........", "........", "........", "........"});
    GetAiWork().currentUnit = map_.units.Unit(0, 0);
    GetAiWork().goalX = 6;
    GetAiWork().goalY = 3;
    SetCellState(6, 3, 3);
    ASSERT_TRUE(AddPathCell(2, 2));
    EXPECT_EQ(PlanCommitMove(&candidates_), kRoutineMoveNow);
    EXPECT_EQ(GetAiWork().stepX, 6);
    EXPECT_EQ(GetAiWork().stepY, 3);
}

TEST_F(PlanRoutinesTest, AnOrderPastTheMapStillEndsTheUnitsTurn) {
    // An order cell and area from the scenario that lie past the map's right and bottom edges.
    std::vector<std::string> picture = Open(16, 16);
    picture[3][3] = 'U';
    picture[3][4] = '+';
    picture[4][3] = '+';
    picture[15][15] = '+';
    map_.Draw(picture);
    map_.units.Unit(10, 10, aitest::kTargetSide);
    for (const auto& [x1, y1, x2, y2] : {std::tuple{-1, -1, -1, -1}, std::tuple{12, 12, 40, 40}}) {
        Order(40, 3, x1, y1, x2, y2);
        CAiThinker* thinker = CAiThinker::Instance();
        ResetAiWork();
        GetAiWork().currentUnit = UnitAt(3, 3);
        thinker->Reset();
        int32_t code = 1;
        for (int step = 0; step < 200 && code == 1; ++step) code = thinker->Think(&candidates_);
        EXPECT_TRUE(code == 2 || code == 8) << code << " with area " << x1;
        EXPECT_EQ(GetAiWork().goalX, 40);  // the ordered cell itself: no unit stands there
        if (code == 8) {
            const CAiResultManager* result = CAiResultManager::Instance();
            EXPECT_TRUE(IsOnMap(result->moveX, result->moveY)) << result->moveX << "," << result->moveY;
        }
    }
}

}  // namespace

namespace {

// Turns of three ordered units on a walled map, each thinking with its own record and moved to the cell it decides;
// the move cells of a turn are the free cells within four steps (the movement layer's place).
class OrderedPhase {
public:
    struct Mover {
        Coordinator* unit;
        rask::mt::AiThinkData record;
    };

    OrderedPhase() {
        AiBeginPhase(0);
        // A wall down column 9 from row 3 to row 8, between the units and their goals.
        ResetMapCellGrid(20, 12);
        for (int16_t y = 3; y <= 8; ++y) SetCellMarked(9, y, true);
        escort_ = units_.Unit(15, 9);
        movers_.push_back(Ordered(units_.Unit(2, 8), 14, 3));                       // a target cell
        movers_.push_back(Ordered(units_.Unit(3, 6), 102, -1));                     // leave by the right edge
        movers_.push_back(Ordered(units_.Unit(1, 5), kOrderApproachEscort, -1));    // approach the escort
        movers_.back().record.values[0] = static_cast<uint32_t>(Coordinator::GetPilotId(escort_));
    }
    ~OrderedPhase() { ResetMapCellGrid(16, 16); }

    // Plays the turns; the cells the units stood on after each turn.
    std::vector<std::pair<int32_t, int32_t>> Play(int32_t turns) {
        std::vector<std::pair<int32_t, int32_t>> trail;
        CListUnit candidates;
        for (int32_t turn = 0; turn < turns; ++turn) {
            for (Mover& mover : movers_) {
                ResetAiWork();
                GetAiWork().currentUnit = mover.unit;
                CAiSrcDataManager::Instance()->SelectRecord(&mover.record);
                GiveMoveCells(mover.unit);
                CAiThinker* thinker = CAiThinker::Instance();
                thinker->Reset();
                int32_t code = 1;
                for (int step = 0; step < 100 && code == 1; ++step) code = thinker->Think(&candidates);
                const CAiResultManager* result = CAiResultManager::Instance();
                if (code == 8 && IsOnMap(result->moveX, result->moveY)) {
                    Put(mover.unit, result->moveX, result->moveY);
                }
                trail.emplace_back(vela::mt::GetMapCellX(mover.unit), vela::mt::GetMapCellY(mover.unit));
            }
        }
        return trail;
    }

    const std::vector<Mover>& Movers() const { return movers_; }
    Coordinator* Escort() const { return escort_; }

private:
    static Mover Ordered(Coordinator* unit, int32_t kind, int32_t y) {
        Mover mover{unit, {}};
        mover.record.values[0] = mover.record.values[1] = 0xFFFFFFFFu;
        for (uint16_t& value : mover.record.shorts) value = kUnset;
        mover.record.shorts[0] = static_cast<uint16_t>(kind);
        mover.record.shorts[1] = static_cast<uint16_t>(y);
        mover.record.bytes[rask::mt::AiThinkData::kTurnGate] = 1;
        mover.record.bytes[rask::mt::AiThinkData::kClassRule] = 125;
        return mover;
    }
    static void Put(Coordinator* unit, int32_t x, int32_t y) {
        unit->group->cellX = static_cast<uint16_t>(x);
        unit->group->cellY = static_cast<uint16_t>(y);
        unit->owner->State().x = static_cast<int16_t>(x);
        unit->owner->State().y = static_cast<int16_t>(y);
    }
    // The unit walks four cells over plain land, around the marked cells (walls).
    static void GiveMoveCells(Coordinator* unit) {
        aitest::AiUnits::PaveMap();
        aitest::AiUnits::Walks(unit, 4);
        GetCAiMoveMapManager()->ClearCache();
    }

    aitest::AiUnits units_;
    Coordinator* escort_ = nullptr;
    std::vector<Mover> movers_;
};

TEST(OrderedPhaseTest, EveryOrderReachesItsGoalOverTurnsAndTheRunRepeats) {
    std::vector<std::pair<int32_t, int32_t>> first;
    for (int run = 0; run < 2; ++run) {
        plat::os::GameRandom().Seed(11);
        OrderedPhase phase;
        const std::vector<std::pair<int32_t, int32_t>> trail = phase.Play(8);
        const std::size_t last = trail.size() - phase.Movers().size();
        EXPECT_EQ(trail[last], (std::pair<int32_t, int32_t>{14, 3})) << run;    // on the ordered cell
        EXPECT_EQ(trail[last + 1].first, 19) << run;                              // on the right edge
        const int32_t ex = vela::mt::GetMapCellX(phase.Escort());
        const int32_t ey = vela::mt::GetMapCellY(phase.Escort());
        EXPECT_LE(std::abs(trail[last + 2].first - ex) + std::abs(trail[last + 2].second - ey), 1) << run;  // beside it
        if (run == 0) {
            first = trail;
        } else {
            EXPECT_EQ(trail, first);
        }
    }
}

}  // namespace
