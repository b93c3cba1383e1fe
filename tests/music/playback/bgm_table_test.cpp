// The BGM table: the content set's table file, its checks, and the accessors of a BGM id.
#include "rules/providers/bgm_alternates.h"
#include "data/providers/bgm_table.h"
#include "music/playback/bgm_table_file.h"

#include "app/flow/game_language.h"
#include "app/progress/game_progress.h"
#include "contentkit/bgm_table_writer.h"
#include "support/bgm_table_fixture.h"
#include "support/data_folder.h"
#include "support/fatal_trap.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

namespace ck = contentkit;

// The table in use, the language and the content variant are process-wide state, so every test
// here starts with variant 0 and no table loaded and installs the table it needs. TearDown clears
// the table again; without that, the test of the unloaded state would depend on which test ran
// before it.
class BgmTableTest : public testing::Test {
protected:
    void SetUp() override {
        // The language is saved and put back because the name test overwrites it in the shared
        // progress record. The variant is not saved: it is simply forced to 0 before and after.
        savedLanguage_ = GetSystemProgress().language;
        GetPlatformInfo().contentVariant = 0;
    }
    void TearDown() override {
        ClearBgmTable();
        GetSystemProgress().language = savedLanguage_;
        GetPlatformInfo().contentVariant = 0;
    }

    uint8_t savedLanguage_ = 0;
};

TEST_F(BgmTableTest, TheDemoTableHasTheShippedShape) {
    ASSERT_TRUE(testsupport::UseDemoBgmTable());
    int kinds[256] = {};
    int alternates = 0;
    // Counts plain rows that name an alternate. With 35 alternates and 11 of them named back, the
    // other 24 point at a base that does not point back, as row 94 does with row 12.
    int namedBack = 0;
    int groupSizes[kBgmGroupCount] = {};
    for (int32_t n = 0; n < kBgmRowCount; ++n) {
        const BgmRow& row = *GetBgmRow(n);
        EXPECT_EQ(row.id, n);
        ++kinds[row.kind];
        alternates += row.alternate;
        namedBack += row.alternate == 0 && row.alternateId != -1 ? 1 : 0;
        // Indexing by group relies on the loader having refused values outside 0..26.
        ++groupSizes[row.group];
        // Comparing the two conditions checks both directions: kind2 is zero for exactly nine rows
        // (97, 120 to 122, 126 to 130) and nonzero for the rest.
        EXPECT_EQ(row.kind2 == 0, n == 97 || (n >= 120 && n <= 122) || n >= 126) << n;
    }
    // The four expected counts add up to 131 (75 + 49 + 2 + 5), the whole table, so no row can
    // have a fifth kind.
    EXPECT_EQ(kinds[0x12], 75);
    EXPECT_EQ(kinds[0x11], 49);
    EXPECT_EQ(kinds[0x02], 2);
    EXPECT_EQ(kinds[0x00], 5);
    EXPECT_EQ(alternates, 35);
    EXPECT_EQ(namedBack, 11);
    // Group 26 is left out of the loop because its 62 rows would break the limit of 6. That leaves
    // 69 rows for the 23 groups that are not empty.
    for (int g = 0; g < 26; ++g) {
        const bool empty = g == 8 || g == 16 || g == 20;
        EXPECT_EQ(groupSizes[g] == 0, empty) << g;
        EXPECT_LE(groupSizes[g], 6) << g;
    }
    EXPECT_EQ(groupSizes[26], 62);
    EXPECT_EQ(GetBgmRow(68)->group, 25);
    EXPECT_EQ(GetBgmRow(69)->group, 26);
    // The sum fixes the total over rows 20 to 23, not which of them carry the mark.
    EXPECT_EQ(GetBgmRow(21)->mark + GetBgmRow(20)->mark + GetBgmRow(23)->mark + GetBgmRow(22)->mark, 3);
    EXPECT_EQ(GetBgmRow(127)->flag, 1);
}

// The demo's first alternate, row 69, is the alternate of row 1, which names it back; row 94 is the alternate of row
// 12, which does not name it.
TEST_F(BgmTableTest, AlternatesPlayTheirBaseUnlessTheContentVariantIs1) {
    ASSERT_TRUE(testsupport::UseDemoBgmTable());
    const struct {
        int32_t id;
        int32_t playableVariant0;
        int32_t playableVariant1;
        int32_t alternate;
        bool isAlternate;
    } cases[] = {
        {1, 1, 1, 69, false},   {69, 1, 69, -1, true}, {12, 12, 12, -1, false}, {94, 12, 94, -1, true},
        {130, 130, 130, -1, false},
        // Outside the table: a plain row of its own.
        {131, 131, 131, -1, false}, {-1, -1, -1, -1, false}, {255, 255, 255, -1, false},
    };
    // The variant is read at call time, so one loaded table serves all three settings. Id 69 gives
    // 1, then 69, then 1 again. An id outside the table comes back unchanged under each setting,
    // which leaves the refusal to whoever plays it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        GetPlatformInfo().contentVariant = 0;
        EXPECT_EQ(GetPlayableBgmId(c.id), c.playableVariant0);
        EXPECT_EQ(GetBgmAlternateId(c.id), c.alternate);
        EXPECT_EQ(IsAlternateBgm(c.id), c.isAlternate);
        GetPlatformInfo().contentVariant = 1;
        EXPECT_EQ(GetPlayableBgmId(c.id), c.playableVariant1);
        GetPlatformInfo().contentVariant = 2;
        EXPECT_EQ(GetPlayableBgmId(c.id), c.playableVariant0) << "only variant 1 plays alternates as themselves";
    }
}

