// The battle's screen text pass drawn on the recording context, its glyphs read back through a fake atlas; and the
// caption sets' timetable.
#include "battleanim/window/battle_screen_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battleanim/playback/battle_animation.h"
#include "battleanim/window/battle_pictures.h"
#include "contentkit/master_data_set.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "support/map_piece_fixture.h"
#include "support/master_data_fixture.h"

namespace {

const std::u32string kCodes = U"abcdefghijklmnopqrstuvwxyzAGN「」漢字名…";

struct FaceDraw {
    int32_t id;
    int32_t parameter;
    uint32_t flags;
    float x;
    float y;
    float scale;
};
std::vector<FaceDraw> g_faceDraws;
std::vector<std::array<int32_t, 3>> g_prefetches;

int NoteFaceDraw(int32_t id, int32_t parameter, uint32_t flags, float x, float y, float scale) {
    g_faceDraws.push_back({id, parameter, flags, x, y, scale});
    return 0;
}

int NotePrefetch(int32_t id, int32_t variant, int32_t size) {
    g_prefetches.push_back({id, variant, size});
    return 0;
}

class BattleScreenTextTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        SetBattleFacePictures(&NoteFaceDraw, &NotePrefetch);
        g_faceDraws.clear();
        SetCaptionTextMetrics(20, 24, 0);
        SetBattleLanguageCells(0);
        SetBattleFadeLevel(0.0f);
        GetSpeakerCaption() = SpeakerCaption{};
        SetVirtualScreen(2);  // the battle frame's 1280 x 720 screen
    }
    void TearDown() override {
        SetBattleFacePictures(nullptr, nullptr);
        GetSpeakerCaption() = SpeakerCaption{};
        SetBattleFadeLevel(0.0f);
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }
    // A speaking pilot in a running playback.
    static void Speak(const char* name, const char* quote) {
        SpeakerCaption& speaker = GetSpeakerCaption();
        speaker.name = name;
        speaker.quote = quote;
        speaker.enableA = 1;
        speaker.enableB = 1;
    }
    std::vector<texttest::DrawnGlyph> Glyphs() { return texttest::DrawnGlyphs(recorder, kCodes); }
    // Glyph sizes in virtual-screen pixels.
    static float Width(const texttest::DrawnGlyph& g) { return (g.right - g.x) * 1280.0f / 2.0f; }
    static float Height(const texttest::DrawnGlyph& g) { return std::fabs(g.bottom - g.y) * 720.0f / 2.0f; }

    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(BattleScreenTextTest, LabelGlyphsTakeTheCellWidthOfTheirState) {
    for (int width : {1, 10, 20}) {
        recorder.Clear();
        BeginBattleScreenFrame();
        CaptionLabel* label = GetCaptionLabel(0, 2);
        ASSERT_NE(label, nullptr);
        label->x = 640;
        label->y = 360;
        label->cellWidth = width;
        label->cellHeight = 24;
        label->text = "ab";
        EndBattleScreenFrame(false);
        const std::vector<texttest::DrawnGlyph> glyphs = Glyphs();
        ASSERT_EQ(texttest::DrawnText(glyphs), U"ab") << width;
        EXPECT_NEAR(Width(glyphs[0]), static_cast<float>(width), 0.5f) << width;
        EXPECT_EQ(glyphs[0].color & 0xFEFEFEFEu, 0xFEFEFEFEu);  // labels draw white (the style colour not taken)
    }
    // The next frame begins without labels.
    recorder.Clear();
    BeginBattleScreenFrame();
    EndBattleScreenFrame(false);
    EXPECT_TRUE(Glyphs().empty());
    // Only group 0 has label records.
    EXPECT_EQ(GetCaptionLabel(1, 0), nullptr);
    EXPECT_EQ(GetCaptionLabel(0, 4), nullptr);
}

TEST_F(BattleScreenTextTest, AnEnglishGameUsesItsNameAndQuoteCells) {
    SetBattleLanguageCells(1);
    recorder.Clear();
    BeginBattleScreenFrame();
    Speak("Ann", "go");
    EndBattleScreenFrame(false);
    const std::vector<texttest::DrawnGlyph> glyphs = Glyphs();
    ASSERT_EQ(texttest::DrawnText(glyphs), U"Ann「go」");
    EXPECT_NEAR(Width(glyphs[0]), 26.0f, 0.5f);
    EXPECT_NEAR(Height(glyphs[0]), 28.0f, 0.5f);
    EXPECT_NEAR(Width(glyphs[4]), 28.0f, 0.5f);
    EXPECT_NEAR(Height(glyphs[4]), 32.0f, 0.5f);
    // The quote flows on after its opening bracket and closes after its text.
    EXPECT_GT(glyphs[4].x, glyphs[3].x);
    EXPECT_GT(glyphs[6].x, glyphs[5].x);

    // An empty quote leaves only the name; a missing quote leaves nothing.
    for (const char* quote : {"", static_cast<const char*>(nullptr)}) {
        recorder.Clear();
        BeginBattleScreenFrame();
        Speak("Ann", quote);
        EndBattleScreenFrame(false);
        EXPECT_EQ(texttest::DrawnText(Glyphs()), quote != nullptr ? U"Ann" : U"");
    }
}

