// The equipment change scene: the variant table's texts (an unknown robot id reads "Com_Blank"), a single variant
// that keeps its row, the two variants of a demo pair in the pair's order, moving between them and comparing the
// highlighted one, choosing the other variant (it becomes the current form, leads the squad and stands in the
// rebuilt list), choosing the variant in use, which still rebuilds the caller's list on the same unit, and a refused
// exchange, which changes nothing and says so.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/sound/sound_manager.h"
#include "base/pulse_timers.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/progress_display.h"
#include "data/records/group_record.h"
#include "data/forms/shape_change.h"
#include "data/records/master_rows.h"
#include "data/squads/tag_dun.h"
#include "rules/robots/robot_values.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/unit_masks.h"
#include "rules/squad_queries.h"
#include "support/scene_texts.h"
#include "support/se_requests.h"
#include "support/world_fixture.h"
#include "unitdev/lists/list_openers.h"
#include "unitdev/scenes/scene_test_input.h"
#include "unitdev/scenes/equipment_change_scene.h"

namespace {

using vela::mt::Coordinator;
using scenetest::Press;
using scenetest::Sounds;

class EquipChangeSceneTest : public testing::Test {
protected:
    void SetUp() override {
        const std::vector<contentkit::TextBlockEntry> texts = {
            {"Com_Blank", {"-"}, {}},
            {"EqVar_Light", {"Light"}, {}},
            {"EqVar_Heavy", {"Heavy"}, {}},
        };
        testsupport::SetSceneTexts(texts);
        light = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        heavy = world.MakeUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
        ASSERT_NE(light, nullptr);
        ASSERT_NE(heavy, nullptr);
        const EquipVariantRow rows[] = {{"EqVar_Light", contentkit::kDemoFirstRobotId},
                                        {"EqVar_Heavy", contentkit::kDemoFixedRobotId}};
        SetEquipVariantRows(rows);
        ResetEquipChangeScene();
        GetSoundManager().Shutdown();
        GetMouseState().Reset();
        Press(-1);
    }
    void TearDown() override {
        SetEquipVariantRows({});
        ResetEquipChangeScene();
        GetSoundManager().Shutdown();
        Press(-1);
    }
    static int32_t Frame(int action, CoordinatorListMng* list = nullptr) {
        Press(action);
        const int32_t result = StepEquipChangeInput(list);
        Press(-1);
        return result;
    }
    // One frame of the scene as the top menu runs it.
    static int32_t SceneFrame(int action, CoordinatorListMng* list = nullptr) {
        Press(action);
        const int32_t result = StepEquipChangeScene(list);
        Press(-1);
        return result;
    }
    // The pair of pair set 1 of the demo roster, flown by one pilot, as the player's placed units (the equipment
    // list admits them: fixed pilot, group record placed); the first registered is the current form.
    void RegisterPair() {
        first = world.RegisterRosterUnit(kPairFirst, contentkit::kDemoPairPilotId, 0);
        second = world.RegisterRosterUnit(kPairSecond, contentkit::kDemoPairPilotId, 0);
        ASSERT_TRUE(first != nullptr && second != nullptr);
        ASSERT_EQ(first->pilot, second->pilot) << "the pair shares its pilot";
        for (Coordinator* unit : {first, second}) unit->GetGroupRecord()->flagsWord |= 1u << 20;
        ASSERT_TRUE(Holder().HasId(kPairFirst));
        ASSERT_FALSE(Holder().HasId(kPairSecond));
    }
    static const vela::mt::ShapeChangeStateHolder& Holder() { return *vela::mt::ShapeChangeStateHolder::Instance(); }

    static constexpr int32_t kPairFirst = 0x03800004;
    static constexpr int32_t kPairSecond = 0x03800104;

