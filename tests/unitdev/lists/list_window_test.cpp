// The list window over demo units: paging and sort-row navigation, column pages, the cancel guard, the cursor
// memory, the full sort's passes and the intermission's robot list with its marker question.
#include "ui/providers/list_window.h"

#include "app/progress/game_progress.h"
#include "base/pulse_timers.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/squads/tag_dun.h"
#include "data/progress_display.h"
#include "data/window_queries.h"
#include "data/windows/window_lists.h"
#include "support/world_fixture.h"
#include "ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/dialog_input.h"
#include "unitdev/lists/list_openers.h"

#include <gmock/gmock.h>

#include <span>
#include <vector>

namespace {

using testing::ElementsAre;
using namespace dialoginput;

constexpr int32_t kRobotListDefinition = 2;

class ListWindowTest : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        SetCursorMemoryOption(0);
        for (uint8_t& byte : GetGameProgress().windowBytes) byte = 0;
    }
    void TearDown() override {
        GetInputManager().held = 0;
        for (KZT_UIT_SF_ListWindow* window : {GetRobotListWindow(), GetPilotListWindow()}) window->Close(0);
        manager.CloseAll();
        units.Clear();
        SetCursorMemoryOption(0);
        DialogFixture::TearDown();
    }

    // `count` demo units appended to the test's list; HP 100, 200, ... unless given.
    void MakeUnits(int count) {
        for (int i = 0; i < count; ++i) {
            vela::mt::Coordinator* unit =
                world.MakeUnit(contentkit::kDemoRaiderRobotId, contentkit::kDemoRaiderPilotId);
            ASSERT_NE(unit, nullptr);
            ASSERT_TRUE(unit->HasRobotAndPilot());
            unit->robot->data->hp = 100 * (i + 1);
            ASSERT_TRUE(units.Append(unit));
            made.push_back(unit);
        }
    }
    KZT_UIT_SF_ListWindow* OpenList(int32_t definition, CoordinatorListMng* list, int32_t flags = 0) {
        params = {nullptr, definition, -1, list, nullptr, 0, flags};
        auto* window = static_cast<KZT_UIT_SF_ListWindow*>(OpenUITask(manager, kListWindowTask, &params, nullptr));
        if (window != nullptr) window->parent = parent;
        return window;
    }
    // Binds to the window a copy of definition `index` whose sort rows are `keys` alone (all of them common rows, no
    // column pages), with the secondary key and flags given; the copy lives in the fixture.
    void BindSortRows(KZT_UIT_SF_ListWindow* window, int32_t index, std::span<const int32_t> keys, int32_t secondaryKey,
                      int32_t flags = 0) {
        sortDefinition = *ListDefinitions[static_cast<std::size_t>(index)];
        sortDefinition.columnPages = nullptr;
        sortDefinition.commonSortRows = static_cast<int32_t>(keys.size());
        sortDefinition.sortKeys = keys.data();
        sortDefinition.secondaryKey = secondaryKey;
        sortDefinition.flags = flags;
        window->BindDefinition(&sortDefinition);
    }
    // One frame with the action pressed (and its repeat pulse); the input is gone afterwards.
    int Frame(KZT_UIT_SF_ListWindow* window, int action = -1) {
        if (action >= 0) Press(action);
        const int result = window->Update(0);
        ClearInput();
        return result;
    }
    std::vector<vela::mt::Coordinator*> Order() {
        std::vector<vela::mt::Coordinator*> order;
        units.ForEachInPlace([&](vela::mt::Coordinator* unit) {
            order.push_back(unit);
            return false;
        });
        return order;
    }

    testsupport::World world;
    CoordinatorListMng units;
    std::vector<vela::mt::Coordinator*> made;
    ListOpenParams params;
    KZT_UITask* parent = nullptr;
    ListDefinition sortDefinition;
};

