/*
 * Builds a small archive in memory, damages it in single places and reads it back, first through
 * the table parser alone and then through binders and loaders on real files. The parser tests need
 * no set-up; the fixture starts the file system, makes one binder and one loader and fills a
 * temporary folder. Bind, unbind and load calls only start the work and a reader thread finishes
 * it, so the tests poll the status before they use a result. The order to keep is bind, wait, look
 * up or load, wait, unbind, and wait once more before the binder is used again.
 */
#include "contentkit/archive_writer.h"
#include "contentkit/le_bytes.h"
#include "platform/fs/archive_format.h"
#include "platform/fs/file_system.h"
#include "platform/os/clock.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using plat::fs::BindStatus;
using plat::fs::LoaderStatus;
using plat::fs::Status;

// Takes the characters without a terminating zero, so Str("units") is five bytes and compares
// directly with file contents.
Bytes Str(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Three entries with indexes 0, 7 and 8 and sizes 5, 13 and 0. The tests below depend on these
// numbers: the gap after 0 tells an index from a position, and 13 is one block of 8 bytes plus a
// tail of 5, which the load test needs.
Bytes SampleArchive() {
    contentkit::ArchiveWriter w;
    w.Add("Data/Units.bin", Str("units"));
    w.AddWithIndex(7, "maps/Map01.bin", Str("map one bytes"));
    w.Add("empty", {});
    Bytes image;
    std::string error;
    // Non-fatal because the function returns a value; a failed build still reports its error text
    // here.
    EXPECT_TRUE(w.Build(image, error)) << error;
    return image;
}

TEST(ArchiveFormat, LooksEntriesUpByIndexAndByNameIgnoringCaseAndSlashKind) {
    const Bytes image = SampleArchive();
    plat::fs::ArchiveTable table;
    ASSERT_TRUE(plat::fs::ParseArchiveImage(image, table));
    EXPECT_EQ(table.Count(), 3u);
    const plat::fs::EntryInfo* map = table.FindByName("MAPS\\map01.BIN");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->index, 7);
    EXPECT_EQ(map->size, 13u);
    // Comparing addresses shows that both look-ups end at the same record of the table and not at
    // two copies of it.
    EXPECT_EQ(table.FindByIndex(7), map);
    ASSERT_NE(table.FindByIndex(8), nullptr);  // the next one added takes the next index
    EXPECT_EQ(table.FindByIndex(8)->size, 0u);
    // Index 1 falls into the gap although the table has a second record, so a look-up that treated
    // the index as a position would fail here.
    EXPECT_EQ(table.FindByIndex(1), nullptr);
    // The name lacks its last letter: a match on the beginning of a name is not enough.
    EXPECT_EQ(table.FindByName("maps/map01.bi"), nullptr);
    EXPECT_EQ(table.FindByName("data/units.bin")->index, 0);
    EXPECT_TRUE(table.HasKeyCheck());

    // Version 1 has no key check and is still read.
    Bytes older = image;
    // Just the version number changes. The same table object is parsed into again, so the
    // key-check flag left from the first archive has to be replaced as well.
    contentkit::PatchU32(older, 4, plat::fs::kArchiveVersionNoKeyCheck);
    ASSERT_TRUE(plat::fs::ParseArchiveImage(older, table));
    EXPECT_EQ(table.Count(), 3u);
    EXPECT_FALSE(table.HasKeyCheck());
}

