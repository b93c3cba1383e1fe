// Text layout over a fake atlas, seen through the recording context: control codes, tab stops, the column memo,
// line breaks, the maximum width and button icons.
#include "draw2d/draw2d_fixture.h"
#include "draw2d/text/text_fixture.h"

#include "app/input/button_hints.h"
#include "app/input/input_manager.h"
#include "app/input/keyboard_device.h"
#include "draw2d/text/text_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace draw2dtest {
namespace {

using texttest::DrawnGlyph;
using texttest::DrawnGlyphs;
using texttest::DrawnText;

// Printable ASCII, the ellipsis, the missing-glyph box and the ideographic space (icons take its place).
const std::u32string kCodes = [] {
    std::u32string codes;
    for (char32_t c = 0x20; c < 0x7F; ++c) codes += c;
    return codes + U"\u2026\u25A0\u3000";
}();

constexpr float kL = 1.0f / 960.0f;  // one pixel of the 1920 x 1080 virtual screen
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Keeps the textures bound, in order.
class TextureRecorder : public testsupport::RecordingGraphicsContext2D {
public:
    void OnTexture(const gfx::Texture* texture) override {
        RecordingGraphicsContext2D::OnTexture(texture);
        textures.push_back(texture);
    }
    std::vector<const gfx::Texture*> textures;
};

class TextLayoutTest : public Draw2DTest {
protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kCodes);
        GetFontManager().columnMemo = 0;
        params.glyphWidth = params.glyphHeight = 8;
        params.charPitch = 8;
        params.atlasIndex = 2;
        params.color = kWhite;
    }
    void TearDown() override {
        DestroyFontManager();
        Draw2DTest::TearDown();
    }

    // Lays the text out from (0, 0) and decodes what was drawn.
    std::vector<DrawnGlyph> Lay(const char* text, const char** rest = nullptr, float* endX = nullptr,
                                float* nextY = nullptr) {
        recorder.Clear();
        const char* r = LayoutText(GetFontManager(), 0, 0, text, params, endX, nextY);
        if (rest != nullptr) *rest = r;
        return DrawnGlyphs(recorder, kCodes);
    }

    TextLayoutParams params;
    TextureRecorder recorder;
};

TEST_F(TextLayoutTest, ControlCodesAndInvalidBytes) {
    struct Case {
        const char* text;
        std::u32string drawn;
    };
    const std::vector<Case> cases = {
        {"A\\\\B", U"A\\B"},
        {"A\\mB", U"A\\B"},         // \m without x: the letter goes
        {"A\\qB", U"A\\qB"},        // any other code draws the backslash and the character
        {"AB\xFF" "CD", U"AB"},     // an invalid byte ends the text
        {"AB\x80" "CD", U"AB"},     // so does a stray continuation byte
        {"A\r\tB", U"AB"},          // CR and TAB draw nothing
        {"A\\a4", U"A"},            // an icon code cut by the end of the text ends it
        {"A\\a", U"A"},
        {"A\\c", U"A"},             // so does a colour code without its character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const char* rest = "unset";
        EXPECT_EQ(DrawnText(Lay(c.text, &rest)), c.drawn);
        EXPECT_EQ(rest, nullptr);
    }
    // CR and TAB do not move the pen: B sits right after A.
    const std::vector<DrawnGlyph> glyphs = Lay("A\r\tB");
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_NEAR(glyphs[1].x - glyphs[0].x, 8 * kL, 1e-6f);
}

TEST_F(TextLayoutTest, ColourCodesAndTabStops) {
    const std::vector<DrawnGlyph> colours = Lay("\\c2X\\c0Y");
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].color, 0xFF800890u);
    EXPECT_EQ(colours[1].color, kWhite);

    params.tabStop1 = 40;
    params.tabStop2 = 0;
    struct Case {
        const char* text;
        float x;  // of the last glyph, pixels
    };
    const std::vector<Case> cases = {{"ab\\t2X", 0}, {"ab\\t1X", 40}, {"ab\\tX", 40}, {"ab\\t", 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        float endX = 0;
        const std::vector<DrawnGlyph> glyphs = Lay(c.text, nullptr, &endX);
        ASSERT_FALSE(glyphs.empty());
        if (std::strchr(c.text, 'X') != nullptr) {
            EXPECT_NEAR(glyphs.back().x, c.x * kL, 1e-6f);
        } else {
            EXPECT_NEAR(endX, c.x * kL, 1e-6f);
        }
    }
}

