// The map icons: the piece data read from its archive (a short entry is fatal), where an icon row's frames lie on
// its sheet, and 2D icons as the 2D layer receives them: the sheet bound, the texels, the size and the alignment.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/fatal_error.h"
#include "contentkit/dds_writer.h"
#include "contentkit/lz_writer.h"
#include "contentkit/map_piece_writer.h"
#include "contentkit/master_data_set.h"
#include "draw2d/draw2d_fixture.h"
#include "map/map_icons.h"
#include "map/pieces/map_icon_draw.h"
#include "map/pieces/map_piece_data.h"
#include "map/squad_battle_words.h"
#include "support/fatal_trap.h"
#include "support/log_capture.h"
#include "support/map_piece_fixture.h"
#include "support/master_data_fixture.h"
#include "support/recording_context_2d.h"

namespace {

constexpr int32_t kSmallRow = 300;  // sheet 2, 300 mod 256 = 44: cell column 4, cell row 5
constexpr int32_t kLargeRow = 301;  // cell column 5, cell row 5
constexpr int32_t kClassRow = 5;    // size class 4, offset (10, -6)
constexpr int32_t kRobotOfSmallRow = 42;
constexpr int32_t kRobotWithoutRecord = 43;

MapPieceData IconFixture() {
    MapPieceData data;
    data.pieceCount = 3;
    for (MapIconRecord& record : data.records) record = contentkit::MakeMapIconRecord(false, 0);
    data.records[kLargeRow] = contentkit::MakeMapIconRecord(true, 0);
    data.records[kClassRow] = contentkit::MakeMapIconRecord(false, 4, 10, -6);
    return data;
}

class MapIconTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        WritePieceArchive(contentkit::WriteMapPieceData(IconFixture()));
        LoadMapPieces();
        contentkit::MasterDataSet set;
        set.AddRobot(kRobotOfSmallRow, 0, "Icon robot").mapIconKey = kSmallRow;
        // The event layer's id table: the robot's id at its last index (924), the rest empty.
        set.eventPilotIndex.assign(925, -1);
        set.eventPilotIndex[924] = kRobotOfSmallRow;
        testsupport::LoadMasterDataInMemory(set);
        recorder.Clear();
    }
    void TearDown() override {
        testsupport::ResetMasterData();
        ReleaseMapPieces();  // no sheet left to be read from this case's folder once it is gone
        Draw2DTest::TearDown();
    }
    // The piece archive with these piece data bytes and four 8 x 8 sheets.
    void WritePieceArchive(std::vector<uint8_t> pieceData) {
        std::string error;
        ASSERT_TRUE(testsupport::WriteMapPieceArchive(data_, std::move(pieceData), error)) << error;
    }
    std::vector<testsupport::RecordedDraw2D> Drawn() {
        draw2d::FlushDraws();
        return recorder.draws;
    }
    testsupport::RecordingGraphicsContext2D recorder;
};

TEST(MapIconLayoutTest, FramesLieInTheRowsCellOfItsSheet) {
    EXPECT_EQ(SplitIconRow(300).sheet, 1);
    EXPECT_EQ(SplitIconRow(300).rowInSheet, 44);
    EXPECT_EQ(SplitIconRow(255).sheet, 0);
    EXPECT_EQ(SplitIconRow(256).rowInSheet, 0);
    struct Case {
        int32_t rowInSheet, frame;
        bool large;
        int32_t u, v, width;
        bool mirrored;
    } const cases[] = {
        {44, 0, false, 2048, 640, 128, false},  // cell column 4, cell row 5
        {44, 3, false, 2432, 640, 128, false},  // small: the fourth frame, never mirrored
        {44, 1, true, 2048, 640, 256, true},    // large: frames 0 and 1 the first image, 1 mirrored
        {44, 2, true, 2304, 640, 256, false},
        {44, 3, true, 2304, 640, 256, true},    // u offset 256, mirrored
        {255, 0, false, 3584, 3968, 128, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.rowInSheet << " frame " << c.frame << " large " << c.large);
        const IconFrameRect rect = GetIconFrameRect(c.rowInSheet, c.frame, c.large);
        EXPECT_EQ(rect.u, c.u);
        EXPECT_EQ(rect.v, c.v);
        EXPECT_EQ(rect.width, c.width);
        EXPECT_EQ(rect.height, 128);
        EXPECT_EQ(rect.mirrored, c.mirrored);
    }
    EXPECT_FLOAT_EQ(IconSizeClassScale(0), 1.0f);
    EXPECT_FLOAT_EQ(IconSizeClassScale(10), 1.5f);
}

