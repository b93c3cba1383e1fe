// The list family's choices of a unit: the target-unit lists (definitions 17 to 19), the pilot ring (7), the
// lookups of a tag set's unit and the map target's candidate, and the move-layer change.
#include "data/crews/pilot_relation.h"
#include "data/lists/unit_fixture.h"
#include "data/records/group_record.h"
#include "data/records/robot_data.h"
#include "data/squads/tag_dun.h"
#include "data/onmap/map_grid.h"
#include "ui/providers/select_map_target.h"
#include "map/spirit_window.h"
#include "ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/list_dialogs.h"
#include "ui/dialogs/window_tables.h"
#include "ui/exec_tasks.h"
#include "ui/menus/command_menu.h"

#include <gmock/gmock.h>

#include <deque>
#include <string>
#include <vector>

namespace dialogtest {
namespace {

using testing::ElementsAre;

// A map target selection that records what it was told and goes on when allowed to.
class RecordingMapTarget : public KZT_UIT_SelectMapTarget {
public:
    // Squad messages 30 and 31 are recorded and answered with 1, so the real handling never runs
    // for them, while every other message still goes to the base class. The tag and slot are
    // copied out of the set, so a test can check them after the call whatever the sender does with
    // its set.
    int OnMessage(int message, int operation, void* value) override {
        if (message == 0 && (operation == 30 || operation == 31)) {
            const auto* set = static_cast<const KZT_TagCoordSet*>(value);
            messages.push_back({operation, set->tag, set->slot});
            return 1;
        }
        return KZT_UIT_SelectMapTarget::OnMessage(message, operation, value);
    }
    // Records the unit even when the answer is a refusal, and never calls the base class, so a
    // choice ends here instead of starting what would follow it on the map.
    bool ContinueWithUnit(vela::mt::Coordinator* unit) override {
        continuedUnits.push_back(unit);
        return goesOn;
    }
    bool ContinueWithTags(TagListMng* tags) override {
        continuedTags.push_back(tags);
        return goesOn;
    }

    struct Message {
        int operation;
        rask::mt::TagDun* tag;
        int32_t slot;
    };
    std::vector<Message> messages;
    std::vector<vela::mt::Coordinator*> continuedUnits;
    std::vector<TagListMng*> continuedTags;
    // The answer of both continue methods. False plays a map target that cannot go on, which the
    // list answers with a refusal and leaves both windows awake.
    bool goesOn = true;
};

// One squad with one unit, which is also the one entry of the list data, so a freshly opened unit
// list has a single item and "Ok" on it means that unit in slot 0.
class TargetChoiceTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // The crew table is one shared instance. It is dropped before and after each test, since
        // crews left by another test could lengthen the pilot ring.
        vela::mt::PilotRelationInfo::DestroyInstance();
        unit = world.Make(0x0dd00112, 0x1ba00112);
        ASSERT_TRUE(tag.AddUnit(unit));
        // The unit is tied to the squad from both sides, by its slot and by its owner pointer,
        // because the choices start from the unit while the messages name its squad.
        unit->owner = &tag;
        ASSERT_TRUE(units.Append(unit));
    }
    void TearDown() override {
        units.Clear();
        // The choice entries and the map grid are globals that outlive the fixture. The entries
        // hold unit pointers, so they are emptied before the next test can read this one's.
        UnitChoiceEntries = {};
        vela::mt::PilotRelationInfo::DestroyInstance();
        ResetMapCellGrid(0, 0);
        DialogFixture::TearDown();
    }
    KZT_UIT_ListDialog* OpenList(int32_t id, KZT_UITask* parent, const KZT_TagCoordSet* link = nullptr) {
        ListDialogOpenParams params;
        params.definitionId = id;
        params.listData = &units;
        auto* list = static_cast<KZT_UIT_ListDialog*>(OpenUITask(manager, kListDialogTask, &params, link));
        // The parent is linked only once the open call has returned, so nothing that runs while
        // the list opens can see it.
        if (list != nullptr) list->parent = parent;
        return list;
    }
    // One press of "Ok" and one update, with the input cleared afterwards so that the next update
    // does not decide again. The result is that of the deciding update alone: a list that closes
    // itself, such as definition 19, still gives 0 here and 1 on its next update.
    int Decide(KZT_UITask* list) {
        Press(dialoginput::kOk);
        const int result = list->Update(0);
        ClearInput();
        return result;
    }

