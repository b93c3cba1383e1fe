// The pilot-transfer confirmation drawn through its layout's pane callbacks on a recording skin: the numbers read back
// through a fake glyph atlas (their colour tells the palette entry), the program sub-parts through a probe program
// that notes the data, flags, alpha and palette each is drawn with.
#include "unitdev/lists/transfer_confirm_panes.h"

#include "data/providers/sys_text.h"
#include "contentkit/text_block_writer.h"
#include "data/records/master_rows.h"
#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"
#include "data/pilot_names.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "support/recording_context_2d.h"
#include "support/scene_texts.h"
#include "support/skin_probe.h"
#include "support/skin_source_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

const std::u32string kConfirmCodes = U"0123456789-abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ";

// Program tags: pictures 20..23 (values); pane kind-21 sub-parts 0 (value), 1 (4 ranks), 2 (the 5-byte chip),
// 3 (4 ranks), 4 (movement byte), 5 and 6 (the 16-byte HP/EN block); image sub-parts 0..8 as 100..108; the chip's
// key glyph 30. Palette 1 is red and 4 blue.
constexpr char kConfirmSkin[] = R"(
design 1920 1080
color 0 FFFFFFFF
color 1 FF0000FF
color 4 0000FFFF
font 24 24 32 32 28 32 24 32
text LINE 0 0 font=0 "" "" "" ""
number NUM 0 0 font=0 digits=4
program K0 id=36 param=0
end
program K1 id=36 param=1025
end
program K2 id=36 param=1282
end
program K3 id=36 param=1027
end
program K4 id=36 param=260
end
program K5 id=36 param=4101
end
program K6 id=36 param=4102
end
program PIC0 id=36 param=20
end
program PIC1 id=36 param=21
end
program PIC2 id=36 param=22
end
program PIC3 id=36 param=23
end
program KEY id=36 param=30
end
program I0 id=36 param=100
end
program I1 id=36 param=101
end
program I2 id=36 param=102
end
program I3 id=36 param=103
end
program I4 id=36 param=104
end
program I5 id=36 param=105
end
program I6 id=36 param=106
end
program I7 id=36 param=107
end
program I8 id=36 param=108
end
group IMG0
  sub 0 0 program I0
end
group IMG1
  sub 0 0 program I1
end
group IMG2
  sub 0 0 program I2
end
group IMG3
  sub 0 0 program I3
end
group IMG4
  sub 0 0 program I4
end
group IMG5
  sub 0 0 program I5
end
group IMG6
  sub 0 0 program I6
end
group IMG7
  sub 0 0 program I7
end
group IMG8
  sub 0 0 program I8
end
group PICTURES
  sub 0 -0.9 text LINE
  sub 0 -0.8 text LINE
  sub 0 0 program PIC0
  sub 0 0 program PIC1
  sub 0 0 program PIC2
  sub 0 0 program PIC3
end
group PANE
  sub 0 -0.9 text LINE
  sub 0 0 group IMG0
  sub 0 0 group IMG1
  sub 0 0 group IMG2
  sub 0 0 group IMG3
  sub 0 0 group IMG4
  sub 0 0 group IMG5
  sub 0 0 group IMG6
  sub 0 0 group IMG7
  sub 0 0 group IMG8
  sub 0 0 program K0
  sub 0 0 program K1
  sub 0 0 program K2
  sub 0 0 program K3
  sub 0 0 program K4
  sub 0 0 program K5
  sub 0 0 program K6
  sub 0 -0.8 number NUM
  sub 0 -0.7 number NUM
  sub 0 -0.6 number NUM
  sub 0 -0.5 number NUM
  sub 0 -0.4 number NUM
  sub 0 -0.3 number NUM
  sub 0 -0.2 number NUM
  sub 0 -0.1 number NUM
  sub 0 0 number NUM
  sub 0 0.1 number NUM
  sub 0 0.2 number NUM
  sub 0 0.3 number NUM
  sub 0 0.4 number NUM
end
group CHIP
  sub 0 0 program KEY
end
named KZFK_Jikko_Noseka_Kakuninn
  sub 0 0 group PICTURES callback=1
  sub 0 0 group PANE callback=2
  sub 0 0 group PANE callback=3
  sub 0 0 group CHIP callback=4
