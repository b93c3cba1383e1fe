// The top scene's header over the demo skin with the demo's English texts, on the recording context: the ace's name,
// and the no-pilot text of an ace whose pilot has no runtime data.
#include "intermission/topmenu/top_panes.h"
#include "intermission/topmenu/top_scene.h"

#include "data/coordinator.h"
#include "data/records/pilot_data.h"
#include "data/records/unit_objects.h"
#include "support/demo_draw_fixture.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class TopHeaderDemoDrawTest : public testsupport::DemoSkinDrawTest {
protected:
    void SetUp() override {
        DemoSkinDrawTest::SetUp();
        world.emplace();
        ImTopScene::ResetAll();
        BuildImTopPaneTables();
    }
    void TearDown() override {
        ImTopScene::ResetAll();
        world.reset();
        DemoSkinDrawTest::TearDown();
    }
    // The top scene's layout drawn once with its panes: the text drawn.
    std::string Draw() {
        recorder.Clear();
        DrawParam param;
        InitDrawParam(param);
        GetSystemSkin()->DrawPartByName("KZFK_InterMission_TOP", &param, ImTopMenuPanes());
        return Text();
    }

    std::optional<testsupport::World> world;
};

// The ace's name comes from its pilot's data; a pilot object without runtime data reads "BTKW_DISPNAME_NOPILOT"; no ace
// shows neither.
TEST_F(TopHeaderDemoDrawTest, TheAcesNameOrTheNoPilotTextWithoutPilotData) {
    const testsupport::DemoCrew& crew = testsupport::kDemoCrews[0];
    vela::mt::Coordinator* unit = world->MakeUnit(crew.robotId, crew.pilotId);
    ASSERT_NE(unit, nullptr);
    const char* noPilotText = GetSysTextLine("BTKW_DISPNAME_NOPILOT", 0);
    ASSERT_NE(noPilotText, nullptr);
    const std::string noPilot = noPilotText;

    ImTopScene::State().ace = {unit->pilot, unit->robot};
    std::string drawn = Draw();
    EXPECT_NE(drawn.find(crew.pilot), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find(noPilot), std::string::npos) << drawn;

    PilotObject withoutData{unit->pilot->definition, nullptr};
    ImTopScene::State().ace = {&withoutData, unit->robot};
    drawn = Draw();
    EXPECT_NE(drawn.find(noPilot), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find(crew.pilot), std::string::npos) << drawn;

    ImTopScene::State().ace = {};
    drawn = Draw();
    EXPECT_EQ(drawn.find(noPilot), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find(crew.pilot), std::string::npos) << drawn;
}

}  // namespace