// Every rule of the format, broken once: the whole archive is refused.
TEST(ArchiveFormat, RefusesArchivesThatBreakTheFormat) {
    const Bytes good = SampleArchive();
    const std::size_t record0 = plat::fs::kArchiveHeaderSize;  // first record: "Data/Units.bin", 14 name bytes
    // Reads the table size from header bytes 12 to 15, lowest first. Each byte is widened to
    // unsigned before its shift, since a byte of 128 or more shifted by 24 would not fit a signed
    // int.
    const uint32_t tableSize = static_cast<uint32_t>(good[12]) | static_cast<uint32_t>(good[13]) << 8 |
                               static_cast<uint32_t>(good[14]) << 16 | static_cast<uint32_t>(good[15]) << 24;
    // The key check sits directly behind the table, so its place depends on the lengths of the
    // names.
    const std::size_t keyCheck = plat::fs::kArchiveHeaderSize + tableSize;
    // Patches a copy, so `good` stays whole and a case holds a single changed field.
    auto patched = [&](std::size_t at, uint32_t value) {
        Bytes b = good;
        contentkit::PatchU32(b, at, value);
        return b;
    };
    struct Case {
        const char* what;
        Bytes image;
    };
    // The header has its version at 4, the entry count at 8 and the table size at 12. A record has
    // its index at +0, name length at +4, data offset at +8 and two sizes at +16 and +20. Index 7
    // in the first record repeats that of Map01, a size of 4 disagrees with the 5 bytes of
    // "units", and the key-check case ends four bytes after the table.
    const std::vector<Case> cases = {
        {"bad magic", patched(0, 0x4B505A41)},
        {"other version", patched(4, 3)},
        {"more entries than the table holds", patched(8, 4)},
        {"table larger than the file", patched(12, 1u << 30)},
        {"negative index", patched(record0, 0x80000000u)},
        {"repeated index", patched(record0, 7)},
        {"name length 0", patched(record0 + 4, 0)},
        {"entry past the end of the file", patched(record0 + 16, 1u << 20)},
        {"stored size and size differ", patched(record0 + 20, 4)},
        {"entry inside the header", patched(record0 + 8, 4)},
        {"entry over the key check", patched(record0 + 8, static_cast<uint32_t>(keyCheck))},
        {"no room for the key check", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keyCheck + 4))},
        {"truncated file", Bytes(good.begin(), good.begin() + 20)},
    };
    for (const Case& c : cases) {
        plat::fs::ArchiveTable table;
        EXPECT_FALSE(plat::fs::ParseArchiveImage(c.image, table)) << c.what;
        // A refused image must leave the table empty, so that a caller cannot look up entries from
        // a half-read one.
        EXPECT_EQ(table.Count(), 0u) << c.what;
    }
    // Both names become the same once letter case and slash kind are ignored, and a look-up could
    // then reach just one of them.
    contentkit::ArchiveWriter twins;
    twins.Add("a/B", {});
    twins.Add("A\\b", {});
    Bytes image;
    std::string error;
    EXPECT_FALSE(twins.Build(image, error));  // the writer refuses names equal under the look-up rule
}

// Gives a test its own file system session, folder, binder and loader, so binds and loads of one
// test do not reach the next.
class FileSystemTest : public testing::Test {
protected:
    void SetUp() override {
        // The file system has to be running before a binder or loader can be made. The checks are
        // fatal: a test body is skipped when its set-up fails this way.
        ASSERT_EQ(plat::fs::Initialize({}), Status::kOk);
        ASSERT_EQ(plat::fs::CreateBinder(binder_), Status::kOk);
        ASSERT_EQ(plat::fs::CreateLoader(loader_), Status::kOk);
        std::string error;
        ASSERT_TRUE(contentkit::WriteBinaryFile(dir_ / "Data/pack.arc", SampleArchive(), error));
        ASSERT_TRUE(dir_.WriteFile("plain.bin", "0123456789"));
        ASSERT_TRUE(dir_.WriteFile("broken.arc", "DARC but nothing else"));
    }
    // Googletest calls this before the fixture's members are destroyed, so the file system is shut
    // down while the temporary folder still exists.
    void TearDown() override { plat::fs::Finalize(); }