end
named PICTURES_ONLY
  sub 0 0 group PICTURES callback=1
end
named PANE_0
  sub 0 0 group PANE callback=2
end
named PANE_1
  sub 0 0 group PANE callback=3
end
named CHIP_ONLY
  sub 0 0 group CHIP callback=4
end
named CHIP_ON_A_PROGRAM
  sub 0 0 program KEY callback=4
end
)";

constexpr uint32_t kBase = 0x30000000u, kOverlay = 0x20000000u, kColourPass = 0x400000u | 0x400u;

// The palette entry a glyph's colour shows: 0 white, 1 red, 4 blue; -1 otherwise.
int PaletteOf(uint32_t colour) {
    const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    if (r > 0xC0 && g > 0xC0 && b > 0xC0) return 0;
    if (r > 0xC0 && g < 0x40 && b < 0x40) return 1;
    if (b > 0xC0 && r < 0x40 && g < 0x40) return 4;
    return -1;
}

// One line of drawn glyphs: its text, the palette of its first glyph and its alpha.
struct DrawnLine {
    std::u32string text;
    int palette = -1;
    uint32_t alpha = 0;
};

// A hand-made pilot and robot: the pane reads their ids and the pilot's name record.
struct Seat {
    PilotDefinition pilotDefinition{};
    PilotData pilotData{};
    PilotNameRecord name{};
    PilotObject pilot{};
    RobotDefinition robotDefinition{};
    RobotData robotData{};
    RobotObject robot{};

    Seat(const char* pilotName, int32_t pilotId, int32_t robotId) {
        name.texts[0] = pilotName;
        pilotData.nameRecord = &name;
        pilotDefinition.pilotId = pilotId;
        pilot = {&pilotDefinition, &pilotData};
        robotDefinition.robotId = robotId;
        robot = {&robotDefinition, &robotData, nullptr};
    }
};

class TransferConfirmDrawTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kConfirmCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        const std::vector<contentkit::TextBlockEntry> texts = {{"BTKW_DISPNAME_NOPILOT", {"nobody"}, {}},
                                                               {"BTKW_DISPNAME_NOROBOT", {"ROBOT"}, {}}};
        testsupport::SetSystemTexts(texts);
        std::string error;
        ASSERT_TRUE(testsupport::UseSkinSource(kConfirmSkin, error)) << error;
        records_[0] = Filled(&first_, 100);
        records_[1] = Filled(&second_, 200);
    }
    void TearDown() override {
        InitSkinManager();
        GetSkinManager()->Unload();
        GetMainSysTextDictionary().Clear(true);
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }

    // A record of the seat with values counted up from `base` (numbers 0..3, the pilot stats and the combat stats
    // all differ from the other record's).
    static UnitStatSnapshot Filled(Seat* seat, int32_t base) {
        UnitStatSnapshot r;
        r.pilot = seat != nullptr ? &seat->pilot : nullptr;
        r.robot = seat != nullptr ? &seat->robot : nullptr;
        r.killCount = base + 50;
        r.movement = 5;
        r.hp = base + 1;
        r.maxHp = base + 2;
        r.en = base + 3;
        r.maxEn = base + 4;
        r.level = base + 10;
        r.will = base + 11;
        r.sp = base + 12;
        for (int i = 0; i < 6; ++i) r.pilotStats[i] = base + 20 + i;
        for (int i = 0; i < 3; ++i) r.combatStats[i] = base + 30 + i;
        for (int t = 0; t < 4; ++t) r.pilotRanks[t] = r.mixedRanks[t] = r.robotRanks[t] = 1;
        return r;
    }

    // Draws the named layout with the record pair; the lines of glyphs from top to bottom.
    std::vector<DrawnLine> Draw(const char* layout) {
        recorder_.Clear();
        probe_.draws.clear();
        DrawParam param;
        InitDrawParam(param);
        param.flags = drawflag::kNoOutline;
        param.userData = records_;
        GetSystemSkin()->DrawPartByName(layout, &param, PilotTransferConfirmParts());
        EXPECT_EQ(param.userData, records_) << "the screen's data is left as it was";
        std::map<int32_t, DrawnLine> byRow;
        for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(recorder_, kConfirmCodes)) {
            DrawnLine& line = byRow[static_cast<int32_t>(g.y * 1000.0f)];
            if (line.text.empty()) {
                line.palette = PaletteOf(g.color);
                line.alpha = g.color >> 24;
            }
            line.text += g.code;
        }
        std::vector<DrawnLine> lines;
        for (auto& [row, line] : byRow) lines.push_back(line);
        return lines;
    }

    Seat first_{"hero", static_cast<int32_t>(0x8010001Au), 0x0110001A};
    Seat second_{"rival", static_cast<int32_t>(0x8020001Au), 0x0120001A};
    UnitStatSnapshot records_[2];
    testsupport::RecordingGraphicsContext2D recorder_;
    testsupport::SkinProbe probe_;
};