TEST_F(ListWindowTest, ElevenEntriesPageWithoutWrapAndRowsStayOnTheirPage) {
    MakeUnits(11);
    KZT_UIT_SF_ListWindow* window = OpenList(kRobotListDefinition, &units, kListOpenKeepOrder);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->cursor.pageCount, 2);
    EXPECT_EQ(window->EntryIndex(), 0);
    EXPECT_EQ(GetPulseTimer(7).maximum, 384 * 256);  // UI timer 0 counts to 384 while the list is open
    EXPECT_EQ(GetPulseTimer(7).minimum, 0);
    Frame(window, kLeft);  // first page: no wrap to the last
    EXPECT_EQ(window->EntryIndex(), 0);
    Frame(window, kRight);
    EXPECT_EQ(window->EntryIndex(), 10);
    Frame(window, kDown);  // the second page's only row
    EXPECT_EQ(window->EntryIndex(), 10);
    Frame(window, kRight);
    EXPECT_EQ(window->EntryIndex(), 10);
    Frame(window, kLeft);
    EXPECT_EQ(window->cursor.page, 0);
}

TEST_F(ListWindowTest, SortRowsStepThroughTheCommonRowsAndTheCurrentPagesRows) {
    MakeUnits(3);
    KZT_UIT_SF_ListWindow* window = OpenList(kRobotListDefinition, &units, kListOpenKeepOrder);
    ASSERT_NE(window, nullptr);
    // The robot list: common rows 0 and 1; its third column page owns rows 10 to 16.
    window->columnPage = 2;
    struct Case {
        int32_t from;
        int action;
        int32_t to;
    };
    const Case cases[] = {
        {0, kActionPrevious, 16}, {16, kActionNext, 0},  {10, kActionPrevious, 1},
        {1, kActionNext, 10},     {12, kActionNext, 13}, {13, kActionPrevious, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        window->sortRow = c.from;
        Frame(window, c.action);
        EXPECT_EQ(window->sortRow, c.to);
        EXPECT_THAT(Cues(), ElementsAre(5));
    }
}

TEST_F(ListWindowTest, ColumnPagesWrapAndTakeThePagesFirstRowUnlessTheRowIsCommon) {
    MakeUnits(3);
    KZT_UIT_SF_ListWindow* window = OpenList(kRobotListDefinition, &units, kListOpenKeepOrder);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->columnPageCount, 5);
    window->sortRow = 3;  // owned by page 0 (rows 2-3)
    Frame(window, kActionNextSpecial);
    EXPECT_EQ(window->columnPage, 1);
    EXPECT_EQ(window->sortRow, 4);
    window->sortRow = 1;  // common
    Frame(window, kActionNextSpecial);
    EXPECT_EQ(window->columnPage, 2);
    EXPECT_EQ(window->sortRow, 1);
    window->columnPage = 0;
    Frame(window, kActionPrevSpecial);
    EXPECT_EQ(window->columnPage, 4);

    // SetColumnPage keeps a requested row inside the new page, else row 0.
    window->sortRow = 19;
    EXPECT_EQ(window->SetColumnPage(5, 3), 0);
    EXPECT_EQ(window->sortRow, 3);
    window->sortRow = 3;
    window->SetColumnPage(1, 17);
    EXPECT_EQ(window->sortRow, 0);
}

TEST_F(ListWindowTest, DefinitionsAreFoundByIndexOrByTheFirstMatchingKey) {
    int32_t pages = -1;
    EXPECT_EQ(FindListDefinitionByKey("KZFK_List_TaishouUNIT", &pages), ListDefinitions[13]);
    EXPECT_EQ(pages, 5);
    EXPECT_EQ(FindListDefinitionByKey("KZFK_List_TaishouDcom_UNIT", nullptr), ListDefinitions[17]);
    EXPECT_EQ(FindListDefinitionByKey("KZFK_List_Taishou", &pages), nullptr);
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(GetListDefinitionByIndex(14, &pages), ListDefinitions[14]);
    EXPECT_EQ(GetListDefinitionByIndex(19, nullptr), nullptr);
    // Total sort rows: the end of the last page, or the common rows without pages.
    const int32_t totals[kListDefinitionCount] = {17, 29, 24, 19, 25, 24, 26, 19, 17, 21,
                                                  0,  4,  5,  17, 17, 4,  3,  17, 17};
    for (int i = 0; i < kListDefinitionCount; ++i) EXPECT_EQ(CountListSortRows(ListDefinitions[i]), totals[i]) << i;

    // A key no definition has binds nothing: the window closes on its first update, waking its parent.
    params = {"KZFK_NoSuchList", -1, -1, &units, nullptr, 0, 0};
    auto* window = static_cast<KZT_UIT_SF_ListWindow*>(OpenUITask(manager, kListWindowTask, &params, nullptr));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->definition, nullptr);
    EXPECT_EQ(window->Update(0), kTaskFinished);
}

