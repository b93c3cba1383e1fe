// The custom BGM chooser's built-in list (rows, captions at page ends, random rows, the start cursor, choice,
// preview), its rescan of the music folder through the real function task (which list it ends on, the cancelled
// rescan's message and restored library, the soft-reset lock, op 16) and the progress text.
#include "base/soft_reset.h"
#include "app/input/input_actions.h"
#include "base/exe_paths.h"
#include "contentkit/demo_user_music.h"
#include "data/master/runtime_build.h"
#include "data/records/master_rows.h"
#include "music/library/user_music_reload.h"
#include "platform/audio/music_tags.h"
#include "support/bgm_table_fixture.h"
#include "support/temp_dir.h"
#include "custom_bgm_world.h"

#include <gmock/gmock.h>

#include <array>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>

namespace {

using namespace custombgmtest;
using namespace dialoginput;
using testing::ElementsAre;

// "C4" a caption of group 4, "R4" the random row of group 4, "T12" the track of BGM 12, "T0-11" tracks 0 to 11.
std::vector<std::string> Expand(std::initializer_list<const char*> tokens) {
    // A token without a dash is kept as it stands. One with a dash always expands to track rows,
    // both ends included: "T12-13" has its dash at 3, so the digits after the first letter give 12
    // and those after the dash 13, hence "T12" and "T13".
    std::vector<std::string> rows;
    for (const std::string token : tokens) {
        const std::size_t dash = token.find('-');
        if (dash == std::string::npos) {
            rows.push_back(token);
            continue;
        }
        for (int id = std::stoi(token.substr(1, dash - 1)); id <= std::stoi(token.substr(dash + 1)); ++id) {
            rows.push_back("T" + std::to_string(id));
        }
    }
    return rows;
}

// Random rows are described by group and not by value, so their values need checks of their own.
// Any kind other than caption or random is printed as a track.
std::vector<std::string> Describe(const std::vector<CustomBgmRow>& rows) {
    std::vector<std::string> out;
    for (const CustomBgmRow& row : rows) {
        switch (row.kind) {
        case kCustomBgmCaption:
            out.push_back("C" + std::to_string(row.group));
            break;
        case kCustomBgmRandom:
            out.push_back("R" + std::to_string(row.group));
            break;
        default:
            out.push_back("T" + std::to_string(row.value));
        }
    }
    return out;
}

// Builds in two passes: with a null array the builder only returns the count, then it fills an
// array of exactly that size. Both passes must agree, as the second has no room for a row the
// first did not count.
std::vector<CustomBgmRow> Rows(int32_t mode) {
    std::vector<CustomBgmRow> rows(static_cast<std::size_t>(BuildCustomBgmRows(mode, nullptr)));
    EXPECT_EQ(BuildCustomBgmRows(mode, rows.data()), static_cast<int32_t>(rows.size()));
    return rows;
}

using ChooserBuiltInTest = ChooserFixture;

// Pages hold 14 rows. The expected list has 53 rows: 41 tracks, 9 captions and 3 repeated
// captions, for groups 2, 4 and 8.
TEST_F(ChooserBuiltInTest, Mode0RepeatsCaptionsAtPageEndsAndHasNoRandomRows) {
    // Group 2's caption falls on the last row of page 0 (row 13) and comes again on row 14, group 8's on rows 41
    // and 42; group 4 runs over the end of page 1 (rows 14-27) and page 2 starts with its caption.
    EXPECT_EQ(Describe(Rows(0)), Expand({"C1", "T0-11", "C2", "C2", "T12-13", "C3", "T14", "C4", "T15-22", "C4",
                                         "T23-24", "C5", "T25-28", "C6", "T29", "C7", "T30-31", "C8", "C8", "T32-37",
                                         "C9", "T38-40"}));
}

// The list grows to 60 rows: 41 tracks, 9 captions, 7 random rows and 3 repeated captions. Group 1
// now ends exactly on row 13, so group 2's caption opens page 1 on row 14 and is not repeated. A
// repeated caption does not bring a second random row with it.
TEST_F(ChooserBuiltInTest, Mode1AddsARandomRowToEachGroupOfTwoOrMore) {
    const std::vector<CustomBgmRow> rows = Rows(1);
    // Group 3 (one BGM) has none; group 7's caption ends page 2 (row 41) and opens page 3; group 9's random row
    // ends page 3 (row 55), so its caption opens page 4 before the group's BGMs.
    EXPECT_EQ(Describe(rows), Expand({"C1", "R1", "T0-11", "C2", "R2", "T12-13", "C3", "T14", "C4", "R4", "T15-20",
                                      "C4", "T21-24", "C5", "R5", "T25-28", "C6", "T29", "C7", "C7", "R7", "T30-31",
                                      "C8", "R8", "T32-37", "C9", "R9", "C9", "T38-40"}));
    // Row 15 is group 2's random row. A random row's value is 132 plus its group, which keeps it
    // apart from the BGM numbers 0 to 40 of this table.
    EXPECT_EQ(rows[15].value, 132 + 2);
    EXPECT_STREQ(rows[15].text, "Random in group");
    EXPECT_STREQ(rows[0].text, "Group 1");
    EXPECT_STREQ(rows[2].text, "T0");
}

TEST_F(ChooserBuiltInTest, TheCursorStartsOnTheCurrentValueOrOnRowOneOfPageZero) {
    struct Case {
        int32_t mode, value, index;
    };
    // BGM 14 is row 18 of mode 0 and row 19 of mode 1; group 4's random value (136) is row 21 of mode 1; 99 is in
    // no row.
    for (const Case c : {Case{0, 14, 18}, Case{1, 14, 19}, Case{1, 136, 21}, Case{1, 99, 1}, Case{0, 99, 1}}) {
        // Each case starts from a fresh request, so nothing set for the case before it can carry
        // over.
        request = BgmChoiceRequest{};
        request.mode = c.mode;
        request.currentValue = c.value;
        KZT_UIT_CustomBGMSelect* w = OpenChooser();
        ASSERT_NE(w, nullptr);
        // A value found in no row gives index 1, because row 0 is a caption. Row 1 is BGM 0 in
        // mode 0 and group 1's random row in mode 1.
        EXPECT_EQ(w->builtInCursor.Index(), c.index) << c.mode << " " << c.value;
        EXPECT_EQ(w->listShown, 0);
        // The opener goes with the chooser here, so a new parent is opened for the next case.
        manager.CloseAll();
        parent = Open("P");
    }
}

TEST_F(ChooserBuiltInTest, OkWritesTheRowsValueAndTellsTheOpener) {
    request.mode = 1;
    request.result = &result;
    request.slotFlag = 1;
    request.weaponNumber = 3;
    request.currentValue = 14;
    KZT_UIT_CustomBGMSelect* w = OpenChooser();
    ASSERT_NE(w, nullptr);
    // Reading the cues also empties their record; this drops the ones from opening, so that the
    // check below sees the Ok frame alone.
    Cues();
    // Frame returns 1 when the window ends in that frame and 0 while it stays open.
    EXPECT_EQ(Frame(w, kOk), 1);
    EXPECT_EQ(result.done, 1);
    EXPECT_EQ(result.userFile, 0);
    EXPECT_EQ(result.value, 14);
    EXPECT_EQ(result.record, nullptr);
    // The slot flag and weapon number are not used for the choice; they pass from the request to
    // the result unchanged.
    EXPECT_EQ(result.slotFlag, 1);
    EXPECT_EQ(result.weaponNumber, 3);
    EXPECT_THAT(ParentOps(), ElementsAre(kBgmChoiceWrittenOp));
    EXPECT_THAT(Cues(), ElementsAre(kCueDecide, kCueDecide)) << "the choice, then the written result";
}

// No result is set in the request. The second decide cue belongs to writing the result, so just
// one is heard, while the opener still gets its message.
TEST_F(ChooserBuiltInTest, OkWithoutAResultDecidesOnceAndStillTellsTheOpener) {
    request.currentValue = 14;
    KZT_UIT_CustomBGMSelect* w = OpenChooser();
    ASSERT_NE(w, nullptr);
    Cues();
    EXPECT_EQ(Frame(w, kOk), 1);
    EXPECT_THAT(ParentOps(), ElementsAre(kBgmChoiceWrittenOp));
    EXPECT_THAT(Cues(), ElementsAre(kCueDecide));
}

TEST_F(ChooserBuiltInTest, CancelEndsWithoutAResultAndMovesSkipCaptions) {
    request.result = &result;
    KZT_UIT_CustomBGMSelect* w = OpenChooser();
    ASSERT_NE(w, nullptr);
    // Row 16 (BGM 13) down: row 17 is group 3's caption, the cursor lands on row 18 (BGM 14).
    w->builtInCursor.SetIndex(16);
    Press(kDown);
    Frame(w);
    EXPECT_EQ(w->builtInCursor.Index(), 18);
    Cues();
    EXPECT_EQ(Frame(w, kCancel), 1);
    EXPECT_EQ(result.done, 0);
    // Cancel leaves the opener without a message, not only without a result.
    EXPECT_TRUE(ParentOps().empty());
    EXPECT_THAT(Cues(), ElementsAre(kCueCancel));
}

TEST_F(ChooserBuiltInTest, PreviewOfARandomRowIsRefused) {
    request.mode = 1;
    request.currentValue = 133;  // group 1's random row
    KZT_UIT_CustomBGMSelect* w = OpenChooser();
    ASSERT_NE(w, nullptr);
    // Makes sure that the refusal below comes from the kind of the row: 133 is 132 + 1, so the
    // cursor must have found group 1's random row.
    ASSERT_EQ(w->CursorRow()->kind, kCustomBgmRandom);
    Cues();
    Frame(w, kActionSpecial2);
    EXPECT_THAT(Cues(), ElementsAre(kCueRefuse));
}

TEST_F(ChooserBuiltInTest, AClickOnACaptionKeepsTheCursorAndARowClickChoosesIt) {
    request.result = &result;
    KZT_UIT_CustomBGMSelect* w = OpenChooser();
    ASSERT_NE(w, nullptr);
    // Row k of the page lies at y in (0.09 k - 0.385, 0.09 (k + 1) - 0.385): row 0 (a caption) at y = -0.34, row 3
    // at y = -0.07; x = -0.2 in the band.
    const float x = (-0.2f + 1.0f) * 960.0f;
    // Normalised -1 to 1 becomes pixels of a 1920 by 1080 screen: y = -0.34, the middle of row 0,
    // gives 0.66 * 540 = 356.4.
    Point(x, (-0.34f + 1.0f) * 540.0f, true);
    EXPECT_EQ(Frame(w), 0);
    EXPECT_EQ(w->builtInCursor.Index(), 1);
    Cues();
    // Row 3 spans -0.115 to -0.025, so -0.07 is its middle. A click both moves to the row and
    // chooses it in the same frame.
    Point(x, (-0.07f + 1.0f) * 540.0f, true);
    EXPECT_EQ(Frame(w), 1);
    EXPECT_EQ(result.value, 2) << "row 3 is BGM 2";
    EXPECT_THAT(Cues(), ElementsAre(kCueDecide, kCueDecide)) << "a clicked choice writes its result too";
}

TEST_F(ChooserBuiltInTest, OneWorkRowAndTheDemoTableBuildWithinTheirArray) {
    // A group table whose rows all carry one work: a single work tag.
    ASSERT_NO_FATAL_FAILURE(UseOneWorkGroupTable());
    ASSERT_TRUE(testsupport::UseDemoBgmTable());
    request.mode = 1;
    KZT_UIT_CustomBGMSelect* w = OpenChooser();
    ASSERT_NE(w, nullptr);
    // The window's own count has to match the array it filled and also a separate counting pass
    // with the same mode.
    EXPECT_EQ(static_cast<std::size_t>(w->rowCount), w->rows.size());
    EXPECT_EQ(w->rowCount, BuildCustomBgmRows(1, nullptr));
    EXPECT_GT(w->rowCount, 0);
}

TEST_F(ChooserBuiltInTest, WorkTagsAreNamedAndPicturedByTheDemoGroupTable) {
    // 27 groups of 27 works: keys 4 to 30 name them, a key past them falls back to the first work.
    EXPECT_EQ(GetWorkTagList().Count(), 27);
    // A work's index is its key minus 4: key 30 gives 26, the last one, and key 31 gives 27, which
    // is out of range and takes the name of work 0.
    EXPECT_STREQ(GetMusicTagName(4), "Work 0");
    EXPECT_STREQ(GetMusicTagName(30), "Work 26");
    EXPECT_STREQ(GetMusicTagName(31), "Work 0");
    EXPECT_EQ(GetRobotIdByCode(GetMusicTagRobotCode(5)), contentkit::kDemoFixedRobotId);
    // Unlike the name, the picture has no fallback: a key past the works gives null, so callers
    // must be ready for it.
    EXPECT_EQ(GetMusicTagRobotCode(31), nullptr) << "no picture past the works";
    EXPECT_EQ(GetMusicTagRobotCode(3), nullptr) << "the built-in tags have their own images";
}

TEST_F(ChooserBuiltInTest, ARescanStartsOnlyForAListedChooser) {
    KZT_UIT_CustomBGMSelect* w = OpenChooser();
    ASSERT_NE(w, nullptr);
    const int32_t tasks = manager.GetTaskCount();
    EXPECT_EQ(StartCustomListReload(parent), 0) << "another kind";
    EXPECT_EQ(StartCustomListReload(nullptr), 0);
    // This chooser has the right kind but was never opened through the manager, so it tests the
    // listing condition apart from the kind condition.
    KZT_UIT_CustomBGMSelect unlisted;
    unlisted.kind = kCustomBgmSelectKind;
    EXPECT_EQ(StartCustomListReload(&unlisted), 0) << "no manager";
    EXPECT_EQ(manager.GetTaskCount(), tasks);
    EXPECT_EQ(unlisted.reloading, 0);
    EXPECT_EQ(w->reloading, 0);
    // Compares the whole flag word, so a refused start may not add or remove any flag on the task
    // it was given.
    EXPECT_EQ(parent->stateFlags, kTaskSuspended) << "as the fixture left it";
}

// The number of dots is (frames % 180) / 30 in whole numbers: 29 gives 0, 30 gives 1, 179 gives 5,
// and 180 is back to 0. The cases sit on both sides of those steps.
TEST(ChooserProgressText, DotsGrowEveryThirtyFramesAndStartOverEvery180) {
    const std::vector<contentkit::TextBlockEntry> texts = {{"BTKW_BSTL_REFLESH_NOW", {"Reading"}, {}},
                                                           {"BTKW_BSTL_DOT", {"."}, {}}};
    testsupport::SetSystemTexts(texts);
    const std::pair<int32_t, const char*> cases[] = {{0, "Reading"},       {29, "Reading"},       {30, "Reading."},
                                                     {150, "Reading....."}, {179, "Reading....."}, {180, "Reading"}};
    for (const auto& [frames, expected] : cases) {
        char text[512];
        FormatReloadProgress(frames, text, sizeof text);
        EXPECT_STREQ(text, expected) << frames;
    }
    // The dictionary is shared by the whole process and this test has no fixture to tidy up, so it
    // empties the texts itself.
    GetMainSysTextDictionary().Clear(true);
}

// ---- the rescan ---------------------------------------------------------------------------------------------------

// Tags by file name; it can hold the worker in the reading of one file until the test lets it go on.
struct ReloadGate {
    // Guards the two flags, which the test and the scan's worker thread both use. The file to hold
    // is set before the rescan starts.
    std::mutex lock;
    std::condition_variable changed;
    std::string holdAt;
    // Set by the worker once it has reached the held file; the test waits for it to know that the
    // scan is under way.
    bool entered = false;
    // Set by the test and never taken back, so after a release no later reading is held.
    bool released = false;
};

// Stands in for real tag reading, so the placeholder files need no valid audio. The gate is shared
// because the reader is handed over to the music library while the fixture still needs the gate to
// release the worker.
class GatedTagReader final : public plat::audio::MusicTagReader {
public:
    explicit GatedTagReader(std::shared_ptr<ReloadGate> gate) : gate_(std::move(gate)) {}
    plat::audio::MusicTags Read(const std::string& path) override {
        std::unique_lock<std::mutex> l(gate_->lock);
        // The slash makes the whole file name match: holding "y.ogg" would not stop at "my.ogg".
        if (path.ends_with("/" + gate_->holdAt)) {
            gate_->entered = true;
            gate_->changed.notify_all();
            // The wait gives up the lock, which lets the test take it to look at the flags. The
            // condition is checked again on each wake-up, and a gate already released does not
            // block at all.
            gate_->changed.wait(l, [this] { return gate_->released; });
        }
        plat::audio::MusicTags tags;
        // Two artists and one album give different group counts for the two files, so a mix-up of
        // the artist and album trees would show.
        tags.artist = path.ends_with("x.ogg") ? "Artist X" : "Artist Y";
        tags.album = "Shared album";
        return tags;
    }

private:
    std::shared_ptr<ReloadGate> gate_;
};

class ChooserReloadTest : public ChooserFixture {
protected:
    void SetUp() override {
        ChooserFixture::SetUp();
        env_ = std::make_unique<testsupport::ScopedEnv>("DUN_DATA_DIR", dir_.Path().c_str());
        // Called for its effect, with the result dropped: the directory has to follow the variable
        // just set. TearDown does the same after taking the variable back.
        GetExeDirectory();
        ASSERT_TRUE(dir_.WriteFile("DUNMUSIC/x.ogg", "x"));
        ASSERT_TRUE(dir_.WriteFile("DUNMUSIC/y.ogg", "y"));
        ClearUserMusicSettingsMap();
        gate_ = std::make_shared<ReloadGate>();
        SetUserMusicTagReader(std::make_unique<GatedTagReader>(gate_));
        StoreSoftResetLock(0);
        std::vector<contentkit::TextBlockEntry> texts = {
            {"BTKW_RELOADCUSTOMLIST_CANCEL_1", {"The rescan was cancelled.", "Your music is as it was."}, {}},
            {"BTKW_BSTL_RANDOM_GROUP", {"Random in group"}, {}}};
        testsupport::SetSystemTexts(texts);
    }
    void TearDown() override {
        // Must come first: a worker still held at the gate would never finish, and the steps below
        // that stop and poll the scan depend on its end.
        Release();
        StopUserMusicScan();
        while (GetUserMusicReloadState() == kUserMusicReloadRunning && PollUserMusicReload() == 0) {
        }
        PollUserMusicReload();
        SetUserMusicTagReader(nullptr);
        GetInputManager().held = 0;
        StoreSoftResetLock(0);
        env_.reset();
        GetExeDirectory();
        ChooserFixture::TearDown();
    }
    void Release() {
        // The flag changes under the lock, so the worker cannot miss the wake-up between checking
        // the condition and going to sleep. Calling this twice does no harm, as TearDown does
        // after a test that has already released.
        std::lock_guard<std::mutex> l(gate_->lock);
        gate_->released = true;
        gate_->changed.notify_all();
    }
    // Frames of the whole manager until the chooser's reload has ended (at most 20).
    void RunReload(KZT_UIT_CustomBGMSelect* w) {
        for (int frame = 0; frame < 20 && w->reloading != 0; ++frame) {
            // Waiting for the worker before each step keeps the frame limit independent of how
            // long the files take to read. A test that holds a file must release it before coming
            // here.
            WaitForUserMusicScan(-1);
            Step();
        }
        ASSERT_EQ(w->reloading, 0);
    }

