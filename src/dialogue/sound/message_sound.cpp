/*
 * Passes voice, effect and music requests on to the sound manager and the script music functions,
 * and reads several of their numeric answers as yes or no. The one state kept here is the sound
 * gate, which starts closed, so effects are refused until OpenSoundGate has run.
 */
#include "dialogue/sound/message_sound.h"

#include "app/sound/sound_manager.h"
#include "data/providers/broadcaster.h"
#include "script/script_music.h"

namespace {

constexpr int kEventCloseSoundGate = 10;
// The two answers of a BGM request that count as accepted.
constexpr int kBgmAccepted = 0;
constexpr int kBgmAcceptedAlt = -2;

bool g_soundGateOpen = false;

bool IsVoiceChannel(int32_t channel) { return channel == 0 || channel == 1; }

}  // namespace

bool IsVoicePlaying(int32_t channel) { return GetSoundManager().IsVoicePlaying(channel) != 0; }
bool IsVoiceStopped(int32_t channel) { return !IsVoicePlaying(channel); }

bool PlayVoice(int32_t cue, int32_t channel, int32_t) {
    if (cue < 0 || !IsVoiceChannel(channel)) return false;
    GetSoundManager().PlayVoice(cue, channel, 0);
    return true;
}

bool StopVoiceIfPlaying(int32_t channel) {
    if (IsVoicePlaying(channel)) GetSoundManager().StopVoice(channel);
    return true;
}

bool PlaySeIfEnabled(int32_t cue) {
    if (!g_soundGateOpen) return false;
    // A non-zero answer ends the call before the broadcast, so the gate stays open for another
    // try. On zero the gate is closed through the handler of the event, not by this function.
    if (GetSoundManager().PlaySe(cue, 0) != 0) return false;
    rask::mt::BroadCaster::Instance()->Broadcast(kEventCloseSoundGate);
    return true;
}

void OpenSoundGate() { g_soundGateOpen = true; }
void CloseSoundGate() { g_soundGateOpen = false; }
bool IsSoundGateOpen() { return g_soundGateOpen; }

bool IsBgmPlaying() { return IsMusicBusyOrSkipping() != 0; }

bool RequestBgmChecked(int32_t id, int32_t hold) {
    if (id < 0) return false;
    const int result = PlayScriptBgmById(id, hold);
    return result == kBgmAccepted || result == kBgmAcceptedAlt;
}

int StopBgmWithFade(int32_t fadeIndex) { return StopScriptBgm(fadeIndex); }
