// What the two key binding windows draw into their binding parts, read back from the recording context through a
// fake glyph atlas: which element of the part shows which code's name.
#include "ui/menus/key_binding.h"

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "contentkit/skin_source.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace menutest {
namespace {

// Enough for the names of codes 13 ("Right MB") and 14 ("MB 4"), the joiner and the list's column.
const std::u32string kCodes = U"RightMB 4+\uFF1A-";

// A binding part of four text slots one above the other (elements 0 to 3), behind callback 1 of the capture
// layout; the list layout's rows part has ten name slots, the binding part as row 0's binding (element 10), empty
// bindings for rows 1 to 9, the page indicator (element 20) and the column (element 21).
constexpr const char* kKeyBindingSkin = R"(
design 1920 1080
color 0 FFFFFFFF
font 24 24 32 32 28 32 24 32
text E0 0 -0.6 font=0 "-" "-" "-" "-"
text E1 0 -0.4 font=0 "-" "-" "-" "-"
text E2 0 -0.2 font=0 "-" "-" "-" "-"
text E3 0 0 font=0 "-" "-" "-" "-"
text NAME 0 0.4 font=0 "-" "-" "-" "-"
text COLUMN 0 0.8 font=0 "-" "-" "-" "-"
group BINDING
  slot E0
  slot E1
  slot E2
  slot E3
end
group NO_BINDING
end
named KZFK_PLAX_KEY_BIND
  sub 0 0 group BINDING callback=1
end
group ROWS
  slot NAME
  slot NAME
  slot NAME
  slot NAME
  slot NAME
  slot NAME
  slot NAME
  slot NAME
  slot NAME
  slot NAME
  sub 0 0 group BINDING
  sub 0 0 group NO_BINDING
  sub 0 0 group NO_BINDING
  sub 0 0 group NO_BINDING
  sub 0 0 group NO_BINDING
  sub 0 0 group NO_BINDING
  sub 0 0 group NO_BINDING
  sub 0 0 group NO_BINDING
  sub 0 0 group NO_BINDING
  sub 0 0 group NO_BINDING
  sub 0 0 group NO_BINDING
  slot COLUMN
end
named KZFK_PLAX_KEY_BIND_MANAGER
  sub 0 0 group ROWS callback=1
end
)";

class KeyBindingPaneTest : public draw2dtest::Draw2DTest {
protected:
    void SetUp() override {
        // The task fixtures of this program leave a 2D library made without a graphics context.
        DestroyGLibInstance();
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        contentkit::SkinBuilder builder;
        std::string error;
        ASSERT_TRUE(contentkit::ParseSkinSource(kKeyBindingSkin, "test", builder, error)) << error;
        InitSkinManager();
        const std::vector<uint8_t> layout = builder.BuildLayout();
        const std::vector<uint8_t> style = builder.BuildStyle();
        ASSERT_TRUE(GetSkinManager()->LoadFromBlocks(layout.data(), static_cast<uint32_t>(layout.size()),
                                                     style.data(), static_cast<uint32_t>(style.size())));
        skin = GetSystemSkin();
        GetInputManager().actions = kDefaultInputActions;
        // Where each element of the binding part draws: the top of a probe text drawn into it.
        SkinRecord part = skin->FindByName(0, "BINDING");
        for (int element = 0; element < 4; ++element) {
            int32_t kind = 0;
            SkinRecord text = skin->GetElementTarget(part, element, &kind);
            ASSERT_NE(text, nullptr);
            recorder.Clear();
            DrawParam param = Param(nullptr);
            skin->DrawTextRecord("R", text, &param);
            const std::vector<texttest::DrawnGlyph> glyphs = texttest::DrawnGlyphs(recorder, kCodes);
            ASSERT_EQ(glyphs.size(), 1u);
            elementTop[static_cast<std::size_t>(element)] = glyphs[0].y;
        }
    }
    void TearDown() override {
        GetInputManager().actions = kDefaultInputActions;
        InitSkinManager();
        GetSkinManager()->Unload();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }
    static DrawParam Param(void* window) {
        DrawParam param;
        InitDrawParam(param);
        param.flags = drawflag::kNoOutline;
        param.userData = window;
        return param;
    }
    // The text each element of the binding part shows after drawing a layout.
    std::array<std::u32string, 4> Draw(const char* layout, SkinCallbacks panes, void* window) {
        recorder.Clear();
        DrawParam param = Param(window);
        skin->DrawPartByName(layout, &param, panes);
        std::array<std::u32string, 4> shown;
        for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(recorder, kCodes)) {
            for (std::size_t element = 0; element < shown.size(); ++element) {
                if (g.y == elementTop[element]) shown[element] += g.code;
            }
        }
        return shown;
    }

    KZT_Skin* skin = nullptr;
    std::array<float, 4> elementTop{};
    testsupport::RecordingGraphicsContext2D recorder;
};

using Shown = std::array<std::u32string, 4>;

// Codes 13 and 14 are named "Right MB" and "MB 4".
TEST_F(KeyBindingPaneTest, TheCapturePaneShowsTheFirstCodeAtElementThreeAndTheSecondAtElementTwo) {
    KZT_UIT_KeyBinding window;
    struct Case {
        int32_t first, second;
        Shown shown;
    };
    for (const Case& c : {Case{13, 14, {U"+", U"", U"MB 4", U"Right MB"}}, Case{13, 0, {U"", U"Right MB", U"", U""}},
                          Case{0, 14, {U"", U"", U"", U""}}}) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
        window.captured[0] = c.first;
        window.captured[1] = c.second;
        EXPECT_EQ(Draw("KZFK_PLAX_KEY_BIND", kKeyBindingPaneTable, &window), c.shown);
    }
}

TEST_F(KeyBindingPaneTest, TheListShowsAStoredPairAsTheCapturePaneShowsIt) {
    KZT_UIT_KeybindManager list;
    list.cursor.Init(0, ListedKeyActionCount(), 10, 0, 0);
    const int32_t action = ListedKeyAction(0);  // row 0 of the first page
    struct Case {
        int32_t first, second;
        Shown shown;
    };
    for (const Case& c : {Case{13, 14, {U"+", U"", U"MB 4", U"Right MB"}}, Case{13, 0, {U"", U"Right MB", U"", U""}},
                          Case{0, 14, {U"", U"", U"", U""}}}) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
        GetInputManager().SetKeyboardBinding(action, c.first, c.second);
        EXPECT_EQ(Draw("KZFK_PLAX_KEY_BIND_MANAGER", kKeyBindingListPaneTable, &list), c.shown);
    }
}

}  // namespace
}  // namespace menutest
