// fuzz_replay <target> <file or folder>...: runs every file given, and every regular file of every folder given
// (in name order), once through the target's entry point, as libFuzzer would run a corpus. A target that crashes
// or traps ends the program abnormally; an unknown target, a path that cannot be read and a run without a single
// input are failures (exit status 1), so a corpus that went missing is noticed.
#include "support/replay_entries.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool ReadInput(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_replay <target> <file or folder>...\n");
        return 1;
    }
    const auto entry = std::find_if(kFuzzEntries.begin(), kFuzzEntries.end(),
                                    [&](const FuzzEntry& e) { return std::strcmp(e.name, argv[1]) == 0; });
    if (entry == kFuzzEntries.end()) {
        std::fprintf(stderr, "fuzz_replay: no target named %s\n", argv[1]);
        return 1;
    }
    std::vector<std::filesystem::path> inputs;
    for (int i = 2; i < argc; ++i) {
        std::error_code error;
        const std::filesystem::path path = argv[i];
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
            std::fprintf(stderr, "fuzz_replay: %s: no such file or folder\n", argv[i]);
            return 1;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "fuzz_replay: %s: no inputs to replay\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> bytes;
    for (const auto& path : inputs) {
        if (!ReadInput(path, bytes)) {
            std::fprintf(stderr, "fuzz_replay: %s: cannot be read\n", path.c_str());
            return 1;
        }
        static const uint8_t kNothing = 0;  // libFuzzer never passes null, even for an empty input
        entry->testOneInput(bytes.empty() ? &kNothing : bytes.data(), bytes.size());
    }
    std::printf("fuzz_replay: %s: %zu inputs replayed\n", argv[1], inputs.size());
    return 0;
}
