// The user-music library: the folder listing, the reload on its worker thread with a fake tag reader (and once with
// FFmpeg on real files), the poll's results, cancel and quit, and a library taken from outside.
#include "base/soft_reset.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "base/exe_paths.h"
#include "base/memory.h"
#include "contentkit/user_music_files.h"
#include "music/slots/bgm_settings.h"
#include "music/library/user_music_folder.h"
#include "music/library/user_music_library.h"
#include "music/library/user_music_reload.h"
#include "platform/os/thread.h"
#include "support/temp_dir.h"

#include "music/library/custom_bgm_lists.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace {

using plat::audio::MusicTags;

// Tags by file name; a file it does not know has none. It can hold the worker inside the reading of one file until
// the test lets it go on.
struct FakeTagControl {
    // Shared between the test and the worker thread. The lock guards the flags and the list of
    // reads. The tags and holdAt are filled by the test without the lock, so they must be set
    // before a reload starts.
    std::map<std::string, MusicTags> tags;
    std::mutex lock;
    std::condition_variable changed;
    std::string holdAt;
    // Neither flag is ever set back, so a control can hold the worker once. A test that needs a
    // second hold makes a new control.
    bool entered = false;
    bool released = false;
    std::vector<std::string> reads;
    std::string threadName;      // of the thread that read the first file
    std::size_t stackSize = 0;   // and its stack

    // Returns at once if the worker is already inside the held file, since the wait checks the
    // flag first. It has no time limit: holdAt must name a file that the reload really reads.
    void WaitEntered() {
        std::unique_lock<std::mutex> l(lock);
        changed.wait(l, [this] { return entered; });
    }
    void Release() {
        std::lock_guard<std::mutex> l(lock);
        released = true;
        changed.notify_all();
    }
    // Returns a copy made under the lock, so it can be called while the worker is still reading.
    std::vector<std::string> Reads() {
        std::lock_guard<std::mutex> l(lock);
        return reads;
    }
};

// Holds the control through a shared pointer, so a test can replace its own pointer with a new
// control while this reader still uses the old one.
class FakeTagReader final : public plat::audio::MusicTagReader {
public:
    explicit FakeTagReader(std::shared_ptr<FakeTagControl> control) : control_(std::move(control)) {}
    MusicTags Read(const std::string& path) override {
        // Keeps what follows the last slash. Without a slash, rfind gives npos and adding 1 wraps
        // to 0, so the whole path is the name.
        const std::string name = path.substr(path.rfind('/') + 1);
        std::unique_lock<std::mutex> l(control_->lock);
        // The thread's name and stack size are taken from inside the first read, because this is
        // the code that runs on the worker.
        if (control_->reads.empty()) {
            char thread[16];
            plat::os::GetCurrentThreadName(thread);
            control_->threadName = thread;
            pthread_attr_t attr;
            if (pthread_getattr_np(pthread_self(), &attr) == 0) {
                pthread_attr_getstacksize(&attr, &control_->stackSize);
                pthread_attr_destroy(&attr);
            }
        }
        // The name is noted before the hold, so a file the worker is held in already counts as
        // read; the cancel tests expect it in their lists.
        control_->reads.push_back(name);
        if (name == control_->holdAt) {
            control_->entered = true;
            control_->changed.notify_all();
            // Waiting gives up the lock, which lets Release and Reads run meanwhile. If Release
            // came first, the wait ends at once.
            control_->changed.wait(l, [this] { return control_->released; });
        }
        const auto it = control_->tags.find(name);
        return it != control_->tags.end() ? it->second : MusicTags{};
    }

private:
    std::shared_ptr<FakeTagControl> control_;
};

std::string RecordName(int32_t n) { return GetUserMusicRecord(n)->path; }

// The record of a file name, which must be in the library.
const UserMusicRecord& RecordOf(const std::string& name) {
    const UserMusicRecord* record = FindUserMusicRecord(name.c_str());
    EXPECT_NE(record, nullptr) << name;
    // A failed lookup is reported without ending the test, so callers get an empty record to read
    // instead of a null reference.
    static UserMusicRecord none{};
    return record != nullptr ? *record : none;
}

// The same record as the windows change it, through its position.
UserMusicRecord* EditRecordOf(const std::string& name) {
    // Walks the library by position because the search by name is used here for reading only. The
    // pointer refers to a place in the library, and a later reload may put another file there.
    for (int32_t n = 0; n < GetUserMusicCount(); ++n) {
        if (name == GetUserMusicRecord(n)->path) return GetUserMusicRecord(n);
    }
    ADD_FAILURE() << name;
    return nullptr;
}