TEST(MapIconLayoutTest, RankCharacterClasses) {
    const struct {
        char code;
        int32_t cls;
    } cases[] = {{')', 5}, {'6', 5}, {'*', 0}, {'-', 0}, {'.', 4}, {'/', 1}, {'1', 1}, {'2', 0}, {'4', 3}, {'5', 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(MapRankCharToClass(c.code), c.cls) << c.code;
        EXPECT_EQ(IsLowRankChar(c.code), c.cls <= 1) << c.code;
    }
}

TEST(MapPieceDataTest, ExactlyTheRecordBytesAreTakenAndShorterDataIsRefused) {
    MapPieceData source = IconFixture();
    source.pieceCount = 77;
    source.records[511] = contentkit::MakeMapIconRecord(true, 10, -3, 9);
    source.records[511].spriteOffsetH = 12.5f;
    std::vector<uint8_t> bytes = contentkit::WriteMapPieceData(source);
    ASSERT_EQ(bytes.size(), 10304u);
    // By hand: the piece count at 32, record 511's size class at 64 + 511 x 20 + 6.
    EXPECT_EQ(bytes[32], 77);
    EXPECT_EQ(bytes[64 + 511 * 20 + 6], 10);

    MapPieceData read;
    bytes.push_back(0xEE);  // a byte past the records is not read
    ASSERT_TRUE(ReadMapPieceData(bytes, read));
    EXPECT_EQ(read.pieceCount, 77);
    EXPECT_EQ(read.records[511].large, 1);
    EXPECT_EQ(read.records[511].offsetX, -3);
    EXPECT_EQ(read.records[511].offsetY, 9);
    EXPECT_FLOAT_EQ(read.records[511].spriteOffsetH, 12.5f);
    EXPECT_FLOAT_EQ(read.records[511].spriteOffsetV, 25.0f);

    std::string why;
    bytes.resize(10303);
    EXPECT_FALSE(ReadMapPieceData(bytes, read, &why));
    EXPECT_NE(why.find("10303"), std::string::npos) << why;
    EXPECT_FALSE(ReadMapPieceData({}, read));
}

TEST_F(MapIconTest, LoadingKeepsTheRecordsAndTheFourSheets) {
    EXPECT_EQ(GetMapPieceData().pieceCount, 3);
    ASSERT_NE(GetMapIconRecord(kLargeRow), nullptr);
    EXPECT_EQ(GetMapIconRecord(kLargeRow)->large, 1);
    EXPECT_EQ(GetMapIconRecord(-1), nullptr);
    EXPECT_EQ(GetMapIconRecord(512), nullptr);
    for (int32_t sheet = 0; sheet < kMapIconSheets; ++sheet) {
        ASSERT_NE(GetMapIconSheet(sheet), nullptr);
        EXPECT_EQ(GetTextureWidth(GetMapIconSheet(sheet), 0), 8) << "sheet " << sheet;
    }
    EXPECT_EQ(GetMapIconSheet(4), nullptr);
}

TEST_F(MapIconTest, ShortPieceDataEndsTheProgramWithTheLoadMessage) {
    std::vector<uint8_t> bytes = contentkit::WriteMapPieceData(IconFixture());
    bytes.resize(kMapPieceDataSize - 1);
    WritePieceArchive(bytes);
    const std::optional<std::string> fatal = testsupport::FatalTextOf([] { LoadMapPieces(); });
    ASSERT_TRUE(fatal.has_value());
    EXPECT_EQ(*fatal, kLoadErrorMessage);
}

// A sheet is a texture only once something draws from it (or asks for it): loading leaves all four packed, a plain
// icon of row 300 makes sheet 2 alone, and the texture holds the sheet's texels (the fixture's 8 x 8 plain sheet has
// frames of one texel, every one the disc body's grey).
TEST_F(MapIconTest, ASheetBecomesItsTextureWhenFirstDrawnFrom) {
    for (int32_t sheet = 0; sheet < kMapIconSheets; ++sheet) EXPECT_FALSE(IsMapIconSheetMade(sheet)) << sheet;
    DrawMapIconRow(kSmallRow, 500, 400, 0, 0, kIconAlignBottomCentre, 128, 1, 0, 0xFFFFFFFFu);
    ASSERT_EQ(Drawn().size(), 1u);
    EXPECT_FALSE(IsMapIconSheetMade(0));
    EXPECT_TRUE(IsMapIconSheetMade(1));
    EXPECT_FALSE(IsMapIconSheetMade(2));
    EXPECT_FALSE(IsMapIconSheetMade(3));
    EXPECT_EQ(GetGLib()->boundGroup, GetMapIconSheet(1));
    EXPECT_FALSE(IsMapIconSheetMade(4));

    const std::vector<draw2dtest::Pixel> texels = draw2dtest::ReadTexture(GetMapIconSheet(1)->textures[0]);
    ASSERT_EQ(texels.size(), 64u);
    for (const draw2dtest::Pixel& texel : texels) EXPECT_EQ(texel, (draw2dtest::Pixel{160, 160, 160, 255}));
    // A second load forgets the made texture and holds the sheets packed again.
    LoadMapPieces();
    EXPECT_FALSE(IsMapIconSheetMade(1));
}

// A sheet of the game's size (4096 x 4096, 64 MiB unpacked) is decoded on a thread of its own, never held whole: the
// frames until the cells asked for are cut draw none of its icons. Then each icon drawn is made a texture of its own
// cell (512 x 128 texels, the frame's texels counted from the cell's corner), at most four new ones a frame, and the
// sheet's stream is given back once the icons in use are made. Each cell of this sheet holds its own colour (red =
// cell column x 16, green = cell row x 4), so the texture shows which cell it was cut from, and blue runs along each
// texel row and down each column, so that each texel shows where in the cell it came from.
TEST_F(MapIconTest, AGameSizeSheetIsUnpackedAsideAndEachIconMadeFromItsCellAFewAFrame) {
    constexpr uint32_t kSide = 4096;
    std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4);
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            uint8_t* texel = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
            texel[0] = static_cast<uint8_t>(x / 512 * 16);
            texel[1] = static_cast<uint8_t>(y / 128 * 4);
            texel[2] = static_cast<uint8_t>(x * 3 + y * 5);
            texel[3] = 255;
        }
    }
    // The texels of cell n as the sheet holds them, row by row.
    const auto cellOf = [&rgba](int32_t n) {
        std::vector<draw2dtest::Pixel> texels;
        for (size_t y = 0; y < 128; ++y) {
            for (size_t x = 0; x < 512; ++x) {
                const size_t at = ((static_cast<size_t>(n / 8) * 128 + y) * kSide + static_cast<size_t>(n % 8) * 512 + x) * 4;
                texels.push_back({rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]});
            }
        }
        return texels;
    };
    const std::vector<draw2dtest::Pixel> cell14 = cellOf(14);
    const std::vector<draw2dtest::Pixel> cell15 = cellOf(15);
    contentkit::ArchiveWriter archive;
    archive.AddWithIndex(0, kMapPieceDataEntry, contentkit::WriteMapPieceData(IconFixture()));
    archive.AddWithIndex(1, "ID1.DDS", contentkit::PackLz(contentkit::WriteDdsRgba8(kSide, kSide, rgba)));
    rgba = {};
    const std::vector<uint8_t> small = contentkit::WriteDdsRgba8(8, 8, std::vector<uint8_t>(8 * 8 * 4, 160));
    for (int32_t sheet = 2; sheet <= kMapIconSheets; ++sheet) {
        archive.AddWithIndex(sheet, "ID" + std::to_string(sheet) + ".DDS", contentkit::PackLz(small));
    }
    std::string error;
    ASSERT_TRUE(archive.WriteFile(data_.Dir() / "DATA/MAPETC/PieceNox001Win.cpk", error)) << error;
    testsupport::DataFolder::RestartFileLayer();
    LoadMapPieces();

    // Rows 9 to 14 of the first sheet (or to `last`): cell row 1, cell columns 1 to 6.
    const auto drawFrame = [this](int32_t last = 14) {
        recorder.Clear();
        BeginFrame2D();
        for (int32_t row = 9; row <= last; ++row) {
            DrawMapIconRow(row, 500, 400, 0, 0, kIconAlignTopLeft, 128, 1, 0, 0xFFFFFFFFu);
        }
        return Drawn();
    };
    EXPECT_TRUE(drawFrame().empty()) << "the first frame only starts the unpack";
    // The pass cuts the cells asked for by the time it reaches their row. Mostly the frame has asked for all six by
    // then, and the icons come four in the first frame and two in the next; on a busy machine the pass can go by the
    // row before the frame asked for all of them, and a later pass cuts the rest. Either way no frame makes more
    // than four.
    std::vector<testsupport::RecordedDraw2D> draws;
    std::vector<size_t> newInFrame;  // of the frames that made any
    for (int frame = 0; frame < 5000 && draws.size() < 6; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const size_t before = draws.size();
        draws = drawFrame();
        ASSERT_GE(draws.size(), before);
        if (draws.size() > before) newInFrame.push_back(draws.size() - before);
    }
    ASSERT_EQ(draws.size(), 6u);
    for (const size_t made : newInFrame) EXPECT_LE(made, 4u) << "four new icons a frame at most";
    if (newInFrame.front() < 4) {
        std::printf("the first pass went by the cells' row before all six were asked for: %zu of them came first\n",
                    newInFrame.front());
    } else {
        EXPECT_EQ(newInFrame, (std::vector<size_t>{4, 2})) << "four new icons a frame";
    }
    EXPECT_TRUE(IsMapIconSheetMade(0));
    EXPECT_FALSE(IsMapIconSheetMade(1));
    // The last drawn, row 14: frame 0 of cell column 6 in its cell's own texture.
    EXPECT_EQ(testsupport::IconBoxOf(draws[5].vertices), (testsupport::IconBox{500, 400, 628, 528, 0, 0, 128, 128}));
    EXPECT_EQ(GetGLib()->boundTextureIndex, 14);
    TextureGroup* sheet = GetGLib()->boundGroup;
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(GetTextureWidth(sheet, 14), 512);
    EXPECT_EQ(GetTextureHeight(sheet, 14), 128);
    EXPECT_EQ(sheet->textures[15], nullptr) << "an icon never drawn is never made";
    const std::vector<draw2dtest::Pixel> texels = draw2dtest::ReadTexture(sheet->textures[14]);
    ASSERT_EQ(texels.size(), 512u * 128u);
    EXPECT_EQ(texels.front(), (draw2dtest::Pixel{96, 4, 128, 255})) << "texel (3072, 128): blue (9216 + 640) mod 256";
    EXPECT_TRUE(texels == cell14) << "every texel of the cell";

    // The sheet's stream is kept while new icons may still come, and given back once two seconds of frames (120) have
    // asked for none; the icons made are drawn on without it.
    for (int frame = 0; frame < 60; ++frame) drawFrame();
    EXPECT_TRUE(IsMapIconSheetImageHeld(0));
    for (int frame = 0; frame < 70; ++frame) ASSERT_EQ(drawFrame().size(), 6u);
    EXPECT_FALSE(IsMapIconSheetImageHeld(0));
    // An icon drawn first after that, row 15 (cell column 7), has the sheet unpacked again aside: the six made ones
    // are drawn meanwhile, and row 15 is then cut from its own cell.
    ASSERT_EQ(drawFrame(15).size(), 6u);
    for (int frame = 0; frame < 5000 && draws.size() != 7; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        draws = drawFrame(15);
        ASSERT_GE(draws.size(), 6u);
    }
    ASSERT_EQ(draws.size(), 7u);
    EXPECT_EQ(GetGLib()->boundTextureIndex, 15);
    EXPECT_EQ(GetGLib()->boundGroup, sheet) << "the same group, the made icons kept";
    const std::vector<draw2dtest::Pixel> again = draw2dtest::ReadTexture(sheet->textures[15]);
    EXPECT_TRUE(again == cell15);
    EXPECT_EQ(draw2dtest::ReadTexture(sheet->textures[14]), texels);
    ReleaseMapPieces();
}

