// The element interpreter on the recording context: positioned references, frames, colour scaling, polygons,
// chips, pulses and reference cycles.
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin_fixture.h"
#include "draw2d/text/text_fixture.h"

#include "draw2d/text/text_style.h"
#include "support/recording_context_2d.h"
#include "base/pulse_timers.h"

#include <gtest/gtest.h>

namespace draw2dtest {
namespace {

using skintest::BasicBuilder;
using skintest::Quad;
using skintest::SkinBuilder;

class SkinDrawTest : public Draw2DTest {
protected:
    void TearDown() override {
        skintest::Unbind();
        Draw2DTest::TearDown();
    }
    // The draws of untextured fills and lines (fragment program 0).
    std::vector<testsupport::RecordedDraw2D> ShapeDraws() const {
        std::vector<testsupport::RecordedDraw2D> out;
        for (const auto& d : recorder.draws) {
            if (d.fragmentProgram == 0) out.push_back(d);
        }
        return out;
    }
    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(SkinDrawTest, ASubPartOfAPlacedCallerLandsAtTheCallersPosition) {
    SkinBuilder b = BasicBuilder();
    const uint16_t group = b.PartGroup(b.Elements({Quad(b, 0, 0, 0.1f, 0.1f, 0xffffffffu)}));
    const uint16_t sub = b.SubPart(0.25f, 0.5f, 20, group);
    b.PartGroup(b.Elements({{16, sub}, {16, sub}}));
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    DrawParam param;
    param.x = 0.1f;
    param.y = 0.2f;
    param.flags = drawflag::kPlaced;
    recorder.Clear();
    skin->DrawPartGroup(1, &param);
    // The first reference consumes the flag; the second adds its offset.
    EXPECT_EQ(param.flags & drawflag::kPlaced, 0u);
    const auto draws = ShapeDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].x, 0.1f);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].y, 0.2f);
    EXPECT_FLOAT_EQ(draws[1].vertices[0].x, 0.35f);
    EXPECT_FLOAT_EQ(draws[1].vertices[0].y, 0.7f);
}

TEST_F(SkinDrawTest, AFrameStretchesItsCentreAndEdgesAndKeepsItsCorners) {
    SkinBuilder b = BasicBuilder();
    const auto centre = b.Elements({Quad(b, -0.1f, -0.1f, 0.1f, 0.1f, 0xff0000ffu)});
    const auto top = b.Elements({Quad(b, -0.1f, -0.02f, 0.1f, 0.02f, 0xff00ff00u)});
    const auto corner = b.Elements({Quad(b, -0.02f, -0.02f, 0.02f, 0.02f, 0xffff0000u)});
    std::array<std::array<uint16_t, 2>, 9> ranges{};
    ranges[4] = centre;
    ranges[1] = top;
    ranges[0] = corner;
    const uint16_t frame = b.Frame(-0.5f, -0.3f, 0.5f, 0.3f, ranges);
    b.NamedPart(b.Elements({}), static_cast<int16_t>(frame));
    b.Name(2, "DIALOG", 0);
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    DrawParam param;
    recorder.Clear();
    skin->DrawPartByName("DIALOG", &param, nullptr);
    const auto draws = ShapeDraws();
    ASSERT_EQ(draws.size(), 3u);
    // Centre: the whole rectangle.
    EXPECT_FLOAT_EQ(draws[0].vertices[0].x, -0.5f);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].y, -0.3f);
    EXPECT_FLOAT_EQ(draws[0].vertices[3].x, 0.5f);
    EXPECT_FLOAT_EQ(draws[0].vertices[3].y, 0.3f);
    // Top: across the width, at y0, its own height.
    EXPECT_FLOAT_EQ(draws[1].vertices[0].x, -0.5f);
    EXPECT_FLOAT_EQ(draws[1].vertices[3].x, 0.5f);
    EXPECT_FLOAT_EQ(draws[1].vertices[0].y, -0.32f);
    EXPECT_FLOAT_EQ(draws[1].vertices[3].y, -0.28f);
    // Top-left corner: its own size at (x0, y0).
    EXPECT_FLOAT_EQ(draws[2].vertices[0].x, -0.52f);
    EXPECT_FLOAT_EQ(draws[2].vertices[3].x, -0.48f);
    EXPECT_FLOAT_EQ(draws[2].vertices[3].y, -0.28f);
}

