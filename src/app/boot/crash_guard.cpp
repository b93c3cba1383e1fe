#include "app/boot/crash_guard.h"

#include "platform/os/fault.h"
#include "platform/os/file_status.h"
#include "platform/os/paths.h"
#include "platform/os/thread.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstring>

namespace {

constexpr int kPathCapacity = 4096;
constexpr int64_t kChordIntervalMicros = 5'000'000;
constexpr int kReportFrames = 64;

// Filled once when the guard is installed, so the fault handler allocates nothing and calls no time-zone code.
char gExecutablePath[kPathCapacity] = {};
char gFallbackFolder[kPathCapacity] = {};
int64_t gUtcOffsetSeconds = 0;
int64_t gLastChordReport = -1;

// Text built in a fixed buffer with our own digit routines: the fault handler may not call the formatted-output
// functions. A text that does not fit is marked cut and stays terminated.
class TextBuilder {
public:
    explicit TextBuilder(std::span<char> out) : out_(out) {
        if (!out_.empty()) out_[0] = '\0';
    }
    TextBuilder& Text(const char* text) {
        while (text != nullptr && *text != '\0') Char(*text++);
        return *this;
    }
    // Decimal, at least `width` digits (zero-padded).
    TextBuilder& Decimal(uint64_t value, int width = 1) {
        char digits[20];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        for (int i = n; i < width; ++i) Char('0');
        while (n > 0) Char(digits[--n]);
        return *this;
    }
    TextBuilder& Signed(int64_t value) {
        if (value < 0) {
            Char('-');
            return Decimal(static_cast<uint64_t>(-(value + 1)) + 1);
        }
        return Decimal(static_cast<uint64_t>(value));
    }
    TextBuilder& Hex(uint64_t value) {
        Text("0x");
        char digits[16];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        } while (value != 0);
        while (n > 0) Char(digits[--n]);
        return *this;
    }
    bool Fits() const { return !cut_ && !out_.empty(); }

private:
    void Char(char c) {
        if (length_ + 1 >= out_.size()) {
            cut_ = true;
            return;
        }
        out_[length_++] = c;
        out_[length_] = '\0';
    }
    std::span<char> out_;
    std::size_t length_ = 0;
    bool cut_ = false;
};

// The report's place in the user data folder, under the same name as `path`; false when there is none or it does
// not fit.
bool FallbackReportPath(const char* path, std::span<char> out) {
    if (gFallbackFolder[0] == '\0') return false;
    const char* base = std::strrchr(path, '/');
    TextBuilder name(out);
    name.Text(gFallbackFolder).Text("/").Text(base != nullptr ? base + 1 : path);
    return name.Fits();
}

// What a report says besides the fault: the thread it is about and that thread's stack, both taken on that thread.
struct ReportSubject {
    uint32_t threadId = 0;
    void* frames[kReportFrames] = {};
    int frameCount = 0;
};

void CaptureSubject(ReportSubject& subject) {
    subject.threadId = plat::os::CurrentThreadId();
    subject.frameCount = plat::os::CaptureBacktrace(subject.frames);
}

// Writes the report to one file. False when the file cannot be created or a write falls short (a full disk): the
// file is then removed, so no empty or cut report is left. Safe in the fault handler.
bool WriteReportFile(const DnException& exception, const ReportSubject& subject, const char* path) {
    const int fd = plat::os::OpenReportFile(path);
    if (fd < 0) return false;
    char line[kPathCapacity + 256];
    bool written = plat::os::WriteReportText(fd, "Crash report\n");
    if (exception.Code() == kRequestedReportCode) {
        written = written && plat::os::WriteReportText(fd, "reason: report requested with Ctrl+Alt+F9\n");
    } else {
        TextBuilder(line)
            .Text("reason: ")
            .Text(plat::os::SignalName(static_cast<int>(exception.Code())))
            .Text(" (signal ")
            .Decimal(exception.Code())
            .Text(")\n");
        written = written && plat::os::WriteReportText(fd, line);
    }
    const auto* fault = static_cast<const plat::os::FaultInfo*>(exception.Pointers());
    if (fault != nullptr) {
        TextBuilder(line)
            .Text("code: ")
            .Signed(fault->code)
            .Text("\naddress: ")
            .Hex(reinterpret_cast<uintptr_t>(fault->address))
            .Text("\n");
        written = written && plat::os::WriteReportText(fd, line);
    }
    TextBuilder(line)
        .Text("thread: ")
        .Decimal(subject.threadId)
        .Text("\nexecutable: ")
        .Text(gExecutablePath)
        .Text("\nbacktrace:\n");
    written = written && plat::os::WriteReportText(fd, line);
    if (!written) {
        plat::os::DiscardReportFile(fd, path);
        return false;
    }
    plat::os::WriteBacktraceFrames(fd, std::span<void* const>(subject.frames, static_cast<std::size_t>(
                                                                                  std::max(subject.frameCount, 0))));
    plat::os::CloseReportFile(fd);
    return true;
}

