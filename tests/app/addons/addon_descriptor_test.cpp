/*
 * Checks the add-on descriptor reader on entries built in memory, and then the writer that makes
 * such entries. An entry is a header followed by fixed-size records: ReadAddonDescriptor takes in
 * the header and settles how many whole records there are, and ReadAddonRecord then hands out one
 * record by index, so the first must succeed before the second is of use. Some entries come from
 * the writer, others are patched, cut or laid out byte by byte to reach states the writer refuses
 * to produce. The last two tests cover the writer's field limits and the archive of 31 entries
 * that holds the descriptors.
 */
#include "app/addons/addon_descriptor.h"
#include "contentkit/addon_index_writer.h"
#include "contentkit/le_bytes.h"
#include "platform/fs/archive_format.h"
#include "support/addon_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using contentkit::AddonDescriptorParams;
using contentkit::AddonRecordParams;

Bytes Descriptor(const AddonDescriptorParams& settings) { return testsupport::AddonDescriptorBytes(settings); }

Bytes TwoRecords() {
    return Descriptor({"Pack One",
                       {{"stage", "ST01", "DLC\\stage01.cpk"}, {"bsbuiltin", "BS_A", "DLC\\bonus.cpk"}}});
}

// The size is passed in because the texts may hold a zero byte: "ADDCONT\0" with size 8 keeps its
// terminator, which a string built up to the first zero would lose.
Bytes Text(const char* text, std::size_t size) { return Bytes(text, text + size); }

TEST(AddonDescriptor, ReadsWhatTheWriterWrites) {
    const Bytes bytes = TwoRecords();
    // The sizes add up without padding between header and records, which the cutting and growing
    // in the clamp test relies on.
    ASSERT_EQ(bytes.size(), kAddonDescriptorHeaderSize + 2 * kAddonRecordSize);

    AddonDescriptor descriptor;
    ASSERT_TRUE(ReadAddonDescriptor(bytes, descriptor));
    EXPECT_STREQ(descriptor.packName, "Pack One");
    EXPECT_EQ(descriptor.listedCount, 2u);
    EXPECT_EQ(descriptor.recordCount, 2u);

    AddonRecordData record;
    ASSERT_TRUE(ReadAddonRecord(descriptor, 1, record));
    EXPECT_STREQ(record.kindName, "bsbuiltin");
    EXPECT_STREQ(record.fields.key, "BS_A");
    EXPECT_STREQ(record.fields.fileName, "DLC\\bonus.cpk");
    // Index 2 is one past the end. The record still holds "bsbuiltin" from the read before, so the
    // empty kind name shows that a refused read clears its output.
    EXPECT_FALSE(ReadAddonRecord(descriptor, 2, record));
    EXPECT_EQ(record.kindName[0], '\0');
}

// Recognising a descriptor and reading it are two separate tests. The magic is eight bytes,
// terminator included, and decides the first; reading also needs the full header, so even the last
// case, which is recognised, cannot be read.
TEST(AddonDescriptor, TellsDescriptorsFromOtherEntries) {
    struct Case {
        Bytes entry;
        bool descriptor;
    };
    const Case cases[] = {
        {{}, false},
        {Text("ADDCONT", 7), false},        // too short for the magic
        {Bytes(8, 0), false},               // the empty entry
        {Text("ADDCONTX", 8), false},       // no terminator
        {Text("addcont\0", 8), false},      // case matters
        {Text("ADDCONT\0", 8), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAddonDescriptor(c.entry), c.descriptor) << c.entry.size();
        AddonDescriptor descriptor;
        EXPECT_FALSE(ReadAddonDescriptor(c.entry, descriptor)) << "no header: nothing to read";
    }
    Bytes cut = TwoRecords();
    // Here the magic is right and records were present, but the header lacks its last byte, so the
    // length alone makes the read fail.
    cut.resize(kAddonDescriptorHeaderSize - 1);
    AddonDescriptor descriptor;
    EXPECT_FALSE(ReadAddonDescriptor(cut, descriptor));
}