TEST_F(SkinDrawTest, BrightnessScalesFillAndOutlineButNotAlpha) {
    SkinBuilder b = BasicBuilder();
    const uint16_t p = b.PointA(-0.5f, -0.5f);
    b.PointA(0.5f, 0.5f);
    contentkit::SkinImageParams params;
    params.fillColor = 0x80fe7e40u;
    params.outlineColor = 0xc0ffffffu;
    params.drawBits = 0x10;
    const uint16_t quad = b.Image(5, p, 2, params);
    b.PartGroup(b.Elements({{5, quad}}));
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    DrawParam param;
    param.brightness = 128;
    param.flags = drawflag::kBrightness;
    recorder.Clear();
    skin->DrawPartGroup(0, &param);
    const auto draws = ShapeDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].topology, kTopologyTriangleStrip);
    EXPECT_EQ(draws[0].vertices[0].color, 0x807f3f20u);
    EXPECT_EQ(draws[1].topology, kTopologyLines);
    ASSERT_EQ(draws[1].vertices.size(), 8u);
    EXPECT_EQ(draws[1].vertices[0].color, 0xc07f7f7fu);
}

TEST_F(SkinDrawTest, PolygonsAreFansAndOpenOutlines) {
    SkinBuilder b = BasicBuilder();
    const uint16_t first = b.PointA(0, 0);
    b.PointA(0.1f, 0);
    b.PointA(0.1f, 0.1f);
    b.PointA(0, 0.2f);
    b.PointA(-0.1f, 0.1f);
    contentkit::SkinImageParams filled;
    const uint16_t fan = b.Image(9, first, 5, filled);
    contentkit::SkinImageParams lines;
    lines.drawBits = 0x8;
    const uint16_t open = b.Image(9, first, 3, lines);
    b.PartGroup(b.Elements({{9, fan}, {9, open}}));
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    DrawParam param;
    recorder.Clear();
    skin->DrawPartGroup(0, &param);
    const auto draws = ShapeDraws();
    ASSERT_EQ(draws.size(), 2u);
    // The fan p0, p1, p2, p3, p4, p1 as four triangles around p0.
    ASSERT_EQ(draws[0].vertices.size(), 12u);
    EXPECT_FLOAT_EQ(draws[0].vertices[10].x, -0.1f);  // p4
    EXPECT_FLOAT_EQ(draws[0].vertices[11].x, 0.1f);   // p1 again
    EXPECT_FLOAT_EQ(draws[0].vertices[11].y, 0.0f);
    // Three points outline-only: (p0, p1) and (p1, p2); nothing back to p0.
    EXPECT_EQ(draws[1].topology, kTopologyLines);
    ASSERT_EQ(draws[1].vertices.size(), 4u);
    EXPECT_FLOAT_EQ(draws[1].vertices[3].y, 0.1f);
}

TEST_F(SkinDrawTest, ChipsDrawNothingOrTheirDiagnosticText) {
    const std::u32string codes = U"チップ描画プログラムＩＤ無効";
    texttest::LoadFakeAtlas(codes);
    SkinBuilder b = BasicBuilder();
    b.PointA(0, 0);
    b.PointA(0.1f, 0.1f);
    const uint16_t quiet = b.Chip(0, 0, 0);
    const uint16_t loud = b.Chip(0, 2, 0);
    b.PartGroup(b.Elements({{13, quiet}}));
    b.PartGroup(b.Elements({{13, loud}}));
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    DrawParam param;
    recorder.Clear();
    skin->DrawPartGroup(0, &param);
    EXPECT_TRUE(recorder.draws.empty());
    skin->DrawPartGroup(1, &param);
    EXPECT_EQ(texttest::DrawnText(texttest::DrawnGlyphs(recorder, codes)), codes);
    DestroyFontManager();
}

TEST_F(SkinDrawTest, PulsePushSetsAlphaAndPopRestoresIt) {
    ResetPulseTimers();
    SetPulseTimerRange(0, 100, 200);  // timer 7
    RestartPulseTimer(7, false);
    ASSERT_EQ(GetPulseTimerValue(7), 100);
    DrawParam param;
    param.alpha = 77;
    param.flags = 0x80000000u;
    DrawParam::PushPulse(&param, 7, false, false, false, 256, 0);
    EXPECT_EQ(param.alpha, 150);
    EXPECT_EQ(param.flags, drawflag::kAlpha);
    DrawParam::PopPulse(&param, false);
    EXPECT_EQ(param.alpha, 77);
    EXPECT_EQ(param.flags, 0x80000000u);
    // Inverted, and scaled by an alpha already in use; the pulse lock does nothing.
    param.flags = drawflag::kAlpha;
    param.alpha = 128;
    DrawParam::PushPulse(&param, 7, true, true, false, 256, 0);
    EXPECT_EQ(param.alpha, 256 - 50);
    DrawParam::PopPulse(&param, false);
    param.flags = drawflag::kPulseLock;
    DrawParam::PushPulse(&param, 1, false, false, true, 256, 0);
    EXPECT_EQ(param.brightness, 256);
}

