// Stand-in: no BGM has an alternate unless a test gives it one.
#include "music/bgm_alternates.h"

#include "music/bgm_alternates_standin.h"

#include <map>

namespace {
std::map<int32_t, int32_t> g_bgmAlternates;
}

int32_t GetBgmAlternateId(int32_t bgm) {
    const auto it = g_bgmAlternates.find(bgm);
    return it != g_bgmAlternates.end() ? it->second : -1;
}

namespace standin {

void SetBgmAlternate(int32_t bgm, int32_t alternate) {
    if (alternate == -1) {
        g_bgmAlternates.erase(bgm);
    } else {
        g_bgmAlternates[bgm] = alternate;
    }
}
void ResetBgmAlternates() { g_bgmAlternates.clear(); }

}  // namespace standin