// The executable's folder is a fresh temporary folder whose "DUNMUSIC" the tests fill; the library starts empty and
// the fake reads the tags.
class UserMusicLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The variable must be set before the folder is asked for. The result of GetExeDirectory
        // is dropped here and in TearDown; the call follows each change of the variable.
        env_ = std::make_unique<testsupport::ScopedEnv>("DUN_DATA_DIR", dir_.Path().c_str());
        GetExeDirectory();
        std::filesystem::create_directories(dir_ / "DUNMUSIC");
        ClearUserMusicLibrary();
        ClearUserMusicSettingsMap();
        control_ = std::make_shared<FakeTagControl>();
        SetUserMusicTagReader(std::make_unique<FakeTagReader>(control_));
        GetInputManager().enabled = 1;
        GetInputManager().held = 0;
        StoreSoftResetLock(0);
        // Taken last, after the set-up has made its own allocations, so that a test can compare
        // against it and find anything a reload left behind.
        registered_ = CountRegisteredAllocations();
    }

    void TearDown() override {
        // Release comes first: StopUserMusicScan waits for the worker, and a worker still held
        // inside a file would never end.
        control_->Release();
        StopUserMusicScan();
        // A test may stop after a failed assert with the reload still under way. Polling until a
        // result other than 0 brings the state out of running, so the next test can start a
        // reload.
        while (GetUserMusicReloadState() == kUserMusicReloadRunning && PollUserMusicReload() == 0) {
        }
        PollUserMusicReload();  // frees a snapshot a test left
        // Only now may the reader go, since the worker that used it has ended. A null reader
        // returns to the one that reads real files.
        SetUserMusicTagReader(nullptr);
        GetInputManager().held = 0;
        StoreSoftResetLock(0);
        env_.reset();
        GetExeDirectory();
    }

    // One byte is enough, as the fake reader goes by the name and never opens the file.
    void AddFile(const std::string& name) { ASSERT_TRUE(dir_.WriteFile("DUNMUSIC/" + name, "x")); }
    // Changes the map without the lock, so it belongs before the reload starts.
    void SetTags(const std::string& name, MusicTags tags) { control_->tags[name] = std::move(tags); }

    // A whole reload without Cancel: the worker ends, the poll that takes its completion gives 0, the next 1.
    void Reload() {
        // The done marker goes back to idle when the first poll takes the completion, and the
        // result follows one poll later. A failed ASSERT leaves this helper alone; the calling
        // test goes on.
        ASSERT_EQ(StartUserMusicReload(), 0);
        ASSERT_TRUE(WaitForUserMusicScan(-1));
        EXPECT_EQ(GetUserMusicDoneMarker(), kUserMusicScanDone);
        EXPECT_EQ(PollUserMusicReload(), 0);
        EXPECT_EQ(GetUserMusicDoneMarker(), kUserMusicScanIdle);
        EXPECT_EQ(PollUserMusicReload(), 1);
    }

    static void HoldCancel(bool held) {
        // Replaces the whole mask of held actions, so any other action is let go as well.
        GetInputManager().held = held ? (uint64_t{1} << kActionCancel) : 0;
    }

    testsupport::TempDir dir_;
    std::unique_ptr<testsupport::ScopedEnv> env_;
    std::shared_ptr<FakeTagControl> control_;
    int registered_ = 0;
};