    unittest::UnitWorld world;
    rask::mt::TagDun tag;
    vela::mt::Coordinator* unit = nullptr;
    CoordinatorListMng units;
};

// Definition 17 does two things on "Ok": it sends operation 30 with the squad and slot, and it
// asks the map target to continue with the unit. As the target agrees, list and target both end up
// suspended and cue 18 plays.
TEST_F(TargetChoiceTest, TheTargetUnitGoesToTheMapTargetWithItsSquadAndSlot) {
    RecordingMapTarget target;
    KZT_UIT_ListDialog* list = OpenList(17, &target);
    ASSERT_EQ(list->itemCount, 1);
    EXPECT_EQ(Decide(list), 0);
    ASSERT_EQ(target.messages.size(), 1u);
    EXPECT_EQ(target.messages[0].operation, 30);
    EXPECT_EQ(target.messages[0].tag, &tag);
    EXPECT_EQ(target.messages[0].slot, 0);
    EXPECT_THAT(target.continuedUnits, ElementsAre(unit));
    EXPECT_TRUE(target.IsSuspended());
    EXPECT_TRUE(list->IsSuspended());
    EXPECT_THAT(Cues(), ElementsAre(18));
}

TEST_F(TargetChoiceTest, ChosenSquadsWithAUnitInGroupModeTwoGoOnInsteadOfTheUnit) {
    RecordingMapTarget target;
    vela::mt::Coordinator* grouped = world.Make(0x0dd00113, 0x1ba00113);
    RobotGroupRecord record{};
    // The group mode starts at bit 1 of the word, so mode 2 is stored as 2 << 1 = 4.
    record.flagsWord = 2u << 1;
    grouped->SetGroupRecord(&record);
    rask::mt::TagDun groupedTag;
    ASSERT_TRUE(groupedTag.AddUnit(grouped));
    ASSERT_TRUE(target.selectedTags.Append(&groupedTag));
    KZT_UIT_ListDialog* list = OpenList(17, &target);
    EXPECT_EQ(Decide(list), 0);
    // The target gets its own list of chosen squads back by pointer, and the call for the single
    // unit is left out altogether.
    EXPECT_THAT(target.continuedTags, ElementsAre(&target.selectedTags));
    EXPECT_TRUE(target.continuedUnits.empty());
    // The target is declared before groupedTag and so destroyed after it; without this its list
    // would still name a dead squad. The record is a local too, while the unit that points to it
    // belongs to the fixture's world.
    target.selectedTags.Clear();
    grouped->SetGroupRecord(nullptr);
}

TEST_F(TargetChoiceTest, NothingToGoOnWithIsRefused) {
    // A parent that is no map target, and a map target that cannot go on: cue 6, both windows stay awake.
    auto* plain = TaskFixture::Open("P");
    KZT_UIT_ListDialog* list = OpenList(17, plain);
    EXPECT_EQ(Decide(list), 0);
    EXPECT_FALSE(list->IsSuspended());
    RecordingMapTarget target;
    target.goesOn = false;
    list = OpenList(17, &target);
    EXPECT_EQ(Decide(list), 0);
    EXPECT_FALSE(target.IsSuspended());
    // One refusal cue for each of the two attempts, since the cues were not read in between.
    EXPECT_THAT(Cues(), ElementsAre(6, 6));
}

