// The source tree whose content the benchmarks build their data from: DUN_SOURCE_DIR when it is set, else the tree
// the benchmark was built from.
#pragma once
#include <cstdlib>
#include <string>

namespace bench {

inline std::string SourceDir() {
    const char* source = std::getenv("DUN_SOURCE_DIR");
    return source != nullptr ? source : DUN_BENCH_SOURCE_DIR;
}

}  // namespace bench
