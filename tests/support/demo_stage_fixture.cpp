/*
 * Builds the demo stage in a World: the cells are written to bytes, read back through the game's
 * own reader and applied to the grid, then each listed squad is made and marked. The constructor
 * and destructor only switch the map effect layer.
 */
#include "support/demo_stage_fixture.h"

#include "contentkit/map_cell_writer.h"
#include "data/coordinator.h"
#include "data/records/pilot_data.h"
#include "data/squads/tag_dun.h"
#include "map/geometry/map_geometry.h"
#include "map/sequence/map_effect_layer.h"

#include <cstdint>

namespace testsupport {

namespace {

int NoEffect(int, float, float, float, bool) { return -1; }
int NotInUse(int) { return 0; }
void NoStep(int, int) {}
int Idle(int) { return 0; }
int NoneOf(int) { return 0; }
void Silent(int) {}
int NoFrame(int) { return -1; }
// The entries go by position, and four of these stubs share the signature int(int), so a swapped
// pair would still compile.
constexpr MapEffectLayer kSilentLayer = {NoEffect, NotInUse, NoStep, Idle, NoneOf, Silent, NoFrame};

}  // namespace

DemoStage::DemoStage() { SetMapEffectLayer(&kSilentLayer); }

DemoStage::~DemoStage() { SetMapEffectLayer(nullptr); }

bool DemoStage::Place(World& world, std::string& error) {
    const std::vector<uint8_t> bytes = contentkit::WriteMapCellFile(contentkit::DemoStageCells(), error);
    MapCellFileView view;
    if (!ReadMapCellFile(bytes, view)) {
        // The writer's reason is kept at the end of the message, as an empty or bad file shows
        // only here.
        error = "the demo cells do not read back: " + error;
        return false;
    }
    ApplyMapCellFile(view);
    int32_t number = 0;
    for (const contentkit::DemoStageSquad& s : contentkit::DemoStageSquads()) {
        vela::mt::Coordinator* unit = world.MakeUnit(s.robotId, s.pilotId);
        // The number runs on across both sides: a side 0 squad then a side 1 squad get (1, 0) and
        // (5, 1).
        rask::mt::TagDun* tag = unit != nullptr ? world.PutInSquad(unit, s.side == 0 ? 1 : 5, number++) : nullptr;
        if (tag == nullptr) {
            error = "no unit or squad for robot " + std::to_string(s.robotId);
            return false;
        }
        tag->State().side = s.side;
        tag->SetMapXY(s.x, s.y);
        tag->State().onMap = 1;
        tag->State().aiBits = static_cast<uint8_t>(s.computer ? 1 : 0);
        unit->pilot->data->actOrder = s.actOrder;
        squads.push_back(tag);
    }
    return true;
}

}  // namespace testsupport
