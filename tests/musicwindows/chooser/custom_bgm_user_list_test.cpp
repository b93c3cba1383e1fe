// The chooser's user list (opening on a file, tabs keeping the record, Cancel by level, the group column resetting
// the tracks, the mouse columns, the popup and its kept cursor, a chosen track reaching the opener) and the music
// option dialog (the gauge, the volume limits, the tag grid's moves, every tag of the grid committed with a single
// work, the commit before Next, the kept main row).
#include "app/input/input_actions.h"
#include "base/memory.h"
#include "draw2d/skin/skin_programs.h"
#include "custom_bgm_world.h"

#include <gmock/gmock.h>

namespace {

using namespace custombgmtest;
using namespace dialoginput;
using testing::ElementsAre;

// Reference pixels of a normalised point.
float Px(float x) { return (x + 1.0f) * 960.0f; }
float Py(float y) { return (y + 1.0f) * 540.0f; }

class UserListTest : public ChooserFixture {
protected:
    void SetUp() override {
        ChooserFixture::SetUp();
        WriteLibrary(kFourFiles);
    }
    // The chooser opened on the user list: on a file, or without one on a tab.
    KZT_UIT_CustomBGMSelect* OpenOn(const char* file, int32_t tab) {
        request = BgmChoiceRequest{};
        request.result = &result;
        request.hasUserFile = 1;
        request.file = file;
        request.tab = tab;
        return OpenChooser();
    }
    KZT_UIT_MusicOptionDialog* Dialog() {
        for (ListNode* n = manager.list.First(); n != nullptr && n != &manager.list.tail; n = n->next) {
            if (KZT_UITask* task = GetListedTask(n); task != nullptr && task->kind == kMusicOptionDialogKind) {
                return static_cast<KZT_UIT_MusicOptionDialog*>(task);
            }
        }
        return nullptr;
    }
    // Ok on the track, then Ok in the popup on the frame after.
    void ChooseFromPopup(KZT_UIT_CustomBGMSelect* w, int32_t choice) {
        TrackPopupCursor() = choice;
        Frame(w, kOk);
        EXPECT_EQ(w->popupCountdown, 2);
        Frame(w, kOk);
    }
    static std::vector<int32_t> TagGroups() {
        std::vector<int32_t> keys;
        const MusicTreeNode& root = GetCustomBgmLists().trees[kTagTree].root;
        for (int32_t i = 0; i < MusicTreeChildCount(&root); ++i) {
            keys.push_back(UserMusicTagKey(*MusicTreeChild(&root, i)->record));
        }
        return keys;
    }
};

TEST_F(UserListTest, OpeningOnAFileSelectsItInEveryTab) {
    KZT_UIT_CustomBGMSelect* w = OpenOn("a.ogg", 2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->listShown, 1);
    EXPECT_EQ(w->trackLevel, 1);
    EXPECT_EQ(w->trackCursors[0].Index(), 2) << "title order b, c, a, d";
    for (int tab = 1; tab <= 3; ++tab) {
        EXPECT_EQ(w->groupCursors[tab].Index(), 0) << tab;
        EXPECT_EQ(w->trackCursors[tab].Index(), 1) << tab;
    }
    EXPECT_EQ(GetCurrentUserRecord(*w), File("a.ogg"));

    // A file the last rescan dropped selects nothing and breaks nothing.
    manager.CloseAll();
    parent = Open("P");
    w = OpenOn("gone.ogg", 1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->trackLevel, 1);
    EXPECT_EQ(w->groupCursors[1].Index(), 0);
    EXPECT_EQ(w->trackCursors[1].Index(), 0);
}

TEST_F(UserListTest, ChangingTabsKeepsTheRecordAndGroupLevelKeepsTheCursors) {
    KZT_UIT_CustomBGMSelect* w = OpenOn("d.ogg", 0);
    ASSERT_NE(w, nullptr);
    Frame(w, kActionNext);
    EXPECT_EQ(w->tab, 1);
    EXPECT_EQ(w->trackLevel, 0);
    EXPECT_EQ(w->groupCursors[1].Index(), 1) << "artist 1";
    EXPECT_EQ(w->trackCursors[1].Index(), 1) << "b then d";
    // At group level there is no current record: the tabs keep their cursors.
    w->trackCursors[0].SetIndex(1);
    Frame(w, kActionPrevious);
    Frame(w, kActionPrevious);
    EXPECT_EQ(w->tab, 3);
    Frame(w, kActionNext);
    EXPECT_EQ(w->tab, 0);
    EXPECT_EQ(w->trackLevel, 1);
    EXPECT_EQ(w->trackCursors[0].Index(), 1);
}

TEST_F(UserListTest, CancelClosesOnTheFirstTabAndLeavesTheGroupOnTheOthers) {
    KZT_UIT_CustomBGMSelect* w = OpenOn("a.ogg", 1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Frame(w, kCancel), 0);
    EXPECT_EQ(w->trackLevel, 0);
    EXPECT_EQ(Frame(w, kCancel), 1);
    EXPECT_EQ(result.done, 0);

    manager.CloseAll();
    parent = Open("P");
    w = OpenOn("a.ogg", 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Frame(w, kCancel), 1);
}

TEST_F(UserListTest, MovingTheGroupCursorRestartsTheTrackColumn) {
    KZT_UIT_CustomBGMSelect* w = OpenOn("a.ogg", 3);
    ASSERT_NE(w, nullptr);
    Frame(w, kCancel);  // to the group column: tag 0 {c, a}, the cursor on a
    ASSERT_EQ(w->trackCursors[3].Index(), 1);
    Cues();
    Press(kDown);
    Frame(w);
    EXPECT_EQ(w->groupCursors[3].Index(), 1);
    EXPECT_EQ(w->trackCursors[3].Index(), 0);
    EXPECT_EQ(w->trackCursors[3].itemCount, 1) << "tag 1 holds b alone";
    EXPECT_THAT(Cues(), ElementsAre(kCueCursor));
    Frame(w, kOk);
    EXPECT_EQ(GetCurrentUserRecord(*w), File("b.ogg"));
}

TEST_F(UserListTest, OnlyTheColumnOfTheCurrentLevelAnswersTheMouse) {
    KZT_UIT_CustomBGMSelect* w = OpenOn("c.ogg", 1);  // artist 0 {c, a}, track level
    ASSERT_NE(w, nullptr);
    const float row1 = -0.305f + 0.105f * 1.5f;
    Point(Px(-0.4f), Py(row1), true);
    EXPECT_EQ(Frame(w), 0);
    EXPECT_EQ(w->groupCursors[1].Index(), 0) << "the group column is asleep at track level";
    EXPECT_EQ(w->popupCountdown, 0);
    Point(Px(0.5f), Py(row1), true);
    Frame(w);
    EXPECT_EQ(w->trackCursors[1].Index(), 1);
    EXPECT_EQ(w->popupCountdown, 2) << "the click opened the popup";
    EXPECT_NE(w->stateFlags & kTaskInputOff, 0);

    manager.CloseAll();
    parent = Open("P");
    w = OpenOn("c.ogg", 1);
    ASSERT_NE(w, nullptr);
    Frame(w, kCancel);
    Cues();
    Point(Px(-0.4f), Py(row1), false);  // hovering the group column at group level
    Frame(w);
    EXPECT_EQ(w->groupCursors[1].Index(), 1);
    EXPECT_EQ(w->trackCursors[1].itemCount, 2);
    EXPECT_EQ(w->trackCursors[1].Index(), 0);
    EXPECT_THAT(Cues(), ElementsAre(kCueCursor));
}

TEST_F(UserListTest, AChosenTrackReachesTheOpenersResult) {
    request = BgmChoiceRequest{};
    request.result = &result;
    request.hasUserFile = 1;
    request.file = "c.ogg";
    request.slotFlag = 1;
    KZT_UIT_CustomBGMSelect* w = OpenChooser();
    ASSERT_NE(w, nullptr);
    TrackPopupCursor() = 0;
    Frame(w, kOk);
    EXPECT_EQ(w->popupCountdown, 2) << "the popup waits for the next frame";
    EXPECT_EQ(result.done, 0);
    EXPECT_EQ(Frame(w, kOk), 1);
    EXPECT_EQ(result.done, 1);
    EXPECT_EQ(result.userFile, 1);
    EXPECT_EQ(result.value, -1);
    EXPECT_EQ(result.record, File("c.ogg"));
    EXPECT_EQ(result.slotFlag, 1);
    EXPECT_THAT(ParentOps(), ElementsAre(kBgmChoiceWrittenOp));
}

TEST_F(UserListTest, ChoosingWhereNoTrackIsRefusesAndWritesNothing) {
    KZT_UIT_CustomBGMSelect* w = OpenOn("a.ogg", 1);
    ASSERT_NE(w, nullptr);
    w->groupCursors[1].SetCount(5);
    w->groupCursors[1].SetIndex(4);  // past the two artists: no group, no track
    ASSERT_EQ(GetCurrentUserRecord(*w), nullptr);
    TrackPopupCursor() = 0;
    Frame(w, kOk);
    Cues();
    EXPECT_EQ(Frame(w, kOk), 0);
    EXPECT_EQ(result.done, 0);
    EXPECT_TRUE(ParentOps().empty());
    EXPECT_THAT(Cues(), ElementsAre(kCueDecide, kCueRefuse));
    EXPECT_EQ(w->stateFlags & kTaskInputOff, 0) << "back to the list";
}

TEST_F(UserListTest, ThePopupKeepsItsCursorAndCancelReturnsToTheList) {
    KZT_UIT_CustomBGMSelect* w = OpenOn("a.ogg", 0);
    ASSERT_NE(w, nullptr);
    Frame(w, kOk);
    Frame(w, kDown);
    EXPECT_EQ(TrackPopupCursor(), 1);
    Frame(w, kCancel);
    EXPECT_EQ(w->popupCountdown, 0);
    EXPECT_EQ(w->stateFlags & kTaskInputOff, 0);
    Frame(w, kOk);
    Frame(w);
    EXPECT_EQ(TrackPopupCursor(), 1) << "kept from the last popup";
    Frame(w, kDown);
    EXPECT_EQ(TrackPopupCursor(), 0) << "down from the last choice wraps to the first";
}

TEST_F(UserListTest, AnOpenChooserAllocatesNothingFromFrameToFrame) {
    KZT_UIT_CustomBGMSelect* w = OpenOn("a.ogg", 2);
    ASSERT_NE(w, nullptr);
    Frame(w);
    testsupport::Scripted().soundEffects.reserve(64);  // the test's own records of the cues and the parent's messages
    uitasktest::Events().reserve(64);
    const uint64_t before = CountHeapAllocations();
    for (int frame = 0; frame < 10; ++frame) {
        Press(frame % 2 == 0 ? kDown : kUp);
        Frame(w);
    }
    Frame(w, kActionNext);
    Frame(w, kCancel);
    EXPECT_EQ(CountHeapAllocations(), before);
}

// ---- the music option dialog --------------------------------------------------------------------------------------

class MusicOptionTest : public UserListTest {
protected:
    // The dialog on a track of the chooser's tab, opened through the popup.
    KZT_UIT_MusicOptionDialog* OpenOptions(const char* file, int32_t tab) {
        w = OpenOn(file, tab);
        if (w == nullptr) return nullptr;
        ChooseFromPopup(w, 1);
        return Dialog();
    }
    KZT_UIT_CustomBGMSelect* w = nullptr;
};

TEST_F(MusicOptionTest, ThePopupOpensTheDialogOnTheTrackWithItsGroup) {
    KZT_UIT_MusicOptionDialog* d = OpenOptions("a.ogg", 3);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->record, File("a.ogg"));
    EXPECT_EQ(d->parent, w);
    EXPECT_EQ(d->TrackCount(), 2) << "tag 0: c and a";
    EXPECT_EQ(w->stateFlags & kTaskSuspended, kTaskSuspended) << "hidden while the dialog is open";
}