// An alternate id stored on an alternate row is not a load error: the table is accepted and the
// raw row keeps the 5. GetBgmAlternateId looks at the row's alternate byte and answers -1, so
// callers should use it rather than the field.
TEST_F(BgmTableTest, AnAlternateRowHasNoAlternateWhateverItHolds) {
    std::vector<ck::BgmTableSourceRow> rows = ck::DemoBgmTable();
    rows[69].alternateId = 5;
    ASSERT_TRUE(testsupport::UseBgmTable(rows));
    EXPECT_EQ(GetBgmRow(69)->alternateId, 5);
    EXPECT_EQ(GetBgmAlternateId(69), -1);
    EXPECT_TRUE(IsAlternateBgmRow(*GetBgmRow(69)));
}

TEST_F(BgmTableTest, NamesFollowTheLanguageColumnAndAlternatesShowTheirBase) {
    ASSERT_TRUE(testsupport::UseDemoBgmTable());
    const char* expected[5] = {"第6曲 Broken Drive", "Broken Drive", "곡6 Broken Drive", "曲目6 Broken Drive",
                               "樂曲6 Broken Drive"};
    // The language number selects the name column directly, 0 to 4. Row 88 must follow row 6 in
    // each of them.
    for (int language = 0; language < 5; ++language) {
        GetSystemProgress().language = static_cast<uint8_t>(language);
        EXPECT_STREQ(GetBgmName(6), expected[language]) << language;
        EXPECT_STREQ(GetBgmName(88), expected[language]) << "the alternate of row 6";
        EXPECT_STREQ(GetBgmRowName(*GetBgmRow(6)), expected[language]);
    }
    // Ids outside the table give an empty string, not null, so the result can be used as text
    // unchecked.
    EXPECT_STREQ(GetBgmName(131), "");
    EXPECT_STREQ(GetBgmName(-5), "");
}

// Rows 0 to 130 can be read even with no table loaded: they have their own id, no links and an
// empty name. A null row therefore means an id out of range, not a missing table.
TEST_F(BgmTableTest, UntilATableIsLoadedEveryRowIsPlain) {
    const BgmRow& row = *GetBgmRow(40);
    EXPECT_EQ(row.id, 40);
    EXPECT_EQ(row.alternateId, -1);
    EXPECT_EQ(row.baseId, -1);
    EXPECT_STREQ(GetBgmName(40), "");
    EXPECT_EQ(GetBgmRow(131), nullptr);
    EXPECT_EQ(GetBgmRow(-1), nullptr);
}

TEST_F(BgmTableTest, ResumePositionsComeFromTheTable) {
    std::vector<ck::BgmTableSourceRow> rows = ck::DemoBgmTable();
    rows[10].resumePosition = 1500;
    ASSERT_TRUE(testsupport::UseBgmTable(rows));
    EXPECT_EQ(GetBgmResumePosition(10), 1500);
    EXPECT_EQ(GetBgmResumePosition(11), 0);
    // An id outside the table starts from the beginning, the same answer as for a row with no
    // stored position.
    EXPECT_EQ(GetBgmResumePosition(500), 0);
}