// Numbers 4 to 9 of a pane are its pilot stats coloured against the other side's; the other numbers keep the
// layout's colour whatever the other side holds.
TEST_F(TransferConfirmDrawTest, PilotStatNumbersTakeTheComparisonColours) {
    const int32_t own[6] = {120, 130, 140, 150, 160, 170};
    const int32_t other[6] = {130, 130, 100, 150, 200, 0};
    for (int i = 0; i < 6; ++i) {
        records_[0].pilotStats[i] = own[i];
        records_[1].pilotStats[i] = other[i];
    }
    struct Case {
        const char* layout;
        int palettes[6];
    };
    for (const Case& c : {Case{"PANE_0", {1, 0, 4, 0, 1, 4}}, Case{"PANE_1", {4, 0, 1, 0, 4, 1}}}) {
        SCOPED_TRACE(c.layout);
        const std::vector<DrawnLine> lines = Draw(c.layout);
        ASSERT_EQ(lines.size(), 14u) << "the name and thirteen numbers";
        EXPECT_EQ(lines[0].text, c.layout == std::string("PANE_0") ? U"hero" : U"rival");
        for (int n = 0; n < 13; ++n) {
            const DrawnLine& line = lines[static_cast<std::size_t>(n + 1)];
            const int want = n >= 4 && n <= 9 ? c.palettes[n - 4] : 0;
            EXPECT_EQ(line.palette, want) << "number " << n << " " << std::string(line.text.begin(), line.text.end());
        }
        EXPECT_EQ(lines[5].text, c.layout == std::string("PANE_0") ? U"120" : U"130");
    }
}

// The combined-rank chip against the other side: a base pass, the equal terrains, the lower ones in colour 4 and the
// higher ones in colour 1; the flags of the passes do not reach the later sub-parts.
TEST_F(TransferConfirmDrawTest, TheCombinedRankChipIsDrawnInFourPassesWithTheTerrainMasks) {
    const uint8_t own[4] = {1, 2, 3, 4};
    for (int t = 0; t < 4; ++t) {
        records_[0].mixedRanks[t] = own[t];
        records_[1].mixedRanks[t] = 2;
    }
    Draw("PANE_0");
    const std::vector<testsupport::ProbeDraw> chips = probe_.Of(2);
    ASSERT_EQ(chips.size(), 4u);
    const uint8_t masks[4] = {0x00, 0x02, 0x01, 0x0C};
    for (std::size_t pass = 0; pass < 4; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(chips[pass].bytes, (std::vector<uint8_t>{1, 2, 3, 4, masks[pass]}));
    }
    EXPECT_EQ(chips[0].flags & (kBase | kColourPass), kBase);
    EXPECT_EQ(chips[1].flags & (kBase | kColourPass), kOverlay);
    EXPECT_EQ(chips[2].flags & (kBase | kColourPass), kOverlay | kColourPass);
    EXPECT_EQ(chips[2].palette, 4);
    EXPECT_EQ(chips[3].flags & (kBase | kColourPass), kOverlay | kColourPass);
    EXPECT_EQ(chips[3].palette, 1);
    for (int tag : {3, 4, 5, 6}) {
        ASSERT_EQ(probe_.Of(tag).size(), 1u) << tag;
        EXPECT_EQ(probe_.Of(tag)[0].flags & (kBase | kColourPass), 0u) << tag;
    }
    // The pane's other data: the kill count as a value, the pilot's ranks, the movement and the HP/EN block twice.
    EXPECT_EQ(probe_.Of(0)[0].Value(), 150);
    EXPECT_EQ(probe_.Of(1)[0].bytes, (std::vector<uint8_t>{1, 1, 1, 1}));
    EXPECT_EQ(probe_.Of(4)[0].bytes, (std::vector<uint8_t>{5}));
    const std::vector<uint8_t> hpEn = probe_.Of(5)[0].bytes;
    ASSERT_EQ(hpEn.size(), 16u);
    EXPECT_EQ(hpEn[0], 101);
    EXPECT_EQ(hpEn[12], 104);
    EXPECT_EQ(probe_.Of(6)[0].bytes, hpEn);
}

