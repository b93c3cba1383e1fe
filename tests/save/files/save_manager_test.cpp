/*
 * Runs the save manager against real files in temporary directories, both in the local save tree
 * and in a directory standing in for the remote storage. A test fills a job with files, pairs it
 * with an order that carries the operation code, queues both for a slot, then starts the manager
 * and polls it until its work ends. The outcome is read from the manager's status, the job's
 * buffers and the files on disk. Storage must be configured and the environment set before a
 * manager is constructed, because the constructor already settles on local or remote and makes the
 * local folders.
 */
#include "save/files/save_manager.h"

#include "platform/store/remote_storage.h"
#include "support/temp_dir.h"
#include "support/worker_wait.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Slots 0..9 lie in their folders, slot 10 in the root.
std::vector<SaveSlotLocation> ManagerTestSlots() {
    std::vector<SaveSlotLocation> slots(11);
    const char* folders[] = {"SLOT01", "SLOT02", "SLOT03", "SLOT04", "SLOT05",
                             "SLOT06", "SLOT07", "SLOT08", "SLOT09", "AUTOSAVE"};
    for (int i = 0; i < 10; ++i) {
        slots[static_cast<std::size_t>(i)].kind = 2;
        // snprintf cuts a name that is too long and still terminates it, so the folder field holds
        // a valid string whatever its size.
        std::snprintf(slots[static_cast<std::size_t>(i)].folder, sizeof slots[0].folder, "%s", folders[i]);
    }
    slots[10].kind = 1;
    return slots;
}

// A file that is missing or cannot be opened reads as an empty string, so comparing with non-empty
// contents also proves that the file exists.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Jobs take their callbacks as plain function pointers, which cannot capture anything, so the
// counts live in globals. SetUp clears them, and a test that makes several rounds must clear them
// itself.
int g_followUps = 0;
int g_readChecks = 0;
void CountFollowUp(DnSaveMng&) { ++g_followUps; }
// Hands back the status the manager already has, so being counted does not alter the result of the
// read.
int32_t CountReadCheck(DnSaveMng& m) {
    ++g_readChecks;
    return m.Status();
}

// Owns the directories, the environment override, the slot table and the request from which jobs
// are taken. As members they outlive the managers, which are locals of the test bodies, so a
// queued job's buffers stay valid while a manager works and can still be inspected after it has
// finished.
class SaveManagerTest : public testing::Test {
protected:
    void SetUp() override {
        plat::store::ConfigureRemoteStorage("");
        g_followUps = 0;
        g_readChecks = 0;
    }
    void TearDown() override { plat::store::ResetRemoteStorage(); }

    std::string Local(const std::string& relative) const { return user / ("DUNA/Saves/" + relative); }

    // A job with one file of `name` holding `bytes` (or `size` zero bytes), queued on `manager` under `code`.
    SaveJob* Queue(DnSaveMng& manager, int32_t slot, int32_t code, const char* name, const std::string& bytes,
                   uint32_t size = 0, SaveRequest* from = nullptr) {
        // A request hands out a limited number of jobs and orders. A test that loops passes its
        // own through `from`, so that it does not use up the fixture's.
        SaveRequest& r = from != nullptr ? *from : request;
        SaveJob* job = r.GetFreeJob();
        SaveOrder* order = r.GetFreeOp();
        EXPECT_NE(job, nullptr);
        EXPECT_NE(order, nullptr);
        order->code = code;
        SaveFile* file = job->GetFreeFile();
        // The contents decide the buffer's size when there are any. `size` counts only for empty
        // `bytes`, which is how a read says how much it wants.
        EXPECT_TRUE(file->AllocBuffer(bytes.empty() ? size : static_cast<uint32_t>(bytes.size())));
        std::memcpy(file->buffer, bytes.data(), bytes.size());
        std::snprintf(file->name, sizeof file->name, "%s", name);
        // The operation's class is held in the masked bits of its code. Class 0x100 is entered as
        // a write, and every other class, checks included, as a read.
        job->AddFile((code & kSaveOpClassMask) == 0x100 ? kSaveActionWrite : kSaveActionRead, file);
        EXPECT_TRUE(manager.QueueJob(slot, job, order));
        return job;
    }

    // Starts the operation and polls it as the frame loop does; the final status.
    static int32_t Run(DnSaveMng& manager) {
        // -1 means that the manager refused to start, and -2 that the polling gave up before
        // Update reported the end. Neither comes from the manager's own status.
        if (!manager.StartOperation()) return -1;
        if (!testsupport::StepUntil([&] { return !manager.Update(); })) return -2;
        return manager.Status();
    }