TEST_F(ListWindowTest, TheCancelGuardHoldsCancelBackForFourteenFrames) {
    MakeUnits(2);
    KZT_UIT_SF_ListWindow* window = OpenList(kRobotListDefinition, &units);
    ASSERT_NE(window, nullptr);
    window->cancelGuard = 15;
    for (int frame = 1; frame <= 14; ++frame) EXPECT_EQ(Frame(window, kCancel), 0) << frame;
    EXPECT_EQ(Frame(window, kCancel), kTaskFinished);
    EXPECT_THAT(Cues(), ElementsAre(7));
}

TEST_F(ListWindowTest, TheCursorMemoryIsAlwaysWrittenAndReadOnlyWithTheOption) {
    MakeUnits(3);
    WriteListCursorMemory(0, 1, 5);
    KZT_UIT_SF_ListWindow* window = OpenList(kRobotListDefinition, &units);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->columnPage, 0);
    EXPECT_EQ(window->sortRow, 0);
    Frame(window, kActionNext);
    EXPECT_EQ(ReadListCursorMemory(0).sortRow, 1);
    EXPECT_EQ(ReadListCursorMemory(0).columnPage, 0);
    manager.CloseAll();

    SetCursorMemoryOption(1);
    WriteListCursorMemory(0, 1, 5);
    window = OpenList(kRobotListDefinition, &units);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->columnPage, 1);
    EXPECT_EQ(window->sortRow, 5);
    EXPECT_EQ(window->EntryIndex(), 0);  // the list opens on its first entry
    manager.CloseAll();

    // Values from save data beyond the ranges start over.
    WriteListCursorMemory(0, 9, 200);
    window = OpenList(kRobotListDefinition, &units);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->columnPage, 0);
    EXPECT_EQ(window->sortRow, 0);
}

TEST_F(ListWindowTest, Special2OpensTheDetailWindowAndAClosingDetailMovesTheCursor) {
    MakeUnits(3);
    KZT_UIT_SF_ListWindow* window = OpenList(kRobotListDefinition, &units, kListOpenKeepOrder);
    ASSERT_NE(window, nullptr);
    window->cursor.SetIndex(1);
    Cues();
    EXPECT_EQ(Frame(window, kActionSpecial2), 0);
    KZT_UITask* detail = manager.FindTaskByKind(8);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->parent, window);
    EXPECT_TRUE(window->IsSuspended());
    EXPECT_THAT(Cues(), testing::Contains(18));
    // The detail window reports the unit it showed last: the list follows it.
    EXPECT_EQ(window->OnMessage(1, 2, made[2]), 1);
    EXPECT_EQ(window->EntryIndex(), 2);
    EXPECT_EQ(window->OnMessage(1, 2, nullptr), 1);
    EXPECT_EQ(window->EntryIndex(), 0);
}

TEST_F(ListWindowTest, AnEmptyListOpensOnEntryZeroWithoutPages) {
    CoordinatorListMng empty;
    KZT_UIT_SF_ListWindow* window = OpenList(15, &empty);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->cursor.pageCount, 0);
    EXPECT_EQ(window->EntryIndex(), 0);
    EXPECT_EQ(Frame(window, kOk), 0);  // the handler finds nothing at the cursor
    EXPECT_EQ(window->GetCurrentUnit(), nullptr);
    // No unit at the cursor: the detail window refuses.
    Cues();
    EXPECT_EQ(window->OpenDetailWindow(0), nullptr);
    EXPECT_THAT(Cues(), ElementsAre(6));
    manager.CloseAll();
}