// Writes the report at `path`, else (the executable's folder not writable, or its disk full) in the user data
// folder under the same name; 1 when written, 0 when neither place took it. Safe in the fault handler.
uint32_t WriteReport(const DnException& exception, const ReportSubject& subject, const char* path) {
    if (WriteReportFile(exception, subject, path)) return 1;
    char fallback[kPathCapacity];
    return FallbackReportPath(path, fallback) && WriteReportFile(exception, subject, fallback) ? 1 : 0;
}

struct WriterBlock {
    const DnException* exception;
    const ReportSubject* subject;
    const char* path;
};

uint32_t ReportWriterThread(void* parameter) {
    const auto* block = static_cast<const WriterBlock*>(parameter);
    return WriteReport(*block->exception, *block->subject, block->path);
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

// The local time now, from the real-time clock and the offset prepared at installation: no time-zone code runs.
std::tm LocalTimeNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t local = static_cast<int64_t>(now.tv_sec) + gUtcOffsetSeconds;
    int64_t days = local / 86400;
    int64_t seconds = local % 86400;
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days, year, month, day);
    std::tm t{};
    t.tm_year = static_cast<int>(year - 1900);
    t.tm_mon = static_cast<int>(month) - 1;
    t.tm_mday = static_cast<int>(day);
    t.tm_hour = static_cast<int>(seconds / 3600);
    t.tm_min = static_cast<int>(seconds / 60 % 60);
    t.tm_sec = static_cast<int>(seconds % 60);
    return t;
}

void OnFault(const plat::os::FaultInfo& info) {
    // Written on the faulting thread: starting a thread here could deadlock on the allocator's locks. Everything
    // below is async-signal-safe: our own formatting, the prepared time offset, write(2).
    const DnException exception(static_cast<uint32_t>(info.signal), const_cast<plat::os::FaultInfo*>(&info));
    ReportSubject subject;
    CaptureSubject(subject);
    char path[kPathCapacity];
    if (FormatCrashDumpName(path, gExecutablePath, LocalTimeNow())) WriteReport(exception, subject, path);
}

// The local time's offset from UTC now, for the fault handler's time stamps.
void PrepareUtcOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr) gUtcOffsetSeconds = local.tm_gmtoff;
}

void RememberPaths() {
    const std::string exe = plat::os::ExecutablePath();
    TextBuilder(gExecutablePath).Text(exe.empty() ? "dun" : exe.c_str());
    const std::string user = plat::os::UserDataDir();
    if (user.size() < sizeof gFallbackFolder) std::memcpy(gFallbackFolder, user.c_str(), user.size() + 1);
    tzset();
    PrepareUtcOffset();
}

}  // namespace

bool FormatCrashDumpName(std::span<char> out, const char* executablePath, const std::tm& t) {
    if (out.empty()) return false;
    TextBuilder name(out);
    name.Text(executablePath)
        .Text(".")
        .Decimal(static_cast<unsigned>(t.tm_year + 1900), 4)
        .Decimal(static_cast<unsigned>(t.tm_mon + 1), 2)
        .Decimal(static_cast<unsigned>(t.tm_mday), 2)
        .Text("_")
        .Decimal(static_cast<unsigned>(t.tm_hour), 2)
        .Decimal(static_cast<unsigned>(t.tm_min), 2)
        .Decimal(static_cast<unsigned>(t.tm_sec), 2)
        .Text(".dmp");
    if (!name.Fits()) {
        out[0] = '\0';
        return false;
    }
    return true;
}

bool WriteMiniDump(const DnException& exception, const char* path) {
    // The report is about the thread that asks for it: its id and its stack are taken here, before the writer
    // thread (whose own stack says nothing about the game) starts.
    ReportSubject subject;
    CaptureSubject(subject);
    WriterBlock block{&exception, &subject, path};
    plat::os::ThreadHandle writer = plat::os::StartThread(ReportWriterThread, &block, "DnCrashReport", 256 * 1024);
    if (writer.Valid()) writer.Wait();
    return true;
}

bool WriteCrashDump(const DnException& exception) {
    if (gExecutablePath[0] == '\0') RememberPaths();
    PrepareUtcOffset();  // not in a signal handler here: the offset can follow a change of summer time
    char path[kPathCapacity];
    if (!FormatCrashDumpName(path, gExecutablePath, LocalTimeNow())) return true;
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
