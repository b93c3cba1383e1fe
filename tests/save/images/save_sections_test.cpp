/*
 * Checks the copiers that carry fixed-size save sections between byte buffers, where the same
 * function serves both directions. A table test feeds each copier a patterned buffer and sends the
 * result through it again, expecting identical bytes both times. The remaining tests cover the two
 * sections whose copy can change data: the map state record, where one value is replaced, and the
 * game progress, where name records, key and variant may be rebuilt. Inputs for the table are
 * therefore picked so that those rewrites have nothing to change.
 */
#include "save/images/save_sections.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Neighbouring bytes differ by 7 modulo 256, so a shifted or swapped field shows up in a
// comparison. Seed 3 gives 3, 10, 17 and so on, and the sequence repeats only after 256 bytes.
std::vector<uint8_t> SectionPattern(std::size_t n, uint8_t seed) {
    std::vector<uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + seed);
    return bytes;
}

// Hides the section size N, deduced from the function pointer, so that copiers of different sizes
// fit in one table. Both vectors must already hold N bytes, because the fixed-extent spans do not
// check or resize them.
template <std::size_t N>
std::function<void(const std::vector<uint8_t>&, std::vector<uint8_t>&)> Copier(
    void (*copy)(std::span<const uint8_t, N>, std::span<uint8_t, N>)) {
    return [copy](const std::vector<uint8_t>& from, std::vector<uint8_t>& to) {
        copy(std::span<const uint8_t, N>(from.data(), N), std::span<uint8_t, N>(to.data(), N));
    };
}

// A plain pattern would not survive the progress copy unchanged: names need a terminator at their
// last usable index, and a key above 1 would come back as 0. The other bytes keep the pattern.
std::vector<uint8_t> ValidProgress() {
    std::vector<uint8_t> bytes = SectionPattern(kGameProgressSize, 1);
    GameProgress g;
    std::memcpy(&g, bytes.data(), sizeof g);
    for (ProtagonistNameRecord& r : g.protagonists) {
        r.birthdayDay = 9;
        r.birthdayMonth = 3;
        r.profile = 1;
        r.name[80] = r.secondText[88] = r.thirdText[96] = '\0';
    }
    g.protagonistKey = 1;
    std::memcpy(bytes.data(), &g, sizeof g);
    return bytes;
}

TEST(SaveSectionsTest, EveryCopierGivesTheSameBytesBackBothWays) {
    struct Case {
        const char* what;
        std::size_t size;
        std::function<void(const std::vector<uint8_t>&, std::vector<uint8_t>&)> copy;
        std::vector<uint8_t> source;
    };
    // The pattern puts 181, 188, 195 and 202 at offsets 3536 to 3539, so the value there is not
    // zero and is copied as it stands.
    std::vector<uint8_t> mapState = SectionPattern(kMapStateRecordSize, 5);
    const Case cases[] = {
        {"settings record", kSettingsRecordSize, Copier(&CopySettingsRecord), SectionPattern(kSettingsRecordSize, 3)},
        {"playthrough table", kPlaythroughTableSize, Copier(&CopyPlaythroughTable),
         SectionPattern(kPlaythroughTableSize, 4)},
        {"marshalled unit lists", kStageDataBlockSize, Copier(&CopyStageDataBlock),
         SectionPattern(kStageDataBlockSize, 6)},
        {"player squads", kPlayerTagsBlockSize, Copier(&CopyPlayerTagsBlock), SectionPattern(kPlayerTagsBlockSize, 8)},
        {"squads and lists", kTagStateBlockSize, Copier(&CopyTagStateBlock), SectionPattern(kTagStateBlockSize, 9)},
        {"map state record", kMapStateRecordSize, Copier(&CopyMapStateRecord), mapState},
        {"progress with valid name records", kGameProgressSize, Copier(&CopyGameProgress), ValidProgress()},
        {"repeat point", kStageStateSize, Copier(&CopyStageState), SectionPattern(kStageStateSize, 10)},
        {"stage unit block", kStageUnitBlockSize, Copier(&CopyStageUnitBlock), SectionPattern(kStageUnitBlockSize, 11)},
        {"stage backup area", kStageBackupAreaSize, Copier(&CopyStageBackupArea),
         SectionPattern(kStageBackupAreaSize, 12)},
        {"unit snapshot", kUnitSnapshotSize, Copier(&CopyUnitSnapshot), SectionPattern(kUnitSnapshotSize, 13)},
    };
    for (const Case& c : cases) {
        // Two different fills catch any skipped byte: it would stay 0xEE in the image, and if the
        // source happened to hold 0xEE there, the second buffer would still show 0x11.
        std::vector<uint8_t> image(c.size, 0xEE);
        std::vector<uint8_t> back(c.size, 0x11);
        c.copy(c.source, image);
        c.copy(image, back);
        EXPECT_EQ(image, c.source) << c.what;
        EXPECT_EQ(back, c.source) << c.what;
    }
}