TEST_F(BattleScreenTextTest, ANameAdvancesTheCursorByBytesOrByCharacters) {
    TextCursor cursor;
    cursor.Set(10, 20, 28, 28, 0.5f);
    cursor.Print("漢字名", false);
    EXPECT_EQ(cursor.column, 3);
    cursor.Set(10, 20, 28, 28, 0.5f);
    cursor.Print("漢字名", true);
    EXPECT_EQ(cursor.column, 9);
    cursor.Print("ab", false);
    EXPECT_EQ(cursor.column, 11);
    EXPECT_EQ(CountCharacters("a…b"), 3);
}

TEST_F(BattleScreenTextTest, TheFadeDrawsFromOne256thAndTheNoCaptionArgumentKeepsTheRest) {
    const auto fadeDraws = [&](float level, bool noCaption) {
        recorder.Clear();
        BeginBattleScreenFrame();
        Speak("Ann", "go");
        GetCaptionLabel(0, 0)->text = "ab";
        GetCaptionLabel(0, 0)->cellWidth = 20;
        GetCaptionLabel(0, 0)->cellHeight = 24;
        LibGpu::SprFace face;
        face.x = -292;
        face.y = 107;
        face.size = 60.0f;
        face.imageId = 7;
        face.imageParameter = 2;
        face.Draw(TransformNode{});
        SetBattleFadeLevel(level);
        EndBattleScreenFrame(noCaption);
        int fades = 0;
        for (const testsupport::RecordedDraw2D& draw : recorder.draws) {
            if (draw.vertices.size() != 4) continue;
            const uint32_t alpha = draw.vertices[0].color >> 24;
            if (alpha == static_cast<uint32_t>(level * 255.0f)) ++fades;
        }
        return fades;
    };
    EXPECT_EQ(fadeDraws(0.003f, false), 0);
    EXPECT_EQ(fadeDraws(0.004f, false), 1);
    EXPECT_EQ(texttest::DrawnText(Glyphs()), U"abAnn「go」");

    g_faceDraws.clear();
    EXPECT_EQ(fadeDraws(0.5f, true), 1);
    EXPECT_EQ(texttest::DrawnText(Glyphs()), U"ab");  // the label, not the speaker
    ASSERT_EQ(g_faceDraws.size(), 1u);
    const FaceDraw& draw = g_faceDraws[0];
    EXPECT_EQ(draw.id, 7);
    EXPECT_EQ(draw.parameter, 2);
    EXPECT_EQ(draw.flags, 0x20020u);
    EXPECT_FLOAT_EQ(draw.x, 84.0f);   // (-292 + 320) x 3
    EXPECT_FLOAT_EQ(draw.y, 861.0f);  // (107 + 180) x 3
    EXPECT_FLOAT_EQ(draw.scale, 0.75f);

    for (float bad : {-0.5f, 1.5f, std::nanf("")}) {
        SetBattleFadeLevel(bad);
        EXPECT_EQ(GetBattleFadeLevel(), 0.0f) << bad;
    }
}

TEST(PortraitListTest, EntriesAreSharedByIdAndVariantAndTheListHoldsTwenty) {
    PortraitList list;
    EXPECT_EQ(list.Add(5, 0, "a", 1), 0);
    EXPECT_EQ(list.Add(6, 0, "b", 0), 1);
    EXPECT_EQ(list.Add(5, 1, "c", 0), 2);
    EXPECT_EQ(list.Add(5, 0, "other", 0), 0);
    EXPECT_STREQ(list.entries[0].text, "a");
    for (int16_t id = 10; id < 27; ++id) list.Add(id, 0, nullptr, 0);
    EXPECT_EQ(list.count, 20);
    EXPECT_EQ(list.Add(99, 0, nullptr, 0), 0);
    EXPECT_EQ(list.count, 20);
    EXPECT_EQ(list.Add(26, 0, nullptr, 0), 19);

    g_prefetches.clear();
    SetBattleFacePictures(&NoteFaceDraw, &NotePrefetch);
    list.RequestAll();
    SetBattleFacePictures(nullptr, nullptr);
    ASSERT_EQ(g_prefetches.size(), 20u);
    EXPECT_EQ(g_prefetches[2], (std::array<int32_t, 3>{5, 1, 32}));
}