TEST_F(TargetChoiceTest, DefinitionEighteenGoesTwoLevelsUpAndItsCancelClosesTheParent) {
    RecordingMapTarget target;
    // The middle window is no map target itself. The list has to follow its parent link to reach
    // the one that takes the unit.
    auto* middle = TaskFixture::Open("M");
    middle->parent = &target;
    KZT_UIT_ListDialog* list = OpenList(18, middle);
    EXPECT_EQ(Decide(list), 0);
    EXPECT_THAT(target.continuedUnits, ElementsAre(unit));
    // Reading the cues also empties them, which is why the check after the cancel finds 7 alone.
    EXPECT_THAT(Cues(), ElementsAre(18));

    list = OpenList(18, middle);
    Press(dialoginput::kCancel);
    // The bit 0x80 that the update returns is also set in the middle window's flags, and the list
    // drops its parent link. Its following update therefore ends with 1 without reaching the
    // middle window.
    EXPECT_EQ(list->Update(0), 0x80);
    ClearInput();
    EXPECT_EQ(list->parent, nullptr);
    EXPECT_NE(middle->stateFlags & 0x80, 0);
    EXPECT_EQ(list->Update(0), 1);  // the close request: no parent left to notify
    EXPECT_THAT(Cues(), ElementsAre(7));
}

TEST_F(TargetChoiceTest, DefinitionNineteenSendsTheUnitsTagSetAndClosesItself) {
    RecordingMapTarget target;
    // The target is built on the stack and not opened through the manager, so the kind that marks
    // it as a squad selection is set by hand.
    target.kind = kSelectMapTagTask;
    KZT_UIT_ListDialog* list = OpenList(19, &target);
    EXPECT_EQ(Decide(list), 0);
    ASSERT_EQ(target.messages.size(), 1u);
    EXPECT_EQ(target.messages[0].operation, 31);
    EXPECT_EQ(target.messages[0].tag, &tag);
    EXPECT_EQ(list->parent, nullptr);  // a squad selection parent is forgotten
    EXPECT_EQ(list->Update(0), 1);
    EXPECT_THAT(Cues(), ElementsAre(18));
}

// Both lookups give null for bad input instead of failing: a missing set, a set without a squad,
// and a slot or index below zero or past the end. The squad holds one unit, so slot 1 is already
// outside.
TEST_F(TargetChoiceTest, TagSetUnitAndSelectedCandidate) {
    KZT_TagCoordSet set;
    EXPECT_EQ(GetTagSetUnit(nullptr), nullptr);
    EXPECT_EQ(GetTagSetUnit(&set), nullptr);
    set.tag = &tag;
    EXPECT_EQ(GetTagSetUnit(&set), unit);
    set.slot = 1;
    EXPECT_EQ(GetTagSetUnit(&set), nullptr);
    set.slot = -1;
    EXPECT_EQ(GetTagSetUnit(&set), nullptr);

    RecordingMapTarget target;
    EXPECT_EQ(KZT_UIT_SelectMapTarget::GetSelectedCandidate(&target), nullptr);  // no list
    vela::mt::Coordinator* second = world.Make(0x0dd00114, 0x1ba00114);
    ASSERT_TRUE(units.Append(second));
    target.candidates = &units;
    target.candidateIndex = 1;
    // With two units in the list, index 1 is the last valid one and 2 the first beyond it.
    EXPECT_EQ(KZT_UIT_SelectMapTarget::GetSelectedCandidate(&target), second);
    target.candidateIndex = 2;
    EXPECT_EQ(KZT_UIT_SelectMapTarget::GetSelectedCandidate(&target), nullptr);
    target.candidateIndex = -1;
    EXPECT_EQ(KZT_UIT_SelectMapTarget::GetSelectedCandidate(&target), nullptr);
    // The lookup accepts any task and gives null for one that is no map target.
    EXPECT_EQ(KZT_UIT_SelectMapTarget::GetSelectedCandidate(TaskFixture::Open("P")), nullptr);
}