TEST(SaveSectionsTest, TheMapStateValueAt3536NeverArrivesAsZero) {
    // Zero and -1 both arrive as -1, so a stored zero cannot be recovered. INT32_MIN shows that
    // other negative values pass through.
    const struct {
        int32_t stored;
        int32_t arrives;
    } cases[] = {{0, -1}, {-1, -1}, {5, 5}, {INT32_MIN, INT32_MIN}};
    for (const auto& c : cases) {
        std::vector<uint8_t> from(kMapStateRecordSize, 0);
        std::vector<uint8_t> to(kMapStateRecordSize, 0x55);
        std::memcpy(from.data() + 3536, &c.stored, 4);
        CopyMapStateRecord(std::span<const uint8_t, kMapStateRecordSize>(from.data(), kMapStateRecordSize),
                           std::span<uint8_t, kMapStateRecordSize>(to.data(), kMapStateRecordSize));
        int32_t arrived = 0;
        std::memcpy(&arrived, to.data() + 3536, 4);
        EXPECT_EQ(arrived, c.arrives) << c.stored;
        // The bytes on either side must come from the zeroed source: 0x55 would mean they were not
        // copied, 0xFF that the -1 was written too wide.
        EXPECT_EQ(to[3535], 0);
        EXPECT_EQ(to[3540], 0);
    }
}

class ProgressCopyTest : public testing::Test {
protected:
    // A loaded progress record whose two name records are all zero; the single record at 353 holds the names.
    void SetUp() override {
        std::memset(&source, 0, sizeof source);
        std::memcpy(source.affiliationName, "Loaded Platoon", 15);
        ProtagonistNameRecord single{};
        single.flag = 1;
        std::memcpy(single.name, "Ann", 4);
        std::memcpy(single.secondText, "Lee", 4);
        std::memcpy(single.thirdText, "Bo", 3);
        single.birthdayDay = 5;
        single.birthdayMonth = 6;
        single.profile = 2;
        SetSingle(single);
    }
    void SetSingle(const ProtagonistNameRecord& single) {
        // Offset 353 is odd, so the record is copied as bytes instead of being assigned through a
        // typed pointer.
        std::memcpy(reinterpret_cast<uint8_t*>(&source) + 353, &single, sizeof single);
    }
    GameProgress Copy() const {
        GameProgress out;
        // A field the copier leaves unwritten reads as 0x77 bytes instead of leftover stack
        // contents.
        std::memset(&out, 0x77, sizeof out);
        CopyGameProgress(std::span<const uint8_t, kGameProgressSize>(reinterpret_cast<const uint8_t*>(&source),
                                                                     kGameProgressSize),
                         std::span<uint8_t, kGameProgressSize>(reinterpret_cast<uint8_t*>(&out), kGameProgressSize));
        return out;
    }
    GameProgress source;
};

TEST_F(ProgressCopyTest, AllZeroNameRecordsAreMadeFromTheSingleRecordAndTheDefaults) {
    for (const int key : {0, 1}) {
        SCOPED_TRACE(key);
        source.protagonistKey = static_cast<uint8_t>(key);
        const GameProgress out = Copy();
        const ProtagonistNameRecord& mine = out.protagonists[key];
        EXPECT_EQ(mine.flag, 1);
        EXPECT_STREQ(mine.name, "Ann");
        EXPECT_STREQ(mine.secondText, "Lee");
        EXPECT_STREQ(mine.thirdText, "Bo");
        EXPECT_EQ(mine.birthdayDay, 5);
        EXPECT_EQ(mine.birthdayMonth, 6);
        EXPECT_EQ(mine.profile, 2);
        // The other protagonist's defaults: key 1 is born 13 December with profile 0, key 0 on 4 February with 3.
        const ProtagonistNameRecord& other = out.protagonists[1 - key];
        EXPECT_EQ(other.birthdayMonth, key == 0 ? 12 : 2);
        EXPECT_EQ(other.birthdayDay, key == 0 ? 13 : 4);
        EXPECT_EQ(other.profile, key == 0 ? 0 : 3);
        EXPECT_EQ(out.protagonistKey, key);
        // The expected variant is the opposite of the key: 1 for key 0 and 0 for key 1.
        EXPECT_EQ(out.protagonistVariant, key == 0 ? 1 : 0);
        EXPECT_STREQ(out.affiliationName, "Loaded Platoon");
    }
}

TEST_F(ProgressCopyTest, NamesFromTheImageAreCutToTheirFieldsAndAKeyAbove1CountsAs0) {
    ProtagonistNameRecord single{};
    // Filling the whole record leaves no terminator in any name, so the copier has to supply them.
    // Birthday and profile are then set back to small values, since 'x' is 120.
    std::memset(&single, 'x', sizeof single);
    single.birthdayDay = 1;
    single.birthdayMonth = 1;
    single.profile = 0;
    SetSingle(single);
    // Key 7 is treated as 0, which is why the names are looked for in the first record.
    source.protagonistKey = 7;
    const GameProgress out = Copy();
    EXPECT_EQ(std::string(out.protagonists[0].name), std::string(80, 'x'));
    EXPECT_EQ(std::string(out.protagonists[0].secondText), std::string(88, 'x'));
    EXPECT_EQ(std::string(out.protagonists[0].thirdText), std::string(96, 'x'));
    EXPECT_EQ(out.protagonistKey, 0);
}

}  // namespace
