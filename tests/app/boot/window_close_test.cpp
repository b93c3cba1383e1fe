// The window manager's close on a real X server: the game, started on a virtual X server (Xvfb), gets the close
// request a window manager sends (WM_DELETE_WINDOW to its window) in its first frame and while the boot logos play,
// and ends at once with exit code 0.
#include "app/settings/game_options.h"
#include "app/settings/profile_file.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::ChildProcess;

constexpr const char* kGameWindowName = "DUN_A";
constexpr int kBootTimeoutMs = 240'000;
constexpr int kQuitTimeoutMs = 60'000;

// The first program of that name on PATH, or "".
std::string FindProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// Sends WM_DELETE_WINDOW, as a window manager's close does, to every window named `name` below `window`; the count.
int SendCloseBelow(Display* display, ::Window window, const char* name, Atom protocols, Atom deleteWindow) {
    int sent = 0;
    char* windowName = nullptr;
    if (XFetchName(display, window, &windowName) != 0 && windowName != nullptr) {
        if (std::strcmp(windowName, name) == 0) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(deleteWindow);
            event.xclient.data.l[1] = CurrentTime;
            if (XSendEvent(display, window, False, NoEventMask, &event) != 0) ++sent;
        }
        XFree(windowName);
    }
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count; ++i) sent += SendCloseBelow(display, children[i], name, protocols, deleteWindow);
        if (children != nullptr) XFree(children);
    }
    return sent;
}

int SendWindowManagerClose(const std::string& displayName, const char* windowName) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) return 0;
    const int sent = SendCloseBelow(display, DefaultRootWindow(display), windowName,
                                    XInternAtom(display, "WM_PROTOCOLS", False),
                                    XInternAtom(display, "WM_DELETE_WINDOW", False));
    XFlush(display);
    XCloseDisplay(display);
    return sent;
}

class WindowCloseTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string xvfb = FindProgram("Xvfb");
        if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (tools/debian-packages.txt lists it)";
        // The server writes the display number it chose to standard error (the stream the child's reader reads).
        const std::filesystem::path script = folder_ / "xserver.sh";
        std::ofstream(script) << "#!/bin/sh\nexec '" << xvfb
                              << "' -displayfd 2 -nolisten tcp -screen 0 800x600x24\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        ASSERT_TRUE(server_.Start(script, {}));
        std::string line;
        while (server_.ReadLine(line, 30'000)) {
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
                display_ = ":" + line;
                break;
            }
        }
        ASSERT_FALSE(display_.empty()) << "the X server gave no display number";

        std::error_code ec;
        std::filesystem::copy_file(DUN_GAME_EXECUTABLE, folder_ / "dun", ec);
        ASSERT_FALSE(ec) << ec.message();
        const std::string options = folder_ / kGameOptionsFileName;
        ASSERT_TRUE(WriteProfileValue(options, "SCREEN", "type", "0"));
        ASSERT_TRUE(WriteProfileValue(options, "WINDOW", "windowW", "800"));
        ASSERT_TRUE(WriteProfileValue(options, "WINDOW", "windowH", "600"));
        std::filesystem::create_directories(folder_ / "run");
        // On an X server SDL opens the session's D-Bus connection, whose library keeps memory to the end of the
        // process: not the game's leak (the sanitizer build would otherwise end the game with exit code 1).
        std::ofstream(folder_ / "leaks.supp") << "leak:libdbus-1.so\n";
    }

    // Starts the game on the X server, reads its trace up to the line starting with `moment`, sends the close and
    // returns the game's wait status; `lines` gets everything it wrote.
    int CloseAt(const std::string& moment, std::vector<std::string>& lines) {
        ChildProcess game;
        if (!game.Start(folder_ / "dun", {"SDL_VIDEODRIVER=x11",
                                          "DISPLAY=" + display_,
                                          "SDL_AUDIODRIVER=dummy",
                                          std::string("DUN_DATA_DIR=") + DUN_DEMO_DATA_DIR,
                                          "DUN_DEBUG_LOG=1",
                                          "DUN_FRAME_PACING=0",
                                          "DUN_LANGUAGE=english",
                                          "XDG_RUNTIME_DIR=" + (folder_ / "run"),
                                          "XDG_DATA_HOME=" + (folder_ / "home"),
                                          "LSAN_OPTIONS=suppressions=" + (folder_ / "leaks.supp")})) {
            ADD_FAILURE() << "the game did not start";
            return -1;
        }
        if (!game.ReadUntil(moment, lines, kBootTimeoutMs)) {
            ADD_FAILURE() << "no " << moment << " line: " << (lines.empty() ? std::string("no output") : lines.back());
            return game.Wait(0);
        }
        EXPECT_EQ(SendWindowManagerClose(display_, kGameWindowName), 1);
        EXPECT_TRUE(game.ReadToEnd(lines, kQuitTimeoutMs)) << "the game went on after the close";
        return game.Wait(kQuitTimeoutMs);
    }

    testsupport::TempDir folder_;
    ChildProcess server_;
    std::string display_;
};

bool Reached(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

TEST_F(WindowCloseTest, TheWindowManagersCloseEndsTheGameDuringTheBoot) {
    // At the first state line, in the window's first frame; and as the first boot logo is held on screen.
    for (const char* moment : {"MAIN SEQUENCE STATE ", "BOOT LOGO 1 "}) {
        SCOPED_TRACE(moment);
        std::vector<std::string> lines;
        const int status = CloseAt(moment, lines);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_FALSE(Reached(lines, "MAIN SEQUENCE STATE 35 ")) << "the boot logos ran to their end";
    }
}

}  // namespace
