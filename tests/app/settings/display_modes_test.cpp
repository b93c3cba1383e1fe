#include "app/settings/display_modes.h"
#include "app/settings/game_options.h"
#include "support/fake_display.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using plat::window::DisplayMode;

class DisplayModesTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGameOptions();
        SetDisplayServices(&displays, &host);
    }
    void TearDown() override {
        SetDisplayServices(nullptr, nullptr);
        ResetGameOptions();
    }

    // A 1920 x 1080 monitor offering a typical mix: a duplicate at another refresh rate, modes too small for the
    // game and one larger than the desktop.
    int AddMainMonitor() {
        return displays.Add("DP-1", {0, 0, 1920, 1080},
                            {{2560, 1440, 60}, {1920, 1080, 144}, {1920, 1080, 60}, {1600, 900, 60},
                             {1280, 1024, 60}, {1280, 720, 60}, {1024, 768, 60}, {800, 600, 60}, {640, 480, 60},
                             {1280, 720, 50}, {720, 576, 50}});
    }

    std::vector<std::pair<int32_t, int32_t>> Modes() const {
        const GameOptions& options = GetGameOptions();
        std::vector<std::pair<int32_t, int32_t>> list;
        for (int32_t i = 0; i < options.modeCount; ++i) {
            list.emplace_back(options.modes[static_cast<std::size_t>(i)].width,
                              options.modes[static_cast<std::size_t>(i)].height);
        }
        return list;
    }

    std::pair<int32_t, int32_t> Selected() const {
        const GameOptions& options = GetGameOptions();
        if (options.selectedMode < 0) return {-1, -1};
        const auto& entry = options.modes[static_cast<std::size_t>(options.selectedMode)];
        return {entry.width, entry.height};
    }

    testsupport::FakeDisplayList displays;
    testsupport::FakeDisplayHost host{displays};
};

TEST_F(DisplayModesTest, ModeListIsFilteredDeduplicatedAndSortedByWidth) {
    AddMainMonitor();
    GameOptions& options = GetGameOptions();
    options.currentMonitor = FindMonitorIndex(u"DP-1");
    ASSERT_EQ(QueryCurrentDisplayMode(), 0);

    options.displayType = 0;  // windowed: nothing larger than the desktop mode
    EXPECT_TRUE(EnumerateDisplayModes(u"DP-1"));
    const std::vector<std::pair<int32_t, int32_t>> windowed = {
        {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1600, 900}, {1920, 1080}};
    EXPECT_EQ(Modes(), windowed);

    options.displayType = 2;  // full screen: every mode of at least 800 x 600
    EXPECT_TRUE(EnumerateDisplayModes(u"DP-1"));
    std::vector<std::pair<int32_t, int32_t>> full = windowed;
    full.emplace_back(2560, 1440);
    EXPECT_EQ(Modes(), full);

    EXPECT_FALSE(EnumerateDisplayModes(u"no such monitor"));
    EXPECT_EQ(options.modeCount, 0);
    EXPECT_EQ(options.selectedMode, -1);
}