// Sheets are packed DDS images: what unpacks is the image; a stream that does not unpack whole, or that would unpack
// to more than a 4096 x 4096 RGBA8 image, is refused.
TEST(MapPieceSheetTest, ASheetUnpacksToItsImageAndMalformedOrOversizedStreamsAreRefused) {
    const std::vector<uint8_t> image = contentkit::WriteDdsRgba8(8, 8, std::vector<uint8_t>(8 * 8 * 4, 77));
    const std::vector<uint8_t> packed = contentkit::PackLz(image);
    SheetImage out;
    ASSERT_EQ(UnpackSheet(packed, out), UnpackStatus::kOk);
    EXPECT_EQ(std::vector<uint8_t>(out.View().begin(), out.View().end()), image);
    // The same image unpacking a larger sheet, then the small one again: each time exactly its image.
    const std::vector<uint8_t> larger = contentkit::WriteDdsRgba8(16, 16, std::vector<uint8_t>(16 * 16 * 4, 5));
    ASSERT_EQ(UnpackSheet(contentkit::PackLz(larger), out), UnpackStatus::kOk);
    EXPECT_EQ(std::vector<uint8_t>(out.View().begin(), out.View().end()), larger);
    ASSERT_EQ(UnpackSheet(packed, out), UnpackStatus::kOk);
    EXPECT_EQ(std::vector<uint8_t>(out.View().begin(), out.View().end()), image);

    const std::vector<uint8_t> cut(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2));
    EXPECT_EQ(UnpackSheet(cut, out), UnpackStatus::kTruncated);
    EXPECT_NE(UnpackSheet(image, out), UnpackStatus::kOk) << "an image stored unpacked";

    // A header announcing one byte more than the largest sheet: refused before anything is allocated.
    std::vector<uint8_t> oversized;
    contentkit::PutVarint(oversized, kMaxSheetImageBytes + 1);
    contentkit::PutVarint(oversized, 9u << 1);
    contentkit::PutVarint(oversized, 0);
    oversized.push_back(0x11);
    EXPECT_EQ(UnpackSheet(oversized, out), UnpackStatus::kTooLarge);

    // The check at start-up gives the same answers without unpacking.
    EXPECT_EQ(CheckSheet(packed), UnpackStatus::kOk);
    EXPECT_EQ(CheckSheet(cut), UnpackStatus::kTruncated);
    EXPECT_NE(CheckSheet(image), UnpackStatus::kOk) << "an image stored unpacked";
    EXPECT_EQ(CheckSheet(oversized), UnpackStatus::kTooLarge);
}

