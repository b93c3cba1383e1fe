// The map file: what the content kit writes reads back field for field, and a file whose counts, names or model
// indexes cannot be trusted is refused or held to its limits.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "contentkit/archive_writer.h"
#include "contentkit/le_bytes.h"
#include "contentkit/map_file_writer.h"
#include "map/view/map_file.h"
#include "map/view/map_model_sets.h"
#include "support/data_folder.h"
#include "support/fatal_trap.h"
#include "support/log_capture.h"

namespace {

// The sample map most tests here start from. Each value on the second record differs from its
// neighbours, so a field read from the wrong place shows up. The first record stays plain, as a
// valid use of model 0.
contentkit::MapFileSource TwoModelMap() {
    contentkit::MapFileSource map;
    map.width = 5;
    map.height = 3;
    map.modelNames = {"rock", "river_bed"};
    MapInstanceRecord river = contentkit::MakeMapInstance(1, {1.0f, 2.0f, 3.0f}, {4.0f, 6.0f, 8.0f});
    river.drawGroup = 5;
    river.rotation[1] = 90.0f;
    // Spin axis 2 and channel 5 of texture 3 are switched on, matching the spin speed and the v
    // constant set below.
    river.animFlags = MapSpinFlag(2) | MapTextureChannelFlag(3, 5);
    river.spinSpeed[2] = -2.5f;
    river.textures[3].vConstant = 0.125f;
    map.instances = {contentkit::MakeMapInstance(0, {0, 0, 0}, {2, 2, 2}), river};
    map.lightPosition = {1.0f, -2.0f, 3.5f};
    // 0x1FF does not fit in a byte, so reading it back shows that the file holds colour parts
    // wider than 8 bits.
    map.lightColour = {0x1FF, 128, 64, 255};
    map.gridColour = {10, 20, 30, 40};
    return map;
}

// The size check is an EXPECT because gtest's ASSERT macros need a function returning void; a
// failed write therefore reports the writer's error and the test carries on.
std::vector<uint8_t> MapFileBytes(const contentkit::MapFileSource& map) {
    std::string error;
    std::vector<uint8_t> bytes = contentkit::WriteMapFile(map, error);
    EXPECT_EQ(bytes.size(), kMapFileSize) << error;
    return bytes;
}

TEST(MapFileTest, WrittenFileReadsBack) {
    MapFile file;
    std::string why;
    ASSERT_TRUE(ReadMapFile(MapFileBytes(TwoModelMap()), file, &why)) << why;
    EXPECT_EQ(file.image.width, 5);
    EXPECT_EQ(file.image.height, 3);
    EXPECT_EQ(file.modelNames, (std::vector<std::string>{"rock", "river_bed"}));
    // Checked with ASSERT because the record at index 1 is used next.
    ASSERT_EQ(file.instances.size(), 2u);
    EXPECT_EQ(file.skippedInstances, 0);
    const MapInstanceRecord& river = file.instances[1];
    EXPECT_EQ(river.modelIndex, 1);
    EXPECT_EQ(river.drawGroup, 5);
    // Spin axis 2 is bit 2, or 0x4. The texture bit fits six channels per texture starting at bit
    // 3: 3 + 3 * 6 + 5 = 26.
    EXPECT_EQ(river.animFlags, 0x4u | (1u << 26));
    EXPECT_FLOAT_EQ(river.position[2], 3.0f);
    EXPECT_FLOAT_EQ(river.scale[1], 6.0f);
    EXPECT_FLOAT_EQ(river.rotation[1], 90.0f);
    EXPECT_FLOAT_EQ(river.spinSpeed[2], -2.5f);
    EXPECT_FLOAT_EQ(river.textures[3].vConstant, 0.125f);
    EXPECT_FLOAT_EQ(file.image.lightPosition[1], -2.0f);
    EXPECT_EQ(file.image.lightColour[0], 0x1FF);
    EXPECT_EQ(file.image.gridColour[3], 40);
}

TEST(MapFileTest, FieldsSitAtTheirOffsets) {
    // Hand-placed bytes, not the writer's: the layout the reader assumes is the file's.
    std::vector<uint8_t> bytes(kMapFileSize, 0);
    // Width and height come first, then 32 name slots of 128 bytes from offset 8. That puts the
    // name count at 8 + 32 * 128 = 4104 and the instance count at 4108.
    contentkit::PatchU32(bytes, 0, 24);
    contentkit::PatchU32(bytes, 4, 16);
    // Writes into the second name slot. Only six letters are copied; the zero fill ends the string
    // and leaves the first name empty.
    std::memcpy(bytes.data() + 8 + 128, "second", 6);
    contentkit::PatchU32(bytes, 4104, 2);
    contentkit::PatchU32(bytes, 4108, 1);
    // The first instance record starts here: model index at +0, draw group at +4, animation flags
    // at +12, and the first texture's u scroll speed at +80.
    const std::size_t record = 4112;
    contentkit::PatchU32(bytes, record + 0, 1);
    contentkit::PatchU32(bytes, record + 4, 1);
    // 0x9 is bit 0, the spin about axis 0, plus bit 3, channel 0 of texture 0.
    contentkit::PatchU32(bytes, record + 12, 0x9);
    const float speed = 0.25f;
    std::memcpy(bytes.data() + record + 80, &speed, 4);
    const float lightZ = 7.0f;
    // The z of the light position, whose three floats start at 17428.
    std::memcpy(bytes.data() + 17436, &lightZ, 4);
    contentkit::PatchU32(bytes, 17440 + 8, 33);
    // The second part of the grid colour. Its four 32-bit values start at 17480 and end at 17496,
    // the size of the file.
    contentkit::PatchU32(bytes, 17480 + 4, 200);

    MapFile file;
    ASSERT_TRUE(ReadMapFile(bytes, file));
    EXPECT_EQ(file.image.width, 24);
    EXPECT_EQ(file.image.height, 16);
    EXPECT_EQ(file.modelNames, (std::vector<std::string>{"", "second"}));
    ASSERT_EQ(file.instances.size(), 1u);
    EXPECT_EQ(file.instances[0].modelIndex, 1);
    EXPECT_EQ(file.instances[0].drawGroup, 1);
    EXPECT_EQ(file.instances[0].animFlags, MapSpinFlag(0) | MapTextureChannelFlag(0, 0));
    EXPECT_FLOAT_EQ(file.instances[0].textures[0].uScrollSpeed, 0.25f);
    EXPECT_FLOAT_EQ(file.image.lightPosition[2], 7.0f);
    EXPECT_EQ(file.image.lightColour[2], 33);
    EXPECT_EQ(file.image.gridColour[1], 200);
}

// Each case changes the two-model file; the result is either a refusal or the models and instances kept.
struct MalformedCase {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
    // When false, the counts below are not compared; the test instead expects a reason and empty
    // lists.
    bool accepted;
    std::size_t models;
    std::size_t instances;
    // Records left out because their model index names no model.
    int32_t skipped;
};

// Records are 208 bytes apart with the model index first, so record 1 is patched at 4112 + 208 =
// 4320. The index is unsigned so that 0xFFFFFFFF can stand for -1.
void PatchInstanceModel(std::vector<uint8_t>& bytes, int k, uint32_t index) {
    contentkit::PatchU32(bytes, 4112 + 208 * static_cast<std::size_t>(k), index);
}

TEST(MapFileTest, MalformedFilesAreRefusedOrHeldToTheirLimits) {
    // Counts are clamped, not refused: 40 names become 32, and a negative count becomes 0. With no
    // names left, both records are skipped, since neither index 0 nor 1 is valid. A name must have
    // its zero within its 128 bytes only if the count covers it, so slot 1 is refused and slot 2
    // is ignored. A name of 127 bytes still has its zero in the last byte.
    const MalformedCase cases[] = {
        {"one byte short", [](std::vector<uint8_t>& b) { b.pop_back(); }, false, 0, 0, 0},
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, false, 0, 0, 0},
        {"trailing bytes", [](std::vector<uint8_t>& b) { b.resize(b.size() + 9, 0xEE); }, true, 2, 2, 0},
        {"name count 40", [](std::vector<uint8_t>& b) { contentkit::PatchU32(b, 4104, 40); }, true, 32, 2, 0},
        {"negative name count",
         [](std::vector<uint8_t>& b) { contentkit::PatchU32(b, 4104, 0xFFFFFFFDu); }, true, 0, 0, 2},
        // Records past the two written are zero: model 0, kept.
        {"instance count 65", [](std::vector<uint8_t>& b) { contentkit::PatchU32(b, 4108, 65); }, true, 2, 64, 0},
        {"negative instance count",
         [](std::vector<uint8_t>& b) { contentkit::PatchU32(b, 4108, 0x80000000u); }, true, 2, 0, 0},
        {"model index past the names", [](std::vector<uint8_t>& b) { PatchInstanceModel(b, 1, 2); }, true, 2, 1, 1},
        {"negative model index",
         [](std::vector<uint8_t>& b) { PatchInstanceModel(b, 0, 0xFFFFFFFFu); }, true, 2, 1, 1},
        {"name without its zero",
         [](std::vector<uint8_t>& b) { std::memset(b.data() + 8 + 128, 'n', 128); }, false, 0, 0, 0},
        {"unterminated name past the count",
         [](std::vector<uint8_t>& b) { std::memset(b.data() + 8 + 128 * 2, 'n', 128); }, true, 2, 2, 0},
        {"name of 127 bytes",
         [](std::vector<uint8_t>& b) { std::memset(b.data() + 8, 'n', 127); }, true, 2, 2, 0},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case so that one case's damage does not carry into the next.
        std::vector<uint8_t> bytes = MapFileBytes(TwoModelMap());
        c.change(bytes);
        MapFile file;
        std::string why;
        ASSERT_EQ(ReadMapFile(bytes, file, &why), c.accepted) << why;
        if (!c.accepted) {
            EXPECT_FALSE(why.empty());
            // A refused file leaves no partly read names or instances behind.
            EXPECT_TRUE(file.modelNames.empty() && file.instances.empty());
            continue;
        }
        EXPECT_EQ(file.modelNames.size(), c.models);
        EXPECT_EQ(file.instances.size(), c.instances);
        EXPECT_EQ(file.skippedInstances, c.skipped);
        // The rule behind the skipping: each record kept can index the model names without another
        // check.
        for (const MapInstanceRecord& record : file.instances) {
            EXPECT_GE(record.modelIndex, 0);
            EXPECT_LT(static_cast<std::size_t>(record.modelIndex), file.modelNames.size());
        }
    }
}

