// The key-glyph callbacks of the BGM windows and the robot list: which elements of the part run, and the input
// action each one's key item names, against a skin whose probe program notes the second user data; and the BGM
// windows' pulsed cursor row, placed by the window's cursor row and row pitch.
#include "music/screens/robot_list_callbacks.h"
#include "musicwindows/settings/bgm_window_common.h"
#include "musicwindows/settings/preset_bgm_window.h"
#include "musicwindows/settings/unit_theme_window.h"

#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/skin/skin_programs.h"
#include "support/skin_source_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kKeyProbeId = 36;

// (element, key action) per run element; action -1 for an element run without a key item.
std::vector<std::pair<int, int32_t>>& KeyRuns() {
    static std::vector<std::pair<int, int32_t>> runs;
    return runs;
}

void KeyProbe(KZT_Skin&, SkinRecord part, DrawParam* param) {
    const auto* key = static_cast<const SkinKeyItem*>(param->userData2);
    const bool isItem = key != nullptr && key->type == 1 && key->elementOffset == 1 && key->a == 1 && key->b == 0;
    KeyRuns().emplace_back(skinfmt::Read<uint16_t>(part, 10), isItem ? key->code : -1);
}

// Seven probe elements (0..6), so a callback that runs one element too many shows.
constexpr char kFramedSkin[] = R"(
design 1920 1080
program K0 id=36 param=0
end
program K1 id=36 param=1
end
program K2 id=36 param=2
end
program K3 id=36 param=3
end
program K4 id=36 param=4
end
program K5 id=36 param=5
end
program K6 id=36 param=6
end
group KEYS
  sub 0 0 program K0
  sub 0 0 program K1
  sub 0 0 program K2
  sub 0 0 program K3
  sub 0 0 program K4
  sub 0 0 program K5
  sub 0 0 program K6
end
named KZFK_TEST_KEYS
  sub 0 0 group KEYS callback=1
end
group ROW
  sub 0 0 program K0
end
named KZFK_TEST_CURSOR_ROW
  sub 0 0 group ROW callback=3
end
)";

// The y offset each probe run saw.
std::vector<float>& ProbedRowYs() {
    static std::vector<float> ys;
    return ys;
}

void RowProbe(KZT_Skin&, SkinRecord, DrawParam* param) { ProbedRowYs().push_back(param->y); }

class FramedElementsTest : public testing::Test {
protected:
    void SetUp() override {
        saved_ = GetSkinProgram(kKeyProbeId);
        RegisterSkinProgram(kKeyProbeId, &KeyProbe);
        KeyRuns().clear();
        std::string error;
        ASSERT_TRUE(testsupport::UseSkinSource(kFramedSkin, error)) << error;
    }
    void TearDown() override {
        RegisterSkinProgram(kKeyProbeId, saved_);
        KeyRuns().clear();
        InitSkinManager();
        GetSkinManager()->Unload();
    }

private:
    SkinProgram saved_ = nullptr;
};

TEST_F(FramedElementsTest, EachCallbackRunsItsElementsWithTheirKeyGlyphs) {
    using Runs = std::vector<std::pair<int, int32_t>>;
    struct Case {
        const char* name;
        SkinCallback callback;
        Runs expected;
    };
    const Case cases[] = {
        {"framed", bgmwindows::DrawFramedPartElements, {{0, 0}, {1, 26}, {2, 25}, {3, 25}, {4, 25}, {5, 25}}},
        {"framed alt", bgmwindows::DrawFramedPartElementsAlt, {{0, 7}, {1, 6}, {2, 12}, {3, 12}, {4, 12}}},
        {"robot list frame", DrawRobotListFrame, {{0, 25}}},
    };
    for (const Case& c : cases) {
        KeyRuns().clear();
        const SkinCallback callbacks[] = {nullptr, c.callback};
        DrawParam param;
        InitDrawParam(param);
        const int32_t data = 7;
        param.userData = const_cast<int32_t*>(&data);
        GetSystemSkin()->DrawPartByName("KZFK_TEST_KEYS", &param, callbacks);
        EXPECT_EQ(KeyRuns(), c.expected) << c.name;
        EXPECT_EQ(param.userData2, nullptr) << c.name << ": the second user data is put back";
        EXPECT_EQ(param.userData, &data) << c.name << ": the window's data stays";
    }
}

// The cursor row is drawn one row pitch lower for each row above the cursor's; the caller's parameters stay as they
// were; a draw whose user data is no window of that kind draws nothing.
TEST_F(FramedElementsTest, PulsedCursorRowFollowsTheCursorRowAndPitch) {
    RegisterSkinProgram(kKeyProbeId, &RowProbe);
    ProbedRowYs().clear();
    KZT_UIT_ReplacePresetBGM window;
    window.rowPitch = 0.125f;
    const SkinCallback callbacks[] = {nullptr, nullptr, nullptr,
                                      bgmwindows::DrawPulsedCursorRow<KZT_UIT_ReplacePresetBGM>};
    for (const int32_t row : {0, 3}) {
        window.cursor.row = row;
        DrawParam param;
        InitDrawParam(param);
        param.y = 0.25f;
        param.userData = static_cast<KZT_UITask*>(&window);
        GetSystemSkin()->DrawPartByName("KZFK_TEST_CURSOR_ROW", &param, callbacks);
        EXPECT_FLOAT_EQ(param.y, 0.25f) << row;
        EXPECT_EQ(param.alpha, 256) << row;
        EXPECT_EQ(param.userData, static_cast<KZT_UITask*>(&window)) << row;
    }
    ASSERT_EQ(ProbedRowYs().size(), 2u);
    EXPECT_FLOAT_EQ(ProbedRowYs()[0], 0.25f);
    EXPECT_FLOAT_EQ(ProbedRowYs()[1], 0.25f + 3 * 0.125f);

    KZT_UIT_RobotBGMSelect other;
    DrawParam param;
    InitDrawParam(param);
    param.userData = static_cast<KZT_UITask*>(&other);
    GetSystemSkin()->DrawPartByName("KZFK_TEST_CURSOR_ROW", &param, callbacks);
    EXPECT_EQ(ProbedRowYs().size(), 2u);
    ProbedRowYs().clear();
}

// Without a part (a sub-part of another kind, or no skin data) nothing runs.
TEST_F(FramedElementsTest, NothingRunsWithoutAPart) {
    DrawParam param;
    InitDrawParam(param);
    bgmwindows::DrawFramedPartElements(nullptr, &param);
    bgmwindows::DrawFramedPartElementsAlt(nullptr, &param);
    DrawRobotListFrame(nullptr, &param);
    bgmwindows::RunElementWithKey(nullptr, 0, 25, &param);
    EXPECT_TRUE(KeyRuns().empty());
    EXPECT_EQ(param.userData2, nullptr);
}

}  // namespace