// A damaged sheet is found at start-up, not at its first use: the load ends the program with the load message and
// names the entry and the fault on standard error.
TEST_F(MapIconTest, ADamagedSheetIsNamedAndRefusedAtLoad) {
    const std::vector<uint8_t> whole = contentkit::WriteMapPieceSheet(8, true);
    std::vector<uint8_t> before;  // a 4-byte stream whose only match reaches 2 bytes before its one literal
    contentkit::PutVarint(before, 4);
    contentkit::PutVarint(before, 0);
    contentkit::PutVarint(before, 0);
    before.insert(before.end(), {0x11, 'a', 0x33});
    const struct {
        const char* what;
        std::vector<uint8_t> sheet3;
        const char* logged;
    } cases[] = {
        {"cut short", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)),
         "entry 3: icon sheet is not a whole packed stream (unpack status 3)"},
        {"a match before the start", before, "entry 3: icon sheet is not a whole packed stream (unpack status 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        contentkit::ArchiveWriter archive;
        archive.AddWithIndex(0, kMapPieceDataEntry, contentkit::WriteMapPieceData(IconFixture()));
        archive.AddWithIndex(1, "ID1.DDS", contentkit::WriteMapPieceSheet(8, false));
        archive.AddWithIndex(2, "ID2.DDS", contentkit::WriteMapPieceSheet(8, false));
        archive.AddWithIndex(3, "ID3.DDS", c.sheet3);
        archive.AddWithIndex(4, "ID4.DDS", whole);
        std::string error;
        ASSERT_TRUE(archive.WriteFile(data_.Dir() / "DATA/MAPETC/PieceNox001Win.cpk", error)) << error;
        testsupport::DataFolder::RestartFileLayer();
        testsupport::CaptureLog();
        const std::optional<std::string> fatal = testsupport::FatalTextOf([] { LoadMapPieces(); });
        const std::string logged = testsupport::TakeCapturedErrorLog();
        ASSERT_TRUE(fatal.has_value());
        EXPECT_EQ(*fatal, kLoadErrorMessage);
        EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
    }
}

