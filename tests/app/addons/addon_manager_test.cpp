/*
 * Runs the add-on manager on real files in a temporary data folder: an index archive lists
 * descriptors, enumeration turns their records into a table with the state of each file, and
 * registered handlers are then offered the records. ProcessAddons does this in steps, one state
 * per call, while ProcessAddonsBlocking runs to the end. A mount loads a record's file or an
 * archive entry; it is started once and then stepped until done or failed, with the file loader
 * pumped in between. The scripted handlers log their calls in a global that each test starts
 * afresh.
 */
#include "app/addons/addon_manager.h"
#include "app/files/file_loader.h"
#include "app/progress/game_progress.h"
#include "base/memory.h"
#include "contentkit/addon_index_writer.h"
#include "contentkit/archive_writer.h"
#include "contentkit/lz_writer.h"
#include "support/addon_fixture.h"
#include "support/data_folder.h"
#include "support/fatal_trap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using contentkit::AddonDescriptorParams;

// The text the manager is expected to end the program with when the index cannot be used.
constexpr const char* kFatal = "Error loading files! Please reinstall the game!";

// The term i >> 8 keeps the pattern from repeating every 256 bytes: with salt 1, byte 0 is 1 but
// byte 256 is 2. Data read from a wrong offset or block therefore does not compare equal by
// chance, and different salts tell files apart.
Bytes Pattern(std::size_t n, uint8_t salt) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + salt + (i >> 8));
    return b;
}

Bytes ManagerDescriptor(const AddonDescriptorParams& settings) { return testsupport::AddonDescriptorBytes(settings); }

// A table entry counts as used when its path is set. Records whose file is missing have a path
// too, so they are counted.
int CountUsedRecords() {
    int used = 0;
    for (const AddonRecord& record : GetAddonManager()->records) used += record.path[0] != '\0' ? 1 : 0;
    return used;
}

// What the scripted handlers saw, and how long the "stage" handler keeps a record.
struct HandlerScript {
    std::vector<std::string> calls;  // "<kind>:<key>:<work>"
    std::string holdKey;             // the stage record the handler is not finished with ...
    int holdCalls = 0;               // ... until it has been offered this many more times
};
// Global because a handler receives just the record and the work word, with no place for a test's
// own data. SetUp replaces it so that no calls or holds carry over between tests.
HandlerScript g_script;

// Returns true, the answer for a finished record, so that simple handlers can pass the result
// straight on.
bool RecordCall(const char* kind, const AddonRecordFields& record, uint32_t work) {
    g_script.calls.push_back(std::string(kind) + ":" + record.key + ":" + std::to_string(work));
    return true;
}

// Logs before it decides, so held calls appear in the log as well. While the record is held it
// raises the work word and answers false, which makes the manager offer the same record again:
// with two hold calls the log shows work 0, 1 and 2, and the third call finishes.
bool StageHandler(const AddonRecordFields& record, uint32_t& work) {
    RecordCall("stage", record, work);
    if (g_script.holdKey == record.key && g_script.holdCalls > 0) {
        --g_script.holdCalls;
        ++work;
        return false;
    }
    return true;
}

bool BonusHandler(const AddonRecordFields& record, uint32_t& work) { return RecordCall("bsbuiltin", record, work); }

bool OtherHandler(const AddonRecordFields& record, uint32_t& work) { return RecordCall("other", record, work); }

class AddonManagerTest : public testing::Test {
protected:
    // Language 1 selects the "EN" index, which is why the tests write that one unless they are
    // about languages. The manager starts with an empty table and no handlers.
    void SetUp() override {
        GetSystemProgress().language = 1;
        g_script = HandlerScript{};
        // These cases see the mounts' threads run alongside the steps (the test programs settle them otherwise).
        SetSettledAddonMounts(false);
        CreateAddonManager(kAddonFolderName);
    }
    // Puts back the process-wide settings that SetUp changed, since other tests in the same
    // program share them. The manager goes here, while the data folder still exists; the folder
    // member is destroyed later.
    void TearDown() override {
        SetSettledAddonMounts(true);
        DestroyAddonManager();
        GetSystemProgress().language = 0;
    }

