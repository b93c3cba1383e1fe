// The presentation commands over the event layer's music, sound, movie and scene services.
#include "script/commands/presentation_commands.h"

#include "app/movie/movie_playback.h"
#include "app/progress/game_progress.h"
#include "app/settings/map_services.h"
#include "script/commands/script_args.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "map/providers/script_bgm.h"
#include "script/script_music.h"
#include "script/script_presentation.h"
#include "rules/providers/side_relations.h"

namespace {

// Lecture numbers 0 to 31 are usable, one for each bit of a 32-bit value.
constexpr int32_t kLectureBitCount = 32;

int EndWithNoResults(lua_State* state) {
    EndScriptArgs(state);
    return 0;
}

// The arguments of the two music requests: track, mode [0], wait [1]; the skip makes them record only.
struct MusicArgs {
    int32_t track;
    int32_t mode;
    int32_t wait;
};

// During a skip the script's own mode and wait are overridden, so (12, 0, 1) becomes track 12,
// record only, no wait. The stack is left filled because ScSoundBgmReq still has a fourth argument
// to read.
MusicArgs ReadMusicArgs(lua_State* state) {
    MusicArgs args{ScriptIntArg(state, 1), ScriptIntArgOr(state, 2, 0), ScriptIntArgOr(state, 3, 1)};
    if (IsEventSkipping()) {
        args.mode = kBgmModeRecordOnly;
        args.wait = 0;
    }
    return args;
}

// Only a wait of exactly 1 suspends the script, and a record-only request does not wait whatever
// the script asked for.
int WaitForMusic(lua_State* state, const MusicArgs& args) {
    if (args.wait == 1 && args.mode != kBgmModeRecordOnly) return YieldWithContinuation(state, kBgmRequestWait);
    return 0;
}

bool IsLectureBit(int32_t lecture) { return lecture >= 0 && lecture < kLectureBitCount; }

}  // namespace

// The stage's map track is set in every mode; record-only mode stops there and makes no request.
int ScSoundMapBgmSet(lua_State* state) {
    const MusicArgs args = ReadMusicArgs(state);
    EndScriptArgs(state);
    SetStageMapBgm(args.track);
    if (args.mode == kBgmModeRecordOnly) return 0;
    RequestScriptBgm(args.track, -1, args.mode);
    return WaitForMusic(state, args);
}

// Unlike ScSoundMapBgmSet, this makes the request in record-only mode too, and sets the stage's
// map track only when argument 4 is 1. Left out, that argument reads as 0.
int ScSoundBgmReq(lua_State* state) {
    const MusicArgs args = ReadMusicArgs(state);
    const bool setMap = ScriptIntArg(state, 4) == 1;
    EndScriptArgs(state);
    RequestScriptBgm(args.track, -1, args.mode);
    if (setMap) SetStageMapBgm(args.track);
    return WaitForMusic(state, args);
}

// A skipped event neither plays the cue nor waits. Otherwise the script waits by default, and any
// second argument other than 1, such as 0, lets it run on.
int ScSoundSeReq(lua_State* state) {
    const int32_t cue = ScriptIntArg(state, 1);
    const int32_t wait = ScriptIntArgOr(state, 2, 1);
    EndScriptArgs(state);
    if (IsEventSkipping()) return 0;
    PlayScriptVoice(cue, 0);
    return wait == 1 ? YieldWithContinuation(state, kScriptVoiceWait) : 0;
}

// Differs from ScSoundSeReq in the 1 passed to PlayScriptVoice and in waiting on the pending
// state; ScSoundSePlay then resumes the voice.
int ScSoundSeLoad(lua_State* state) {
    const int32_t cue = ScriptIntArg(state, 1);
    const int32_t wait = ScriptIntArgOr(state, 2, 1);
    EndScriptArgs(state);
    if (IsEventSkipping()) return 0;
    PlayScriptVoice(cue, 1);
    return wait == 1 ? YieldWithContinuation(state, kScriptVoicePendingWait) : 0;
}

int ScSoundSePlay(lua_State* state) {
    EndScriptArgs(state);
    if (!IsEventSkipping()) ResumeScriptVoice();
    return 0;
}

// Yields without testing for a skip, so it is left to kScriptVoiceWait to let the script go on.
int ScSoundSeWait(lua_State* state) {
    EndScriptArgs(state);
    return YieldWithContinuation(state, kScriptVoiceWait);
}

int ScSoundMapSeReq(lua_State* state) {
    const int32_t n = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    if (!IsEventSkipping()) PlayMapSe(n);
    return 0;
}

int ScSoundBtlBgmReq(lua_State* state) {
    EndScriptArgs(state);
    RequestBattleBgm();
    return 0;
}

