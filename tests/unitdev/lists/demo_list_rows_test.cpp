// The unit list windows drawn over the demo skin in English and read back as glyphs (the intermission's robot and
// pilot lists, the pilot transfer's, the map's unit, launch and kill lists): each unit's row shows its name (the
// robot's on the robot lists, the pilot's on the pilot lists) in the list's order, one row pitch (the row text's line
// pitch) below the last, with a column page's values beside it; nothing follows the last unit; the pane at the bottom
// names the unit at the cursor. The pilot transfer's side layout shows the robots' rows beside its pilot list and the
// pilot of the robot at the cursor in its top strip.
#include "unitdev/lists/list_openers.h"

#include "data/coordinator.h"
#include "data/progress_display.h"
#include "support/demo_draw_fixture.h"
#include "support/world_fixture.h"
#include "ui/providers/list_rows.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace demo_list_rows_test {

using vela::mt::Coordinator;

// The rows' pitch in the demo skin (normalised).
constexpr float kRowPitch = 60.0f * 2.0f / 1080.0f;
// Draws that bring the list's slide-in to rest.
constexpr int kSlideFrames = 60;

using DemoUnit = testsupport::DemoCrew;
constexpr const DemoUnit (&kUnits)[2] = testsupport::kDemoCrews;

// What a row shows first and what follows it (its level, its first column page's values).
enum class Shows { RobotThenPilot, RobotThenUpgrade, PilotThenRobot, PilotThenLevel };

struct ListCase {
    const char* name;
    void (*open)(CoordinatorListMng*, Coordinator*);
    int (*step)(int32_t*, bool, int32_t*);
    Shows shows;
    const char* title;
    // The label before the cursor unit's name in the bottom pane; none for panes that show no name.
    const char* paneLabel;
    bool paneShowsPilot;
    float rowPitch = kRowPitch;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

void OpenTraining(CoordinatorListMng* units, Coordinator* select) { OpenTrainingPilotList(units, select, false); }
// A list by its layout key on one of the two static windows (the robot window's on the given column page), as the
// transfer opens its pilot list and the map's lists would show their units; stepped without cursor memory.
template <const char* Key, bool PilotWindow, int32_t Page>
void OpenByKey(CoordinatorListMng* units, Coordinator* select) {
    static ListOpenParams params{nullptr, -1, 0, nullptr, nullptr, 0, 0};
    static ListDefinition copy{};
    KZT_UIT_SF_ListWindow* window = PilotWindow ? GetPilotListWindow() : GetRobotListWindow();
    KZT_UIT_SF_ListWindow::OpenWithDefinition(window, &params, &copy, Key, 0, 0, units, select, false);
    if (Page != 0) SetRobotListPageAndSortRow(0, Page, true);
}
template <bool PilotWindow>
int StepWindow(int32_t* index, bool inputOff, int32_t* kind) {
    KZT_UIT_SF_ListWindow* window = PilotWindow ? GetPilotListWindow() : GetRobotListWindow();
    return KZT_UIT_SF_ListWindow::RunModalStep(window, inputOff, kind, -1, index);
}
constexpr char kTransferPilots[] = "KZFK_List_Nosekae2p";
constexpr char kTeamUnits[] = "KZFK_TeamList_UNIT";
constexpr char kLaunch[] = "KZFK_List_Hassin";
constexpr char kKills[] = "KZFK_List_Gekitui";
constexpr char kShotDown[] = "KZFK_List_GekituiHi";
constexpr char kSpiritTargets[] = "KZFK_List_TaishouUNIT";
constexpr char kMapTargets[] = "KZFK_List_TaishouDcom_UNIT";
// The rows' pitch of the map's lists, on the sortie list's rows.
constexpr float kMapRowPitch = 59.0f * 2.0f / 1080.0f;

const ListCase kCases[] = {
    {"robots", OpenRobotList, StepRobotList, Shows::RobotThenPilot, "Robots", "Pilot", true},
    {"upgrade", OpenUpgradeRobotList, StepUpgradeRobotList, Shows::RobotThenUpgrade, "Upgrade a robot", "Pilot",
     true},
    {"equipment", OpenEquipRobotList, StepEquipRobotList, Shows::RobotThenPilot, "Change a robot's equipment",
     nullptr, false},
    {"parts", OpenEnhanceRobotList, StepEnhanceRobotList, Shows::RobotThenPilot, "Fit parts to a robot", nullptr,
     false},
    {"pilots", OpenPilotList, StepPilotList, Shows::PilotThenRobot, "Pilots", "Robot", false},
    {"training", OpenTraining, StepTrainingPilotList, Shows::PilotThenRobot, "Train a pilot", nullptr, false},
    {"transferRobots", OpenTransferRobotList, StepWindow<false>, Shows::RobotThenPilot, "Change pilots", "Pilot",
     true},
    {"transferPilots", OpenByKey<kTransferPilots, true, 0>, StepWindow<true>, Shows::PilotThenLevel, nullptr, "Pilot",
     true},
    // The unit view's and the launch list's second column page: pilot, level, SP and Will.
    {"teamUnits", OpenByKey<kTeamUnits, false, 1>, StepWindow<false>, Shows::RobotThenPilot, "Units", "Pilot", true,
     kMapRowPitch},
    {"launch", OpenByKey<kLaunch, false, 1>, StepWindow<false>, Shows::RobotThenPilot, "Launch", "Pilot", true,
     kMapRowPitch},
    {"kills", OpenByKey<kKills, false, 0>, StepWindow<false>, Shows::RobotThenPilot, "Kills", "Pilot", true,
     kMapRowPitch},
    {"shotDown", OpenByKey<kShotDown, false, 0>, StepWindow<false>, Shows::RobotThenPilot, "Units shot down", "Pilot",
     true, kMapRowPitch},
    // The target lists' panes show the squad at the cursor: these units are in none.
    {"spiritTargets", OpenByKey<kSpiritTargets, false, 1>, StepWindow<false>, Shows::RobotThenPilot, nullptr, nullptr,
     false, kMapRowPitch},
    {"mapTargets", OpenByKey<kMapTargets, false, 1>, StepWindow<false>, Shows::RobotThenPilot, nullptr, nullptr, false,
     kMapRowPitch},
};

class DemoListsTest : public testsupport::DemoSkinDrawTest {
protected:
    void SetUp() override {
        DemoSkinDrawTest::SetUp();
        if (HasFatalFailure()) return;
        SetCursorMemoryOption(0);
        for (KZT_UIT_SF_ListWindow* window : {GetRobotListWindow(), GetPilotListWindow()}) window->units = nullptr;
        world_ = std::make_unique<testsupport::World>();
        for (const DemoUnit& u : kUnits) {
            Coordinator* unit = world_->RegisterRosterUnit(u.robotId, u.pilotId, 0);
            ASSERT_NE(unit, nullptr);
            made_.push_back(unit);
            ASSERT_TRUE(units_.Append(unit));
        }
    }
    void TearDown() override {
        for (KZT_UIT_SF_ListWindow* window : {GetRobotListWindow(), GetPilotListWindow()}) {
            window->Close(0);
            window->units = nullptr;
        }
        ResetIntermissionListWindows();
        units_.Clear();
        world_.reset();
        DemoSkinDrawTest::TearDown();
    }

