#include "base/exe_paths.h"
#include "app/files/file_loader.h"
#include "base/memory.h"
#include "app/boot/threads.h"
#include "app/files/unpack_worker.h"
#include "contentkit/archive_writer.h"
#include "contentkit/cipher.h"
#include "contentkit/lz_writer.h"
#include "support/data_folder.h"
#include "support/fatal_trap.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* kFatal = "Error loading files! Please reinstall the game!";

Bytes Pattern(std::size_t n, uint8_t salt) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 31 + salt + (i >> 7));
    return b;
}

Bytes Contents(const LoadResult& r, std::size_t n) { return Bytes(r.buffer, r.buffer + n); }

// A fatal load failure caught by the test seam: the fatal text, and what went to standard error before it.
struct FatalOutcome {
    std::optional<std::string> text;
    std::string errorLog;
};

FatalOutcome FatalOutcomeOf(const std::function<void()>& body) {
    testsupport::CaptureLog();
    FatalOutcome outcome;
    outcome.text = testsupport::FatalTextOf(body);
    outcome.errorLog = testsupport::TakeCapturedErrorLog();
    return outcome;
}

class FileLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        WriteArchive("data/pack.arc", {{"units.bin", Pattern(100, 1)}, {"maps/Map01.bin", Pattern(5000, 2)},
                                       {"tail.bin", Pattern(15, 3)}});
    }

    void WriteArchive(const std::string& relative, const std::vector<std::pair<std::string, Bytes>>& entries) {
        contentkit::ArchiveWriter writer;
        for (const auto& [name, bytes] : entries) writer.Add(name, bytes);
        std::string error;
        ASSERT_TRUE(writer.WriteFile(dir_ / relative, error)) << error;
    }

    // Pumps as the frame loop does until `result` is done; the number of pumps it took (0 if it never finished).
    static int PumpUntilDone(const LoadResult& result) {
        for (int pumps = 1; pumps < 5000; ++pumps) {
            PumpFileLoadOnce();
            if (result.done != 0) return pumps;
        }
        return 0;
    }

    testsupport::DataFolder folder_;
    const testsupport::TempDir& dir_ = folder_.Dir();
};

TEST_F(FileLoaderTest, LoadsEntriesByIndexAndByNameDeciphered) {
    const int registered = CountRegisteredAllocations();
    LoadResult byIndex;
    ASSERT_EQ(LoadFileByIndex("DATA\\Pack.arc", 1, &byIndex), 0);
    EXPECT_EQ(byIndex.done, 1u);
    EXPECT_EQ(byIndex.size, 5000u);
    EXPECT_EQ(byIndex.storedSize, 5000u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(byIndex.buffer) % 64, 0u);
    EXPECT_EQ(Contents(byIndex, 5000), Pattern(5000, 2));
    EXPECT_EQ(CountRegisteredAllocations(), registered + 1);
    FreeLoadResult(&byIndex);
    EXPECT_EQ(byIndex.buffer, nullptr);
    EXPECT_EQ(CountRegisteredAllocations(), registered);

    LoadResult byName;
    ASSERT_EQ(LoadFileByName("data/pack.arc", "MAPS\\MAP01.BIN", &byName), 0);
    EXPECT_EQ(Contents(byName, 5000), Pattern(5000, 2));
    FreeLoadResult(&byName);

    LoadResult unregistered;
    ASSERT_EQ(LoadFileByNameUnregistered("data\\pack.arc", "tail.bin", &unregistered), 0);
    EXPECT_EQ(Contents(unregistered, 15), Pattern(15, 3));  // a 7-byte tail under the last block stays as stored
    EXPECT_EQ(CountRegisteredAllocations(), registered);
    unregistered.FreeBuffer();
    EXPECT_EQ(unregistered.buffer, nullptr);
}

