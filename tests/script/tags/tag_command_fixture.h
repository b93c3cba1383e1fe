// Squads on a small map for the squad commands' tests, with an event script runner whose frame end plays each
// squad's animation for the frames the test gives (the map phase's part) before clearing it.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/director/group_records.h"
#include "data/records/robot_data.h"
#include "data/records/unit_objects.h"
#include "data/squads/tag_dun.h"
#include "map/command_targets.h"
#include "data/onmap/map_grid.h"
#include "map/map_phase_context.h"
#include "data/lua/event_skip.h"
#include "script/map_action_job.h"
#include "script/mapview/script_runner.h"
#include "data/providers/tag_map_ops.h"
#include "support/world_fixture.h"

namespace tagtest {

// Frames each squad's animation lasts once started (1 when not listed); the frames it has played so far.
inline std::map<const rask::mt::TagDun*, int>& AnimationFrames() {
    static std::map<const rask::mt::TagDun*, int> frames;
    return frames;
}
inline std::map<const rask::mt::TagDun*, int>& PlayedFrames() {
    static std::map<const rask::mt::TagDun*, int> played;
    return played;
}
// The squads the frame end plays.
inline std::vector<rask::mt::TagDun*>& Squads() {
    static std::vector<rask::mt::TagDun*> squads;
    return squads;
}

inline void PlayAnimations() {
    for (rask::mt::TagDun* tag : Squads()) {
        if (tag->State().pendingAction == 0) continue;
        const auto limit = AnimationFrames().find(tag);
        const int frames = limit == AnimationFrames().end() ? 1 : limit->second;
        if (++PlayedFrames()[tag] >= frames) {
            tag->State().pendingAction = 0;
            PlayedFrames()[tag] = 0;
        }
    }
}

class TagCommandTest : public testing::Test {
protected:
    void SetUp() override {
        ClearEventSkip();
        ResetMapPhaseContext();
        ResetMapCellGrid(10, 10);
        ReleaseTagCtrlSlot(kTagCtrlAllSlots);
        WatchTagCtrlSlot(-1);
        GetMapActionJob().Reset();
        AnimationFrames().clear();
        PlayedFrames().clear();
        Squads().clear();
        ASSERT_TRUE(script_.Open());
    }
    void TearDown() override {
        ClearEventSkip();
        GetMapActionJob().Reset();
        ReleaseTagCtrlSlot(kTagCtrlAllSlots);
        WatchTagCtrlSlot(-1);
        Squads().clear();
        ResetMapPhaseContext();
    }
    // A squad in play on the cell, on the ground layer, of the side (the key 5, side finds it).
    rask::mt::TagDun* SquadAt(int16_t x, int16_t y, uint8_t side) {
        vela::mt::Coordinator* unit = world_.MakeUnit(contentkit::kDemoRaiderRobotId, contentkit::kDemoRaiderPilotId);
        ActivateUnitGroup(unit, ActivationRequest{++squads_, 1, 0});
        rask::mt::TagDun* tag = world_.PutInSquad(unit, 1, squads_);
        unit->robot->data->movementCaps = 0b110;
        TagMapState& state = tag->State();
        state.onMap = 1;
        state.x = x;
        state.y = y;
        state.layer = 1;
        state.side = side;
        Squads().push_back(tag);
        RebuildUnitGrid();
        return tag;
    }
    int Run(const std::string& body) { return script_.Run(body); }
    double Global(const char* name) { return script_.Global(name); }

    testsupport::World world_;
    int32_t squads_ = 0;
    mapviewtest::ScriptRunner script_{PlayAnimations};
};

// The kinds of the job's program as the last command left it.
inline std::vector<int32_t> JobProgram() {
    std::vector<int32_t> kinds;
    for (const MapActionStep& step : GetMapActionJob().steps) {
        if (step.kind == kMapStepEnd) break;
        kinds.push_back(step.kind);
    }
    return kinds;
}

// A packed cell as scripts write it.
constexpr int32_t Cell(int32_t x, int32_t y) { return x * 65536 + y; }

}  // namespace tagtest
