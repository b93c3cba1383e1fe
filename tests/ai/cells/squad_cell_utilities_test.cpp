// The cell and squad utilities shared by the data model and the computer players, over a small map grid whose AI
// states the tests mark.
#include "ai/cells/squad_cell_utilities.h"

#include "data/ai/ai_services.h"
#include "data/coordinator.h"
#include "data/records/group_record.h"
#include "data/squads/tag_dun.h"
#include "data/onmap/map_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the cell test, the neighbour and nearest-cell searches, the squad comparison and the
// high-word comparison. The cell cases run on a global 6 x 5 grid with the squad at (2, 2): a test
// marks cells with state 3, calls a search and compares the whole list, order included. Marks add
// up within a test, so a case that needs a fresh grid resets it first. The output lists are reused
// from call to call, which shows whether a search replaces or keeps what they held.
std::vector<MapCellPair> Cells(const MapCellList& list) { return {list.View().begin(), list.View().end()}; }

class SquadCellUtilitiesTest : public testing::Test {
protected:
    void SetUp() override {
        ResetMapCellGrid(6, 5);
        squad.State().x = 2;
        squad.State().y = 2;
    }
    void TearDown() override {
        squad.Clear();
        other.Clear();
        // The grid is global, so it is emptied here rather than left to the next test.
        ResetMapCellGrid(0, 0);
    }
    static void Mark(std::initializer_list<MapCellPair> cells) {
        // State 3 is the one the cell test accepts; cells marked earlier keep their state.
        for (const MapCellPair& c : cells) SetCellState(c.x, c.y, 3);
    }
    rask::mt::TagDun squad;
    rask::mt::TagDun other;
};

TEST_F(SquadCellUtilitiesTest, TheCellTestHoldsForState3InsideTheMapOnly) {
    SetCellState(1, 1, 3);
    SetCellState(2, 1, 2);
    SetCellState(0, 1, 3);  // what (6, 0) would alias in a grid read without a range check
    const struct {
        int32_t x, y;
        bool kind3;
    } cases[] = {{1, 1, true}, {2, 1, false}, {0, 0, false}, {6, 0, false}, {-1, 1, false},
                 {0, -1, false}, {0, 5, false}, {0, 1, true}};
    for (const auto& c : cases) EXPECT_EQ(IsMapCellKind3(c.x, c.y), c.kind3) << c.x << "," << c.y;
}

TEST_F(SquadCellUtilitiesTest, NeighboursInTheirOrderAndAtTheMapsEdge) {
    MapCellList list;
    // A leftover entry: its absence below shows that collecting starts the list afresh.
    list.Add({9, 9});
    CollectNeighbourCells(2, 2, list);
    EXPECT_EQ(Cells(list), (std::vector<MapCellPair>{{1, 2}, {3, 2}, {2, 1}, {2, 3}}));

    // (4, 4) passes the cell test but does not touch (2, 2), so it must stay out of the result.
    Mark({{3, 2}, {2, 3}, {4, 4}});
    EXPECT_TRUE(FilterPassableNeighbours(&squad, list));
    EXPECT_EQ(Cells(list), (std::vector<MapCellPair>{{3, 2}, {2, 3}}));

    // A squad in the corner: two of its neighbours lie off the map; (0, 1) is where (6, 0) lands in an unchecked read.
    squad.State().x = 5;
    squad.State().y = 0;
    // Drops the earlier marks, so that only the two cells set next can pass.
    ResetMapCellGrid(6, 5);
    Mark({{0, 1}, {4, 0}});
    EXPECT_TRUE(FilterPassableNeighbours(&squad, list));
    EXPECT_EQ(Cells(list), (std::vector<MapCellPair>{{4, 0}}));
    ResetMapCellGrid(6, 5);
    EXPECT_FALSE(FilterPassableNeighbours(&squad, list));
    // A search that finds nothing empties the list, so (4, 0) from the call before is gone.
    EXPECT_EQ(list.count, 0);
    EXPECT_FALSE(FilterPassableNeighbours(nullptr, list));
}