TEST_F(MusicOptionTest, TheGaugeSetsTheLevelUnderTheClick) {
    KZT_UIT_MusicOptionDialog* d = OpenOptions("a.ogg", 0);
    ASSERT_NE(d, nullptr);
    const float y = Py(-0.515f);
    Point(Px(0.025f + 0.65f * 0.95f), y, true);
    Frame(d);
    EXPECT_EQ(UserMusicVolume(*d->record), 10);
    Point(Px(0.025f) + 1.0f, y, true);  // one pixel right of the gauge's edge
    Frame(d);
    EXPECT_EQ(UserMusicVolume(*d->record), 1);
    EXPECT_EQ(MusicOptionMainRow(), 0);
}

TEST_F(MusicOptionTest, TheVolumeStopsAtOneAndTenAndOnlyOnTheVolumeRow) {
    KZT_UIT_MusicOptionDialog* d = OpenOptions("a.ogg", 0);
    ASSERT_NE(d, nullptr);
    struct Case {
        int32_t row, volume, key, expected, cue;
    };
    for (const Case c : {Case{0, 1, kLeft, 1, kCueRefuse}, Case{0, 10, kRight, 10, kCueRefuse},
                         Case{0, 5, kRight, 6, kCueCursor}, Case{0, 5, kLeft, 4, kCueCursor},
                         Case{1, 5, kLeft, 5, -1}}) {
        MusicOptionMainRow() = c.row;
        SetUserMusicVolume(*d->record, c.volume);
        Cues();
        Frame(d, c.key);
        EXPECT_EQ(UserMusicVolume(*d->record), c.expected) << c.volume << " " << c.key;
        const std::vector<int> cues = Cues();
        if (c.cue < 0) {
            EXPECT_TRUE(cues.empty());
        } else {
            EXPECT_THAT(cues, ElementsAre(c.cue));
        }
    }
}

