// The robot lists' row and column-page callbacks, walked by the list window over demo units, against a skin whose
// probe program notes the data, flags, brightness and position each value element is drawn with.
#include "music/screens/robot_list_callbacks.h"

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/records/group_record.h"
#include "data/records/robot_data.h"
#include "data/records/unit_objects.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/skin/skin_programs.h"
#include "support/skin_source_fixture.h"
#include "support/world_fixture.h"
#include "ui/providers/list_rows.h"
#include "ui/providers/list_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kProbeId = 36;

struct Probe {
    uint16_t element = 0;
    float y = 0;
    const void* data = nullptr;
    uint32_t flags = 0;
    uint16_t brightness = 0;
    int32_t record[2] = {};  // element 12: two int32 values behind the data
};

std::vector<Probe>& Probes() {
    static std::vector<Probe> probes;
    return probes;
}

void ProbeProgram(KZT_Skin&, SkinRecord part, DrawParam* param) {
    Probe probe{skinfmt::Read<uint16_t>(part, 10), param->y, param->userData, param->flags, param->brightness};
    if (probe.element == 12 && param->userData != nullptr) {
        probe.record[0] = static_cast<const int32_t*>(param->userData)[0];
        probe.record[1] = static_cast<const int32_t*>(param->userData)[1];
    }
    Probes().push_back(probe);
}

std::vector<Probe> ProbesOf(uint16_t element) {
    std::vector<Probe> out;
    for (const Probe& probe : Probes()) {
        if (probe.element == element) out.push_back(probe);
    }
    return out;
}

// A row: text 0 with 40-pixel lines and value elements 0 and 1 (probes 0 and 1).
constexpr char kRowSkin[] = R"(
design 1920 1080
font 24 24 32 32 28 32 24 32
text NAME 0 0 font=0 spacing=0,40 "" "" "" ""
program P0 id=36 param=0
end
program P1 id=36 param=1
end
group ROWS
  sub 0 0 text NAME
  sub 0 0 program P0
  sub 0 0 program P1
end
named KZFK_TEST_ROWS
  sub 0 0 group ROWS callback=1
end
program Q2 id=36 param=12
end
group LABELS
  sub 0 0 text NAME
end
group PANEL
  sub 0 0 text NAME
  sub 0 0 program P0
  sub 0 0 program P1
end
group FRAME
  sub 0 0 program Q2
  sub 0 0 group LABELS
  sub 0.5 0.25 group PANEL
end
named KZFK_TEST_FRAME
  sub 0 0 group FRAME callback=1
end
)";

class RobotListCallbacksTest : public testing::Test {
protected:
    void SetUp() override {
        saved_ = GetSkinProgram(kProbeId);
        RegisterSkinProgram(kProbeId, &ProbeProgram);
        Probes().clear();
        std::string error;
        ASSERT_TRUE(testsupport::UseSkinSource(kRowSkin, error)) << error;
    }
    void TearDown() override {
        window_.Close(0);
        for (auto& [unit, robot] : robotless_) unit->robot = robot;
        RegisterSkinProgram(kProbeId, saved_);
        Probes().clear();
        InitSkinManager();
        GetSkinManager()->Unload();
    }
    vela::mt::Coordinator* Unit(bool withRobot) {
        vela::mt::Coordinator* unit = world_.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        EXPECT_NE(unit, nullptr);
        if (unit == nullptr) return nullptr;
        if (!withRobot) {
            robotless_.emplace_back(unit, unit->robot);
            unit->robot = nullptr;
        }
        EXPECT_TRUE(units_.Append(unit));
        return unit;
    }
    void Open() {
        ListOpenParams params{nullptr, 12, -1, &units_, nullptr, 0, kListOpenKeepOrder};
        window_.Open(&params, nullptr);
        window_.borrowFlags |= kListBorrowedLists;
    }
    void Draw(SkinCallback callback, const char* layout = "KZFK_TEST_ROWS") {
        const SkinCallback callbacks[] = {nullptr, callback};
        DrawParam param;
        InitDrawParam(param);
        param.userData = &window_;
        GetSystemSkin()->DrawPartByName(layout, &param, callbacks);
    }

    testsupport::World world_;
    CoordinatorListMng units_;
    KZT_UIT_SF_ListWindow window_;
    std::vector<std::pair<vela::mt::Coordinator*, RobotObject*>> robotless_;

private:
    SkinProgram saved_ = nullptr;
};

// A unit without robot takes no row of the robot list, but keeps its row on the column pages, where only the pilot
// page shows anything for it.
TEST_F(RobotListCallbacksTest, AUnitWithoutRobotKeepsARowOnlyOnThePages) {
    Unit(false);
    vela::mt::Coordinator* robot = Unit(true);
    Open();
    Draw(DrawRobotRows);
    std::vector<Probe> unitElements = ProbesOf(1);
    ASSERT_EQ(unitElements.size(), 1u);
    EXPECT_EQ(unitElements[0].data, robot);
    EXPECT_NE(unitElements[0].flags & listrow::kUnitData, 0u);
    EXPECT_NEAR(unitElements[0].y, 0.0f, 1e-5f) << "the first row";
    EXPECT_EQ(ProbesOf(0).size(), 1u);

    const float pitch = window_.rowPitch;
    ASSERT_GT(pitch, 0.0f);
    Probes().clear();
    Draw(DrawRobotPage2);  // HP and EN: element 0 with the unit
    unitElements = ProbesOf(0);
    ASSERT_EQ(unitElements.size(), 1u);
    EXPECT_EQ(unitElements[0].data, robot);
    EXPECT_NEAR(unitElements[0].y, pitch, 1e-5f) << "the second row: the unit without robot kept the first";

    Probes().clear();
    Draw(DrawRobotPage1);  // the pilot page draws no element at all
    EXPECT_TRUE(Probes().empty());
}