TEST_F(TextLayoutTest, TheColumnMemoHoldsAcrossLinesAndCalls) {
    params.glyphWidth = params.charPitch = 10;
    Lay("0123456789\\mx");  // 100 pixels
    std::vector<DrawnGlyph> glyphs = Lay("A\n\\jxZ");
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_NEAR(glyphs[1].x, 100 * kL, 1e-6f);
    recorder.Clear();
    LayoutText(GetFontManager(), 0.5f, 0, "\\jxZ", params, nullptr, nullptr);
    glyphs = DrawnGlyphs(recorder, kCodes);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_NEAR(glyphs[0].x, 0.5f + 100 * kL, 1e-6f);
    // Measuring keeps its own copy of the memo.
    MeasureLayoutWidth(GetFontManager(), "ABC\\mx", params);
    EXPECT_NEAR(GetFontManager().columnMemo, 100 * kL, 1e-6f);
}

TEST_F(TextLayoutTest, LineBreaksWithAndWithoutLineAtATime) {
    const float pitch = 8.0f / 540.0f;
    struct Case {
        const char* text;
        uint8_t lineAtATime;
        std::u32string drawn;
        const char* rest;  // null when the call draws it all
        float secondX;     // of B, pixels (-1: not drawn)
    };
    const std::vector<Case> cases = {
        {"A\nB", 0, U"AB", nullptr, 0},
        {"A\\nB", 0, U"AB", nullptr, 0},
        {"A\nB", 1, U"A", "B", -1},
        {"A\\nB", 1, U"A", "B", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.lineAtATime));
        params.lineAtATime = c.lineAtATime;
        const char* rest = nullptr;
        float nextY = 0;
        const std::vector<DrawnGlyph> glyphs = Lay(c.text, &rest, nullptr, &nextY);
        EXPECT_EQ(DrawnText(glyphs), c.drawn);
        if (c.rest == nullptr) {
            EXPECT_EQ(rest, nullptr);
            EXPECT_NEAR(glyphs[1].x, c.secondX * kL, 1e-6f);
            EXPECT_NEAR(glyphs[1].y - glyphs[0].y, pitch, 1e-6f);
        } else {
            ASSERT_NE(rest, nullptr);
            EXPECT_STREQ(rest, c.rest);
        }
        EXPECT_NEAR(nextY, pitch, 1e-6f);
    }
}

TEST_F(TextLayoutTest, TheMaximumWidthEndsTheLineWithAnEllipsisAndMeasuresAsDrawn) {
    params.maxWidth = 24 * kL;
    const char* rest = "unset";
    const std::vector<DrawnGlyph> glyphs = Lay("ABCDEFG\nH", &rest);
    EXPECT_EQ(DrawnText(glyphs), U"ABC\u2026");
    EXPECT_EQ(rest, nullptr);
    const float measured = MeasureLayoutWidth(GetFontManager(), "ABCDEFG\nH", params);
    EXPECT_NEAR(measured, glyphs.back().right - glyphs.front().x, 1e-6f);
    EXPECT_NEAR(measured, 32 * kL, 1e-6f);
    params.maxWidth = 0;
    EXPECT_NEAR(MeasureLayoutWidth(GetFontManager(), "AB\nCDE\\nF", params), 24 * kL, 1e-6f);
    params.lineAtATime = 1;
    EXPECT_NEAR(MeasureLayoutWidth(GetFontManager(), "AB\nCDE", params), 16 * kL, 1e-6f);
}

TEST_F(TextLayoutTest, OutlineAndSlantQuadsComeBeforeEachGlyph) {
    params.outline = 1;
    params.slantOn = 1;
    params.slantShear = 4;
    const std::vector<DrawnGlyph> glyphs = Lay("AB");
    ASSERT_EQ(glyphs.size(), 18u);
    for (std::size_t i = 0; i < 18; ++i) {
        EXPECT_EQ(glyphs[i].color, i % 9 == 8 ? kWhite : 0xFF000000u) << i;
        EXPECT_NEAR(glyphs[i].slant, 4 * kL, 1e-6f);
    }
    EXPECT_NEAR(glyphs[0].x, glyphs[8].x - kL, 1e-6f);  // offset (-1, -1) first
    // One draw for every glyph quad of the call.
    int glyphDraws = 0;
    for (const auto& draw : recorder.draws) glyphDraws += draw.fragmentProgram == 17 ? 1 : 0;
    EXPECT_EQ(glyphDraws, 1);
}

// Icons: the input manager's keyboard binding names, the button-hint images of the active family.
class TextIconTest : public TextLayoutTest {
protected:
    void SetUp() override {
        TextLayoutTest::SetUp();
        for (int family : {0, 1}) {
            TextureGroup& group = *GetButtonHintGroup(family);
            saved_[family] = group;
            images_[family].assign(20, nullptr);
            for (gfx::Texture*& t : images_[family]) ASSERT_EQ(context_->CreateTexture(&t, 0, 4, 4, 1), 0);
            group.textures = images_[family].data();
            group.count = 20;
        }
        savedManager_ = GetInputManager();
    }
    void TearDown() override {
        for (int family : {0, 1}) {
            *GetButtonHintGroup(family) = saved_[family];
            for (gfx::Texture* t : images_[family]) sce::SampleUtil::ReleaseResource(t);
        }
        GetInputManager() = savedManager_;
        TextLayoutTest::TearDown();
    }

