#include "app/boot/crash_guard.h"

#include "platform/os/fault.h"
#include "platform/os/paths.h"
#include "platform/os/thread.h"
#include "platform/os/file_status.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kPathCapacity = 4096;
constexpr int64_t kChordIntervalMicros = 5'000'000;

// Filled once when the guard is installed, so the fault handler allocates nothing.
char gExecutablePath[kPathCapacity] = {};
char gFallbackFolder[kPathCapacity] = {};
int64_t gLastChordReport = -1;

int OpenReport(const char* path) {
    int fd = plat::os::OpenReportFile(path);
    if (fd >= 0 || gFallbackFolder[0] == '\0') return fd;
    // The executable's folder is not writable: put the report in the user data folder under the same name.
    const char* base = std::strrchr(path, '/');
    char fallback[kPathCapacity];
    const int n = std::snprintf(fallback, sizeof fallback, "%s/%s", gFallbackFolder, base != nullptr ? base + 1 : path);
    if (n < 0 || n >= static_cast<int>(sizeof fallback)) return -1;
    return plat::os::OpenReportFile(fallback);
}

// Writes the report; 1 when written, 0 when the file could not be created.
uint32_t WriteReport(const DnException& exception, const char* path) {
    const int fd = OpenReport(path);
    if (fd < 0) return 0;
    char line[kPathCapacity + 256];
    plat::os::WriteReportText(fd, "Crash report\n");
    if (exception.Code() == kRequestedReportCode) {
        plat::os::WriteReportText(fd, "reason: report requested with Ctrl+Alt+F9\n");
    } else {
        std::snprintf(line, sizeof line, "reason: %s (signal %u)\n", plat::os::SignalName(static_cast<int>(exception.Code())),
                      exception.Code());
        plat::os::WriteReportText(fd, line);
    }
    const auto* fault = static_cast<const plat::os::FaultInfo*>(exception.Pointers());
    if (fault != nullptr) {
        std::snprintf(line, sizeof line, "code: %d\naddress: %p\n", fault->code, fault->address);
        plat::os::WriteReportText(fd, line);
    }
    std::snprintf(line, sizeof line, "thread: %u\nexecutable: %s\nbacktrace:\n", plat::os::CurrentThreadId(),
                  gExecutablePath);
    plat::os::WriteReportText(fd, line);
    plat::os::WriteBacktrace(fd);
    plat::os::CloseReportFile(fd);
    return 1;
}

struct WriterBlock {
    const DnException* exception;
    const char* path;
};

uint32_t ReportWriterThread(void* parameter) {
    const auto* block = static_cast<const WriterBlock*>(parameter);
    return WriteReport(*block->exception, block->path);
}

void OnFault(const plat::os::FaultInfo& info) {
    // Written on the faulting thread: starting a thread here could deadlock on the allocator's locks.
    const DnException exception(static_cast<uint32_t>(info.signal), const_cast<plat::os::FaultInfo*>(&info));
    std::tm now{};
    const std::time_t t = std::time(nullptr);
    localtime_r(&t, &now);
    char path[kPathCapacity];
    if (FormatCrashDumpName(path, gExecutablePath, now)) WriteReport(exception, path);
}

void RememberPaths() {
    const std::string exe = plat::os::ExecutablePath();
    std::snprintf(gExecutablePath, sizeof gExecutablePath, "%s", exe.empty() ? "dun" : exe.c_str());
    const std::string user = plat::os::UserDataDir();
    if (user.size() < sizeof gFallbackFolder) std::memcpy(gFallbackFolder, user.c_str(), user.size() + 1);
    tzset();
}

}  // namespace

bool FormatCrashDumpName(std::span<char> out, const char* executablePath, const std::tm& t) {
    if (out.empty()) return false;
    const int n = std::snprintf(out.data(), out.size(), "%s.%04u%02u%02u_%02u%02u%02u.dmp", executablePath,
                                static_cast<unsigned>(t.tm_year + 1900), static_cast<unsigned>(t.tm_mon + 1),
                                static_cast<unsigned>(t.tm_mday), static_cast<unsigned>(t.tm_hour),
                                static_cast<unsigned>(t.tm_min), static_cast<unsigned>(t.tm_sec));
    if (n < 0 || static_cast<std::size_t>(n) >= out.size()) {
        out[0] = '\0';
        return false;
    }
    return true;
}

bool WriteMiniDump(const DnException& exception, const char* path) {
    WriterBlock block{&exception, path};
    plat::os::ThreadHandle writer = plat::os::StartThread(ReportWriterThread, &block, "DnCrashReport", 256 * 1024);
    if (writer.Valid()) writer.Wait();
    return true;
}

bool WriteCrashDump(const DnException& exception) {
    if (gExecutablePath[0] == '\0') RememberPaths();
    std::tm now{};
    const std::time_t t = std::time(nullptr);
    localtime_r(&t, &now);
    char path[kPathCapacity];
    if (!FormatCrashDumpName(path, gExecutablePath, now)) return true;
    return WriteMiniDump(exception, path);
}

bool InstallCrashGuard() {
    RememberPaths();
    if (plat::os::IsDebuggerAttached()) return false;
    plat::os::InstallFaultHandler(OnFault, -1);
    return true;
}

bool PollCrashReportChord(bool ctrlHeld, bool altHeld, bool f9Held, int64_t nowMicros) {
    if (!(ctrlHeld && altHeld && f9Held)) return false;
    if (gLastChordReport >= 0 && nowMicros - gLastChordReport < kChordIntervalMicros) return false;
    gLastChordReport = nowMicros;
    WriteCrashDump(DnException(kRequestedReportCode, nullptr));
    return true;
}

void ResetCrashReportChord() { gLastChordReport = -1; }

int ProcessEntry(int (*gameMain)()) {
    // The hybrid-graphics exports that ask for the discrete adapter have no meaning here and are left out.
    if (!InstallCrashGuard()) return gameMain();
    try {
        return gameMain();
    } catch (const DnException& exception) {
        WriteCrashDump(exception);
        return -1;
    }
}