    testsupport::TempDir dir_;
    std::unique_ptr<testsupport::ScopedEnv> env_;
    std::shared_ptr<ReloadGate> gate_;
};

TEST_F(ChooserReloadTest, Special1WithoutAUserListRescansAndEndsOnTheUserList) {
    KZT_UIT_CustomBGMSelect* w = OpenChooser();
    ASSERT_NE(w, nullptr);
    // The files are in the folder but have not been scanned, so there is no user list to switch
    // to, and the key starts a rescan instead.
    ASSERT_FALSE(HasCustomBgmList());
    Frame(w, kSpecial1);
    EXPECT_EQ(w->reloading, 1);
    EXPECT_EQ(w->stateFlags & kTaskSuspended, kTaskSuspended);
    EXPECT_EQ(GetSoftResetLock(), 1) << "locked from the start";
    EXPECT_EQ(manager.GetTaskCount(), 3) << "opener, chooser and the function task";
    RunReload(w);
    EXPECT_EQ(GetSoftResetLock(), 0) << "unlocked with the result";
    EXPECT_TRUE(HasCustomBgmList());
    EXPECT_EQ(GetCustomBgmLists().recordCount, 2);
    EXPECT_EQ(GetCustomBgmLists().artistGroupCount, 2);
    EXPECT_EQ(GetCustomBgmLists().albumGroupCount, 1);
    EXPECT_EQ(w->listShown, 1);
    EXPECT_EQ(w->stateFlags & kTaskSuspended, 0);
    EXPECT_THAT(ParentOps(), ElementsAre(kUserMusicReloadedOp));
    // The first tab lists the tracks without groups, so its cursor covers both files.
    EXPECT_EQ(w->trackCursors[0].itemCount, 2);
}

TEST_F(ChooserReloadTest, StartRescansAndStaysOnTheListItCameFrom) {
    // The library starts with four files while the folder holds two, so a count of 2 afterwards
    // can only come from the rescan.
    WriteLibrary(kFourFiles);
    KZT_UIT_CustomBGMSelect* w = OpenChooser();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->listShown, 0);
    Frame(w, kActionStart);
    ASSERT_EQ(w->reloading, 1);
    RunReload(w);
    EXPECT_EQ(w->listShown, 0);
    EXPECT_EQ(GetCustomBgmLists().recordCount, 2) << "the rescanned folder";

