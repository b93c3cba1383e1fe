// The renderer core's state rules and vertex writing, seen through the recording context.
#include "draw2d/draw2d_fixture.h"

#include "base/memory.h"
#include "support/recording_context_2d.h"

#include <gmock/gmock.h>

namespace draw2dtest {
namespace {

using testing::ElementsAre;
using testsupport::RecordedDraw2D;

// The x (or y) extents of the four-vertex draws.
struct Band {
    // Filled from vertex 0 and vertex 3, the opposite corners of a four-vertex strip, so the pair
    // depends on the order in which the quad's vertices are written.
    float from, to;
    // Exact float comparison works here because the expected edges, -1, -0.75, 0.75 and 1, have
    // exact binary values.
    bool operator==(const Band&) const = default;
};

// Several tests count draws without clearing the recorder first, so they rely on SetUp leaving no
// recorded draws behind. Tests that look at the call list clear it just before the calls they
// check.
class RendererStateTest : public Draw2DTest {
protected:
    // Being a member, the recorder is built after the Draw2DTest base and before SetUp runs, and
    // it is destroyed after TearDown.
    testsupport::RecordingGraphicsContext2D recorder;
};

// Expected edges come from the share of the window that a 16:9 picture fills. At 2560 x 1080 the
// picture is 1920 wide, 1920 / 2560 = 0.75, so side bars run from 0.75 to 1 and mirrored. At 1600
// x 1200 it is 900 high, 900 / 1200 = 0.75, which gives the same numbers in y.
TEST_F(RendererStateTest, AspectBarsCoverWhatTheWindowShowsBeyondSixteenByNine) {
    struct Case {
        int32_t width, height;
        // Bit 0 governs the side bars: on the 2560 x 1080 window 3 draws them and 2 does not.
        uint32_t flags;
        std::vector<Band> pillars;  // x extents of full-height bars
        std::vector<Band> letters;  // y extents of full-width bars
    };
    const std::vector<Case> cases = {
        {2560, 1080, 3, {{-1.0f, -0.75f}, {0.75f, 1.0f}}, {}},
        {1600, 1200, 3, {}, {{-1.0f, -0.75f}, {0.75f, 1.0f}}},
        {1920, 1080, 3, {}, {}},
        {2560, 1080, 2, {}, {}},  // the side bars' bit clear
        {1600, 1200, 0, {}, {}},  // both clear: only the shaders are reset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        GetGameOptions().clientWidth = c.width;
        GetGameOptions().clientHeight = c.height;
        SetAspectBarFlags(c.flags);
        // Cleared for each case, so that the first recorded call and the list of draws belong to
        // this case alone.
        recorder.Clear();
        UpdateScreenAspect();
        std::vector<Band> pillars;
        std::vector<Band> letters;
        for (const RecordedDraw2D& draw : recorder.draws) {
            ASSERT_EQ(draw.vertices.size(), 4u);
            EXPECT_EQ(draw.vertices[0].color, 0xFF000000u);
            EXPECT_EQ(draw.fragmentProgram, 0);
            EXPECT_EQ(draw.blendPreset, 0);
            // A draw reaching exactly from -1 to 1 in y counts as a side bar; whatever else is
            // drawn lands in the other list and must match there.
            if (draw.vertices[0].y == -1.0f && draw.vertices[3].y == 1.0f) {
                pillars.push_back({draw.vertices[0].x, draw.vertices[3].x});
            } else {
                letters.push_back({draw.vertices[0].y, draw.vertices[3].y});
            }
        }
        // Comparing whole lists checks the number of bars and their order too: the bar on the
        // negative side has to be drawn first.
        EXPECT_EQ(pillars, c.pillars);
        EXPECT_EQ(letters, c.letters);
        EXPECT_EQ(recorder.calls.front(), "vertex 0");  // the reset comes first in every case
    }
    SetAspectBarFlags(3);
}

TEST_F(RendererStateTest, FitModeScalesOneDrawOnly) {
    GetGameOptions().clientWidth = 2560;
    GetGameOptions().clientHeight = 1080;
    SetVirtualScreen(4);
    Vertex2D* v = GetPrimitiveVertices(2);
    v[0] = Vertex2D{1.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0};
    v[1] = Vertex2D{-0.5f, 0.5f, 0.0f, 0.0f, 0, 0, 0};
    SetScreenFitMode(1);
    DrawVertices2D(kTopologyLines, v, 2);
    DrawVertices2D(kTopologyLines, v, 2);
    ASSERT_EQ(recorder.draws.size(), 2u);
    EXPECT_FLOAT_EQ(recorder.draws[0].vertices[0].x, 0.75f);
    EXPECT_FLOAT_EQ(recorder.draws[0].vertices[1].x, -0.375f);
    EXPECT_FLOAT_EQ(recorder.draws[0].vertices[0].y, 1.0f);
    EXPECT_FLOAT_EQ(recorder.draws[1].vertices[0].x, 1.0f);
    EXPECT_EQ(recorder.draws[1].firstVertex, 2u);  // appended after the first draw
}

// A fan of n vertices becomes n - 2 triangles, each made of vertex 0 and two neighbours. Six
// vertices give 4 triangles, or 12 list vertices; two vertices give none, and then not even an
// empty draw may be recorded.
TEST_F(RendererStateTest, AFanIsDrawnAsATriangleListAndTooShortAFanDrawsNothing) {
    Vertex2D* v = GetPrimitiveVertices(6);
    // The x of each vertex is its index, so the recorded x values spell out the order in which the
    // fan was expanded.
    for (int i = 0; i < 6; ++i) v[i] = Vertex2D{static_cast<float>(i), 0.0f, 0.0f, 0.0f, 0, 0, 0};
    DrawVertices2D(kTopologyTriangleFan, v, 6);
    DrawVertices2D(kTopologyTriangleFan, v, 2);
    ASSERT_EQ(recorder.draws.size(), 1u);
    EXPECT_EQ(recorder.draws[0].topology, kTopologyTriangles);
    std::vector<float> order;
    for (const Vertex2D& vertex : recorder.draws[0].vertices) order.push_back(vertex.x);
    EXPECT_THAT(order, ElementsAre(0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5));
}

TEST_F(RendererStateTest, PresetMinusOneTakesThePresetOfTheProgramCurrentBeforeTheCall) {
    KZT_GLib* glib = GetGLib();
    glib->ResetShaders();
    glib->SelectFragmentShader(1, -1);  // after the reset: 1, remembered on program 0
    EXPECT_EQ(glib->currentBlendPreset, 1);
    // Program 1 is already current, so this call changes just the preset remembered for it, which
    // the next call then picks up through -1.
    glib->SelectFragmentShader(1, 5);
    glib->SelectFragmentShader(2, -1);  // program 1 remembers 5
    EXPECT_EQ(glib->currentBlendPreset, 5);
    EXPECT_EQ(glib->shaders->currentFragment, 2);
    // Out of range: no program change, the preset still applied.
    recorder.Clear();
    // The set holds 19 fragment programs, so 40 has no entry.
    glib->SelectFragmentShader(40, 7);
    EXPECT_EQ(glib->shaders->currentFragment, 2);
    EXPECT_THAT(recorder.blendPresets, ElementsAre(7));
    // A new preset on the current program rebinds it; the same preset again changes nothing.
    recorder.Clear();
    // Preset 7 was applied a moment ago by the call with 40, but program 2 was last selected with
    // preset 5, so this selection still counts as a change and binds the program once more.
    glib->SelectFragmentShader(2, 7);
    EXPECT_THAT(recorder.calls, ElementsAre("fragment 2"));
    recorder.Clear();
    glib->SelectFragmentShader(2, 7);
    EXPECT_TRUE(recorder.calls.empty());
}

// For the 32 x 16 picture half a texel is 0.015625 across and 0.03125 down. The unequal sides make
// a swap of width and height show up.
TEST_F(RendererStateTest, DimPresetsGetHalfATexelOfTheRememberedTexture) {
    TextureGroup group;
    const std::vector<uint8_t> image = contentkit::MakeDemoPicture(32, 16, 0xFF0000FFu, 0x0000FFFFu);
    ASSERT_EQ(LoadTextureGroupFromMemory(image.data(), image.size(), &group), 0);
    // Must come before the presets are selected: they are given no constants of their own and take
    // the size from this texture.
    SetTexture2D(&group, 0);
    for (int preset : {3, 4, 7}) {
        SCOPED_TRACE(preset);
        GetGLib()->ResetShaders();
        SelectShaderPreset(preset, nullptr);
        // The vertex program is looked up in the preset table, so the check follows whichever
        // program a preset names.
        const int vertex = kShaderPresets[static_cast<std::size_t>(preset)].vertex;
        const KZT_ShaderBase* program = GetGLib()->shaders->Item(kShaderListVertex, vertex);
        ASSERT_NE(program, nullptr);
        EXPECT_FLOAT_EQ(program->currentConstants[0], 0.5f / 32.0f);
        EXPECT_FLOAT_EQ(program->currentConstants[1], 0.5f / 16.0f);
    }
    ReleaseTextureGroup(&group);
}

TEST_F(RendererStateTest, PrimitivePathSetsPixelSpaceConstantsAndRescalesVirtualScreenFive) {
    SetVirtualScreen(5);
    SetDrawUntextured();
    Quad2D* quad = GetPrimitiveBuffer(4);
    SetQuadRect(quad, 960.0f, 540.0f, 960.0f, 540.0f, 0.5f);
    // Rescaling happens in the caller's vertices, so under virtual screen 5 a second draw of the
    // same quad would start from positions that are already rescaled.
    DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
    // The caller's array holds the rescaled positions.
    EXPECT_FLOAT_EQ(quad->vertices[3].x, 1280.0f);
    EXPECT_FLOAT_EQ(quad->vertices[3].y, 720.0f);
    ASSERT_EQ(recorder.draws.size(), 1u);
    const RecordedDraw2D& draw = recorder.draws[0];
    EXPECT_EQ(draw.vertexProgram, 7);
    EXPECT_EQ(draw.fragmentProgram, 0);
    ASSERT_EQ(draw.vertexConstants.size(), 4u);
    EXPECT_FLOAT_EQ(draw.vertexConstants[0], 1920.0f);
    EXPECT_FLOAT_EQ(draw.vertexConstants[1], 1080.0f);

    // Texture mode 2: grey scale with the constants (1, virtual height, texture width, texture height).
    SetVirtualScreen(4);
    SetTextureMode2D(2);
    SetTextureExtent2D(32, 16);
    quad = GetPrimitiveBuffer(4);
    SetQuadRect(quad, 0, 0, 10, 10, 0.5f);
    DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
    // The recorder is not cleared between the parts of this test, so the second draw is at index 1
    // and the refused one must leave the count at 2.
    ASSERT_EQ(recorder.draws.size(), 2u);
    EXPECT_EQ(recorder.draws[1].fragmentProgram, 13);
    EXPECT_THAT(recorder.draws[1].fragmentConstants, ElementsAre(1.0f, 1080.0f, 32.0f, 16.0f));
    // A depth mode outside 0..3 draws nothing.
    SetDrawPassWord(4);
    DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
    EXPECT_EQ(recorder.draws.size(), 2u);
    // While the mode is 4, primitive draws are dropped, so it goes back to a value that draws.
    SetDrawPassWord(0);
}

TEST_F(RendererStateTest, TheTransformDrawsThroughTheMatrixPrograms) {
    std::array<float, 16> matrix{};
    // Holds 1 to 16 in order, so finding 16 at constant 15 shows that the last matrix element
    // arrived in its place.
    for (int i = 0; i < 16; ++i) matrix[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
    SetDrawUntextured();
    SetTextureExtent2D(32, 16);
    // Without the size, program 1 gets the 16 matrix values. With it, program 2 gets 18, the
    // texture width 32 following the matrix at index 16.
    for (const bool withSize : {false, true}) {
        SCOPED_TRACE(withSize);
        SetPrimitiveTransform(true, withSize, matrix.data());
        Quad2D* quad = GetPrimitiveBuffer(4);
        SetQuadRect(quad, 0, 0, 1, 1, 0.5f);
        DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
        // Has to stop the test on an empty list, because calling back() on an empty vector is
        // undefined.
        ASSERT_FALSE(recorder.draws.empty());
        const RecordedDraw2D& draw = recorder.draws.back();
        EXPECT_EQ(draw.vertexProgram, withSize ? 2 : 1);
        ASSERT_EQ(draw.vertexConstants.size(), withSize ? 18u : 16u);
        EXPECT_EQ(draw.vertexConstants[15], 16.0f);
        if (withSize) {
            EXPECT_EQ(draw.vertexConstants[16], 32.0f);
        }
        EXPECT_EQ(quad->vertices[3].x, 1.0f);  // positions are not rescaled
    }
    SetPrimitiveTransform(false, false, nullptr);
}

TEST_F(RendererStateTest, TexturedRectStoresDepthOverSixtyFiveThousand) {
    // 65535 / 65535 is exactly 1.0, so an exact comparison holds; a divisor of 65536 would give
    // about 0.99998 and fail.
    DrawTexturedRect(0, 0, 1, 1, -1, -1, 1, 1, 255, 255, 255, 255, 65535);
    DrawTexturedRect(0, 0, 1, 1, -1, -1, 1, 1, 255, 255, 255, 255, 0);
    ASSERT_EQ(recorder.draws.size(), 2u);
    EXPECT_EQ(recorder.draws[0].vertices[0].z, 1.0f);
    EXPECT_EQ(recorder.draws[1].vertices[0].z, 0.0f);
}

TEST_F(RendererStateTest, TheFramesCapacityIsNeverExceeded) {
    // A refused request must use up nothing: the next two, capacity - 4 and 4, fill the frame
    // exactly, and a single further vertex is then refused.
    EXPECT_EQ(GetPrimitiveVertices(kVertexBatchCapacity + 1), nullptr);
    Vertex2D* all = GetPrimitiveVertices(kVertexBatchCapacity - 4);
    ASSERT_NE(all, nullptr);
    EXPECT_NE(GetPrimitiveVertices(4), nullptr);
    EXPECT_EQ(GetPrimitiveVertices(1), nullptr);
    // Callers drop their draw on null.
    DrawColorRect(-1, -1, 1, 1, 0, 0, 0, 255, 0, 0);
    EXPECT_TRUE(recorder.draws.empty());
    // The writer refuses what would run past the buffer.
    KZT_GLib* glib = GetGLib();
    // Leaves room for exactly three vertices: a draw of four is refused with -1 and records
    // nothing, while a draw of three still fits and returns 0.
    glib->batches[0].written = kVertexBatchCapacity - 3;
    EXPECT_EQ(DrawVertices2D(kTopologyTriangleStrip, all, 4), -1);
    EXPECT_TRUE(recorder.draws.empty());
    EXPECT_EQ(DrawVertices2D(kTopologyTriangles, all, 3), 0);
    EXPECT_EQ(recorder.draws.size(), 1u);
    // The next frame starts empty. (The count written by hand goes back, or the frame would grow the storage to the
    // capacity for the cases after this one.)
    glib->batches[0].written = 0;
    BeginFrame2D();
    // Succeeds only if the new frame also took back the vertices handed out earlier, since the
    // request is for the full capacity.
    EXPECT_NE(GetPrimitiveVertices(kVertexBatchCapacity), nullptr);
}

TEST_F(RendererStateTest, StencilModesSetDepthAndStencilTogether) {
    recorder.Clear();
    BeginStencilMask2D();
    SetStencilMode2();
    // Drawn in mode 2, this centre rectangle marks its area with 128; the full-size rectangle that
    // follows in mode 3 passes the stencil test where that value is found.
    DrawColorRect(-0.5f, -0.5f, 0.5f, 0.5f, 255, 0, 0, 255, 0, 0);
    SetStencilMode3();
    DrawColorRect(-1, -1, 1, 1, 0, 255, 0, 255, 0, 0);
    ClearStencilMode();
    DrawColorRect(-1, -1, 1, 1, 0, 0, 255, 255, 0, 0);
    std::vector<std::string> stencil;
    for (const std::string& call : recorder.calls) {
        // rfind with position 0 tests for a prefix. Keeping just these two kinds of call drops
        // what the rectangles record, and the order left shows that depth is switched before the
        // stencil is set.
        if (call.rfind("stencil", 0) == 0 || call.rfind("depth switch", 0) == 0) stencil.push_back(call);
    }
    // Mode 1 (depth off, always replace 32), 2 (depth on, always, pass replaces 128), 3 (equal 128, keep), 0 (off).
    EXPECT_THAT(stencil, ElementsAre("depth switch 0", "stencil 1 7 2 32", "depth switch 1", "stencil 1 7 2 128",
                                     "depth switch 1", "stencil 1 2 0 128", "stencil 0 7 0 32"));
    // The mask keeps the virtual screen and depth mode of its caller, and leaves texture mode 0 and preset 2.
    EXPECT_EQ(GetVirtualScreenKind(), 4);
    EXPECT_EQ(GetMapRenderPass(), 0);
    EXPECT_EQ(GetColorOperation2D(), 2);
}

TEST_F(RendererStateTest, ViewportSubIndexTakesZeroAndBelowOnly) {
    // A positive index is not stored: the field reads 0 afterwards, while the -1 below is stored
    // as it is.
    SetViewportSubIndex(5);
    EXPECT_EQ(GetGLib()->viewportSet, 0);
    SetViewportSubIndex(-1);
    EXPECT_EQ(GetGLib()->viewportSet, -1);
    SetViewportSubIndex(0);
}

TEST_F(RendererStateTest, TheShaderSetHoldsItsProgramsInTableOrder) {
    const ShaderSet& set = *GetGLib()->shaders;
    EXPECT_EQ(set.vertexCount, 8);
    EXPECT_EQ(set.fragmentCount, 19);
    // Indexed by program number: 16 is a bare matrix, 18 a matrix followed by the texture size,
    // and program 0 takes no constants.
    const std::vector<int> counts = {0, 16, 18, 4, 4, 4, 4, 4};
    for (int n = 0; n < 8; ++n) EXPECT_EQ(set.Item(kShaderListVertex, n)->constantCount, counts[n]) << n;
    for (int n = 0; n < 19; ++n) {
        const bool float4 = n == 10 || (n >= 13 && n <= 16) || n == 18;
        EXPECT_EQ(set.Item(kShaderListFragment, n)->constantCount, float4 ? 4 : 0) << n;
    }
    // The valid indices are 0 to 7, so this is the first one past the end, and it yields null.
    EXPECT_EQ(set.Item(kShaderListVertex, 8), nullptr);
    EXPECT_FLOAT_EQ(set.Item(kShaderListFragment, 15)->currentConstants[0], 0.5f);
    // 16 and 18 are separate objects of one program, with their own constants.
    const float bcs[4] = {0.1f, 1.0f, 1.0f, 0.0f};
    GetGLib()->shaders->ApplyConstants(kShaderListFragment, 16, bcs);
    EXPECT_FLOAT_EQ(set.Item(kShaderListFragment, 16)->currentConstants[0], 0.1f);
    EXPECT_FLOAT_EQ(set.Item(kShaderListFragment, 18)->currentConstants[0], 0.0f);
    // Null keeps the constants; the matrix-with-size program copies exactly 18 values.
    GetGLib()->shaders->ApplyConstants(kShaderListFragment, 16, nullptr);
    EXPECT_FLOAT_EQ(set.Item(kShaderListFragment, 16)->currentConstants[0], 0.1f);
    // Longer than the 18 values the program takes, so copying too many would put a 3 at index 18,
    // which has to stay 0.
    std::array<float, 20> values{};
    values.fill(3.0f);
    KZT_ShaderBase* matrixUv = set.Item(kShaderListVertex, 2);
    EXPECT_EQ(matrixUv->SetConstants(nullptr, nullptr, values.data()), 0);
    EXPECT_EQ(matrixUv->currentConstants[17], 3.0f);
    EXPECT_EQ(matrixUv->currentConstants[18], 0.0f);
    // A program without constants accepts the call too and reports success.
    EXPECT_EQ(set.Item(kShaderListVertex, 0)->SetConstants(nullptr, nullptr, values.data()), 0);
}

TEST_F(RendererStateTest, SteadyFramesAllocateNothing) {
    TextureGroup group;
    const std::vector<uint8_t> image = contentkit::MakeDemoPicture(16, 16, 0xFF0000FFu, 0x0000FFFFu);
    ASSERT_EQ(LoadTextureGroupFromMemory(image.data(), image.size(), &group), 0);
    // Recording grows vectors, and those allocations would be counted as the renderer's.
    draw2d::SetContextObserver(nullptr);  // the recorder keeps what it sees
    auto frame = [&] {
        BeginFrame2D();
        BeginOffScreenDraw();
        SetVirtualScreen(4);
        for (int i = 0; i < 20; ++i) {
            SetDrawTextured();
            SetColorOperation2D(i % 3);
            BindTextureGroupTexture(&group, 0);
            Quad2D* quad = GetPrimitiveBuffer(4);
            SetQuadRect(quad, static_cast<float>(i), 0, 100, 100, 0.5f);
            quad->SetColorF(1, 1, 1, 1);
            quad->SetUvRect(0, 0, 16, 16);
            DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
            DrawColorRect(-0.5f, -0.5f, 0.5f, 0.5f, 0, 0, 0, 128, 1, 0);
        }
        EndFrame2D(0.95f, 1);
        UpdateScreenAspect();
    };
    // Two frames run before counting, so that storage which grows on first use has reached its
    // size; the three frames after them must add no allocation.
    frame();
    frame();
    const uint64_t before = CountHeapAllocations();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(CountHeapAllocations(), before);
    ReleaseTextureGroup(&group);
}

}  // namespace
}  // namespace draw2dtest
