// Malformed master data, one row per check on outside data: each file is refused or cut as stated, and no read
// leaves the file (every file is walked from an exact-size copy; the test build runs under AddressSanitizer).
#include "contentkit/master_data_set.h"
#include "data/master/master_lookups.h"
#include "data/master/runtime_build.h"
#include "data/resources/resource_tables.h"
#include "support/master_data_fixture.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using rask::mt::DataOfRuntimeBuild;
using rask::mt::MasterTable;

DataOfRuntimeBuild& Database() { return *DataOfRuntimeBuild::Instance(); }

std::vector<uint8_t> Zeros(std::size_t n) { return std::vector<uint8_t>(n, 0); }

// A data file of a "skill" chunk followed by a "spirit" chunk whose lengths are given as they are.
std::vector<uint8_t> TwoChunks(uint32_t spiritChunkLength, uint32_t spiritDataLength, int64_t runLength = -1) {
    contentkit::ChunkFileWriter file;
    file.Add("skill", Zeros(16));
    file.AddRaw("spirit", Zeros(40), spiritChunkLength, spiritDataLength);
    return file.Build(runLength);
}

// The skill chunk of 16 bytes and the spirit chunk of 40 bytes hold one row each, so 1 means
// loaded and 0 means refused. Counts of (1, 0) show that a bad chunk does not take back the chunk
// before it.
void ExpectChunkRows(uint64_t skillRows, uint64_t spiritRows) {
    EXPECT_EQ(Database().RowCount(MasterTable::kSkill), skillRows);
    EXPECT_EQ(Database().RowCount(MasterTable::kSpirit), spiritRows);
}

// Load and check are separate because the log is captured around the load alone, and the checks
// run on whatever state the load left.
struct MendCase {
    const char* what;
    std::function<void()> load;   // loads the malformed files
    std::function<void()> check;  // what must hold afterwards
};

// False marks a data file and true a text file, whose chunks hold the joined strings and their
// index.
void LoadData(const std::vector<uint8_t>& file) { testsupport::LoadChunkFileInMemory(file, false); }

void LoadSet(const contentkit::MasterDataSet& set) { testsupport::LoadMasterDataInMemory(set); }

