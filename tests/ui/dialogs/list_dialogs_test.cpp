// The list dialog family: definitions, fills, the input handlers and the shared sortie question.
#include "ui/dialogs/list_dialogs.h"

#include "data/coordinator.h"
#include "unitdev/sortie/select_list.h"
#include "ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/window_tables.h"

#include <gmock/gmock.h>

#include <array>

namespace dialogtest {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Exercises list dialogs from definition to answer: a definition ID selects layout, fill and input
// handler, the fill supplies the items, and the handler turns keys or pointer events into a
// cursor, marks or a decision. Two extra definitions are registered around each test so that the
// standard and variant handlers can be run on known data. A decided or cancelled list writes its
// answer through a pointer stored in the window and wakes its suspended parent. The sortie
// question is opened and polled through free functions instead, and shares its selection and
// preset answer with the rest of the program, so both are reset between tests.
constexpr int32_t kNineItemsId = 100;
constexpr int32_t kVariantId = 101;

// Reports nine items whatever the definition allows, which lets a test see the cut to six. The
// pointers lead to static storage and stay valid after the return.
int32_t FillNine(KZT_UIT_MultiLineSelectDlg*, void** items, void*) {
    static int dummy[9];
    for (int i = 0; i < 9; ++i) items[i] = &dummy[i];
    return 9;
}

// Test definitions beside the list's own: a standard list of at most 6 items filled with 9, and a variant list.
void AddTestDefinitions() {
    // Static because they are registered by address and looked up again by ID long after this
    // function has returned.
    static ListDialogDefinition nine;
    static ListDialogDefinition variant;
    nine.id = kNineItemsId;
    nine.layoutKey = "TEST_LIST";
    nine.input = StandardListInput;
    nine.itemCount = 6;
    nine.fill = FillNine;
    // Element 1 is the top of the first row and element 3 the height of one row, so row i covers
    // -0.5 + 0.1 * i to -0.4 + 0.1 * i.
    nine.itemArea[0] = -0.5f;
    nine.itemArea[1] = -0.5f;
    nine.itemArea[2] = 1.0f;
    nine.itemArea[3] = 0.1f;
    ASSERT_TRUE(AddListDialogDefinition(&nine));
    variant = nine;
    variant.id = kVariantId;
    variant.input = VariantListInput;
    // Without a fill the variant list opens with no items, the state the empty-list test needs.
    variant.fill = nullptr;
    ASSERT_TRUE(AddListDialogDefinition(&variant));
}

class ListDialogTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        AddTestDefinitions();
        InitUnitListNodePool();
        parent = TaskFixture::Open("P");
        // The parent starts suspended so that a test can see the flag drop when a closing list
        // wakes it.
        parent->AddStateFlags(kTaskSuspended);
        ClearSortieSelection();
    }
    void TearDown() override {
        // The selection may still hold addresses of a finished test's local variables, so it is
        // emptied before anything else can use it. The definitions are removed so that the next
        // SetUp can add them afresh.
        ClearSortieSelection();
        PresetSortieQuestionAnswer(0);
        RemoveListDialogDefinition(kNineItemsId);
        RemoveListDialogDefinition(kVariantId);
        DialogFixture::TearDown();
    }
    KZT_UIT_ListDialog* OpenList(int32_t id, void* data = nullptr) {
        ListDialogOpenParams params;
        params.definitionId = id;
        params.listData = data;
        auto* list = static_cast<KZT_UIT_ListDialog*>(OpenUITask(manager, kListDialogTask, &params, nullptr));
        if (list != nullptr) {
            list->parent = parent;
            // The first class word carries the address the answer is written to. It is set after
            // opening, and the fixture member it points to outlives the window's steps.
            list->classWords[0] = reinterpret_cast<uintptr_t>(&result);
        }
        return list;
    }
    int Step(KZT_UITask* window) {
        const int r = window->Update(0);
        ClearInput();
        return r;
    }

    uitasktest::ScriptedTask* parent = nullptr;
    // -100 means nothing was written; -1 is taken, as it is the answer of a cancel.
    int32_t result = -100;
};