    // From the user list.
    Frame(w, kSpecial1);
    ASSERT_EQ(w->listShown, 1);
    Frame(w, kActionStart);
    ASSERT_EQ(w->reloading, 1);
    RunReload(w);
    EXPECT_EQ(w->listShown, 1);
}

TEST_F(ChooserReloadTest, ACancelledRescanRestoresTheLibraryAndShowsTheMessage) {
    WriteLibrary(kFourFiles);
    // Set before the rescan starts, as the worker compares each path with it.
    gate_->holdAt = "y.ogg";
    KZT_UIT_CustomBGMSelect* w = OpenChooser();
    ASSERT_NE(w, nullptr);
    Frame(w, kActionStart);
    {
        // Waits until the worker is inside the reading of y.ogg, so the cancel arrives in the
        // middle of the scan and not before or after it.
        std::unique_lock<std::mutex> l(gate_->lock);
        gate_->changed.wait(l, [this] { return gate_->entered; });
    }
    // The held actions are a bit mask with one bit for each action number. The chooser is
    // suspended by now, so the key goes into the shared input state and not through the chooser's
    // frame.
    GetInputManager().held = uint64_t{1} << kActionCancel;
    for (int frame = 0; frame < 3; ++frame) Step();  // the poll sees Cancel held
    EXPECT_TRUE(IsUserMusicCancelSet());
    GetInputManager().held = 0;
    // The cancel is only a request; the scan can end once the held reading returns.
    Release();
    RunReload(w);
    EXPECT_EQ(w->cancelMessagePending, 1);
    EXPECT_EQ(w->stateFlags & kTaskSuspended, kTaskSuspended) << "hidden until the message";
    // Four is the library from before the rescan; a completed scan would have left the two files
    // of the folder.
    EXPECT_EQ(GetUserMusicCount(), 4);
    EXPECT_EQ(GetCustomBgmLists().recordCount, 4) << "rebuilt from the restored library";
    EXPECT_THAT(ParentOps(), ElementsAre(kUserMusicReloadedOp));

    const int32_t before = manager.GetTaskCount();
    Frame(w);
    EXPECT_EQ(w->cancelMessagePending, 0);
    EXPECT_EQ(manager.GetTaskCount(), before + 1) << "the report";
    // Closing the report wakes the chooser.
    Press(kAnyInput);
    for (int frame = 0; frame < 3 && (w->stateFlags & kTaskSuspended) != 0; ++frame) Step();
    ClearInput();
    EXPECT_EQ(w->stateFlags & kTaskSuspended, 0);
}