TEST(MalformedFilesTest, EveryCheckOnOutsideData) {
    const std::string longName = std::string(78, 'a') + "\xE2\x82\xAC";  // 81 bytes; the last character cannot fit
    // The length cases sit one step past each limit: 31 is one below the 32-byte header, 73 is one
    // past the 72 bytes left in the run, and 41 is one past the 72 - 32 = 40 bytes the chunk can
    // hold. Damage to a chunk costs that chunk, while a wrong run length or a short file costs
    // both tables.
    const MendCase cases[] = {
        {"a well formed file", [] { LoadData(TwoChunks(72, 40)); }, [] { ExpectChunkRows(1, 1); }},
        {"chunk length 0", [] { LoadData(TwoChunks(0, 40)); }, [] { ExpectChunkRows(1, 0); }},
        {"chunk length below its header", [] { LoadData(TwoChunks(31, 0)); }, [] { ExpectChunkRows(1, 0); }},
        {"chunk length past the run", [] { LoadData(TwoChunks(73, 40)); }, [] { ExpectChunkRows(1, 0); }},
        {"data length past the chunk", [] { LoadData(TwoChunks(72, 41)); }, [] { ExpectChunkRows(1, 0); }},
        {"data length far past the chunk", [] { LoadData(TwoChunks(72, 0xFFFFFFFF)); }, [] { ExpectChunkRows(1, 0); }},
        {"run length past the entry", [] { LoadData(TwoChunks(72, 40, 1000)); }, [] { ExpectChunkRows(0, 0); }},
        {"run shorter than a chunk header", [] { LoadData(TwoChunks(72, 40, 20)); }, [] { ExpectChunkRows(0, 0); }},
        {"file shorter than its header", [] { LoadData(Zeros(20)); }, [] { ExpectChunkRows(0, 0); }},
        {"text block without a terminating zero, offsets at and past its end",
         [] {
             contentkit::ChunkFileWriter texts;
             texts.Add("j-string", std::vector<uint8_t>{'a', 'b', 'c'});
             // Each pair is a text number and a byte offset into a block of 3 bytes. Offset 2 is
             // the last usable one; 3 equals the block size and -1 lies before it, so both must
             // read as no text.
             const StringIndexRow index[] = {{0, 0}, {1, 3}, {2, -1}, {3, 2}};
             texts.Add("jstr-i2i", contentkit::RowBytes(std::span<const StringIndexRow>(index)));
             testsupport::LoadChunkFileInMemory(texts.Build(), true);
         },
         [] {
             // The block has no zero of its own, so a match here also shows that the loader ends
             // the last text itself.
             EXPECT_STREQ(Database().LookupString(0), "abc");
             EXPECT_STREQ(Database().LookupString(3), "c");
             EXPECT_EQ(Database().LookupString(1), nullptr);
             EXPECT_EQ(Database().LookupString(2), nullptr);
         }},
        {"weapon sets whose rows leave the weapon table",
         [] {
             contentkit::MasterDataSet set;
             set.AddRobot(0x10, 0, "R", {}, {0, 1});
             set.AddRobot(0x11, 0, "S", {}, {3});
             // The four robots bring 2 + 1 + 1 + 1 = 5 weapon rows, so a set of five rows that
             // does not start at row 0 must run off the table.
             set.weaponSets[1].count = 5;
             set.AddRobot(0x12, 0, "T", {}, {4});
             set.weaponSets[2].count = -1;
             set.AddRobot(0x13, 0, "U", {}, {5});
             // Before loading, this pointer field carries a number from the file, not an address.
             // The low 32 bits of 1 << 40 are zero, so a range check done after narrowing to 32
             // bits would wrongly accept it.
             set.weaponSets[3].entries = reinterpret_cast<WeaponRow*>(uintptr_t{1} << 40);
             LoadSet(set);
         },
         [] {
             EXPECT_EQ(FindWeaponOneRecord(0x10)->count, 2);
             // A refused set must lose both its pointer and its count: a count left behind would
             // send a loop through a null pointer. The robot still has a weapon table, with its
             // slots empty.
             for (int32_t id : {0x11, 0x12, 0x13}) {
                 EXPECT_EQ(FindWeaponOneRecord(id)->entries, nullptr) << id;
                 EXPECT_EQ(FindWeaponOneRecord(id)->count, 0) << id;
                 for (WeaponRecord* w : FindWeaponTable(id)->weapons) EXPECT_EQ(w, nullptr);
             }
         }},
        {"weapon sets without weapon rows",
         [] {
             contentkit::MasterDataSet set;
             set.AddRobot(0x10, 0, "R", {}, {0});
             contentkit::ChunkFileWriter data;
             // Only the sets are written, without the weapon rows they refer to. The number in the
             // entries field must then become null, or it would be used as an address.
             data.Add("wpn-1r", contentkit::RowBytes(set.weaponSets));
             LoadData(data.Build());
         },
         [] { EXPECT_EQ(FindWeaponOneRecord(0x10)->entries, nullptr); }},
        {"a weapon row with slot 21",
         [] {
             contentkit::MasterDataSet set;
             set.AddRobot(0x10, 0, "R", {}, {2, 21, -1});
             LoadSet(set);
         },
         [] {
             const WeaponTable* table = FindWeaponTable(0x10);
             // A failed ASSERT leaves this lambda only, so the remaining cases still run.
             ASSERT_NE(table, nullptr);
             EXPECT_NE(table->weapons[2], nullptr);
             int used = 0;
             for (WeaponRecord* w : table->weapons) used += w != nullptr ? 1 : 0;
             // Of the slots 2, 21 and -1 only slot 2 may be filled; the count shows that the other
             // two rows did not land in some other slot.
             EXPECT_EQ(used, 1);
         }},
        {"index positions outside the tables",
         [] {
             contentkit::MasterDataSet set;
             set.AddPilot(0x20, 0, "P");
             set.AddRobot(0x10, 0, "R", {}, {0});
             // The last pilot slot is 987 and the last robot slot is 846, so 988 and 847 are the
             // first positions outside.
             set.pilotIdIndex.push_back({0x21, 988});
             set.pilotIdIndex.push_back({0x22, -5});
             set.robotIdIndex.push_back({0x11, 847});
             // Robot 0x10 already has a good pair from AddRobot, and these two bad ones must not
             // displace it.
             set.robotWeaponIndex.push_back({0x10, -1});
             set.robotWeaponIndex.push_back({0x10, 100000});
             LoadSet(set);
         },
         [] {
             EXPECT_NE(FindPilotSlot(0x20), nullptr);
             EXPECT_EQ(FindPilotSlot(0x21), nullptr);
             EXPECT_EQ(FindPilotRecord(0x22), nullptr);
             EXPECT_EQ(FindRobotSlot(0x11), nullptr);
             EXPECT_NE(FindWeaponTable(0x10), nullptr);
         }},
        {"more index pairs than slots",
         [] {
             contentkit::MasterDataSet set;
             // With 847 robot slots and 988 pilot slots, a thousand pairs leave at least 153 and
             // 12 too many.
             for (int i = 0; i < 1000; ++i) {
                 set.robotIdIndex.push_back({0x1000 + i, i});
                 set.robotWeaponIndex.push_back({0x1000 + i, i});
                 set.pilotIdIndex.push_back({0x2000 + i, i});
             }
             set.AddRobot(0x10, 0, "R");
             set.AddPilot(0x20, 0, "P");
             LoadSet(set);
         },
         [] {
             RobotObject* robots;
             RobotObject* end;
             GetRobotSlots(robots, end);
             // The slots point into one continuous array, so the last slot must still lie 846
             // records after the first once the surplus pairs are dropped.
             EXPECT_EQ(robots[846].data, &robots[0].data[846]);
             PilotObject* pilots;
             PilotObject* pilotsEnd;
             GetPilotSlots(pilots, pilotsEnd);
             EXPECT_EQ(pilots[987].data, &pilots[0].data[987]);
         }},
        {"seventeen name-editable pilots",
         [] {
             contentkit::MasterDataSet set;
             for (int i = 0; i < 17; ++i) set.AddPilot(0x2000 + i, kPilotNameEditable, "P" + std::to_string(i));
             LoadSet(set);
         },
         [] {
             // Comparing addresses, not texts, proves that the sixteenth pilot reads the editable
             // buffer. The seventeenth, 0x2010, finds no free entry and keeps its original text.
             EXPECT_EQ(FindPilotNameRecord(0x200F)->texts[0], Database().GetEditableName(15).name);
             EXPECT_STREQ(FindPilotNameRecord(0x2010)->texts[0], "P16");
         }},
        {"name texts longer than their buffers",
         [longName] {
             contentkit::MasterDataSet set;
             set.AddPilot(0x30, kPilotNameEditable, "x");
             set.pilotNames[0].texts[0] = contentkit::NameTextNumber(set.strings.Add(longName));
             set.pilotNames[0].texts[1] = contentkit::NameTextNumber(set.strings.Add(std::string(200, 'b')));
             set.pilotNames[0].texts[2] = contentkit::NameTextNumber(set.strings.Add(std::string(200, 'c')));
             LoadSet(set);
         },
         [] {
             // The cut drops the 3-byte character whole, leaving 78 bytes and no partial sequence.
             // The one-byte texts of 200 are cut at 87 and 95, and building a std::string from
             // each also relies on the zero that follows.
             EXPECT_EQ(std::string(FindPilotNameRecord(0x30)->texts[0]), std::string(78, 'a'));
             EXPECT_EQ(std::string(FindPilotNameRecord(0x30)->texts[1]), std::string(87, 'b'));
             EXPECT_EQ(std::string(FindPilotNameRecord(0x30)->texts[2]), std::string(95, 'c'));
         }},
        {"encyclopedia text offsets outside the block, block without a terminating zero",
         [] {
             contentkit::ChunkFileWriter file;
             // Offset 3 equals the block size, 1 << 31 turns negative in a signed 32-bit value,
             // and the all-ones offset would wrap around when added to an address.
             const mt_zukan::IdAndString entries[] = {{1, 0}, {2, 3}, {3, 1u << 31}, {4, ~uint64_t{0}}};
             file.Add("pid_prs", contentkit::RowBytes(std::span<const mt_zukan::IdAndString>(entries)));
             file.Add("jstr-zkn", std::vector<uint8_t>{'x', 'y', 'z'});
             testsupport::LoadEncyclopediaFileInMemory(file.Build());
         },
         [] {
             const auto& table = Database().Encyclopedia().pidPronounce;
             // Rows with a bad offset stay in the table without a text, and the reads below need
             // all four.
             ASSERT_EQ(table.Size(), 4u);
             EXPECT_STREQ(table.begin()[0].Text(), "xyz");
             EXPECT_EQ(table.begin()[1].Text(), nullptr);
             EXPECT_EQ(table.begin()[2].Text(), nullptr);
             EXPECT_EQ(table.begin()[3].Text(), nullptr);
         }},
    };
    for (const MendCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The database is one shared instance, so without this reset a refused file would appear
        // to have loaded the rows of the case before.
        testsupport::ResetMasterData();
        // Refused data may write to the log; the output is taken and dropped because these cases
        // judge the tables alone.
        testsupport::CaptureLog();
        c.load();
        testsupport::TakeCapturedLog();
        c.check();
    }
    testsupport::ResetMasterData();
}

}  // namespace