TEST_F(ListDialogTest, TheListHoldsEveryDefinitionInOrder) {
    const std::vector<int32_t> ids = {3,  5,  4,  2,  7,  9,  8,  11, 12, 13, 14, 15, 17, 18, 19, 0,
                                      1,  20, 21, 22, 23, 24, 25, 28, 29, 10, 30, 31, 32, 26, 27};
    const auto list = ListDialogDefinitions();
    // Only a minimum size is required, because the definitions added by SetUp and others such as
    // 16 are in the same list. The built-in ones are compared by position and must come first.
    ASSERT_GE(list.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(list[i]->id, ids[i]) << i;
    EXPECT_EQ(FindListDialogDefinition(13)->rowPitch, 45);
    EXPECT_EQ(FindListDialogDefinition(0)->itemCount, 4);
    EXPECT_FLOAT_EQ(FindListDialogDefinition(1)->itemArea[1], -0.315f);
    ASSERT_NE(FindListDialogDefinition(16), nullptr) << "the BGM select window's";
    EXPECT_STREQ(FindListDialogDefinition(16)->layoutKey, "KZFK_DL_Select_Sys_BGM");
}

TEST_F(ListDialogTest, AnUnknownDefinitionNeverTakesInputOrDraws) {
    KZT_UIT_ListDialog* list = OpenList(77);
    ASSERT_NE(list, nullptr);
    // The window does open, but without a definition it has drawing switched off, and even a
    // cancel leaves it open, silent and without an answer.
    EXPECT_EQ(list->definition, nullptr);
    EXPECT_NE(list->stateFlags & kTaskDrawOff, 0);
    Press(dialoginput::kCancel);
    EXPECT_EQ(Step(list), 0);
    EXPECT_THAT(Cues(), IsEmpty());
    EXPECT_EQ(result, -100);
}

TEST_F(ListDialogTest, AFillIsCutToTheDefinitionsItemCount) {
    KZT_UIT_ListDialog* list = OpenList(kNineItemsId);
    EXPECT_EQ(list->itemCount, 6);
    // The cursor starts at 0, so Up wraps to the last row, 6 - 1 = 5, and Down wraps back to 0.
    Press(dialoginput::kUp);
    EXPECT_EQ(Step(list), 0);
    EXPECT_EQ(list->Cursor(), 5);
    Press(dialoginput::kDown);
    EXPECT_EQ(Step(list), 0);
    EXPECT_EQ(list->Cursor(), 0);
}

TEST_F(ListDialogTest, UpOnAnEmptyList) {
    KZT_UIT_ListDialog* standard = OpenList(17);  // the target unit choice, no data: no items
    ASSERT_EQ(standard->itemCount, 0);
    // The cursor is put on 3 to tell the handlers apart: with no items the standard one leaves it
    // there without a cue, while the variant one resets it to 0.
    standard->Cursor() = 3;
    Press(dialoginput::kUp);
    EXPECT_EQ(Step(standard), 0);
    EXPECT_EQ(standard->Cursor(), 3);
    EXPECT_THAT(Cues(), IsEmpty());

    KZT_UIT_ListDialog* variant = OpenList(kVariantId);
    variant->Cursor() = 3;
    Press(dialoginput::kUp);
    EXPECT_EQ(Step(variant), 0);
    EXPECT_EQ(variant->Cursor(), 0);
}

TEST_F(ListDialogTest, ADisabledItemIsRefusedAndMarksNeedAMarkableItem) {
    KZT_UIT_ListDialog* list = OpenList(kNineItemsId);
    list->itemFlags[0] = kListItemDisabled;
    list->itemFlags[1] = kListItemMarkable;
    Press(dialoginput::kOk);
    EXPECT_EQ(Step(list), 0);
    // Cue 6 is the refusal. It sounds for OK on a disabled row and for a mark on a row that is not
    // markable, and in both cases the list stays open.
    EXPECT_THAT(Cues(), ElementsAre(6));
    EXPECT_EQ(result, -100);

    Press(dialoginput::kSpecial1);
    EXPECT_EQ(Step(list), 0);
    EXPECT_THAT(Cues(), ElementsAre(6));
    list->Cursor() = 1;
    Press(dialoginput::kSpecial1);
    EXPECT_EQ(Step(list), 0);
    EXPECT_EQ(list->marks[1], 1u);
    Press(dialoginput::kSpecial1);
    EXPECT_EQ(Step(list), 0);
    EXPECT_EQ(list->marks[1], 0u);

    Press(dialoginput::kOk);
    // Update's 1 says that the list is finished, while the result of 1 is the row decided. Setting
    // and clearing the mark was silent, so 18 is the only cue since the last refusal.
    EXPECT_EQ(Step(list), 1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(parent->stateFlags & kTaskSuspended, 0);
    EXPECT_THAT(Cues(), ElementsAre(18));
}

TEST_F(ListDialogTest, APointerClickDecidesTheRowUnderIt) {
    KZT_UIT_ListDialog* list = OpenList(kNineItemsId);
    // Rows are 0.1 high from y -0.5: y' = -0.25 is row 2.
    Point(960, 0.75f * 540, false);
    EXPECT_EQ(Step(list), 0);
    EXPECT_EQ(list->Cursor(), 2);
    Point(960, 0.85f * 540, true);
    EXPECT_EQ(Step(list), 1);
    EXPECT_EQ(result, 3);
    EXPECT_THAT(Cues(), ElementsAre(5, 18));
}

TEST_F(ListDialogTest, CancelWritesMinusOne) {
    KZT_UIT_ListDialog* list = OpenList(kNineItemsId);
    Press(dialoginput::kCancel);
    EXPECT_EQ(Step(list), 1);
    EXPECT_EQ(result, -1);
    // A cancel finishes the list like a decision does, so decided and the -1 in the result are
    // what tell the two apart.
    EXPECT_EQ(list->decided, 0);
    EXPECT_THAT(Cues(), ElementsAre(7));
}

TEST_F(ListDialogTest, TheSortieQuestionRefusesOptionZeroWhileNobodyIsChosen) {
    OpenSortieQuestionA();
    Press(dialoginput::kOk);
    // The poll gives -1 while the question is open, the option's number once it is answered and -2
    // for a cancel. A refused OK therefore looks like no input, apart from cue 6.
    EXPECT_EQ(PollSortieQuestion(), -1);
    ClearInput();
    EXPECT_THAT(Cues(), ElementsAre(6));
    Press(dialoginput::kDown);
    EXPECT_EQ(PollSortieQuestion(), -1);
    ClearInput();
    Press(dialoginput::kOk);
    EXPECT_EQ(PollSortieQuestion(), 1);
    ClearInput();
    EXPECT_THAT(Cues(), ElementsAre(5, 18));

    // Two squads selected (only counted, never read).
    std::array<int32_t, 2> chosen{};
    // Slots 0 and 3 are used to show that the chosen squads need not be adjacent. The casts only
    // supply non-null addresses, which must not be dereferenced.
    GetSortieSelectList().selection[0] = reinterpret_cast<rask::mt::TagDun*>(&chosen[0]);
    GetSortieSelectList().selection[3] = reinterpret_cast<rask::mt::TagDun*>(&chosen[1]);
    OpenSortieQuestionB();
    Press(dialoginput::kOk);
    EXPECT_EQ(PollSortieQuestion(), 0);
    ClearInput();
    Press(dialoginput::kCancel);
    EXPECT_EQ(PollSortieQuestion(), -2);
    ClearInput();
}

TEST_F(ListDialogTest, TheSortieQuestionOpensOnThePresetAnswerAndAnAnswerUnblocksTheList) {
    PresetSortieQuestionAnswer(1);
    SetSortieListInputBlocked(true);
    OpenSortieQuestionA();
    // OK without a Down before it answers 1, so the cursor was placed by the preset. Option 1 is
    // accepted although no squad is chosen.
    Press(dialoginput::kOk);
    EXPECT_EQ(PollSortieQuestion(), 1);
    ClearInput();
    EXPECT_EQ(GetSortieSelectList().stateFlags & kTaskInputOff, 0);
}

TEST_F(ListDialogTest, ThePilotChoiceFillsAtMostSixteenEntries) {
    std::array<vela::mt::Coordinator, 20> units;
    CoordinatorListMng list;
    for (auto& unit : units) ASSERT_TRUE(list.Append(&unit));
    UnitChoiceEntries = {};
    KZT_UIT_ListDialog* window = OpenList(20, &list);
    EXPECT_EQ(window->itemCount, 2);  // the definition's count
    // The entries are filled beyond what the window shows: two items are listed, but the first 16
    // of the 20 units are all stored.
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(UnitChoiceEntries[i].unit, &units[i]) << i;
    EXPECT_EQ(window->items[1], &UnitChoiceEntries[1]);
    // The entries are shared between windows and point to this test's units. Clearing them here
    // makes the null check on entry 1 below meaningful, and the last clearing drops the pointers
    // before the units go away.
    UnitChoiceEntries = {};

    KZT_UIT_ListDialog* target = OpenList(17, &list);
    EXPECT_EQ(target->itemCount, 1);
    EXPECT_EQ(UnitChoiceEntries[0].unit, &units[0]);
    EXPECT_EQ(UnitChoiceEntries[1].unit, nullptr);
    UnitChoiceEntries = {};
}

TEST_F(ListDialogTest, TheTargetUnitFillShowsItsUnitForEveryDefinitionThatUsesIt) {
    std::array<vela::mt::Coordinator, 2> units;
    CoordinatorListMng list;
    for (auto& unit : units) ASSERT_TRUE(list.Append(&unit));
    // Definition 8, the use-parts window's robot list, lists its link squad's robots instead.
    for (const int32_t id : {11, 12, 17, 18, 19, 31}) {
        SCOPED_TRACE(id);
        UnitChoiceEntries = {};
        KZT_UIT_ListDialog* window = OpenList(id, &list);
        ASSERT_NE(window, nullptr);
        // Two units are supplied, yet these definitions list just the first.
        EXPECT_EQ(window->itemCount, 1);
        EXPECT_EQ(window->items[0], &UnitChoiceEntries[0]);
        EXPECT_EQ(UnitChoiceEntries[0].unit, &units[0]);
    }
    UnitChoiceEntries = {};
}

TEST_F(ListDialogTest, CloseRequestsAndMessages) {
    KZT_UIT_ListDialog* list = OpenList(kNineItemsId);
    // Message 6 is accepted and only requests the close; the next Step carries it out without any
    // input and wakes the parent. Message 5 is not handled and returns 0.
    EXPECT_EQ(list->OnMessage(0, 6, nullptr), 1);
    EXPECT_EQ(Step(list), 1);
    EXPECT_EQ(parent->stateFlags & kTaskSuspended, 0);
    EXPECT_EQ(list->OnMessage(0, 5, nullptr), 0);
}

TEST_F(ListDialogTest, RowPitchesComeFromTheDefinitionOrTheLayout) {
    // A row group of two quads from y -0.05 to 0.07 behind callback 1 of TEST_LIST (the nine-item definition's
    // layout), and behind callback 3 of another part.
    ASSERT_NE(BindSkin(R"(
design 1920 1080
group ROW
  quad -0.4 -0.05 0.4 0.01 fill=FFFFFFFF
  quad -0.4 0.0 0.4 0.07 fill=FFFFFFFF
end
named TEST_LIST
  sub 0 0 group ROW callback=1
end
named OTHER
  sub 0 0 group ROW callback=2
  sub 0 0 group ROW callback=3
end
)"),
              nullptr);
    KZT_UIT_ListDialog* measured = OpenList(kNineItemsId);
    // The pitch is the height of both quads together, 0.07 - (-0.05) = 0.12, and not that of
    // either one. This definition sets no pitch of its own, so the layout is measured.
    EXPECT_FLOAT_EQ(measured->rowPitch, 0.12f);
    KZT_UIT_ListDialog* fixed = OpenList(13);  // 45 design pixels
    // 45 of 1080 pixels on a screen 2.0 high make about 0.0833, so here the definition's pitch is
    // used.
    EXPECT_FLOAT_EQ(fixed->rowPitch, 2.0f / 1080.0f * 45.0f);
    // Zeroed so that the value found below must come from the measurement.
    fixed->rowPitch = 0;
    MeasureListRowPitch(fixed, "OTHER", 3);
    EXPECT_FLOAT_EQ(fixed->rowPitch, 0.12f);
    MeasureListRowPitch(fixed, "OTHER", 4);  // no such sub-part: unchanged
    EXPECT_FLOAT_EQ(fixed->rowPitch, 0.12f);
}

}  // namespace
}  // namespace dialogtest
