#include "platform/os/clock.h"
#include "platform/os/fault.h"
#include "platform/os/instance_lock.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "platform/os/random.h"
#include "platform/os/sync.h"
#include "platform/os/thread.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace {

using namespace plat::os;

TEST(Thread, RunsNamedAndReportsItsExitCode) {
    static char seen[16];
    auto proc = [](void*) -> uint32_t {
        GetCurrentThreadName(seen);
        return 7;
    };
    ThreadHandle thread = StartThread(proc, nullptr, "A_VERY_LONG_THREAD_NAME", 65536);
    ASSERT_TRUE(thread.Valid());
    ASSERT_TRUE(thread.Wait(5000));
    EXPECT_EQ(thread.ExitCode(), 7u);
    EXPECT_STREQ(seen, "A_VERY_LONG_THR");  // Linux keeps 15 characters
    EXPECT_NE(thread.Id(), 0u);
    EXPECT_NE(thread.Id(), CurrentThreadId());
}

TEST(Thread, ExitCurrentThreadEndsTheThreadWithItsCode) {
    static std::atomic<bool> after{false};
    auto proc = [](void*) -> uint32_t {
        ExitCurrentThread(3);
        after = true;  // never reached
        return 9;
    };
    ThreadHandle thread = StartThread(proc, nullptr, "exiter", 0);
    ASSERT_TRUE(thread.Wait(5000));
    EXPECT_EQ(thread.ExitCode(), 3u);
    EXPECT_FALSE(after.load());
}

// The thread is past its procedure but still runs a thread-local object's destructor, held there by the test: a wait
// must not call it ended yet. Once let go, a wait that succeeds leaves no trace of the thread in the kernel.
TEST(Thread, AWaitSucceedsOnlyOnceTheThreadIsGone) {
    struct Exit {
        ManualResetEvent reached;
        ManualResetEvent release;
    };
    static Exit* gate = nullptr;
    struct HeldAtExit {
        bool armed = false;
        ~HeldAtExit() {
            if (!armed) return;
            gate->reached.Set();
            gate->release.Wait();
        }
    };
    Exit shared;
    gate = &shared;
    auto proc = [](void*) -> uint32_t {
        thread_local HeldAtExit held;
        held.armed = true;
        return 5;
    };
    ThreadHandle thread = StartThread(proc, nullptr, "held-at-exit", 0);
    ASSERT_TRUE(thread.Valid());
    const uint32_t id = thread.Id();
    ASSERT_TRUE(shared.reached.Wait(5000));
    EXPECT_FALSE(thread.Wait(0));
    EXPECT_FALSE(thread.Wait(20));
    shared.release.Set();
    ASSERT_TRUE(thread.Wait(5000));
    EXPECT_TRUE(thread.Wait(0));  // and stays so for every later wait
    EXPECT_EQ(thread.ExitCode(), 5u);
    // The kernel may show the task a moment longer, but only as a dead one that runs nothing.
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%u/stat", id);
    if (FILE* stat = std::fopen(path, "r")) {
        char state = '?';
        EXPECT_EQ(std::fscanf(stat, "%*d (%*[^)]) %c", &state), 1);
        std::fclose(stat);
        EXPECT_TRUE(state == 'Z' || state == 'X') << state;
    }
    gate = nullptr;
}

TEST(Event, AutoResetWakesExactlyOneWaiterPerSet) {
    struct Shared {
        AutoResetEvent event;
        std::atomic<int> woken{0};
    } shared;
    auto waiter = [](void* p) -> uint32_t {
        auto* s = static_cast<Shared*>(p);
        if (s->event.Wait(5000)) s->woken++;
        return 0;
    };
    ThreadHandle a = StartThread(waiter, &shared, "waiter-a", 0);
    ThreadHandle b = StartThread(waiter, &shared, "waiter-b", 0);
    SleepMs(50);
    shared.event.Set();
    const bool aDone = a.Wait(200);
    const bool bDone = b.Wait(200);
    EXPECT_EQ(shared.woken.load(), 1);
    EXPECT_NE(aDone, bDone);  // one woke, the other still waits
    shared.event.Set();
    EXPECT_TRUE(a.Wait(5000));
    EXPECT_TRUE(b.Wait(5000));
    EXPECT_EQ(shared.woken.load(), 2);
    EXPECT_FALSE(shared.event.Wait(0));  // each Set was taken once
}

TEST(Event, ManualResetReleasesEveryWaiterUntilReset) {
    ManualResetEvent event;
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(0));
    event.Reset();
    EXPECT_FALSE(event.Wait(10));
}

TEST(Clock, NeverDecreasesAndTicksAtTenMegahertz) {
    int64_t lastTicks = QueryTicks();
    int64_t lastMicros = MonotonicMicros();
    for (int i = 0; i < 100000; ++i) {
        const int64_t t = QueryTicks();
        const int64_t m = MonotonicMicros();
        ASSERT_GE(t, lastTicks);
        ASSERT_GE(m, lastMicros);
        lastTicks = t;
        lastMicros = m;
    }
    // Against the standard library's steady clock, read just before and just after each tick reading: the ticks
    // that passed lie between the inner and the outer span, in units of 100 ns.
    using Steady = std::chrono::steady_clock;
    const auto outerStart = Steady::now();
    const int64_t t0 = QueryTicks();
    const auto innerStart = Steady::now();
    SleepMs(5);
    const auto innerEnd = Steady::now();
    const int64_t t1 = QueryTicks();
    const auto outerEnd = Steady::now();
    const auto ticksIn = [](Steady::duration span) {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(span).count() / 100;
    };
    EXPECT_GE(t1 - t0, ticksIn(innerEnd - innerStart) - 1);
    EXPECT_LE(t1 - t0, ticksIn(outerEnd - outerStart) + 1);
}

