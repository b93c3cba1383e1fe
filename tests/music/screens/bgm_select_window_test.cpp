// The BGM select window: the grouped list with its page-top captions and random rows, the cursor on the target's
// current setting, assignment by Ok and Special1, Cancel, the preview's refusal and the cursor moves.
#include "music/screens/bgm_select_window.h"

#include "app/input/input_manager.h"
#include "base/pulse_timers.h"
#include "data/coordinator.h"
#include "data/records/master_rows.h"
#include "data/records/unit_objects.h"
#include "music/slots/bgm_display.h"
#include "music/slots/bgm_slots.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/skin/skin_programs.h"
#include "support/scripted_services.h"
#include "support/skin_source_fixture.h"
#include "bgm_select_world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace ck = contentkit;

using namespace bgmselecttest;

// Records the operations a window sends its parent (message 0; message 1 carries the state-flag changes).
class Recorder : public KZT_UITask {
public:
    // Only message 0 is recorded, but every message still goes on to the base class, so the task's
    // normal handling is kept.
    int OnMessage(int message, int operation, void* value) override {
        if (message == 0) ops.push_back(operation);
        return KZT_UITask::OnMessage(message, operation, value);
    }
    // Operations in order of arrival. The list outlives the single windows of a test, so a test
    // with several windows either counts on or clears it between its phases.
    std::vector<int> ops;
};

class BgmSelectWindowTest : public testing::Test {
protected:
    // The demo master data is built once for the suite and handed to each test's SetUpWorld as a
    // const reference.
    static void SetUpTestSuite() { set_ = new ck::MasterDataSet(ck::BuildDemoMasterData("EN")); }
    static void TearDownTestSuite() {
        delete set_;
        set_ = nullptr;
    }

    void SetUp() override {
        SetUpWorld(*set_);
        RegisterBgmSelectList();
        testsupport::InstallScriptedServices();
        ClearInput();

        definition.bgmNumber = 4;
        // The robot points at the fixture's own definition and data, and the unit at the robot.
        // Nothing is owned here, and the fixture outlives every window a test opens on it.
        robot = RobotObject{&definition, &data, nullptr};
        unit.robot = &robot;
    }
    void TearDown() override {
        ClearInput();
        TearDownWorld();
    }

    // The input manager is global, so a bit left set would act on the next window. It is cleared
    // before and after each test and after each press.
    static void ClearInput() {
        InputManager& input = GetInputManager();
        input.triggered = 0;
        input.repeated = 0;
    }
    // One frame of the window's input with one action pressed; its result.
    int Press(KZT_UIT_BGMSelectWindow& w, int bit) {
        InputManager& input = GetInputManager();
        input.enabled = 1;
        // The action number is a bit position: Special1, 25, becomes 1 << 25 = 33554432. Both
        // masks are set, so the press counts whichever of the two the window reads for that
        // action.
        input.triggered = uint64_t{1} << bit;
        input.repeated = uint64_t{1} << bit;
        // In these tests the result is 1 for Ok, Special1 and Cancel, and 0 for the moves and the
        // refused preview.
        const int result = KZT_UIT_BGMSelectWindow::HandleInput(&w);
        ClearInput();
        return result;
    }
    // Returns the cues played since the last call and empties the log, so some tests call it only
    // to throw earlier cues away. The bank is ignored.
    static std::vector<int> Cues() {
        std::vector<int> cues;
        for (const auto& [bank, cue] : testsupport::Scripted().soundEffects) cues.push_back(cue);
        testsupport::Scripted().soundEffects.clear();
        return cues;
    }
    // Without a unit the target is a global slot. The flag picks it the other way round from what
    // one may expect: 0 is global slot 1, and 1 is global slot 0.
    void OpenGlobal(KZT_UIT_BGMSelectWindow& w, uint8_t slotFlag) {
        BgmSelectOpenParams params{nullptr, slotFlag};
        w.parent = &parent;
        w.Open(&params, nullptr);
    }
    // With a unit and no slot flag the target is the robot's theme, reached through the fixture's
    // robot.
    void OpenTheme(KZT_UIT_BGMSelectWindow& w) {
        BgmSelectOpenParams params{&unit, 0};
        w.parent = &parent;
        w.Open(&params, nullptr);
    }
    // Writes the position directly, with no range check and no skipping of captions, so the caller
    // must name a row that suits the test. Item n of the list is at page n / 14, row n % 14.
    static void Place(KZT_UIT_BGMSelectWindow& w, int32_t page, int32_t row) {
        w.page = page;
        w.cursors[0] = row;
    }
    static std::pair<int32_t, int32_t> At(const KZT_UIT_BGMSelectWindow& w) { return {w.page, w.Row()}; }

