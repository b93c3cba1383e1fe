/*
 * Carries out script commands that test, play, undo and adjust the motions of one group. Each
 * command reads its arguments, then walks GetMotionGroupList and works on the motions' shared
 * state entries, so an unknown group number gives an empty loop. Playing a motion either activates
 * it at once or queues a map action job, for which the script yields.
 */
#include "script/motions/motion_commands.h"

#include "script/commands/script_args.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "script/map_action_job.h"
#include "script/motions/motion_table.h"
#include "script/motions/special_motions.h"

namespace {

// The camera's speed on its way to the motion's unit.
constexpr int32_t kMotionCameraSpeed = 16;

// Every motion of the group gets the byte `field` set to (value is 1).
void SetGroupByte(int32_t group, uint8_t MotionStateEntry::*field, int32_t value) {
    for (int32_t motion : GetMotionGroupList(group)) GetMotionState(motion)->*field = value == 1 ? 1 : 0;
}

// The command's group (argument 1) gets the byte of argument 2 (1 sets it, anything else clears it).
int SetGroupByteFromArgs(lua_State* state, uint8_t MotionStateEntry::*field) {
    const int32_t group = ScriptIntArg(state, 1);
    const int32_t value = ScriptIntArg(state, 2);
    EndScriptArgs(state);
    SetGroupByte(group, field, value);
    return 0;
}

}  // namespace

// One motion in effect is enough for the answer 1: group 4 answers 1 for motion 4 or motion 5. An
// unknown group answers 0.
int ScMotionCheck(lua_State* state) {
    const int32_t group = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    for (int32_t motion : GetMotionGroupList(group)) {
        if (IsMotionInEffect(motion)) return PushScriptInt(state, 1);
    }
    return PushScriptInt(state, 0);
}

int ScMotionExec(lua_State* state) {
    const int32_t group = ScriptIntArg(state, 1);
    const int32_t activate = ScriptIntArgOr(state, 2, 1);
    const int32_t show = ScriptIntArgOr(state, 3, 1);
    EndScriptArgs(state);
    const std::span<const int32_t> motions = GetMotionGroupList(group);
    if (motions.empty()) return 0;
    int32_t found = kMotionNone;
    vela::mt::Coordinator* unit = nullptr;
    for (int32_t motion : motions) {
        // Passing true lowers the skill level the unit needs to 1, where motions 0, 1, 2 and 6
        // otherwise need 5.
        unit = FindMotionUnit(motion, 0, true);
        if (unit != nullptr) {
            found = motion;
            break;
        }
    }
    // With no fitting unit the group's first motion supplies the cut-in, so the scene can still be
    // shown.
    const int32_t cutIn = GetMotionRecord(found != kMotionNone ? found : motions.front())->cutIn;
    if (IsEventSkipping() || show == 0 || cutIn < 0) {
        if (activate == 1 && found != kMotionNone) ActivateMotion(found, 0);
        return 0;
    }
    MapActionJob& job = GetMapActionJob();
    job.Reset();
    // Without a squad to focus on, only the cut-in plays.
    const bool bound = unit != nullptr && job.BindUnit(unit) != -1;
    if (bound) {
        job.AddCameraToTag(kMotionCameraSpeed, 0);
        job.AddWaitCamera();
    } else {
        job.Reset();
    }
    job.AddScreenEffect(cutIn);
    job.AddWaitEffect();
    // Queued behind the wait for the cut-in, so that the form switch and flags follow the picture.
    if (activate == 1) job.AddMotion(found, 0);
    if (bound) job.AddReleaseTagCtrl();
    return YieldWithContinuation(state, kMapActionJobWait);
}

int ScMotionReverse(lua_State* state) {
    const int32_t group = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    for (int32_t motion : GetMotionGroupList(group)) {
        // EndMotion clears the state only after the reverse switch succeeded; a failed switch
        // leaves the entry as it was.
        if (ActivateMotion(motion, 1)) {
            EndMotion(motion);
            break;
        }
    }
    return 0;
}

int ScMotionFlagSet(lua_State* state) { return SetGroupByteFromArgs(state, &MotionStateEntry::forbidden); }

int ScMotionForbidLimiterSet(lua_State* state) { return SetGroupByteFromArgs(state, &MotionStateEntry::noLimit); }
