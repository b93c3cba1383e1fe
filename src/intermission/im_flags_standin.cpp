// Stand-in: the intermission flags are a plain bit set of 1024 flags; the scene text table holds no texts, so
// callers show their fallbacks.
#include "intermission/im_flags.h"
#include "intermission/im_flags_standin.h"

#include <bitset>

namespace {
constexpr int32_t kStandInImFlagCount = 1024;
std::bitset<kStandInImFlagCount> g_imFlags;
}  // namespace

bool IsImFlagSet(int32_t n) { return n >= 0 && n < kStandInImFlagCount && g_imFlags.test(static_cast<size_t>(n)); }

void SetImFlag(int32_t n) {
    if (n >= 0 && n < kStandInImFlagCount) g_imFlags.set(static_cast<size_t>(n));
}

const TextTableRecord* TextTable::Find(const char*, char*) { return nullptr; }
const char* TextTable::GetLine(const char*, int32_t, char*) { return nullptr; }

namespace standin {
void ResetImFlags() { g_imFlags.reset(); }
}  // namespace standin