TEST(UserMusicFolder, ListsTopLevelMusicFilesSortedByBytes) {
    testsupport::TempDir dir;
    const std::string longest = std::string(251, 'n') + ".mp3";  // 255 bytes, as long as the file system allows
    // Left out of the result are readme.txt and noext for their extensions, the name with byte
    // 0xFF as invalid UTF-8, and sub/c.mp3 for lying in a subfolder.
    for (const std::string& name : {std::string("b.MP3"), std::string("a.ogg"), std::string("readme.txt"),
                                    std::string("noext"), std::string("\xC3\xA9t\xC3\xA9.wav"), longest,
                                    std::string("bad\xFF.mp3"), std::string("sub/c.mp3")}) {
        ASSERT_TRUE(dir.WriteFile("DUNMUSIC/" + name, "x"));
    }
    // Four entries with music extensions that are not plain files. The folder, the pipe and the
    // link to nothing must be skipped, while the link to a.ogg counts as a file. A pipe in the
    // list would be a hazard, since opening one for reading can block.
    std::filesystem::create_directories(dir / "DUNMUSIC/x.mp3");
    ASSERT_EQ(mkfifo((dir / "DUNMUSIC/pipe.ogg").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "DUNMUSIC/a.ogg", dir / "DUNMUSIC/link.flac");
    std::filesystem::create_symlink(dir / "DUNMUSIC/gone.ogg", dir / "DUNMUSIC/dangling.ogg");

    // Unsigned byte order: "é" (0xC3 0xA9) after every ASCII name.
    EXPECT_EQ(ListUserMusicFolder(dir / "DUNMUSIC"),
              (std::vector<std::string>{"a.ogg", "b.MP3", "link.flac", longest, "\xC3\xA9t\xC3\xA9.wav"}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(ListUserMusicFolder(dir / "missing").empty());
}

TEST(UserMusicFolder, KeepsTheFirst4000NamesWhateverTheListingOrder) {
    testsupport::TempDir dir;
    std::vector<int> numbers(4003);
    for (int i = 0; i < 4003; ++i) numbers[static_cast<std::size_t>(i)] = i;
    // The files are created in a shuffled order, with a fixed seed so that runs repeat. A listing
    // that stopped at the first 4000 entries it met could then lose a low number; sorting has to
    // come before the cut.
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
    for (const int i : numbers) {
        char name[32];
        // Four digits with leading zeros make byte order equal to number order, so the names
        // dropped are f4000 to f4002.
        std::snprintf(name, sizeof name, "DUNMUSIC/f%04d.wav", i);
        ASSERT_TRUE(dir.WriteFile(name, ""));
    }
    const std::vector<std::string> names = ListUserMusicFolder(dir / "DUNMUSIC");
    ASSERT_EQ(names.size(), 4000u);
    EXPECT_EQ(names.front(), "f0000.wav");
    EXPECT_EQ(names.back(), "f3999.wav");
}

TEST(UserMusicFolder, NamesAreTakenBelow260BytesOfUtf8) {
    // The limit counts bytes, not characters: 254 letters, a two-byte character and the four bytes
    // of the extension make 260, which is one too many. The other rejected names are malformed
    // UTF-8, apart from the last, which fails on its extension.
    const std::pair<std::string, bool> cases[] = {
        {std::string(255, 'n') + ".mp3", true},  // 259 bytes
        {std::string(256, 'n') + ".mp3", false},  // 260
        {std::string(254, 'n') + "\xC3\xA9.mp3", false},  // 260, the last character two bytes
        {"caf\xC3\xA9.ogg", true},
        {"caf\xC3.ogg", false},          // a character cut short
        {"\xF8\x88\x80\x80\x80.ogg", false},  // five-byte sequence
        {"\xC0\xAF.ogg", false},               // an overlong "/"
        {"\xED\xA0\x80.ogg", false},           // a surrogate
        {"\xF0\x9F\x8E\xB5.ogg", true},        // a four-byte character
        {"readme.txt", false},
    };
    for (const auto& [name, taken] : cases) EXPECT_EQ(IsUserMusicFileName(name), taken) << name.size();
}

TEST(UserMusicFolder, ExtensionsAndTitlesFromNames) {
    struct Case {
        const char* name;
        bool music;
        const char* title;
    };
    // The extension is what follows the last dot, in any case, and the title is what precedes it.
    // So "a.b.it" gives "a.b", ".ogg" is music with an empty title, and "mp3" without a dot has no
    // extension. The title is cut whether or not the extension is a music one: "song.mp4" gives
    // "song".
    const Case cases[] = {
        {"song.FLAC", true, "song"},   {"song.Mp3", true, "song"},       {"a.b.it", true, "a.b"},
        {"x.MO3", true, "x"},          {"song.mp4", false, "song"},      {"song.mp3.txt", false, "song.mp3"},
        {"mp3", false, "mp3"},         {"song.", false, "song"},         {".ogg", true, ""},
        {"song.one.mp3", true, "song.one"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasUserMusicExtension(c.name), c.music) << c.name;
        EXPECT_EQ(TitleFromFileName(c.name), c.title) << c.name;
    }
}

TEST_F(UserMusicLibraryTest, ReloadBuildsSortedRecordsAndLists) {
    for (const char* name : {"b.MP3", "a.ogg", "c.wav", "song.one.mp3", "song.mp3", "readme.txt"}) AddFile(name);
    std::filesystem::create_directories(dir_ / "DUNMUSIC/x.mp3");
    // The tags are given as title, album and artist. Files without an entry get empty tags and so
    // fall back to their name, "no album" and "no artist".
    SetTags("b.MP3", {"Zeta", "B", "Solo"});
    SetTags("a.ogg", {"Alpha", "A", "Band\\Two"});
    SetTags("c.wav", {"Mid", "A", ""});

    Reload();
    ASSERT_EQ(GetUserMusicCount(), 5);
    EXPECT_EQ(GetUserMusicScanFileCount(), 5);
    EXPECT_EQ(control_->Reads().size(), 5u) << "readme.txt and the folder are not read";
    // The name and the stack of at least 4 MiB were recorded inside the reader, so they describe
    // the worker and not the test's own thread.
    EXPECT_EQ(control_->threadName, "EDITBGM_THREAD");
    EXPECT_GE(control_->stackSize, std::size_t{4} << 20);

    // Albums B, A, A, "no album", "no album": list A, B, no album.
    ASSERT_EQ(GetAlbumCount(), 3);
    // The list has no duplicates and is in byte order, where capitals precede small letters, so
    // "no album" lands after A and B like any other name.
    EXPECT_STREQ(GetAlbumName(0), "A");
    EXPECT_STREQ(GetAlbumName(1), "B");
    EXPECT_STREQ(GetAlbumName(2), "no album");
    EXPECT_EQ(GetAlbumName(3), nullptr);
    EXPECT_EQ(GetAlbumName(-1), nullptr);
    EXPECT_EQ(UserMusicAlbumIndex(RecordOf("b.MP3")), 1);
    EXPECT_EQ(UserMusicAlbumIndex(RecordOf("a.ogg")), 0);
    EXPECT_EQ(UserMusicAlbumIndex(RecordOf("c.wav")), 0);
    EXPECT_EQ(UserMusicAlbumIndex(RecordOf("song.mp3")), 2);

    // Artists "Band\Two" (stored doubled), "Solo" and "no artist" three times.
    ASSERT_EQ(GetArtistCount(), 3);
    // The literal stands for two backslashes in memory; the tag set above had one.
    EXPECT_STREQ(GetArtistName(0), "Band\\\\Two");
    EXPECT_STREQ(GetArtistName(1), "Solo");
    EXPECT_STREQ(GetArtistName(2), "no artist");
    EXPECT_EQ(UserMusicArtistIndex(RecordOf("a.ogg")), 0);
    EXPECT_EQ(UserMusicArtistIndex(RecordOf("b.MP3")), 1);
    EXPECT_EQ(UserMusicArtistIndex(RecordOf("song.one.mp3")), 2);

    // Titles: the untagged files take their names without the last extension; ranks in byte order of the titles
    // (Alpha, Mid, Zeta, song, song.one).
    EXPECT_STREQ(GetUserMusicTitle(&RecordOf("song.one.mp3")), "song.one");
    EXPECT_STREQ(GetUserMusicTitle(&RecordOf("song.mp3")), "song");
    // Title order and file order differ: b.MP3 has the title Zeta and comes after Mid but before
    // the small letters. "song" precedes "song.one" because it is a prefix of it.
    const std::pair<const char*, int> ranks[] = {
        {"a.ogg", 0}, {"c.wav", 1}, {"b.MP3", 2}, {"song.mp3", 3}, {"song.one.mp3", 4}};
    for (const auto& [name, rank] : ranks) EXPECT_EQ(UserMusicTitleRank(RecordOf(name)), rank) << name;

    // The records in the order of the artist list; new files have tag key 0 and volume 5.
    EXPECT_EQ(RecordName(0), "a.ogg");
    EXPECT_EQ(RecordName(1), "b.MP3");
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(UserMusicTagKey(*GetUserMusicRecord(i)), 0);
        EXPECT_EQ(UserMusicVolume(*GetUserMusicRecord(i)), 5);
    }
    EXPECT_EQ(FindUserMusicRecord("readme.txt"), nullptr);
    EXPECT_EQ(CountRegisteredAllocations(), registered_) << "scan records and snapshot are freed";
    EXPECT_EQ(GetUserMusicReloadState(), kUserMusicReloadFinished);
}

TEST_F(UserMusicLibraryTest, BackslashesAreDoubledAndLongTextsCut) {
    AddFile("slash.mp3");
    AddFile("long.mp3");
    AddFile("wide.mp3");
    SetTags("slash.mp3", {"A\\B", "X\\Y", "P\\Q"});
    // The title and album are longer than a stored text may be, and the artist grows past the
    // limit only once its backslashes are doubled.
    SetTags("long.mp3", {std::string(600, 't'), std::string(600, 'a'), std::string(300, '\\')});
    // 510 ASCII bytes and a two-byte character: the character does not fit 511 bytes and is left out whole.
    SetTags("wide.mp3", {std::string(510, 'w') + "\xC3\xA9", "", ""});
    Reload();

    const UserMusicRecord& slash = RecordOf("slash.mp3");
    EXPECT_STREQ(slash.tag, "A\\\\B");
    EXPECT_STREQ(GetAlbumName(UserMusicAlbumIndex(slash)), "X\\\\Y");
    EXPECT_STREQ(GetArtistName(UserMusicArtistIndex(slash)), "P\\\\Q");

    const UserMusicRecord& cut = RecordOf("long.mp3");
    // 511 bytes are kept and one more is needed for the terminator.
    EXPECT_EQ(std::strlen(cut.tag), 511u);
    EXPECT_EQ(std::strlen(GetAlbumName(UserMusicAlbumIndex(cut))), 511u);
    // 300 backslashes doubled are 600: cut to 513 in the scan, 511 in the list.
    EXPECT_EQ(std::string(GetArtistName(UserMusicArtistIndex(cut))), std::string(511, '\\'));

    // 510 bytes plus 2 would be 512. Cutting at 511 would leave half a character, so the text ends
    // at 510.
    EXPECT_EQ(std::string(RecordOf("wide.mp3").tag), std::string(510, 'w'));
}

TEST_F(UserMusicLibraryTest, PlayerSettingsSurviveRescans) {
    AddFile("keep.mp3");
    Reload();
    UserMusicRecord* keep = EditRecordOf("keep.mp3");
    ASSERT_NE(keep, nullptr);
    // Values other than the defaults 0 and 5, so a record that was merely made anew cannot pass
    // for the kept one.
    SetUserMusicTagKey(*keep, 2);
    SetUserMusicVolume(*keep, 8);

    AddFile("new.mp3");
    Reload();
    // The record is looked up by name again, because the rescan rebuilds the records and the
    // earlier pointer may now refer to the other file.
    EXPECT_EQ(UserMusicTagKey(RecordOf("keep.mp3")), 2);
    EXPECT_EQ(UserMusicVolume(RecordOf("keep.mp3")), 8);
    EXPECT_EQ(UserMusicTagKey(RecordOf("new.mp3")), 0);
    EXPECT_EQ(UserMusicVolume(RecordOf("new.mp3")), 5);

    // An empty folder leaves an empty library; the settings come back with the files, since a rescan of an empty
    // library keeps what the map held.
    std::filesystem::remove_all(dir_ / "DUNMUSIC");
    Reload();
    EXPECT_EQ(GetUserMusicCount(), 0);
    EXPECT_EQ(GetAlbumCount(), 0);
    EXPECT_EQ(GetArtistCount(), 0);
    std::filesystem::create_directories(dir_ / "DUNMUSIC");
    AddFile("keep.mp3");
    // keep.mp3 was absent from the library for one whole reload, so the tag and volume found now
    // can only come from the settings map.
    Reload();
    EXPECT_EQ(UserMusicTagKey(RecordOf("keep.mp3")), 2);
    EXPECT_EQ(UserMusicVolume(RecordOf("keep.mp3")), 8);
}

TEST_F(UserMusicLibraryTest, PollWaitsForTheWorkerAndLocksTheSoftReset) {
    AddFile("one.mp3");
    AddFile("two.mp3");
    // two.mp3 is the second and last file in byte order, so the worker stops after it has read
    // one.mp3.
    control_->holdAt = "two.mp3";
    ASSERT_EQ(StartUserMusicReload(), 0);
    EXPECT_EQ(GetSoftResetLock(), 1);
    control_->WaitEntered();
    EXPECT_EQ(StartUserMusicReload(), -1) << "one worker at a time";
    // However often it is called, the poll gives 0 without blocking while the worker is held.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(PollUserMusicReload(), 0);
    EXPECT_EQ(GetUserMusicReloadState(), kUserMusicReloadRunning);
    EXPECT_TRUE(IsCustomBgmListBusy()) << "the settings and library windows wait";
    control_->Release();
    ASSERT_TRUE(WaitForUserMusicScan(-1));
    // The worker has ended, but this poll only takes its completion. The soft reset stays locked
    // until the next poll gives the result, so a caller must go on polling until it is not 0.
    EXPECT_EQ(PollUserMusicReload(), 0);
    EXPECT_EQ(GetSoftResetLock(), 1);
    EXPECT_EQ(PollUserMusicReload(), 1);
    EXPECT_EQ(GetSoftResetLock(), 0);
    EXPECT_FALSE(IsCustomBgmListBusy());
    EXPECT_EQ(GetUserMusicCount(), 2);
    EXPECT_EQ(CountRegisteredAllocations(), registered_);
}

TEST_F(UserMusicLibraryTest, CancelDuringTagReadingPutsLibraryAndSlotsBack) {
    AddFile("old.mp3");
    Reload();
    // A volume and a slot changed after the reload make the state to be restored differ from what
    // a fresh scan would give.
    SetUserMusicVolume(*EditRecordOf("old.mp3"), 9);
    GetBgmAssignmentSlots().ids[5] = 42;
    std::vector<uint8_t> before(sizeof(BgmSettings));
    // The whole settings block is kept as bytes, so the comparison after a cancel covers the
    // records, counts and names together.
    std::memcpy(before.data(), &GetBgmSettings(), before.size());
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) AddFile(name);

    // Cancel seen while a file in the middle is read, and while the last one is read (the worker then has no file
    // left to check the flag before: the check after the last file cancels).
    struct Case {
        const char* holdAt;
        std::vector<std::string> reads;
    };
    // Files are read in byte order, so old.mp3 comes last, after the three new ones. The second
    // column lists the reads expected up to the hold, with nothing read after it.
    const Case cases[] = {{"b.mp3", {"a.mp3", "b.mp3"}}, {"old.mp3", {"a.mp3", "b.mp3", "c.mp3", "old.mp3"}}};
    for (const Case& c : cases) {
        // A fresh control for each case, because the released flag of the used one stays set and
        // would let the worker pass without a hold.
        control_ = std::make_shared<FakeTagControl>();
        control_->holdAt = c.holdAt;
        SetUserMusicTagReader(std::make_unique<FakeTagReader>(control_));
        ASSERT_EQ(StartUserMusicReload(), 0);
        // The worker must be inside the held file before Cancel is polled; otherwise it could see
        // the flag earlier and the list of reads would vary.
        control_->WaitEntered();
        GetBgmAssignmentSlots().ids[5] = 7;  // an edit during the reload is discarded with it
        HoldCancel(true);
        // The poll that sees Cancel only sets the flag. It neither waits for the worker nor puts
        // anything back yet.
        EXPECT_EQ(PollUserMusicReload(), 0);
        EXPECT_TRUE(IsUserMusicCancelSet());
        HoldCancel(false);
        EXPECT_EQ(PollUserMusicReload(), 0) << "the flag stays set while the worker winds down";
        control_->Release();
        ASSERT_TRUE(WaitForUserMusicScan(-1));
        // A cancelled worker does not post the done marker, which is how this end differs from a
        // finished scan.
        EXPECT_EQ(GetUserMusicDoneMarker(), kUserMusicScanIdle);
        // After a cancel the first poll that finds the worker ended gives 2 directly, without the
        // extra 0 a finished scan has.
        EXPECT_EQ(PollUserMusicReload(), 2) << c.holdAt;
        EXPECT_EQ(GetSoftResetLock(), 0);

        EXPECT_EQ(control_->Reads(), c.reads);
        EXPECT_EQ(std::memcmp(before.data(), &GetBgmSettings(), before.size()), 0) << c.holdAt;
        EXPECT_EQ(GetBgmAssignmentSlots().ids[5], 42);
        // The three new files are still in the folder, but the library is back to the one record
        // it had before.
        EXPECT_EQ(GetUserMusicCount(), 1);
        EXPECT_EQ(UserMusicVolume(RecordOf("old.mp3")), 9);
        EXPECT_EQ(CountRegisteredAllocations(), registered_);
    }
}

TEST_F(UserMusicLibraryTest, InputDisabledDoesNotCancel) {
    AddFile("a.mp3");
    control_->holdAt = "a.mp3";
    ASSERT_EQ(StartUserMusicReload(), 0);
    control_->WaitEntered();
    // Cancel is held, but the input manager is disabled, so the poll must not act on it.
    GetInputManager().enabled = 0;
    HoldCancel(true);
    EXPECT_EQ(PollUserMusicReload(), 0);
    EXPECT_FALSE(IsUserMusicCancelSet());
    // The poll asks for the action even while input is disabled, and the manager notes the
    // question in its consulted mask.
    EXPECT_NE(GetInputManager().consulted & (uint64_t{1} << kActionCancel), 0u) << "Cancel is consulted";
    GetInputManager().enabled = 1;
    HoldCancel(false);
    control_->Release();
    ASSERT_TRUE(WaitForUserMusicScan(-1));
    // With no cancel flag set, the reload ends the usual way: 0 for the completion, then 1.
    EXPECT_EQ(PollUserMusicReload(), 0);
    EXPECT_EQ(PollUserMusicReload(), 1);
}

TEST_F(UserMusicLibraryTest, ReloadsCancelledAtRandomFramesEndCleanly) {
    for (int i = 0; i < 30; ++i) AddFile("f" + std::to_string(i) + ".ogg");
    // A full reload first, so that the bytes saved below are what a scan of these files gives.
    // Finished and cancelled rounds can then be compared with the same copy.
    Reload();
    std::vector<uint8_t> before(sizeof(BgmSettings));
    std::memcpy(before.data(), &GetBgmSettings(), before.size());
    std::mt19937 random(11);
    int cancelled = 0;
    for (int round = 0; round < 40; ++round) {
        ASSERT_EQ(StartUserMusicReload(), 0);
        // Cancel is held from frame 0, 1, 2 or 3 on. The seed fixes these numbers, but the worker
        // runs freely, so which rounds finish and which are cancelled can vary between runs.
        const int cancelFrame = static_cast<int>(random() % 4);
        int result = 0;
        // The loop ends only on a result, so a reload that never reported one would show as a hang
        // here.
        for (int frame = 0; result == 0; ++frame) {
            HoldCancel(frame >= cancelFrame);
            result = PollUserMusicReload();
        }
        HoldCancel(false);
        ASSERT_TRUE(result == 1 || result == 2) << result;
        cancelled += result == 2 ? 1 : 0;
        // Either way the library is whole: the scan's (the same files) or the snapshot's.
        EXPECT_EQ(std::memcmp(before.data(), &GetBgmSettings(), before.size()), 0) << "round " << round;
        EXPECT_EQ(GetSoftResetLock(), 0);
        ASSERT_TRUE(WaitForUserMusicScan(-1));
        EXPECT_EQ(CountRegisteredAllocations(), registered_);
    }
    // At least one of the 40 rounds must have been cancelled, or the restoring of the snapshot was
    // never exercised.
    EXPECT_GT(cancelled, 0);
}

TEST_F(UserMusicLibraryTest, QuitDuringAScanCancelsAndWaitsForTheWorker) {
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) AddFile(name);
    control_->holdAt = "a.mp3";
    ASSERT_EQ(StartUserMusicReload(), 0);
    control_->WaitEntered();
    // Stopping needs a thread of its own: it waits for the worker, which is held until this thread
    // calls Release.
    std::thread quit([] { StopUserMusicScan(); });
    while (!IsUserMusicCancelSet()) std::this_thread::yield();
    // Released only once the cancel flag is seen. An earlier release could let the worker go on to
    // b.mp3 and spoil the expected reads.
    control_->Release();
    quit.join();
    EXPECT_FALSE(IsUserMusicScanRunning());
    EXPECT_EQ(control_->Reads(), std::vector<std::string>{"a.mp3"});
    // The state is already cancelled without a poll, so quitting does not depend on further
    // frames.
    EXPECT_EQ(GetUserMusicReloadState(), kUserMusicReloadCancelled);
}