    void WriteIndex(const std::string& code, std::vector<Bytes> entries) {
        testsupport::WriteAddonIndex(dir_, code, std::move(entries));
    }
    // An index of the first `count` entries only.
    void WriteShortIndex(const std::string& code, int count) {
        // Uses the archive writer directly because BuildAddonIndex fills an index up to its full
        // number of entries and so cannot make a short one.
        contentkit::ArchiveWriter cut;
        for (int n = 0; n < count; ++n) cut.AddWithIndex(n, "E" + std::to_string(n), contentkit::EmptyAddonEntry());
        std::string error;
        ASSERT_TRUE(cut.WriteFile(dir_ / contentkit::AddonIndexPath(code), error)) << error;
    }
    void WriteFile(const std::string& relative, const Bytes& bytes) {
        ASSERT_TRUE(dir_.WriteFile(relative, std::string(bytes.begin(), bytes.end())));
    }
    void WriteArchive(const std::string& relative, const std::vector<Bytes>& entries) {
        contentkit::ArchiveWriter archive;
        for (std::size_t i = 0; i < entries.size(); ++i) archive.Add("e" + std::to_string(i), entries[i]);
        std::string error;
        ASSERT_TRUE(archive.WriteFile(dir_ / relative, error)) << error;
    }
    // Steps the current mount as the frame loop would, collecting every result until it is done or failed.
    static std::vector<int> RunMount() {
        std::vector<int> results;
        for (int frame = 0; frame < 5000; ++frame) {
            results.push_back(StepAddonMount());
            if (results.back() == kAddonMountDone || results.back() == kAddonMountFailed) break;
            PumpFileLoadOnce();
        }
        return results;
    }

    testsupport::DataFolder folder_;
    // Refers into folder_, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    const testsupport::TempDir& dir_ = folder_.Dir();
};

TEST_F(AddonManagerTest, EnumerationListsEveryDescribedRecordWithItsFileState) {
    WriteFile("DATA/dlc/st01.cpk", Pattern(300, 1));
    WriteFile("DATA/dlc/empty.bin", {});  // one folder on disk, named in any case
    WriteFile("outside.bin", Pattern(10, 2));
    WriteFile("DATA/dlc/b02.bin", Pattern(40, 3));
    Bytes junk = ManagerDescriptor({"Junk", {{"stage", "J", "DLC\\b02.bin"}}});
    junk[7] = 'X';  // "ADDCONTX": not a descriptor
    WriteIndex("EN", {{},
                      Bytes{'A', 'D', 'D'},  // shorter than the magic
                      {},
                      ManagerDescriptor({"Pack A",
                                  {{"stage", "ST01", "DLC\\ST01.CPK"},
                                   {"stage", "ST02", "DLC\\none.cpk"},
                                   {"bsbuiltin", "B01", "dlc\\EMPTY.bin"},
                                   {"stage", "EVIL", "..\\outside.bin"}}}),
                      {}, {}, {}, {}, {}, {},
                      ManagerDescriptor({"Pack B", {{"bsbuiltin", "B02", "DLC\\b02.bin"}}}),
                      junk});

    EXPECT_FALSE(ProcessAddons());  // enumerates
    EXPECT_EQ(GetAddonManager()->processingState, kAddonEnumerated);

    // Pack A is entry 3 of the index and Pack B entry 10, which gives the descriptor names ending
    // in 003 and 010. The stored path is the record's file name behind the data folder, in the
    // record's own spelling, although the file on disk is written in lower case.
    const AddonRecord* st01 = FindAddonRecord("stage", "ST01");
    ASSERT_NE(st01, nullptr);
    EXPECT_EQ(st01->state.load(), kAddonPresent);
    EXPECT_EQ(st01->fileSize, 300u);
    EXPECT_STREQ(st01->descriptorName, "NOX001003.BFL");
    EXPECT_STREQ(st01->path, "DATA\\DLC\\ST01.CPK");
    EXPECT_STREQ(st01->packName, "Pack A");
    EXPECT_STREQ(FindAddonRecord("bsbuiltin", "B02")->descriptorName, "NOX001010.BFL");

    // A missing state has two sources that GetAddonState does not tell apart: a record whose file
    // is absent or empty, which stays in the table, and a kind and key with no record at all.
    // FindAddonRecord separates them, returning null for the second.
    EXPECT_EQ(GetAddonState("stage", "ST02"), kAddonMissing);      // no file
    EXPECT_EQ(GetAddonState("bsbuiltin", "B01"), kAddonMissing);   // empty file
    EXPECT_NE(FindAddonRecord("bsbuiltin", "B01"), nullptr);
    EXPECT_EQ(FindAddonRecord("stage", "EVIL"), nullptr);           // refused: it points outside DATA
    EXPECT_EQ(GetAddonState("stage", "EVIL"), kAddonMissing);
    EXPECT_EQ(FindAddonRecord("stage", "J"), nullptr);              // not a descriptor
    EXPECT_EQ(GetAddonState("stage", "nothing"), kAddonMissing);
    EXPECT_EQ(GetAddonState("bsbuiltin", "ST01"), kAddonMissing);   // the key belongs to another kind
    // ST01, ST02, B01 and B02. The refused record and the one in the damaged descriptor take up no
    // entry.
    EXPECT_EQ(CountUsedRecords(), 4);

    EXPECT_EQ(GetAddonStateByPackName("Pack A"), kAddonPresent);  // its first record decides
    EXPECT_EQ(GetAddonStateByPackName("Pack B"), kAddonPresent);
    EXPECT_EQ(GetAddonStateByPackName("Pack C"), kAddonMissing);

    int32_t count = 0;
    int32_t value = 0;
    EXPECT_FALSE(QueryNewAddons(&count, &value));
    ResetNewAddonNotice();
    EXPECT_FALSE(QueryNewAddons(&count, &value));
}

