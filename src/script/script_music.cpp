// The event layer's music requests, the stage music record and the script sound cues.
#include "script/script_music.h"

#include <array>

#include "app/sound/sound_manager.h"
#include "ui/providers/bgm_requests.h"
#include "platform/os/random.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "script/event_view_record.h"
#include "map/providers/script_bgm.h"
#include "script/user_music_slots.h"

namespace {

// Resolves the music that scripts ask for, starts it and records it in the event view record.
// RequestScriptBgm works out the track and group first, then only records the music, plays a
// user's file, defers it or plays it by number. While events are skipped, numbered requests from
// scripts start nothing and leave their id in g_deferredMusicId for callers of DeferredMusicId.
// Voices and map sounds go straight to the sound manager.
constexpr int32_t kFixedBgmA = 121;
constexpr int32_t kFixedBgmB = 122;
constexpr int32_t kFallbackBgmCount = 10;
constexpr int32_t kScriptVoicePlayer = 0;
constexpr std::array<int32_t, 4> kMapSeCues{18, 7, 6, 5};

// The stage music record is part of the event view record, which a map save carries; the deferred music is not.
ScriptMusicState& Music() { return GetEventViewRecord().music; }
int32_t g_deferredMusicId = -1;

int32_t ResolveTrack(int32_t track) {
    switch (track) {
        case kTrackStageMapBgm: return Music().stageMapBgm;
        case kTrackFixedA: return kFixedBgmA;
        case kTrackFixedB: return kFixedBgmB;
        // With no current music, shown by a negative id, the stage's map BGM stands in.
        case kTrackCurrentMusic: return Music().currentMusicId >= 0 ? Music().currentMusicId : Music().stageMapBgm;
        default: return track;
    }
}

uint8_t PollBgmRequest(TQLuaMng*) { return IsBgmRequestDone() != 0 ? kContinuationWaiting : 0; }
uint8_t PollScriptVoice(TQLuaMng*) { return IsScriptVoicePlaying() ? kContinuationWaiting : 0; }
uint8_t PollScriptVoicePending(TQLuaMng*) { return IsScriptVoicePending() ? kContinuationWaiting : 0; }

}  // namespace

const ScriptContinuation kBgmRequestWait{PollBgmRequest};
const ScriptContinuation kScriptVoiceWait{PollScriptVoice};
const ScriptContinuation kScriptVoicePendingWait{PollScriptVoicePending};

ScriptMusicState& GetScriptMusicState() { return Music(); }
int32_t& DeferredMusicId() { return g_deferredMusicId; }
void ResetScriptMusicState() {
    Music() = {};
    g_deferredMusicId = -1;
}

int32_t RecordStageMusic(int32_t id, int32_t group) {
    Music().currentMusicGroup = group;
    // An id of -1 changes only the group and keeps the current music's id.
    if (id != -1) Music().currentMusicId = static_cast<int16_t>(id);
    return group;
}

void SetStageMapBgm(int32_t id) { Music().stageMapBgm = static_cast<int16_t>(id); }

int IsMusicBusyOrSkipping() { return IsEventSkipping() ? 1 : GetSoundManager().IsBgmPlaying(); }

int PlayScriptBgmById(int32_t id, int32_t hold) {
    if (IsEventSkipping()) {
        g_deferredMusicId = id;
        return 0;
    }
    RecordStageMusic(id, -1);
    return PlayBgmById(id, hold, 0);
}

// Gives 1 while no BGM plays, and PollBgmRequest waits on that 1: the wait lasts until music has
// started. Skipping gives 0, since deferred music would not start and the script would hang.
int32_t IsBgmRequestDone() { return !IsEventSkipping() && GetSoundManager().IsBgmPlaying() == 0 ? 1 : 0; }

// Plays even while events are skipped, and leaves the music record alone.
int PlaySceneBgm(int32_t id) { return PlayBgmById(id, 0, 0); }

int StopScriptBgm(int32_t fadeIndex) { return IsEventSkipping() ? 0 : GetSoundManager().StopBgm(fadeIndex); }

int RequestScriptBgm(int32_t track, int32_t group, int32_t mode) {
    const int32_t id = ResolveTrack(track);
    if (group == kGroupCurrent) group = Music().currentMusicGroup;
    if (mode == kBgmModeRecordOnly) {
        RecordStageMusic(id, group);
        g_deferredMusicId = id;
        return 0;
    }
    if (group >= 0) {
        // A slot without a file falls through to the numbered track. The skip is tested only
        // further down, so a user's file starts during a skip too.
        if (const char* file = GetUserMusicSlotFile(group)) {
            PlayUserMusicFile(file, id, 0, 0);
            RecordStageMusic(id, group);
            return 0;
        }
    }
    if (IsEventSkipping()) {
        g_deferredMusicId = id;
        return 0;
    }
    const int32_t hold = mode == kBgmModeHold ? 1 : 0;
    RecordStageMusic(id, -1);
    // When the track cannot be played, a random number modulo 10 picks another: 37 gives track 7.
    // Going through PlayScriptBgmById puts that track in the record in place of the failed one.
    if (PlayBgmById(id, hold, 0) == -1) PlayScriptBgmById(plat::os::GameRandom().Next() % kFallbackBgmCount, hold);
    return 0;
}

void PlayScriptVoice(int32_t cue, int32_t hold) { GetSoundManager().PlayVoice(cue, kScriptVoicePlayer, hold); }
void ResumeScriptVoice() { GetSoundManager().ResumeVoice(kScriptVoicePlayer); }
bool IsScriptVoicePlaying() { return GetSoundManager().IsAnyVoicePlaying() != 0; }
bool IsScriptVoicePending() { return GetSoundManager().IsVoicePlayPending(kScriptVoicePlayer) != 0; }

void PlayMapSe(int32_t n) {
    // Only 0 to 3 have a cue: 0 plays cue 18 and 3 plays cue 5, while other numbers make no sound.
    if (n < 0 || n >= static_cast<int32_t>(kMapSeCues.size())) return;
    GetSoundManager().PlaySe(kMapSeCues[static_cast<size_t>(n)], 0);
}
