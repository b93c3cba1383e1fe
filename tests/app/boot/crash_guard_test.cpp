#include "app/boot/crash_guard.h"

#include "app/boot/threads.h"
#include "platform/os/fault.h"
#include "platform/os/paths.h"
#include "platform/os/thread.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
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
std::set<std::string> ReportsBesideExecutable(const std::function<bool(const std::string&)>& ours) {
    std::set<std::string> found;
    const std::string dir = plat::os::ExecutableDir();
    const std::string exe = plat::os::ExecutablePath().substr(dir.size() + 1);
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.rfind(exe + ".", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".dmp" &&
                ours(ReadAll(dir + "/" + name))) {
                found.insert(dir + "/" + name);
            }
        }
        closedir(d);
    }
    return found;
}

void RemoveReports(const std::function<bool(const std::string&)>& ours) {
    for (const std::string& path : ReportsBesideExecutable(ours)) std::remove(path.c_str());
}

// The faulting address a report gives (0 when it gives none).
uintptr_t FaultAddress(const std::string& report) {
    const std::size_t at = report.find("\naddress: ");
    return at == std::string::npos ? 0 : std::strtoull(report.c_str() + at + 10, nullptr, 16);
}

// Which reports belong to which test: the fault at address 16, another fault (the stack overflow), and the chord
// reports of this test's own thread.
bool IsFaultAt16(const std::string& report) {
    return report.find("reason: SIGSEGV") != std::string::npos && FaultAddress(report) == 16;
}
bool IsOtherFault(const std::string& report) {
    return report.find("reason: SIGSEGV") != std::string::npos && FaultAddress(report) != 16;
}
bool IsChordOfThisThread(const std::string& report) {
    return report.find("Ctrl+Alt+F9") != std::string::npos &&
           report.find("thread: " + std::to_string(plat::os::CurrentThreadId()) + "\n") != std::string::npos;
}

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
    RemoveReports(IsFaultAt16);
    EXPECT_EXIT(
        {
            ProcessEntry([]() -> int {
                Fault(reinterpret_cast<volatile int*>(static_cast<uintptr_t>(16)));
                return 0;
            });
        },
        testing::ExitedWithCode(255), "");
    const std::set<std::string> reports = ReportsBesideExecutable(IsFaultAt16);
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = ReadAll(*reports.begin());
    EXPECT_NE(report.find("backtrace:"), std::string::npos) << report;
    RemoveReports(IsFaultAt16);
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
    RemoveReports(IsOtherFault);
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
    const std::set<std::string> reports = ReportsBesideExecutable(IsOtherFault);
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = ReadAll(*reports.begin());
    EXPECT_NE(report.find("reason: SIGSEGV"), std::string::npos) << report;
    RemoveReports(IsOtherFault);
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
    RemoveReports(IsChordOfThisThread);
    ResetCrashReportChord();
    ASSERT_TRUE(HoldTheChord());
    const std::set<std::string> reports = ReportsBesideExecutable(IsChordOfThisThread);
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = ReadAll(*reports.begin());
    EXPECT_NE(report.find("thread: " + std::to_string(plat::os::CurrentThreadId()) + "\n"), std::string::npos)
        << report;
    char frame[32];
    std::snprintf(frame, sizeof frame, "[%p]", gCallerFrame);
    EXPECT_NE(report.find(frame), std::string::npos) << frame << "\n" << report;
    RemoveReports(IsChordOfThisThread);
}

// The user data folder of the crash guard set to a new folder, for the tests of where reports go.
class CrashReportPlaceTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mkdir(userData.c_str(), 0755), 0);
        InstallCrashGuard();
        plat::os::RemoveFaultHandler();
    }
    testsupport::TempDir dir;
    testsupport::ScopedEnv xdg{"XDG_DATA_HOME", dir.Path().c_str()};
    std::string userData = dir / "DUNA";
};

// A full disk takes the report's first bytes or none: the report goes to the user data folder instead.
TEST_F(CrashReportPlaceTest, AReportThatCannotBeWrittenGoesToTheUserDataFolder) {
    WriteMiniDump(DnException(kRequestedReportCode, nullptr), "/dev/full");
    const std::string report = ReadAll(userData + "/full");
    EXPECT_EQ(report.rfind("Crash report\nreason: report requested", 0), 0u) << report;
    EXPECT_NE(report.find("backtrace:\n"), std::string::npos) << report;
}

// A write that falls short leaves no cut report behind, in either place.
TEST_F(CrashReportPlaceTest, AShortWriteLeavesNoReport) {
    const std::string path = dir / "dun.20260101_000000.dmp";
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 20;  // "Crash report\n" and a few bytes of the next line
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    WriteMiniDump(DnException(kRequestedReportCode, nullptr), path.c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    struct stat st {};
    EXPECT_NE(stat(path.c_str(), &st), 0);
    EXPECT_NE(stat((userData + "/dun.20260101_000000.dmp").c_str(), &st), 0);
    // With room again the report is written where it was asked for.
    WriteMiniDump(DnException(kRequestedReportCode, nullptr), path.c_str());
    EXPECT_EQ(ReadAll(path).rfind("Crash report\n", 0), 0u);
}

TEST(CrashGuard, NormalReturnPassesTheResultThrough) {
    EXPECT_EQ(ProcessEntry([]() -> int { return 0; }), 0);
    plat::os::RemoveFaultHandler();
}

TEST(CrashGuard, ChordWritesOneReportPerFiveSeconds) {
    RemoveReports(IsChordOfThisThread);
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
        EXPECT_EQ(ReportsBesideExecutable(IsChordOfThisThread).size(), poll.written ? 1u : 0u);
        RemoveReports(IsChordOfThisThread);
    }
}

}  // namespace