    // Built from a pointer and a length, so zero bytes inside the data are kept. `n` must not
    // exceed the size of the buffer.
    static std::string Bytes(const SaveJob* job, std::size_t n) {
        return {reinterpret_cast<const char*>(job->files[0].buffer), n};
    }

    // Declared before `env`, which takes its path. Members are destroyed in reverse order, so the
    // override ends before the directory goes.
    testsupport::TempDir user;
    testsupport::TempDir cloud;
    // Optional so that a test can end this override and put another data directory in its place.
    std::optional<testsupport::ScopedEnv> env{std::in_place, "XDG_DATA_HOME", user.Path().c_str()};
    std::vector<SaveSlotLocation> slots = ManagerTestSlots();
    SaveRequest request{16};
};

TEST_F(SaveManagerTest, AWriteAndAReadRoundTripInTheSlotFoldersItMakes) {
    DnSaveMng manager(slots, nullptr);
    EXPECT_FALSE(manager.UsesCloud());
    // No job has been queued yet, so these folders come from the constructor alone.
    for (const char* folder : {"SLOT01", "SLOT09", "AUTOSAVE"}) EXPECT_TRUE(fs::is_directory(Local(folder))) << folder;
    // Slot numbers count from 0 here, so slot 2 is the folder SLOT03. Slot 10 has no folder, and
    // its file lands directly in the root.
    Queue(manager, 2, kSaveOpWrite, "DESC.BIN", "description");
    Queue(manager, 10, kSaveOpWrite, "KEYS.BIN", "keys");
    EXPECT_EQ(Run(manager), kSaveStatusOk);
    EXPECT_EQ(ReadAll(Local("SLOT03/DESC.BIN")), "description");
    EXPECT_EQ(ReadAll(Local("KEYS.BIN")), "keys");
    // The write goes through a temporary file beside the target, and none may be left once it has
    // succeeded.
    EXPECT_FALSE(fs::exists(Local("SLOT03/DESC.BIN.tmp")));

    // A new manager with an empty queue, so the bytes compared below must have come from the disk.
    DnSaveMng reader(slots, nullptr);
    SaveJob* job = Queue(reader, 2, kSaveOpRead, "DESC.BIN", "", 11);
    job->readCheck = &CountReadCheck;
    EXPECT_EQ(Run(reader), kSaveStatusOk);
    EXPECT_EQ(Bytes(job, 11), "description");
    EXPECT_EQ(g_readChecks, 1);
    // 13,000,000,000 seconds are about 412 years. In ticks of 100 ns counted from 1601 that falls
    // late in 2012, so a time counted from 1970 would fail here.
    EXPECT_GT(job->files[0].lastWrite.ticks, uint64_t{13'000'000'000} * 10'000'000u);  // after 2012
    // Files in a job are looked up by name without the extension: "DESC" finds DESC.BIN.
    EXPECT_EQ(FindSaveFile(job, "DESC"), &job->files[0]);
    EXPECT_EQ(FindSaveFile(job, "SYSTEM"), nullptr);
}

TEST_F(SaveManagerTest, StatusesOfFailedReadsAndWrites) {
    ASSERT_TRUE(user.WriteFile("DUNA/Saves/SLOT01/SHORT.BIN", "abc"));
    DnSaveMng manager(slots, nullptr);
    Queue(manager, 0, kSaveOpReadMap, "SYSTEM.BIN", "", 8);
    // A file that is not there has a status of its own, apart from one that is there but too
    // short: the next case asks for 8 bytes of a file of 3.
    EXPECT_EQ(Run(manager), kSaveStatusMissing);
    DnSaveMng shortRead(slots, nullptr);
    Queue(shortRead, 0, kSaveOpRead, "SHORT.BIN", "", 8);
    EXPECT_EQ(Run(shortRead), kSaveStatusFileFailed) << "a file shorter than the read";
    // A slot whose folder cannot be made (a file stands where it would go): the write fails, and the queue goes on
    // to a job that succeeds.
    ASSERT_TRUE(user.WriteFile("DUNA/Saves/NOFOLDER", "a file"));
    SaveSlotLocation missingFolder{2, "NOFOLDER/SLOT"};
    // The table had 11 entries, 0 to 10, so the new slot is number 11.
    slots.push_back(missingFolder);
    DnSaveMng writer(slots, nullptr);
    Queue(writer, 11, kSaveOpWrite, "DESC.BIN", "x");
    EXPECT_EQ(Run(writer), kSaveStatusFileFailed);
    DnSaveMng mixed(slots, nullptr);
    Queue(mixed, 11, kSaveOpWrite, "DESC.BIN", "x");
    Queue(mixed, 0, kSaveOpWrite, "DESC.BIN", "y");
    // The final status is that of the last job, so the good write hides the bad one. WriteFailed
    // is what still tells the caller that something was lost.
    EXPECT_EQ(Run(mixed), kSaveStatusOk);
    EXPECT_TRUE(mixed.WriteFailed()) << "the failed write is remembered";
    EXPECT_FALSE(shortRead.WriteFailed()) << "a failed read is not a failed write";
}

TEST_F(SaveManagerTest, TheQueueTakesThirtyTwoJobs) {
    DnSaveMng manager(slots, nullptr);
    SaveJob job;
    SaveOrder order{kSaveOpSizeCheck, 0};
    // The same job and order may be queued again and again, as the queue does not ask for distinct
    // entries. Nothing is started, so this checks the queue's length alone.
    for (int i = 0; i < kSaveQueueLength; ++i) EXPECT_TRUE(manager.QueueJob(0, &job, &order)) << i;
    EXPECT_FALSE(manager.QueueJob(0, &job, &order));
    SaveOrder unknown{1, 0};  // class 0 has no worker
    DnSaveMng other(slots, nullptr);
    other.QueueJob(0, &job, &unknown);
    EXPECT_FALSE(other.StartOperation());
}

TEST_F(SaveManagerTest, AChainedReadRunsItsFollowUpOnlyWhenItsFileWasRead) {
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "file present" : "file missing");
        fs::remove(Local("SLOT04/SYSTEM.BIN"));
        // The round before this one wrote STAGE.BIN. Left in place, it would let the second round
        // pass without any write.
        fs::remove(Local("SLOT04/STAGE.BIN"));
        g_followUps = 0;
        g_readChecks = 0;
        if (present) {
            ASSERT_TRUE(user.WriteFile("DUNA/Saves/SLOT04/SYSTEM.BIN", "settings"));
        }
        SaveRequest chain(16);
        DnSaveMng manager(slots, nullptr);
        SaveJob* read = Queue(manager, 3, kSaveOpChainedRead, "SYSTEM.BIN", "", 8, &chain);
        read->followUp = &CountFollowUp;
        read->readCheck = &CountReadCheck;
        SaveJob* write = Queue(manager, 3, kSaveOpWriteChained, "STAGE.BIN", "stage", 0, &chain);
        // Before the start the first job is the current one, so the next is the write.
        EXPECT_EQ(manager.NextJob(), write);
        // A chained read that finds no file does not fail the operation. Only its follow-up and
        // its read check are skipped.
        EXPECT_EQ(Run(manager), kSaveStatusOk);
        EXPECT_EQ(g_followUps, present ? 1 : 0);
        EXPECT_EQ(g_readChecks, present ? 1 : 0);
        EXPECT_EQ(ReadAll(Local("SLOT04/STAGE.BIN")), "stage") << "the next job runs either way";
        ASSERT_NE(manager.Current(), nullptr);
        EXPECT_EQ(manager.Current()->job, write) << "the queue ends on the write";
        EXPECT_EQ(manager.NextJob(), nullptr);
    }
}

