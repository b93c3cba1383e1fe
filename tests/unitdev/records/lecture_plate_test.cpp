// The lecture plate on system texts of a test: the paged list's titles and its disabled skill entry, its cursor over
// pages, the short list, the page's scrolling (only past eleven lines), the script's direct page taken modulo the
// entry count, and no page at all without titles.
#include "unitdev/records/lecture_plate.h"

#include "base/main_sequence_services.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "script/presentation_scenes.h"
#include "support/scene_texts.h"
#include "support/scripted_services.h"
#include "unitdev/records/records_input.h"
#include "ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/disp_dialog.h"
#include "data/providers/sys_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using recordstest::ClearInput;
using recordstest::Cues;
using recordstest::Press;

// The dialogs' skin binding (for the OK button's layout) and their pointer.
struct DialogAccess : dialogtest::DialogFixture {
    using DialogFixture::BindSkin;
    using DialogFixture::Point;
};

std::vector<std::string> Lines(const char* prefix, int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back(prefix + std::to_string(i));
    return lines;
}

class LecturePlateTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::InstallScriptedServices();
        GameFlagClear(kLectureSkillFlag);
        SetTexts(25, 25);
        ClearInput();
    }
    void TearDown() override {
        CloseLecturePlate();
        ClearInput();
        GameFlagClear(kLectureSkillFlag);
        GetMainSysTextDictionary().Clear(true);
        SetMainSequenceServices(DefaultMainSequenceServices());
        InitSkinManager();
        GetSkinManager()->Unload();
    }
    // `titles` lecture titles, page keys "p0".. for `pages` entries; page n has n + 1 lines.
    static void SetTexts(int titles, int pages) {
        std::vector<contentkit::TextBlockEntry> entries;
        entries.push_back({"COMB_REC_LEC_TITLE", Lines("t", titles), {}});
        entries.push_back({"COMB_REC_LEC_DESC_KW_LIST", Lines("p", pages), {}});
        entries.push_back({"BTKW_CR_IM_LECTUREPLATE_DESC_KW_LIST", Lines("p", pages), {}});
        entries.push_back({"BTKW_NOLEVEL_SKILL", {"locked"}, {}});
        for (int i = 0; i < pages; ++i) entries.push_back({"p" + std::to_string(i), Lines("l", i + 1), {}});
        testsupport::SetSystemTexts(entries);
    }
    static int Step() {
        const int result = GetLecturePlate().Update(0);
        ClearInput();
        return result;
    }
    static void Wheel(int32_t notches) {
        MouseState& mouse = GetMouseState();
        mouse.enabled = 1;
        mouse.wheel = notches;
    }
};

TEST_F(LecturePlateTest, TheSkillEntryIsLockedWithoutItsFlag) {
    OpenLecturePlate(0);
    KZT_UIT_LecturePlate& plate = GetLecturePlate();
    EXPECT_EQ(plate.entryCount, 25);
    EXPECT_EQ(plate.pageCount, 3);
    EXPECT_STREQ(plate.titles[6], "locked");
    EXPECT_EQ(plate.enabled[6], 0);
    EXPECT_STREQ(plate.titles[5], "t5");
    plate.Cursor() = 6;
    Cues();
    Press(dialoginput::kOk);
    Step();
    EXPECT_EQ(Cues(), std::vector<int>{6}) << "refused";
    EXPECT_EQ(plate.pageOpen, 0);

    GameFlagSet(kLectureSkillFlag);
    OpenLecturePlate(0);
    EXPECT_STREQ(plate.titles[6], "t6");
    plate.Cursor() = 6;
    Press(dialoginput::kOk);
    Step();
    EXPECT_EQ(Cues(), std::vector<int>{18});
    EXPECT_EQ(plate.pageOpen, 1);
    EXPECT_EQ(plate.shownEntry, 6);
    EXPECT_EQ(plate.lineCount, 7);
}