    // Polls until `done` holds (the reader thread works on its own time); false after about two seconds.
    static bool PollUntil(const std::function<bool()>& done) {
        // Two thousand rounds of one millisecond bound the wait. The condition is tested before
        // the first sleep, so work that is already done costs no delay.
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            plat::os::SleepMs(1);
        }
        return false;
    }
    // Waits through both passing states, so it serves after a bind and after an unbind. It returns
    // the last status seen: after a timeout that is still kBinding or kUnbinding, which then fails
    // the caller's comparison. An error from the query ends the wait at once.
    BindStatus WaitBind(plat::fs::BindId id) {
        BindStatus status = BindStatus::kBinding;
        PollUntil([&] {
            return plat::fs::GetBindStatus(id, status) != Status::kOk ||
                   (status != BindStatus::kBinding && status != BindStatus::kUnbinding);
        });
        return status;
    }
    // Works like WaitBind for the fixture's one loader, so a test has to wait for a load before it
    // starts the next.
    LoaderStatus WaitLoad() {
        LoaderStatus status = LoaderStatus::kLoading;
        PollUntil([&] { return plat::fs::GetLoaderStatus(loader_, status) != Status::kOk || status != LoaderStatus::kLoading; });
        return status;
    }

    testsupport::TempDir dir_;
    plat::fs::BinderHandle binder_ = -1;
    plat::fs::LoaderHandle loader_ = -1;
};

TEST_F(FileSystemTest, BindsLooksUpAndReadsAnEntryThroughAPathInAnyCase) {
    plat::fs::BindId id = 0;
    // The file was written as "Data/pack.arc"; the other letter case and the backslashes have to
    // be resolved against the real folder.
    ASSERT_EQ(plat::fs::BindArchive(binder_, dir_.Path() + "\\DATA\\Pack.ARC", id), Status::kOk);
    ASSERT_EQ(WaitBind(id), BindStatus::kComplete);
    plat::fs::EntryInfo entry;
    bool exists = false;
    ASSERT_EQ(plat::fs::FindEntryByName(id, "maps/map01.bin", entry, exists), Status::kOk);
    ASSERT_TRUE(exists);
    // An entry that does not exist is not an error: the call succeeds and `exists` tells the
    // answer, so callers must look at both.
    ASSERT_EQ(plat::fs::FindEntryByIndex(id, 99, entry, exists), Status::kOk);
    EXPECT_FALSE(exists);

    Bytes buffer(13);
    // Twelve bytes cannot hold the 13-byte entry. The call is refused right away and starts
    // nothing, so the loader is free for the next line.
    EXPECT_EQ(plat::fs::LoadEntry(loader_, id, 7, std::span(buffer).first(12)), Status::kInvalidArgument);
    ASSERT_EQ(plat::fs::LoadEntry(loader_, id, 7, buffer), Status::kOk);
    ASSERT_EQ(WaitLoad(), LoaderStatus::kComplete);
    // Delivered as stored: enciphered whole blocks, the 5-byte tail plain.
    EXPECT_NE(Bytes(buffer.begin(), buffer.begin() + 8), Str("map one "));
    EXPECT_EQ(Bytes(buffer.begin() + 8, buffer.end()), Str("bytes"));
}

TEST_F(FileSystemTest, ReportsFilesThatCannotBeBound) {
    struct Case {
        const char* what;
        std::string path;
        bool archive;
        BindStatus expected;
    };
    // Two kinds of failure are kept apart: kFailed when the path cannot be opened as a regular
    // file, kInvalid when the file opens but its contents are no archive.
    const Case cases[] = {
        {"missing archive", dir_ / "none.arc", true, BindStatus::kFailed},
        {"missing file", dir_ / "none.bin", false, BindStatus::kFailed},
        {"broken archive", dir_ / "broken.arc", true, BindStatus::kInvalid},
        {"plain file", dir_ / "plain.bin", false, BindStatus::kComplete},
        {"FIFO as archive", dir_ / "fifo.arc", true, BindStatus::kFailed},  // never waits for a writer
        {"FIFO as file", dir_ / "fifo.arc", false, BindStatus::kFailed},
        {"folder", dir_ / "Data", false, BindStatus::kFailed},
    };
    // The table above holds paths and not files, so the FIFO can be made here, before the first
    // bind.
    ASSERT_TRUE(dir_.MakeFifo("fifo.arc"));
    for (const Case& c : cases) {
        plat::fs::BindId id = 0;
        // The bind call itself succeeds even for a path that does not exist; the failure appears
        // later in the bind's status.
        ASSERT_EQ(c.archive ? plat::fs::BindArchive(binder_, c.path, id) : plat::fs::BindFile(binder_, c.path, id),
                  Status::kOk);
        EXPECT_EQ(WaitBind(id), c.expected) << c.what;
        testsupport::ReleaseFifoReaders(dir_ / "fifo.arc");  // a reader blocked on the FIFO would hang the test
        // A failed bind still occupies the binder. It has to be unbound and seen as removed before
        // the next case can bind.
        ASSERT_EQ(plat::fs::Unbind(id), Status::kOk) << c.what;
        EXPECT_EQ(WaitBind(id), BindStatus::kRemoved) << c.what;
    }
}