TEST_F(UserMusicLibraryTest, ReadsTagsOfRealFilesThroughFfmpeg) {
    using contentkit::UserMusicEntryKind;
    using plat::audio::MusicFileKind;
    // Drops the fake from SetUp, so that the reload reads the files themselves.
    SetUserMusicTagReader(nullptr);
    const std::vector<plat::audio::MusicTagPair> tagged = {
        {"title", "first song"}, {"album", "the best of"}, {"artist", "some band"}};
    // All in small letters, so that the capitals expected below can only come from the reading.
    const std::vector<plat::audio::MusicTagPair> waveTags = {
        {"title", "wave song"}, {"album", "loud album"}, {"artist", "wave people"}};
    // Five of the entries hold no more than a name or tags to tell apart: c.wav is music without
    // tags, x.mp3 is a folder with a music extension, and the last two are plain files without
    // one.
    const contentkit::UserMusicFileSource folder[] = {
        {"a.ogg", UserMusicEntryKind::kMusic, MusicFileKind::OggVorbis, tagged},
        {"b.mp3", UserMusicEntryKind::kMusic, MusicFileKind::Mp3, tagged},
        {"c.wav", UserMusicEntryKind::kMusic, MusicFileKind::Wav, {}},
        {"e.wav", UserMusicEntryKind::kMusic, MusicFileKind::Wav, waveTags},
        {"x.mp3", UserMusicEntryKind::kFolder, MusicFileKind::Mp3, {}},
        {"readme.txt", UserMusicEntryKind::kPlainFile, MusicFileKind::Mp3, {}},
        {"noext", UserMusicEntryKind::kPlainFile, MusicFileKind::Mp3, {}},
    };
    std::string error;
    ASSERT_TRUE(contentkit::WriteUserMusicFolder(dir_ / "DUNMUSIC", folder, error)) << error;
    AddFile("d.mp3");  // not audio
    Reload();
    // The five are a.ogg, b.mp3, c.wav, e.wav and d.mp3, which is no audio but is listed for its
    // extension.
    ASSERT_EQ(GetUserMusicCount(), 5) << "a folder named x.mp3, readme.txt and noext are no music files";
    for (const char* skipped : {"x.mp3", "readme.txt", "noext"}) {
        EXPECT_EQ(FindUserMusicRecord(skipped), nullptr) << skipped;
    }
    // Vorbis comments unchanged; ID3 and RIFF INFO tags with album and artist in initial capitals.
    EXPECT_STREQ(GetAlbumName(UserMusicAlbumIndex(RecordOf("a.ogg"))), "the best of");
    EXPECT_STREQ(GetArtistName(UserMusicArtistIndex(RecordOf("a.ogg"))), "some band");
    EXPECT_STREQ(GetArtistName(UserMusicArtistIndex(RecordOf("b.mp3"))), "Some Band");
    // The title keeps its small letters; only album and artist are changed.
    EXPECT_STREQ(RecordOf("b.mp3").tag, "first song");
    EXPECT_STREQ(RecordOf("e.wav").tag, "wave song");
    EXPECT_STREQ(GetAlbumName(UserMusicAlbumIndex(RecordOf("e.wav"))), "Loud Album");
    EXPECT_STREQ(GetArtistName(UserMusicArtistIndex(RecordOf("e.wav"))), "Wave People");
    EXPECT_STREQ(RecordOf("c.wav").tag, "c");
    // A file whose content cannot be read as audio still gets a record, with its name as the title
    // and "no artist".
    EXPECT_STREQ(RecordOf("d.mp3").tag, "d");
    EXPECT_STREQ(GetArtistName(UserMusicArtistIndex(RecordOf("d.mp3"))), "no artist");
}

