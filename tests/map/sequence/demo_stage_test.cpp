// The demo stage on the demo world: its cells loaded into the grid, its squads of the demo roster placed, and the
// phases played through with a computer that neither moves nor attacks.
#include <gtest/gtest.h>

#include <vector>

#include "app/progress/game_progress.h"
#include "data/squads/tag_dun.h"
#include "map/command_targets.h"
#include "map/geometry/map_geometry.h"
#include "draw2d/providers/map_loop.h"
#include "rules/providers/map_phase.h"
#include "map/map_phase_context.h"
#include "map/sequence/map_sequence.h"
#include "support/demo_stage_fixture.h"

namespace {

class DemoStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMapPhaseContext();
        GetGameProgress() = GameProgress{};
        std::string error;
        ASSERT_TRUE(stage.Place(world, error)) << error;
        squads = stage.squads;
    }
    void TearDown() override { ResetMapPhaseContext(); }

    testsupport::World world;
    testsupport::DemoStage stage;
    std::vector<rask::mt::TagDun*> squads;
};

TEST_F(DemoStageTest, ThePhasesRunThroughTheDemoSquadsInTheirOrder) {
    EXPECT_EQ(GetMapCellTerrainClass(3, 5), 1);
    EXPECT_TRUE(MapHasMixedTerrain());
    SetMapSequenceState(kMapSeqStageStart, kMapSeqKeepContinue);
    std::vector<rask::mt::TagDun*> acted;
    for (int frame = 0; frame < 2000 && GetGameProgress().stageTurn == 0; ++frame) {
        if (GetMapSequenceState() == kMapSeqPlayerControl) EndPlayerPhase();
        MapLoop(1.0 / 60);
        rask::mt::TagDun* acting = GetMapSequenceContext().actingTag;
        if (GetMapSequenceState() == kMapSeqComputerThink && (acted.empty() || acted.back() != acting)) {
            acted.push_back(acting);
        }
    }
    // The friendly squad in the ally phase, then the enemies by their pilots' order: 10, 20, 30.
    EXPECT_EQ(acted, (std::vector<rask::mt::TagDun*>{squads[2], squads[4], squads[5], squads[3]}));
    EXPECT_EQ(GetGameProgress().stageTurn, 1);
    EXPECT_EQ(GetMapSequenceContext().actingSide, 0);
}

}  // namespace
