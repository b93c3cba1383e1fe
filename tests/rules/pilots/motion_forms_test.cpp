// A change of a pilot's values (a full crew reset, the intermission's refresh after a reward) reaches the other forms
// of the pilot's robot kind that the special motions switch between, so that a later switch keeps what the pilot
// gained. Two demo robots made the forms 0 and 1 of one kind; the first form is the one in play (the shape-change
// holder holds it).
#include <gtest/gtest.h>

#include <vector>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/forms/shape_change.h"
#include "data/master/master_lookups.h"
#include "data/records/master_rows.h"
#include "data/records/pilot_data.h"
#include "data/records/unit_objects.h"
#include "rules/demo_world_fixture.h"
#include "rules/pilots/pilot_values.h"
#include "rules/roster/unit_lists.h"

namespace ruletest {
namespace {

using vela::mt::Coordinator;

constexpr int32_t kFirstForm = 0x08A0030F;
constexpr int32_t kSecondForm = 0x28E00010;
constexpr uint16_t kKindKey = 7;  // a kind key of motion 7

class MotionFormsTest : public DemoWorldTest {
protected:
    void SetUp() override {
        DemoWorldTest::SetUp();
        for (const auto& [id, form] : {std::pair{kFirstForm, 0}, std::pair{kSecondForm, 1}}) {
            RobotDefinition* definition = FindRobotMasterRecord(id);
            ASSERT_NE(definition, nullptr);
            kept_.push_back({definition, definition->robotNumber, definition->motionForm});
            definition->robotNumber = kKindKey;
            definition->motionForm = static_cast<uint8_t>(form);
        }
        GetMainUnitList().Clear();
        first_ = world.MakeUnit(kFirstForm, contentkit::kDemoFirstPilotId);
        second_ = world.MakeUnit(kSecondForm, contentkit::kDemoFixedPilotId);
        ASSERT_NE(first_, nullptr);
        ASSERT_NE(second_, nullptr);
        GetMainUnitList().Append(first_);
        GetMainUnitList().Append(second_);
        vela::mt::ShapeChangeStateHolder::DestroyInstance();
        ASSERT_EQ(vela::mt::ShapeChangeStateHolder::Instance()->Register(first_), 3);
        first_->pilot->data->experience = 12000;
        second_->pilot->data->experience = 500;
    }
    void TearDown() override {
        vela::mt::ShapeChangeStateHolder::DestroyInstance();
        GetMainUnitList().Clear();
        for (const Kept& k : kept_) {
            k.definition->robotNumber = k.number;
            k.definition->motionForm = k.form;
        }
        DemoWorldTest::TearDown();
    }

    struct Kept {
        RobotDefinition* definition;
        uint16_t number;
        uint8_t form;
    };
    std::vector<Kept> kept_;
    Coordinator* first_ = nullptr;
    Coordinator* second_ = nullptr;
};

TEST_F(MotionFormsTest, AFullCrewResetHandsThePilotsValuesToTheOtherForm) {
    FullResetCrew(first_);
    EXPECT_EQ(first_->pilot->data->level, 25);  // 12000 / 500 + 1
    EXPECT_EQ(second_->pilot->data->experience, 12000);
    EXPECT_EQ(second_->pilot->data->level, 25);
}

TEST_F(MotionFormsTest, TheRefreshAfterARewardDoesTheSameButNeedsARobot) {
    RobotObject* robot = first_->robot;
    first_->robot = nullptr;
    RefreshMotionEffects(first_);
    first_->robot = robot;
    EXPECT_EQ(second_->pilot->data->experience, 500);

    // A unit of another kind changes nothing of this kind.
    Coordinator* other = world.MakeUnit(contentkit::kDemoCarrierRobotId, contentkit::kDemoFixedPilotId);
    ASSERT_NE(other, nullptr);
    RefreshMotionEffects(other);
    EXPECT_EQ(second_->pilot->data->experience, 500);

    RefreshMotionEffectsB(first_);
    EXPECT_EQ(second_->pilot->data->experience, 12000);
}

}  // namespace
}  // namespace ruletest