TEST_F(TargetChoiceTest, ThePilotRingListsTheCrewFromTheUnitsOwnPilot) {
    // The crew members share the unit's robot id and differ in the pilot, which is what the ring
    // lists.
    vela::mt::Coordinator* sub1 = world.Make(0x0dd00112, 0x1ba00212);
    vela::mt::Coordinator* sub2 = world.Make(0x0dd00112, 0x1ba00312);
    auto* table = vela::mt::PilotRelationInfo::Instance();
    // The entry for the main unit comes first, as the two sub units are added under it.
    ASSERT_NE(table->AddEntry(unit), nullptr);
    ASSERT_TRUE(table->AddSubUnit(unit, sub1));
    ASSERT_TRUE(table->AddSubUnit(unit, sub2));
    KZT_TagCoordSet link;
    link.tag = &tag;
    auto* parent = TaskFixture::Open("P");
    KZT_UIT_ListDialog* ring = OpenList(7, parent, &link);
    ASSERT_EQ(ring->itemCount, 3);
    const std::vector<int32_t> pilots = {0x1ba00112, 0x1ba00212, 0x1ba00312};
    for (int i = 0; i < 3; ++i) {
        const auto* entry = static_cast<const PilotRingEntry*>(ring->items[i]);
        EXPECT_EQ(entry->pilotId, pilots[static_cast<std::size_t>(i)]) << i;
        // Only the unit's own pilot is marked disabled, so the masked flags read disabled, 0, 0
        // around the ring.
        EXPECT_EQ(ring->itemFlags[i] & kListItemDisabled, i == 0 ? kListItemDisabled : 0u) << i;
    }
    EXPECT_EQ(static_cast<const PilotRingEntry*>(ring->items[0])->unit, unit);

    // "Ok" on the third pilot opens the spirit window for that pilot, everything behind it suspended.
    ring->Cursor() = 2;
    EXPECT_EQ(Decide(ring), 0);
    auto* spirit = static_cast<KZT_UIT_Com_Spirit*>(manager.FindTaskByKind(kSpiritWindowTask, nullptr));
    ASSERT_NE(spirit, nullptr);
    // The cursor starts on the third crew page; every map caller passes caller flag true.
    EXPECT_EQ(spirit->crewPage, 2);
    EXPECT_EQ(spirit->row, 0);
    EXPECT_EQ(spirit->contextFlags & 1, 1);
    EXPECT_EQ(spirit->parent, ring);
    EXPECT_TRUE(ring->IsSuspended());
    // The suspension reaches past the ring to the window that opened it.
    EXPECT_TRUE(parent->IsSuspended());
    EXPECT_THAT(Cues(), ElementsAre(18));
}

TEST_F(TargetChoiceTest, WithoutACrewTheSpiritWindowIsForTheUnitsOwnPilot) {
    KZT_TagCoordSet link;
    link.tag = &tag;
    KZT_UIT_ListDialog* ring = OpenList(7, nullptr, &link);
    // With no crew entry the ring still holds the unit's own pilot, whose place 0 becomes crew
    // page 0.
    EXPECT_EQ(ring->itemCount, 1);
    ring->Cursor() = 0;
    EXPECT_EQ(Decide(ring), 0);
    auto* spirit = static_cast<KZT_UIT_Com_Spirit*>(manager.FindTaskByKind(kSpiritWindowTask, nullptr));
    ASSERT_NE(spirit, nullptr);
    EXPECT_EQ(spirit->crewPage, 0);
}

// Always reports 0. The test looks only at how the layer change is opened and never updates the
// task.
int32_t StepNothing(uint64_t*, KZT_UITask*) { return 0; }