TEST_F(MapIconTest, ASheetStoredUnpackedEndsTheProgramWithTheLoadMessage) {
    contentkit::ArchiveWriter plain;
    plain.AddWithIndex(0, kMapPieceDataEntry, contentkit::WriteMapPieceData(IconFixture()));
    for (int32_t sheet = 1; sheet <= kMapIconSheets; ++sheet) {
        plain.AddWithIndex(sheet, "ID" + std::to_string(sheet) + ".DDS",
                           contentkit::WriteDdsRgba8(8, 8, std::vector<uint8_t>(8 * 8 * 4, 160)));
    }
    std::string error;
    ASSERT_TRUE(plain.WriteFile(data_.Dir() / "DATA/MAPETC/PieceNox001Win.cpk", error)) << error;
    testsupport::DataFolder::RestartFileLayer();
    const std::optional<std::string> fatal = testsupport::FatalTextOf([] { LoadMapPieces(); });
    ASSERT_TRUE(fatal.has_value());
    EXPECT_EQ(*fatal, kLoadErrorMessage);
}

TEST_F(MapIconTest, RowThreeHundredIsCutFromTheSecondSheetOrTheFourthWhenMarked) {
    for (const int32_t marked : {0, 1}) {
        SCOPED_TRACE(marked);
        recorder.Clear();
        DrawMapIconRow(kSmallRow, 500, 400, 0.25f, 0, kIconAlignBottomCentre, 128, 1, marked, 0x80402010u);
        EXPECT_EQ(GetGLib()->boundGroup, GetMapIconSheet(marked != 0 ? 3 : 1));
        const std::vector<testsupport::RecordedDraw2D> draws = Drawn();
        ASSERT_EQ(draws.size(), 1u);
        const std::vector<Vertex2D>& v = draws[0].vertices;
        ASSERT_EQ(v.size(), 4u);
        EXPECT_EQ(draws[0].topology, kTopologyTriangleStrip);
        // Scale 128: texel size; the bottom centre at (500, 400).
        EXPECT_FLOAT_EQ(v[0].x, 436);
        EXPECT_FLOAT_EQ(v[0].y, 272);
        EXPECT_FLOAT_EQ(v[3].x, 564);
        EXPECT_FLOAT_EQ(v[3].y, 400);
        EXPECT_FLOAT_EQ(v[0].u, 2048);
        EXPECT_FLOAT_EQ(v[0].v, 640);
        EXPECT_FLOAT_EQ(v[3].u, 2176);
        EXPECT_FLOAT_EQ(v[3].v, 768);
        EXPECT_EQ(v[0].color, 0x80402010u);
    }
}