// The transfer list dims the robot of a unit that has no transfer candidate (brightness 96).
TEST_F(RobotListCallbacksTest, TheTransferListDimsARobotWithoutCandidates) {
    vela::mt::Coordinator* unit = Unit(true);
    ASSERT_NE(vela::mt::RobotRecordOf(unit), nullptr);
    Open();
    for (bool candidates : {false, true}) {
        RobotData& robot = *vela::mt::RobotRecordOf(unit);
        robot.status = static_cast<uint8_t>(candidates ? robot.status | 0x02 : robot.status & ~0x02);
        Probes().clear();
        Draw(DrawTransferRobotListRows);
        const std::vector<Probe> elements = ProbesOf(1);
        ASSERT_EQ(elements.size(), 1u);
        EXPECT_EQ(elements[0].flags & drawflag::kBrightness, candidates ? 0u : drawflag::kBrightness);
        EXPECT_EQ(elements[0].brightness, candidates ? 256 : 96);
    }
}

// With the window's group-dim option, the page rows of a unit whose group record has flag 0x200 are dimmed.
TEST_F(RobotListCallbacksTest, PageRowsDimByTheGroupFlagUnderTheWindowsOption) {
    vela::mt::Coordinator* unit = Unit(true);
    RobotGroupRecord group{};
    unit->SetGroupRecord(&group);
    Open();
    struct Case {
        bool option;
        uint8_t flagByte;
        uint16_t brightness;
    };
    for (const Case& c : {Case{true, 0x02, 96}, Case{true, 0x00, 256}, Case{false, 0x02, 256}}) {
        window_.borrowFlags = static_cast<uint8_t>(c.option ? window_.borrowFlags | kListPilotPageGroupDim
                                                            : window_.borrowFlags & ~kListPilotPageGroupDim);
        group.flagByte = c.flagByte;
        Probes().clear();
        Draw(DrawRobotPage3);  // the combat page: element 0 with the unit
        const std::vector<Probe> elements = ProbesOf(0);
        ASSERT_EQ(elements.size(), 1u);
        EXPECT_EQ(elements[0].brightness, c.brightness) << c.option << " " << int{c.flagByte};
    }
    unit->ClearGroupRecord();
}

// The transfer list's detail: the page numbers and, in its second image, the unit at the cursor.
TEST_F(RobotListCallbacksTest, TheTransferDetailShowsThePageAndTheUnitAtTheCursor) {
    Unit(true);
    vela::mt::Coordinator* second = Unit(true);
    Open();
    window_.cursor.SetIndex(1);
    Draw(DrawTransferListDetail, "KZFK_TEST_FRAME");
    const std::vector<Probe> pages = ProbesOf(12);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].record[0], 1);
    EXPECT_EQ(pages[0].record[1], 1);
    for (uint16_t element : {0, 1}) {
        const std::vector<Probe> unitElements = ProbesOf(element);
        ASSERT_EQ(unitElements.size(), 1u) << element;
        EXPECT_EQ(unitElements[0].data, second) << element;
        EXPECT_EQ(unitElements[0].brightness, 256) << "not linked to a reserved crew";
    }
}

// The weapon page shows the strongest weapon that is no combination weapon, the first of two equal ones; a unit whose
// weapons are all combination weapons shows none.
TEST_F(RobotListCallbacksTest, TheWeaponPageTakesTheStrongestWeaponThatIsNoCombination) {
    vela::mt::Coordinator* unit = Unit(true);
    ASSERT_NE(unit->robot, nullptr);
    constexpr uint8_t kNoUpgradeClass = 0xFF;
    WeaponRecord weapons[3]{};
    const uint16_t powers[3] = {1500, 2000, 1500};
    WeaponTable table{};
    for (uint8_t i = 0; i < 3; ++i) {
        weapons[i].slotNumber = i;
        weapons[i].basePower = powers[i];
        weapons[i].upgradeClass = kNoUpgradeClass;
        weapons[i].weaponKind = 3;
        table.weapons[i] = &weapons[i];
    }
    weapons[1].attributes = 0x10;  // the strongest is a combination weapon
    WeaponTable* const saved = unit->robot->weapons;
    unit->robot->weapons = &table;
    Open();

    int32_t power = 0;
    EXPECT_EQ(StrongestNonComboWeapon(unit, power), 0);
    EXPECT_EQ(power, 1500);
    Draw(DrawRobotPage4);
    EXPECT_EQ(ProbesOf(0).size(), 1u) << "the weapon's panel";

    weapons[0].attributes = weapons[2].attributes = 0x10;
    EXPECT_EQ(StrongestNonComboWeapon(unit, power), -1);
    EXPECT_EQ(power, 0);
    Probes().clear();
    Draw(DrawRobotPage4);
    EXPECT_TRUE(ProbesOf(0).empty()) << "no weapon, no panel";
    unit->robot->weapons = saved;
}

}  // namespace
