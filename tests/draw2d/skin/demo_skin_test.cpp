// The demo skin from content/demo: its source reads, every record kind is drawn, the consent screen's parts exist,
// and a dialog frame with its title is drawn into an off-screen target and checked pixel by pixel.
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin_fixture.h"
#include "draw2d/text/text_fixture.h"

#include "contentkit/dds_writer.h"
#include "contentkit/font_info_writer.h"
#include "contentkit/skin_content.h"
#include "contentkit/skin_source.h"
#include "draw2d/text/text_style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace draw2dtest {
namespace {

const std::u32string kCodes = U"DialogBody textScrollwhesickIapn";

class DemoSkinTest : public Draw2DTest {
protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        contentkit::SkinBuilder builder;
        std::string error;
        const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
        const std::string path = (source != nullptr ? std::string(source) + "/" : std::string()) +
                                 "content/demo/skin/skin.txt";
        ASSERT_TRUE(contentkit::ReadSkinSourceFile(path, builder, error)) << error;
        skin = skintest::Bind(builder);
        ASSERT_NE(skin, nullptr);
        skin->textColumn = 1;
    }
    void TearDown() override {
        skintest::Unbind();
        if (sheet.textures != nullptr) ReleaseTextureGroup(&sheet);
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }
    // Draws a named part of the demo skin into a cleared target with `atlas` as the text atlas and `art` as the
    // frame sheet (its one texture stands for all six).
    void DrawPart(const contentkit::FontAtlas& atlas, const std::vector<uint8_t>& art, const char* part) {
        const std::vector<uint8_t> entry = contentkit::BuildFontAtlasEntry(atlas);
        FontAtlasHeader header;
        ASSERT_TRUE(ReadFontAtlasHeader(entry, header));
        LoadPrebuiltAtlas(GetFontManager().atlases[2], -1, header, atlas.image);
        ASSERT_EQ(LoadTextureGroupFromMemory(art.data(), art.size(), &sheet), 0);
        skin->sheets[0] = &sheet;
        ClearRenderTarget2D(0, 0, 0, 255);
        DrawParam param;
        skin->DrawPartByName(part, &param, nullptr);
    }
    KZT_Skin* skin = nullptr;
    TextureGroup sheet;
    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(DemoSkinTest, EveryRecordKindIsUsedAndTheNamedPartsExist) {
    std::set<int> kinds;
    for (int32_t e = 0; e < skin->TableCount(19); ++e) {
        kinds.insert(static_cast<int8_t>(skin->GetPart(19, static_cast<uint32_t>(e))[2]));
    }
    for (int kind : {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}) EXPECT_EQ(kinds.count(kind), 1u) << kind;
    EXPECT_GT(skin->TableCount(22), 0);
    EXPECT_GE(skin->NameCount(1), 12);
    EXPECT_NE(skin->FindByName(2, "KZFK_PLAX_EULA_MOVE"), nullptr);
    EXPECT_NE(skin->FindByName(2, "KZFK_PLAX_EULA_ACCEPT"), nullptr);
    // The part of every kind draws without a texture sheet or an atlas.
    DrawParam param;
    recorder.Clear();
    skin->DrawPartByName("DEMO_ALL_KINDS", &param, nullptr);
    EXPECT_GT(recorder.draws.size(), 12u);
}

TEST_F(DemoSkinTest, ADialogFrameWithItsTitle) {
    StartLayer(640, 360, 1);
    SetVirtualScreen(4);
    // Solid glyphs, and the frame art as sheet 0.
    contentkit::FontAtlas atlas = texttest::FakeAtlas(kCodes);
    atlas.image.assign(atlas.image.size(), 0xFF);
    DrawPart(atlas, contentkit::DemoSkinImage(0, 0), "DEMO_DIALOG");

    const std::vector<Pixel> pixels = ReadTexture(GetOffScreenTexture(0));
    ASSERT_EQ(pixels.size(), 640u * 360u);
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)]; };
    // The frame spans x 160..480, y 126..234 (normalised -0.5..0.5, -0.3..0.3); its art has a light rim.
    const Pixel centre = at(320, 215);
    EXPECT_NEAR(centre[2], 48 * 230 / 255, 6);
    EXPECT_LT(centre[0], 30);
    const Pixel corner = at(155, 121);   // the top-left corner's outer rim
    const Pixel edge = at(320, 121);     // the top edge
    const Pixel outside = at(20, 20);
    EXPECT_GT(corner[2], 100);
    EXPECT_GT(edge[2], 100);
    EXPECT_EQ(outside, (Pixel{0, 0, 0, 255}));
    // The title "Dialog", centred at (320, 144): white glyphs over the dark centre.
    int white = 0;
    for (int y = 144; y < 160; ++y) {
        for (int x = 290; x < 350; ++x) white += at(x, y)[0] > 200 ? 1 : 0;
    }
    EXPECT_GT(white, 100);
}