TEST_F(MusicOptionTest, TheTagGridMovesOverRowsOfEightEightAndSeven) {
    KZT_UIT_MusicOptionDialog* d = OpenOptions("a.ogg", 0);
    ASSERT_NE(d, nullptr);
    struct Case {
        int32_t from, key, to;
    };
    // Row 2 has no column 7: Up from (0, 7) reaches row 1, Down from (1, 7) row 0; the ends of row 2 wrap at 6.
    for (const Case c : {Case{7, kUp, 15}, Case{15, kDown, 7}, Case{22, kRight, 16}, Case{16, kLeft, 22},
                         Case{0, kUp, 16}, Case{16, kDown, 0}, Case{8, kLeft, 15}}) {
        d->page = kMusicOptionTagPage;
        d->currentTag = c.from;
        Frame(d, c.key);
        EXPECT_EQ(d->currentTag, c.to) << c.from << " " << c.key;
    }
    Frame(d, kOk);
    EXPECT_EQ(d->page, kMusicOptionMainPage);
    EXPECT_EQ(MusicOptionMainRow(), 1);
}

TEST_F(MusicOptionTest, EveryTagOfTheGridCommittedWithASingleWorkRegroupsTheTrack) {
    // A group table whose rows all carry one work: the grid still offers keys 0 to 22.
    ASSERT_NO_FATAL_FAILURE(UseOneWorkGroupTable());
    RefreshCustomBgmLists();
    KZT_UIT_MusicOptionDialog* d = OpenOptions("d.ogg", 3);  // d alone in tag 2
    ASSERT_NE(d, nullptr);
    for (int32_t key = 0; key < kMusicOptionTagCells; ++key) {
        d->page = kMusicOptionTagPage;
        d->currentTag = key;
        Frame(d, kOk);  // back to the main page with the tag chosen
        d->CommitTag();
        ASSERT_EQ(UserMusicTagKey(*File("d.ogg")), key);
        ASSERT_EQ(GetCustomBgmLists().built, 1) << key;
        const MusicTreeNode* group = GetCustomBgmLists().FindGroup(kTagTree, File("d.ogg"));
        ASSERT_NE(group, nullptr) << key;
        ASSERT_EQ(UserMusicTagKey(*group->record), key);
    }
    EXPECT_EQ(TagGroups(), (std::vector<int32_t>{0, 1, 22})) << "c and a in 0, b in 1, d in the last";
}