TEST_F(ListWindowTest, AFullSortRunsTheSecondaryKeyThenTheKeyThenTheMarkerGrouping) {
    MakeUnits(4);
    vela::mt::Coordinator* a = made[0];
    vela::mt::Coordinator* b = made[1];
    vela::mt::Coordinator* c = made[2];
    vela::mt::Coordinator* d = made[3];
    a->robot->data->hp = 100, a->robot->data->maxHp = 10;
    b->robot->data->hp = 200, b->robot->data->maxHp = 20;
    c->robot->data->hp = 100, c->robot->data->maxHp = 30;
    d->robot->data->hp = 50, d->robot->data->maxHp = 40;
    KZT_UIT_SF_ListWindow* window = OpenList(kRobotListDefinition, &units, kListOpenKeepOrder);
    ASSERT_NE(window, nullptr);
    // Rows: 0 current HP (desc), 1 no sort, 2 current EN; secondary key maximum HP (desc).
    static const int32_t keys[] = {4, 80, 3};
    BindSortRows(window, kRobotListDefinition, keys, 5);

    window->ApplySort(0, window);
    // Equal HP keeps the secondary order: c (max 30) before a (max 10).
    EXPECT_THAT(Order(), ElementsAre(b, c, a, d));

    // The grouping pass dominates: marker 2, then 1, then 0, the key order inside each group.
    SetUnitPilotVariant(d, 1);
    SetUnitPilotVariant(a, 2);
    sortDefinition.flags = kListGroupByMarker;
    window->ApplySort(0, window);
    EXPECT_THAT(Order(), ElementsAre(a, d, b, c));

    // A row whose key is 80 or more leaves the order as it is.
    window->ApplySort(1, window);
    EXPECT_THAT(Order(), ElementsAre(a, d, b, c));
    EXPECT_EQ(window->sortRow, 1);

    // Any other list mode sorts nothing.
    window->listMode = 2;
    window->ApplySort(0, window);
    EXPECT_THAT(Order(), ElementsAre(a, d, b, c));
}

TEST_F(ListWindowTest, TheWindowHandingItselfToTheSortIsNoUnitListForTheCrewSlotRow) {
    // Row 72 finds a unit's crew slot through the unit list it is handed; a sub unit linked to a main makes it walk
    // that list. The window hands itself as the argument (what the squad rows read): the unit rows get none.
    MakeUnits(3);
    vela::mt::PilotRelationInfo* relations = vela::mt::PilotRelationInfo::Instance();
    relations->ClearAll();
    struct RelationsCleared {
        ~RelationsCleared() { vela::mt::PilotRelationInfo::Instance()->ClearAll(); }
    } relationsCleared;
    ASSERT_NE(relations->AddEntry(made[2]), nullptr);
    ASSERT_TRUE(relations->AddSubUnit(made[2], made[0]));
    ASSERT_TRUE(relations->HasLinkedEntry(made[0]));
    KZT_UIT_SF_ListWindow* window = OpenList(kRobotListDefinition, &units, kListOpenKeepOrder);
    ASSERT_NE(window, nullptr);
    static const int32_t keys[] = {72};
    BindSortRows(window, kRobotListDefinition, keys, 80);

    window->ApplySort(0, window);
    // None of the three stands in a squad: every slot is absent (999), and the order stays.
    EXPECT_THAT(Order(), ElementsAre(made[0], made[1], made[2]));
}