    static ck::MasterDataSet* set_;
    Recorder parent;
    vela::mt::Coordinator unit{};
    RobotDefinition definition{};
    RobotData data{};
    RobotObject robot{};
};
ck::MasterDataSet* BgmSelectWindowTest::set_ = nullptr;

// One-letter names for the three item kinds keep the hand-worked table below readable.
constexpr uint8_t C = kBgmItemCaption, E = kBgmItemEntry, R = kBgmItemRandom;

TEST_F(BgmSelectWindowTest, TheListGroupsTheBgmsAndStartsEveryPageWithACaption) {
    std::vector<BgmSelectItem> items;
    // The returned count covers only the built-in rows, 60 here. The vector also holds the
    // user-music section, which makes 63.
    const int32_t builtIn = BuildBgmSelectItems(items);
    // Worked by hand, 14 rows a page: (kind, group, value) of every item.
    struct Want {
        uint8_t kind;
        int32_t group, value;
    };
    std::vector<Want> want;
    // Adds one entry per id with both ends included: entries(4, 15, 20) gives six items, at 22 to
    // 27.
    const auto entries = [&](int32_t group, int first, int last) {
        for (int id = first; id <= last; ++id) want.push_back({E, group, id});
    };
    want.push_back({C, 1, 0});
    // A group's random row carries 132 plus the group number, so group 1 gives 133 and group 9
    // gives 141. Only groups with more than one BGM have such a row.
    want.push_back({R, 1, 133});
    entries(1, 0, 11);  // 2..13: page 0 full
    want.push_back({C, 2, 0});  // 14, a new group at the page top
    want.push_back({R, 2, 134});
    entries(2, 12, 13);
    want.push_back({C, 3, 0});  // 18: a single BGM has no random row
    entries(3, 14, 14);
    want.push_back({C, 4, 0});  // 20
    want.push_back({R, 4, 136});
    entries(4, 15, 20);  // 22..27
    want.push_back({C, 4, 0});  // 28: group 4 goes on at the top of page 2
    entries(4, 21, 24);
    want.push_back({C, 5, 0});  // 33
    want.push_back({R, 5, 137});
    entries(5, 25, 28);
    want.push_back({C, 6, 0});  // 39
    entries(6, 29, 29);
    want.push_back({C, 7, 0});  // 41: the caption on the last row...
    want.push_back({C, 7, 0});  // 42: ...is repeated at the top of page 3
    want.push_back({R, 7, 139});
    entries(7, 30, 31);
    want.push_back({C, 8, 0});  // 46
    want.push_back({R, 8, 140});
    entries(8, 32, 37);  // 48..53
    want.push_back({C, 9, 0});  // 54
    want.push_back({R, 9, 141});  // 55: the random row on the last row...
    want.push_back({C, 9, 0});  // 56: ...and the caption on the next page
    entries(9, 38, 40);
    ASSERT_EQ(builtIn, 60);
    // The sizes are asserted first because the loop indexes items by the length of the expected
    // table, which holds the 60 built-in rows only.
    ASSERT_EQ(items.size(), 63u);
    for (std::size_t n = 0; n < want.size(); ++n) {
        EXPECT_EQ(items[n].kind, want[n].kind) << n;
        EXPECT_EQ(items[n].group, want[n].group) << n;
        EXPECT_EQ(items[n].value, want[n].value) << n;
        EXPECT_EQ(items[n].custom, 0) << n;
    }
    EXPECT_STREQ(items[0].text, "Group 1");
    EXPECT_STREQ(items[1].text, "Random in group");
    EXPECT_STREQ(items[2].text, "T0");
    // The user's music: its caption, then one entry per library record.
    EXPECT_EQ(items[60].kind, C);
    EXPECT_EQ(items[60].custom, 1);
    EXPECT_STREQ(items[60].caption, "Your music");
    EXPECT_EQ(items[61].kind, E);
    EXPECT_EQ(items[61].custom, 1);
    // The item points at the library's own record, not at a copy, so a list must not be used after
    // the library's records have changed.
    EXPECT_EQ(items[61].record, GetUserMusicRecord(0));
    EXPECT_STREQ(items[62].text, "Song B");
    // No page ends on a caption standing for nothing: every page top is a caption followed by a selectable row.
    for (std::size_t top = 0; top < items.size(); top += kBgmSelectRowsPerPage) {
        EXPECT_EQ(items[top].kind, C) << top;
        // Guards the index below. The last page starts at item 56, and 57 is still inside the 63
        // items.
        ASSERT_LT(top + 1, items.size());
        EXPECT_NE(items[top + 1].kind, C) << top;
    }
}

