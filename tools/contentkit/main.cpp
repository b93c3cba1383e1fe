// contentkit: builds the demo content set, and the fuzz targets' seeds from it.
//   contentkit demo <source folder> <output folder>
//   contentkit fuzz-seeds <source folder> <fuzz folder>
#include "contentkit/demo.h"
#include "contentkit/fuzz_seeds.h"

#include "app/files/data_key.h"
#include "data/scenario/scramble_key.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // The same settings as the game's: data written with a key that cannot be right would be unreadable.
    if (!CheckDataKeySetting()) return 1;
    CheckScrambleKeySetting();
    if (argc == 4 && std::strcmp(argv[1], "demo") == 0) {
        std::string error;
        if (!contentkit::BuildDemoContent({argv[2], argv[3]}, error)) {
            std::fprintf(stderr, "contentkit: %s\n", error.c_str());
            return 1;
        }
        std::printf("contentkit: demo content written to %s\n", argv[3]);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "fuzz-seeds") == 0) {
        std::string error;
        if (!contentkit::WriteFuzzSeeds(argv[2], argv[3], error)) {
            std::fprintf(stderr, "contentkit: %s\n", error.c_str());
            return 1;
        }
        std::printf("contentkit: fuzz seeds written to %s\n", argv[3]);
        return 0;
    }
    std::fprintf(stderr,
                 "usage: contentkit demo <source folder> <output folder>\n"
                 "       contentkit fuzz-seeds <source folder> <fuzz folder>\n");
    return 2;
}