TEST_F(ListWindowTest, EachSortKeyOrdersByItsValueInItsDirection) {
    MakeUnits(3);
    KZT_UIT_SF_ListWindow* window = OpenList(kRobotListDefinition, &units, kListOpenKeepOrder);
    ASSERT_NE(window, nullptr);
    using Set = void (*)(vela::mt::Coordinator*, int32_t);
    struct Case {
        int32_t key;
        Set set;
        bool ascending;
    };
    const Case cases[] = {
        {3, [](vela::mt::Coordinator* u, int32_t v) { u->robot->data->en = static_cast<int16_t>(v); }, false},
        {4, [](vela::mt::Coordinator* u, int32_t v) { u->robot->data->hp = v; }, false},
        {5, [](vela::mt::Coordinator* u, int32_t v) { u->robot->data->maxHp = v; }, false},
        {22, [](vela::mt::Coordinator* u, int32_t v) { u->robot->data->terrainRanks[0] = static_cast<uint8_t>(v % 5); },
         true},
        {26, [](vela::mt::Coordinator* u, int32_t v) { u->pilot->data->experience = static_cast<uint16_t>(v); }, false},
        {29, [](vela::mt::Coordinator* u, int32_t v) { u->pilot->data->sp = static_cast<int16_t>(v); }, false},
        {32, [](vela::mt::Coordinator* u, int32_t v) { u->pilot->data->terrainRanks[0] = static_cast<uint8_t>(v % 5); },
         true},
        {47, [](vela::mt::Coordinator* u, int32_t v) { u->pilot->data->will = static_cast<int16_t>(v); }, false},
        {61, [](vela::mt::Coordinator* u, int32_t v) { u->pilot->data->killCount = static_cast<uint16_t>(v); }, false},
        {66, [](vela::mt::Coordinator* u, int32_t v) { u->pilot->data->experience = static_cast<uint16_t>(v); }, true},
        {68, [](vela::mt::Coordinator* u, int32_t v) { u->pilot->data->killCount = static_cast<uint16_t>(v); }, true},
        {78, [](vela::mt::Coordinator* u, int32_t v) { SetUnitPilotVariant(u, v > 0 ? v - 1 : 0); }, false},
    };
    // Values 2, 3 and 1 on the units in list order: descending gives the second, first, third.
    const int32_t values[3] = {2, 3, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        units.Clear();
        for (int i = 0; i < 3; ++i) {
            c.set(made[static_cast<std::size_t>(i)], values[i]);
            ASSERT_TRUE(units.Append(made[static_cast<std::size_t>(i)]));
        }
        static int32_t keys[1];  // outlives the loop: the window keeps pointing at it
        keys[0] = c.key;
        BindSortRows(window, kRobotListDefinition, keys, 0);
        window->ApplySort(0, window);
        if (c.ascending) {
            EXPECT_THAT(Order(), ElementsAre(made[2], made[0], made[1]));
        } else {
            EXPECT_THAT(Order(), ElementsAre(made[1], made[0], made[2]));
        }
        c.set(made[0], 0), c.set(made[1], 0), c.set(made[2], 0);
    }
}

TEST_F(ListWindowTest, SquadListsSortBySquadKeysAndIgnoreKeysAbove40) {
    MakeUnits(3);  // HP 100, 200, 300
    TagListMng squads;
    std::vector<rask::mt::TagDun*> tags;
    for (vela::mt::Coordinator* unit : made) {
        rask::mt::TagDun* tag = world.PutInSquad(unit, 1, static_cast<int32_t>(tags.size()));
        ASSERT_NE(tag, nullptr);
        ASSERT_TRUE(squads.Append(tag));
        tags.push_back(tag);
    }
    params = {nullptr, 1, -1, nullptr, &squads, 1, kListOpenKeepOrder};
    auto* window = static_cast<KZT_UIT_SF_ListWindow*>(OpenUITask(manager, kListWindowTask, &params, nullptr));
    ASSERT_NE(window, nullptr);
    window->borrowFlags |= kListBorrowedLists;
    EXPECT_EQ(window->cursor.itemCount, 3);
    static const int32_t keys[] = {2, 41};  // the first unit's HP (descending); no squad key
    BindSortRows(window, 1, keys, 0, ListDefinitions[1]->flags);
    auto order = [&squads] {
        std::vector<rask::mt::TagDun*> out;
        squads.ForEachInPlace([&out](rask::mt::TagDun* tag) {
            out.push_back(tag);
            return false;
        });
        return out;
    };
    window->ApplySort(1, window);
    EXPECT_THAT(order(), ElementsAre(tags[0], tags[1], tags[2]));
    window->ApplySort(0, window);
    EXPECT_THAT(order(), ElementsAre(tags[2], tags[1], tags[0]));
    EXPECT_EQ(window->GetCurrentTag(), tags[0]);  // the cursor followed its squad
    EXPECT_EQ(window->EntryIndex(), 2);
    manager.CloseAll();
    EXPECT_EQ(squads.Count(), 3);
    for (rask::mt::TagDun* tag : tags) tag->Clear();
}

