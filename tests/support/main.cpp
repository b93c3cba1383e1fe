// The main function of every test program.
//
// The program sets up what its cases need itself, so it runs the same by hand from any terminal as under CTest: SDL
// without a display or a sound device (the offscreen video and dummy audio drivers, whatever the desktop session
// sets), and the source tree the fixtures read the demo content from. The skin's program table is filled as the
// game's start-up fills it, and so are the UI task kinds' classes.
//
// A watchdog names a program that runs too long: shortly before the limit of its CTest entry it prints the case that
// is running and the stack of the thread running it on standard error, and aborts, where CTest would end the program
// without a word. The entry's limit reaches the program as DUN_TEST_TIMEOUT, set by the test registration from the
// same number as the entry's TIMEOUT (cmake/Engine.cmake); a program run by hand without it has no watchdog.
#include "app/addons/addon_manager.h"
#include "app/files/unpack_worker.h"
#include "app/flow/ui_task_classes.h"
#include "draw2d/glib.h"
#include "intermission/seams/unit_skin_programs.h"
#include "platform/fs/file_system.h"
#include "support/scripted_face_images.h"

#include <gtest/gtest.h>

#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// The watchdog fires this share of the limit before it (30 s of 600), and at least this many seconds before.
constexpr int kWatchdogMarginDivisor = 20;
constexpr int kWatchdogMinimumMarginSeconds = 5;

pthread_t g_mainThread;
// Standard error as the program started with it: a death test sends the program's own standard error to a file
// while its child runs, and the watchdog's report must not go there.
int g_reportFd = STDERR_FILENO;

void WriteOwnStack(int) {
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, g_reportFd);
}

// Seconds the program may run before the watchdog fires: a little under DUN_TEST_TIMEOUT; 0 (no watchdog) when
// that is not set or not a positive number of seconds.
int WatchdogSeconds() {
    const char* text = std::getenv("DUN_TEST_TIMEOUT");
    const int limit = text != nullptr ? std::atoi(text) : 0;
    if (limit <= 0) return 0;
    const int margin = std::max(limit / kWatchdogMarginDivisor, kWatchdogMinimumMarginSeconds);
    return std::max(limit - margin, 1);
}

// Waits for the program's cases to end; when they run past its time, reports and aborts.
class Watchdog {
public:
    void Start() {
        const int seconds = WatchdogSeconds();
        if (seconds == 0) return;
        g_mainThread = pthread_self();
        const int fd = dup(STDERR_FILENO);
        if (fd >= 0) g_reportFd = fd;
        std::signal(SIGUSR2, WriteOwnStack);
        thread_ = std::thread([this, seconds] { Watch(seconds); });
    }
    // The cases have ended: the watchdog goes, before the program's statics do.
    void Stop() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_one();
        thread_.join();
    }

private:
    void Watch(int seconds) {
        {
            std::unique_lock lock(mutex_);
            if (ended_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) return;
        }
        const testing::TestInfo* running = testing::UnitTest::GetInstance()->current_test_info();
        dprintf(g_reportFd, "\nwatchdog: still running after %d s, in %s.%s; the stack of the main thread:\n", seconds,
                running != nullptr ? running->test_suite_name() : "(no case)", running != nullptr ? running->name() : "");
        pthread_kill(g_mainThread, SIGUSR2);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        std::abort();
    }

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
};

}  // namespace

// Sanitizer builds: the leak check at exit does not follow dynamic TLS blocks. The software GL driver keeps its
// per-thread state there, and the checker's record of such a block can hold a range that is not mapped, so that its
// scan of the main thread faults and the program fails after every case has passed (seen, depending on the heap's
// layout, with the drawing cases of the UI program). An ASAN_OPTIONS setting still overrides this.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("DUN_TEST_SOURCE_DIR", DUN_SOURCE_DIR, 0);
    RegisterUnitSkinPrograms();
    RegisterUITaskClasses();
    // The persons and portraits of scenes find their faces ready unless a test scripts the face pictures.
    testsupport::UseReadyFaceImages();
    // What a frame sees of the file reader's, the unpacker's and the add-on mounts' work does not follow the
    // machine's speed, as in a lockstep run of the game: a case that counts frames gets the same frames on a
    // loaded machine. Cases about that work as it runs alongside switch it off in their fixtures.
    plat::fs::SetSettledStatuses(true);
    SetSettledUnpackState(true);
    SetSettledAddonMounts(true);
    testing::InitGoogleTest(&argc, argv);
    // Death tests re-run the test program instead of forking a process that may hold other threads' locks.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Watchdog watchdog;
    watchdog.Start();
    const int result = RUN_ALL_TESTS();
    watchdog.Stop();
    // The 2D library a case made with the shared GL context would otherwise be destroyed after that context, when
    // the process ends, and call GL without one. Which case made it last depends on the order the cases run in.
    DestroyGLibInstance();
    return result;
}