    // The lines of text of a frame of the list once its slide-in has come to rest.
    std::map<int32_t, std::string> DrawLines(int (*step)(int32_t*, bool, int32_t*)) {
        int32_t index = 0;
        int32_t kind = 0;
        for (int i = 0; i < kSlideFrames; ++i) step(&index, true, &kind);
        recorder.Clear();
        step(&index, true, &kind);
        return testsupport::DrawnAsciiLines(recorder);
    }
    // The demo unit shown at entry i of the list.
    const DemoUnit& Shown(CoordinatorListMng& list, int32_t i) {
        const auto* unit = static_cast<const Coordinator*>(list.GetAt(i));
        for (std::size_t k = 0; k < made_.size(); ++k) {
            if (made_[k] == unit) return kUnits[k];
        }
        ADD_FAILURE() << "entry " << i << " is none of the units made";
        return kUnits[0];
    }

    std::unique_ptr<testsupport::World> world_;
    CoordinatorListMng units_;
    std::vector<Coordinator*> made_;
};

class DemoListRowsTest : public DemoListsTest, public testing::WithParamInterface<ListCase> {};

TEST_P(DemoListRowsTest, EachRowShowsItsUnitsNameAndItsFirstPagesValues) {
    const ListCase& c = GetParam();
    c.open(&units_, nullptr);
    const bool robotRows = c.shows == Shows::RobotThenPilot || c.shows == Shows::RobotThenUpgrade;
    KZT_UIT_SF_ListWindow* window = robotRows ? GetRobotListWindow() : GetPilotListWindow();
    ASSERT_NE(window->units, nullptr);
    ASSERT_EQ(window->units->Count(), 2);
    const std::map<int32_t, std::string> lines = DrawLines(c.step);
    if (c.title != nullptr) {
        EXPECT_NE(testsupport::GlyphLineOf(lines, c.title), INT32_MIN) << "no title " << c.title;
    }

    const int32_t pitch = testsupport::GlyphLineKey(c.rowPitch);
    const DemoUnit& top = Shown(*window->units, 0);
    const int32_t first = testsupport::GlyphLineOf(lines, robotRows ? top.robot : top.pilot);
    ASSERT_NE(first, INT32_MIN) << "no row shows " << (robotRows ? top.robot : top.pilot);
    for (int32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const DemoUnit& unit = Shown(*window->units, i);
        const DemoUnit& other = Shown(*window->units, 1 - i);
        const std::string row = testsupport::GlyphLineNear(lines, first + i * pitch);
        const std::string name = robotRows ? unit.robot : unit.pilot;
        EXPECT_EQ(row.rfind(name, 0), 0u) << "not the row's name first: " << row;
        switch (c.shows) {
        case Shows::RobotThenPilot:
            // The pilot and the level ("1" of a new pilot) on the first column page.
            EXPECT_NE(row.find(std::string(unit.pilot) + "1"), std::string::npos) << row;
            break;
        case Shows::RobotThenUpgrade:
            // The upgrade percent of a robot never upgraded and its weapons' level, with their labels.
            EXPECT_TRUE(row.ends_with("0%Lv0")) << row;
            break;
        case Shows::PilotThenRobot:
            // The pilot's level, then the robot on the first column page.
            EXPECT_TRUE(row.ends_with(std::string("1") + unit.robot)) << row;
            break;
        case Shows::PilotThenLevel:
            EXPECT_EQ(row, std::string(unit.pilot) + "1");
            break;
        }
        EXPECT_EQ(row.find(robotRows ? other.robot : other.pilot), std::string::npos) << row;
    }
    // Nothing in the rest of the page's ten rows.
    EXPECT_EQ(testsupport::GlyphLinesBetween(lines, first + pitch * 3 / 2, first + pitch * 19 / 2), 0)
        << "a row past the last unit";

    // The bottom pane names the unit at the cursor (the first row's).
    if (c.paneLabel != nullptr) {
        const int32_t label = testsupport::GlyphLineOf(lines, c.paneLabel, first + pitch * 19 / 2);
        ASSERT_NE(label, INT32_MIN) << "no pane label below the rows";
        const std::string pane = c.paneShowsPilot ? top.pilot : top.robot;
        EXPECT_NE(testsupport::GlyphLineOf(lines, pane, label + 1), INT32_MIN) << "the pane shows no " << pane;
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, DemoListRowsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ListCase>& info) { return info.param.name; });

// The transfer's side layout over the robot list: the robots' rows on the left, one row pitch apart, and the pilot
// and level of the robot at the cursor in the top strip, above the rows.
TEST_F(DemoListsTest, TheTransferSideLayoutShowsTheRobotsAndThePilotOfTheRobotAtTheCursor) {
    OpenTransferRobotList(&units_, nullptr);
    KZT_UIT_SF_ListWindow* robots = GetRobotListWindow();
    ASSERT_EQ(robots->units->Count(), 2);
    DrawLines(StepWindow<false>);  // the slide-in come to rest
    recorder.Clear();
    DrawParam param;
    InitDrawParam(param);
    param.userData = robots;
    GetSystemSkin()->DrawPartByName("KZFK_List_Nosekae2", &param, kTransferRobotSideCallbacks);
    const std::map<int32_t, std::string> lines = testsupport::DrawnAsciiLines(recorder);

    const DemoUnit& top = Shown(*robots->units, 0);
    const int32_t first = testsupport::GlyphLineOf(lines, top.robot);
    ASSERT_NE(first, INT32_MIN) << "no row shows " << top.robot;
    EXPECT_EQ(testsupport::GlyphLineNear(lines, first), top.robot);
    const int32_t pitch = testsupport::GlyphLineKey(kRowPitch);
    EXPECT_EQ(testsupport::GlyphLineNear(lines, first + pitch), Shown(*robots->units, 1).robot);
    const int32_t pane = testsupport::GlyphLineOf(lines, top.pilot);
    ASSERT_NE(pane, INT32_MIN) << "the strip shows no " << top.pilot;
    EXPECT_LT(pane, first);
    EXPECT_EQ(testsupport::GlyphLineNear(lines, pane), std::string(top.pilot) + "1");
}

// The robot list with a unit that has lost its robot: no robot name for it, but the first column page (the pilot page)
// still shows its pilot and the pilot's level on a row of its own, one row pitch from the other unit's.
TEST_F(DemoListsTest, TheRobotListsPilotPageShowsThePilotOfAUnitWithoutRobot) {
    RobotObject* robot = made_[0]->robot;
    made_[0]->robot = nullptr;
    OpenRobotList(&units_, nullptr);
    const std::map<int32_t, std::string> lines = DrawLines(StepRobotList);
    made_[0]->robot = robot;
    const int32_t withRobot = testsupport::GlyphLineOf(lines, kUnits[1].robot);
    ASSERT_NE(withRobot, INT32_MIN) << "no row shows " << kUnits[1].robot;
    EXPECT_EQ(testsupport::GlyphLineNear(lines, withRobot), std::string(kUnits[1].robot) + kUnits[1].pilot + "1");
    const int32_t pilotOnly = testsupport::GlyphLineOf(lines, kUnits[0].pilot);
    ASSERT_NE(pilotOnly, INT32_MIN) << "the pilot page shows no " << kUnits[0].pilot;
    EXPECT_EQ(testsupport::GlyphLineNear(lines, pilotOnly), std::string(kUnits[0].pilot) + "1") << "pilot and level";
    EXPECT_NEAR(std::abs(pilotOnly - withRobot), testsupport::GlyphLineKey(kRowPitch), 2) << "one row pitch apart";
}

}  // namespace demo_list_rows_test