TEST_F(ListWindowTest, TheCursorFollowsItsEntryThroughASort) {
    MakeUnits(3);  // HP 100, 200, 300
    KZT_UIT_SF_ListWindow* window = OpenList(kRobotListDefinition, &units, kListOpenKeepOrder);
    ASSERT_NE(window, nullptr);
    window->cursor.SetIndex(0);
    window->columnPage = 1;  // robot page 2p: row 8 sorts by HP, descending
    window->ApplySort(8, window);
    EXPECT_EQ(Order().front(), made[2]);
    EXPECT_EQ(window->GetCurrentUnit(), made[0]);
    EXPECT_EQ(window->EntryIndex(), 2);
}

TEST_F(ListWindowTest, HoldingSpecial1AsksToClearTheMarkersOnlyWhenAUnitHasOne) {
    MakeUnits(3);
    OpenRobotList(&units, nullptr);
    KZT_UIT_SF_ListWindow* window = GetRobotListWindow();
    EXPECT_STREQ(window->keyHelpKey, "KHKW_IM_ROBOT_LIST");
    int32_t index = 0, kind = 0;
    auto hold = [&] {
        InputManager& input = GetInputManager();
        Press(kSpecial1);
        input.held |= uint64_t{1} << kSpecial1;
        int result = StepRobotList(&index, false, &kind);
        ClearInput();
        for (int frame = 0; frame < 60; ++frame) {
            input.enabled = 1;
            result = StepRobotList(&index, false, &kind);
        }
        input.held = 0;
        return result;
    };
    // The press toggles the marker of the unit at the cursor (silently), the hold asks nothing: none marked.
    SetUnitPilotVariant(GetRobotListWindow()->GetCurrentUnit(), 2);
    hold();
    for (vela::mt::Coordinator* unit : made) EXPECT_EQ(GetUnitPilotVariant(unit), 0);
    EXPECT_EQ(window->QuestionPending(), 0u);

    // With a marker, the hold asks; answering 0 clears every marker of the list.
    SetUnitPilotVariant(made[1], 1);
    SetUnitPilotVariant(made[2], 2);
    hold();
    ASSERT_NE(window->QuestionPending(), 0u);
    EXPECT_EQ(StepRobotList(&index, false, &kind), -1);
    Press(kRight);  // from the default "no" to "yes"
    EXPECT_EQ(StepRobotList(&index, false, &kind), -1);
    ClearInput();
    Press(kOk);
    EXPECT_EQ(StepRobotList(&index, false, &kind), -1);
    ClearInput();
    EXPECT_EQ(window->QuestionPending(), 0u);
    for (vela::mt::Coordinator* unit : made) EXPECT_EQ(GetUnitPilotVariant(unit), 0);
}

TEST_F(ListWindowTest, TheModalStepReportsTheChoiceAndRemembersUnderTheCallersId) {
    MakeUnits(3);
    OpenEnhanceRobotList(&units, made[1]);
    int32_t index = -1, kind = 0;
    EXPECT_EQ(StepEnhanceRobotList(&index, false, &kind), -1);
    Press(kDown);
    EXPECT_EQ(StepEnhanceRobotList(&index, false, &kind), -1);
    ClearInput();
    EXPECT_EQ(index, 1);
    Press(kActionNext);
    StepEnhanceRobotList(&index, false, &kind);
    ClearInput();
    EXPECT_EQ(ReadListCursorMemory(2).sortRow, 1);
    Cues();
    Press(kSpecial1);  // silent in this list
    EXPECT_EQ(StepEnhanceRobotList(&index, false, &kind), 1);
    ClearInput();
    EXPECT_EQ(kind, kListChoiceSpecial1);
    EXPECT_TRUE(Cues().empty());
    Press(kCancel);
    EXPECT_EQ(StepEnhanceRobotList(&index, false, &kind), -2);
    ClearInput();
    EXPECT_EQ(kind, kListChoiceCancel);
    // With the input off nothing is read.
    Press(kOk);
    EXPECT_EQ(StepEnhanceRobotList(&index, true, &kind), -1);
    ClearInput();
}

}  // namespace
