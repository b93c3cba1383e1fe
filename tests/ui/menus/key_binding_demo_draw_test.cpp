// The two key binding windows drawn over the demo skin with the demo's English system texts, on the recording
// context: the list's title, its first page of action names with their bindings, the page indicator and its guide;
// the capture dialog's prompt and the binding it holds (the marker's default, Space). A window whose layout the skin
// lacks draws none of it.
#include "ui/menus/key_binding.h"

#include "app/input/input_actions.h"
#include "support/demo_draw_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace menutest {
namespace {

class KeyBindingDemoDrawTest : public testsupport::DemoSkinDrawTest {
protected:
    void SetUp() override {
        DemoSkinDrawTest::SetUp();
        testsupport::StartAuxWindows();
    }
    void TearDown() override {
        testsupport::EndAuxWindows();
        DemoSkinDrawTest::TearDown();
    }
    void Step() {
        recorder.Clear();
        testsupport::AuxFrame();
    }
};

TEST_F(KeyBindingDemoDrawTest, TheListDrawsItsTitleRowsBindingsAndGuide) {
    testsupport::OpenAuxWindow<KZT_UIT_KeybindManager>(kKeybindManagerTask, 0, 10);
    Step();
    // Row 0 ("Ok") is hidden: the first page lists "Cancel" on, ten rows.
    for (const char* text : {"Key Bindings", "Cancel", "Up", "Down", "Left", "Right", "Ok: rebind",
                             "Cancel: save and leave", "Special1: default", "Special2: all defaults"}) {
        EXPECT_TRUE(Drew(text)) << text << " in " << Text();
    }
    // "Next category" is bound to the chord Left Shift + E: the modifier, the key and the joiner all drawn.
    EXPECT_TRUE(Drew("Next category")) << Text();
    EXPECT_TRUE(Drew("Left shift")) << Text();
    EXPECT_TRUE(Drew("+")) << Text();
}

TEST_F(KeyBindingDemoDrawTest, TheCaptureDrawsItsPromptAndTheBindingItHolds) {
    testsupport::OpenAuxWindow<KZT_UIT_KeyBinding>(kKeyBindingTask, kActionMarker, 10);
    Step();
    EXPECT_TRUE(Drew("Press a key")) << Text();
    EXPECT_TRUE(Drew("Ok sets it")) << Text();
    EXPECT_TRUE(Drew("Space")) << "the marker's binding " << Text();
}

}  // namespace
}  // namespace menutest
