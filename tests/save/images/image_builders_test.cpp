#include "save/images/save_images.h"

#include "app/progress/game_progress.h"
#include "app/progress/play_time.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/save_file_writer.h"
#include "data/records/data_model_state.h"
#include "data/resources/resource_tables.h"
#include "save/images/event_save_records.h"
#include "save/files/save_manager.h"
#include "save/stage/stage_backup.h"
#include "save/images/save_sections.h"
#include "save/stage/stage_state.h"
#include "map/providers/enemy_pieces.h"
#include "script/event_view_record.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

uint16_t Word16(const std::vector<uint8_t>& b, std::size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
uint32_t Word32(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
}

// A small known state: the settings record holds only its marker (10) and, as the builders leave it, the flags; the
// progress record only its money; no units.
class ImageBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetSystemProgress() = SystemProgress{};
        GetSystemProgress().fourthLevel = 10;
        GetGameProgress() = GameProgress{};
        GetGameProgress().money = 0x01020304;
        ResetPlayTimeClock();  // the clock stands: the play time the builders store stays 0
        ResetResourceTables();
        ResetDataModelState();
        GetStageState().Clear();
        std::memset(&GetStageBackupArea(), 0, sizeof(StageBackupArea));
        std::memset(GetMapStateRecord().data(), 0, kMapStateRecordSize);
        std::memset(GetPlaythroughTable().data(), 0, kPlaythroughTableSize);
    }
    void TearDown() override {
        GetSystemProgress() = SystemProgress{};
        GetGameProgress() = GameProgress{};
        GetStageBackupArea().extra[0] = 0;
        GetPlaythroughTable()[0] = 0;
        ResetDataModelState();
    }

    static uint8_t* Settings() { return reinterpret_cast<uint8_t*>(&GetSystemProgress()); }
};