// The usable count is the smaller of the listed count and the whole records that fit after the
// header. With R as the record size, cutting one byte from two records leaves 2R - 1 bytes, so one
// record; adding R - 1 leaves 3R - 1 bytes, so two, although five are listed.
TEST(AddonDescriptor, ClampsTheRecordCountToTheRecordsTheEntryHolds) {
    struct Case {
        uint32_t listed;
        long sizeChange;  // bytes added to (or cut from) the two-record entry
        uint32_t expected;
    };
    const Case cases[] = {
        {0xFFFFFFFFu, 0, 2},                                       // hostile count
        {1, 0, 1},                                                 // fewer listed than held: the listed ones
        {2, -1, 1},                                                // last record cut by a byte
        {5, static_cast<long>(kAddonRecordSize) - 1, 2},           // a partial third record
        {3, -2 * static_cast<long>(kAddonRecordSize), 0},          // header only
    };
    for (const Case& c : cases) {
        Bytes bytes = TwoRecords();
        contentkit::PatchU32(bytes, kAddonDescriptorCountOffset, c.listed);
        // The sum is done in long because the change may be negative. Added bytes are 0x41 rather
        // than zero, so a partial record that was wrongly counted would show up with a non-empty
        // name.
        bytes.resize(static_cast<std::size_t>(static_cast<long>(bytes.size()) + c.sizeChange), 0x41);
        AddonDescriptor descriptor;
        ASSERT_TRUE(ReadAddonDescriptor(bytes, descriptor)) << c.listed;
        // The listed count is kept as it was written; only recordCount is clamped, so loops over
        // the records have to use recordCount.
        EXPECT_EQ(descriptor.listedCount, c.listed);
        EXPECT_EQ(descriptor.recordCount, c.expected) << c.listed << " " << c.sizeChange;
        EXPECT_EQ(descriptor.records.size(), c.expected * kAddonRecordSize);
        AddonRecordData record;
        EXPECT_FALSE(ReadAddonRecord(descriptor, c.expected, record));
    }
}

// The entry is laid out by hand because the writer refuses names that leave no room for a
// terminator. Each field is filled to its last byte, and the reader has to give up the last
// character to end the string: a field of n bytes yields n - 1 characters.
TEST(AddonDescriptor, CutsNamesThatFillTheirFields) {
    Bytes bytes(kAddonDescriptorHeaderSize + kAddonRecordSize, 0);
    std::memcpy(bytes.data(), kAddonDescriptorMagic, sizeof(kAddonDescriptorMagic));
    contentkit::PatchU32(bytes, kAddonDescriptorCountOffset, 1);
    std::memset(bytes.data() + kAddonDescriptorPackNameOffset, 'P', kAddonPackNameSize);
    uint8_t* record = bytes.data() + kAddonDescriptorHeaderSize;
    std::memset(record, 'k', kAddonKindNameSize);
    std::memset(record + kAddonKindNameSize, 'y', kAddonKeySize);
    std::memset(record + kAddonKindNameSize + kAddonKeySize, 'f', kAddonFileNameSize);

    AddonDescriptor descriptor;
    ASSERT_TRUE(ReadAddonDescriptor(bytes, descriptor));
    EXPECT_EQ(std::string(descriptor.packName), std::string(kAddonPackNameSize - 1, 'P'));
    AddonRecordData out;
    ASSERT_TRUE(ReadAddonRecord(descriptor, 0, out));
    EXPECT_EQ(std::string(out.kindName), std::string(kAddonKindNameSize - 1, 'k'));
    EXPECT_EQ(std::string(out.fields.key), std::string(kAddonKeySize - 1, 'y'));
    EXPECT_EQ(std::string(out.fields.fileName), std::string(kAddonFileNameSize - 1, 'f'));

    // Bytes after a terminator do not travel with the record.
    std::memcpy(record, "ab\0garbage", 10);
    ASSERT_TRUE(ReadAddonDescriptor(bytes, descriptor));
    ASSERT_TRUE(ReadAddonRecord(descriptor, 0, out));
    // The array's remaining bytes are zero by initialisation, so comparing the whole field also
    // proves that "garbage" was not copied behind the terminator, which a string comparison would
    // miss.
    const char expected[kAddonKindNameSize] = "ab";
    EXPECT_EQ(std::memcmp(out.kindName, expected, sizeof(expected)), 0);
}