TEST(Random, FollowsTheCrtSequenceFromSeedOne) {
    CrtRandom random;
    const std::vector<int32_t> expected = {41, 18467, 6334, 26500, 19169};
    for (int32_t value : expected) EXPECT_EQ(random.Next(), value);
    random.Seed(1);
    EXPECT_EQ(random.Next(), 41);
    random.Seed(0);
    EXPECT_EQ(random.Next(), 38);
}

TEST(Paths, ResolveFoldsCaseAndBackslashesAgainstTheDisk) {
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.WriteFile("DATA/Sound/BGM.acb", "x"));
    struct Case {
        const char* written;
        const char* resolved;
    };
    const Case cases[] = {
        {"data\\sound\\bgm.ACB", "DATA/Sound/BGM.acb"},
        {"DATA/SOUND/bgm.acb", "DATA/Sound/BGM.acb"},
        {"Data\\\\Sound\\.\\BGM.ACB", "DATA/Sound/BGM.acb"},
        {"data\\missing\\new.bin", "DATA/missing/new.bin"},  // missing parts stay as written
        {"data\\Sound", "DATA/Sound"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolvePath(c.written, dir.Path()), dir.Path() + "/" + c.resolved) << c.written;
    }
    EXPECT_EQ(ResolvePath(dir.Path() + "/data/SOUND/bgm.acb"), dir.Path() + "/DATA/Sound/BGM.acb");
}

TEST(Paths, DataAndUserFoldersFollowTheEnvironment) {
    {
        testsupport::ScopedEnv data("DUN_DATA_DIR", "/srv/game");
        EXPECT_EQ(DataDir(), "/srv/game");
    }
    {
        testsupport::ScopedEnv data("DUN_DATA_DIR", nullptr);
        EXPECT_EQ(DataDir(), ExecutableDir());
    }
    {
        testsupport::ScopedEnv xdg("XDG_DATA_HOME", "/home/u/.data");
        EXPECT_EQ(UserDataDir(), "/home/u/.data/DUNA");
    }
    {
        testsupport::ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        testsupport::ScopedEnv home("HOME", "/home/u");
        EXPECT_EQ(UserDataDir(), "/home/u/.local/share/DUNA");
    }
    EXPECT_NE(ExecutablePath().find("test_platform_os"), std::string::npos);
}

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstReleases) {
    testsupport::TempDir dir;
    testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path().c_str());
    const char* name = "DUN_A.E0F2A82D-8AE2-4955-A60A-D6C4A159738F";
    EXPECT_EQ(InstanceLock::PathFor(name), dir.Path() + "/DUN_A_E0F2A82D-8AE2-4955-A60A-D6C4A159738F.lock");

    InstanceLock first;
    InstanceLock second;
    EXPECT_TRUE(first.Acquire(name));
    EXPECT_FALSE(second.Acquire(name));
    EXPECT_TRUE(second.AlreadyRunning());
    first.Release();
    EXPECT_TRUE(second.Acquire(name));
    EXPECT_FALSE(second.AlreadyRunning());
}

// A runtime folder that cannot hold the lock file is named on standard error, and the lock goes to /tmp: the game
// still refuses a second instance.
TEST(InstanceLock, AnUnusableRuntimeFolderIsToldAndTmpUsed) {
    testsupport::TempDir dir;
    const std::string missing = dir.Path() + "/gone";
    struct Case {
        const char* value;
        const char* problem;
    };
    for (const Case& c : {Case{missing.c_str(), "names no folder"}, Case{"run/user", "is not an absolute path"}}) {
        testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", c.value);
        testsupport::CaptureLog();
        EXPECT_EQ(InstanceLock::PathFor("DUN_T"), "/tmp/DUN_T.lock");
        EXPECT_EQ(testsupport::TakeCapturedErrorLog(), "XDG_RUNTIME_DIR=" + std::string(c.value) + " " + c.problem +
                                                          ": the lock file goes to /tmp.\n");
    }
    testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path().c_str());
    testsupport::CaptureLog();
    EXPECT_EQ(InstanceLock::PathFor("DUN_T"), dir.Path() + "/DUN_T.lock");
    EXPECT_EQ(testsupport::TakeCapturedErrorLog(), "");
}

void QuitRequestIgnored(int) {}  // what a window layer's quit watch does: note it, go on

bool TerminatedWhileShown(const char*, const char*) {
    std::raise(SIGTERM);
    return true;
}

// A fatal box is modal: the desktop's request to end the process must end it, not wait in the window's queue.
TEST(MessageBoxDeathTest, ATerminationRequestWhileTheBoxIsUpEndsTheProcess) {
    EXPECT_EXIT(
        {
            std::signal(SIGTERM, QuitRequestIgnored);
            plat::os::SetMessagePresenter(TerminatedWhileShown);
            plat::os::ShowMessageBox("ERROR", "text");
            _exit(3);
        },
        testing::KilledBySignal(SIGTERM), "");
}

TEST(Fault, NoDebuggerUnderTheTestRunnerAndSignalNames) {
    EXPECT_FALSE(IsDebuggerAttached());
    EXPECT_STREQ(SignalName(SIGSEGV), "SIGSEGV");
    EXPECT_STREQ(SignalName(SIGABRT), "SIGABRT");
    EXPECT_STREQ(SignalName(SIGUSR1), "signal");
}

}  // namespace
