// The demo stage on the demo world: its cells loaded into the grid, its squads of the demo roster placed, and the
// phases played through with a computer that neither moves nor attacks.
#include <gtest/gtest.h>

#include <vector>

#include "app/progress/game_progress.h"
#include "contentkit/map_cell_writer.h"
#include "data/coordinator.h"
#include "data/records/pilot_data.h"
#include "data/squads/tag_dun.h"
#include "map/command_targets.h"
#include "map/geometry/map_geometry.h"
#include "map/map_loop.h"
#include "map/map_phase.h"
#include "map/map_phase_context.h"
#include "map/sequence/map_effect_layer.h"
#include "map/sequence/map_sequence.h"
#include "support/world_fixture.h"

namespace {

int NoEffect(int, float, float, float, bool) { return -1; }
int NotInUse(int) { return 0; }
void NoStep(int, int) {}
int Idle(int) { return 0; }
int NoneOf(int) { return 0; }
void Silent(int) {}
int NoFrame(int) { return -1; }
constexpr MapEffectLayer kSilentLayer = {NoEffect, NotInUse, NoStep, Idle, NoneOf, Silent, NoFrame};

class DemoStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMapPhaseContext();
        SetMapEffectLayer(&kSilentLayer);
        GetGameProgress() = GameProgress{};
        std::string error;
        const std::vector<uint8_t> bytes = contentkit::WriteMapCellFile(contentkit::DemoStageCells(), error);
        MapCellFileView view;
        ASSERT_TRUE(ReadMapCellFile(bytes, view)) << error;
        ApplyMapCellFile(view);
        int32_t number = 0;
        for (const contentkit::DemoStageSquad& s : contentkit::DemoStageSquads()) {
            vela::mt::Coordinator* unit = world.MakeUnit(s.robotId, s.pilotId);
            ASSERT_NE(unit, nullptr) << std::hex << s.robotId;
            rask::mt::TagDun* tag = world.PutInSquad(unit, s.side == 0 ? 1 : 5, number++);
            ASSERT_NE(tag, nullptr);
            tag->State().side = s.side;
            tag->SetMapXY(s.x, s.y);
            tag->State().onMap = 1;
            tag->State().aiBits = static_cast<uint8_t>(s.computer ? 1 : 0);
            unit->pilot->data->actOrder = s.actOrder;
            squads.push_back(tag);
        }
    }
    void TearDown() override {
        SetMapEffectLayer(nullptr);
        ResetMapPhaseContext();
    }

    testsupport::World world;
    std::vector<rask::mt::TagDun*> squads;
};

TEST_F(DemoStageTest, ThePhasesRunThroughTheDemoSquadsInTheirOrder) {
    EXPECT_EQ(GetMapCellTerrainClass(3, 5), 1);
    EXPECT_TRUE(MapHasMixedTerrain());
    SetMapSequenceState(0, 64);
    std::vector<rask::mt::TagDun*> acted;
    for (int frame = 0; frame < 2000 && GetGameProgress().stageTurn == 0; ++frame) {
        if (GetMapSequenceState() == kMapSeqPlayerControl) EndPlayerPhase();
        MapLoop(1.0 / 60);
        rask::mt::TagDun* acting = GetMapSequenceContext().actingTag;
        if (GetMapSequenceState() == 31 && (acted.empty() || acted.back() != acting)) acted.push_back(acting);
    }
    // The friendly squad in the ally phase, then the enemies by their pilots' order: 10, 20, 30.
    EXPECT_EQ(acted, (std::vector<rask::mt::TagDun*>{squads[2], squads[4], squads[5], squads[3]}));
    EXPECT_EQ(GetGameProgress().stageTurn, 1);
    EXPECT_EQ(GetMapSequenceContext().actingSide, 0);
}

}  // namespace