// Each index carries its own pack name, so the pack that is found tells which index was read.
// Languages 3 and 4 share the "CN" index, and 9, which is no known language, falls back to "JP". A
// new manager per case keeps records of the previous language out of the result.
TEST_F(AddonManagerTest, TheIndexFollowsTheGameLanguage) {
    const char* const codes[] = {"JP", "EN", "HG", "CN"};
    for (const char* code : codes) {
        WriteIndex(code, {ManagerDescriptor({std::string("pack ") + code, {{"stage", "S", "DLC\\s.cpk"}}})});
    }
    WriteFile("DATA/DLC/s.cpk", Pattern(5, 0));
    const struct {
        uint8_t language;
        const char* pack;
    } cases[] = {{0, "pack JP"}, {1, "pack EN"}, {2, "pack HG"}, {3, "pack CN"}, {4, "pack CN"}, {9, "pack JP"}};
    for (const auto& c : cases) {
        DestroyAddonManager();
        CreateAddonManager(kAddonFolderName);
        GetSystemProgress().language = c.language;
        EnumerateAddons();
        EXPECT_EQ(GetAddonStateByPackName(c.pack), kAddonPresent) << int{c.language};
        EXPECT_EQ(CountUsedRecords(), 1);
    }
}

// Every language finds the demo's two packs: the built-in bonus records and the stage package of "300" under its
// own stage language code (the Chinese index serves both variants, so it lists the stage under both codes).
TEST_F(AddonManagerTest, TheDemoIndexServesEveryLanguage) {
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::string error;
    ASSERT_TRUE(contentkit::WriteDemoAddonIndexes({std::string(source) + "/content/demo", dir_.Path()}, error))
        << error;
    const char* stageKeys[5] = {"300@JP", "300@EN", "300@HG", "300@TW", "300@HK"};
    // The manager is kept from one language to the next, so stage records of earlier languages can
    // still be in the table. That is why the state is checked as well as the pointer: a record
    // that the current index no longer lists would be found but missing.
    for (uint8_t language = 0; language < 5; ++language) {
        SCOPED_TRACE(int{language});
        GetSystemProgress().language = language;
        EnumerateAddons();  // a missing index would end the program
        EXPECT_EQ(GetAddonStateByPackName(contentkit::kDemoBonusPackName), kAddonPresent);
        ASSERT_NE(FindAddonRecord("stage", stageKeys[language]), nullptr);
        EXPECT_EQ(FindAddonRecord("stage", stageKeys[language])->state.load(), kAddonPresent);
    }
}