TEST_F(ImageBuilderTest, TheSystemImageOfASmallKnownState) {
    Settings()[364] = 1;  // a stage save was made before
    GetStageBackupArea().extra[0] = 0x5C;
    GetPlaythroughTable()[0] = 0x77;
    GetStageState().changes[0].kind = 2;
    std::vector<uint8_t> image(kSystemImageSize, 0xAB);
    BuildSystemImage(std::span<uint8_t, kSystemImageSize>(image.data(), kSystemImageSize), true);

    EXPECT_EQ(Word16(image, 2), 103);
    EXPECT_EQ(Word32(image, 4), 1'149'928u);
    const uint32_t offsets[] = {64, 1088, 164'928, 172'928, 820'560, 889'880, 894'424, 1'128'640, 1'130'432};
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(Word32(image, 8 + 4 * i), offsets[i]) << i;
    for (std::size_t at = 44; at < 64; ++at) EXPECT_EQ(image[at], 0) << at;
    EXPECT_EQ(image.back(), 0) << "the tail is cleared";
    // The live flags: map save 1, and the map flag cleared the stage flag.
    EXPECT_EQ(Settings()[365], 1);
    EXPECT_EQ(Settings()[364], 0);
    // The settings sum: marker 10 at 363 and the map flag 1 at 365, both high bytes of their words.
    EXPECT_EQ(Word16(image, 64), (10 << 8) + (1 << 8));
    EXPECT_EQ(image[72 + 363], 10);
    EXPECT_EQ(image[72 + 365], 1);
    EXPECT_EQ(CheckSystemImage(image), kSaveStatusOk);
    EXPECT_TRUE(IsSystemVersion(image));
    EXPECT_TRUE(HasMapSave(image));
    // Each section at its place.
    EXPECT_EQ(Word32(image, 164'928), 0x01020304u) << "the progress record's money";
    EXPECT_EQ(Word32(image, 1088), 0xFFFFFFFFu) << "the repeat point's first pilot entry is empty";
    EXPECT_EQ(Word32(image, 1088 + 81'920), 2u) << "its change list";
    EXPECT_EQ(Word16(image, 172'928 + 617'104 + 5 * 144 + 28), 5) << "the unit snapshot's group record 5";
    EXPECT_EQ(Word32(image, 889'880 + 3536), 0xFFFFFFFFu) << "the map state's 0 at 3536 is stored as -1";
    EXPECT_EQ(image[894'424 + 234'084], 0x5C) << "the stage backup's extra data";
    EXPECT_EQ(image[1'128'640], 0x77) << "the playthrough table";
    // The repeat point lies outside every checksum; the progress record inside the main one.
    image[1088 + 70'000] ^= 1;
    EXPECT_EQ(CheckSystemImage(image), kSaveStatusOk);
    image[164'928 + 1] ^= 1;
    EXPECT_EQ(CheckSystemImage(image), kSaveStatusChecksum);

    // The same state built again with the playthrough table's first byte (an even position, the low byte of its
    // word) 0x77 higher, and a changed repeat point: the main sum moves by 0x77 exactly.
    const uint16_t sum = Word16(image, 0);
    GetPlaythroughTable()[0] = 0xEE;
    GetStageState().changes[0].kind = 1;
    BuildSystemImage(std::span<uint8_t, kSystemImageSize>(image.data(), kSystemImageSize), true);
    EXPECT_EQ(Word16(image, 0), static_cast<uint16_t>(sum + 0x77));
}

TEST_F(ImageBuilderTest, TheSaveFlagsAreLeftUnlessTheFlagAsks) {
    std::vector<uint8_t> system(kSystemImageSize);
    Settings()[364] = 1;
    BuildSystemImage(std::span<uint8_t, kSystemImageSize>(system.data(), kSystemImageSize), false);
    EXPECT_EQ(Settings()[364], 1) << "no map flag: the stage flag stays";
    EXPECT_EQ(Settings()[365], 1);

    std::vector<uint8_t> stage(kStageImageSize, 0xAB);
    Settings()[364] = 0;
    Settings()[365] = 0;
    BuildStageImage(std::span<uint8_t, kStageImageSize>(stage.data(), kStageImageSize), false);
    EXPECT_EQ(Settings()[364], 0);
    EXPECT_EQ(Settings()[365], 1);
    BuildStageImage(std::span<uint8_t, kStageImageSize>(stage.data(), kStageImageSize), true);
    EXPECT_EQ(Settings()[364], 1);
    EXPECT_EQ(stage[72 + 364], 1);
}

TEST_F(ImageBuilderTest, TheStageImageOfASmallKnownState) {
    GetPlaythroughTable()[1791] = 0x66;
    std::vector<uint8_t> image(kStageImageSize, 0xAB);
    BuildStageImage(std::span<uint8_t, kStageImageSize>(image.data(), kStageImageSize), true);
    EXPECT_EQ(Word16(image, 2), 102);
    EXPECT_EQ(Word32(image, 4), 236'968u);
    const uint32_t offsets[] = {64, 1088, 9088, 173'440, 215'680, 217'472};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(Word32(image, 8 + 4 * i), offsets[i]) << i;
    for (std::size_t at = 32; at < 64; ++at) EXPECT_EQ(image[at], 0) << at;
    // Marker 10 at 363, stage flag at 364 and map flag at 365: (10 << 8) + 1 + (1 << 8).
    EXPECT_EQ(Word16(image, 64), (10 << 8) + 1 + (1 << 8));
    EXPECT_EQ(Word32(image, 1088), 0x01020304u);
    EXPECT_EQ(image[215'680 + 1791], 0x66);
    EXPECT_EQ(image[9088], 0) << "no fixed units: the unit block is zero";
    EXPECT_EQ(CheckStageImage(image), kSaveStatusOk);
    EXPECT_TRUE(IsStageVersion(image));

    // The table's last byte sits at an odd position (217,471), the high byte of its word: 0x10 more there moves the
    // main sum by 0x1000.
    const uint16_t sum = Word16(image, 0);
    GetPlaythroughTable()[1791] = 0x76;
    BuildStageImage(std::span<uint8_t, kStageImageSize>(image.data(), kStageImageSize), true);
    EXPECT_EQ(Word16(image, 0), static_cast<uint16_t>(sum + 0x1000));
}

std::vector<uint8_t> SlotFile(const testsupport::TempDir& dir, const char* name) {
    std::ifstream in(dir / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The content kit's slot folders and root files come out of the builders and pass the checks the load makes.
TEST_F(ImageBuilderTest, TheContentKitsSaveFilesPassTheirChecks) {
    testsupport::TempDir mapSlot;
    std::string error;
    ASSERT_TRUE(contentkit::WriteSaveSlot(mapSlot.Path(), kSaveKindMap, error)) << error;
    const std::vector<uint8_t> mapSystem = SlotFile(mapSlot, "SYSTEM.BIN");
    EXPECT_EQ(CheckSystemImage(mapSystem), kSaveStatusOk);
    EXPECT_TRUE(HasMapSave(mapSystem));
    EXPECT_EQ(Word32(mapSystem, 164'928), 0x01020304u) << "built from the live state";
    EXPECT_EQ(CheckDescImage(SlotFile(mapSlot, "DESC.BIN")), kSaveStatusOk);

    testsupport::TempDir stageSlot;
    ASSERT_TRUE(contentkit::WriteSaveSlot(stageSlot.Path(), kSaveKindStage, error)) << error;
    const std::vector<uint8_t> stage = SlotFile(stageSlot, "STAGE.BIN");
    const std::vector<uint8_t> system = SlotFile(stageSlot, "SYSTEM.BIN");
    EXPECT_EQ(CheckStageImage(stage), kSaveStatusOk);
    EXPECT_EQ(stage[72 + 364], 1) << "the stage-save flag";
    EXPECT_EQ(CheckSystemImage(system), kSaveStatusOk);
    EXPECT_FALSE(HasMapSave(system));
    EXPECT_EQ(SlotFile(stageSlot, "DESC.BIN")[4], kSaveKindStage);

    testsupport::TempDir root;
    ASSERT_TRUE(contentkit::WriteSaveRoot(root.Path(), error)) << error;
    const std::vector<uint8_t> keys = SlotFile(root, "KEYS.BIN");
    EXPECT_EQ(keys.size(), kKeysImageSize);
    EXPECT_EQ(CheckKeysImage(keys), kSaveStatusOk);
    const std::vector<uint8_t> bgm = SlotFile(root, "BGMDATA.BIN");
    EXPECT_EQ(CheckBgmDataImage(bgm), kSaveStatusOk);
    EXPECT_TRUE(IsBgmDataVersion(bgm));
}

// The fixed units of the demo set travel in the stage image and come back from its section.
TEST(StageImageUnitsTest, TheFixedUnitsComeBackFromTheStageImage) {
    testsupport::World world;
    GetGameProgress() = GameProgress{};
    RobotData* robot = FindRobotRecord(contentkit::kDemoFixedRobotId);
    ASSERT_NE(robot, nullptr);
    robot->parts[1].kind = 33;
    std::vector<uint8_t> image(kStageImageSize);
    BuildStageImage(std::span<uint8_t, kStageImageSize>(image.data(), kStageImageSize), true);
    EXPECT_EQ(CheckStageImage(image), kSaveStatusOk);
    robot->parts[1].kind = 0;
    LoadStageUnitBlock(std::span<const uint8_t, kStageUnitBlockSize>(image.data() + 9088, kStageUnitBlockSize));
    EXPECT_EQ(FindRobotRecord(contentkit::kDemoFixedRobotId)->parts[1].kind, 33);
    GetGameProgress() = GameProgress{};
    GetSystemProgress() = SystemProgress{};
}

TEST_F(ImageBuilderTest, TheSystemImageCarriesTheFirstEightEnemyPiecesAndTheyComeBack) {
    // Nine pieces: robot 1000 + i at (i, 20 - i), side i, shown for odd i, number 300 + i, colour for even i.
    for (int32_t i = 0; i < 9; ++i) {
        CreateEnemyPiece({1000 + i, i, 20 - i, i, 1, i % 2, static_cast<int16_t>(300 + i),
                          static_cast<uint8_t>(i % 2 == 0), 3});
    }
    std::vector<uint8_t> image(kSystemImageSize, 0);
    BuildSystemImage(std::span<uint8_t, kSystemImageSize>(image.data(), kSystemImageSize), true);

    // The eight 28-byte records sit at 3292 of the map state section (at 889,880).
    const std::size_t records = 889'880 + 3292;
    EXPECT_EQ(Word32(image, records), 1000u);
    EXPECT_EQ(Word32(image, records + 7 * 28), 1007u);
    EXPECT_EQ(Word32(image, records + 7 * 28 + 4), 7u);      // x
    EXPECT_EQ(Word32(image, records + 7 * 28 + 8), 13u);     // y
    EXPECT_EQ(Word32(image, records + 7 * 28 + 20), 1u);     // shown
    EXPECT_EQ(Word16(image, records + 7 * 28 + 24), 307);    // number
    EXPECT_EQ(image[records + 6 * 28 + 26], 1);              // colour of the seventh
    EXPECT_EQ(image[records + 6 * 28 + 27], 3);              // map mode
    EXPECT_EQ(Word32(image, records + 8 * 28), 0u);          // nothing past the eight records

    // Back: the section into the live record, the pieces from it.
    FreeEnemyPieces();
    CopyMapStateRecord(std::span<const uint8_t, kMapStateRecordSize>(image.data() + 889'880, kMapStateRecordSize),
                       GetMapStateRecord());
    LoadEnemyPieces(GetEventViewRecord().savedPieces);
    int32_t count = 0;
    for (const EnemyPiece* piece = GetMapEffectObjectList(); piece != nullptr; piece = piece->next, ++count) {
        EXPECT_EQ(piece->robotId, 1000 + count);
        EXPECT_EQ(piece->x, count);
        EXPECT_EQ(piece->y, 20 - count);
        EXPECT_EQ(piece->shown, count % 2);
        EXPECT_EQ(piece->colourFlag, count % 2 == 0 ? 1 : 0);
    }
    EXPECT_EQ(count, 8);
    FreeEnemyPieces();
}

}  // namespace