TEST_F(TargetChoiceTest, TheMoveLayerChangeByLayerAskedForAndTerrain) {
    // The squad stands on cell (0, 0): plain land, sea or a cliff (a special land row: no layer offered from it).
    constexpr uint8_t kPlain[2] = {4, 0};
    constexpr uint8_t kSea[2] = {9, 5};
    constexpr uint8_t kCliff[2] = {27, 23};
    // The capabilities are bits: 0x3 is kGround's 0x2 plus 0x1. That extra bit decides on plain
    // land, where a squad in layer 1 stays with 0x2 but changes to layer 0 with 0x3.
    constexpr uint8_t kAirAndGround = 0x3;
    constexpr uint8_t kGround = 0x2;
    constexpr uint8_t kWater = 0x4;
    ResetMapCellGrid(2, 2);
    RobotData robotData{};
    unit->robot->data = &robotData;
    auto* opener = TaskFixture::Open("O");
    struct Case {
        const char* name;
        const uint8_t* cell;
        uint8_t caps;
        uint8_t squadLayer;
        int32_t layer;  // asked for; -1 the one the terrain asks for
        int32_t code;   // the squad's map effect step; -1: nothing opens
    };
    // The code depends on the present and the new layer together: 0 to 1 gives 25, 1 to 0 gives
    // 23. In the terrain rows the mode is one above the layer it leads to, so mode 2 from layer 2
    // means 2 to 1, code 40.
    const Case cases[] = {
        {"asked for: ground from 0", kPlain, kGround, 0, 1, 25},
        {"asked for: 0 from ground", kPlain, kGround, 1, 0, 23},
        {"asked for: 3 from air", kPlain, kGround, 2, 3, 46},
        {"asked for: air from 3", kPlain, kGround, 3, 2, 44},
        {"asked for: the layer it has", kPlain, kGround, 0, 0, -1},
        {"a layer byte outside the table", kPlain, kGround, 9, 1, -1},
        {"terrain: on the ground where it may walk", kPlain, kGround, 1, -1, -1},
        {"terrain: land asks for the ground (mode 2)", kPlain, kGround, 2, -1, 40},
        {"terrain: land asks for the ground from 3", kPlain, kGround, 3, -1, 37},
        {"terrain: a flyer asks for layer 0 (mode 1)", kPlain, kAirAndGround, 1, -1, 23},
        {"terrain: a flyer in layer 0 stays", kPlain, kAirAndGround, 0, -1, -1},
        {"terrain: sea asks for layer 2 (mode 3)", kSea, kWater, 1, -1, 42},
        {"terrain: a cliff offers nothing", kCliff, kGround, 2, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetMapGrid().At(0, 0)->terrainType = c.cell[0];
        GetMapGrid().At(0, 0)->terrainRow = c.cell[1];
        unit->robot->data->movementCaps = c.caps;
        tag.State().layer = c.squadLayer;
        // The step set by the case before must go, because a case that opens nothing is checked by
        // the step still being 0.
        tag.State().pendingAction = 0;
        int data = 0;
        KZT_UITask* task = KZT_UITask::OpenMoveLayerChange(opener, unit, StepNothing, &data, nullptr, c.layer);
        EXPECT_EQ(task != nullptr, c.code >= 0);
        EXPECT_EQ(tag.State().pendingAction, c.code >= 0 ? c.code : 0);
        if (task != nullptr) {
            EXPECT_EQ(task->kind, kExFuncExecTask);
            EXPECT_EQ(static_cast<KZT_UIT_ExFuncExec*>(task)->userWord1, reinterpret_cast<uintptr_t>(&data));
        }
    }
    // Without an opener nothing opens, even for a layer asked for outright.
    EXPECT_EQ(KZT_UITask::OpenMoveLayerChange(nullptr, unit, StepNothing, nullptr, nullptr, 1), nullptr);

    // Under the free cursor's unit menu the terrain is read as if the squad's layer were offered there: from the
    // cliff the squad asks for the ground.
    GetMapGrid().At(0, 0)->terrainType = kCliff[0];
    GetMapGrid().At(0, 0)->terrainRow = kCliff[1];
    unit->robot->data->movementCaps = kGround;
    tag.State().layer = 2;
    tag.State().pendingAction = 0;
    KZT_CommandMenuMng menu;
    menu.owner = &manager;
    // The menu row is the only thing that differs from the last case of the table. Cell,
    // capabilities and layer 2 are the same, yet now the change from 2 to 1 opens with code 40.
    menu.menuRow = kFreeCursorMenuRow;
    EXPECT_NE(KZT_UITask::OpenMoveLayerChange(&menu, unit, StepNothing, nullptr, nullptr, -1), nullptr);
    EXPECT_EQ(tag.State().pendingAction, 40);
    // robotData is a local, while the unit lives on in the fixture until after the teardown.
    unit->robot->data = nullptr;
}

}  // namespace
}  // namespace dialogtest
