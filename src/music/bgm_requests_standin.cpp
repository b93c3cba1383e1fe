// Stand-in: there is no BGM table yet. A request plays one of the demo set's looping cues through the sound
// manager's BGM player (the id modulo the cue sheet's cue count), so that screens that wait for their music to end
// (the title menu) behave as they will with the table. The BGM settings are a plain store that the save data
// writes and ResetBgmSettings clears.
#include "music/bgm_requests.h"
#include "music/bgm_requests_standin.h"
#include "music/bgm_settings.h"

#include "app/sound/sound_manager.h"

#include <cstring>

namespace {

int g_standInLastBgm = -1;
BgmSettings g_bgmSettings{};

}  // namespace

int standin::LastBgmRequest() { return g_standInLastBgm; }
void standin::ResetBgmRequestsStandIn() { g_standInLastBgm = -1; }

int PlayBgmById(int bgmId, int hold, int) {
    g_standInLastBgm = bgmId;
    SoundManager& sound = GetSoundManager();
    const int32_t cues = sound.BgmCueCount();
    if (bgmId < 0 || cues <= 0) return -1;
    return sound.PlayBgm(bgmId % cues, hold != 0 ? 1 : 0, 0);
}

int PlayBgmByIdAt(int bgmId, int, int) { return PlayBgmById(bgmId, 0, 0); }

BgmSettings& GetBgmSettings() { return g_bgmSettings; }

// Cleared in place: the record is megabytes, too large for a temporary on a stack.
void ResetBgmSettings() { std::memset(&g_bgmSettings, 0, sizeof g_bgmSettings); }
