// The event layer's music and script sound services. The stage keeps its map BGM, the music last requested (id and
// the user's custom-music group) and a high-priority battle BGM; while the event skip runs, music requests are only
// remembered as the deferred music, played when the skip ends, and stops do nothing.
#pragma once
#include <cstdint>

struct ScriptContinuation;

// The stage's music record, kept in the event view record (script/event_view_record.h) so that a map save carries
// it: a load plays the same music at the next phase.
struct ScriptMusicState {
    int16_t stageMapBgm = -1;
    int16_t currentMusicId = -1;
    int32_t currentMusicGroup = -1;  // index of the user's custom music assignments, -1 for none
    int32_t highPriorityBattleBgm = -1;
};
static_assert(sizeof(ScriptMusicState) == 12);

ScriptMusicState& GetScriptMusicState();
// The music a request made during the event skip left to play when the skip ends; -1 for none. Not saved.
int32_t& DeferredMusicId();
// The stage reset: every field of the record and the deferred music -1.
void ResetScriptMusicState();

// Track constants of the music requests.
inline constexpr int32_t kTrackStageMapBgm = -1;
inline constexpr int32_t kTrackFixedA = -2;  // BGM 121
inline constexpr int32_t kTrackFixedB = -3;  // BGM 122
inline constexpr int32_t kTrackCurrentMusic = -4;
inline constexpr int32_t kGroupCurrent = -5;
inline constexpr int32_t kBgmModeHold = 1;
inline constexpr int32_t kBgmModeRecordOnly = 2;

// Stores the group and, unless the id is -1, the id as the stage's current music; returns the group.
int32_t RecordStageMusic(int32_t id, int32_t group);
// The stage map BGM, stored as given (a track constant stays one).
void SetStageMapBgm(int32_t id);
// 1 while the event skip runs, else whether the sound manager plays music.
int IsMusicBusyOrSkipping();
// During the skip: the id becomes the deferred music and the result is 0. Otherwise the id is recorded and the
// result is that of playing the BGM of the id (0 played, -1 refused).
int PlayScriptBgmById(int32_t id, int32_t hold);
// The BGM of the id from its beginning, recorded nowhere and played during the skip too (the hint scenes' music);
// the result is that of the play request (0 queued, -1 refused).
int PlaySceneBgm(int32_t id);
// Nothing (0) during the skip; otherwise the sound manager's BGM stop with the fade index.
int StopScriptBgm(int32_t fadeIndex);
// The wait of the music commands: polls IsBgmRequestDone.
extern const ScriptContinuation kBgmRequestWait;

// Script sound cues on voice player 0 of the sound manager: played at once, or prepared and held (hold 1).
void PlayScriptVoice(int32_t cue, int32_t hold);
// Starts the cue held on voice player 0.
void ResumeScriptVoice();
// Whether either voice player is busy.
bool IsScriptVoicePlaying();
// Whether a play request of voice player 0 is queued or under way.
bool IsScriptVoicePending();
extern const ScriptContinuation kScriptVoiceWait;
extern const ScriptContinuation kScriptVoicePendingWait;

// The four map sounds (0 to 3); any other number plays nothing.
void PlayMapSe(int32_t n);