TEST(AddonDescriptor, RefusesRecordsThatCouldLeaveTheDataFolder) {
    struct Case {
        const char* fileName;
        bool accepted;
    };
    // Refused are names that start with a slash of either kind, name a drive or contain two dots
    // in a row. The last rule looks at the text and not at path parts, so "a..b" is refused too,
    // while the single dots of "a.b.c" pass.
    const Case cases[] = {
        {"DLC\\a.cpk", true},
        {"dlc/sub/b.cpk", true},
        {"a.b.c", true},
        {"", true},  // names no file: the record will be missing
        {"\\Windows\\x.cpk", false},
        {"/etc/passwd", false},
        {"C:\\x.cpk", false},
        {"C:x.cpk", false},
        {"..\\x.cpk", false},
        {"DLC\\..\\..\\x.cpk", false},
        {"DLC/..", false},
        {"a..b", false},
    };
    for (const Case& c : cases) {
        // The refused record sits between two good ones, which are still read.
        const Bytes bytes = Descriptor({"P", {{"stage", "A", "ok.cpk"}, {"stage", "B", c.fileName},
                                             {"stage", "C", "ok2.cpk"}}});
        AddonDescriptor descriptor;
        ASSERT_TRUE(ReadAddonDescriptor(bytes, descriptor));
        AddonRecordData record;
        EXPECT_EQ(ReadAddonRecord(descriptor, 1, record), c.accepted) << c.fileName;
        EXPECT_EQ(IsSafeAddonFileName(c.fileName), c.accepted) << c.fileName;
        if (!c.accepted) {
            EXPECT_EQ(record.fields.fileName[0], '\0');
        }
        EXPECT_TRUE(ReadAddonRecord(descriptor, 0, record));
        EXPECT_TRUE(ReadAddonRecord(descriptor, 2, record));
    }

    const Bytes noKind = Descriptor({"P", {{"", "A", "ok.cpk"}}});
    AddonDescriptor descriptor;
    ASSERT_TRUE(ReadAddonDescriptor(noKind, descriptor));
    AddonRecordData record;
    EXPECT_FALSE(ReadAddonRecord(descriptor, 0, record)) << "an empty kind name looks like a free table entry";
}

// Each of the first four cases makes one field exactly as long as its size, leaving no room for
// the terminator. The fifth has a zero byte inside the key, which would read back as "a"; its
// length is given explicitly so that the string keeps all three characters.
TEST(AddonIndexWriter, RefusesNamesThatDoNotFitTheirFields) {
    const AddonDescriptorParams cases[] = {
        {std::string(kAddonPackNameSize, 'p'), {}},
        {"P", {{std::string(kAddonKindNameSize, 'k'), "K", "f"}}},
        {"P", {{"stage", std::string(kAddonKeySize, 'y'), "f"}}},
        {"P", {{"stage", "K", std::string(kAddonFileNameSize, 'f')}}},
        {"P", {{"stage", std::string("a\0b", 3), "f"}}},
    };
    for (const AddonDescriptorParams& settings : cases) {
        Bytes bytes;
        std::string error;
        EXPECT_FALSE(contentkit::WriteAddonDescriptor(settings, bytes, error));
        EXPECT_FALSE(error.empty());
    }
    // The longest names that fit: one character below the size of the pack name field, and 15, 23
    // and 87 characters for kind, key and file name.
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(contentkit::WriteAddonDescriptor(
        {std::string(kAddonPackNameSize - 1, 'p'),
         {{std::string(15, 'k'), std::string(23, 'y'), std::string(87, 'f')}}},
        bytes, error))
        << error;
}

// Two entries go in and the builder fills the archive up to 31. The last three digits of a name
// are the entry's index, so the descriptor at index 1 is NOX001001.BFL and the last entry, index
// 30, is NOX001030.BFL; lookup by name ignores case. A list of 32 entries is refused rather than
// cut.
TEST(AddonIndexWriter, WritesThirtyOneEntriesNamedAsTheGameNamesThem) {
    contentkit::ArchiveWriter index;
    std::string error;
    ASSERT_TRUE(contentkit::BuildAddonIndex({contentkit::EmptyAddonEntry(), TwoRecords()}, index, error)) << error;
    Bytes image;
    ASSERT_TRUE(index.Build(image, error)) << error;
    plat::fs::ArchiveTable table;
    ASSERT_TRUE(plat::fs::ParseArchiveImage(image, table));
    EXPECT_EQ(table.Count(), 31u);
    ASSERT_NE(table.FindByName("NOX001001.BFL"), nullptr);
    EXPECT_EQ(table.FindByName("NOX001001.BFL")->size, TwoRecords().size());
    ASSERT_NE(table.FindByName("nox001030.bfl"), nullptr);
    EXPECT_EQ(table.FindByName("NOX001030.BFL")->index, 30);
    EXPECT_EQ(table.FindByIndex(31), nullptr);

    contentkit::ArchiveWriter tooMany;
    EXPECT_FALSE(contentkit::BuildAddonIndex(std::vector<Bytes>(32, contentkit::EmptyAddonEntry()), tooMany, error));
}

}  // namespace