// Both an absent index and one that opens but holds one entry too few are fatal. Other languages'
// indexes are not tried in their place.
TEST_F(AddonManagerTest, AMissingOrShortIndexEndsTheProgram) {
    EXPECT_EQ(testsupport::FatalTextOf(EnumerateAddons), kFatal);
    testsupport::DataFolder::RestartFileLayer();  // the failed load is left in its slot
    WriteShortIndex("EN", kAddonIndexEntryCount - 1);
    EXPECT_EQ(testsupport::FatalTextOf(EnumerateAddons), kFatal);
}

TEST_F(AddonManagerTest, ADescriptorListedTwiceKeepsOneRecordPerKindAndKey) {
    const Bytes pack = ManagerDescriptor({"Pack", {{"stage", "A", "DLC\\a.cpk"}, {"stage", "B", "DLC\\b.cpk"}}});
    // The same key under another kind is another record.
    const Bytes other = ManagerDescriptor({"Other", {{"bsbuiltin", "A", "DLC\\a.cpk"}}});
    // The same pack sits at entries 2 and 5. A record is identified by kind and key together, so
    // the second listing overwrites the first, and the table ends with stage A, stage B and
    // bsbuiltin A. Enumerating again reuses those three entries.
    WriteIndex("EN", {{}, {}, pack, {}, {}, pack, other});
    EnumerateAddons();
    EXPECT_EQ(CountUsedRecords(), 3);
    EXPECT_STREQ(FindAddonRecord("stage", "A")->descriptorName, "NOX001005.BFL");  // the later entry wrote last
    EnumerateAddons();
    EXPECT_EQ(CountUsedRecords(), 3);
}

// Records are not removed when the index drops them: B keeps its entry, but its state becomes
// missing and its applied mark is cleared. A is still listed and is offered to the handler again,
// since each processing run applies afresh.
TEST_F(AddonManagerTest, ARecordGoneFromTheIndexIsMissingAndNotAppliedAgain) {
    WriteFile("DATA/DLC/a.cpk", Pattern(8, 1));
    WriteFile("DATA/DLC/b.cpk", Pattern(8, 2));
    WriteIndex("EN", {ManagerDescriptor({"Pack", {{"stage", "A", "DLC\\a.cpk"}, {"stage", "B", "DLC\\b.cpk"}}})});
    ASSERT_TRUE(RegisterAddonHandler("stage", StageHandler));
    ProcessAddonsBlocking();
    EXPECT_EQ(g_script.calls, (std::vector<std::string>{"stage:A:0", "stage:B:0"}));
    EXPECT_EQ(FindAddonRecord("stage", "B")->applied, 1);

    WriteIndex("EN", {ManagerDescriptor({"Pack", {{"stage", "A", "DLC\\a.cpk"}}})});
    testsupport::DataFolder::RestartFileLayer();
    g_script.calls.clear();
    ProcessAddonsBlocking();
    EXPECT_EQ(g_script.calls, (std::vector<std::string>{"stage:A:0"}));
    EXPECT_EQ(GetAddonState("stage", "B"), kAddonMissing);
    EXPECT_EQ(FindAddonRecord("stage", "B")->applied, 0);
    EXPECT_EQ(GetAddonState("stage", "A"), kAddonPresent);
}