    // The icon images drawn (fragment program 9), as image numbers of the family's fake pack.
    std::vector<int> IconImages(int family) const {
        std::vector<int> out;
        for (std::size_t i = 0; i < recorder.draws.size(); ++i) {
            if (recorder.draws[i].fragmentProgram != 9) continue;
            const gfx::Texture* bound = recorder.textures[recorder.textures.size() - IconDrawsFrom(i)];
            for (std::size_t n = 0; n < images_[family].size(); ++n) {
                if (images_[family][n] == bound) out.push_back(static_cast<int>(n));
            }
        }
        return out;
    }
    // Icon draws from draw i to the end (each icon binds its image right before its draw).
    std::size_t IconDrawsFrom(std::size_t i) const {
        std::size_t n = 0;
        for (std::size_t k = i; k < recorder.draws.size(); ++k) n += recorder.draws[k].fragmentProgram == 9 ? 1 : 0;
        return n;
    }

    std::string KeyName(int code) {
        char name[64] = {};
        GetKeyboardDevice().GetKeyName(code, name);
        return std::string(name).substr(0, 9);
    }

    std::array<TextureGroup, 2> saved_{};
    std::array<std::vector<gfx::Texture*>, 2> images_;
    InputManager savedManager_;
};

std::u32string Widen(const std::string& s) { return std::u32string(s.begin(), s.end()); }

TEST_F(TextIconTest, KeyboardIconsDrawTheKeyTextAndFixedImages) {
    InputManager& input = GetInputManager();
    input.activeFamily = InputDeviceFamily::KeyboardMouse;
    input.SetKeyboardBinding(5, 'A', 0);
    input.SetKeyboardBinding(45, 'B', 'C');
    params.outlineColor = 0xFF000001u;
    struct Case {
        const char* text;
        std::string keyText;  // in the key-text colour
        std::vector<int> images;
    };
    const std::vector<Case> cases = {
        {"x\\a05y", "[" + KeyName('A') + "]", {}},
        {"x\\a45y", "[" + KeyName('B') + " + " + KeyName('C') + "]", {}},
        {"x\\a46y", "", {}},   // 47: no action
        {"x\\a47y", "", {1}},  // 48: image 1 of the PC pack
        {"x\\a53y", "", {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<DrawnGlyph> glyphs = Lay(c.text);
        EXPECT_EQ(DrawnText(glyphs, kIconKeyTextColor), Widen(c.keyText));
        // The text around the icon keeps its colour; the key text has an outline, the rest none.
        EXPECT_EQ(DrawnText(glyphs, kWhite), U"xy");
        EXPECT_EQ(DrawnText(glyphs, 0xFF000001u).size(), 8 * c.keyText.size());
        EXPECT_EQ(IconImages(0), c.images);
    }
}

TEST_F(TextIconTest, PadIconsDrawImagePlusImage) {
    InputManager& input = GetInputManager();
    input.activeFamily = InputDeviceFamily::PadPS4;
    input.actions[7].ps4[0][0] = 0x0001;
    input.actions[7].ps4[0][1] = 0x0002;
    input.actions[8].ps4[0][0] = 0x0001;
    input.actions[8].ps4[0][1] = 0;
    const std::vector<DrawnGlyph> both = Lay("\\a07");
    EXPECT_EQ(DrawnText(both, kIconKeyTextColor), U"+");
    const std::vector<int> images = IconImages(1);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0], ButtonHintIndexPS4(0x0001));
    EXPECT_EQ(images[1], ButtonHintIndexPS4(0x0002));
    Lay("\\a08");
    EXPECT_EQ(IconImages(1), std::vector<int>{ButtonHintIndexPS4(0x0001)});
    Lay("\\a47");
    EXPECT_EQ(IconImages(1), std::vector<int>{11});
}

TEST_F(TextIconTest, IconsBeyondSixtyFourInOneCallAreDropped) {
    GetInputManager().activeFamily = InputDeviceFamily::KeyboardMouse;
    std::string text;
    for (int i = 0; i < 65; ++i) text += "\\a47";
    text += "Z";
    const std::vector<DrawnGlyph> glyphs = Lay(text.c_str());
    EXPECT_EQ(IconImages(0).size(), 64u);
    ASSERT_EQ(DrawnText(glyphs), U"Z");
    EXPECT_NEAR(glyphs[0].x, 65 * 8 * kL, 1e-5f);  // the dropped icon still took its place
}

}  // namespace
}  // namespace draw2dtest