// Against an empty seat nothing is compared: one plain chip, numbers in the layout's colour.
TEST_F(TransferConfirmDrawTest, APaneAgainstAnEmptySeatHasNoComparison) {
    records_[1] = Filled(nullptr, 200);
    for (int i = 0; i < 6; ++i) records_[0].pilotStats[i] = 300 + i;  // all higher than the empty record's
    const std::vector<DrawnLine> lines = Draw("PANE_0");
    ASSERT_EQ(lines.size(), 14u);
    for (const DrawnLine& line : lines) EXPECT_EQ(line.palette, 0) << std::string(line.text.begin(), line.text.end());
    const std::vector<testsupport::ProbeDraw> chips = probe_.Of(2);
    ASSERT_EQ(chips.size(), 1u);
    EXPECT_EQ(chips[0].bytes, (std::vector<uint8_t>{1, 1, 1, 1, 0}));
    EXPECT_EQ(chips[0].flags & (kBase | kColourPass), 0u);
}

// An empty seat's pane: the no-pilot name, the kill count, the ranks and the ten pilot numbers half transparent (the
// numbers as dashes), a chip of four ranks 5 whatever the record holds (mask 255, then mask 0 at alpha 255); the
// robot's values at full alpha.
TEST_F(TransferConfirmDrawTest, AnEmptySeatShowsTheNoPilotNameAndRanksFiveAtHalfAlpha) {
    records_[1] = Filled(nullptr, 200);
    records_[1].robot = &second_.robot;
    const std::vector<DrawnLine> lines = Draw("PANE_1");
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0].text, U"nobody");
    // White at alpha 128 (255 x 128 / 256 = 127) times the white palette entry (127 x 255 / 256).
    constexpr uint32_t kHalf = 126;
    EXPECT_EQ(lines[0].alpha, kHalf);
    for (int n = 0; n < 13; ++n) {
        const DrawnLine& line = lines[static_cast<std::size_t>(n + 1)];
        SCOPED_TRACE(n);
        if (n < 10) {
            EXPECT_EQ(line.text.find_first_not_of(U'-'), std::u32string::npos);
            EXPECT_EQ(line.alpha, kHalf);
        } else {
            EXPECT_EQ(line.text, std::u32string(U"23") + static_cast<char32_t>(U'0' + n - 10));
            EXPECT_GE(line.alpha, 0xFEu) << "white times the white palette entry: 255 x 255 / 256";
        }
    }
    ASSERT_EQ(probe_.Of(0).size(), 1u);
    EXPECT_EQ(probe_.Of(0)[0].Value(), 0);
    EXPECT_NE(probe_.Of(0)[0].flags & drawflag::kDashes, 0u);
    EXPECT_EQ(probe_.Of(0)[0].alpha, 128);
    EXPECT_EQ(probe_.Of(1)[0].bytes, (std::vector<uint8_t>{5, 5, 5, 5}));
    const std::vector<testsupport::ProbeDraw> chips = probe_.Of(2);
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(chips[0].bytes, (std::vector<uint8_t>{5, 5, 5, 5, 255}));
    EXPECT_EQ(chips[0].flags & (kBase | drawflag::kAlpha | drawflag::kDashes),
              kOverlay | drawflag::kAlpha | drawflag::kDashes);
    EXPECT_EQ(chips[0].alpha, 128);
    EXPECT_EQ(chips[1].bytes, (std::vector<uint8_t>{5, 5, 5, 5, 0}));
    EXPECT_EQ(chips[1].flags & (kBase | drawflag::kAlpha | drawflag::kDashes), kBase);
    EXPECT_EQ(chips[1].alpha, 255);
    for (int tag : {3, 4, 5, 6}) {
        ASSERT_EQ(probe_.Of(tag).size(), 1u) << tag;
        EXPECT_EQ(probe_.Of(tag)[0].flags & (kBase | drawflag::kAlpha | drawflag::kDashes), 0u) << tag;
    }
}

