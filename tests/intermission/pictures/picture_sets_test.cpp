// The lookup-file readers on damaged input: every set file, set list and robot table that fails a check is refused
// (or its bad records skipped) without reading past the bytes.
#include "intermission/pictures/picture_sets.h"

#include "contentkit/le_bytes.h"
#include "contentkit/status_image_writer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using contentkit::PictureSetEntrySource;

// The undamaged base that the damage cases patch. By those patches the entry count is at byte 0,
// the offset of the first entry at 4, the two archive names at 16 and 32, and the entry at 48 with
// its size at +12 and its two list counts at +16 and +20.
std::vector<uint8_t> OneEntrySet(int32_t number) {
    return contentkit::WritePictureSetFile("FA.cpk", "WH.cpk", {{number, -1, 0, {{1, 0}}, {{2, 0}}}});
}

TEST(PictureSetsTest, AGoodSetFileFillsTheRowsItNames) {
    PictureSetTable table;
    auto file = std::make_unique<PictureSetFile>();
    ASSERT_TRUE(ReadPictureSetFile(
        contentkit::WritePictureSetFile("FA.cpk", "WH.cpk",
                                        {{4, -1, 3, {{40, 0}, {41, 1, 0}}, {}}, {5, 9, 0, {}, {{50, 2, -1}}}}),
        *file));
    // Ownership moves to the table, so the rows are read from the table and no longer through this
    // pointer.
    table.Add(std::move(file));
    const PictureSetRow& four = table.Row(4);
    ASSERT_NE(four.entry, nullptr);
    EXPECT_EQ(four.entry->flags, 3);
    ASSERT_EQ(four.faces.size(), 2u);
    EXPECT_EQ(four.faces[1].image, 41);
    EXPECT_EQ(four.faces[1].alternative, 0);
    EXPECT_STREQ(four.faceArchive, "FA.cpk");
    EXPECT_EQ(four.wholeArchive, nullptr) << "no whole list, no archive";
    EXPECT_EQ(table.Row(5).entry->redirect, 9);
    EXPECT_STREQ(table.Row(5).wholeArchive, "WH.cpk");
    // A number past the last row, 1279, reads row 0 instead.
    EXPECT_EQ(&table.Row(2000), &table.Row(0));
}

TEST(PictureSetsTest, DamagedSetFilesAreRefusedWhole) {
    const std::vector<uint8_t> good = OneEntrySet(3);
    // Each call starts from a fresh copy, so the fault of one case cannot carry over into the
    // next.
    const auto patched = [&](std::size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        contentkit::PatchU32(bytes, at, value);
        return bytes;
    };
    const auto named = [&](std::size_t at, const char* name, std::size_t n) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + at, name, n);
        return bytes;
    };
    std::vector<uint8_t> truncated = good;
    truncated.resize(good.size() - 1);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"no entries", patched(0, 0)},
        {"count past the entries", patched(0, 2)},
        {"first entry past the end", patched(4, 0xFFFFFFF0u)},
        {"entry size 0 (it would repeat)",
         [&] {
             // The count must be 2 for the size to matter: with size 0 the step to the second
             // entry would land on the first again.
             std::vector<uint8_t> bytes = patched(0, 2);
             contentkit::PatchU32(bytes, 48 + 12, 0);
             return bytes;
         }()},
        {"list past the end", patched(48 + 16, 3)},
        {"huge list count", patched(48 + 20, 0x7FFFFFFFu)},
        {"negative list count", patched(48 + 16, 0xFFFFFFFFu)},
        {"lists cut short", truncated},
        {"face archive with a folder", named(16, "..\\x.cpk", 8)},
        {"whole archive with a slash", named(32, "a/b.cpk", 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureSetFile file;
        EXPECT_FALSE(ReadPictureSetFile(c.bytes, file));
    }
}

TEST(PictureSetsTest, NumbersOutsideTheTableAndUnterminatedNamesAreHandled) {
    PictureSetFile file;
    // The table has rows 0 to 1279, so 1280 is the first number too large. A number out of range
    // costs only its own entry, and the good entry after the two bad ones is still read.
    ASSERT_TRUE(ReadPictureSetFile(
        contentkit::WritePictureSetFile(
            "FA.cpk", "WH.cpk", {{1280, -1, 0, {{1, 0}}, {}}, {-3, -1, 0, {{1, 0}}, {}}, {1279, -1, 0, {{1, 0}}, {}}}),
        file));
    ASSERT_EQ(file.entries.size(), 1u) << "1280 and a negative number are skipped";
    EXPECT_EQ(file.entries[0].number, 1279);
    // A name filling its 16 bytes is read as those 16 bytes.
    ASSERT_TRUE(
        ReadPictureSetFile(contentkit::WritePictureSetFile("ABCDEFGHIJKL.cpk", "WH.cpk", {{1, -1, 0, {}, {}}}), file));
    EXPECT_EQ(file.faceArchive, "ABCDEFGHIJKL.cpk");
}