TEST_F(AddonManagerTest, AHandlerThatIsNotFinishedHoldsBackTheRecordsAfterIt) {
    for (const char* name : {"a", "b", "c", "d", "e"}) WriteFile(std::string("DATA/DLC/") + name, Pattern(4, 0));
    WriteIndex("EN", {ManagerDescriptor({"Pack",
                                  {{"stage", "S1", "DLC\\a"},
                                   {"nohandler", "N", "DLC\\b"},
                                   {"stage", "MISSING", "DLC\\zz"},
                                   {"bsbuiltin", "B1", "DLC\\c"},
                                   {"stage", "S2", "DLC\\d"}}})});
    ASSERT_TRUE(RegisterAddonHandler("stage", StageHandler));
    ASSERT_TRUE(RegisterAddonHandler("bsbuiltin", BonusHandler));
    g_script.holdKey = "S1";
    g_script.holdCalls = 2;

    // One call does one stage: the first enumerates, the second switches to applying without
    // calling a handler, and the third makes the first offer. S1 is held twice, so the third and
    // fourth calls both stop at it; the fifth finishes it and runs through the rest of the table
    // in the same call.
    EXPECT_FALSE(ProcessAddons());  // enumerate
    EXPECT_FALSE(ProcessAddons());  // to applying
    EXPECT_TRUE(g_script.calls.empty());
    EXPECT_FALSE(ProcessAddons());
    EXPECT_FALSE(ProcessAddons());
    EXPECT_EQ(g_script.calls, (std::vector<std::string>{"stage:S1:0", "stage:S1:1"}));
    // Finished with S1: the work word is cleared for the next record, the record without a handler and the missing
    // one are passed over, and the call that reaches the end of the table reports it.
    EXPECT_TRUE(ProcessAddons());
    EXPECT_EQ(g_script.calls, (std::vector<std::string>{"stage:S1:0", "stage:S1:1", "stage:S1:2", "bsbuiltin:B1:0",
                                                        "stage:S2:0"}));
    // The work word is shared by all records, so it has to be zero again after the last one, or
    // the first handler of the next run would start in the middle of its work.
    EXPECT_EQ(GetAddonManager()->work, 0u);
    EXPECT_EQ(FindAddonRecord("nohandler", "N")->applied, 0);
    EXPECT_EQ(GetAddonManager()->processingState, kAddonEnumerate);
    EXPECT_FALSE(ProcessAddons());  // the next processing starts with a fresh enumeration
}

TEST_F(AddonManagerTest, HandlerTableHoldsThirtyTwoKinds) {
    // Refused registrations must not use up entries: the 31 kinds of the loop and the long one
    // below fill the table exactly.
    EXPECT_FALSE(RegisterAddonHandler("", StageHandler));
    EXPECT_FALSE(RegisterAddonHandler(nullptr, StageHandler));
    EXPECT_FALSE(RegisterAddonHandler("stage", nullptr));
    for (int i = 0; i < kAddonHandlerCount - 1; ++i) {
        ASSERT_TRUE(RegisterAddonHandler(("kind" + std::to_string(i)).c_str(), OtherHandler)) << i;
    }
    // A name longer than 15 characters is kept cut, and a record of the same (cut) kind finds it.
    ASSERT_TRUE(RegisterAddonHandler("averyveryverylongkind", OtherHandler));
    EXPECT_FALSE(RegisterAddonHandler("onetoomany", OtherHandler));
    EXPECT_TRUE(RegisterAddonHandler("kind5", StageHandler)) << "replacing needs no free entry";
    EXPECT_TRUE(RegisterAddonHandler("averyveryverylongkindagain", BonusHandler)) << "same 15 characters";

    WriteFile("DATA/DLC/x", Pattern(4, 0));
    WriteIndex("EN", {ManagerDescriptor({"Pack", {{"kind5", "K5", "DLC\\x"}, {"averyveryverylo", "L", "DLC\\x"}}})});
    ProcessAddonsBlocking();
    // The log names the handler that ran, not the record's kind. So "stage:K5:0" shows that kind5
    // now goes to its replacement, and "bsbuiltin:L:0" that the second long name replaced the
    // handler of the first, both being cut to "averyveryverylo".
    EXPECT_EQ(g_script.calls, (std::vector<std::string>{"stage:K5:0", "bsbuiltin:L:0"}));
}

TEST_F(AddonManagerTest, RecordTableHoldsTwoHundredFiftySixRecords) {
    AddonDescriptorParams many{"Many", {}};
    // The loop runs one past the table size and lists K0 to K256, so K256 finds no free entry and
    // is dropped. K0 already has one, and the second descriptor can still change it: its file size
    // goes from 4 to 9.
    for (int i = 0; i <= kAddonRecordCount; ++i) many.records.push_back({"stage", "K" + std::to_string(i), "DLC\\x"});
    WriteFile("DATA/DLC/x", Pattern(4, 0));
    WriteFile("DATA/DLC/y", Pattern(9, 0));
    // A later descriptor may still update a record the table holds.
    WriteIndex("EN", {ManagerDescriptor(many), ManagerDescriptor({"Update", {{"stage", "K0", "DLC\\y"}}})});
    EnumerateAddons();
    EXPECT_EQ(CountUsedRecords(), kAddonRecordCount);
    EXPECT_EQ(GetAddonState("stage", "K255"), kAddonPresent);
    EXPECT_EQ(FindAddonRecord("stage", "K256"), nullptr);
    EXPECT_EQ(FindAddonRecord("stage", "K0")->fileSize, 9u);
    EXPECT_STREQ(FindAddonRecord("stage", "K0")->packName, "Update");
}