TEST_F(SkinDrawTest, ColourRule) {
    struct Case {
        uint32_t flags;
        uint16_t brightness, alpha;
        uint32_t override, in, out;
    };
    const Case cases[] = {
        {0, 128, 128, 0, 0x80402010u, 0x80402010u},
        {0xe0, 128, 256, 0, 0x80402010u, 0x80201008u},
        {0x100, 256, 0, 0, 0xffffffffu, 0x00ffffffu},
        {0x300, 256, 128, 0xff0000ffu, 0x12345678u, 0x7f0000ffu},  // opaque red override at alpha 128
        {0x20, 512, 256, 0, 0x00000081u, 0x00000002u},              // 0x81 x 2 wraps within the byte
        {0x40, 256, 256, 0, 0x0000ff00u, 0x0000ff00u},
    };
    for (const Case& c : cases) {
        DrawParam param;
        param.flags = c.flags;
        param.brightness = c.brightness;
        param.alpha = c.alpha;
        param.colorOverride = c.override;
        uint32_t color = c.in;
        DrawParam::ModulateColor(color, &param);
        EXPECT_EQ(color, c.out) << std::hex << c.flags;
    }
    uint32_t outline = 0xff000000u;
    DrawParam param;
    param.flags = 0x200;
    param.colorOverride = 0xff0000ffu;
    DrawParam::ModulateColor(outline, &param, 0x200);
    EXPECT_EQ(outline, 0xff000000u);
    DrawParam::ModulateColor(outline, nullptr);
    EXPECT_EQ(outline, 0xff000000u);
    // An initialised block changes nothing and keeps the override texture index.
    param.overrideIndex = 5;
    InitDrawParam(param);
    EXPECT_EQ(param.overrideIndex, 5);
    EXPECT_EQ(param.colorOperation, 1);
    EXPECT_EQ(param.brightness, 256);
}

TEST_F(SkinDrawTest, GroupsThatReachPastTheirTablesDrawNothing) {
    SkinBuilder b = BasicBuilder();
    const uint16_t drawn = b.PartGroup(b.Elements({Quad(b, 0, 0, 0.1f, 0.1f, 0xffffffffu)}));
    // A sub-part to a missing group and a quad past the point table; a group whose run passes the element list.
    const uint16_t missing = b.SubPart(0, 0, 20, 77);
    contentkit::SkinImageParams params;
    const uint16_t pastPoints = b.Image(5, 30, 2, params);
    const uint16_t broken = b.PartGroup(b.Elements({{16, missing}, {5, pastPoints}}));
    const uint16_t longGroup = b.PartGroup({0, 40});
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    DrawParam param;
    struct Case {
        const char* what;
        uint16_t group;
        std::size_t draws;
    };
    for (const Case& c :
         {Case{"a quad", drawn, 1}, Case{"missing targets", broken, 0}, Case{"long run", longGroup, 0}}) {
        recorder.Clear();
        skin->DrawPartGroup(c.group, &param);
        EXPECT_EQ(recorder.draws.size(), c.draws) << c.what;
    }
}

TEST_F(SkinDrawTest, AReferenceCycleStopsAtTheNestingLimit) {
    SkinBuilder b = BasicBuilder();
    // Group 0 draws a quad and refers to itself.
    const auto quad = Quad(b, 0, 0, 0.1f, 0.1f, 0xffffffffu);
    const uint16_t self = b.SubPart(0.001f, 0, 20, 0);
    b.PartGroup(b.Elements({quad, {16, self}}));
    // An element that is an indirection to itself.
    b.Element(19, static_cast<uint16_t>(b.Count(19)));
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    DrawParam param;
    recorder.Clear();
    skin->DrawPartGroup(0, &param);
    EXPECT_GT(ShapeDraws().size(), 1u);
    EXPECT_LT(ShapeDraws().size(), 40u);
    skin->RunElement(2, &param, nullptr);
}

TEST_F(SkinDrawTest, PartsThatReferToThemselvesManyTimesStopAtTheElementBudget) {
    // Each level runs the group eight times over: unbounded, 8^15 quads before the nesting limit.
    SkinBuilder b = BasicBuilder();
    const auto quad = Quad(b, 0, 0, 0.1f, 0.1f, 0xffffffffu);
    const uint16_t self = b.SubPart(0.001f, 0, 20, 0);
    std::vector<std::array<int, 2>> elements = {quad};
    for (int i = 0; i < 8; ++i) elements.push_back({16, self});
    b.PartGroup(b.Elements(elements));
    b.Name(0, "LOOP", 0);
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    DrawParam param;
    recorder.Clear();
    skin->DrawPartGroup(0, &param);
    // A draw runs at most 16384 elements. A group costs its quad, its eight references and the eight groups they
    // enter (fewer at the nesting limit): from 1 quad in 17 elements to 1 in 9.
    const std::size_t first = ShapeDraws().size();
    EXPECT_GE(first, 16384u / 17);
    EXPECT_LE(first, 16384u / 9 + 1);
    // The budget is the draw's own: the next draw runs as far again.
    BeginFrame2D();
    recorder.Clear();
    skin->RunPartByName("LOOP", &param);
    EXPECT_EQ(ShapeDraws().size(), first);
}