TEST_F(ChooserReloadTest, OnTheDemoFolderAUserTrackChosenReachesTheOpener) {
    // The demo's files, their tags read as the game reads them.
    std::filesystem::remove_all(dir_ / "DUNMUSIC");
    std::string error;
    const std::vector<contentkit::UserMusicFileSource> files = contentkit::DemoUserMusicFiles();
    ASSERT_TRUE(contentkit::WriteUserMusicFolder(dir_ / "DUNMUSIC", files, error)) << error;
    // Drops the gated reader, so the tags come from the demo files themselves and not from the
    // fixed names above.
    SetUserMusicTagReader(nullptr);
    request.result = &result;
    request.mode = 1;
    request.tab = 1;
    KZT_UIT_CustomBGMSelect* w = OpenChooser();
    ASSERT_NE(w, nullptr);
    Frame(w, kSpecial1);
    RunReload(w);
    ASSERT_EQ(w->listShown, 1);
    EXPECT_EQ(GetCustomBgmLists().recordCount, 4);
    EXPECT_EQ(GetCustomBgmLists().artistGroupCount, 2);
    EXPECT_EQ(GetCustomBgmLists().albumGroupCount, 1) << "one album shared";
    // Artists in their list's order; the second one's second track by title.
    ASSERT_EQ(w->trackLevel, 0);
    // Down picks the second artist, Ok enters its tracks, and the next Down picks the second
    // track.
    Press(kDown);
    Frame(w);
    Frame(w, kOk);
    Press(kDown);
    Frame(w);
    // Kept before the choice is made, to compare the very same record with the one in the result.
    const UserMusicRecord* chosen = GetCurrentUserRecord(*w);
    ASSERT_NE(chosen, nullptr);
    // Either artist is accepted, since the test does not rely on which of them the list puts
    // second.
    const std::string artist = GetArtistName(UserMusicArtistIndex(*chosen));
    EXPECT_TRUE(artist == "The Demo Band" || artist == "Lone Synth") << artist;
    // The popup's cursor outlives the popup, so it is set to the first entry, the one that chooses
    // the track. The first Ok below opens the popup and the Ok of the next frame takes the entry.
    TrackPopupCursor() = 0;
    Frame(w, kOk);
    EXPECT_EQ(Frame(w, kOk), 1);
    ASSERT_EQ(result.done, 1);
    EXPECT_EQ(result.userFile, 1);
    EXPECT_EQ(result.record, chosen);
    // The order counts: the opener hears of the rescanned library first and of the choice from it
    // afterwards.
    EXPECT_THAT(ParentOps(), ElementsAre(kUserMusicReloadedOp, kBgmChoiceWrittenOp));
}

}  // namespace