// Each broken table is refused with the row and the field on standard error; the table in use stays.
TEST_F(BgmTableTest, MalformedTablesAreRefusedAndNamed) {
    // A good table is installed first so that every refusal below can be shown to leave it in
    // place.
    ASSERT_TRUE(testsupport::UseDemoBgmTable());
    using Rows = std::vector<ck::BgmTableSourceRow>;
    const struct {
        const char* name;
        std::function<void(Rows&)> breakRows;
        // Matched as a substring, so a case may give just the start of the message. The link cases
        // mostly damage row 94, which no plain row names back: changing its base breaks one rule,
        // whereas changing row 69's would also upset row 1.
        const char* message;
    } cases[] = {
        {"id", [](Rows& r) { r[7].id = 8; }, "row 7: id 8 differs"},
        {"group", [](Rows& r) { r[3].group = 27; }, "row 3: group 27 is outside 0..26"},
        {"negative group", [](Rows& r) { r[3].group = -1; }, "row 3: group -1"},
        {"kind", [](Rows& r) { r[4].kind = 0x24; }, "row 4: kind 0x24"},
        {"unlock rule", [](Rows& r) { r[4].kind = 0x14; }, "row 4: kind 0x14"},
        {"flag", [](Rows& r) { r[5].flag = 2; }, "row 5: flag"},
        {"alternate byte", [](Rows& r) { r[5].alternate = 3; }, "row 5: flag, mark or alternate byte 3"},
        {"alternate id", [](Rows& r) { r[2].alternateId = 131; }, "row 2: alternate id 131"},
        {"base id", [](Rows& r) { r[69].baseId = -2; }, "row 69: base id -2"},
        {"resume", [](Rows& r) { r[9].resumePosition = -1; }, "row 9: resume position -1"},
        {"alternate without base", [](Rows& r) { r[94].baseId = -1; }, "row 94: an alternate row names no base"},
        {"alternate of itself", [](Rows& r) { r[94].baseId = 94; }, "row 94: an alternate row names no base"},
        {"base is an alternate", [](Rows& r) { r[94].baseId = 95; }, "row 94: base row 95 is an alternate"},
        {"base on a plain row", [](Rows& r) { r[12].baseId = 3; }, "row 12: a row that is no alternate"},
        {"named back wrongly", [](Rows& r) { r[1].alternateId = 70; }, "row 1: alternate row 70 does not name"},
        {"named back to a plain row", [](Rows& r) { r[1].alternateId = 2; }, "row 1: alternate row 2"},
        {"rows", [](Rows& r) { r.pop_back(); }, "130 rows, not 131"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rows rows = ck::DemoBgmTable();
        c.breakRows(rows);
        // Capturing starts before the load, since the message is written during that call.
        testsupport::CaptureLog();
        EXPECT_FALSE(testsupport::UseBgmTable(rows));
        const std::string error = testsupport::TakeCapturedErrorLog();
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find("BgmTable.cpk"), std::string::npos) << error;
        EXPECT_EQ(GetBgmAlternateId(1), 69) << "the demo table stays";
    }
}

TEST_F(BgmTableTest, BrokenBytesAreRefused) {
    const std::vector<uint8_t> good = ck::BuildBgmTable(ck::DemoBgmTable());
    // First byte after the last row, where the text block begins. The UTF-8 case writes 0xFF
    // there, a byte that valid UTF-8 never contains.
    const std::size_t rowsEnd = kBgmTableHeaderSize + kBgmTableRowSize * kBgmRowCount;
    const struct {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
        {"version", [](std::vector<uint8_t>& b) { b[4] = 2; }},
        {"short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"long", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"text bytes beyond the file", [](std::vector<uint8_t>& b) { b[14] = 0x7F; }},
        {"name outside the text block", [](std::vector<uint8_t>& b) { b[kBgmTableHeaderSize + 3] = 0x40; }},
        {"unterminated last name", [](std::vector<uint8_t>& b) { b.back() = 'x'; }},
        {"broken UTF-8", [rowsEnd](std::vector<uint8_t>& b) { b[rowsEnd] = 0xFF; }},
        {"reserved bytes", [](std::vector<uint8_t>& b) { b[kBgmTableHeaderSize + 29] = 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case keeps the damage from adding up, so each refusal has a single
        // cause.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        BgmTableImage image;
        std::string why;
        EXPECT_FALSE(ReadBgmTableFile(bytes, image, why));
        EXPECT_FALSE(why.empty());
    }
    // The undamaged bytes must pass, otherwise the refusals above would prove nothing about the
    // damage.
    BgmTableImage image;
    std::string why;
    EXPECT_TRUE(ReadBgmTableFile(good, image, why)) << why;
}

// Start-up takes the table from the content set; a missing or malformed table ends the program with the load error.
TEST_F(BgmTableTest, StartUpLoadsTheContentSetsTableOrEndsWithTheLoadError) {
    testsupport::DataFolder data;
    std::string error;
    ASSERT_TRUE(ck::WriteDemoBgmTable({"", data.Path()}, error)) << error;
    EXPECT_EQ(testsupport::FatalTextOf([] { LoadBgmTable(); }), std::nullopt);
    EXPECT_EQ(GetBgmAlternateId(1), 69);

    // Dropping the table loaded above is what gives the last check its meaning: a leftover table
    // would still answer 69 for row 1, while -1 shows that the failed load installed nothing.
    ClearBgmTable();
    std::vector<ck::BgmTableSourceRow> rows = ck::DemoBgmTable();
    rows[0].group = 40;
    ck::ArchiveWriter archive;
    archive.Add(kBgmTableEntry, ck::BuildBgmTable(rows));
    ASSERT_TRUE(ck::WriteDemoArchive({"", data.Path()}, "DATA/SOUND/BgmTable.cpk", archive, error)) << error;
    // The file layer has already served the first archive, so it is restarted before the load that
    // has to see the replacement.
    testsupport::DataFolder::RestartFileLayer();
    testsupport::CaptureLog();
    // The fatal text is general; the row and field at fault appear in the error log, so both are
    // checked.
    EXPECT_EQ(testsupport::FatalTextOf([] { LoadBgmTable(); }), "Error loading files! Please reinstall the game!");
    EXPECT_NE(testsupport::TakeCapturedErrorLog().find("row 0: group 40"), std::string::npos);
    EXPECT_EQ(GetBgmAlternateId(1), -1) << "nothing was taken";
}

}  // namespace
