#include "app/boot/crash_guard.h"

#include "app/boot/threads.h"
#include "platform/os/fault.h"
#include "platform/os/paths.h"
#include "platform/os/thread.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The reports beside the executable whose text holds `reason`. Other test processes of this program may write
// reports of another kind at the same time, so each test looks only at its own kind.
std::set<std::string> ReportsBesideExecutable(const char* reason) {
    std::set<std::string> found;
    const std::string dir = plat::os::ExecutableDir();
    const std::string exe = plat::os::ExecutablePath().substr(dir.size() + 1);
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.rfind(exe + ".", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".dmp" &&
                ReadAll(dir + "/" + name).find(reason) != std::string::npos) {
                found.insert(dir + "/" + name);
            }
        }
        closedir(d);
    }
    return found;
}

void RemoveReports(const char* reason) {
    for (const std::string& path : ReportsBesideExecutable(reason)) std::remove(path.c_str());
}

constexpr const char* kFaultReason = "reason: SIGSEGV";
constexpr const char* kChordReason = "Ctrl+Alt+F9";

TEST(CrashGuard, DumpNameIsExecutableDateAndTime) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    char name[64];
    ASSERT_TRUE(FormatCrashDumpName(name, "/opt/dun/dun", t));
    EXPECT_STREQ(name, "/opt/dun/dun.20260305_070809.dmp");
    char tiny[16];
    EXPECT_FALSE(FormatCrashDumpName(tiny, "/opt/dun/dun", t));
    EXPECT_STREQ(tiny, "");
}

[[gnu::noinline]] void Fault(volatile int* where) { *where = 1; }

TEST(CrashGuardDeathTest, FaultWritesAReportAndExitsWithMinusOne) {
    RemoveReports(kFaultReason);
    EXPECT_EXIT(
        {
            ProcessEntry([]() -> int {
                Fault(reinterpret_cast<volatile int*>(static_cast<uintptr_t>(16)));
                return 0;
            });
        },
        testing::ExitedWithCode(255), "");
    const std::set<std::string> reports = ReportsBesideExecutable(kFaultReason);
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = ReadAll(*reports.begin());
    EXPECT_NE(report.find("backtrace:"), std::string::npos) << report;
    RemoveReports(kFaultReason);
}

volatile int gRecursionLimit = 1 << 30;

[[gnu::noinline]] int Recurse(volatile char* previous, int depth) {
    volatile char frame[512];
    frame[0] = previous != nullptr ? previous[0] : 0;
    if (depth >= gRecursionLimit) return frame[0];
    return Recurse(frame, depth + 1) + frame[1];
}

uint32_t OverflowItsStack(void*) { return static_cast<uint32_t>(Recurse(nullptr, 0)); }

// A stack overflow on a worker is reported like any fault: the worker has a stack of its own for the handler.
TEST(CrashGuardDeathTest, StackOverflowOnAWorkerWritesAReport) {
    RemoveReports();
    // The address sanitizer would give the worker a signal stack of its own; the game's threads must not need that.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string options = std::string(sanitizer != nullptr ? sanitizer : "") + ":use_sigaltstack=0";
    testsupport::ScopedEnv noSanitizerStack("ASAN_OPTIONS", options.c_str());
    EXPECT_EXIT(
        {
            ProcessEntry([]() -> int {
                const int slot = CreateNamedThread(OverflowItsStack, "Overflow", 0, kThreadPriorityNormal, nullptr);
                GetThreadRegistryEntry(slot).handle.Wait(60000);
                return 0;
            });
        },
        testing::ExitedWithCode(255), "");
    const std::set<std::string> reports = ReportsBesideExecutable();
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = ReadAll(*reports.begin());
    EXPECT_NE(report.find("reason: SIGSEGV"), std::string::npos) << report;
    RemoveReports();
}

void* gCallerFrame = nullptr;

[[gnu::noinline]] bool HoldTheChord() {
    gCallerFrame = __builtin_return_address(0);
    const bool written = PollCrashReportChord(true, true, true, 1'000'000);
    asm volatile("" ::: "memory");  // keeps this frame: no tail call
    return written;
}

// The report asked for with the chord describes the game's thread (the caller), not the helper that writes it.
TEST(CrashGuard, ChordReportNamesTheRequestingThreadAndHoldsItsStack) {
    RemoveReports();
    ResetCrashReportChord();
    ASSERT_TRUE(HoldTheChord());
    const std::set<std::string> reports = ReportsBesideExecutable();
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = ReadAll(*reports.begin());
    EXPECT_NE(report.find("thread: " + std::to_string(plat::os::CurrentThreadId()) + "\n"), std::string::npos)
        << report;
    char frame[32];
    std::snprintf(frame, sizeof frame, "[%p]", gCallerFrame);
    EXPECT_NE(report.find(frame), std::string::npos) << frame << "\n" << report;
    RemoveReports();
}

TEST(CrashGuard, NormalReturnPassesTheResultThrough) {
    EXPECT_EQ(ProcessEntry([]() -> int { return 0; }), 0);
    plat::os::RemoveFaultHandler();
}

TEST(CrashGuard, ChordWritesOneReportPerFiveSeconds) {
    RemoveReports(kChordReason);
    ResetCrashReportChord();
    // Each poll's report (or its absence) is checked and cleared before the next, so two reports written in one
    // second under one name cannot pass for one.
    const struct {
        bool ctrl, alt, f9;
        int64_t nowMicros;
        bool written;
    } polls[] = {
        {true, true, false, 0, false},          // the chord is not held
        {true, true, true, 1'000'000, true},    // the first report
        {true, true, true, 3'000'000, false},   // within five seconds of it
        {true, true, true, 5'999'999, false},
        {true, true, true, 6'000'000, true},    // five seconds later
    };
    for (const auto& poll : polls) {
        SCOPED_TRACE(poll.nowMicros);
        EXPECT_EQ(PollCrashReportChord(poll.ctrl, poll.alt, poll.f9, poll.nowMicros), poll.written);
        EXPECT_EQ(ReportsBesideExecutable(kChordReason).size(), poll.written ? 1u : 0u);
        RemoveReports(kChordReason);
    }
}

}  // namespace