// The reader thread deciphers an entry before its read is reported complete, so a finished entry is already plain
// when the pump sees it; a caller that clears `decipher` after queuing gets the stored bytes.
TEST_F(FileLoaderTest, EntriesArriveDecipheredUnlessTheCallerClearsTheFlagAfterQueuing) {
    LoadResult stored;
    ASSERT_EQ(StartAsyncLoadByName("data/pack.arc", "maps/map01.bin", &stored), 0);
    stored.decipher = 0;
    LoadResult plain;
    ASSERT_EQ(StartAsyncLoadByName("data/pack.arc", "maps/map01.bin", &plain), 0);
    ASSERT_GT(PumpUntilDone(stored), 0);
    ASSERT_GT(PumpUntilDone(plain), 0);
    EXPECT_EQ(Contents(plain, 5000), Pattern(5000, 2));
    Bytes enciphered = Pattern(5000, 2);
    contentkit::EncipherBlowfish(enciphered);
    EXPECT_EQ(Contents(stored, 5000), enciphered);
    FreeLoadResult(&stored);
    FreeLoadResult(&plain);
}

TEST_F(FileLoaderTest, ClassesOneAndTwoLoadSideBySideOverSeveralPumps) {
    WriteArchive("sound/se.arc", {{"bank0", Pattern(3000, 7)}, {"bank1", Pattern(64, 8)}});
    LoadResult textures[2];
    LoadResult banks[2];
    Bytes bankMemory[2] = {Bytes(3000), Bytes(64)};
    ASSERT_EQ(StartAsyncLoadByName("data/pack.arc", "units.bin", &textures[0]), 0);
    ASSERT_EQ(StartAsyncLoadByName("data/pack.arc", "maps/map01.bin", &textures[1]), 0);
    ASSERT_EQ(StartSoundLoadByIndex("sound/se.arc", 0, &banks[0], kLoadMemoryCaller, bankMemory[0]), 0);
    ASSERT_EQ(StartSoundLoadByIndex("sound/se.arc", 1, &banks[1], kLoadMemoryCaller, bankMemory[1]), 0);

    const FileLoader& loader = GetFileLoader();
    EXPECT_EQ(loader.Slot(1).binder, loader.Slot(2).binder);  // one archive, one binder
    EXPECT_GE(loader.Slot(257).binder, 8);
    EXPECT_EQ(CountFreeAsyncSlots(), 254);
    EXPECT_EQ(CountFreeSoundSlots(), 1);
    EXPECT_EQ(IsFileLoadBusy(), 0);
    EXPECT_EQ(IsLoadLayerBusy(), 1);

    // Bind, read and finish take a pump each at least.
    PumpFileLoads();
    PumpFileLoads();
    for (const LoadResult* r : {&textures[0], &textures[1], &banks[0], &banks[1]}) EXPECT_EQ(r->IsPending(), 1);
    WaitSoundLoads();
    for (const LoadResult* r : {&textures[0], &textures[1]}) ASSERT_GT(PumpUntilDone(*r), 0);

    EXPECT_EQ(Contents(textures[0], 100), Pattern(100, 1));
    EXPECT_EQ(Contents(textures[1], 5000), Pattern(5000, 2));
    EXPECT_EQ(banks[0].buffer, bankMemory[0].data());
    EXPECT_EQ(bankMemory[0], Pattern(3000, 7));
    EXPECT_EQ(bankMemory[1], Pattern(64, 8));
    EXPECT_EQ(IsLoadLayerBusy(), 0);
    EXPECT_EQ(CountFreeAsyncSlots(), 256);
    FreeLoadResult(&textures[0]);
    FreeLoadResult(&textures[1]);
}

TEST_F(FileLoaderTest, ANinthArchiveTakesTheLeastRecentlyUsedBinder) {
    auto path = [](int n) { return "packs/p" + std::to_string(n) + ".arc"; };
    for (int n = 0; n < 9; ++n) WriteArchive(path(n), {{"x", Pattern(16, static_cast<uint8_t>(n))}});
    const FileLoader& loader = GetFileLoader();
    auto binderOf = [&](int n) {
        Bytes full(kLoadPathCapacity);
        BuildDataPath(path(n).c_str(), std::span(reinterpret_cast<char*>(full.data()), full.size()));
        for (int b = 0; b < 8; ++b) {
            if (std::string(loader.Binder(b).path) == reinterpret_cast<const char*>(full.data())) return b;
        }
        return -1;
    };
    auto load = [&](int n) {
        LoadResult r;
        ASSERT_EQ(LoadFileByIndex(path(n).c_str(), 0, &r), 0);
        EXPECT_EQ(Contents(r, 16), Pattern(16, static_cast<uint8_t>(n)));
        FreeLoadResult(&r);
    };
    for (int n = 0; n < 8; ++n) load(n);
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(binderOf(n), n);
        EXPECT_EQ(loader.Binder(n).state, PackBinder::kBound);
        EXPECT_EQ(loader.Binder(n).age, 7 - n);
    }

    // p0 is the least recently used: its binder is unbound first, then bound to p8.
    LoadResult r;
    ASSERT_EQ(TryStartLoadByIndex(path(8).c_str(), 0, &r), 0);
    EXPECT_EQ(loader.Binder(0).state, PackBinder::kUnbinding);
    EXPECT_EQ(binderOf(8), 0);
    WaitFileLoads();
    EXPECT_EQ(Contents(r, 16), Pattern(16, 8));
    FreeLoadResult(&r);

    load(1);  // still bound: no rebind, and p1 becomes the most recent
    EXPECT_EQ(binderOf(1), 1);
    load(0);  // now p2 is the oldest
    EXPECT_EQ(binderOf(0), 2);
    EXPECT_EQ(binderOf(2), -1);
}