TEST_F(BgmSelectWindowTest, AnEmptyLibraryGivesNoUserMusicSection) {
    // The two records stay in place, but a count of 0 hides them, and the caption goes together
    // with its entries.
    SetUserMusicCount(0);
    std::vector<BgmSelectItem> items;
    EXPECT_EQ(BuildBgmSelectItems(items), 60);
    EXPECT_EQ(items.size(), 60u);
    KZT_UIT_BGMSelectWindow w;
    OpenGlobal(w, 0);
    // 60 items fill four pages of 14 (56 items) and leave 4 for the fifth.
    EXPECT_EQ(w.pageCount, 5);
    EXPECT_EQ(w.lastPageCount, 4);
}

TEST_F(BgmSelectWindowTest, TheCursorOpensOnTheCurrentSetting) {
    // A file name that neither library record has. The lambdas below capture it by reference, so
    // it has to live as long as the case table.
    BgmSettingsRecord gone{};
    std::strcpy(gone.path, "gone.ogg");
    struct Case {
        const char* what;
        std::function<void()> set;
        bool theme;
        uint8_t slotFlag;
        int32_t page, row;
    };
    // The expected place comes from the item's index: BGM 39 is item 58, so page 4, row 2. A
    // setting that matches no row opens on page 0, row 1, the first selectable row. This includes
    // 131, since the list's random rows start at 133.
    const std::vector<Case> cases = {
        {"global slot 1 at random-all", [] { SetGlobalSlot1BgmId(131); }, false, 0, 0, 1},
        {"global slot 0 at BGM 39", [] { SetGlobalSlot0BgmId(39); }, false, 1, 4, 2},
        {"global slot 1 at BGM 39 (slot 0 is another)", [] { SetGlobalSlot1BgmId(39); }, false, 0, 4, 2},
        {"a value no row offers", [] { SetGlobalSlot1BgmId(50); }, false, 0, 0, 1},
        {"theme: random within group 4", [&] { SetRobotThemeBgmId(&robot.definition, 136); }, true, 0, 1, 7},
        {"theme: BGM 24", [&] { SetRobotThemeBgmId(&robot.definition, 24); }, true, 0, 2, 4},
        {"theme: a user file the library holds",
         [&] { SetSlotFromRecord(kSlotKindRobot, GetUserMusicRecord(1), &robot.definition, -1); }, true, 0, 4, 6},
        {"theme: a user file no longer in the library",
         [&] {
             // BGM 24 is stored beneath the missing file on purpose. If the window fell back to
             // the stored id, it would open at page 2, row 4 instead of the first row.
             SetRobotThemeBgmId(&robot.definition, 24);
             SetSlotFromRecord(kSlotKindRobot, &gone, &robot.definition, -1);
         },
         true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh settings with both files in the library, so no earlier
        // case's file or id decides where the cursor opens.
        ResetSettingsWithTwoFiles();
        c.set();
        KZT_UIT_BGMSelectWindow w;
        if (c.theme) {
            OpenTheme(w);
        } else {
            OpenGlobal(w, c.slotFlag);
        }
        EXPECT_EQ(At(w), std::make_pair(c.page, c.row)) << c.what;
        EXPECT_EQ(w.pageCount, 5) << c.what;
        EXPECT_EQ(w.lastPageCount, 7) << c.what;
    }
}

TEST_F(BgmSelectWindowTest, OkAssignsTheRowAndReportsOnlyAChange) {
    SetGlobalSlot1BgmId(5);
    KZT_UIT_BGMSelectWindow w;
    OpenGlobal(w, 0);
    // BGM 5 is item 7, after the caption, the random row and BGMs 0 to 4.
    ASSERT_EQ(At(w), std::make_pair(0, 7));
    EXPECT_EQ(Press(w, 0), 1) << "Ok on the current setting";
    EXPECT_TRUE(parent.ops.empty()) << "nothing changed";
    EXPECT_EQ(Cues(), std::vector<int>{18});

    // Each step opens a new window, so its cursor and its idea of "unchanged" come from what the
    // previous step stored.
    KZT_UIT_BGMSelectWindow again;
    OpenGlobal(again, 0);
    Place(again, 1, 7);  // the random row of group 4
    EXPECT_EQ(Press(again, 0), 1);
    EXPECT_EQ(parent.ops, std::vector<int>{kBgmAssignmentChangedOp});
    EXPECT_EQ(GetGlobalSlot1BgmId(), 136);
    EXPECT_EQ(GetGlobalSlot0BgmId(), kGlobalSlot0DefaultBgm) << "the other slot stays";

    // A user file, then a built-in row again: the file goes and the id is stored.
    parent.ops.clear();
    KZT_UIT_BGMSelectWindow file;
    OpenGlobal(file, 0);
    // Page 4, row 5 is item 61, the file "a.ogg".
    Place(file, 4, 5);
    Press(file, 0);
    EXPECT_EQ(parent.ops, std::vector<int>{kBgmAssignmentChangedOp});
    ASSERT_NE(GetSlotFile(kSlotKindGlobal1, nullptr, false, -1), nullptr);
    EXPECT_STREQ(GetSlotFile(kSlotKindGlobal1, nullptr, false, -1), "a.ogg");
    KZT_UIT_BGMSelectWindow sameFile;
    OpenGlobal(sameFile, 0);
    // The cursor finds the assigned file again by itself, so the Ok below presses on the very row
    // that is already in force.
    ASSERT_EQ(At(sameFile), std::make_pair(4, 5));
    Press(sameFile, 0);
    EXPECT_EQ(parent.ops.size(), 1u) << "the same file again is no change";
    KZT_UIT_BGMSelectWindow builtIn;
    OpenGlobal(builtIn, 0);
    // Item 2 is BGM 0. It shows that id 0 is a real assignment and is not mistaken for "none".
    Place(builtIn, 0, 2);
    Press(builtIn, 0);
    EXPECT_EQ(parent.ops.size(), 2u);
    EXPECT_EQ(GetSlotFile(kSlotKindGlobal1, nullptr, false, -1), nullptr);
    EXPECT_EQ(GetGlobalSlot1BgmId(), 0);
}

TEST_F(BgmSelectWindowTest, SpecialOneStoresRandomAllAndCancelChangesNothing) {
    SetRobotThemeBgmId(&robot.definition, 131);
    KZT_UIT_BGMSelectWindow w;
    OpenTheme(w);
    // Special1 does not look at the cursor row. Unlike Ok, it reports without comparing old and
    // new values.
    EXPECT_EQ(Press(w, 25), 1);
    EXPECT_EQ(parent.ops, std::vector<int>{kBgmAssignmentChangedOp}) << "reported even when it already was 131";
    EXPECT_EQ(GetRobotThemeBgmId(&robot.definition), 131);
    EXPECT_EQ(Cues(), std::vector<int>{18});

    // A user file is assigned first, so the test can tell that storing 131 also removes the file.
    SetSlotFromRecord(kSlotKindGlobal0, GetUserMusicRecord(0), nullptr, -1);
    KZT_UIT_BGMSelectWindow global;
    OpenGlobal(global, 1);
    Press(global, 25);
    EXPECT_EQ(GetGlobalSlot0BgmId(), 131);
    EXPECT_EQ(GetSlotFile(kSlotKindGlobal0, nullptr, false, -1), nullptr) << "the user file is cleared";

    parent.ops.clear();
    // Discards the cue of the Special1 press above, so that the Cancel below is checked on its own
    // cue.
    Cues();
    SetGlobalSlot1BgmId(7);
    KZT_UIT_BGMSelectWindow cancel;
    OpenGlobal(cancel, 0);
    // The cursor is moved off the current setting, so if Cancel assigned the row, 136 would
    // replace the 7.
    Place(cancel, 1, 7);
    EXPECT_EQ(Press(cancel, 1), 1);
    EXPECT_TRUE(parent.ops.empty());
    EXPECT_EQ(GetGlobalSlot1BgmId(), 7);
    EXPECT_EQ(Cues(), std::vector<int>{7});
}

TEST_F(BgmSelectWindowTest, APreviewOfARandomRowIsRefused) {
    KZT_UIT_BGMSelectWindow w;
    OpenGlobal(w, 0);
    Place(w, 0, 1);  // random within group 1: 133
    // The refusal keeps the window open with result 0, plays cue 6 and sends the parent nothing.
    EXPECT_EQ(Press(w, 26), 0);
    EXPECT_EQ(Cues(), std::vector<int>{6});
    EXPECT_TRUE(parent.ops.empty());
}

TEST_F(BgmSelectWindowTest, CursorMovesSkipCaptionsAndStopAtTheListsEnds) {
    // These are the bit positions that Press turns into input masks.
    constexpr int kUp = 2, kDown = 3, kLeft = 4, kRight = 5, kStart = 12;
    constexpr int kCursorPulse = 6;
    struct Case {
        const char* what;
        int32_t page, row;
        int action;
        int32_t wantPage, wantRow;
        bool cue;
    };
    // Each case gives a start place, one action and the place expected after it. Row 0 is a
    // caption on every page, so wrapping down lands on row 1. Left and right keep the row number
    // unless it falls on a caption, which moves it one up, or beyond the last page's 7 rows, which
    // cuts row 13 to 6. For example, right from page 0, row 6 meets item 20, a caption, and ends
    // on item 19, row 5.
    const Case cases[] = {
        {"up from row 1 wraps to the page's last row", 0, 1, kUp, 0, 13, true},
        {"down from the last row goes on at row 1", 0, 13, kDown, 0, 1, true},
        {"up past a caption", 1, 5, kUp, 1, 3, true},   // row 4 is group 3's caption
        {"down past a caption", 1, 3, kDown, 1, 5, true},
        {"down past a caption near the page's end", 3, 11, kDown, 3, 13, true},  // row 12 caption, row 13 random
        {"up from row 1 over a caption at the last row", 2, 1, kUp, 2, 12, true},  // row 13 is a caption
        {"left on page 0", 0, 5, kLeft, 0, 5, false},
        {"right on the last page", 4, 2, kRight, 4, 2, false},
        {"left keeps the row", 2, 3, kLeft, 1, 3, true},
        {"left onto a caption moves up", 2, 4, kLeft, 1, 3, true},  // page 1 row 4 is group 3's caption
        {"right onto a caption moves up", 0, 6, kRight, 1, 5, true},  // page 1 row 6 is group 4's caption
        {"right onto the short last page", 3, 13, kRight, 4, 6, true},
        {"start goes to the first row", 2, 4, kStart, 0, 1, true},
        {"start on the first row goes to the last item", 0, 1, kStart, 4, 6, true},
    };
    for (const Case& c : cases) {
        KZT_UIT_BGMSelectWindow w;
        OpenGlobal(w, 0);
        Place(w, c.page, c.row);
        // Drops whatever was played before the press, so the comparison below sees the move's cue
        // alone.
        Cues();
        RestartPulseTimer(kCursorPulse, false);
        // The timer must not stand at its maximum beforehand, or the check after the press could
        // not tell a restart from a timer left alone.
        ASSERT_NE(GetPulseTimer(kCursorPulse).value, GetPulseTimer(kCursorPulse).maximum);
        EXPECT_EQ(Press(w, c.action), 0) << c.what;
        EXPECT_EQ(At(w), std::make_pair(c.wantPage, c.wantRow)) << c.what;
        EXPECT_EQ(Cues(), c.cue ? std::vector<int>{5} : std::vector<int>{}) << c.what;
        // The arrows restart the cursor's pulse, also where they cannot move; Start leaves it.
        const PulseTimer& pulse = GetPulseTimer(kCursorPulse);
        EXPECT_EQ(pulse.value, c.action == kStart ? pulse.minimum : pulse.maximum) << c.what;
    }
}

// Nothing to offer (no selectable BGM, an empty library): no page, every move harmless, Ok ends without a change.
TEST_F(BgmSelectWindowTest, AnEmptyListTakesEveryInputSafely) {
    ClearBgmTable();  // every row plain and unlocked by nothing
    SetUserMusicCount(0);
    // A setting is stored first, so the Ok at the end has something it could wrongly overwrite.
    SetGlobalSlot1BgmId(7);
    KZT_UIT_BGMSelectWindow w;
    OpenGlobal(w, 0);
    EXPECT_TRUE(w.items.empty());
    EXPECT_EQ(w.pageCount, 0);
    EXPECT_EQ(w.ItemsOnPage(), 0);
    // An empty list has no item under the cursor, so code that uses CursorItem must be ready for
    // null.
    EXPECT_EQ(w.CursorItem(), nullptr);
    for (int action : {2, 3, 4, 5, 12, 26}) EXPECT_EQ(Press(w, action), 0) << action;
    EXPECT_EQ(Press(w, 0), 1);
    EXPECT_TRUE(parent.ops.empty());
    EXPECT_EQ(GetGlobalSlot1BgmId(), 7);
}

// The cursor row is the list dialogs' common one: a part 40 design pixels high sets the window's row pitch at Open,
// and the cursor's part is drawn that pitch lower for each row. Callback 2 hands {page + 1, page count} to its
// program row.
struct SkinProbeRun {
    // Tells the two probes apart: it is the param number given in the skin source, 1 for the
    // cursor and 2 for the page numbers.
    uint16_t element;
    float y;
    int32_t values[2];
};
// The probe is registered as a plain function and has no object to write to, so its runs are
// gathered in this static list. The test empties it before each draw.
std::vector<SkinProbeRun>& SkinProbeRuns() {
    static std::vector<SkinProbeRun> runs;
    return runs;
}
void SkinRunProbe(KZT_Skin&, SkinRecord part, DrawParam* param) {
    SkinProbeRun run{skinfmt::Read<uint16_t>(part, 10), param->y, {}};
    // What userData points at depends on the callback that set it. Only element 2 is known to
    // receive two integers, so for the cursor probe the pointer is recorded as zeros and never
    // read.
    if (run.element == 2 && param->userData != nullptr) {
        run.values[0] = static_cast<const int32_t*>(param->userData)[0];
        run.values[1] = static_cast<const int32_t*>(param->userData)[1];
    }
    SkinProbeRuns().push_back(run);
}

// Coordinates run over 2 units for the 1080 design lines, so the quad's height of 0.0740741 is
// 0.0740741 * 540 = 40 pixels. Both probes share program id 36 and differ only in their param.
constexpr char kCursorSkin[] = R"(
design 1920 1080
program CURSOR_PROBE id=36 param=1
end
program PAGE_PROBE id=36 param=2
end
group CURSOR_ROW
  quad -0.4 0 0.4 0.0740741 fill=F0C02060
  sub 0 0 program CURSOR_PROBE
end
named KZFK_DL_Select_Sys_BGM
  sub 0 0 group CURSOR_ROW callback=1
  sub 0 0 program PAGE_PROBE callback=2
end
)";