TEST_F(SaveManagerTest, DeleteIgnoresMissingFilesAndASizeCheckTouchesNothing) {
    ASSERT_TRUE(user.WriteFile("DUNA/Saves/SLOT02/DESC.BIN", "d"));
    ASSERT_TRUE(user.WriteFile("DUNA/Saves/SLOT02/OTHER.BIN", "o"));
    DnSaveMng manager(slots, nullptr);
    // The job lists no files. A delete works from names of its own, which include DESC.BIN but not
    // OTHER.BIN.
    SaveJob job;
    SaveOrder order{kSaveOpDelete, 0};
    manager.QueueJob(1, &job, &order);
    EXPECT_EQ(Run(manager), kSaveStatusOk);
    EXPECT_FALSE(fs::exists(Local("SLOT02/DESC.BIN")));
    EXPECT_TRUE(fs::exists(Local("SLOT02/OTHER.BIN")));

    DnSaveMng sizer(slots, nullptr);
    // The job carries four bytes of contents, yet no file may appear, as the size check ends
    // without writing them.
    Queue(sizer, 1, kSaveOpSizeCheck, "SYSTEM.BIN", "data");
    EXPECT_EQ(Run(sizer), kSaveStatusOk);
    EXPECT_FALSE(fs::exists(Local("SLOT02/SYSTEM.BIN")));

    DnSaveMng exists(slots, nullptr);
    Queue(exists, 1, kSaveOpExistCheck, "OTHER.BIN", "", 1);
    EXPECT_EQ(Run(exists), kSaveStatusOk);
    DnSaveMng absent(slots, nullptr);
    Queue(absent, 1, kSaveOpExistCheck, "DESC.BIN", "", 1);
    EXPECT_EQ(Run(absent), kSaveStatusMissing);
}