TEST_F(FileLoaderTest, UnbindAfterReportsDoneOnlyOnceTheBinderIsUnbound) {
    LoadResult r;
    ASSERT_EQ(StartLoadByIndexUnbind("data/pack.arc", 0, &r), 0);
    const FileLoader& loader = GetFileLoader();
    const int binder = loader.Slot(0).binder;
    bool sawUnbindWait = false;
    for (int i = 0; i < 5000 && r.done == 0; ++i) {
        PumpFileLoadOnce();
        if (loader.Slot(0).state == LoadRequestSlot::kWaitingForUnbind) {
            sawUnbindWait = true;
            EXPECT_EQ(r.done, 0u);
        }
    }
    EXPECT_TRUE(sawUnbindWait);
    ASSERT_EQ(r.done, 1u);
    EXPECT_EQ(loader.Binder(binder).state, PackBinder::kUnbound);
    EXPECT_EQ(loader.Binder(binder).path[0], '\0');
    EXPECT_EQ(Contents(r, 100), Pattern(100, 1));
    FreeLoadResult(&r);
}

// A request that unbinds its archive when done leaves the binder to a request still waiting on it, which then
// reads its own archive's entry.
TEST_F(FileLoaderTest, UnbindAfterKeepsABinderAnotherRequestWaitsOn) {
    LoadResult unbinding;
    ASSERT_EQ(StartLoadByIndexUnbind("data/pack.arc", 0, &unbinding), 0);
    const FileLoader& loader = GetFileLoader();
    for (int i = 0; i < 5000 && loader.Slot(0).state != LoadRequestSlot::kFinished; ++i) PumpFileLoadOnce();
    ASSERT_EQ(loader.Slot(0).state, LoadRequestSlot::kFinished);
    LoadResult waiting;
    ASSERT_EQ(StartAsyncLoadByName("data/pack.arc", "maps/map01.bin", &waiting), 0);
    ASSERT_EQ(loader.Slot(1).binder, loader.Slot(0).binder);  // the same archive shares the binder
    ASSERT_GT(PumpUntilDone(unbinding), 0);
    ASSERT_GT(PumpUntilDone(waiting), 0);
    EXPECT_EQ(Contents(waiting, 5000), Pattern(5000, 2));
    // Another archive can take the binders afterwards without disturbing anything.
    WriteArchive("data/other.arc", {{"maps/map01.bin", Pattern(5000, 9)}});
    LoadResult other;
    ASSERT_EQ(LoadFileByName("data/other.arc", "maps/map01.bin", &other), 0);
    EXPECT_EQ(Contents(other, 5000), Pattern(5000, 9));
    FreeLoadResult(&unbinding);
    FreeLoadResult(&waiting);
    FreeLoadResult(&other);
}

TEST_F(FileLoaderTest, ABusySlotZeroRefusesEveryClassZeroStartAndQueuesNothing) {
    LoadResult first;
    ASSERT_EQ(TryStartLoadByIndex("data/pack.arc", 0, &first), 0);
    LoadResult other;
    other.done = 7;  // untouched by a refused start
    Bytes destination(16);
    EXPECT_EQ(LoadFileByIndex("data/pack.arc", 1, &other), -1);
    EXPECT_EQ(LoadFileByNameUnregistered("data/pack.arc", "tail.bin", &other), -1);
    EXPECT_EQ(TryStartLoadByName("data/pack.arc", "tail.bin", &other), -1);
    EXPECT_EQ(TryStartLoadRange("data/pack.arc", 0, 4, &other, destination), -1);
    EXPECT_EQ(other.done, 7u);
    EXPECT_EQ(GetFileLoader().Slot(0).entryIndex, 0);
    EXPECT_EQ(IsFileLoadBusy(), 1);
    WaitFileLoads();
    EXPECT_EQ(Contents(first, 100), Pattern(100, 1));
    FreeLoadResult(&first);
}