// The label cell width of each instance after each step: 0 for no label.
std::vector<std::vector<int>> RunCaptions(Telmar::CaptionSet& set, int instances, int frames) {
    std::vector<std::vector<int>> widths(static_cast<size_t>(instances));
    for (int frame = 0; frame < frames; ++frame) {
        set.Step();
        for (int i = 0; i < kCaptionLabels; ++i) GetCaptionLabel(0, i)->text = nullptr;
        set.WriteLabels(0);
        for (int i = 0; i < instances; ++i) {
            const CaptionLabel* label = GetCaptionLabel(0, i);
            widths[static_cast<size_t>(i)].push_back(label->text != nullptr ? label->cellWidth : 0);
        }
    }
    return widths;
}

TEST(CaptionSetTest, ThreeCaptionsStartOnConsecutiveFramesAndEachShows58Frames) {
    ResetBattleAnimationBase();
    SetCaptionTextMetrics(20, 24, 0);
    Telmar::CaptionSet set;
    set.ResetForSide(false);
    ClearCaptionBytes();
    set.Add(nullptr, "one", 0, 3);
    set.Add(nullptr, "two", 1, 4);
    set.Add(nullptr, "three", 2, 0);
    EXPECT_EQ(set.inUse, 3);
    set.Start();
    const std::vector<std::vector<int>> widths = RunCaptions(set, 3, 70);
    for (int i = 0; i < 3; ++i) {
        std::vector<int> expected(70, 0);
        // Triggered in step i + 1: 3 frames appearing, then widths 1, 10, 20 for 51 frames, 10, 1.
        const int first = i + 3;
        expected[static_cast<size_t>(first)] = 1;
        expected[static_cast<size_t>(first + 1)] = 10;
        for (int k = 0; k < 51; ++k) expected[static_cast<size_t>(first + 2 + k)] = 20;
        expected[static_cast<size_t>(first + 53)] = 10;
        expected[static_cast<size_t>(first + 54)] = 1;
        EXPECT_EQ(widths[static_cast<size_t>(i)], expected) << i;
    }
    const CaptionLabel* label = GetCaptionLabel(0, 1);
    EXPECT_EQ(label->colour, (std::array<uint8_t, 4>{255, 0, 31, 255}));  // style 1's, kept with the label
    EXPECT_EQ(label->x, 1080);
    EXPECT_EQ(label->y, 164);
    EXPECT_EQ(label->cellHeight, 24);

    // Group 1 has no records: its labels are never written.
    set.ResetCentred();
    set.Add(nullptr, "four", 0, 0);
    set.Start();
    for (int i = 0; i < kCaptionLabels; ++i) GetCaptionLabel(0, i)->text = nullptr;
    for (int frame = 0; frame < 10; ++frame) {
        set.Step();
        set.WriteLabels(1);
    }
    for (int i = 0; i < kCaptionLabels; ++i) EXPECT_EQ(GetCaptionLabel(0, i)->text, nullptr) << i;
    set.WriteLabels(0);
    EXPECT_EQ(GetCaptionLabel(0, 0)->x, 640);

    // A fifth caption is ignored.
    set.ResetForSide(true);
    for (const char* text : {"a", "b", "c", "d", "e"}) set.Add(nullptr, text, 0, 0);
    EXPECT_EQ(set.inUse, 4);
    EXPECT_STREQ(set.instances[3].text, "d");
    EXPECT_EQ(set.instances[0].labelX, 200);
    set.Release();
}