TEST_F(SaveManagerTest, TheRemoteStorageKeepsEveryFileUnderSavesAndNoLocalFolderIsMade) {
    // Must come before the manager is constructed, which then makes no local folder at all.
    plat::store::ConfigureRemoteStorage(cloud.Path());
    DnSaveMng manager(slots, nullptr);
    EXPECT_TRUE(manager.UsesCloud());
    EXPECT_FALSE(fs::exists(user / "DUNA"));
    Queue(manager, 0, kSaveOpWrite, "DESC.BIN", "cloud description");
    Queue(manager, 10, kSaveOpWrite, "BGMDATA.BIN", "bgm");
    EXPECT_EQ(Run(manager), kSaveStatusOk);
    EXPECT_EQ(ReadAll(cloud / "Saves/SLOT01/DESC.BIN"), "cloud description");
    EXPECT_EQ(ReadAll(cloud / "Saves/BGMDATA.BIN"), "bgm");

    DnSaveMng reader(slots, nullptr);
    SaveJob* job = Queue(reader, 0, kSaveOpRead, "DESC.BIN", "", 11);
    // The file holds "cloud description", 17 bytes. Skipping the 6 bytes of "cloud " leaves
    // exactly the 11 that are asked for.
    job->files[0].offset = 6;
    EXPECT_EQ(Run(reader), kSaveStatusOk);
    EXPECT_EQ(Bytes(job, 11), "description");
    EXPECT_GT(job->files[0].lastWrite.ticks, 0u);

    struct CloudCase {
        const char* what;
        const char* name;
        int64_t offset;
        uint32_t size;
        int32_t status;
    };
    ASSERT_TRUE(cloud.WriteFile("Saves/SLOT01/EMPTY.BIN", ""));
    // DESC.BIN is 17 bytes long, so offset 10 plus size 8 needs 18 and misses by one byte. A read
    // that cannot be filled completely fails and is not cut short. An empty file counts as a
    // failed read, not as a missing one.
    const CloudCase cases[] = {
        {"missing", "SYSTEM.BIN", 0, 4, kSaveStatusMissing},
        {"empty", "EMPTY.BIN", 0, 4, kSaveStatusCloudReadFailed},
        {"shorter than offset plus size", "DESC.BIN", 10, 8, kSaveStatusCloudReadFailed},
        {"offset past the end", "DESC.BIN", 400, 1, kSaveStatusCloudReadFailed},
    };
    for (const CloudCase& c : cases) {
        SaveRequest local(1);
        DnSaveMng m(slots, nullptr);
        SaveJob* j = local.GetFreeJob();
        SaveOrder* o = local.GetFreeOp();
        o->code = kSaveOpRead;
        SaveFile* f = j->GetFreeFile();
        ASSERT_TRUE(f->AllocBuffer(c.size));
        f->offset = c.offset;
        std::snprintf(f->name, sizeof f->name, "%s", c.name);
        j->AddFile(kSaveActionRead, f);
        m.QueueJob(0, j, o);
        EXPECT_EQ(Run(m), c.status) << c.what;
    }

    DnSaveMng deleter(slots, nullptr);
    SaveJob job2;
    SaveOrder order{kSaveOpDelete, 0};
    deleter.QueueJob(0, &job2, &order);
    EXPECT_EQ(Run(deleter), kSaveStatusOk);
    EXPECT_FALSE(fs::exists(cloud / "Saves/SLOT01/DESC.BIN"));
    EXPECT_FALSE(fs::exists(user / "DUNA"));
}