TEST_F(MapIconTest, ALargeIconsFourthFrameIsTheSecondImageMirrored) {
    DrawMapIconRow(kLargeRow, 500, 400, 0, 3, kIconAlignTopLeft, 64, 1, 0, 0xFFFFFFFFu);
    const std::vector<testsupport::RecordedDraw2D> draws = Drawn();
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<Vertex2D>& v = draws[0].vertices;
    // Half size: 128 x 64 from the top-left; cell column 5 starts at 2560, the second image at 2816.
    EXPECT_FLOAT_EQ(v[0].x, 500);
    EXPECT_FLOAT_EQ(v[3].x, 628);
    EXPECT_FLOAT_EQ(v[3].y, 464);
    EXPECT_FLOAT_EQ(v[0].u, 3072);  // mirrored: the left edge shows the image's right edge
    EXPECT_FLOAT_EQ(v[1].u, 2816);
    EXPECT_FLOAT_EQ(v[2].u, 3072);
    EXPECT_FLOAT_EQ(v[3].u, 2816);
}

TEST_F(MapIconTest, SizeClassOffsetsAndAlignments) {
    // Scale 64 and class 4: s = 0.5 x 1.2 = 0.6, so a 76.8-texel icon; the offset (10, -6) x 0.6 moves the point
    // to (106, 196.4). Without the class scale: 64 texels at (100, 200).
    struct Case {
        int32_t alignment, noClassScale;
        float left, top, size;
    } const cases[] = {
        {kIconAlignBottomCentre, 0, 106 - 38.4f, 196.4f - 76.8f, 76.8f},
        {kIconAlignCentre, 0, 106 - 38.4f, 196.4f - 38.4f, 76.8f},
        {kIconAlignTopLeft, 0, 106, 196.4f, 76.8f},
        {kIconAlignBottomCentre, 1, 68, 136, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << c.alignment << " no class scale " << c.noClassScale);
        recorder.Clear();
        DrawMapIconRow(kClassRow, 100, 200, 0, 0, c.alignment, 64, c.noClassScale, 0, 0xFFFFFFFFu);
        const std::vector<testsupport::RecordedDraw2D> draws = Drawn();
        ASSERT_EQ(draws.size(), 1u);
        const std::vector<Vertex2D>& v = draws[0].vertices;
        EXPECT_NEAR(v[0].x, c.left, 1e-3);
        EXPECT_NEAR(v[0].y, c.top, 1e-3);
        EXPECT_NEAR(v[3].x - v[0].x, c.size, 1e-3);
        EXPECT_NEAR(v[3].y - v[0].y, c.size, 1e-3);
    }
}