    testsupport::World world;
    Coordinator* light = nullptr;
    Coordinator* heavy = nullptr;
    Coordinator* first = nullptr;
    Coordinator* second = nullptr;
};

TEST_F(EquipChangeSceneTest, VariantTextsComeFromTheTableOrReadBlank) {
    EXPECT_STREQ(GetVariantPartsText(contentkit::kDemoFirstRobotId), "Light");
    EXPECT_STREQ(GetVariantPartsText(contentkit::kDemoFixedRobotId), "Heavy");
    EXPECT_STREQ(GetVariantPartsText(contentkit::kDemoCarrierRobotId), "-");
    EXPECT_STREQ(GetVariantPartsText(-1), "-");
    // The first matching row wins.
    const EquipVariantRow rows[] = {{"EqVar_Heavy", contentkit::kDemoFirstRobotId},
                                    {"EqVar_Light", contentkit::kDemoFirstRobotId}};
    SetEquipVariantRows(rows);
    EXPECT_STREQ(GetVariantPartsText(contentkit::kDemoFirstRobotId), "Heavy");
}

TEST_F(EquipChangeSceneTest, ASingleVariantKeepsItsRow) {
    SetupEquipChangeScene(light);
    const EquipChangeSceneState& s = GetEquipChangeSceneState();
    ASSERT_EQ(s.variants.count, 1);
    EXPECT_STREQ(s.variantTexts[0], "Light");
    for (int action : {kActionUp, kActionDown}) {
        EXPECT_EQ(Frame(action), kEquipStay);
        EXPECT_EQ(s.selection, 0);
        EXPECT_EQ(Sounds(), std::vector<int>{5});
    }
    const struct {
        int action;
        int32_t result;
        int sound;
    } keys[] = {{kActionCancel, kEquipBack, 7},
                {kActionPrevious, kEquipPreviousUnit, 5},
                {kActionNext, kEquipNextUnit, 5},
                {kActionSpecial2, kEquipStatusScreen, 18}};
    for (const auto& k : keys) {
        EXPECT_EQ(Frame(k.action), k.result) << k.action;
        EXPECT_EQ(Sounds(), std::vector<int>{k.sound}) << k.action;
    }
}

TEST_F(EquipChangeSceneTest, ThePairsVariantsStandInThePairsOrderOnTheUnitInUse) {
    RegisterPair();
    const struct {
        Coordinator* const* opened;
        int32_t selection;
    } cases[] = {{&first, 0}, {&second, 1}};
    for (const auto& c : cases) {
        SetupEquipChangeScene(*c.opened);
        const EquipChangeSceneState& s = GetEquipChangeSceneState();
        ASSERT_EQ(s.variants.count, 2);
        EXPECT_EQ(s.variants.units[0], first);
        EXPECT_EQ(s.variants.units[1], second);
        EXPECT_EQ(s.selection, c.selection);
        EXPECT_EQ(s.initialSelection, c.selection);
        EXPECT_EQ(s.highlighted, *c.opened);
    }
    // Without its partner in the main list a pair member is its only variant.
    CoordinatorListMng alone;
    alone.Append(first);
    EquipmentVariantList variants;
    vela::mt::ListEquipmentVariants(first, &alone, variants);
    ASSERT_EQ(variants.count, 1);
    EXPECT_EQ(variants.units[0], first);
    vela::mt::ListEquipmentVariants(nullptr, &GetMainUnitList(), variants);
    EXPECT_EQ(variants.count, 0);
}

TEST_F(EquipChangeSceneTest, TheHighlightedVariantIsComparedWithTheOneInUse) {
    RegisterPair();
    SetupEquipChangeScene(first);
    const EquipChangeSceneState& s = GetEquipChangeSceneState();
    EXPECT_EQ(s.compare[0].robot, first);
    EXPECT_EQ(s.compare[1].robot, first);
    EXPECT_EQ(SceneFrame(kActionUp), kEquipStay);
    EXPECT_EQ(s.selection, 1);  // wrapped
    EXPECT_EQ(s.highlighted, second);
    EXPECT_EQ(s.compare[0].robot, first);
    EXPECT_EQ(s.compare[1].robot, second);
    EXPECT_EQ(s.compare[1].maxHp, GetMaxHp(second));
    EXPECT_EQ(s.compare[0].maxHp, GetMaxHp(first));
    EXPECT_TRUE(Holder().HasId(kPairFirst)) << "moving the selection exchanges nothing";
}

TEST_F(EquipChangeSceneTest, MovingTheSelectionRestartsTheHighlightPulse) {
    RegisterPair();
    SetupEquipChangeScene(first);
    const EquipChangeSceneState& s = GetEquipChangeSceneState();
    ResetPulseTimers();
    for (int i = 0; i < 3; ++i) StepPulseTimers();
    ASSERT_LT(GetPulseTimerValue(1), 255);
    EXPECT_EQ(Frame(kActionDown), kEquipStay);
    EXPECT_EQ(s.selection, 1);
    EXPECT_EQ(GetPulseTimerValue(1), 255) << "bright again at the move";
    EXPECT_EQ(Sounds(), std::vector<int>{5});

    // The pointer moved onto row 0 (x'' 1.5, y' in 0.46 .. 0.55): selected, with the cue and the pulse restarted.
    for (int i = 0; i < 3; ++i) StepPulseTimers();
    ASSERT_LT(GetPulseTimerValue(1), 255);
    MouseState& mouse = GetMouseState();
    mouse.posX = 1440;
    mouse.posY = static_cast<int32_t>((0.5f + 1.0f) * 540.0f);
    mouse.moved = 1;
    EXPECT_EQ(Frame(-1), kEquipStay);
    mouse.moved = 0;
    EXPECT_EQ(s.selection, 0);
    EXPECT_EQ(GetPulseTimerValue(1), 255);
    EXPECT_EQ(Sounds(), std::vector<int>{5});
    // Resting on the selected row changes nothing.
    StepPulseTimers();
    mouse.moved = 1;
    Frame(-1);
    EXPECT_LT(GetPulseTimerValue(1), 255);
    EXPECT_TRUE(Sounds().empty());
    ResetPulseTimers();
}

TEST_F(EquipChangeSceneTest, ChoosingTheOtherVariantMakesItTheCurrentFormAndTheSquadsLeader) {
    RegisterPair();
    rask::mt::TagDun* squad = world.PutInSquad(first, 1, 1);
    ASSERT_NE(squad, nullptr);
    ASSERT_TRUE(squad->SetSlotUnit(first));
    CoordinatorListMng callers;
    CollectUnitsByMask(GetMainUnitList(), callers, kEquipChangeListMask, nullptr);
    ASSERT_EQ(callers.Count(), 1);
    ASSERT_EQ(callers.First(), first) << "the list holds the variant in use";

    SetupEquipChangeScene(first);
    SceneFrame(kActionDown, &callers);
    Sounds();
    EXPECT_EQ(SceneFrame(kActionOk, &callers), kEquipStay);
    EXPECT_EQ(Sounds(), std::vector<int>{18});
    EXPECT_TRUE(Holder().HasId(kPairSecond));
    EXPECT_FALSE(Holder().HasId(kPairFirst));
    EXPECT_EQ(squad->Unit(), second);
    EXPECT_EQ(second->owner, squad);
    EXPECT_EQ(first->owner, nullptr);
    const EquipChangeSceneState& s = GetEquipChangeSceneState();
    EXPECT_EQ(s.unit, second);
    EXPECT_EQ(s.selection, 1);
    EXPECT_EQ(s.compare[0].robot, second);
    ASSERT_EQ(callers.Count(), 1);
    EXPECT_EQ(callers.Current(), second) << "the rebuilt list holds the new variant, its cursor on it";

    // And back again.
    SceneFrame(kActionDown, &callers);
    EXPECT_EQ(SceneFrame(kActionOk, &callers), kEquipStay);
    EXPECT_TRUE(Holder().HasId(kPairFirst));
    EXPECT_FALSE(Holder().HasId(kPairSecond));
    EXPECT_EQ(squad->Unit(), first);
    EXPECT_EQ(first->owner, squad);
    EXPECT_EQ(callers.Current(), first);
}

TEST_F(EquipChangeSceneTest, ARefusedExchangeChangesNothingAndSaysSo) {
    // Neither member of the pair is its current form: the data model has no form to change from.
    RegisterPair();
    rask::mt::TagDun* squad = world.PutInSquad(first, 1, 1);
    ASSERT_NE(squad, nullptr);
    ASSERT_TRUE(squad->SetSlotUnit(first));
    ASSERT_TRUE(vela::mt::ShapeChangeStateHolder::Instance()->TakeOff(first));
    SetupEquipChangeScene(first);
    SceneFrame(kActionDown);
    Sounds();
    EXPECT_EQ(SceneFrame(kActionOk), kEquipStay);
    EXPECT_EQ(Sounds(), std::vector<int>{6});
    EXPECT_FALSE(Holder().HasId(kPairSecond));
    EXPECT_EQ(squad->Unit(), first);
    const EquipChangeSceneState& s = GetEquipChangeSceneState();
    EXPECT_EQ(s.unit, first);
    EXPECT_EQ(s.selection, 0) << "back on the variant in use";
    EXPECT_EQ(s.highlighted, first);
    // A unit that is not one of the unit's variants is never exchanged.
    EXPECT_FALSE(ExchangeUnitVariant(first, light, &GetMainUnitList()));
    EXPECT_FALSE(ExchangeUnitVariant(nullptr, second, &GetMainUnitList()));
}

TEST_F(EquipChangeSceneTest, ChoosingTheVariantInUseStillRebuilds) {
    SetupEquipChangeScene(light);
    CoordinatorListMng callers;
    callers.Append(heavy);
    EXPECT_EQ(Frame(kActionOk, &callers), kEquipStay);
    EXPECT_EQ(Sounds(), std::vector<int>{18});
    const EquipChangeSceneState& s = GetEquipChangeSceneState();
    EXPECT_EQ(s.unit, light);
    EXPECT_EQ(s.selection, 0);
    // The caller's list was rebuilt from the main list (these units are in none), its cursor on the unit.
    EXPECT_EQ(callers.Current(), nullptr);
    EXPECT_EQ(callers.Count(), 0);
}

TEST_F(EquipChangeSceneTest, TheSquadLeaderIsReplacedOnlyWhenTheOldUnitLeads) {
    rask::mt::TagDun* squad = world.PutInSquad(light, 1, 1);
    ASSERT_NE(squad, nullptr);
    EXPECT_FALSE(ReplaceTagLeader(squad, light, heavy));  // heavy is not in the squad
    EXPECT_EQ(squad->Unit(), light);
    EXPECT_TRUE(ReplaceTagLeader(squad, heavy, light));
    EXPECT_EQ(squad->Unit(), heavy);
    EXPECT_TRUE(ReplaceTagLeader(squad, light, heavy));
    EXPECT_EQ(squad->Unit(), light);
    EXPECT_FALSE(ReplaceTagLeader(nullptr, heavy, light));

    // The summary's unit half: movement and the low four movement-type bits.
    light->robot->data->movementCaps = 0xA5;
    const MovementSummary summary = vela::mt::GetMovementSummary(light);
    EXPECT_EQ(summary.unit[0], GetMovement(light));
    EXPECT_EQ(summary.unit[1], 0x05);
    EXPECT_EQ(summary.unit[2], 0);
    EXPECT_EQ(summary.squad[0], rask::mt::GetMoveRange(squad));
}

TEST_F(EquipChangeSceneTest, TheSpecialFormsGiveTheirFormByteInPlaceOfTheBits) {
    rask::mt::TagDun* squad = world.PutInSquad(light, 1, 1);
    ASSERT_NE(squad, nullptr);
    ASSERT_TRUE(squad->SetSlotUnit(light));  // the unit's owner, as a squad in play has it
    const uint64_t savedFlags = light->robot->definition->flags;
    // Definition flag 0x10 turns the air, air-and-water and water movement types into the forms 81, 82 and 83;
    // the stored capability bits (air 1, water 4) make the squad's code the same form.
    const struct {
        uint64_t flags;
        uint8_t caps;
        uint8_t unitBits, form, squadBits;
    } cases[] = {
        {0x11, 0x1, 0, 4, 0},
        {0x15, 0x5, 0, 6, 0},
        {0x14, 0x4, 0, 7, 0},
        {0x01, 0x1, 0x1, 0, 16},     // no special form: the bits, air "all" in the squad's high half
        {0x05, 0x5, 0x5, 0, 16 | 64},  // air and water
    };
    for (const auto& c : cases) {
        light->robot->definition->flags = (savedFlags & ~uint64_t{0x1F}) | c.flags;
        light->robot->data->movementCaps = c.caps;
        const MovementSummary summary = vela::mt::GetMovementSummary(light);
        EXPECT_EQ(summary.unit[1], c.unitBits) << c.flags;
        EXPECT_EQ(summary.unit[2], c.form) << c.flags;
        EXPECT_EQ(summary.squad[1], c.squadBits) << c.flags;
        EXPECT_EQ(summary.squad[2], c.form) << c.flags;
    }
    light->robot->definition->flags = savedFlags;
}

TEST_F(EquipChangeSceneTest, ChoosingPutsTheShownEquipmentListBackOnTheUnit) {
    // The two variants of a demo pair as roster units: the list holds the one in use (its partner is the variant).
    Coordinator* inUse = world.RegisterRosterUnit(0x03800004, contentkit::kDemoPairPilotId, 0);
    Coordinator* variant = world.RegisterRosterUnit(0x03800104, contentkit::kDemoPairPilotId, 0);
    ASSERT_TRUE(inUse != nullptr && variant != nullptr);
    for (Coordinator* unit : {inUse, variant}) {
        // The player's own placed units: fixed robot and pilot, placed group record.
        unit->robot->definition->flags |= kRobotFixed;
        unit->pilot->definition->flags |= 0x80000;
        unit->GetGroupRecord()->flagsWord |= 1u << 20;
    }
    // The robot list window shows the caller's list, whose entry under the cursor the rebuild drops.
    CoordinatorListMng callers;
    callers.Append(inUse);
    callers.Append(light);
    SetCursorMemoryOption(0);
    OpenEquipRobotList(&callers, light);
    KZT_UIT_SF_ListWindow* window = GetRobotListWindow();
    window->SelectUnit(light);
    ASSERT_EQ(window->GetCurrentUnit(), light);

    SetupEquipChangeScene(inUse);
    EXPECT_EQ(Frame(kActionOk, &callers), kEquipStay);
    ASSERT_EQ(callers.Count(), 1);
    EXPECT_EQ(callers.Current(), inUse);
    EXPECT_EQ(window->GetCurrentUnit(), inUse) << "the window's cursor row follows the unit";
    EXPECT_EQ(window->EntryIndex(), 0);
    window->Close(0);
    window->units = nullptr;
    for (Coordinator* unit : {inUse, variant}) {
        unit->robot->definition->flags &= ~kRobotFixed;
        unit->pilot->definition->flags &= ~uint64_t{0x80000};
    }
}

}  // namespace
