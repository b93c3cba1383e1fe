/*
 * Checks the binary layout of the save images field by field: raw images come from the content
 * kit's builders, and literal offsets, sums and statuses are compared with what the check, read
 * and merge functions give. The offsets are spelled out as numbers, so a section that moves in
 * both the writer and the reader still fails here. Settings, progress, key bindings and music
 * records are process-wide state, so a test that changes them puts them back itself or through its
 * fixture. The last part builds and applies the music data image, whose records have one form in
 * memory and another in the file.
 */
#include "save/images/save_images.h"

#include "app/input/input_manager.h"
#include "app/sound/sound_manager.h"
#include "base/text_utils.h"
#include "ui/providers/bgm_requests.h"
#include "music/slots/bgm_settings.h"
#include "music/library/user_music_library.h"
#include "music/slots/bgm_slots.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/save_file_writer.h"
#include "data/coordinator.h"
#include "rules/protagonist_names.h"
#include "rules/roster/unit_lists.h"
#include "save/images/image_apply.h"
#include "save/files/save_manager.h"


#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using contentkit::SaveImageDefect;

// Reads two bytes low byte first whatever the host's byte order: 0x67, 0x00 gives 103. The index
// is not checked, so a test has to know that the image reaches at + 1.
uint16_t U16At(const std::vector<uint8_t>& b, std::size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
uint32_t U32At(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
}

// All zero but the marker, which makes the expected settings sum easy to work out by hand: a
// single 10 in the high byte of a word, 2560.
SystemProgress MarkedSettings() {
    SystemProgress s{};
    s.fourthLevel = 10;  // a record that merges
    return s;
}

// The writer's header for each image: used size, offsets and version as the file formats fix them.
TEST(SaveImageLayoutTest, HeadersOfTheRawImages) {
    const std::vector<uint8_t> system = contentkit::BuildRawSaveImage(kSystemLayout, MarkedSettings());
    // An assertion that ends the test, because the unchecked reads below would run past the end of
    // a shorter image.
    ASSERT_EQ(system.size(), 1'228'800u);
    EXPECT_EQ(U16At(system, 2), 103);
    EXPECT_EQ(U32At(system, 4), 1'149'928u);
    // Each section ends where the next begins, so the differences are the section sizes: 889,880
    // to 894,424 is the 4544 bytes of the map state. The last section runs to the used size,
    // 1,149,928 - 1,130,432 = 19,496 bytes.
    const uint32_t systemOffsets[] = {64, 1088, 164'928, 172'928, 820'560, 889'880, 894'424, 1'128'640, 1'130'432};
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(U32At(system, 8 + 4 * i), systemOffsets[i]) << i;
    // Nine offsets from byte 8 end at 8 + 4 * 9 = 44; the rest of the header up to 64 is padding,
    // and its first word must be 0.
    EXPECT_EQ(U32At(system, 44), 0u);
    // All zero but the header and the settings part: the main sum (from 164,928) is 0; the settings sum is the
    // marker byte 10 at record position 363, the high byte of the word at 72 + 362.
    EXPECT_EQ(U16At(system, 0), 0);
    EXPECT_EQ(U16At(system, 64), 10 << 8);

    const std::vector<uint8_t> stage = contentkit::BuildRawSaveImage(kStageLayout, MarkedSettings());
    ASSERT_EQ(stage.size(), 307'200u);
    EXPECT_EQ(U16At(stage, 2), 102);
    EXPECT_EQ(U32At(stage, 4), 236'968u);
    // The progress record follows the settings part directly here, at 1088, the place the repeat
    // point has in the system image. The last two sections are as long as the system image's last
    // two: 1792 and 19,496 bytes.
    const uint32_t stageOffsets[] = {64, 1088, 9088, 173'440, 215'680, 217'472};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(U32At(stage, 8 + 4 * i), stageOffsets[i]) << i;

    const std::vector<uint8_t> bgm = contentkit::BuildRawSaveImage(kBgmDataLayout, MarkedSettings());
    ASSERT_EQ(bgm.size(), 8'192'000u);
    EXPECT_EQ(U16At(bgm, 2), 101);
    EXPECT_EQ(U32At(bgm, 4), 8'070'068u);
    EXPECT_EQ(U32At(bgm, 8), 0u) << "the kept value";
    // The kept value takes the word at 8, so this offset table starts at 12, one word later than
    // in the other images. The first step is the record library, 4000 * 788 = 3,152,000 bytes
    // after the header.
    const uint32_t bgmOffsets[] = {64,        3'152'064, 5'200'064, 7'248'064, 7'248'068,
                                   7'248'072, 7'248'076, 7'524'196, 8'067'940};
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(U32At(bgm, 12 + 4 * i), bgmOffsets[i]) << i;
    // In the other two images byte 64 holds the settings sum; here it is the start of the first
    // music record, so the marked settings passed in must leave no trace.
    EXPECT_EQ(U16At(bgm, 64), 0) << "BGMDATA has no settings part";
}

// One fixture per refusal, for each of the three checked images.
TEST(SaveImageCheckTest, TheContentKitsHostileImagesAreRefused) {
    // Ties a layout to its own check and version functions, so that the same defects run against
    // each format.
    struct Case {
        const char* what;
        const ImageLayout* layout;
        int32_t (*check)(std::span<const uint8_t>);
        // Kept apart from the check because the two answer different questions: an image of an old
        // version passes the check with kSaveStatusOk and fails here. A loader that calls one of
        // them alone misses the other refusal.
        bool (*version)(std::span<const uint8_t>);
    };
    const Case images[] = {{"system", &kSystemLayout, &CheckSystemImage, &IsSystemVersion},
                           {"stage", &kStageLayout, &CheckStageImage, &IsStageVersion},
                           {"bgm data", &kBgmDataLayout, &CheckBgmDataImage, &IsBgmDataVersion}};
    // A wrong sum, a moved section and a short file share one status, so a caller cannot tell from
    // the result which it was. The version is still accepted for these three.
    const struct {
        SaveImageDefect defect;
        int32_t status;
        bool versionOk;
    } defects[] = {
        {SaveImageDefect::kNone, kSaveStatusOk, true},
        {SaveImageDefect::kOldVersion, kSaveStatusOk, false},
        {SaveImageDefect::kWrongChecksum, kSaveStatusChecksum, true},
        {SaveImageDefect::kMovedSection, kSaveStatusChecksum, true},
        {SaveImageDefect::kShortFile, kSaveStatusChecksum, true},
    };
    for (const Case& c : images) {
        for (const auto& d : defects) {
            const std::vector<uint8_t> image = contentkit::BuildHostileSaveImage(*c.layout, MarkedSettings(), d.defect);
            EXPECT_EQ(c.check(image), d.status) << c.what << " defect " << static_cast<int>(d.defect);
            EXPECT_EQ(c.version(image), d.versionOk) << c.what << " defect " << static_cast<int>(d.defect);
        }
    }
    // The music data image is left out because it holds no progress record, and so no protagonist
    // key to spoil. The refusal comes back under the checksum status too.
    for (const Case& c : {images[0], images[1]}) {
        const auto image = contentkit::BuildHostileSaveImage(*c.layout, MarkedSettings(), SaveImageDefect::kBadProtagonist);
        EXPECT_EQ(c.check(image), kSaveStatusChecksum) << c.what << ": protagonist key 2";
    }
}

TEST(SaveImageCheckTest, WhatTheMainChecksumCoversAndTheSectionReads) {
    std::vector<uint8_t> system = contentkit::BuildRawSaveImage(kSystemLayout, MarkedSettings());
    system[1088 + 500] = 0x5A;  // the repeat point: covered by no checksum
    EXPECT_EQ(CheckSystemImage(system), kSaveStatusOk);
    // Byte 164,938 lies inside the main sum, which starts at 164,928. It is an even position, so
    // the 1 goes into the low byte of its word and the sum is off by exactly 1.
    system[164'928 + 10] = 1;  // the progress record
    EXPECT_EQ(CheckSystemImage(system), kSaveStatusChecksum);
    system[164'928 + 10] = 0;
    // A section read follows the header, and refuses a header that places it outside.
    const auto map = ReadImageSection(std::span<const uint8_t>(system), kSystemLayout, kSystemMapState);
    ASSERT_TRUE(map.has_value());
    // Comparing pointers shows that the section is a view into the caller's image and not a copy,
    // so it is valid no longer than that buffer.
    EXPECT_EQ(map->data(), system.data() + 889'880);
    EXPECT_EQ(map->size(), 4544u);
    // The map state is section 5, so its offset word is at 8 + 4 * 5 = 28. With the top byte
    // already 0, these three bytes turn 889,880 into 0x0012FFFF, or 1,245,183.
    system[28] = 0xFF;
    system[29] = 0xFF;
    system[30] = 0x12;  // 0x12FFFF + 4544 > 1,228,800
    EXPECT_FALSE(ReadImageSection(std::span<const uint8_t>(system), kSystemLayout, kSystemMapState).has_value());
    // Sections count from 0 to 8, so 9 is the first index outside the layout.
    EXPECT_FALSE(ReadImageSection(std::span<const uint8_t>(system), kSystemLayout, 9).has_value());
    // Forty bytes contain the offset word of section 0 but neither the whole 64-byte header nor
    // the section it points to.
    EXPECT_FALSE(ReadImageSection(std::span<const uint8_t>(system.data(), 40), kSystemLayout, 0).has_value());
}

TEST(SaveImageCheckTest, SettingsPartsAndTheMapSaveFlag) {
    SystemProgress settings = MarkedSettings();
    settings.saveImageFlags[1] = 1;
    std::vector<uint8_t> system = contentkit::BuildRawSaveImage(kSystemLayout, settings);
    EXPECT_TRUE(HasMapSave(system));
    // A view of the vector's own bytes: the checks below see each later change to the image
    // without taking the span again. The vector must not be resized while it is in use.
    const std::span<const uint8_t> part(system.data() + 64, kSettingsPartSize);
    EXPECT_EQ(CheckSettingsPart(part), kSaveStatusOk);
    // Record byte 1000 sits at image byte 1072, within the settings part that runs from 64 to
    // 1088. The flipped bit is not put back.
    system[64 + 8 + 1000] ^= 1;
    EXPECT_EQ(CheckSettingsPart(part), kSaveStatusChecksum);
    EXPECT_EQ(CheckSettingsPart(part.first(1000)), kSaveStatusChecksum);

    // Clears the flag and stores a new settings sum over the part as it now stands. The bit
    // flipped above is still there, yet the part passes again, so this call must come after any
    // check of the part that matters.
    MarkNoMapSave(system);
    EXPECT_FALSE(HasMapSave(system));
    EXPECT_EQ(CheckSettingsPart(part), kSaveStatusOk) << "recomputed";
    EXPECT_EQ(CheckSystemImage(system), kSaveStatusOk);
    EXPECT_TRUE(IsSystemVersion(system));
}

TEST(SaveImageCheckTest, DescriptionAndKeysFilesMustCarryTheSumOfTheirRange) {
    // DESC sums the words at 4..252 (the word at 254 is the range's last and left out), KEYS those at 2..1020.
    struct Case {
        const char* what;
        std::size_t size;
        // Pairs of position and value set over a zeroed file. None touches bytes 0 and 1, which
        // are filled from the stored sum afterwards.
        std::vector<std::pair<std::size_t, uint8_t>> bytes;
        uint16_t stored;
        int32_t status;
    };
    // Worked sums: bytes 1 and 2 at 4 and 5 form 0x0201, and 0x10 at 252 makes 0x0211; the 0xFF at
    // 254 does not count. For keys, 5 at the odd position 3 is 0x0500, and 1 at 1020 makes 0x0501.
    // The zero files have matching sums and are still refused, and the short ones carry the right
    // sum, so their length alone is at fault.
    const Case cases[] = {
        {"an all-zero description", kDescImageSize, {}, 0, kSaveStatusChecksum},
        {"a description with its sum", kDescImageSize, {{4, 0x01}, {5, 0x02}, {252, 0x10}, {254, 0xFF}}, 0x0211,
         kSaveStatusOk},
        {"a description with another sum", kDescImageSize, {{4, 0x01}, {5, 0x02}, {252, 0x10}}, 0x0212,
         kSaveStatusChecksum},
        {"a description a byte short", kDescImageSize - 1, {{4, 0x01}}, 0x0001, kSaveStatusChecksum},
        {"all-zero key bindings", kKeysImageSize, {}, 0, kSaveStatusChecksum},
        {"key bindings with their sum", kKeysImageSize, {{3, 0x05}, {1020, 0x01}, {1022, 0xFF}}, 0x0501,
         kSaveStatusOk},
        {"key bindings with another sum", kKeysImageSize, {{3, 0x05}, {1020, 0x01}}, 0x0500, kSaveStatusChecksum},
        {"key bindings a byte short", kKeysImageSize - 1, {{3, 0x05}}, 0x0500, kSaveStatusChecksum},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image(c.size, 0);
        for (const auto& [at, value] : c.bytes) image[at] = value;
        image[0] = static_cast<uint8_t>(c.stored);
        image[1] = static_cast<uint8_t>(c.stored >> 8);
        // The size picks the check: 255 and 256 bytes are descriptions, anything else in the table
        // is a keys file. A new case with another description length would go to the wrong
        // function.
        const bool desc = c.size >= kDescImageSize - 1 && c.size <= kDescImageSize;
        EXPECT_EQ(desc ? CheckDescImage(image) : CheckKeysImage(image), c.status) << c.what;
    }
}

TEST(SaveImageCheckTest, AnImageOfZerosIsRefusedThoughItsChecksumMatches) {
    // The main sum being 0 cannot be the reason for the refusal: the raw system image built from
    // the marked settings also has a main sum of 0 and is accepted. The buffers have the full
    // size, so length is ruled out as well.
    for (const ImageLayout* layout : {&kSystemLayout, &kStageLayout, &kBgmDataLayout}) {
        const std::vector<uint8_t> zeros(layout->imageSize, 0);
        EXPECT_EQ(layout == &kSystemLayout  ? CheckSystemImage(zeros)
                  : layout == &kStageLayout ? CheckStageImage(zeros)
                                            : CheckBgmDataImage(zeros),
                  kSaveStatusChecksum)
            << layout->imageSize;
    }
}

// Runs each test on a progress record of zero bytes. The copy has to be taken before the clearing,
// and it goes back after the test so that later tests in the process find the record they had.
class SaveDescriptionTest : public testing::Test {
protected:
    void SetUp() override {
        saved = GetGameProgress();
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
    }
    void TearDown() override { GetGameProgress() = saved; }
    GameProgress saved;
};

TEST_F(SaveDescriptionTest, TheDescriptionOfASmallKnownState) {
    GameProgress& g = GetGameProgress();
    // Four characters without a terminator; the zeroed record supplies it.
    std::memcpy(g.currentScenario, "001a", 4);
    g.stageTurn = 5;
    g.money = 100;
    const std::vector<uint8_t> desc = contentkit::BuildDescFile(kSaveKindMap);
    EXPECT_EQ(desc[4], 1);
    EXPECT_EQ(desc[5], 10);
    // The size stored is that of the image belonging to the slot kind: 1,228,800 for a map save,
    // 307,200 for a stage save.
    EXPECT_EQ(U32At(desc, 8), 1'228'800u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(desc.data() + 12)), "001a");
    EXPECT_EQ(U32At(desc, 108), 5u);
    EXPECT_EQ(U32At(desc, 116), 100u);
    // Words of the record: 0x0A01 + 0xC000 + 0x0012 (the size) + 0x3030 + 0x6131 ("001a") + 5 + 100 = 0x5BDD; the
    // file sum adds that stored word once more.
    EXPECT_EQ(U16At(desc, 136), 0x5BDD);
    // The sums are 16 bits wide and drop the carry: the record's words come to 0x15BDD, kept as
    // 0x5BDD. Twice that is 0xB7BA, so the record's sum has to be in place before the file's sum
    // is taken.
    EXPECT_EQ(U16At(desc, 0), 0xB7BA);
    EXPECT_EQ(CheckDescImage(desc), kSaveStatusOk);
    for (std::size_t i = 138; i < 256; ++i) ASSERT_EQ(desc[i], 0) << i;
}

TEST_F(SaveDescriptionTest, CountersAreCappedAndTheStageNameCut) {
    GameProgress& g = GetGameProgress();
    std::memset(g.currentScenario, 'S', sizeof g.currentScenario);  // 8 bytes, no terminator
    g.stageTurn = 1200;
    g.totalTurn = 1000;
    g.money = 123'456'789;
    // Ticks are 100 ns, ten million to the second. The product is 3.6e14, far past 32 bits, hence
    // the 64-bit first factor.
    g.playTimeTicks = int64_t{10'000} * 3600 * 10'000'000;  // 10,000 hours
    const std::vector<uint8_t> desc = contentkit::BuildDescFile(kSaveKindStage);
    EXPECT_EQ(desc[4], 2);
    EXPECT_EQ(U32At(desc, 8), 307'200u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(desc.data() + 12)), "SSSSSSS");
    EXPECT_EQ(U32At(desc, 108), 999u);
    EXPECT_EQ(U32At(desc, 112), 999u);
    EXPECT_EQ(U32At(desc, 116), 99'999'999u);
    // Time past the limit becomes 9999:59:59 as a whole. Cutting the hours alone would leave
    // 9999:00:00 for this exact 10,000 hours.
    EXPECT_EQ(U32At(desc, 124), 9999u);
    EXPECT_EQ(U32At(desc, 128), 59u);
    EXPECT_EQ(U32At(desc, 132), 59u);
}

// The slot shows the protagonist's nickname and level only while the protagonist's pilot is among the units.
TEST_F(SaveDescriptionTest, TheNicknameAndLevelNeedTheProtagonistAmongTheUnits) {
    testsupport::World world;  // the demo's protagonist pilots are player-named
    std::strcpy(GetGameProgress().protagonists[0].name, "Ace");
    vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, kProtagonistPilotsA[0]);
    ASSERT_TRUE(unit != nullptr && unit->pilot != nullptr && unit->pilot->data != nullptr);
    unit->pilot->data->level = 12;
    // Builds a new description on each call, so the three expectations differ by list membership
    // and nothing else. The nickname starts at byte 20, right after the eight bytes of the stage
    // name, and the level is the byte at 101.
    const auto nicknameAndLevel = [] {
        const std::vector<uint8_t> desc = contentkit::BuildDescFile(kSaveKindMap);
        return std::pair{std::string(reinterpret_cast<const char*>(desc.data() + 20)), static_cast<int>(desc[101])};
    };

    EXPECT_EQ(nicknameAndLevel(), (std::pair{std::string(), 0})) << "the pilot is in no list yet";
    ASSERT_TRUE(GetSecondUnitList().Append(unit));
    EXPECT_EQ(nicknameAndLevel(), (std::pair{std::string("Ace"), 12}));
    // Membership is looked up at each build, not remembered. Taking the unit out also keeps the
    // shared list from holding a unit of this test's world after the world is gone.
    GetSecondUnitList().Remove(unit);
    EXPECT_EQ(nicknameAndLevel(), (std::pair{std::string(), 0})) << "taken out again";
}

TEST(SaveKeysTest, TheKeysFileHoldsEveryActionsBinding) {
    InputManager& input = GetInputManager();
    int32_t first = 0;
    int32_t second = 0;
    // The bindings belong to the whole process, so the old pair is kept and put back right after
    // the file is built, before an assertion can leave the test early.
    input.GetKeyboardBinding(7, first, second);
    input.SetKeyboardBinding(7, 0x41, 0x42);
    const std::vector<uint8_t> keys = contentkit::BuildKeysFile();
    input.SetKeyboardBinding(7, first, second);
    EXPECT_EQ(keys[2], 0);
    // An entry is three bytes, the action's number and its two keys, starting at byte 3: action 7
    // is at 24, 25 and 26. Action 46 is the last, at 141 to 143, which is why the bytes from 144
    // on must be 0.
    EXPECT_EQ(keys[3 + 3 * 7], 7);
    EXPECT_EQ(keys[3 + 3 * 7 + 1], 0x41);
    EXPECT_EQ(keys[3 + 3 * 7 + 2], 0x42);
    EXPECT_EQ(keys[3 + 3 * 46], 46);
    for (std::size_t i = 144; i < kKeysImageSize; ++i) ASSERT_EQ(keys[i], 0) << i;
    EXPECT_EQ(U16At(keys, 0), Sum16Checksum(std::span<const uint8_t>(keys).subspan(2, 1022)));
    EXPECT_EQ(CheckKeysImage(keys), kSaveStatusOk);
}

// MergeSettings changes both of its arguments, so each case gives the result for the live record
// and for the other one, in both directions. Direction 1 is a load and 0 a save.
TEST(MergeSettingsTest, WhatEachPositionDoesBothWays) {
    const auto make = [](uint8_t fill, uint8_t marker) {
        SystemProgress s;
        std::memset(&s, fill, sizeof s);
        s.fourthLevel = marker;
        return s;
    };
    const auto at = [](const SystemProgress& s, std::size_t i) { return reinterpret_cast<const uint8_t*>(&s)[i]; };
    // It is the other record's marker that counts: these three values stop the merge altogether,
    // while the live record's 5 does not stop the merges below.
    for (const uint8_t marker : {0, 11, 200}) {
        SystemProgress live = make(0x01, 5);
        SystemProgress other = make(0x02, marker);
        MergeSettings(live, other, 1);
        EXPECT_EQ(at(live, 0), 0x01) << "marker " << int(marker) << " changes nothing";
        EXPECT_EQ(at(other, 0), 0x02);
    }
    struct Case {
        std::size_t position;
        uint8_t live;
        uint8_t other;
        uint8_t liveAfterLoad;
        uint8_t otherAfterLoad;
        uint8_t liveAfterSave;
        uint8_t otherAfterSave;
    };
    // Positions next to each other can follow different rules, so the edges matter: 341 is merged
    // and 342 is not, 358 is ORed and 359 takes the larger value. At 361 a loaded 12 becomes 9 in
    // the live record while the other record keeps its 12.
    const Case cases[] = {
        {0, 0x01, 0x02, 0x03, 0x03, 0x03, 0x03},     // accumulating ranges are ORed into both
        {97, 0x10, 0x01, 0x11, 0x11, 0x11, 0x11},
        {341, 0x10, 0x01, 0x11, 0x11, 0x11, 0x11},
        {352, 0x10, 0x01, 0x11, 0x11, 0x11, 0x11},
        {358, 0x10, 0x01, 0x11, 0x11, 0x11, 0x11},
        {392, 0x10, 0x01, 0x11, 0x11, 0x11, 0x11},
        {342, 0x10, 0x01, 0x10, 0x01, 0x10, 0x01},   // not merged
        {354, 0x10, 0x01, 0x10, 0x01, 0x10, 0x01},
        {359, 3, 7, 7, 7, 7, 7},                     // the larger
        {359, 7, 3, 7, 7, 7, 7},
        {360, 4, 6, 6, 6, 4, 4},                     // copied with the direction
        {361, 4, 12, 9, 12, 4, 4},                   // a volume above 9 arrives as 9
        {362, 2, 9, 9, 9, 2, 2},
        {364, 0, 1, 1, 1, 0, 0},
        {365, 1, 0, 0, 0, 1, 1},
        {366, 5, 6, 6, 6, 5, 5},
        {367, 1, 3, 1, 3, 1, 3},                     // the language never
        {368, 0, 1, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        for (const int direction : {1, 0}) {
            // Fresh records for each direction, since the first merge would already have changed
            // both.
            SystemProgress live = make(0, 5);
            SystemProgress other = make(0, 10);
            // The byte is set after the marker. Position 363 is the marker itself, so a case for
            // it would replace the 10 that lets the merge happen.
            reinterpret_cast<uint8_t*>(&live)[c.position] = c.live;
            reinterpret_cast<uint8_t*>(&other)[c.position] = c.other;
            MergeSettings(live, other, direction);
            EXPECT_EQ(at(live, c.position), direction == 1 ? c.liveAfterLoad : c.liveAfterSave)
                << "position " << c.position << " direction " << direction;
            EXPECT_EQ(at(other, c.position), direction == 1 ? c.otherAfterLoad : c.otherAfterSave)
                << "position " << c.position << " direction " << direction;
        }
    }
    // A loaded music volume of 12 is applied as level 10.
    SystemProgress live = make(0, 5);
    SystemProgress other = make(0, 10);
    other.bgmLevel = 12;
    // A load reaches past the two records: the merged volume is also passed on to the sound
    // manager.
    MergeSettings(live, other, 1);
    EXPECT_EQ(GetSoundManager().BgmLevel(), 10);
}

// Stored and live settings disagree on three points, one for each rule: the flag is taken from the
// live record, the encyclopedia bits are joined on both sides (0x40 | 0x01 = 0x41), and the
// language stays as it is in the image.
TEST(RefreshSystemSettingsTest, TheLiveSettingsGoIntoTheImageAndTheOldFlagIsReported) {
    SystemProgress stored = MarkedSettings();
    stored.saveImageFlags[1] = 1;
    stored.encyclopediaBits0[3] = 0x40;
    std::vector<uint8_t> system = contentkit::BuildRawSaveImage(kSystemLayout, stored);
    SystemProgress& live = GetSystemProgress();
    const SystemProgress saved = live;
    live.saveImageFlags[1] = 0;
    live.encyclopediaBits0[3] = 0x01;
    live.language = 2;
    // The result is the map-save flag the image held before the refresh, not the one written by
    // it. That makes the second call below return false on the same image.
    EXPECT_TRUE(RefreshSystemSettings(system));
    EXPECT_EQ(system[64 + 8 + 365], 0) << "the live map-save flag";
    EXPECT_EQ(system[64 + 8 + 3], 0x41);
    EXPECT_EQ(live.encyclopediaBits0[3], 0x41);
    EXPECT_EQ(system[64 + 8 + 367], 0) << "the language stays the image's";
    EXPECT_EQ(CheckSettingsPart(std::span<const uint8_t>(system).subspan(64, 1024)), kSaveStatusOk);
    EXPECT_FALSE(RefreshSystemSettings(system)) << "the flag now stored is 0";
    live = saved;
}

}  // namespace

namespace {

// Music settings, slots and the kept value outlive a test, so they are reset afterwards even when
// an assertion has ended it early.
class BgmDataImageTest : public testing::Test {
protected:
    void TearDown() override {
        ResetBgmSettings();
        SetBgmDataKeptValue(0);
    }
};

TEST_F(BgmDataImageTest, TheSettingsAndSlotsAtTheirPlaces) {
    ResetBgmSettings();
    BgmSettings& settings = GetBgmSettings();
    std::memcpy(settings.records[0].path, "first.ogg", 10);
    // The first and the last of the 4000 records are marked, so a wrong record size shows at the
    // far end: record 3999 starts at 64 + 3999 * 788 = 3,151,276.
    std::memcpy(settings.records[3999].tag, "last tag", 9);
    settings.records[3999].values[2] = 0x1234;
    // Four different bytes, so a value written narrower or in another byte order cannot pass. In
    // the file the volume takes the record's last four bytes, at 784.
    SetUserMusicVolume(settings.records[3999], static_cast<int32_t>(0xA1B2C3D4));
    settings.firstTable[0] = 0x11;
    settings.secondTable[kBgmSettingsTableSize - 1] = 0x22;
    settings.values[0] = 7;
    settings.values[2] = 9;
    ClearBgmReplacement(169, 77);  // slot 1061
    std::memcpy(GetBgmAssignmentSlots().files[1061], "slot.mp3", 9);
    SetBgmDataKeptValue(0xCAFE);
    // Filled with 0xEE so that a byte the builder leaves unwritten shows up, above all in the
    // unused tail that must come out as 0.
    std::vector<uint8_t> image(kBgmDataImageSize, 0xEE);
    BuildBgmDataImage(std::span<uint8_t, kBgmDataImageSize>(image.data(), kBgmDataImageSize));

    EXPECT_EQ(U16At(image, 2), 101);
    EXPECT_EQ(U32At(image, 4), 8'070'068u);
    EXPECT_EQ(U32At(image, 8), 0xCAFEu);
    EXPECT_EQ(U32At(image, 12), 64u);
    EXPECT_EQ(U32At(image, 44), 8'067'940u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + 64)), "first.ogg");
    const std::size_t last = 64 + 3999 * 788;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + last + 260)), "last tag");
    EXPECT_EQ(U16At(image, last + 776), 0x1234);
    EXPECT_EQ(U32At(image, last + 784), 0xA1B2C3D4u);
    EXPECT_EQ(image[3'152'064], 0x11);
    // The table's last byte is at 7,248,063, directly before the first of the three values at
    // 7,248,064.
    EXPECT_EQ(image[5'200'064 + 2'047'999], 0x22);
    EXPECT_EQ(U32At(image, 7'248'064), 7u);
    EXPECT_EQ(U32At(image, 7'248'072), 9u);
    // Slot 1061 is the last: its 260 bytes begin at 7,523,936 and end at 7,524,196, where the next
    // section starts.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + 7'248'076 + 1061 * 260)), "slot.mp3");
    EXPECT_EQ(U16At(image, 8'067'940), 123) << "global slot 0 after the reset";
    // The slot numbers are 16 bits each, so the last one ends at 8,070,064, the point from which
    // the loop below expects zeros.
    EXPECT_EQ(U16At(image, 8'067'940 + 2 * 1061), 77);
    for (std::size_t i = 8'070'064; i < kBgmDataImageSize; ++i) ASSERT_EQ(image[i], 0) << i;
    EXPECT_EQ(CheckBgmDataImage(image), kSaveStatusOk);
    EXPECT_TRUE(IsBgmDataVersion(image));
}

// A cleared library is held as zero bytes (its pages need not be written) yet reads, saves and loads as records of
// volume 5.
TEST_F(BgmDataImageTest, ClearedRecordsAreZeroBytesHeldAndVolumeFiveSaved) {
    BgmSettings& settings = GetBgmSettings();
    const std::vector<uint8_t> zero(sizeof settings.records, 0);
    // Compares the raw bytes, not the accessors' answers, because a volume of 5 reads the same
    // however it is held.
    const auto recordsAreZero = [&] { return std::memcmp(settings.records, zero.data(), zero.size()) == 0; };
    // Spoils a path, a volume and a tag key in different records, so the reset has to clear each
    // kind of field and not just the first record.
    std::memcpy(settings.records[10].path, "old.ogg", 8);
    SetUserMusicVolume(settings.records[10], 9);
    SetUserMusicTagKey(settings.records[3999], 2);
    ResetBgmSettings();
    EXPECT_TRUE(recordsAreZero());
    EXPECT_EQ(UserMusicVolume(settings.records[10]), 5);
    EXPECT_EQ(UserMusicVolume(*UserMusicRecordAt(3999)), 5);

    std::vector<uint8_t> image(kBgmDataImageSize, 0xEE);
    BuildBgmDataImage(std::span<uint8_t, kBgmDataImageSize>(image.data(), kBgmDataImageSize));
    // The file has the volume in plain form, 5 in each cleared record, while memory holds 0 for
    // it. Saving therefore converts the field; copying the records byte for byte would write 0
    // here.
    for (std::size_t n = 0; n < kBgmSettingsRecordCount; ++n) {
        ASSERT_EQ(U32At(image, 64 + n * 788 + 780), 0u) << "tag key of record " << n;
        ASSERT_EQ(U32At(image, 64 + n * 788 + 784), 5u) << "volume of record " << n;
    }

    // Loaded over records that differ, the records become cleared records again; a saved volume 5 is held as 0.
    SetUserMusicVolume(settings.records[20], 7);
    std::memcpy(settings.records[3000].tag, "kept?", 6);
    // Loading turns the saved 5 back into 0. If it were copied as it stands, the records would no
    // longer be zero bytes and the comparison below would fail.
    ApplyBgmDataImage(image);
    EXPECT_TRUE(recordsAreZero());
    EXPECT_EQ(UserMusicVolume(settings.records[20]), 5);
}

}  // namespace