TEST_F(MapIconTest, RowsOutsideTheTableAndRobotsWithoutARecordDrawNothing) {
    DrawMapIconRow(-1, 0, 0, 0, 0, 0, 128, 0, 0, 0xFFFFFFFFu);
    DrawMapIconRow(512, 0, 0, 0, 0, 0, 128, 0, 0, 0xFFFFFFFFu);
    DrawMapIconRow(0x7FFF, 0, 0, 0, 0, 0, 128, 0, 0, 0xFFFFFFFFu);
    DrawUnitMapIcon(kRobotWithoutRecord, 0, 0, 0, 0, 0, 128, 0, 0, 0xFFFFFFFFu);
    DrawTableUnitMapIcon(925, 0, 0, 0, 0, 0, 128, 0, 0, 0xFFFFFFFFu);
    DrawTableUnitMapIcon(3, 0, 0, 0, 0, 0, 128, 0, 0, 0xFFFFFFFFu);  // an empty table entry
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(MapIconTest, RobotsAndTableEntriesDrawTheirRobotsIconRow) {
    DrawUnitMapIcon(kRobotOfSmallRow, 500, 400, 0, 1, kIconAlignBottomCentre, 128, 1, 0, 0xFFFFFFFFu);
    DrawTableUnitMapIcon(924, 500, 400, 0, 2, kIconAlignBottomCentre, 128, 1, 0, 0xFFFFFFFFu);
    // The squads' icon at a point: frame 0 in the marked style.
    DrawUnitIconAt(kRobotOfSmallRow, 500, 400, 0, kIconAlignBottomCentre, 128, 1, 0xFFFFFFFFu);
    EXPECT_EQ(GetGLib()->boundGroup, GetMapIconSheet(3));
    const std::vector<testsupport::RecordedDraw2D> draws = Drawn();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].u, 2048 + 128);
    EXPECT_FLOAT_EQ(draws[1].vertices[0].u, 2048 + 256);
    EXPECT_FLOAT_EQ(draws[2].vertices[0].u, 2048);
}

}  // namespace