TEST_F(SquadCellUtilitiesTest, NearestCells) {
    MapCellList out;
    out.Add({9, 9});
    EXPECT_FALSE(FindNearestCells(&squad, {}, out));
    EXPECT_EQ(Cells(out), (std::vector<MapCellPair>{{9, 9}})) << "no candidates: unchanged";

    const std::vector<MapCellPair> one = {{0, 4}};  // fails the cell test
    EXPECT_TRUE(FindNearestCells(&squad, one, out));
    EXPECT_EQ(Cells(out), one) << "a single candidate is taken unchecked";

    // Distances 3, 1, 1 and a nearer cell that fails the test.
    Mark({{5, 2}, {2, 3}, {1, 2}});
    const std::vector<MapCellPair> candidates = {{5, 2}, {2, 3}, {3, 2}, {1, 2}};
    // (3, 2) is as near as the two winners but unmarked, so it drops out; equal distances are all
    // kept.
    EXPECT_TRUE(FindNearestCells(&squad, candidates, out));
    EXPECT_EQ(Cells(out), (std::vector<MapCellPair>{{2, 3}, {1, 2}})) << "the nearest, in candidate order";

    // Two candidates, so the single-candidate shortcut does not apply. Both fail the cell test,
    // and the list is emptied, unlike with no candidates at all.
    const std::vector<MapCellPair> failing = {{3, 2}, {0, 0}};
    EXPECT_FALSE(FindNearestCells(&squad, failing, out));
    EXPECT_EQ(out.count, 0);
}

TEST_F(SquadCellUtilitiesTest, OnlyTheFirst32PassingCandidatesTakePart) {
    // The candidates run down column 10 from y = 10 to y = 41, beyond the fixture's 6 x 5 grid.
    ResetMapCellGrid(64, 64);
    squad.State().x = 0;
    squad.State().y = 0;
    std::vector<MapCellPair> candidates;
    for (int32_t i = 0; i < 32; ++i) candidates.push_back({10, 10 + i});
    candidates.push_back({1, 0});  // the nearest, but the 33rd
    // The 33rd is marked too, so only its place in the list can keep it out.
    for (const MapCellPair& c : candidates) SetCellState(c.x, c.y, 3);
    MapCellList out;
    EXPECT_TRUE(FindNearestCells(&squad, candidates, out));
    EXPECT_EQ(Cells(out), (std::vector<MapCellPair>{{10, 10}}));
}

TEST_F(SquadCellUtilitiesTest, SameTagGroupByBgmPriority) {
    vela::mt::Coordinator a{};
    vela::mt::Coordinator b{};
    RobotGroupRecord ra{};
    RobotGroupRecord rb{};
    ra.bgmPriority = 2;
    rb.bgmPriority = 2;
    a.SetGroupRecord(&ra);
    b.SetGroupRecord(&rb);
    // Neither squad has a unit yet: a squad matches itself even so, while two different empty
    // squads do not match.
    EXPECT_TRUE(IsSameTagGroup(&squad, &squad)) << "the same squad";
    EXPECT_FALSE(IsSameTagGroup(&squad, &other)) << "no units";
    ASSERT_TRUE(squad.AddUnit(&a));
    ASSERT_TRUE(other.AddUnit(&b));
    EXPECT_TRUE(IsSameTagGroup(&squad, &other));
    // Changed in the record alone, without setting it on the unit again: the comparison reads the
    // record as it stands at each call.
    rb.bgmPriority = 3;
    EXPECT_FALSE(IsSameTagGroup(&squad, &other));
    b.ClearGroupRecord();
    EXPECT_FALSE(IsSameTagGroup(&squad, &other)) << "no record";
    EXPECT_FALSE(IsSameTagGroup(&squad, nullptr));
}

TEST(SquadCellUtilities, SameHighWord) {
    // The number is compared with the upper 16 bits: 0x00050001 and 0x0005FFFF both match 5,
    // whatever the lower half holds. 0xFFFF0000 is negative as a signed value, yet must match
    // 0xFFFF.
    const struct {
        int32_t value;
        uint32_t number;
        bool same;
    } cases[] = {{0x00050001, 5, true},
                 {0x00050001, 1, false},
                 {0x0005FFFF, 5, true},
                 {static_cast<int32_t>(0xFFFF0000u), 0xFFFF, true},
                 {0, 0, true},
                 {0x00010000, 0x10001, true}};  // 0x10001 x 65536 wraps to 0x00010000
    for (const auto& c : cases) EXPECT_EQ(IsSameHighWord(c.value, c.number), c.same) << std::hex << c.value;
}

}  // namespace