TEST_F(DisplayModesTest, SelectionTakesTheTargetSizeElseTheWidestMode) {
    AddMainMonitor();
    GameOptions& options = GetGameOptions();
    ASSERT_EQ(QueryCurrentDisplayMode(), 0);
    struct Case {
        int32_t type;
        int32_t windowW, windowH, displayW, displayH;
        std::pair<int32_t, int32_t> selected;
        int32_t x, y;
        std::pair<int32_t, int32_t> window;  // the window's size
    };
    const Case cases[] = {
        // windowed: the settings' size and position, listed or not (a size under 800 x 600 is raised to it)
        {0, 1280, 720, 1920, 1080, {1280, 720}, 50, 60, {1280, 720}},
        {0, 1024, 640, 1920, 1080, {1920, 1080}, 50, 60, {1024, 640}},
        {0, 960, 540, 1920, 1080, {1920, 1080}, 50, 60, {960, 600}},
        {0, 640, 480, 1920, 1080, {1920, 1080}, 50, 60, {800, 600}},
        // windowed without a size in the settings: the selected mode's, centred
        {0, 0, 0, 1920, 1080, {1920, 1080}, 0, 0, {1920, 1080}},
        // full screen: the configured display size, covering the monitor at (0, 0)
        {2, 0, 0, 1920, 1080, {1920, 1080}, 0, 0, {1920, 1080}},
        {2, 0, 0, 1280, 1024, {1280, 1024}, 320, 28, {1280, 1024}},
        // borderless without a listed target: the widest
        {1, 1000, 1000, 1920, 1080, {1920, 1080}, 0, 0, {1920, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " " << c.windowW << "x" << c.windowH);
        options.displayType = c.type;
        options.windowX = 50;
        options.windowY = 60;
        options.windowWidth = c.windowW;
        options.windowHeight = c.windowH;
        options.displayWidth = c.displayW;
        options.displayHeight = c.displayH;
        EXPECT_TRUE(EnumerateDisplayModes(u"DP-1"));
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(options.windowWidth, c.window.first);
        EXPECT_EQ(options.windowHeight, c.window.second);
        EXPECT_EQ(options.windowX, c.x);
        EXPECT_EQ(options.windowY, c.y);
        if (c.type != 0) {
            EXPECT_EQ(options.clientWidth, c.selected.first);
            EXPECT_EQ(options.clientHeight, c.selected.second);
        }
    }
}

TEST_F(DisplayModesTest, WithoutAUsableModeTheWindowKeepsItsRectangleClampedToTheMinimum) {
    displays.Add("small", {0, 0, 1920, 1080}, {{640, 480, 60}, {720, 400, 70}});
    GameOptions& options = GetGameOptions();
    options.displayType = 0;
    options.windowWidth = 640;
    options.windowHeight = 480;
    ASSERT_EQ(QueryCurrentDisplayMode(), 0);
    EXPECT_FALSE(EnumerateDisplayModes(u""));
    host.hasWindow = false;
    ASSERT_EQ(ApplyWindowPlacement(), 0);
    EXPECT_EQ(options.windowWidth, 800);
    EXPECT_EQ(options.windowHeight, 600);
    EXPECT_EQ(options.windowX, (1920 - 800) / 2);
    EXPECT_EQ(options.windowY, (1080 - 600) / 2);
}

TEST_F(DisplayModesTest, PlacementClampsToTheDesktopAndCentresWideWindowsAcrossIt) {
    // Two monitors side by side; the second one taller and placed lower.
    displays.Add("left", {0, 0, 1920, 1080}, {});
    displays.Add("right", {1920, 200, 1280, 1024}, {});
    GameOptions& options = GetGameOptions();
    options.displayType = 1;
    struct Case {
        const char16_t* output;
        int32_t x, y, w, h;
        int32_t ex, ey, ew, eh;
    };
    const Case cases[] = {
        // wider than its monitor: centred across the whole desktop width (3200 x 1224)
        {u"left", 0, 0, 2400, 900, 400, 90, 2400, 900},
        // fits: centred on the output monitor, in desktop coordinates
        {u"right", 0, 0, 1000, 800, 1920 + 140, 200 + 112, 1000, 800},
        // larger than the desktop: cut to it
        {u"left", 0, 0, 5000, 3000, 0, 0, 3200, 1224},
        // a corner beyond the desktop's far edge: pulled back so the whole window shows
        {u"left", 5000, 4000, 1000, 700, 2200, 524, 1000, 700},
        // before the desktop's start: to its edge
        {u"left", -900, 300, 1000, 700, 0, 300, 1000, 700},
        // clamped onto the origin: then centred like any window at (0, 0)
        {u"left", -900, -50, 1000, 700, 460, 190, 1000, 700},
        // too small: the minimum size
        {u"left", 100, 100, 300, 200, 100, 100, 800, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        options.output = c.output;
        options.selectedMode = -1;
        options.windowX = c.x;
        options.windowY = c.y;
        options.windowWidth = c.w;
        options.windowHeight = c.h;
        ASSERT_EQ(ApplyWindowPlacement(), 0);
        EXPECT_EQ(options.windowX, c.ex);
        EXPECT_EQ(options.windowY, c.ey);
        EXPECT_EQ(options.windowWidth, c.ew);
        EXPECT_EQ(options.windowHeight, c.eh);
    }
    displays.monitors[0].readable = false;
    options.output = u"left";
    EXPECT_EQ(ApplyWindowPlacement(), -1);
}

TEST_F(DisplayModesTest, FullScreenModeChangeFallsBackToBorderlessAndIsUndoneOnRestore) {
    AddMainMonitor();
    GameOptions& options = GetGameOptions();
    options.currentMonitor = FindMonitorIndex(u"DP-1");
    options.output = u"DP-1";
    options.displayType = 2;

    EXPECT_EQ(ChangeDisplayMode(1280, 720), 0);
    EXPECT_EQ(displays.monitors[0].current.width, 1280);
    EXPECT_EQ(options.displayWidth, 1280);
    EXPECT_EQ(options.displayHeight, 720);
    EXPECT_EQ(options.displayType, 2);
    EXPECT_EQ(ChangeDisplayMode(1280, 720), 0);  // already shown: nothing to do
    EXPECT_EQ(host.modeChanges, 1);

    EXPECT_EQ(RestoreDesktopMode(), 0);  // quit, deactivation
    EXPECT_EQ(displays.monitors[0].current.width, 1920);
    EXPECT_EQ(options.displayWidth, 1920);
    EXPECT_EQ(options.displayHeight, 1080);
    EXPECT_EQ(RestoreDesktopMode(), 0);
    EXPECT_EQ(host.modeChanges, 2);

    host.refuseModeChanges = true;
    EXPECT_EQ(ChangeDisplayMode(1600, 900), -1);
    EXPECT_EQ(options.displayType, 1);

    options.displayType = 2;
    displays.monitors[0].readable = false;
    EXPECT_EQ(ChangeDisplayMode(1600, 900), -1);
    EXPECT_EQ(options.displayType, 1);
}

TEST_F(DisplayModesTest, WindowModeResizesTheFrameBufferOnlyWhenItsSizeOrStateChanges) {
    AddMainMonitor();
    GameOptions& options = GetGameOptions();
    options.output = u"DP-1";
    options.displayType = 2;
    options.displayWidth = 1600;
    options.displayHeight = 900;
    ASSERT_TRUE(EnumerateDisplayModes(u"DP-1"));
    EXPECT_EQ(ApplyWindowMode(false, true), 1);
    EXPECT_EQ(host.frameType, 2);
    EXPECT_EQ(host.bufferWidth, 1600);
    EXPECT_TRUE(host.bufferFullScreen);
    EXPECT_EQ(ApplyWindowMode(false, true), 1);
    EXPECT_EQ(host.resizes, 1);  // nothing changed: no second resize

    // To a window (Alt+Enter): the client size follows the new frame, which the window reports.
    options.displayType = 0;
    host.clientWidth = 1584;
    host.clientHeight = 861;
    EXPECT_EQ(ApplyWindowMode(false, true), 1);
    EXPECT_EQ(host.frameType, 0);
    EXPECT_EQ(GetClientWidth(), 1584);
    EXPECT_EQ(GetClientHeight(), 861);
    EXPECT_EQ(host.bufferWidth, 1584);
    EXPECT_FALSE(host.bufferFullScreen);
    EXPECT_EQ(host.resizes, 2);
}

TEST_F(DisplayModesTest, MonitorsAreListedUpToEightAndFollowedByName) {
    for (int i = 0; i < 9; ++i) {
        displays.Add("M" + std::to_string(i), {1920 * i, 0, 1920, 1080}, {{1920, 1080, 60}, {1280, 720, 60}});
    }
    displays.monitors[3].desktop = {2560, 1440, 60};
    GameOptions& options = GetGameOptions();
    EXPECT_EQ(FindMonitorIndex(u"M3"), 3);
    EXPECT_EQ(options.monitorCount, 8);
    EXPECT_EQ(options.monitorNames[7], u"M7");
    EXPECT_EQ(options.desktopResolutions[3].width, 2560);
    EXPECT_EQ(FindMonitorIndex(u"M8"), 0);  // beyond the eight kept
    EXPECT_EQ(FindMonitorIndex(u"nowhere"), 0);

    options.output = u"M2";
    options.currentMonitor = FindMonitorIndex(u"M2");
    options.displayType = 1;
    host.windowMonitor = 2;
    const int notifications = host.notifications;
    EXPECT_EQ(FollowWindowMonitor(), 0);  // same monitor: nothing changes
    EXPECT_EQ(options.output, u"M2");
    EXPECT_EQ(host.notifications, notifications);

    host.windowMonitor = 5;
    EXPECT_EQ(FollowWindowMonitor(), 1);
    EXPECT_EQ(options.output, u"M5");
    EXPECT_EQ(options.currentMonitor, 5);
    EXPECT_EQ(Selected(), (std::pair<int32_t, int32_t>{1920, 1080}));
    EXPECT_EQ(options.windowX, 1920 * 5);
}

TEST_F(DisplayModesTest, StartUpWritesTheSettingsThenSizesAndPlacesTheWindow) {
    testsupport::TempDir dir;
    SetGameOptionsFolder(dir.Path());
    AddMainMonitor();
    ASSERT_EQ(StartUpDisplay(), 0);
    const GameOptions& options = GetGameOptions();
    EXPECT_EQ(options.fileAccess, 1);
    EXPECT_EQ(options.displayType, 1);
    EXPECT_EQ(Selected(), (std::pair<int32_t, int32_t>{1920, 1080}));
    EXPECT_EQ(host.frameType, 1);
    EXPECT_EQ(host.frameWidth, 1920);
    EXPECT_EQ(host.frameHeight, 1080);
    EXPECT_EQ(host.bufferWidth, 1920);
    EXPECT_FALSE(host.bufferFullScreen);
    EXPECT_EQ(GetClientWidth(), 1920);
    EXPECT_EQ(GetClientHeight(), 1080);
    EXPECT_EQ(options.msaaCountCount, 0);  // no graphics context under the fake host: no adapter to ask

    // The file holds the values as read, before the display set-up changed them.
    std::ifstream in(dir / "GameOptions.ini");
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("windowW=0\n"), std::string::npos);
    SetGameOptionsFolder({});
}

// A window size far beyond the screen in the settings (a hand edit) starts the game in a window the desktop holds.
TEST_F(DisplayModesTest, StartUpCutsAnOversizedWindowFromTheSettingsToTheDesktop) {
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.WriteFile("GameOptions.ini", "[SCREEN]\ntype=0\n[WINDOW]\nwindowW=20000\nwindowH=30000\n"));
    SetGameOptionsFolder(dir.Path());
    AddMainMonitor();
    ASSERT_EQ(StartUpDisplay(), 0);
    EXPECT_EQ(host.contextWidth, 1920);
    EXPECT_EQ(host.contextHeight, 1080);
    EXPECT_LE(GetGameOptions().windowWidth, 1920);
    EXPECT_LE(GetGameOptions().windowHeight, 1080);
    SetGameOptionsFolder({});
}