TEST_F(AddonManagerTest, AHandlerMountsAnEntryOfItsRecordsArchive) {
    WriteArchive("DATA/DLC/stage01.cpk", {Pattern(10, 1), Pattern(20, 2), Pattern(3000, 3)});
    WriteIndex("EN", {ManagerDescriptor({"Pack", {{"stage", "ST01", "DLC\\stage01.cpk"}}})});

    // Static because the handler is a lambda without captures, the form that converts to a plain
    // function. The result must also outlive the handler call that starts the mount, as it is
    // filled in during later calls.
    static std::vector<int> steps;
    static Bytes loaded;
    static LoadResult result;
    steps.clear();
    loaded.clear();
    ASSERT_TRUE(RegisterAddonHandler("stage", [](const AddonRecordFields& record, uint32_t& work) {
        // The work word serves as the handler's state. At 0 it starts the mount of archive entry
        // 2, the third one with 3000 bytes, and moves to 1; from then on each call makes one mount
        // step. Answering false keeps the record current until the mount is done.
        if (work == 0) {
            EXPECT_EQ(MountAddonByIndex("stage", record.key, 2, &result), 0);
            work = 1;
            return false;
        }
        steps.push_back(StepAddonMount());
        if (steps.back() != kAddonMountDone) return false;
        // The bytes are copied before the result is freed, because freeing releases the buffer and
        // sets the pointer to null.
        loaded.assign(result.buffer, result.buffer + result.size);
        FreeAddonMountResult();
        return true;
    }));
    const int registered = CountRegisteredAllocations();
    ProcessAddonsBlocking();

    EXPECT_EQ(loaded, Pattern(3000, 3));
    EXPECT_EQ(result.buffer, nullptr);
    // The count from before the run is reached again, so neither the load buffer nor the mount's
    // own registered memory is left behind.
    EXPECT_EQ(CountRegisteredAllocations(), registered);
    ASSERT_FALSE(steps.empty());
    // The loaded result is reported on a single step and comes before done, so a handler that
    // waits for done must not treat it as the end.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), kAddonMountLoaded), 1);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), kAddonMountFailed), 0);
    EXPECT_EQ(steps.back(), kAddonMountDone);
    EXPECT_EQ(FindAddonRecord("stage", "ST01")->loaded, 1);
    EXPECT_EQ(StepAddonMount(), kAddonMountDone) << "a finished mount stays done";

    // The record's archive was unbound after the load.
    const FileLoader& loader = GetFileLoader();
    // Goes through every binder, since the test does not know which one the mount used. A binder
    // still holding the archive would stay taken for later mounts.
    for (int b = 0; b < kPackBinderCount; ++b) {
        EXPECT_EQ(std::strstr(loader.Binder(b).path, "stage01"), nullptr) << b;
    }
}

TEST_F(AddonManagerTest, RangeMountsReadTheWholeFileAPartOrAPackedStream) {
    const Bytes plain = Pattern(1000, 5);
    const Bytes data = Pattern(5000, 6);
    WriteFile("DATA/DLC/plain.bin", plain);
    WriteFile("DATA/DLC/packed.bin", contentkit::PackLz(data));
    WriteIndex("EN", {ManagerDescriptor({"Pack",
                                  {{"bsbuiltin", "PLAIN", "DLC\\plain.bin"},
                                   {"bsbuiltin", "PACKED", "DLC\\packed.bin"}}})});
    EnumerateAddons();

    LoadResult whole;
    // Offset 0 with size 0 asks for the whole file. The next mount reads 50 bytes from offset 100,
    // and the size -1 with a destination further down reads a packed stream and unpacks it. Each
    // loaded buffer is freed before the next mount begins.
    ASSERT_EQ(MountAddonRange("bsbuiltin", "PLAIN", 0, 0, &whole, {}), 0);
    EXPECT_EQ(RunMount().back(), kAddonMountDone);
    EXPECT_EQ(Bytes(whole.buffer, whole.buffer + plain.size()), plain);
    FreeAddonMountResult();

    LoadResult part;
    ASSERT_EQ(MountAddonRange("bsbuiltin", "PLAIN", 100, 50, &part, {}), 0);
    EXPECT_EQ(RunMount().back(), kAddonMountDone);
    EXPECT_EQ(Bytes(part.buffer, part.buffer + 50), Bytes(plain.begin() + 100, plain.begin() + 150));
    FreeAddonMountResult();

    // The caller provides the memory here, and it has to hold the unpacked 5000 bytes, not the
    // packed size on disk.
    Bytes destination(data.size());
    LoadResult unpacked;
    ASSERT_EQ(MountAddonRange("bsbuiltin", "PACKED", 0, -1, &unpacked, destination), 0);
    const std::vector<int> steps = RunMount();
    EXPECT_EQ(steps.back(), kAddonMountDone);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), kAddonMountLoaded), 1);
    EXPECT_EQ(unpacked.done, 1u);
    EXPECT_EQ(destination, data);
}

