// Draw programs given a unit (flag bit 31) or a squad (bit 30): gauges, ranks, movement, portrait, map icon, badge,
// fixed scales and spirit icons show the unit's values, and a missing unit, robot or pilot keeps the no-unit path.
#include "draw2d/skin/program_fixture.h"

#include "app/progress/game_progress.h"
#include "contentkit/master_data_set.h"
#include "draw2d/text/text_style.h"
#include "intermission/pictures/image_record_pool.h"
#include "support/fake_picture_files.h"
#include "support/map_piece_fixture.h"
#include "support/master_data_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace draw2dtest {
namespace {

using skintest::BasicBuilder;
using skintest::Quad;
using skintest::SkinBuilder;

// Draws program parts with a unit (bit 31) or a squad (bit 30) as user data and compares the
// recorded draws with the values put into a TestUnit. Tables of cases run through one bound skin:
// a case sets flags and data on a new DrawParam, clears the recorder, draws, and reads quads by
// colour and digits by slot. The flag decides how the user data pointer is read, so the two must
// be set together. A missing robot, pilot or squad member gives blanks, empty bars or no icon. Map
// pieces and master data are global and released in TearDown.
constexpr uint32_t kTableRed = 0xff0000ffu;  // colour table entry 1 of the basic builder

// Adds two things to the program fixture: readers that sort the recorded quads by colour, and a
// loader of map icon data. A test gives its quads colours of their own, because the colour is what
// tells elements apart in the draw list.
class SkinProgramUnitTest : public SkinProgramTest {
protected:
    // The right edges of the quads of one colour, in draw order.
    std::vector<float> RightEdges(uint32_t color) const {
        std::vector<float> out;
        for (const auto& d : recorder.draws) {
            if (d.vertices.empty() || d.vertices[0].color != color) continue;
            // Starts from a real vertex, not from 0, so quads left of the centre work too: a bar
            // folded onto -0.5 yields -0.5. Taking the maximum makes the result independent of the
            // vertex order.
            float maxX = d.vertices[0].x;
            for (const auto& v : d.vertices) maxX = std::max(maxX, v.x);
            out.push_back(maxX);
        }
        return out;
    }
    int CountColor(uint32_t color) const { return static_cast<int>(RightEdges(color).size()); }
    // The map icons: piece data of small class-0 icons on four 8 x 8 sheets, and robots with their icon rows.
    void LoadIconRobots(const std::vector<std::pair<int32_t, uint16_t>>& robots) {
        std::string error;
        ASSERT_TRUE(testsupport::LoadMapPiecesFrom(data_, testsupport::SmallIconPieces(), error)) << error;
        contentkit::MasterDataSet set;
        for (const auto& [robotId, row] : robots) set.AddRobot(robotId, 0, "Icon robot").mapIconKey = row;
        testsupport::LoadMasterDataInMemory(set);
    }
    void TearDown() override {
        testsupport::ResetMasterData();
        ReleaseMapPieces();
        SkinProgramTest::TearDown();
    }
};

TEST_F(SkinProgramUnitTest, GaugesShowTheUnitsHpAndEn) {
    SkinBuilder b = BasicBuilder();
    const auto [gauges, hpDigits] = GaugeProgram(b);
    const uint16_t empty = b.PartGroup(b.Elements({}));
    // Program 18 with parameter 0: the HP alone.
    const uint16_t one = b.ProgramPart(b.Elements({{16, b.SubPart(0, 0, 20, empty)},
                                                   Quad(b, -0.5f, 0.7f, 0.5f, 0.75f, kBarColor),
                                                   Quad(b, -0.5f, 0.75f, 0.5f, 0.78f, kBarColor),
                                                   {16, b.SubPart(0, 0, 20, empty)},
                                                   {16, b.SubPart(0, 0, 20, empty)},
                                                   {16, b.SubPart(0, 0.8f, 21, hpDigits)}}),
                                       18, 0);
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    TestUnit unit;
    // 400 / 5000 is 0.08: the bar ends at -0.5 + 0.08 = -0.42, and being no more than a tenth of
    // the maximum it turns the digits red. The EN, 150 / 200, ends at 0.25 and keeps its colour.
    unit.robotData.hp = 400;
    unit.robotData.maxHp = 5000;
    unit.robotData.en = 150;
    unit.robotData.maxEn = 200;
    TestUnit noRobot(false, true);
    rask::mt::TagDun emptyTag;
    struct Case {
        const char* name;
        uint32_t flags;
        void* data;
        const char* hp;
        const char* en;
        float hpBar, enBar;
    };
    const Case cases[] = {
        {"unit", programflag::kUnit, &unit.unit, "_400", "150", -0.42f, 0.25f},
        {"squad", programflag::kTag, &unit.tag, "_400", "150", -0.42f, 0.25f},
        {"unit without robot", programflag::kUnit, &noRobot.unit, "____", "___", -0.5f, -0.5f},
        {"squad without unit", programflag::kTag, &emptyTag, "____", "___", -0.5f, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawParam param;
        param.flags = c.flags;
        param.userData = c.data;
        recorder.Clear();
        skin->DrawProgramRow(gauges, &param);
        EXPECT_EQ(Slots(4, 0.5f), c.hp);
        EXPECT_EQ(Slots(3, 0.6f), c.en);
        for (const DrawnDigit& d : Digits(0.5f)) EXPECT_EQ(d.color, kTableRed);  // a tenth of the maximum or less
        for (const DrawnDigit& d : Digits(0.6f)) EXPECT_NE(d.color, kTableRed);
        const std::vector<float> bars = RightEdges(kBarColor);
        ASSERT_EQ(bars.size(), 4u);
        EXPECT_NEAR(bars[0], c.hpBar, 1e-5);
        EXPECT_NEAR(bars[1], c.hpBar, 1e-5);
        EXPECT_NEAR(bars[2], c.enBar, 1e-5);
        EXPECT_EQ(param.flags, c.flags);
        EXPECT_EQ(param.userData, c.data);
        recorder.Clear();
        skin->DrawProgramRow(one, &param);
        EXPECT_EQ(Slots(4, 0.8f), c.hp);
        for (const DrawnDigit& d : Digits(0.8f)) EXPECT_EQ(d.color, kTableRed);
        EXPECT_NEAR(RightEdges(kBarColor)[0], c.hpBar, 1e-5);
    }
}

// The gauges program puts the HP into the user data for its number element. If the unit bit stayed
// set, the program drawing that element would follow the number 400 as a pointer, so the bit has
// to be off during that draw and back on afterwards.
TEST_F(SkinProgramUnitTest, TheHpHandedToTheNumberElementIsNoUnit) {
    // Element 8 of the gauges is a map-icon program: it must read the HP as a plain word, not as a unit.
    SkinBuilder b = BasicBuilder();
    const uint16_t empty = b.PartGroup(b.Elements({}));
    const uint16_t icon = b.ProgramPart(b.Elements({Quad(b, -0.1f, -0.1f, 0.1f, 0.1f, 0xff0000b0u)}), 19, 0);
    std::vector<std::array<int, 2>> elements;
    for (int k = 0; k < 8; ++k) elements.push_back({16, b.SubPart(0, 0, 20, empty)});
    elements.push_back({16, b.SubPart(0, 0, 21, icon)});
    const uint16_t gauges = b.ProgramPart(b.Elements(elements), 12, 0);
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    TestUnit unit;
    unit.robotData.hp = 400;
    unit.robotData.maxHp = 500;
    // The HP 400 doubles as a robot id here. The icon at column 7 starts at texel 7 * 512 = 3584,
    // a value that appears when the HP was read as a number.
    LoadIconRobots({{400, 7}});  // row 7: cell column 7, u 3584
    DrawParam param;
    param.flags = programflag::kUnit;
    param.userData = &unit.unit;
    recorder.Clear();
    skin->DrawProgramRow(gauges, &param);
    // Map icons are gathered and sent out on a flush; without it the recorder may not hold them
    // yet.
    draw2d::FlushDraws();
    const auto iconDraws = std::count_if(recorder.draws.begin(), recorder.draws.end(), [](const auto& d) {
        return d.vertices.size() == 4 && d.vertices[0].u == 3584.0f;
    });
    EXPECT_EQ(iconDraws, 1);
    EXPECT_EQ(param.flags, programflag::kUnit);
}

TEST_F(SkinProgramUnitTest, TerrainRanksCombinePilotAndRobot) {
    const std::u32string codes = U"SABCD-";
    LoadRankTexts(codes);
    SkinBuilder b = BasicBuilder();
    b.colors[0] = 0xffffffffu;
    std::vector<std::array<int, 2>> slots;
    for (int i = 0; i < 4; ++i) {
        contentkit::SkinTextParams text;
        text.x = 0.1f * i;
        slots.push_back({14, b.Text(text)});
    }
    const auto run = b.Elements(slots);
    // One part per parameter over the same slots, so the part number equals the parameter: 0
    // combines, 1 is the pilot, 2 the robot, and 3 shows rank 0 throughout.
    for (uint16_t parameter = 0; parameter < 4; ++parameter) b.ProgramPart(run, 13, parameter);
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    // Rank 0 is S and 5 the bar. The mean of two ranks is rounded up: (1 + 2) / 2 gives 2, B; (4 +
    // 1) / 2 gives 3, C; 0 and 0 stay 0. Slot by slot that reads BSC-.
    const std::array<uint8_t, 4> pilotRanks = {1, 0, 4, 5}, robotRanks = {2, 0, 1, 5};
    TestUnit both, pilotOnly(false, true), neither(false, false);
    // pilotOnly gets pilot ranks alone, so parameter 0 must show them as they are, not averaged
    // with a zero: 4 stays D, where a mean with 0 would be 2, B.
    for (TestUnit* u : {&both, &pilotOnly}) std::copy(pilotRanks.begin(), pilotRanks.end(), u->pilotData.terrainRanks);
    std::copy(robotRanks.begin(), robotRanks.end(), both.robotData.terrainRanks);
    struct Case {
        int part;
        uint32_t flags;
        void* data;
        const char32_t* shown;
    };
    const Case cases[] = {
        {0, programflag::kUnit, &both.unit, U"BSC-"},       // rounded-up means; 5 and 5 stay 5
        {0, programflag::kTag, &both.tag, U"BSC-"},
        {1, programflag::kUnit, &both.unit, U"ASD-"},       // the pilot's
        {2, programflag::kUnit, &both.unit, U"BSA-"},       // the robot's
        {3, programflag::kUnit, &both.unit, U"SSSS"},       // all 0
        {0, programflag::kUnit, &pilotOnly.unit, U"ASD-"},  // the one that exists
        {0, programflag::kUnit, &neither.unit, U"SSSS"},
        {0, 0, nullptr, U"----"},                           // no user data: the bar at half alpha
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "part " << c.part << " flags " << c.flags);
        DrawParam param;
        param.flags = drawflag::kNoOutline | c.flags;
        param.userData = c.data;
        recorder.Clear();
        skin->DrawProgramRow(c.part, &param);
        const auto glyphs = texttest::DrawnGlyphs(recorder, codes);
        EXPECT_EQ(texttest::DrawnText(glyphs), c.shown);
        // Rank 5 at half the alpha of the others.
        if (glyphs.size() == 4 && glyphs[3].code == U'-' && glyphs[0].code != U'-') {
            // Compared where the last slot is the bar and the first is a letter. In SSSS and ----
            // the slots share one alpha, so there is no half to find.
            EXPECT_NEAR(static_cast<double>(glyphs[3].color >> 24), static_cast<double>(glyphs[0].color >> 24) / 2,
                        1.0);
        }
    }
    DestroyFontManager();
}

// The program takes its data in three forms: a unit, a squad, or bytes whose first two are the
// range and the capability bits. Element 0 is a frame, element 1 the number, and elements 2 to 4
// the icons for air, ground and water.
TEST_F(SkinProgramUnitTest, MovementOfAUnitOrASquad) {
    const std::u32string codes = U"0123456789-?+";
    texttest::LoadFakeAtlas(codes);
    SkinBuilder b = BasicBuilder();
    const uint16_t frame = b.PartGroup(b.Elements({Quad(b, 0, -0.5f, 0.01f, -0.49f, 0xff0000f0u)}));
    // Four consecutive groups: the variants 0..3 of an icon, told apart by their colour.
    const uint16_t icons = b.PartGroup(b.Elements({Quad(b, 0, 0, 0.01f, 0.01f, 0xff0000a0u)}));
    for (uint32_t v = 1; v < 4; ++v) b.PartGroup(b.Elements({Quad(b, 0, 0, 0.01f, 0.01f, 0xff0000a0u + v)}));
    contentkit::SkinNumberParams number;
    number.digits = 2;
    const uint16_t slot = b.Number(number);
    std::vector<std::array<int, 2>> elements = {{16, b.SubPart(0, 0, 20, frame)}, {16, b.SubPart(0, 0.3f, 15, slot)}};
    for (int k = 1; k <= 3; ++k) elements.push_back({16, b.SubPart(0.1f * k, 0, 20, icons)});
    const uint16_t movement = b.ProgramPart(b.Elements(elements), 15, 0);
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    struct Case {
        const char* name;
        uint32_t flags;
        uint8_t moves;
        uint8_t caps;       // air 1, ground 2, water 4
        uint64_t typeBits;  // definition flag bits 0-4
        bool squadUnit;     // false: the squad is empty
        const char32_t* number;
        const char* icons;  // the variant each of icons 1..3 shows
    };
    const std::array<uint8_t, 3> bytes = {3, 0x2, 0};
    // Icon k shows variant k when the unit has that capability and variant 0 when it lacks it: 0x3
    // is air and ground, so 120; 0x5 is air and water, so 103. In a special form the lacking ones
    // are left out, as in 1_3. Dashes and question marks go with 000.
    const Case cases[] = {
        {"unit", programflag::kUnit, 7, 0x3, 0, true, U"7", "120"},
        {"unit, special form 81", programflag::kUnit, 7, 0x1, 0x11, true, U"7", "1__"},
        {"squad, range capped at 20", programflag::kTag, 25, 0x5, 0, true, U"20", "103"},
        {"squad, special form 82", programflag::kTag, 5, 0x5, 0x15, true, U"5", "1_3"},
        {"empty squad", programflag::kTag, 5, 0x5, 0, false, U"--", "000"},
        {"question marks", programflag::kUnit | drawflag::kQuestionMarks, 7, 0x3, 0, true, U"??", "000"},
        {"bytes", 0, 0, 0, 0, true, U"3", "020"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestUnit unit;
        unit.robotData.movement = c.moves;
        unit.robotData.movementCaps = c.caps;
        unit.robotDefinition.flags = c.typeBits;
        rask::mt::TagDun emptyTag;
        DrawParam param;
        param.flags = c.flags;
        // The pointer type must follow the flag, because the program casts the user data according
        // to it; with neither bit set it reads the bytes.
        param.userData = (c.flags & programflag::kUnit) != 0 ? static_cast<void*>(&unit.unit)
                         : (c.flags & programflag::kTag) != 0 ? static_cast<void*>(c.squadUnit ? &unit.tag : &emptyTag)
                                                               : const_cast<uint8_t*>(bytes.data());
        recorder.Clear();
        skin->DrawProgramRow(movement, &param);
        EXPECT_EQ(texttest::DrawnText(texttest::DrawnGlyphs(recorder, codes)), c.number);
        std::string shown = "___";
        for (const auto& d : recorder.draws) {
            if (d.fragmentProgram != 0 || d.vertices.empty()) continue;
            const uint32_t color = d.vertices[0].color;
            const long k = std::lround(d.vertices[0].x / 0.1f);
            if (color >= 0xff0000a0u && color <= 0xff0000a3u && k >= 1 && k <= 3) {
                shown[static_cast<std::size_t>(k - 1)] = static_cast<char>('0' + (color - 0xff0000a0u));
            }
        }
        EXPECT_EQ(shown, c.icons);
        EXPECT_EQ(CountColor(0xff0000f0u), 1);
        EXPECT_EQ(param.flags, c.flags);
    }
    DestroyFontManager();
}

// The program measures element 1 without drawing it, scales the pilot's face to its width, and
// draws element 2 afterwards. The picture arrives between two frames, so a case draws twice.
TEST_F(SkinProgramUnitTest, PortraitOfTheUnitsPilot) {
    SkinBuilder b = BasicBuilder();
    const uint16_t empty = b.PartGroup(b.Elements({}));
    const uint16_t bounds = b.PartGroup(b.Elements({Quad(b, -0.5f, -0.25f, 0, 0.25f, 0xff0000b0u)}));
    const uint16_t portrait = b.ProgramPart(b.Elements({{16, b.SubPart(0, 0, 20, empty)},
                                                        {16, b.SubPart(0.1f, 0.2f, 20, bounds)},
                                                        Quad(b, 0, 0, 0.1f, 0.1f, 0xff0000b2u)}),
                                            16, 0);
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    TestUnit unit, noPilot(true, false);
    unit.pilotDefinition.pilotId = 1234;
    struct Case {
        const char* name;
        uint32_t flags;
        void* data;
        uint16_t alpha, brightness;
        int32_t pilotId;  // -1: no portrait
        float shownAlpha, shownBrightness;
    };
    // An alpha or brightness of 128 with its flag bit becomes 128 / 255. A brightness of 300 under
    // bit 0x20 is held at 1. Bit 29 together with an alpha of 128 gives 0. Without a unit or squad
    // bit the word is the pilot id, and -1 means no pilot.
    const Case cases[] = {
        {"unit", programflag::kUnit, &unit.unit, 256, 256, 1234, 1.0f, 1.0f},
        {"squad", programflag::kTag, &unit.tag, 256, 256, 1234, 1.0f, 1.0f},
        {"alpha", programflag::kUnit | drawflag::kAlpha, &unit.unit, 128, 256, 1234, 128 / 255.0f, 1.0f},
        {"alpha and bit 29", programflag::kUnit | programflag::kBit29 | drawflag::kAlpha, &unit.unit, 128, 256, 1234,
         0.0f, 1.0f},
        {"bright", programflag::kUnit | 0x20, &unit.unit, 256, 300, 1234, 1.0f, 1.0f},
        {"dim", programflag::kUnit | drawflag::kBrightness, &unit.unit, 256, 128, 1234, 1.0f, 128 / 255.0f},
        {"unit without pilot", programflag::kUnit, &noPilot.unit, 256, 256, -1, 0, 0},
        {"pilot id in the word", 0, WordData(77), 256, 256, 77, 1.0f, 1.0f},
        {"no pilot id", 0, WordData(-1), 256, 256, -1, 0, 0},
        {"no user data", 0, nullptr, 256, 256, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pilots have no picture in the sets: the default face (240 x 280, no DIF) is drawn.
        testsupport::FakePictureFiles files;
        files.Put("data\\StatusImage\\FF00.cpk", "ID00000.DDS", contentkit::WriteDdsRgba8(8, 8, {}));
        DrawParam param;
        param.x = 0.05f;
        param.flags = c.flags;
        param.userData = c.data;
        param.alpha = c.alpha;
        param.brightness = c.brightness;
        skin->DrawProgramRow(portrait, &param);  // the first frame asks for the picture
        UpdateImagePools();
        recorder.Clear();
        skin->DrawProgramRow(portrait, &param);
        EXPECT_EQ(CountColor(0xff0000b0u), 0);  // the bounds element is only measured
        if (c.pilotId == -1) {
            EXPECT_TRUE(files.started.empty());
            EXPECT_EQ(recorder.draws.size(), 1u);  // element 2
            continue;
        }
        EXPECT_EQ(files.started, std::vector<std::string>{"data\\StatusImage\\FF00.cpk|ID00000.DDS"});
        ASSERT_EQ(recorder.draws.size(), 2u);  // the face, then element 2
        const auto& face = recorder.draws[0].vertices;
        ASSERT_EQ(face.size(), 4u);
        // The top-left of the bounds at the sub-part and the DrawParam's offset; 0.5 wide is 480 pixels, scale 2,
        // so the face is 480 x 560 pixels of the 1920 x 1080 screen, in normalised coordinates.
        const float x = (0.1f + 0.05f - 0.5f) * 960.0f + 960.0f;
        // x is -0.35 * 960 + 960 = 624 and y is -0.05 * 540 + 540 = 513. The face is 480 wide and
        // 560 tall although the bounds are 0.5 * 540 = 270 tall, so the width alone sets the
        // scale.
        const float y = (0.2f - 0.25f) * 540.0f + 540.0f;
        EXPECT_NEAR(face[0].x, (x - 960.0f) / 960.0f, 1e-3);
        EXPECT_NEAR(face[0].y, (y - 540.0f) / 540.0f, 1e-3);
        EXPECT_NEAR(face[3].x, (x + 480.0f - 960.0f) / 960.0f, 1e-3);
        EXPECT_NEAR(face[3].y, (y + 560.0f - 540.0f) / 540.0f, 1e-3);
        const uint32_t colour = face[0].color;
        EXPECT_EQ(colour >> 24, static_cast<uint32_t>(c.shownAlpha * 255.0f));
        EXPECT_EQ(colour & 0xFFu, static_cast<uint32_t>(c.shownBrightness * 255.0f));
    }
}

// The element is measured for a place and a height, and the icon of the unit's robot is drawn
// there. The lookup goes from the unit to its robot id, from the id to the icon row, and from the
// row to a cell of the sheet.
TEST_F(SkinProgramUnitTest, MapIconOfTheUnitsRobot) {
    SkinBuilder b = BasicBuilder();
    const uint16_t icon = b.ProgramPart(b.Elements({Quad(b, -0.5f, -0.2f, 0.5f, 0.2f, 0xff0000b0u)}), 19, 1);
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    // Robots 4321 and 9 with small icons on rows 3 and 9 (cell columns 3 and 1 of the first sheet).
    LoadIconRobots({{4321, 3}, {9, 9}});
    TestUnit unit, noRobot(false, true);
    unit.robotDefinition.robotId = 4321;
    struct Case {
        const char* name;
        uint32_t flags;
        void* data;
        float u;  // the frame's left texel; -1: no icon
        uint32_t color;
    };
    // Cells are 512 texels wide: column 3 starts at 1536, and row 9 wraps to column 1 at 512. Bit
    // 28 selects frame 1, 128 texels further on, at 1664.
    const Case cases[] = {
        {"unit", programflag::kUnit, &unit.unit, 1536, 0xffffffffu},
        {"squad, bit 28: frame 1", programflag::kTag | programflag::kBit28, &unit.tag, 1664, 0xffffffffu},
        {"bit 29, alpha", programflag::kUnit | programflag::kBit29 | drawflag::kAlpha, &unit.unit, 1536,
         0x7fffffffu},
        {"unit without robot", programflag::kUnit, &noRobot.unit, -1, 0},
        {"robot id in the word", 0, WordData(9), 512, 0xffffffffu},
        {"no robot id", 0, WordData(-1), -1, 0},
        {"no user data", 0, nullptr, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawParam param;
        param.x = 0.1f;
        param.alpha = 128;
        param.flags = c.flags;
        param.userData = c.data;
        recorder.Clear();
        // Clears the bound texture, so that the sheet found at the end was bound by this draw and
        // not by the previous case.
        SetTexture2D(nullptr, 0);
        skin->DrawProgramRow(icon, &param);
        draw2d::FlushDraws();
        // The element itself is only measured: what is drawn is the icon.
        if (c.u < 0) {
            EXPECT_TRUE(recorder.draws.empty());
            continue;
        }
        ASSERT_EQ(recorder.draws.size(), 1u);
        const std::vector<Vertex2D>& v = recorder.draws[0].vertices;
        ASSERT_EQ(v.size(), 4u);
        // Centred on the element, standing on its bottom edge, as tall as it is; bit 29 leaves out the class scale
        // (class 0 scales by 1 and offsets nothing, so the place is the same).
        const float centre = (-0.5f + 0.1f) * 960.0f + 480.0f + 960.0f;
        // In pixels, the centre is -0.4 * 960 + 480 + 960 = 1056 and the height 216, so the icon
        // spans x 948 to 1164 and y 432 to 648.
        const float height = 0.4f * 540.0f;
        EXPECT_NEAR(v[0].x, centre - height / 2, 1e-2);
        EXPECT_NEAR(v[3].x, centre + height / 2, 1e-2);
        EXPECT_NEAR(v[0].y, 0.2f * 540.0f + 540.0f - height, 1e-2);
        EXPECT_NEAR(v[3].y, 0.2f * 540.0f + 540.0f, 1e-2);
        EXPECT_FLOAT_EQ(v[0].u, c.u);
        EXPECT_EQ(v[0].color, c.color);
        EXPECT_EQ(GetGLib()->boundGroup, GetMapIconSheet(2));  // the marked style: parameter 1
    }
}

// The squad's kind chooses one of three classes, drawn at y 0, 0.1 and 0.2, and its side chooses
// the digit colour. The program lends its own number, flags and colour to the digit program and
// has to put the caller's values back.
TEST_F(SkinProgramUnitTest, BadgeOfASquadByKindAndSide) {
    SkinBuilder b = BasicBuilder();
    const uint16_t digits = DigitProgram(b, DigitGroup(b), 2);
    std::vector<std::array<int, 2>> classes;
    for (int k = 0; k < 3; ++k) classes.push_back({16, b.SubPart(0, 0.1f * k, 21, digits)});
    const uint16_t badge = b.ProgramPart(b.Elements(classes), 21, 0);
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    struct Case {
        const char* name;
        uint32_t flags;
        uint8_t kind, number, side;
        int32_t word;
        const char* shown;  // the program sub-parts of classes 0, 1, 2
        uint32_t color;     // 0: the digits' own
    };
    // Classes 0 and 2 show the number plus one: 0 as 01, 4 as 05. Class 1 shows 4 as 04. In a
    // plain word the high half is the class and the low half is one more than class 1 shows: (1 <<
    // 16) | 7 gives 06 in class 1. Kinds 4 and 5 show dashes in the place of class 2.
    const Case cases[] = {
        {"player squad", programflag::kTag, 0, 4, 0, 0, "__|__|05", 0},
        {"kind 2: class 1 shows the number", programflag::kTag, 2, 4, 0, 0, "__|04|__", 0},
        {"kind 3: class 0, side group 1", programflag::kTag, 3, 0, 12, 0, "01|__|__", 0xff4040c0u},
        {"kind 4: class 3 dashes, side group 2", programflag::kTag, 4, 0, 4, 0, "__|__|--", 0xff00c0ffu},
        {"the unit's squad, side group 3", programflag::kUnit, 5, 1, 8, 0, "__|__|--", 0xff00ff00u},
        {"plain word", programflag::kBit28, 0, 0, 0, (1 << 16) | 7, "__|06|__", 0},
        {"nothing", 0, 0, 0, 0, 7, "__|__|--", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestUnit unit;
        unit.tag.State().kind = c.kind;
        unit.tag.State().number = c.number;
        unit.tag.State().side = c.side;
        DrawParam param;
        param.flags = c.flags;
        param.userData = (c.flags & programflag::kUnit) != 0  ? static_cast<void*>(&unit.unit)
                         : (c.flags & programflag::kTag) != 0 ? static_cast<void*>(&unit.tag)
                                                              : WordData(c.word);
        const DrawParam before = param;
        recorder.Clear();
        skin->DrawProgramRow(badge, &param);
        EXPECT_EQ(Slots(2, 0) + "|" + Slots(2, 0.1f) + "|" + Slots(2, 0.2f), c.shown);
        for (float y : {0.0f, 0.1f, 0.2f}) {
            for (const DrawnDigit& d : Digits(y)) {
                if (c.color != 0) {
                    EXPECT_EQ(d.color, c.color);
                } else {
                    EXPECT_EQ(d.color & 0xffffff00u, 0xff000000u);
                }
            }
        }
        EXPECT_EQ(param.flags, before.flags);
        EXPECT_EQ(param.userData, before.userData);
        EXPECT_EQ(param.colorOverride, before.colorOverride);
    }
}

// The first two bars compare the maximum HP and EN with fixed ends of 10000 and 400. The four
// others show the current values: a squad's against the same fixed ends, plain values against
// their own maximum. A bar runs from -0.5 to 0.5, so its right edge is the ratio minus 0.5.
TEST_F(SkinProgramUnitTest, FixedScalesOfASquadsFirstUnit) {
    SkinBuilder b = BasicBuilder();
    const uint16_t empty = b.PartGroup(b.Elements({}));
    const uint16_t absolute = b.PartGroup(b.Elements({Quad(b, -0.5f, 0, 0.5f, 0.05f, 0xff00ff01u),
                                                      Quad(b, -0.5f, 0.1f, 0.5f, 0.15f, 0xff00ff01u)}));
    std::vector<std::array<int, 2>> bars;
    for (int k = 0; k < 4; ++k) bars.push_back(Quad(b, -0.5f, 0.3f + 0.1f * k, 0.5f, 0.35f + 0.1f * k, 0xff00ff02u));
    const uint16_t relative = b.PartGroup(b.Elements(bars));
    const uint16_t scales = b.ProgramPart(b.Elements({{16, b.SubPart(0, 0, 20, empty)},
                                                      {16, b.SubPart(0, 0, 20, absolute)},
                                                      {16, b.SubPart(0, 0, 20, empty)},
                                                      {16, b.SubPart(0, 0, 20, relative)}}),
                                          25, 0);
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    TestUnit unit, noRobot(false, true);
    unit.robotData.hp = 2500;
    unit.robotData.maxHp = 5000;
    unit.robotData.en = 100;
    unit.robotData.maxEn = 200;
    std::array<int32_t, 4> values = {1000, 8000, 50, 100};
    // Without a squad the user data points to a pointer to the four values, one step more than the
    // gauges take, so the case passes &record and both variables must live through the draws.
    int32_t* record = values.data();
    struct Case {
        const char* name;
        uint32_t flags;
        void* data;
        std::array<float, 2> absolute;  // right edges
        std::array<float, 4> relative;
    };
    // For the plain values the edges are 8000 / 10000 - 0.5 = 0.3 and 100 / 400 - 0.5 = -0.25,
    // then 1000 / 8000 - 0.5 = -0.375 and 50 / 100 - 0.5 = 0. Bit 31 comes with a squad pointer
    // here, unlike in the other tests.
    const Case cases[] = {
        // Maximum HP 5000 of 10000 and maximum EN 200 of 400; HP 2500 of 10000 and EN 100 of 400.
        {"squad", programflag::kTag, &unit.tag, {0, 0}, {-0.25f, -0.25f, -0.25f, -0.25f}},
        {"bit 31 reads a squad too", programflag::kUnit, &unit.tag, {0, 0}, {-0.25f, -0.25f, -0.25f, -0.25f}},
        {"no robot", programflag::kTag, &noRobot.tag, {-0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f, -0.5f}},
        {"values", 0, &record, {0.3f, -0.25f}, {-0.375f, -0.375f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawParam param;
        param.flags = c.flags;
        param.userData = c.data;
        recorder.Clear();
        skin->DrawProgramRow(scales, &param);
        const std::vector<float> a = RightEdges(0xff00ff01u), r = RightEdges(0xff00ff02u);
        ASSERT_EQ(a.size(), 2u);
        ASSERT_EQ(r.size(), 4u);
        for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(a[i], c.absolute[i], 1e-5) << i;
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(r[i], c.relative[i], 1e-5) << i;
    }
}

// Sixteen image sub-parts stand 0.05 apart, and the program picks the colour of an icon by moving
// on from the first text record: offset 0 is inactive, 1 active, 2 active for side group 1. The
// lit effects come from the crew's flags, and the list of effects to show depends on a game flag.
TEST_F(SkinProgramUnitTest, SpiritIconsOfTheCrew) {
    SkinBuilder b = BasicBuilder();
    const uint16_t empty = b.PartGroup(b.Elements({}));
    uint16_t firstText = 0;
    for (uint32_t k = 0; k < 5; ++k) {
        contentkit::SkinTextParams text;
        // The texts must be consecutive, since an icon colour is found as an offset from
        // firstText.
        text.color = 0xff0000c0u + k;  // the icon colour of offset k
        const uint16_t t = b.Text(text);
        if (k == 0) firstText = t;
    }
    const uint16_t p = b.PointC(0, 0, 0, 0);
    b.PointC(0.01f, 0.01f, 1, 1);
    const uint16_t image = b.Image(7, p, 2, contentkit::SkinImageParams{});
    std::vector<std::array<int, 2>> elements = {{16, b.SubPart(0, 0, 20, empty)}, {16, b.SubPart(0, 0, 14, firstText)}};
    for (int i = 0; i < 16; ++i) elements.push_back({16, b.SubPart(0.05f * i, 0, 7, image)});
    const auto run = b.Elements(elements);
    const uint16_t onMap = b.ProgramPart(run, 32, 0);
    const uint16_t compared = b.ProgramPart(run, 32, 2);
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    TestUnit unit;
    // The recorded word is the crew flags the spirit plan cached in the unit's group record.
    RobotGroupRecord group{};
    // The unit holds a bare pointer to this local record; it is taken back at the end, because
    // group is declared after unit and is destroyed first.
    unit.unit.group = &group;
    // Effects 1, 13 and 16 (bits 0, 12 and 15); effect 13 stands at position 14 and effect 16 at 15 of the lists.
    unit.pilotData.activeSpiritFlags = 0x1u | 0x1000u | 0x8000u;
    struct Case {
        const char* name;
        int part;
        uint32_t flags;
        void* data;
        uint8_t side;
        bool sideFlag;  // bit `side` of the first game-flag word: list B
        uint32_t recorded;
        const char* offsets;
    };
    // In the compared case the active word has effects 1, 13 and 16 and the recorded word 2 and
    // 13. Effects 1 and 2 differ and give 1, effect 13 is in both and gives 2, and effect 16 has
    // no place in list A.
    const Case cases[] = {
        {"list A, side group 0", onMap, programflag::kUnit, &unit.unit, 0, false, 0, "100000000000001"},
        {"list B", onMap, programflag::kUnit, &unit.unit, 0, true, 0, "1000000000000011"},
        {"squad on side group 1", onMap, programflag::kTag, &unit.tag, 12, false, 0, "200000000000002"},
        {"no unit", onMap, 0, nullptr, 0, false, 0, "000000000000000"},
        // Effects 1 and 16 active, 2 recorded: 1 where they differ, 2 where both hold it; list A only.
        {"compared", compared, programflag::kUnit, &unit.unit, 0, true, 0x2u | 0x1000u, "110000000000002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit.tag.State().side = c.side;
        // The flag is global and is cleared at the end of the pass; left set, it would switch the
        // next case on the same side to list B.
        if (c.sideFlag) GameFlagSet(c.side);
        group.cachedCrewSpiritFlags = c.recorded;
        DrawParam param;
        param.flags = c.flags;
        param.userData = c.data;
        recorder.Clear();
        skin->DrawProgramRow(c.part, &param);
        // Ordered by place, so the string does not depend on the draw order. A place with no icon
        // adds nothing, which is why list A and list B results differ in length.
        std::map<long, char> byPosition;
        for (const auto& d : recorder.draws) {
            if (d.fragmentProgram == 0 || d.vertices.empty()) continue;
            float minX = d.vertices[0].x;
            for (const auto& v : d.vertices) minX = std::min(minX, v.x);
            byPosition[std::lround(minX / 0.05f)] = static_cast<char>('0' + (d.vertices[0].color - 0xff0000c0u));
        }
        std::string shown;
        for (const auto& [position, offset] : byPosition) shown += offset;
        EXPECT_EQ(shown, c.offsets);
        EXPECT_EQ(param.flags, c.flags);
        GameFlagClear(c.side);
    }
    unit.unit.group = nullptr;
}

}  // namespace
}  // namespace draw2dtest