TEST_F(LecturePlateTest, ThePagedCursorWrapsInItsPageAndClampsToTheLastEntry) {
    struct Case {
        int32_t from;
        int key;
        int32_t to;
    } cases[] = {
        {0, dialoginput::kUp, 11},     {11, dialoginput::kDown, 0},   {5, dialoginput::kRight, 17},
        {17, dialoginput::kRight, 24}, {24, dialoginput::kDown, 24},  {24, dialoginput::kUp, 24},
        {24, dialoginput::kLeft, 12},  {3, dialoginput::kLeft, 3},    {30 - 6, dialoginput::kRight, 24},
        {13, dialoginput::kUp, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        OpenLecturePlate(0);
        KZT_UIT_LecturePlate& plate = GetLecturePlate();
        plate.Cursor() = c.from;
        Cues();
        Press(c.key);
        EXPECT_EQ(Step(), 0);
        EXPECT_EQ(plate.Cursor(), c.to);
        EXPECT_EQ(Cues(), c.to != c.from ? std::vector<int>{5} : std::vector<int>{});
    }
    OpenLecturePlate(0);
    Press(dialoginput::kCancel);
    EXPECT_EQ(Step(), 1) << "Cancel ends the list";
    EXPECT_EQ(Cues(), std::vector<int>{7});
}

TEST_F(LecturePlateTest, TheShortListHasNineEntriesAndOpensThePageUnderTheCursor) {
    OpenLecturePlate(1);
    KZT_UIT_LecturePlate& plate = GetLecturePlate();
    EXPECT_EQ(plate.definitionCopy.id, kLectureShortListId);
    EXPECT_EQ(plate.entryCount, 9);
    Press(dialoginput::kUp);
    Step();
    EXPECT_EQ(plate.Cursor(), 8);
    Cues();
    Press(dialoginput::kOk);
    Step();
    EXPECT_EQ(Cues(), std::vector<int>{18});
    EXPECT_EQ(plate.shownEntry, 8);
    EXPECT_EQ(plate.lineCount, 9);
}

TEST_F(LecturePlateTest, APageScrollsOnlyPastElevenLines) {
    KZT_UIT_LecturePlate& plate = GetLecturePlate();
    // Page 10 has exactly eleven lines: no scrolling, the wheel ignored.
    OpenLecturePage(10, 0);
    ASSERT_EQ(plate.lineCount, 11);
    Press(dialoginput::kDown);
    Step();
    Wheel(-3);
    Step();
    EXPECT_EQ(plate.firstLine, 0);

    // Page 13 has fourteen: three lines of scrolling.
    OpenLecturePage(13, 0);
    ASSERT_EQ(plate.lineCount, 14);
    for (int i = 0; i < 5; ++i) {
        Press(dialoginput::kDown);
        Step();
    }
    EXPECT_EQ(plate.firstLine, 3);
    Press(dialoginput::kUp);
    Step();
    EXPECT_EQ(plate.firstLine, 2);
    Wheel(-5);
    Step();
    EXPECT_EQ(plate.firstLine, 3) << "the wheel down, clamped to the end";
    Wheel(7);
    Step();
    EXPECT_EQ(plate.firstLine, 0) << "the wheel up, clamped to the top";
    Cues();
    Press(dialoginput::kCancel);
    Step();
    EXPECT_EQ(Cues(), std::vector<int>{18});
    EXPECT_EQ(plate.pageOpen, 0);
}

TEST_F(LecturePlateTest, TheScriptsPageIsTakenModuloTheEntriesAndWaitsForThePlayer) {
    KZT_UIT_LecturePlate& plate = GetLecturePlate();
    SetTexts(13, 13);
    OpenLecturePage(15, 0);
    EXPECT_EQ(plate.shownEntry, 2);
    EXPECT_EQ(plate.lineCount, 3);
    EXPECT_FALSE(StepLecturePage());
    EXPECT_FALSE(StepLecturePage());
    Press(dialoginput::kOk);
    EXPECT_FALSE(StepLecturePage()) << "the page closes in this frame";
    ClearInput();
    EXPECT_TRUE(StepLecturePage());

    // An entry past the key list shows no text; without titles no page opens at all.
    SetTexts(13, 5);
    OpenLecturePage(8, 0);
    EXPECT_EQ(plate.pageOpen, 1);
    EXPECT_EQ(plate.lineCount, 0);
    EXPECT_EQ(plate.pageText.GetLine(0), nullptr);
    SetTexts(0, 5);
    OpenLecturePage(3, 0);
    EXPECT_EQ(plate.pageOpen, 0);
    EXPECT_TRUE(StepLecturePage());
}

// The page's OK button stands 0.07 to the right of its layout: a click inside the moved square closes the page (and
// the button's click is cleared for the next page); a click where the square would stand unmoved does not.
TEST_F(LecturePlateTest, TheOkButtonIsMovedRightAndItsClickClosesThePage) {
    ASSERT_NE(DialogAccess::BindSkin(dialogtest::kOkButtonSkin), nullptr);
    KZT_UIT_LecturePlate& plate = GetLecturePlate();
    OpenLecturePage(2, 0);
    ASSERT_NE(plate.okButton, nullptr);
    // The style's button is slot 2: x -0.1..0.1 at y 0.4..0.6 (pixels 756..864); moved, x -0.03..0.17 (931..1123).
    GetMouseState().enabled = 1;
    DialogAccess::Point(900, 810, true);
    EXPECT_FALSE(StepLecturePage());
    ClearInput();
    EXPECT_EQ(plate.pageOpen, 1);
    DialogAccess::Point(1100, 810, true);
    EXPECT_FALSE(StepLecturePage());
    ClearInput();
    EXPECT_EQ(plate.pageOpen, 0);
    EXPECT_EQ(plate.okButton->secondClicked, 0);
    EXPECT_TRUE(StepLecturePage());
}

}  // namespace
