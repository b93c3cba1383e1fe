// The dialogs' fixture: the task framework's fixture with scripted services (to hear the sound cues), the input
// manager and the mouse driven directly, the general dialogs closed before and after, and skins built from source
// text.
#pragma once
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "contentkit/skin_source.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_format.h"
#include "support/scripted_services.h"
#include "ui/dialogs/general_dialog.h"
#include "ui/tasks/task_fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace dialogtest {

class DialogFixture : public uitasktest::TaskFixture {
protected:
    void SetUp() override {
        TaskFixture::SetUp();
        testsupport::InstallScriptedServices();
        ResetGeneralDialogs();
        ClearInput();
        MouseState& mouse = GetMouseState();
        mouse.posX = mouse.posY = 0;
        mouse.enabled = 1;
    }
    void TearDown() override {
        ResetGeneralDialogs();
        ClearInput();
        InitSkinManager();
        GetSkinManager()->Unload();
        SetMainSequenceServices(DefaultMainSequenceServices());
        TaskFixture::TearDown();
    }

    // An action pressed this frame (and its auto-repeat pulse).
    static void Press(int bit) {
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.triggered |= uint64_t{1} << bit;
        input.repeated |= uint64_t{1} << bit;
    }
    // The pointer at reference pixels (x, y), moved there this frame, with or without a left press.
    static void Point(float x, float y, bool click) {
        MouseState& mouse = GetMouseState();
        GetInputManager().enabled = 1;
        mouse.posX = static_cast<int32_t>(x);
        mouse.posY = static_cast<int32_t>(y);
        mouse.moved = 1;
        mouse.buttonsPressed = click ? 1u : 0u;
    }
    // Ends a frame: nothing pressed or moved any more.
    static void ClearInput() {
        InputManager& input = GetInputManager();
        input.triggered = 0;
        input.repeated = 0;
        MouseState& mouse = GetMouseState();
        mouse.buttonsPressed = 0;
        mouse.moved = 0;
    }
    // The system cues played since the last call.
    static std::vector<int> Cues() {
        std::vector<int> cues;
        for (const auto& [bank, cue] : testsupport::Scripted().soundEffects) cues.push_back(cue);
        testsupport::Scripted().soundEffects.clear();
        return cues;
    }
    // The callback numbers of a layout's group sub-parts, in order (those without a callback left out).
    static std::vector<int> LayoutCallbacks(KZT_Skin* skin, const char* key) {
        std::vector<int> callbacks;
        SkinRecord part = skin->FindByName(2, key);
        for (int m = 0; SkinRecord sub = skin->FindSubPart(part, skinfmt::kTablePartGroup, m); ++m) {
            if (sub[15] != 0) callbacks.push_back(sub[15]);
        }
        return callbacks;
    }
    // Binds the demo content's skin source; null with a test failure when it cannot be read or bound.
    static KZT_Skin* BindDemoSkin() {
        const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
        EXPECT_NE(source, nullptr);
        if (source == nullptr) return nullptr;
        contentkit::SkinBuilder builder;
        std::string error;
        EXPECT_TRUE(contentkit::ReadSkinSourceFile(std::string(source) + "/content/demo/skin/skin.txt", builder,
                                                   error))
            << error;
        InitSkinManager();
        const std::vector<uint8_t> layout = builder.BuildLayout();
        const std::vector<uint8_t> style = builder.BuildStyle();
        if (!GetSkinManager()->LoadFromBlocks(layout.data(), static_cast<uint32_t>(layout.size()), style.data(),
                                              static_cast<uint32_t>(style.size()))) {
            ADD_FAILURE() << "the demo skin does not bind";
            return nullptr;
        }
        return GetSystemSkin();
    }
    // Binds a skin written in the content kit's source form.
    static KZT_Skin* BindSkin(const std::string& source) {
        contentkit::SkinBuilder builder;
        std::string error;
        EXPECT_TRUE(contentkit::ParseSkinSource(source, "test", builder, error)) << error;
        InitSkinManager();
        const std::vector<uint8_t> layout = builder.BuildLayout();
        const std::vector<uint8_t> style = builder.BuildStyle();
        if (!GetSkinManager()->LoadFromBlocks(layout.data(), static_cast<uint32_t>(layout.size()), style.data(),
                                              static_cast<uint32_t>(style.size()))) {
            return nullptr;
        }
        return GetSystemSkin();
    }
};

// An OK button layout: image sub-parts 1, 3 and 5 are button slots 0 to 2 (squares 0.2 wide, slot 2 around the
// screen centre moved down by 0.5), 6 and 7 the two labels.
inline constexpr const char* kOkButtonSkin = R"(
design 1920 1080
font 24 24 32 32 28 32 24 32
text OK_LABEL 0 0 font=0 "JA" "Yes" "KR" "TW"
text NO_LABEL 0 0 font=0 "JA" "No" "KR" "TW"
group BLANK
  quad -0.01 -0.01 0.01 0.01 fill=FFFFFFFF
end
group BUTTON
  quad -0.1 -0.1 0.1 0.1 fill=FFFFFFFF
end
group LABEL_OK
  slot OK_LABEL
end
group LABEL_NO
  slot NO_LABEL
end
named KZFK_PC_OkButton
  sub 0 0 group BLANK
  sub -0.3 0.5 group BUTTON callback=1
  sub 0 0 group BLANK
  sub 0.3 0.5 group BUTTON callback=3
  sub 0 0 group BLANK
  sub 0 0.5 group BUTTON callback=5
  sub 0 0 group LABEL_OK
  sub 0 0 group LABEL_NO
end
)";

// The dialog fixture with the demo content's skin bound for each test.
class DemoSkinDialogFixture : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        skin = BindDemoSkin();
        ASSERT_NE(skin, nullptr);
    }

    KZT_Skin* skin = nullptr;
};

}  // namespace dialogtest