TEST(PictureSetsTest, TheSetListSkipsBadRecordsAndRefusesABadHeader) {
    std::vector<std::string> names;
    std::vector<uint8_t> list = contentkit::WritePictureSetList({"S1.cpk", "..\\S.cpk", "S3.cpk", "S4.cpk"});
    // A 16-byte header and two 32-byte records come before this byte, so it is the first byte of
    // the third record, S3.cpk. The second record goes for its folder, which leaves S1 and S4.
    list[16 + 64] = 'X';  // record 2 loses its "CGDD"
    ASSERT_TRUE(ReadPictureSetList(list, names));
    EXPECT_EQ(names, (std::vector<std::string>{"S1.cpk", "S4.cpk"}));
    std::vector<uint8_t> bad = list;
    bad[0] = 'X';
    EXPECT_FALSE(ReadPictureSetList(bad, names));
    bad = list;
    contentkit::PatchU32(bad, 4, 0);
    EXPECT_FALSE(ReadPictureSetList(bad, names));
    bad = list;
    contentkit::PatchU32(bad, 4, 5);
    EXPECT_FALSE(ReadPictureSetList(bad, names)) << "records past the end";
    bad = list;
    contentkit::PatchU32(bad, 8, 0xFFFFFFF0u);
    EXPECT_FALSE(ReadPictureSetList(bad, names));
}

TEST(PictureSetsTest, TheRobotTableSkipsBadRecordsAndRefusesACountPastTheEnd) {
    RobotPictureTable table;
    // The fields are priority, robot number, redirect and archive. 512 is one past the last row
    // and -1 is below the first, so neither record may write a row.
    ASSERT_TRUE(table.Read(contentkit::WriteRobotPictureTable(
        {{1, 512, -1, "A.cpk"}, {1, -1, -1, "A.cpk"}, {1, 2, -1, "..\\A.cpk"}, {1, 3, 4, "B.cpk"}})));
    EXPECT_EQ(table.Row(2).priority, -1) << "an unsafe name is skipped";
    EXPECT_EQ(table.Row(3).redirect, 4);
    std::vector<uint8_t> cut = contentkit::WriteRobotPictureTable({{1, 5, -1, "C.cpk"}});
    contentkit::PatchU32(cut, 8, 2);
    // Emptied so that the -1 below speaks of the cut table alone. Its first record is whole, yet a
    // count past the end refuses the table with row 5 left unset.
    table.Clear();
    EXPECT_FALSE(table.Read(cut));
    EXPECT_EQ(table.Row(5).priority, -1);
    EXPECT_FALSE(table.Read(std::vector<uint8_t>(12, 0)));
}

TEST(PictureSetsTest, DifsAreReadOnlyWhenWholeAndUsable) {
    // The eight values all differ, so one read from the wrong place shows.
    const contentkit::DifValues values{1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<uint8_t> dif = contentkit::WriteCharacterDif(values, values, values);
    DifRecord record;
    EXPECT_TRUE(ReadCharacterDif(dif, 6, record));
    EXPECT_EQ(record.values[7], 8);
    // The three placements are records 4, 5 and 6, so 3 names none.
    EXPECT_FALSE(ReadCharacterDif(dif, 3, record));
    std::vector<uint8_t> noKey = dif;
    noKey[0] = 'X';
    EXPECT_FALSE(ReadCharacterDif(noKey, 4, record));
    std::vector<uint8_t> longKey = dif;
    std::fill(longKey.begin(), longKey.begin() + 32, 'C');  // no terminator within the record
    EXPECT_FALSE(ReadCharacterDif(longKey, 4, record));
    // One byte short of eight 32-bit values. A refused read leaves zeros, not the 1 to 8 of the
    // good read at the top.
    EXPECT_FALSE(ReadRobotDif(std::vector<uint8_t>(31, 1), record));
    EXPECT_EQ(record.values, (std::array<int32_t, 8>{}));
    EXPECT_TRUE(ReadRobotDif(contentkit::WriteRobotDif(values), record));
    EXPECT_EQ(record.values[4], 5);
}

}  // namespace