TEST(MapFileTest, TheLoaderEndsTheProgramOnARefusedOrMissingFile) {
    testsupport::DataFolder folder;
    // Replaces the archive with one holding only map 1's file, then restarts the file layer so
    // that the next load works from the new archive. The ASSERT leaves only this lambda, not the
    // test.
    const auto writeArchive = [&](const std::vector<uint8_t>& bytes) {
        contentkit::ArchiveWriter archive;
        archive.Add(MapFileName(1), bytes);
        std::string error;
        ASSERT_TRUE(archive.WriteFile(folder.Path() + "/data/mapetc/MapDataNox001Win.cpk", error)) << error;
        testsupport::DataFolder::RestartFileLayer();
    };
    // Static so that the lambdas given to FatalTextOf can use it without a capture.
    static mapview::MapModelSet set;

    // Without a model loader no model loads: each is reported and its instances are kept without a scene; the record
    // naming a model the file lacks is left out and reported.
    contentkit::MapFileSource source = TwoModelMap();
    // Index 9 with only two names: this is the one instance the log reports, and why 2 of the 3
    // records remain.
    source.instances.push_back(contentkit::MakeMapInstance(9, {0, 0, 0}, {1, 1, 1}));
    writeArchive(MapFileBytes(source));
    mapview::ResetMapModelSet(set, 1);
    testsupport::CaptureLog();
    // No value means that the load ended without a fatal error.
    EXPECT_EQ(testsupport::FatalTextOf([] { mapview::LoadMapModels(set, 1); }), std::nullopt);
    const std::string log = testsupport::TakeCapturedErrorLog();
    EXPECT_NE(log.find("MapTop/map001/map001.bin: 1 instance(s)"), std::string::npos) << log;
    EXPECT_NE(log.find("MapTop/map001/rock.dae: the model cannot be loaded"), std::string::npos) << log;
    EXPECT_EQ(set.instanceCount, 2);
    EXPECT_TRUE(set.loaded);
    EXPECT_EQ(set.instances[0].scene, nullptr);
    mapview::ReleaseMapModelSet(set);

    std::vector<uint8_t> shortFile = MapFileBytes(TwoModelMap());
    // 100 bytes end inside the first name slot, so the file is refused for its size.
    shortFile.resize(100);
    writeArchive(shortFile);
    testsupport::CaptureLog();
    EXPECT_EQ(testsupport::FatalTextOf([] { mapview::LoadMapModels(set, 1); }), std::string(kLoadErrorMessage));
    EXPECT_NE(testsupport::TakeCapturedErrorLog().find("shorter than 17496 bytes"), std::string::npos);
    testsupport::CaptureLog();
    // The archive holds no file for map 2, so this is the missing-file case; it ends with the same
    // message as a refused file.
    EXPECT_EQ(testsupport::FatalTextOf([] { mapview::LoadMapModels(set, 2); }), std::string(kLoadErrorMessage));
    const testsupport::CapturedLogs missing = testsupport::TakeCapturedLogs();
    // Both streams are searched together, so the test does not depend on which one names the path.
    EXPECT_NE((missing.output + missing.error).find("MapTop/map002/map002.bin"), std::string::npos);
}

// The map number is padded to three digits in both the folder and the file name: 7 gives 007 and
// 12 gives 012.
TEST(MapFileTest, NamesAndPaths) {
    EXPECT_EQ(MapFileName(7), "MapTop/map007/map007.bin");
    EXPECT_EQ(MapModelPath(12, "ground"), "MapTop/map012/ground.dae");
}

}  // namespace