TEST_F(MusicOptionTest, NextCommitsTheTagBeforeTheNextTrackBecomesCurrent) {
    KZT_UIT_MusicOptionDialog* d = OpenOptions("c.ogg", 3);  // tag 0 {c, a}
    ASSERT_NE(d, nullptr);
    uitasktest::Events().clear();
    d->currentTag = 5;
    Frame(d, kActionNext);
    EXPECT_EQ(d->record, File("a.ogg"));
    EXPECT_EQ(UserMusicTagKey(*File("c.ogg")), 5);
    EXPECT_EQ(TagGroups(), (std::vector<int32_t>{0, 1, 2, 5}));
    EXPECT_EQ(w->groupCursors[3].itemCount, 4);
    // The chooser followed the dialog to a, which stays in tag 0, now alone.
    EXPECT_EQ(w->groupCursors[3].Index(), 0);
    EXPECT_EQ(w->trackCursors[3].itemCount, 1);
    EXPECT_EQ(w->trackCursors[0].Index(), 2);
    EXPECT_THAT(ParentOps(), testing::Contains(kMusicSettingsChangedOp));
}

TEST_F(MusicOptionTest, AVolumeChangeLeavesTheTagViewAlone) {
    KZT_UIT_MusicOptionDialog* d = OpenOptions("c.ogg", 3);
    ASSERT_NE(d, nullptr);
    uitasktest::Events().clear();
    const std::vector<int32_t> before = TagGroups();
    Frame(d, kRight);
    EXPECT_EQ(UserMusicVolume(*d->record), kUserMusicDefaultVolume + 1);
    EXPECT_EQ(TagGroups(), before);
    EXPECT_THAT(ParentOps(), testing::Contains(kMusicSettingsChangedOp));
}