// Full screen with a hand-edited window of 20000 x 100000: whatever the monitor lets the set-up read, the window and
// the frame buffer it starts with are no larger than the 1920 x 1080 desktop.
TEST_F(DisplayModesTest, StartUpKeepsAnOversizedFullScreenWindowAndItsFrameBufferWithinTheDisplay) {
    struct Case {
        const char* what;
        std::vector<DisplayMode> modes;
        bool readable;
    };
    const Case cases[] = {
        {"offered modes", {{1920, 1080, 60}, {1280, 720, 60}}, true},
        {"no mode the game can use", {{640, 480, 60}}, true},
        {"current mode unreadable", {{1920, 1080, 60}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetGameOptions();
        testsupport::FakeDisplayList monitors;
        testsupport::FakeDisplayHost window{monitors};
        SetDisplayServices(&monitors, &window);
        testsupport::TempDir dir;
        ASSERT_TRUE(dir.WriteFile("GameOptions.ini", "[SCREEN]\ntype=2\n[WINDOW]\nwindowW=20000\nwindowH=100000\n"
                                                     "[DISPLAY]\noutput=DP-1\n"));
        SetGameOptionsFolder(dir.Path());
        monitors.Add("DP-1", {0, 0, 1920, 1080}, c.modes);
        monitors.monitors[0].readable = c.readable;
        StartUpDisplay();
        EXPECT_EQ(window.contextWidth, 1920);
        EXPECT_EQ(window.contextHeight, 1080);
        EXPECT_EQ(window.frameWidth, 1920);
        EXPECT_EQ(window.frameHeight, 1080);
        EXPECT_EQ(window.bufferWidth, 1920);
        EXPECT_EQ(window.bufferHeight, 1080);
        SetGameOptionsFolder({});
        SetDisplayServices(nullptr, nullptr);
    }
}

TEST_F(DisplayModesTest, StartUpOnAnUnknownOutputFallsBackToTheWindowsMonitor) {
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.WriteFile("GameOptions.ini", "[SCREEN]\ntype=2\n[DISPLAY]\noutput=gone\n"
                                                 "displayW=1280\ndisplayH=720\n"));
    SetGameOptionsFolder(dir.Path());
    AddMainMonitor();
    displays.Add("HDMI-1", {1920, 0, 1280, 1024}, {{1280, 1024, 60}, {1024, 768, 60}});
    host.windowMonitor = 1;
    StartUpDisplay();
    const GameOptions& options = GetGameOptions();
    EXPECT_EQ(options.output, u"HDMI-1");
    EXPECT_EQ(options.currentMonitor, 1);
    EXPECT_EQ(options.displayType, 1);  // the unknown monitor's mode could not be changed
    EXPECT_EQ(Selected(), (std::pair<int32_t, int32_t>{1280, 1024}));
    EXPECT_EQ(options.windowX, 1920);
    EXPECT_EQ(options.windowY, 0);
    // The fall-back is this run's: saving keeps the full screen the user chose.
    ASSERT_TRUE(GetGameOptions().Save());
    std::ifstream in(dir / "GameOptions.ini");
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("type=2"), std::string::npos) << text.str();
    SetGameOptionsFolder({});
}

}  // namespace