int ScSoundHighPriorityBtlBgmSet(lua_State* state) {
    // The argument is read here, before EndWithNoResults empties the stack; reversing the two
    // would store 0.
    GetScriptMusicState().highPriorityBattleBgm = ScriptIntArg(state, 1);
    return EndWithNoResults(state);
}

// Accepts the call but starts nothing, so scripts that use the command run on.
int ScMovieEpilogue(lua_State* state) { return EndWithNoResults(state); }

// Holds the script until the movie is idle again, whereas ScMovieStart holds it only until the
// movie has started and leaves the rest to ScMovieEnd.
int ScMovie(lua_State* state) {
    const int32_t kind = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    if (IsEventSkipping() || !StartScriptMovie(kind)) return 0;
    return YieldWithContinuation(state, kMovieIdleWait);
}

int ScMovieStart(lua_State* state) {
    const int32_t kind = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    if (IsEventSkipping() || !StartScriptMovie(kind)) return 0;
    return YieldWithContinuation(state, kMovieStartedWait);
}

int ScMovieEnd(lua_State* state) {
    EndScriptArgs(state);
    // A movie that is already idle needs no yield, so the script continues in the same call.
    if (IsEventSkipping() || IsMovieIdle()) return 0;
    return YieldWithContinuation(state, kMovieIdleWait);
}

int ScMovieWait(lua_State* state) {
    const int32_t frames = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    if (IsEventSkipping() || !StartMovieWait(frames)) return 0;
    return YieldWithContinuation(state, kMovieWait);
}

// Ends the skip before starting the plate, so a skipped event still stops here; ScDateDisp does
// the opposite and drops its caption during a skip.
int ScSubtitle(lua_State* state) {
    EndScriptArgs(state);
    EndEventSkip();
    if (!StartSubtitlePlate()) return 0;
    return YieldWithContinuation(state, kSubtitlePlateWait);
}

int ScDateDisp(lua_State* state) {
    EndScriptArgs(state);
    if (IsEventSkipping() || !StartDateDisplay()) return 0;
    return YieldWithContinuation(state, kDateDisplayWait);
}

int ScLecturePlateOn(lua_State* state) {
    const int32_t lecture = ScriptIntArgOr(state, 1, 0);
    EndScriptArgs(state);
    // An out-of-range number such as 32 is ignored, while an omitted argument marks lecture 0.
    if (IsLectureBit(lecture)) SetProgressBit32(lecture);
    return 0;
}

int ScLecturePlateIsOpened(lua_State* state) {
    const int32_t lecture = ScriptIntArgOr(state, 1, 0);
    EndScriptArgs(state);
    // The range test comes first, so an out-of-range number answers 0 without reaching the bit
    // test.
    return PushScriptTruth(state, IsLectureBit(lecture) && TestProgressBit32(lecture) != 0);
}

// The skip is ended even if the plate then fails to open.
int ScMatomePlate(lua_State* state) {
    const int32_t page = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    EndEventSkip();
    if (!OpenMatomePlate(page)) return 0;
    return YieldWithContinuation(state, kMatomePlateWait);
}

int ScPrologue(lua_State* state) {
    const int32_t prologue = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    if (IsEventSkipping() || !StartScriptPrologue(prologue)) return 0;
    return YieldWithContinuation(state, kPrologueWait);
}

int ScPlatoonSetUp(lua_State* state) {
    EndScriptArgs(state);
    EndEventSkip();
    // The reset has to come before the yield, so that the wait does not see the state of an
    // earlier run.
    ResetPlatoonSetUp();
    return YieldWithContinuation(state, kPlatoonSetUpWait);
}

int ScHeroSetUp(lua_State* state) {
    EndScriptArgs(state);
    EndEventSkip();
    SetUpHero();
    return YieldWithContinuation(state, kHeroSetUpWait);
}

// Unlike the other two set-up commands, this one returns without suspending the script.
int ScTerritoryMap(lua_State* state) {
    EndScriptArgs(state);
    EndEventSkip();
    StartTerritoryMap();
    return 0;
}

// A fixed answer: together with the 0 of ScPlatformVita it sends scripts that ask down their PS4
// branch.
int ScPlatformPs4(lua_State* state) {
    EndScriptArgs(state);
    return PushScriptInt(state, 1);
}

int ScPlatformVita(lua_State* state) {
    EndScriptArgs(state);
    return PushScriptInt(state, 0);
}

int ScAtkTargetEdit(lua_State* state) {
    const int32_t side = ScriptIntArg(state, 1);
    const int32_t mode = ScriptIntArg(state, 2);
    const int32_t mask = ScriptIntArg(state, 3);
    EndScriptArgs(state);
    // The three values are passed on unchecked; an argument left out arrives as 0.
    EditSideRelation(side, mode, mask);
    return 0;
}