// The consent screen's accept button drawn as the game draws it: the real glyphs of its English text, rasterised
// from the installed font as the content kit makes the atlas, advance by their own widths and stay inside the
// button over the accept button's clicks (x -0.51 to -0.15 of the normalised screen, 313 to 544 on a 1280-wide
// target).
TEST_F(DemoSkinTest, TheConsentButtonTextFitsItsBox) {
    constexpr int kWidth = 1280;
    constexpr int kHeight = 720;
    StartLayer(kWidth, kHeight, 1);
    SetVirtualScreen(2);
    std::set<char32_t> codes;
    contentkit::CollectCodePoints("I accept the terms", codes);
    contentkit::FontAtlas atlas;
    std::string error;
    ASSERT_TRUE(contentkit::RasteriseFontAtlas(codes, 1, 40, 1024, atlas, error)) << error;
    // A black frame, so that only the text is light.
    const std::vector<uint8_t> black(64 * 64 * 4, 0);
    DrawPart(atlas, contentkit::WriteDdsRgba8(64, 64, black), "KZFK_PLAX_EULA_ACCEPT");

    const std::vector<Pixel> pixels = ReadTexture(GetOffScreenTexture(0));
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight);
    int left = kWidth;
    int right = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)][0] < 128) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    EXPECT_GE(left, 313);
    EXPECT_LE(right, 544);
    EXPECT_GT(right - left, 100);  // drawn at its size, not squeezed to a dot
}

}  // namespace
}  // namespace draw2dtest

namespace draw2dtest {
namespace {

TEST(SkinSourceTest, MistakesAreNamedWithTheirLine) {
    struct Bad {
        const char* text;
        const char* error;
    };
    for (const Bad& b : {Bad{"design 0 1080", "s.txt:1: the design size must be positive"},
                         Bad{"frobnicate", "s.txt:1: unknown statement \"frobnicate\""},
                         Bad{"group G\n  quad 0 0 x 1 fill=FFFFFFFF\nend", "s.txt:2: \"x\" is not a number"},
                         Bad{"group G\n  sub 0 0 group H\nend", "s.txt:2: group \"H\" is not defined above"},
                         Bad{"group G\n  quad 0 0 1 1 fill=FFF\nend", "s.txt:2: \"FFF\" is not an RRGGBBAA colour"},
                         Bad{"group G\n  poly 0 0 1 1\nend", "s.txt:2: poly needs three or more x y pairs"},
                         Bad{"frame F 0 0 1 1\n  quad 0 0 1 1\nend",
                             "s.txt:2: frame elements come after an \"at\" line"},
                         Bad{"named N frame=NONE", "s.txt:1: frame \"NONE\" is not defined above"},
                         Bad{"group G\n  quad 0 0 1 1", "s.txt:2: \"G\" is not closed with \"end\""},
                         Bad{"color 300 FFFFFFFF", "s.txt:1: colour index outside 0..255"}}) {
        contentkit::SkinBuilder builder;
        std::string error;
        EXPECT_FALSE(contentkit::ParseSkinSource(b.text, "s.txt", builder, error)) << b.text;
        EXPECT_EQ(error, b.error);
    }
    // Colours are written RRGGBBAA and stored as bytes R, G, B, A.
    contentkit::SkinBuilder builder;
    std::string error;
    ASSERT_TRUE(contentkit::ParseSkinSource("color 3 11223344\n", "s.txt", builder, error)) << error;
    EXPECT_EQ(builder.colors[3], 0x44332211u);
}

}  // namespace
}  // namespace draw2dtest
