// The settings file reader and writer over arbitrary file contents.
#include "app/settings/profile_file.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/dun-fuzz-settings-" + std::to_string(getpid()) + ".ini";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    ReadProfileValue(path, "DISPLAY", "TYPE");
    ReadProfileValue(path, "window", "x");
    WriteProfileValue(path, "GRAPHICS", "MSAA", "4");
    ReadProfileValue(path, "GRAPHICS", "MSAA");
    return 0;
}