// Abilities and the kill rank by their flags: image sub-part 0 for the kill rank, 1..8 for the eight abilities.
TEST_F(TransferConfirmDrawTest, ImagesFollowTheKillRankAndTheAbilityFlags) {
    records_[0].killRankFlag = 1;
    records_[0].abilities[1] = 1;
    records_[0].abilities[7] = 1;
    Draw("PANE_0");
    std::vector<int32_t> images;
    for (int32_t tag : probe_.Tags()) {
        if (tag >= 100) images.push_back(tag - 100);
    }
    EXPECT_EQ(images, (std::vector<int32_t>{0, 2, 8}));
    records_[1] = Filled(nullptr, 200);
    records_[1].abilities[0] = 1;
    Draw("PANE_1");
    images.clear();
    for (int32_t tag : probe_.Tags()) {
        if (tag >= 100) images.push_back(tag - 100);
    }
    EXPECT_EQ(images, (std::vector<int32_t>{1})) << "an empty seat has no kill-rank image";
}

// The pictures: each side's pilot id, and its robot's name and id only when it has a robot.
TEST_F(TransferConfirmDrawTest, ThePicturesShowEachPilotAndOnlyTheRobotsThatExist) {
    records_[1] = Filled(nullptr, 200);
    const std::vector<DrawnLine> lines = Draw("PICTURES_ONLY");
    ASSERT_EQ(lines.size(), 1u) << "one robot name";
    EXPECT_EQ(lines[0].text, U"ROBOT");
    EXPECT_EQ(probe_.Tags(), (std::vector<int32_t>{20, 21, 22}));
    EXPECT_EQ(probe_.draws[0].Value(), static_cast<int32_t>(0x8010001Au));
    EXPECT_EQ(probe_.draws[1].Value(), 0x0110001A);
    EXPECT_EQ(probe_.draws[2].Value(), -1) << "no pilot";

    records_[1] = Filled(&second_, 200);
    EXPECT_EQ(Draw("PICTURES_ONLY").size(), 2u);
    EXPECT_EQ(probe_.Tags(), (std::vector<int32_t>{20, 21, 22, 23}));
    EXPECT_EQ(probe_.draws[3].Value(), 0x0120001A);
}

// The chip shows the "Ok" glyph (key item 1, 1, 0, 1); on a sub-part of another kind it draws nothing. Either way
// the text style ends reset with the extras it had written back.
TEST_F(TransferConfirmDrawTest, TheChipShowsTheOkGlyphAndKeepsTheTextStyleExtras) {
    for (const char* layout : {"CHIP_ONLY", "CHIP_ON_A_PROGRAM"}) {
        SCOPED_TRACE(layout);
        SetTextShadow(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13);
        SetTextSize(40, 40, 40, 40);
        Draw(layout);
        if (layout == std::string("CHIP_ONLY")) {
            ASSERT_EQ(probe_.draws.size(), 1u);
            EXPECT_TRUE(probe_.draws[0].keyed);
            EXPECT_EQ(probe_.draws[0].key.type, 1);
            EXPECT_EQ(probe_.draws[0].key.elementOffset, 1);
            EXPECT_EQ(probe_.draws[0].key.code, 0);
            EXPECT_EQ(probe_.draws[0].key.a, 1);
        } else {
            EXPECT_TRUE(probe_.draws.empty());
        }
        const TextStyleState& s = GetTextStyleState();
        EXPECT_EQ(s.extraSizes, (std::array<float, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
        EXPECT_EQ(s.extraFlag, 1);
        EXPECT_EQ(s.extraBytes, (std::array<uint8_t, 5>{9, 10, 11, 12, 13}));
        EXPECT_EQ(s.textWidth, TextStyleState{}.textWidth) << "reset";
    }
}

}  // namespace