TEST_F(FileSystemTest, ReadsRangesInsideTheFileOnly) {
    plat::fs::BindId id = 0;
    ASSERT_EQ(plat::fs::BindFile(binder_, dir_ / "plain.bin", id), Status::kOk);
    ASSERT_EQ(WaitBind(id), BindStatus::kComplete);
    Bytes buffer(4);
    // The length comes from the buffer, so this asks for bytes 6 to 9, the last four of ten, and
    // ends exactly at the end of the file.
    ASSERT_EQ(plat::fs::LoadRange(loader_, id, 6, buffer), Status::kOk);
    ASSERT_EQ(WaitLoad(), LoaderStatus::kComplete);
    EXPECT_EQ(buffer, Str("6789"));
    // 7 + 4 = 11 goes one byte past the end, and the range is refused whole instead of being
    // shortened.
    EXPECT_EQ(plat::fs::LoadRange(loader_, id, 7, buffer), Status::kInvalidArgument);
    // The largest offset plus 4 wraps round to 3, which would pass a check that adds before it
    // compares.
    EXPECT_EQ(plat::fs::LoadRange(loader_, id, ~uint64_t{0}, buffer), Status::kInvalidArgument);
    bool exists = true;
    plat::fs::EntryInfo entry;
    EXPECT_EQ(plat::fs::FindEntryByIndex(id, 0, entry, exists), Status::kError);  // a plain file has no entries
}

TEST_F(FileSystemTest, ABinderTakesANewBindOnlyOnceTheOldOneIsRemoved) {
    plat::fs::BindId first = 0, second = 0;
    ASSERT_EQ(plat::fs::BindFile(binder_, dir_ / "plain.bin", first), Status::kOk);
    // The second bind is refused whether or not the first one has finished by then, so no wait is
    // needed between the two calls.
    EXPECT_EQ(plat::fs::BindFile(binder_, dir_ / "plain.bin", second), Status::kError);
    ASSERT_EQ(WaitBind(first), BindStatus::kComplete);
    ASSERT_EQ(plat::fs::Unbind(first), Status::kOk);
    // An unbind can be asked for once. The repeat is refused both while the removal is under way
    // and after it.
    EXPECT_EQ(plat::fs::Unbind(first), Status::kError);
    // Without this wait the next bind could arrive while the binder still holds the old one.
    EXPECT_EQ(WaitBind(first), BindStatus::kRemoved);
    ASSERT_EQ(plat::fs::BindArchive(binder_, dir_ / "data/pack.arc", second), Status::kOk);
    EXPECT_NE(second, first);
    EXPECT_EQ(WaitBind(second), BindStatus::kComplete);
    BindStatus old = BindStatus::kComplete;
    ASSERT_EQ(plat::fs::GetBindStatus(first, old), Status::kOk);
    EXPECT_EQ(old, BindStatus::kRemoved);  // the old id does not name the new bind
    // Zero names no bind, which is why the tests use it as the start value for their ids.
    EXPECT_EQ(plat::fs::GetBindStatus(0, old), Status::kInvalidArgument);
}

}  // namespace