TEST_F(UserMusicLibraryTest, AMusicFolderThatCannotBeWrittenIsReportedByName) {
    using contentkit::UserMusicEntryKind;
    using plat::audio::MusicFileKind;
    AddFile("taken");  // a plain file where the cases want a folder
    const std::string folder = dir_ / "DUNMUSIC";
    // Each case gives the folder to write to, one entry, and the text the error must contain: the
    // folder itself when that is what fails, otherwise the entry's name.
    struct Case {
        std::string dir;
        contentkit::UserMusicFileSource entry;
        std::string named;
    };
    // Every path runs through the plain file "taken", which cannot hold children, so each kind of
    // entry fails for a reason that does not depend on permissions.
    const Case cases[] = {
        {folder + "/taken", {"a.mp3", UserMusicEntryKind::kMusic, MusicFileKind::Mp3, {}}, folder + "/taken"},
        {folder, {"taken/a.ogg", UserMusicEntryKind::kMusic, MusicFileKind::OggVorbis, {}}, "taken/a.ogg"},
        {folder, {"taken/readme.txt", UserMusicEntryKind::kPlainFile, MusicFileKind::Mp3, {}}, "taken/readme.txt"},
        {folder, {"taken/x.mp3", UserMusicEntryKind::kFolder, MusicFileKind::Mp3, {}}, "taken/x.mp3"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(contentkit::WriteUserMusicFolder(c.dir, std::span(&c.entry, 1), error)) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

TEST_F(UserMusicLibraryTest, ALibraryFromOutsideIsMadeSafe) {
    struct Case {
        int32_t records, albums, artists;
        int32_t wantRecords, wantAlbums, wantArtists;
    };
    // 5000 records are cut to 4000, and so are 4001 albums and 99999 artists. Negative album and
    // artist counts become 0, but a negative record count becomes -1. Counts within the limits
    // stay as they are.
    const Case cases[] = {{5000, 4001, 99999, 4000, 4000, 4000}, {-7, -1, -5, -1, 0, 0}, {12, 3, 2, 12, 3, 2}};
    BgmSettings& settings = GetBgmSettings();
    for (const Case& c : cases) {
        settings.values[kUserMusicRecordCountValue] = static_cast<uint32_t>(c.records);
        settings.values[kUserMusicAlbumCountValue] = static_cast<uint32_t>(c.albums);
        settings.values[kUserMusicArtistCountValue] = static_cast<uint32_t>(c.artists);
        AcceptUserMusicLibrary();
        // The stored value is read directly because GetUserMusicCount itself corrects the count,
        // as the end of this test shows, and would hide what the accept step did.
        EXPECT_EQ(static_cast<int32_t>(settings.values[kUserMusicRecordCountValue]), c.wantRecords);
        EXPECT_EQ(GetAlbumCount(), c.wantAlbums);
        EXPECT_EQ(GetArtistCount(), c.wantArtists);
    }
    // Fills the texts to their last byte, leaving no terminator; a string function would run on
    // past the field. The last case above left 12 records and 3 albums, so record 3 and album 2
    // are in range.
    std::memset(settings.records[3].path, 'p', sizeof settings.records[3].path);
    std::memset(settings.records[3].tag, 't', sizeof settings.records[3].tag);
    std::memset(settings.firstTable, 'a', sizeof settings.firstTable);
    AcceptUserMusicLibrary();
    // The accept step ends each text in the last byte of its field, which leaves 259 bytes of path
    // and 511 of title or album name.
    EXPECT_EQ(std::strlen(settings.records[3].path), 259u);
    EXPECT_EQ(std::strlen(GetUserMusicTitle(GetUserMusicRecord(3))), 511u);
    EXPECT_EQ(std::strlen(GetAlbumName(2)), 511u);
    EXPECT_EQ(FindUserMusicRecord(std::string(259, 'p').c_str()), GetUserMusicRecord(3));
    EXPECT_EQ(FindUserMusicRecord(std::string(300, 'p').c_str()), nullptr) << "no name is that long";
    EXPECT_EQ(FindUserMusicRecord(nullptr), nullptr);

    // A count written past the limit reads as 4000 and is stored so.
    settings.values[kUserMusicRecordCountValue] = 4100;
    // This time nothing calls the accept step: reading the count is enough to cut it to 4000 and
    // write it back.
    EXPECT_EQ(GetUserMusicCount(), 4000);
    EXPECT_EQ(settings.values[kUserMusicRecordCountValue], 4000u);
    // Valid positions run from 0 to 3999 here, and one step outside on either side gives null.
    EXPECT_EQ(GetUserMusicRecord(4000), nullptr);
    EXPECT_EQ(GetUserMusicRecord(-1), nullptr);
}

}  // namespace
