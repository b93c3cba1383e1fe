// fuzz_replay <target> <file or folder>...: runs every file given, and every regular file of every folder given
// (in name order), once through the target's entry point, as libFuzzer would run a corpus.
// fuzz_replay --shard K/N <corpus root>: the same for every K-th of each N targets, over <corpus root>/<target>;
// the test run replays all targets in a few processes this way, since starting a sanitised process costs more than
// most corpora take to replay.
// A target that crashes or traps ends the program abnormally, after naming the target and input on standard error;
// an unknown target, a path that cannot be read and a target without a single input are failures (exit status 1),
// so a corpus that went missing is noticed.
#include "support/replay_entries.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DUN_REPLAY_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DUN_REPLAY_ASAN 1
#endif
#ifdef DUN_REPLAY_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// The input being replayed, for the crash report; a fixed buffer, so the handler neither allocates nor locks.
char g_current[4096] = "";

void NoteCurrent(const char* target, const std::filesystem::path& input) {
    std::snprintf(g_current, sizeof(g_current), "fuzz_replay: while replaying %s on %s\n", target, input.c_str());
}

void ReportCurrent() {
    if (g_current[0] != '\0') (void)!write(STDERR_FILENO, g_current, std::strlen(g_current));
}

extern "C" void OnFatalSignal(int signal) {
    ReportCurrent();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Names the input before the program dies. The address sanitiser reports faults itself and calls back before
// it exits; its own fault handlers stay in place, so only an abort needs a handler of ours there.
void InstallCrashReport() {
#ifdef DUN_REPLAY_ASAN
    __sanitizer_set_death_callback(ReportCurrent);
    std::signal(SIGABRT, OnFatalSignal);
#else
    for (const int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, OnFatalSignal);
#endif
}

bool ReadInput(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Every file named, and every regular file of every folder named (in name order); false after reporting a path
// that is neither.
bool CollectInputs(const std::vector<std::filesystem::path>& paths, std::vector<std::filesystem::path>& inputs) {
    for (const auto& path : paths) {
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            std::vector<std::filesystem::path> files;
            for (const auto& item : std::filesystem::directory_iterator(path, error)) {
                if (item.is_regular_file(error)) files.push_back(item.path());
            }
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else if (std::filesystem::is_regular_file(path, error)) {
            inputs.push_back(path);
        } else {
            std::fprintf(stderr, "fuzz_replay: %s: no such file or folder\n", path.c_str());
            return false;
        }
    }
    return true;
}

// Replays the inputs of `paths` through one target; false after reporting what went wrong.
bool Replay(const FuzzEntry& entry, const std::vector<std::filesystem::path>& paths) {
    std::vector<std::filesystem::path> inputs;
    if (!CollectInputs(paths, inputs)) return false;
    if (inputs.empty()) {
        std::fprintf(stderr, "fuzz_replay: %s: no inputs to replay\n", entry.name);
        return false;
    }
    std::vector<uint8_t> bytes;
    for (const auto& path : inputs) {
        if (!ReadInput(path, bytes)) {
            std::fprintf(stderr, "fuzz_replay: %s: cannot be read\n", path.c_str());
            return false;
        }
        NoteCurrent(entry.name, path);
        static const uint8_t kNothing = 0;  // libFuzzer never passes null, even for an empty input
        entry.testOneInput(bytes.empty() ? &kNothing : bytes.data(), bytes.size());
    }
    g_current[0] = '\0';
    std::printf("fuzz_replay: %s: %zu inputs replayed\n", entry.name, inputs.size());
    return true;
}

// "K/N" with 0 <= K < N.
bool ParseShard(const char* text, size_t& index, size_t& count) {
    char* end = nullptr;
    const unsigned long k = std::strtoul(text, &end, 10);
    if (end == text || *end != '/') return false;
    const char* rest = end + 1;
    const unsigned long n = std::strtoul(rest, &end, 10);
    if (end == rest || *end != '\0' || n == 0 || k >= n) return false;
    index = k;
    count = n;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    InstallCrashReport();
    if (argc == 4 && std::strcmp(argv[1], "--shard") == 0) {
        size_t index = 0;
        size_t count = 0;
        if (!ParseShard(argv[2], index, count)) {
            std::fprintf(stderr, "fuzz_replay: --shard %s: expected K/N with 0 <= K < N\n", argv[2]);
            return 1;
        }
        const std::filesystem::path root = argv[3];
        bool ok = true;
        for (size_t i = index; i < kFuzzEntries.size(); i += count) {
            ok = Replay(kFuzzEntries[i], {root / kFuzzEntries[i].name}) && ok;
        }
        return ok ? 0 : 1;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_replay <target> <file or folder>...\n"
                             "       fuzz_replay --shard K/N <corpus root>\n");
        return 1;
    }
    const auto entry = std::find_if(kFuzzEntries.begin(), kFuzzEntries.end(),
                                    [&](const FuzzEntry& e) { return std::strcmp(e.name, argv[1]) == 0; });
    if (entry == kFuzzEntries.end()) {
        std::fprintf(stderr, "fuzz_replay: no target named %s\n", argv[1]);
        return 1;
    }
    return Replay(*entry, std::vector<std::filesystem::path>(argv + 2, argv + argc)) ? 0 : 1;
}