TEST_F(FileLoaderTest, AFullAsyncClassRefusesTheNextRequest) {
    std::vector<LoadResult> results(257);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(StartAsyncLoadByName("data/pack.arc", "units.bin", &results[i]), 0) << i;
    EXPECT_EQ(CountFreeAsyncSlots(), 0);
    EXPECT_EQ(StartAsyncLoadByName("data/pack.arc", "units.bin", &results[256]), -1);
    for (int i = 0; i < 256; ++i) ASSERT_GT(PumpUntilDone(results[i]), 0) << i;
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(Contents(results[i], 100), Pattern(100, 1));
        FreeLoadResult(&results[i]);
    }
    EXPECT_EQ(CountFreeAsyncSlots(), 256);
}

TEST_F(FileLoaderTest, ReadsRangesPlainAndPacked) {
    const Bytes data = Pattern(70000, 9);
    const Bytes packed = contentkit::PackLz(data);
    Bytes file = Pattern(100, 4);
    file.insert(file.end(), packed.begin(), packed.end());
    ASSERT_TRUE(dir_.WriteFile("movie/stream.bin", std::string(file.begin(), file.end())));

    LoadResult plain;
    ASSERT_EQ(TryStartLoadRange("Movie\\Stream.bin", 0, 100, &plain, {}), 0);
    WaitFileLoads();
    EXPECT_EQ(Contents(plain, 100), Pattern(100, 4));  // ranges are delivered as read, not deciphered
    EXPECT_EQ(plain.size, 0u);
    FreeLoadResult(&plain);

    const int registered = CountRegisteredAllocations();
    Bytes destination(data.size());
    LoadResult unpacked;
    ASSERT_EQ(StartLoadRange("movie/stream.bin", 100, static_cast<int32_t>(packed.size()), destination, &unpacked,
                             false),
              0);
    ASSERT_GT(PumpUntilDone(unpacked), 0);
    EXPECT_NE(GetUnpackState(), kUnpackBusy);
    EXPECT_EQ(destination, data);
    EXPECT_EQ(unpacked.buffer, nullptr);  // the packed bytes were released
    EXPECT_EQ(CountRegisteredAllocations(), registered);
    FreeLoadResult(&unpacked);  // harmless: nothing left to free
    EXPECT_EQ(IsLoadLayerBusy(), 0);
}