TEST_F(MusicOptionTest, CancelCommitsWakesTheChooserAndTheMainRowIsKept) {
    KZT_UIT_MusicOptionDialog* d = OpenOptions("b.ogg", 0);
    ASSERT_NE(d, nullptr);
    Frame(d, kDown);
    ASSERT_EQ(MusicOptionMainRow(), 1);
    d->currentTag = 3;
    EXPECT_EQ(Frame(d, kCancel), 1);
    EXPECT_EQ(UserMusicTagKey(*File("b.ogg")), 3);
    EXPECT_EQ(w->stateFlags & kTaskSuspended, 0);
    manager.CloseAll();

    parent = Open("P");
    d = OpenOptions("a.ogg", 0);
    ASSERT_NE(d, nullptr);
    Frame(d, kOk);
    EXPECT_EQ(d->page, kMusicOptionTagPage) << "the tag row was still selected";
}

// ---- the demo layouts ---------------------------------------------------------------------------------------------

TEST_F(MusicOptionTest, TheDemoLayoutsGiveThePitchesTheGridAndDrawEveryState) {
    KZT_Skin* skin = BindDemoSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_THAT(LayoutCallbacks(skin, "KZFK_DL_Select_Sys_BGM_Naizo"), ElementsAre(1, 4, 5, 6, 3));
    EXPECT_THAT(LayoutCallbacks(skin, "KZFK_DL_Select_Sys_BGM_Robo"), ElementsAre(1, 4, 5, 6, 3));
    EXPECT_THAT(LayoutCallbacks(skin, "KZFK_DL_Ex_BGM_list_Update"), ElementsAre(1, 2));
    EXPECT_THAT(LayoutCallbacks(skin, "KZFK_DL_Hanyo_Q_BGM_CustomList"), ElementsAre(1, 2));
    EXPECT_THAT(LayoutCallbacks(skin, "KZFK_DL_Select_BGM_Option"), ElementsAre(1, 2, 4, 3));

    // The rows' pitches: 48 and 56 pixels of 1080 (2 / 1080 each).
    KZT_UIT_MusicOptionDialog* d = OpenOptions("a.ogg", 3);
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(w->builtInRowPitch, 48.0f * 2.0f / 1080.0f);
    EXPECT_FLOAT_EQ(w->userRowPitch, 56.0f * 2.0f / 1080.0f);
    EXPECT_FLOAT_EQ(d->rowPitch, 54.0f * 2.0f / 1080.0f);
    ASSERT_NE(d->gridTarget, nullptr);
    EXPECT_EQ(skinprog::ElementCount(d->gridTarget), kMusicOptionTagCells);
    // Cell 9 (row 1, column 1) lies one column and one row from cell 0, where the mouse finds it.
    const skinprog::ImageBounds origin = skinprog::ElementBounds(*skin, d->gridTarget, 0);
    const skinprog::ImageBounds cell = skinprog::ElementBounds(*skin, d->gridTarget, 9);
    EXPECT_NEAR(cell.minX - origin.minX, 0.167f, 1e-4f);
    EXPECT_NEAR(cell.minY - origin.minY, 0.267f, 1e-4f);

    // Every state draws through its callbacks: the dialog's two pages, the popup, both lists, the rescan popup.
    Frame(d);
    d->page = kMusicOptionTagPage;
    Frame(d);
    EXPECT_EQ(Frame(d, kCancel), 0) << "back to the main page";
    EXPECT_EQ(Frame(d, kCancel), 1);
    ASSERT_EQ(w->stateFlags & kTaskSuspended, 0);
    Frame(w);
    Frame(w, kOk);
    Frame(w);
    Frame(w, kCancel);
    Frame(w, kSpecial1);
    ASSERT_EQ(w->listShown, 0);
    Frame(w);
    w->reloading = 1;
    w->AddStateFlags(kTaskSuspended);
    Frame(w);
    EXPECT_EQ(w->reloadFrames, 1);
}

}  // namespace