// A remote description of 2,000,000,000 bytes (a sparse file): refused by name, unread, in bounded memory; one a
// little larger than its read gives the bytes asked for.
TEST_F(SaveManagerTest, AnOversizedRemoteFileIsRefusedByNameWithoutReadingIt) {
    plat::store::ConfigureRemoteStorage(cloud.Path());
    ASSERT_TRUE(cloud.WriteFile("Saves/SLOT01/DESC.BIN", ""));
    ASSERT_TRUE(cloud.WriteFile("Saves/SLOT02/DESC.BIN", std::string(300, 'd')));
    // Growing the file this way adds a hole instead of data, so the test needs neither the time
    // nor the disk space for two billion bytes.
    fs::resize_file(cloud / "Saves/SLOT01/DESC.BIN", 2'000'000'000);
    struct rusage before{};
    // ru_maxrss is the peak of the whole process and never falls, so only its growth across the
    // read says anything. Linux gives it in kilobytes, which makes the bound below 64 MiB.
    getrusage(RUSAGE_SELF, &before);
    DnSaveMng manager(slots, nullptr);
    SaveJob* huge = Queue(manager, 0, kSaveOpRead, "DESC.BIN", "", 256);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(manager), kSaveStatusCloudReadFailed);
    const std::string errors = testing::internal::GetCapturedStderr();
    struct rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes of peak memory the read took";
    EXPECT_NE(errors.find("Saves/SLOT01/DESC.BIN: larger than any save file"), std::string::npos) << errors;
    // The buffer still holds the zero it started with, so nothing from the refused file reached
    // it.
    EXPECT_EQ(huge->files[0].buffer[0], 0);

    DnSaveMng fits(slots, nullptr);
    // 256 bytes are asked of a file of 300. Being longer than the read is no reason for refusal.
    SaveJob* job = Queue(fits, 1, kSaveOpRead, "DESC.BIN", "", 256);
    EXPECT_EQ(Run(fits), kSaveStatusOk);
    EXPECT_EQ(Bytes(job, 256), std::string(256, 'd'));
}

TEST_F(SaveManagerTest, CloudNeedsTheAccountToo) {
    // The storage directory is set but the account flag is false. One without the other leaves the
    // manager on local files.
    plat::store::ConfigureRemoteStorage(cloud.Path(), false);
    DnSaveMng manager(slots, nullptr);
    EXPECT_FALSE(manager.UsesCloud());
    EXPECT_TRUE(fs::is_directory(Local("SLOT01")));
}

// A disk that fills while the new file is written: the temporary file is dropped and the old slot stays whole.
TEST_F(SaveManagerTest, AWriteThatFailsAfterItsTemporaryFileLeavesTheOldSlotReadable) {
    const std::string old(4096, 'o');
    ASSERT_TRUE(user.WriteFile("DUNA/Saves/SLOT01/SYSTEM.BIN", old));
    DnSaveMng manager(slots, nullptr);
    Queue(manager, 0, kSaveOpWrite, "SYSTEM.BIN", std::string(256 * 1024, 'n'));
    struct rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write call fails with an error instead, and that is the failure the
    // manager has to handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // 64 KiB lets the 256 KiB write begin and then stops it partway. Only the soft limit is
    // lowered, so the process may raise it again afterwards.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int32_t status = Run(manager);
    // The limit and the handler are put back before anything is checked, so that the test's own
    // output does not run under them.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(status, kSaveStatusFileFailed);
    EXPECT_EQ(ReadAll(Local("SLOT01/SYSTEM.BIN")), old);
    EXPECT_FALSE(fs::exists(Local("SLOT01/SYSTEM.BIN.tmp")));
}

TEST_F(SaveManagerTest, APathThatDoesNotFitFailsItsJob) {
    // A single name of 250 characters is within the usual limit of 255, so it is the length of the
    // whole path that does not fit.
    const std::string deep = user / std::string(250, 'd');
    env.reset();
    env.emplace("XDG_DATA_HOME", deep.c_str());
    DnSaveMng manager(slots, nullptr);
    Queue(manager, 0, kSaveOpWrite, "DESC.BIN", "x");
    EXPECT_EQ(Run(manager), kSaveStatusFileFailed);
    DnSaveMng rootFile(slots, nullptr);
    // A file in the root fails in the same way, and as a failed file, not as a missing one.
    Queue(rootFile, 10, kSaveOpRead, "BGMDATA.BIN", "", 4);
    EXPECT_EQ(Run(rootFile), kSaveStatusFileFailed);
    EXPECT_FALSE(fs::exists(deep + "/DUNA/Saves/SLOT01/DESC.BIN"));
}

}  // namespace