// Every failure ends the program with the load message (the real end of the process is proven once, in the path
// tests); each case runs on a fresh file layer.
TEST_F(FileLoaderTest, FailuresAreFatal) {
    WriteArchive("sound/se.arc", {{"bank0", Pattern(3000, 7)}});
    ASSERT_TRUE(dir_.WriteFile("broken.arc", "DARC and nothing that makes sense"));
    const Bytes bad = {20 << 1 | 1, 0x01, 0x01, 0x11, 'a', 0x33};  // a match reaching before the output start
    const Bytes big = contentkit::PackLz(Pattern(100, 1));
    std::string ranges(bad.begin(), bad.end());
    ranges.append(big.begin(), big.end());
    ASSERT_TRUE(dir_.WriteFile("ranges.bin", ranges));
    const auto badSize = static_cast<int32_t>(bad.size());
    const auto bigSize = static_cast<int32_t>(big.size());

    LoadResult r;
    Bytes small(2999);
    Bytes destination(99);
    const std::string longName(300, 'n');
    const struct {
        const char* what;
        std::function<void()> body;
    } cases[] = {
        {"index past the end", [&] { LoadFileByIndex("data/pack.arc", 3, &r); }},
        {"no such name", [&] { LoadFileByName("data/pack.arc", "nothing.bin", &r); }},
        {"name too long", [&] { LoadFileByName("data/pack.arc", longName.c_str(), &r); }},
        {"no archive", [&] { LoadFileByIndex("data/none.arc", 0, &r); }},
        {"broken archive", [&] { LoadFileByIndex("broken.arc", 0, &r); }},
        {"entry larger than the caller's buffer",
         [&] {
             StartSoundLoadByIndex("sound/se.arc", 0, &r, kLoadMemoryCaller, small);
             WaitSoundLoads();
         }},
        {"malformed packed stream",
         [&] {
             TryStartLoadRange("ranges.bin", 0, badSize, &r, destination);
             WaitFileLoads();
         }},
        {"unpacked size beyond the destination",
         [&] {
             TryStartLoadRange("ranges.bin", badSize, bigSize, &r, destination);
             WaitFileLoads();
         }},
        {"range past the end of the file",
         [&] {
             TryStartLoadRange("ranges.bin", badSize, bigSize + 1, &r, {});
             WaitFileLoads();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        r = LoadResult{};
        EXPECT_EQ(testsupport::FatalTextOf(c.body), kFatal);
        testsupport::DataFolder::RestartFileLayer();
    }
}

// Before the message box, standard error names the archive, the entry and what went wrong.
TEST_F(FileLoaderTest, AFailureNamesTheFileTheEntryAndTheReasonOnStandardError) {
    ASSERT_TRUE(dir_.WriteFile("broken.arc", "DARC and nothing that makes sense"));
    LoadResult r;
    ASSERT_TRUE(dir_.WriteFile("data/folder.arc/inside.bin", "x"));
    ASSERT_TRUE(dir_.MakeFifo("data/fifo.arc"));
    const struct {
        std::function<void()> load;
        const char* error;
    } cases[] = {
        {[&] { LoadFileByName("data/pack.arc", "nothing.bin", &r); },
         "Error loading files: \"[^\"]*data/pack\\.arc\", entry \"nothing\\.bin\": no such entry in the archive\n"},
        {[&] { LoadFileByIndex("data/pack.arc", 7, &r); }, "pack\\.arc\", entry 7: no such entry"},
        {[&] { LoadFileByIndex("data/none.arc", 0, &r); }, "none\\.arc\": no such file\n"},
        {[&] { LoadFileByIndex("data/folder.arc", 0, &r); }, "folder\\.arc\": a folder, not a file\n"},
        {[&] { LoadFileByIndex("data/fifo.arc", 0, &r); }, "fifo\\.arc\": not a plain file\n"},
        {[&] { LoadFileByIndex("broken.arc", 0, &r); }, "broken\\.arc\": not a valid archive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const FatalOutcome outcome = FatalOutcomeOf(c.load);
        EXPECT_EQ(outcome.text, kFatal);
        EXPECT_THAT(outcome.errorLog, testing::ContainsRegex(c.error));
        testsupport::DataFolder::RestartFileLayer();
    }
}

// An archive built with another data key is one clear message naming the archive and the setting, before any of
// its entries is read as noise.
TEST_F(FileLoaderTest, AnArchiveOfAnotherKeyNamesTheArchiveAndTheSetting) {
    contentkit::ArchiveWriter writer;
    writer.Add("units.bin", Pattern(100, 1));
    std::string error;
    ASSERT_TRUE(writer.WriteFile(dir_ / "data/other.arc", error, "another key")) << error;
    LoadResult r;
    const FatalOutcome outcome = FatalOutcomeOf([&] { LoadFileByIndex("data/other.arc", 0, &r); });
    EXPECT_EQ(outcome.text, kFatal);
    EXPECT_THAT(outcome.errorLog, testing::ContainsRegex("other\\.arc\": the data key does not open this archive"));
    EXPECT_THAT(outcome.errorLog, testing::HasSubstr("DUN_DATA_KEY"));
    testsupport::DataFolder::RestartFileLayer();
    ASSERT_EQ(LoadFileByIndex("data/pack.arc", 0, &r), 0);  // the key the test data was built with
    FreeLoadResult(&r);
}

// Stays a death test: the worker that the full registry refused is running, and only the end of its process is a
// clean way out of that state.
TEST(FileLoaderStartUp, AnUnpackWorkerThatCannotStartIsFatal) {
    EXPECT_EXIT(
        {
            // As after threads that ended without leaving the registry: the worker cannot be registered.
            OccupyFreeThreadEntries();
            InitFileSystem();
        },
        testing::ExitedWithCode(1), kFatal);
}

}  // namespace
