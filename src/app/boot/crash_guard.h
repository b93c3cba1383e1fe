// The crash guard: a fault on any thread writes a text crash report with a backtrace beside the executable
// (or in the user data folder when that is not writable) and ends the process with exit code -1. Holding
// Ctrl+Alt+F9 writes a report on demand, at most once every five seconds, and the game goes on.
#pragma once
#include <cstdint>
#include <ctime>
#include <span>

// A fault as the guard hands it on: the signal number and the thread's machine context (a ucontext_t*, valid
// only while the fault is being reported).
class DnException {
public:
    DnException(uint32_t code, void* pointers) : code_(code), pointers_(pointers) {}
    uint32_t Code() const { return code_; }
    void* Pointers() const { return pointers_; }

private:
    uint32_t code_;
    void* pointers_;
};

// Code of a report asked for with Ctrl+Alt+F9 (no fault took place).
inline constexpr uint32_t kRequestedReportCode = 0;

// Builds "<executable path>.YYYYMMDD_hhmmss.dmp" into out. False (out empty) when it does not fit.
bool FormatCrashDumpName(std::span<char> out, const char* executablePath, const std::tm& localTime);

// Writes the report for a fault; returns true also when nothing could be written.
bool WriteCrashDump(const DnException& exception);

// Writes the report at `path` from a separate thread and waits for it; always true. The report names the calling
// thread and holds its backtrace, both taken before the writer starts.
bool WriteMiniDump(const DnException& exception, const char* path);

// Remembers the executable's path and installs the fault handler (not while a debugger is attached).
// Returns whether the handler was installed.
bool InstallCrashGuard();

// Once a frame: whether Ctrl, Alt and F9 are held. Writes a report when the chord is held and five seconds have
// passed since the last one (nowMicros: the monotonic clock). Returns true when a report was written.
bool PollCrashReportChord(bool ctrlHeld, bool altHeld, bool f9Held, int64_t nowMicros);
void ResetCrashReportChord();

// The process entry: runs gameMain under the crash guard and returns its result, or -1 after a fault.
int ProcessEntry(int (*gameMain)());