// Settled mounts (lockstep runs) finish on the same step however the mount's threads are scheduled: the first step
// has the record's load queued past the pre-process thread, and the step after the load is done past the
// post-process thread. Many mounts, so that a step that read a thread's flag before the thread ran would show.
TEST_F(AddonManagerTest, SettledMountsWaitForTheirThreadsInTheStepThatStartsThem) {
    WriteFile("DATA/DLC/plain.bin", Pattern(64, 1));
    WriteIndex("EN", {ManagerDescriptor({"Pack", {{"bsbuiltin", "PLAIN", "DLC\\plain.bin"}}})});
    EnumerateAddons();
    SetSettledAddonMounts(true);
    for (int mount = 0; mount < 40; ++mount) {
        LoadResult result;
        ASSERT_EQ(MountAddonRange("bsbuiltin", "PLAIN", 0, 0, &result, {}), 0);
        // One step and no pump yet, so a busy loader can only mean that this very step queued the
        // load. Without settling, the step could return before the pre-process thread had run.
        ASSERT_EQ(StepAddonMount(), kAddonMountBusy);
        EXPECT_EQ(IsFileLoadBusy(), 1) << "mount " << mount << ": the load waits for the pre-process thread";
        std::vector<int> steps = RunMount();
        // Guards the access to the second-last step below, which would be out of range if the
        // mount had ended at once.
        ASSERT_GE(steps.size(), 2u);
        EXPECT_EQ(steps.back(), kAddonMountDone) << mount;
        EXPECT_EQ(steps[steps.size() - 2], kAddonMountLoaded)
            << "mount " << mount << ": done on the step after the load";
        FreeAddonMountResult();
    }
    SetSettledAddonMounts(false);
}

TEST_F(AddonManagerTest, AMountOfAnUnknownRecordChangesNothing) {
    WriteFile("DATA/DLC/plain.bin", Pattern(64, 1));
    WriteIndex("EN", {ManagerDescriptor({"Pack", {{"bsbuiltin", "PLAIN", "DLC\\plain.bin"}}})});
    EnumerateAddons();
    LoadResult result;
    EXPECT_EQ(StepAddonMount(), kAddonMountNone);
    // The key exists, but under another kind, so the lookup fails. A refused mount returns -1 and
    // leaves the mount state alone: it is still none here, before a first mount.
    EXPECT_EQ(MountAddonByIndex("stage", "PLAIN", 0, &result), -1);
    EXPECT_EQ(MountAddonRange("bsbuiltin", "OTHER", 0, 0, &result, {}), -1);
    EXPECT_EQ(StepAddonMount(), kAddonMountNone);

    ASSERT_EQ(MountAddonRange("bsbuiltin", "PLAIN", 0, 0, &result, {}), 0);
    EXPECT_EQ(RunMount().back(), kAddonMountDone);
    // The same refusal after a finished mount: the state stays done and the earlier result remains
    // in place, to be freed as usual.
    EXPECT_EQ(MountAddonByIndex("stage", "nothing", 0, &result), -1);
    EXPECT_EQ(StepAddonMount(), kAddonMountDone);
    FreeAddonMountResult();
}

}  // namespace