TEST_F(BgmSelectWindowTest, TheCursorRowStepsByTheHeightOfItsPartAndThePageNumbersFollowThePage) {
    // The program table is global, so the entry for id 36 is kept and put back at the end.
    const SkinProgram saved = GetSkinProgram(36);
    RegisterSkinProgram(36, &SkinRunProbe);
    std::string error;
    ASSERT_TRUE(testsupport::UseSkinSource(kCursorSkin, error)) << error;
    KZT_UIT_BGMSelectWindow w;
    OpenGlobal(w, 0);
    // 40 pixels in the 2-unit height are 2 * 40 / 1080 = 80 / 1080, about 0.0741.
    EXPECT_NEAR(w.rowPitch, 80.0f / 1080.0f, 1e-4f);
    ASSERT_EQ(w.pageCount, 5);
    // Row 0 is a caption the cursor would never rest on, but drawing depends on the row number
    // alone. Row 13 should be drawn 13 * 80 / 1080, about 0.963, lower.
    for (int32_t row : {0, 5, 13}) {
        SkinProbeRuns().clear();
        Place(w, 1, row);
        DrawParam param;
        InitDrawParam(param);
        // The cast to the dialog type comes before the pointer loses its type, so code that casts
        // it back to that same type gets the right address.
        param.userData = static_cast<KZT_UIT_MultiLineSelectDlg*>(&w);
        GetSystemSkin()->DrawPartByName("KZFK_DL_Select_Sys_BGM", &param, w.definitionCopy.panes);
        // Exactly two runs, in the order of the skin's parts: first the cursor, then the page
        // numbers.
        ASSERT_EQ(SkinProbeRuns().size(), 2u) << row;
        EXPECT_EQ(SkinProbeRuns()[0].element, 1);
        EXPECT_NEAR(SkinProbeRuns()[0].y, static_cast<float>(row) * 80.0f / 1080.0f, 1e-4f) << row;
        EXPECT_EQ(SkinProbeRuns()[1].element, 2);
        EXPECT_EQ(SkinProbeRuns()[1].values[0], 2) << "page 1 shows as 2";
        EXPECT_EQ(SkinProbeRuns()[1].values[1], 5);
        EXPECT_EQ(param.userData, static_cast<KZT_UIT_MultiLineSelectDlg*>(&w)) << "the data is put back";
    }
    // The program table and the loaded skin both outlive the test, so both are restored here.
    RegisterSkinProgram(36, saved);
    InitSkinManager();
    GetSkinManager()->Unload();
}

}  // namespace
