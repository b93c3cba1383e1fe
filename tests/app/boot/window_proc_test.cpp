#include "app/settings/display_modes.h"
#include "app/boot/game_main.h"
#include "app/settings/game_options.h"
#include "app/input/input_devices.h"
#include "app/input/keyboard_device.h"
#include "app/sound/sound_manager.h"
#include "app/boot/window_proc.h"
#include "support/fake_display.h"

#include <gtest/gtest.h>

namespace {

using plat::window::EventKind;
using plat::window::WindowEvent;

WindowEvent AltEnter(EventKind kind, bool repeat = false) {
    WindowEvent event;
    event.kind = kind;
    event.altDown = true;
    event.repeat = repeat;
    return event;
}

WindowEvent Activation(bool active, bool minimized = false) {
    WindowEvent event;
    event.kind = EventKind::Activate;
    event.active = active;
    event.minimized = minimized;
    return event;
}

// A 1920 x 1080 monitor showing the game windowed at 1280 x 720, the mode the full-screen type switches to.
class WindowProcTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGameOptions();
        SetDisplayServices(&displays, &host);
        displays.Add("DP-1", {0, 0, 1920, 1080}, {{1920, 1080, 60}, {1280, 720, 60}});
        GameOptions& options = GetGameOptions();
        options.output = u"DP-1";
        options.currentMonitor = FindMonitorIndex(u"DP-1");
        options.displayType = 0;
        options.windowWidth = 1280;
        options.windowHeight = 720;
        QueryCurrentDisplayMode();
        EnumerateDisplayModes(u"DP-1");
        GetKeyboardDevice();
        ResetWindowProc();
        ResetGameMainState();
    }
    void TearDown() override {
        SetSoundMuted(0);
        GetSoundManager().Reset();  // drops the commands the mute posted
        ResetWindowProc();
        ResetGameMainState();
        ResetInputDevices();
        SetDisplayServices(nullptr, nullptr);
        ResetGameOptions();
    }

    int32_t DisplayType() const { return GetGameOptions().displayType; }
    plat::window::DisplayMode MonitorMode() const { return displays.monitors[0].current; }
    bool EnterMasked() const { return GetKeyboardDevice().keyMasked[kInputCodeEnter] != 0; }

    testsupport::FakeDisplayList displays;
    testsupport::FakeDisplayHost host{displays};
};

TEST_F(WindowProcTest, AltEnterTogglesOncePerPress) {
    const int notifications = host.notifications;
    WindowProc(AltEnter(EventKind::AltEnterDown));
    EXPECT_EQ(DisplayType(), 2);
    EXPECT_EQ(MonitorMode().width, 1280);  // the selected mode
    EXPECT_EQ(host.frameType, 2);
    EXPECT_EQ(host.bufferWidth, 1280);
    EXPECT_GT(host.notifications, notifications);
    EXPECT_TRUE(EnterMasked());  // the Enter of the chord does not reach the game

    for (int i = 0; i < 3; ++i) WindowProc(AltEnter(EventKind::AltEnterDown, /*repeat=*/true));
    EXPECT_EQ(DisplayType(), 2);  // held: no further toggle
    EXPECT_EQ(IsAltEnterArmed(), 0);

    WindowProc(AltEnter(EventKind::AltEnterUp));
    EXPECT_EQ(IsAltEnterArmed(), 1);
    EXPECT_FALSE(EnterMasked());

    WindowProc(AltEnter(EventKind::AltEnterDown));
    EXPECT_EQ(DisplayType(), 0);
    EXPECT_EQ(MonitorMode().width, 1920);  // the desktop mode is back
    EXPECT_EQ(host.frameType, 0);
}

TEST_F(WindowProcTest, EnterReleasedAfterAltStillEndsTheChord) {
    WindowProc(AltEnter(EventKind::AltEnterDown));
    ASSERT_EQ(DisplayType(), 2);
    // Alt comes up first, so the window layer reports no Alt+Enter release; the keyboard sees Enter go up.
    WindowEvent moved;
    moved.kind = EventKind::Moved;
    WindowProc(moved);
    EXPECT_EQ(IsAltEnterArmed(), 1);  // any event read with Alt up re-arms
    EXPECT_TRUE(EnterMasked());
    GetKeyboardDevice().OnRawKeyboard(0x0D, /*keyUp=*/true);
    CheckAltEnterRelease();
    EXPECT_FALSE(EnterMasked());

    // A fresh press toggles even when its release went unseen.
    WindowProc(AltEnter(EventKind::AltEnterDown));
    ASSERT_EQ(DisplayType(), 0);
    WindowProc(AltEnter(EventKind::AltEnterDown));
    EXPECT_EQ(DisplayType(), 2);
}

TEST_F(WindowProcTest, DeactivationMutesAndLeavesFullScreen) {
    WindowProc(AltEnter(EventKind::AltEnterDown));
    WindowProc(AltEnter(EventKind::AltEnterUp));
    ASSERT_EQ(DisplayType(), 2);

    WindowProc(Activation(false));
    EXPECT_EQ(IsInactive(), 1);
    EXPECT_TRUE(GetSoundManager().IsMuted());
    EXPECT_EQ(DisplayType(), 0);
    EXPECT_EQ(MonitorMode().width, 1920);
    EXPECT_EQ(host.frameType, 0);

    WindowProc(Activation(true));
    EXPECT_EQ(IsInactive(), 0);
    EXPECT_FALSE(GetSoundManager().IsMuted());
    EXPECT_EQ(DisplayType(), 0);  // activation does not go back to full screen

    WindowProc(Activation(true, /*minimized=*/true));
    EXPECT_EQ(IsInactive(), 1);
    EXPECT_TRUE(GetSoundManager().IsMuted());
}

TEST_F(WindowProcTest, ActivationAndFocusReleaseHeldKeys) {
    KeyboardDevice& keyboard = GetKeyboardDevice();
    keyboard.OnRawKeyboard(0x41, false);
    keyboard.FrameStep();
    ASSERT_NE(keyboard.anyKeyHeld, 0);
    WindowEvent focus;
    focus.kind = EventKind::FocusLost;
    WindowProc(focus);
    EXPECT_EQ(keyboard.anyKeyHeld, 0);
}

}  // namespace
