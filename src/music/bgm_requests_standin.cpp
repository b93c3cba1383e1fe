// Stand-in: there is no BGM table, so no BGM is played.
#include "music/bgm_requests.h"
#include "music/bgm_requests_standin.h"

namespace {

int g_standInLastBgm = -1;

}  // namespace

int standin::LastBgmRequest() { return g_standInLastBgm; }
void standin::ResetBgmRequestsStandIn() { g_standInLastBgm = -1; }

int PlayBgmById(int bgmId, int, int) {
    g_standInLastBgm = bgmId;
    return 0;
}

int PlayBgmByIdAt(int bgmId, int position, int flags) { return PlayBgmById(bgmId, position, flags); }

void ResetBgmSettings() {}