// The side panels' unit icons: robots sharing robot number 7 in two forms (the second form first in the table), a
// large icon for number 9, and a robot whose id is 7 but whose number is none, so that a slot read as a robot id or
// as the first row of its number would show the wrong icon.
class BattleScreenIconTest : public BattleScreenTextTest {
protected:
    static constexpr int32_t kSmallRow = 300;  // sheet 2, cell column 4 and row 5: texels from (2048, 640)
    static constexpr int32_t kLargeRow = 301;  // sheet 2, cell column 5: texels from (2560, 640), 256 wide
    static constexpr int32_t kOtherRow = 2;    // sheet 1
    void SetUp() override {
        BattleScreenTextTest::SetUp();
        std::string error;
        ASSERT_TRUE(testsupport::LoadMapPiecesFrom(data_, testsupport::SmallIconPieces({kLargeRow}), error)) << error;
        contentkit::MasterDataSet set;
        const auto addRobot = [&](int32_t id, uint16_t number, uint8_t form, int32_t row) {
            RobotDefinition& robot = set.AddRobot(id, 0, "Icon robot");
            robot.robotNumber = number;
            robot.motionForm = form;
            robot.mapIconKey = static_cast<uint16_t>(row);
        };
        addRobot(41, 7, 1, kOtherRow);
        addRobot(42, 7, 0, kSmallRow);
        addRobot(44, 9, 0, kLargeRow);
        addRobot(7, 0, 0, kOtherRow);
        testsupport::LoadMasterDataInMemory(set);
        recorder.Clear();
    }
    void TearDown() override {
        testsupport::ResetMasterData();
        ReleaseMapPieces();
        BattleScreenTextTest::TearDown();
    }
    // The frame's draws with the slots given as (x, y, scale, unit id) for sides 0 and 1.
    std::vector<testsupport::RecordedDraw2D> DrawFrame(const std::array<UnitIconSlot, 2>& slots) {
        recorder.Clear();
        BeginBattleScreenFrame();
        for (int side = 0; side < 2; ++side) *GetUnitIconSlot(side, 0) = slots[static_cast<size_t>(side)];
        EndBattleScreenFrame(false);
        return recorder.draws;
    }
};

// Each slot draws before the frame is composed: 128 texels x the slot's scale high, its bottom centre on (x, y).
TEST_F(BattleScreenIconTest, ASlotDrawsItsRobotNumbersFirstFormAt128TimesItsScaleAndSideOneFacesBack) {
    struct Case {
        int side;
        UnitIconSlot slot;
        float left, top, right, bottom, uLeft, uRight;
    } const cases[] = {
        {0, {400, 500, 1.0f, 7}, 336, 372, 464, 500, 2048, 2176},  // robot 42's frame 0
        {1, {400, 500, 1.0f, 7}, 336, 372, 464, 500, 2176, 2304},  // frame 1, the cell's second
        {0, {900, 300, 0.5f, 9}, 836, 236, 964, 300, 2560, 2816},  // large: 128 x 64
        {1, {900, 300, 0.5f, 9}, 836, 236, 964, 300, 2816, 2560},  // frame 1 of a large icon: mirrored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " number " << c.slot.unitId);
        std::array<UnitIconSlot, 2> slots{};
        slots[static_cast<size_t>(c.side)] = c.slot;
        const std::vector<testsupport::RecordedDraw2D> draws = DrawFrame(slots);
        ASSERT_EQ(draws.size(), 2u);  // the icon, then the composed frame
        const std::vector<Vertex2D>& v = draws[0].vertices;
        ASSERT_EQ(v.size(), 4u);
        EXPECT_EQ(draws[0].target, 0);
        EXPECT_FLOAT_EQ(v[0].x, c.left);
        EXPECT_FLOAT_EQ(v[0].y, c.top);
        EXPECT_FLOAT_EQ(v[3].x, c.right);
        EXPECT_FLOAT_EQ(v[3].y, c.bottom);
        EXPECT_FLOAT_EQ(v[0].u, c.uLeft);
        EXPECT_FLOAT_EQ(v[1].u, c.uRight);
        EXPECT_FLOAT_EQ(v[0].v, 640);
        EXPECT_FLOAT_EQ(v[3].v, 768);
        EXPECT_EQ(v[0].color, 0xFFFFFFFFu);
    }
    // Both sides in one frame; the other rows of number 7 and robot id 7 (on sheet 1) are never drawn from.
    EXPECT_EQ(DrawFrame({UnitIconSlot{400, 500, 1.0f, 7}, UnitIconSlot{900, 300, 0.5f, 9}}).size(), 3u);
    EXPECT_FALSE(IsMapIconSheetMade(0));
}

TEST_F(BattleScreenIconTest, NoUnitNumberNoneAndUnknownNumbersDrawNoIcon) {
    // -1 none; 0 the master data's none (robot 7 has it); 8 no robot's; 7 + 65536 past the field's 16 bits.
    for (const int32_t unitId : {-1, 0, 8, 7 + 65536}) {
        EXPECT_EQ(DrawFrame({UnitIconSlot{400, 500, 1.0f, unitId}, UnitIconSlot{900, 300, 1.0f, unitId}}).size(), 1u)
            << unitId;
    }
    // A slot set in one frame is gone in the next.
    DrawFrame({UnitIconSlot{400, 500, 1.0f, 7}, UnitIconSlot{}});
    recorder.Clear();
    BeginBattleScreenFrame();
    EndBattleScreenFrame(false);
    EXPECT_EQ(recorder.draws.size(), 1u);
}

}  // namespace