TEST_F(SkinDrawTest, ADrawWhoseVerticesAreRefusedStops) {
    SkinBuilder b = BasicBuilder();
    const uint16_t sub = b.SubPart(0, 0, 20, 0, 1);
    b.NamedPart(b.Elements({Quad(b, 0, 0, 0.1f, 0.1f, 0xffffffffu), {16, sub}, {16, sub}}), -1);
    b.Name(2, "WINDOW", 0);
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    static int calls = 0;
    calls = 0;
    const SkinCallback callbacks[] = {nullptr, [](SkinRecord, DrawParam*) { ++calls; }};
    DrawParam param;
    skin->DrawPartByName("WINDOW", &param, callbacks);
    EXPECT_EQ(calls, 2);
    // With the frame's vertices used up the quad is refused, and nothing after it runs.
    ASSERT_NE(GetPrimitiveVertices(kVertexBatchCapacity - GetGLib()->batches[0].reserved), nullptr);
    calls = 0;
    skin->DrawPartByName("WINDOW", &param, callbacks);
    EXPECT_EQ(calls, 0);
    // The next frame draws the whole part again.
    BeginFrame2D();
    skin->DrawPartByName("WINDOW", &param, callbacks);
    EXPECT_EQ(calls, 2);
}

TEST_F(SkinDrawTest, CallbacksReplaceTheirRecordsDrawing) {
    SkinBuilder b = BasicBuilder();
    const uint16_t group = b.PartGroup(b.Elements({Quad(b, 0, 0, 0.1f, 0.1f, 0xffffffffu)}));
    const uint16_t sub = b.SubPart(0.2f, 0.3f, 20, group, 1);
    const uint16_t inner = b.NamedPart(b.Elements({Quad(b, 0, 0, 0.1f, 0.1f, 0xffffffffu)}), -1);
    const uint16_t instance = b.FrameInstance(-0.4f, -0.2f, 0.4f, 0.2f, inner, 2);
    b.NamedPart(b.Elements({{16, sub}, {17, instance}}), -1);
    b.Name(2, "WINDOW", 1);
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    static std::vector<DrawParam> seen;
    seen.clear();
    const SkinCallback callbacks[] = {nullptr, [](SkinRecord, DrawParam* p) { seen.push_back(*p); },
                                      [](SkinRecord, DrawParam* p) { seen.push_back(*p); }};
    DrawParam param;
    param.x = 0.1f;
    recorder.Clear();
    skin->DrawPartByName("WINDOW", &param, callbacks);
    EXPECT_TRUE(ShapeDraws().empty());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0].x, 0.3f);
    EXPECT_FLOAT_EQ(seen[1].x, 0.1f);
    EXPECT_EQ(seen[1].flags & drawflag::kRect, drawflag::kRect);
    EXPECT_FLOAT_EQ(seen[1].x1, 0.4f);
    // Without callbacks the frame instance draws its named part.
    skin->DrawPartByName("WINDOW", &param, nullptr);
    EXPECT_EQ(ShapeDraws().size(), 2u);
}

// The skin names a callback by number; a number past the window's table (a byte of the file, up to 255, or a frame
// instance's 16-bit field) finds no callback, and the record draws itself as it would without a table.
TEST_F(SkinDrawTest, CallbackNumbersPastTheTableDrawTheRecordItself) {
    SkinBuilder b = BasicBuilder();
    const uint16_t group = b.PartGroup(b.Elements({Quad(b, 0, 0, 0.1f, 0.1f, 0xffffffffu)}));
    const uint16_t sub = b.SubPart(0.2f, 0.3f, 20, group, 255);
    const uint16_t inner = b.NamedPart(b.Elements({Quad(b, 0, 0, 0.1f, 0.1f, 0xffffffffu)}), -1);
    const uint16_t instance = b.FrameInstance(-0.4f, -0.2f, 0.4f, 0.2f, inner, 2);
    b.NamedPart(b.Elements({{16, sub}, {17, instance}}), -1);
    b.Name(2, "WINDOW", 1);
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    static int calls = 0;
    calls = 0;
    // Two entries: numbers 255 and 2 both lie past it.
    const SkinCallback callbacks[] = {nullptr, [](SkinRecord, DrawParam*) { ++calls; }};
    DrawParam param;
    recorder.Clear();
    skin->DrawPartByName("WINDOW", &param, callbacks);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ShapeDraws().size(), 2u);
}

}  // namespace
}  // namespace draw2dtest
