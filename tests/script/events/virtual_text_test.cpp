// Text on the 1280 x 720 base screen drawn on the selected virtual screen: positions and glyph sizes scaled, the
// alignment kept or forced to centred, the text style the same afterwards; and the event manager's error text,
// drawn through it every frame once a check has failed.
#include "script/events/virtual_text.h"

#include "draw2d/draw2d_fixture.h"
#include "draw2d/glib.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "data/event_manager.h"
#include "app/files/stage_package.h"
#include "support/stage_archive_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using texttest::DrawnGlyph;
using texttest::DrawnGlyphs;
using texttest::DrawnText;

const std::u32string kVirtualTextCodes = U"AB【スクリプト実行に失敗】";

// The fifteen size values of the text-draw state: seven glyph sizes, then the eight ruby sizes.
std::array<float, 15> SizeValues(const TextStyleState& s) {
    return {s.textWidth,      s.textHeight,     s.textCharSpacing, s.textLineSpacing, s.numberWidth,
            s.numberHeight,   s.numberCharSpacing, s.extraSizes[0], s.extraSizes[1],  s.extraSizes[2],
            s.extraSizes[3],  s.extraSizes[4],  s.extraSizes[5],   s.extraSizes[6],   s.extraSizes[7]};
}

class VirtualTextTest : public draw2dtest::Draw2DTest {
protected:
    void SetUp() override {
        DestroyGLibInstance();  // a 2D library that an earlier test made without this test's drawing context
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kVirtualTextCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
    }
    void TearDown() override {
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }

    std::vector<DrawnGlyph> Drawn() { return DrawnGlyphs(recorder, kVirtualTextCodes); }

    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(VirtualTextTest, PositionAndGlyphSizesFollowTheVirtualScreen) {
    struct Case {
        const char* name;
        int screenKind;
        float centreX;    // of the virtual screen, in pixels
        float halfWidth;  // virtual-screen pixels per normalised unit across
        bool centredCall;
        int alignment;    // passed to the call
        float x, y;       // on the base screen
        // Worked by hand: where the text goes on the virtual screen and its glyph size there.
        float drawX, drawY;
        float glyphWidth, glyphHeight;
        int drawnAlignment;
        float firstGlyphX;  // in virtual-screen pixels
    };
    const Case cases[] = {
        // 1920 x 1080: times 1.5; "AB" 24 pixels wide, centred on 960 whatever the alignment argument says.
        {"1920x1080 centred", 4, 960, 960, true, 2, 640, 340, 960, 510, 12, 12, 1, 948},
        // 960 x 544: widths times 0.75, heights times 544/720; right-aligned to 480 (the layer fits the 544 rows
        // into the 16:9 frame, so a pixel across is 1 / (480 x 544 / 540)).
        {"960x544 right", 0, 480, 480.0f * 544 / 540, false, 2, 640, 360, 480, 272, 6, 8.0f * 544 / 720, 2, 468},
        // 1280 x 720: unscaled, left-aligned.
        {"1280x720 left", 2, 640, 640, false, 0, 100, 200, 100, 200, 8, 8, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetVirtualScreen(c.screenKind);
        SetTextSize(8, 8, 8, 8);
        SetNumberTextSize(8, 8, 8);
        SetTextShadow(1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0);
        const std::array<float, 15> before = SizeValues(GetTextStyleState());

        recorder.Clear();
        if (c.centredCall) {
            DrawVirtualTextCentered("AB", c.x, c.y, 0.5f, 0x12345678u, c.alignment);
        } else {
            DrawVirtualText("AB", c.x, c.y, 0.5f, 0x12345678u, c.alignment);
        }
        const std::vector<DrawnGlyph> drawn = Drawn();
        EXPECT_EQ(SizeValues(GetTextStyleState()), before);  // the scaling lasts only for the draw

        ASSERT_EQ(DrawnText(drawn), U"AB");
        const float pixel = 1.0f / c.halfWidth;
        EXPECT_NEAR(drawn[0].x, (c.firstGlyphX - c.centreX) * pixel, 1e-5f);
        EXPECT_NEAR(drawn[0].right - drawn[0].x, c.glyphWidth * pixel, 1e-5f);

        // The same as the text front end drawing at the worked position with the worked sizes.
        SetTextSize(c.glyphWidth, c.glyphHeight, c.glyphWidth, c.glyphHeight);
        recorder.Clear();
        DrawTextAligned("AB", c.drawX, c.drawY, 0.5f, c.drawnAlignment);
        const std::vector<DrawnGlyph> direct = Drawn();
        ASSERT_EQ(direct.size(), drawn.size());
        for (std::size_t i = 0; i < direct.size(); ++i) {
            EXPECT_NEAR(drawn[i].x, direct[i].x, 1e-5f);
            EXPECT_NEAR(drawn[i].y, direct[i].y, 1e-5f);
            EXPECT_NEAR(drawn[i].right, direct[i].right, 1e-5f);
            EXPECT_NEAR(drawn[i].bottom, direct[i].bottom, 1e-5f);
        }
        ResetTextStyle();
    }
}

// A stage whose after-battle check raises.
constexpr const char* kFailingCheckStage = "function EventCheck_BtlAfter() error('broken check') end\n";

TEST_F(VirtualTextTest, AFailedCheckDrawsTheErrorTextCentredAtTheTopEveryFrame) {
    ASSERT_TRUE(testsupport::WriteStageArchive(data_.Path(),
                                               {testsupport::StageOf("evtxt", {{"stage", kFailingCheckStage}})}));
    ASSERT_TRUE(EnsureEventManager("evtxt"));
    ArmEventCheck(kEventCheckBattleAfter, false);
    std::vector<std::u32string> frames;
    for (int i = 0; i < 3; ++i) {
        recorder.Clear();
        EXPECT_EQ(IsEventLayerBusy(), i > 0);
        const std::vector<DrawnGlyph> drawn = Drawn();
        frames.push_back(DrawnText(drawn));
        if (!drawn.empty()) {
            EXPECT_NEAR(drawn.front().x + drawn.back().right, 0.0f, 1e-5f);  // centred on 960
        }
    }
    EXPECT_EQ(frames, (std::vector<std::u32string>{U"", U"【スクリプト実行に失敗】", U"【スクリプト実行に失敗】"}));
    DestroyEventManager();
    DestroyStagePackages();
}

}  // namespace
