// The main function of every test program.
//
// The program sets up what its cases need itself, so it runs the same by hand from any terminal as under CTest: SDL
// without a display or a sound device (the offscreen video and dummy audio drivers, whatever the desktop session
// sets), and the source tree the fixtures read the demo content from. The skin's program table is filled as the
// game's start-up fills it.
//
// A watchdog names a program that runs too long: shortly before CTest's limit it prints the case that is running
// and the stack of the thread running it on standard error, and aborts, where CTest would end the program without
// a word.
#include "draw2d/glib.h"
#include "intermission/seams/unit_skin_programs.h"
#include "support/scripted_face_images.h"

#include <gtest/gtest.h>

#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

constexpr int kCTestLimitSeconds = 600;
constexpr int kWatchdogMarginSeconds = 30;

pthread_t g_mainThread;

void WriteOwnStack(int) {
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
}

// Seconds the program may run: DUN_TEST_WATCHDOG_SECONDS, else a little under CTest's limit.
int WatchdogSeconds() {
    const char* text = std::getenv("DUN_TEST_WATCHDOG_SECONDS");
    const int seconds = text != nullptr ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : kCTestLimitSeconds - kWatchdogMarginSeconds;
}

void StartWatchdog() {
    g_mainThread = pthread_self();
    std::signal(SIGUSR2, WriteOwnStack);
    const int seconds = WatchdogSeconds();
    std::thread([seconds] {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const testing::TestInfo* running = testing::UnitTest::GetInstance()->current_test_info();
        std::fprintf(stderr, "\nwatchdog: still running after %d s, in %s.%s; the stack of the main thread:\n", seconds,
                     running != nullptr ? running->test_suite_name() : "(no case)",
                     running != nullptr ? running->name() : "");
        std::fflush(stderr);
        pthread_kill(g_mainThread, SIGUSR2);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        std::abort();
    }).detach();
}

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
    // The persons and portraits of scenes find their faces ready unless a test scripts the face pictures.
    testsupport::UseReadyFaceImages();
    testing::InitGoogleTest(&argc, argv);
    // Death tests re-run the test program instead of forking a process that may hold other threads' locks.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    StartWatchdog();
    const int result = RUN_ALL_TESTS();
    // The 2D library a case made with the shared GL context would otherwise be destroyed after that context, when
    // the process ends, and call GL without one. Which case made it last depends on the order the cases run in.
    DestroyGLibInstance();
    return result;
}
