// The tag commands.
#include "script/tags/tag_commands.h"

#include <lua.hpp>

#include <algorithm>

#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "data/onmap/map_grid.h"
#include "map/unit_relation.h"
#include "rules/script_rules/name_lookups.h"
#include "script/commands/script_args.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "script/map_action_job.h"
#include "data/providers/placement_search.h"
#include "script/script_camera.h"
#include "script/taglist/tag_list_slots.h"
#include "data/providers/tag_map_ops.h"
#include "script/tags/tag_command_waits.h"
#include "script/unit_keys.h"

using rask::mt::TagDun;

namespace {

// Implements the Lua commands that move, turn, board, withdraw or change squads, which are found
// by a two-argument key or by their cell. Most read their arguments, bind the squad to the shared
// map-action job, queue camera, wait and action steps, and yield until the job is done. While
// events are skipped they mostly apply the end result directly. The job is a single shared object,
// so it is reset before it is filled, and its tag-control slots are given back by a queued release
// step or by ReleaseAndReset. Clearing several cells and checking a layer bypass the job and wait
// on the squads' animations.
constexpr int32_t kTagMoveSpeed = 16;
constexpr int32_t kCameraToTagSpeed = 16;
constexpr int32_t kDefaultMoveWait = 30;
constexpr int32_t kDefaultCursorWait = 60;
constexpr int32_t kFormChangeEffect = 9;
constexpr int32_t kFormChangeTest = 6;
// The layer kind for which GetLayerChangeTarget answers -1, so a script passes it to keep the
// layer through a form change.
constexpr int32_t kNoLayerChange = 5;
constexpr int32_t kAreaRectangle = 200;
// The upper limits of the three tension values, in the order in which the script passes them.
constexpr uint8_t kTensionValueMax[3] = {2, 2, 5};

TagDun* KeyTag(const ScriptKey& key) { return FindTagByKey(rask::mt::InPlayTagList(), key); }

int RunJob(lua_State* state) { return YieldWithContinuation(state, kMapActionJobWait); }

// The skip flag's end of a job command: the job's slots released and the job reset, done at once.
int EndJobAtOnce(lua_State* state) {
    // No release step has been queued on this path, so the slots must be given back here, before
    // the yield.
    GetMapActionJob().ReleaseAndReset();
    return FinishTagCommandAtOnce(state);
}

// A fresh job with the key's unit and squad bound.
MapActionJob& BindJob(const ScriptKey& key) {
    MapActionJob& job = GetMapActionJob();
    // Drops whatever an earlier command left in the shared job; binding has to come after it.
    job.Reset();
    job.BindUnitByKey(key);
    return job;
}

// The camera to the bound squad and its wait, unless cam is 0.
void AddCameraLeadIn(MapActionJob& job, int32_t cam) {
    if (cam == 0) return;
    job.AddCameraToTag(kCameraToTagSpeed, cam);
    job.AddWaitCamera();
}

// A squad under the surface comes up to layer 1.
void SurfaceTag(TagDun* tag) {
    if (tag != nullptr) rask::mt::ForwardTagState3Action(tag, nullptr);
}

// Where a squad sent toward the cell goes: the resolved cell; the cell itself for a squad off the map; its own cell
// when no free cell exists.
MapPosition MoveDestination(TagDun* tag, MapPosition cell, uint32_t flags) {
    const MoveTarget target = ResolveMoveTarget(tag, cell.x, cell.y, flags);
    // The resolved cell may differ from the one the script asked for, so callers use this result
    // for both the move and the direct placement.
    if (target.found) return MapPosition{target.x, target.y};
    int16_t x = 0;
    int16_t y = 0;
    if (tag != nullptr && tag->State().onMap != 0 && GetScriptTagCell(tag, x, y)) return MapPosition{x, y};
    return cell;
}

void PlaceTag(TagDun* tag, MapPosition cell) {
    rask::mt::SetTagMapPosition(tag, static_cast<int16_t>(cell.x), static_cast<int16_t>(cell.y));
}

// A turn to a direction or toward a cell.
struct Turn {
    // Chooses which of the two fields below is read; the other is ignored.
    bool toCell = false;
    int32_t direction = 0;
    MapPosition cell;
};

// The direction commands: the job turns the squad after the camera and the wait; under the skip flag it turns at
// once. A squad aboard a carrier does not turn.
int TurnTag(lua_State* state, const ScriptKey& key, int32_t cam, int32_t wait, const Turn& turn) {
    MapActionJob& job = BindJob(key);
    TagDun* tag = job.tag;
    if (tag != nullptr && rask::mt::IsTagAboard(tag)) {
        // The job has already bound the squad by now, so even this early exit has to release it.
        job.ReleaseAndReset();
        return 0;
    }
    if (IsEventSkipping()) {
        if (turn.toCell) {
            FaceTagToCell(tag, turn.cell.x, turn.cell.y);
        } else {
            SetTagFacing(tag, turn.direction);
        }
        // Unlike EndJobAtOnce this path does not yield: the squad has turned, and the script runs
        // straight on.
        job.ReleaseAndReset();
        return 0;
    }
    AddCameraLeadIn(job, cam);
    job.AddWait(wait);
    if (turn.toCell) {
        job.AddFaceCell(turn.cell.x, turn.cell.y);
    } else {
        job.AddFace(turn.direction);
    }
    // Queued last, so the squad stays bound while the steps before it run.
    job.AddReleaseTagCtrl();
    return RunJob(state);
}

// The squads on the area arguments from `first` on (200 starts a rectangle of the next two cells) that the exclude
// list does not hold, column by column; each cell or rectangle is marked blocked after its squads are collected.
void CollectAreaTags(lua_State* state, int first, const TagListMng* exclude, TagListMng& out) {
    const int top = lua_gettop(state);
    for (int i = first; i <= top;) {
        const int32_t value = ScriptIntArg(state, i);
        MapPosition a = UnpackMapPosition(value);
        MapPosition b = a;
        // A packed cell is x times 65536 plus y, so 200 would also be cell (0, 200); as an area
        // argument it always means a rectangle. The arguments 200, 196612, 327686 give the corners
        // (3, 4) and (5, 6), nine cells in all, and i moves on by three.
        if (value == kAreaRectangle) {
            a = ScriptCellArg(state, i + 1);
            b = ScriptCellArg(state, i + 2);
            i += 3;
        } else {
            ++i;
        }
        // Both corners are included. A second corner lower than the first in x or y collects no
        // squads.
        for (int32_t x = a.x; x <= b.x; ++x) {
            for (int32_t y = a.y; y <= b.y; ++y) {
                TagDun* tag = GetUnitGridTag(x, y);
                bool excluded = false;
                if (exclude != nullptr) {
                    // The assignment doubles as the return value: the loop stops at the match and
                    // leaves excluded set to true.
                    exclude->ForEachInPlace([&](TagDun* each) { return excluded = each == tag; });
                }
                if (tag != nullptr && !excluded) out.Append(tag);
            }
        }
        // Keeps the searches that follow from sending a collected squad into one of the cells
        // being cleared.
        BlockCellRect(a.x, a.y, b.x, b.y);
    }
}

int MoveOutOfCells(lua_State* state, int first, const TagListMng* exclude) {
    int32_t speed = ScriptIntArg(state, first);
    const auto flags = static_cast<uint32_t>(ScriptIntArg(state, first + 1));
    // Speed 0 makes MoveTagTo place each squad at once, so no move starts and the command does not
    // yield.
    if (IsEventSkipping()) speed = 0;
    // Has to come before the collection, which adds its blocked areas to this bitmap.
    BuildBlockedCellBitmap();
    TagListMng collected;
    CollectAreaTags(state, first + 2, exclude, collected);
    // The area arguments vary in number and are read during the collection, so the arguments can
    // be closed only after it.
    EndScriptArgs(state);
    bool moved = false;
    collected.ForEachInPlace([&](TagDun* tag) {
        int16_t x = 0;
        int16_t y = 0;
        // Returning false goes on to the next squad, so one that is off the map or finds no free
        // cell does not stop the others.
        if (tag->State().onMap == 0 || !GetScriptTagCell(tag, x, y)) return false;
        // The flags added here make the search work on the bitmap prepared above, which holds the
        // blocked areas, and look for a cell other than the squad's own.
        const MoveTarget target =
            ResolveMoveTarget(tag, x, y, flags | kMoveTargetKeepBitmap | kMoveTargetLeaveCell);
        if (!target.found) return false;
        SurfaceTag(tag);
        // MoveTagTo must stay on the left of the or: with moved first, the squads after the first
        // started move would no longer be sent off.
        moved = MoveTagTo(tag, target.x, target.y, speed, 0, TagMoveFlag(flags, kTagMoveStraight), TagMoveFlag(flags, kTagMoveKeepFacing)) ||
                moved;
        AddEmptySearchCell(x, y);
        AddEmptySearchCell(target.x, target.y);
        return false;
    });
    if (moved) return YieldWithContinuation(state, kTagsInPlayIdleWait);
    // Covers squads that were placed directly. When a move has started, the wait's continuation
    // marks the lists once all squads are idle.
    if (collected.Count() > 0) vela::mt::MarkUnitListsDirty();
    return 0;
}

}  // namespace

int ScTagMoveB(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const MapPosition cell = ScriptCellArg(state, 3);
    const int32_t speed = ScriptIntArgOr(state, 4, kTagMoveSpeed);
    const auto flags = static_cast<uint32_t>(ScriptIntArgOr(state, 5, 0));
    const int32_t wait = ScriptIntArgOr(state, 6, kDefaultMoveWait);
    const int32_t effect = ScriptIntArgOr(state, 7, kNoTagEffect);
    const int32_t cam = ScriptIntArgOr(state, 8, kTagCommandCam);
    EndScriptArgs(state);
    MapActionJob& job = BindJob(key);
    TagDun* tag = job.tag;
    // Resolved before the skip test, so a skipped and a played event aim at the same cell.
    const MapPosition destination = MoveDestination(tag, cell, flags);
    if (IsEventSkipping()) {
        if (tag != nullptr) {
            // The squad leaves its carrier before it gets its own position.
            rask::mt::DisembarkTag(tag);
            PlaceTag(tag, destination);
            ScrollCameraToTag(tag, cam, kCameraJump);
        }
        // Reached without a squad too, so a skipped command yields in the same way whether or not
        // the key was found.
        return EndJobAtOnce(state);
    }
    AddCameraLeadIn(job, cam);
    job.AddWait(wait);
    // The effect starts before the move and is waited for after it, so the two run side by side.
    if (effect != kNoTagEffect) job.AddEffectOnTag(effect);
    job.AddMoveTag(destination.x, destination.y, speed, cam, TagMoveFlag(flags, kTagMoveStraight), TagMoveFlag(flags, kTagMoveKeepFacing));
    job.AddWaitMoveAndCamera();
    if (effect != kNoTagEffect) job.AddWaitEffect();
    job.AddReleaseTagCtrl();
    // Takes effect now, while the steps queued above run after the yield.
    SurfaceTag(tag);
    return RunJob(state);
}

int ScTagPutCursorB(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const int32_t wait = ScriptIntArgOr(state, 3, kDefaultCursorWait);
    EndScriptArgs(state);
    MapActionJob& job = BindJob(key);
    if (IsEventSkipping()) {
        // While skipping only the camera's final position matters, so the cursor is not shown at
        // all.
        ScrollCameraToTag(job.tag, kTagCommandCam, kCameraJump);
        return EndJobAtOnce(state);
    }
    AddCameraLeadIn(job, kTagCommandCam);
    job.AddShowCursor();
    // A negative wait leaves the cursor shown.
    if (wait >= 0) {
        job.AddWait(wait);
        job.AddHideCursor();
    }
    job.AddReleaseTagCtrl();
    return RunJob(state);
}

int ScTagEscapeB(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const int32_t cam = ScriptIntArgOr(state, 3, kTagCommandCam);
    const int32_t wait = ScriptIntArgOr(state, 4, 0);
    const int32_t kind = ScriptIntArgOr(state, 5, 0);
    // Leaving the argument out gives mode 1, and any value other than 1 becomes 0; a 2, for
    // example, is passed on as 0.
    const int32_t mode = ScriptIntArgOr(state, 6, 1) == 1 ? 1 : 0;
    EndScriptArgs(state);
    MapActionJob& job = BindJob(key);
    // An immediate withdrawal without a camera has nothing to wait for, so it also ends here
    // without yielding, and its wait argument is not used.
    if (IsEventSkipping() || (cam == 0 && kind == kWithdrawAtOnce)) {
        if (job.tag != nullptr) rask::mt::MoveCarrierCargo(job.tag, mode);
        job.ReleaseAndReset();
        return 0;
    }
    AddCameraLeadIn(job, cam);
    job.AddWait(wait);
    job.AddWithdraw(kind, mode, 0);
    job.AddWaitWithdraw();
    // The release must follow the withdrawal wait: FinishWatchedWithdraw looks the squad up in its
    // slot when the animation ends, and an emptied slot would give it none.
    job.AddReleaseTagCtrl();
    return RunJob(state);
}

int ScTagMoveoutRectB(lua_State* state) {
    const MapPosition cell = ScriptCellArg(state, 1);
    int32_t cam = ScriptIntArgOr(state, 2, 0);
    int32_t speed = ScriptIntArgOr(state, 3, kTagMoveSpeed);
    int32_t wait = ScriptIntArgOr(state, 4, 0);
    EndScriptArgs(state);
    LeaveMapCameraFree();
    MapActionJob& job = GetMapActionJob();
    job.Reset();
    // With neither a slot nor a squad bound there is nothing to move or release, so the freshly
    // reset job can be left as it is.
    if (job.BindUnitAtCell(cell.x, cell.y) == -1 && job.tag == nullptr) return 0;
    job.SetArea(cell.x, cell.y, cell.x, cell.y);
    job.PrepareArea();
    // Skipping does not bypass the job here. With all three at 0 the same steps run without a
    // camera or a delay, and the command still yields.
    if (IsEventSkipping()) cam = speed = wait = 0;
    // The wait belongs to the camera lead-in, so with cam 0 a wait given by the script has no
    // effect.
    if (cam != 0) {
        AddCameraLeadIn(job, cam);
        job.AddWait(wait);
    }
    job.AddMoveOutOfArea(speed, cam, 0, 0);
    job.AddWaitMoveAndCamera();
    job.AddReleaseTagCtrl();
    SurfaceTag(job.tag);
    return RunJob(state);
}

int ScTagBoardingB(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const ScriptKey carrierKey = ReadScriptKey(state, 3);
    const int32_t cam = ScriptIntArgOr(state, 5, kTagCommandCam);
    const int32_t speed = ScriptIntArgOr(state, 6, kTagMoveSpeed);
    const int32_t wait = ScriptIntArgOr(state, 7, 0);
    EndScriptArgs(state);
    MapActionJob& job = BindJob(key);
    job.BindSecondTagByKey(carrierKey);
    // Already aboard that carrier (or aboard none and no carrier found): nothing to do.
    if (rask::mt::GetTagCarrierTag(job.tag) == job.secondTag) {
        job.ReleaseAndReset();
        return 0;
    }
    if (IsEventSkipping()) {
        ScrollCameraToTag(job.tag, cam, kCameraJump);
        rask::mt::BoardCarrier(job.tag, job.secondTag);
        return EndJobAtOnce(state);
    }
    AddCameraLeadIn(job, cam);
    job.AddWait(wait);
    job.AddMoveToSecondTag(speed, cam, 0, 0);
    job.AddWaitMoveAndCamera();
    // Boarding is queued after the wait for the move, so the squad reaches its carrier before it
    // goes aboard.
    job.AddBoard();
    job.AddReleaseTagCtrl();
    // Two squads are bound in this command, so two releases are needed.
    job.AddReleaseSecondTagCtrl();
    return RunJob(state);
}

int ScTagDepartureB(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const int32_t cam = ScriptIntArgOr(state, 3, 0);
    EndScriptArgs(state);
    LeaveMapCameraFree();
    TagDun* tag = KeyTag(key);
    TagDun* carrier = tag != nullptr && rask::mt::IsTagAboard(tag) ? rask::mt::GetTagCarrierTag(tag) : nullptr;
    // The carrier's cell is where the search for a landing cell starts, so a carrier that is
    // itself off the map ends the command. The job has not been touched yet and needs no release.
    if (carrier == nullptr || carrier->State().onMap == 0) return 0;
    MapActionJob& job = BindJob(key);
    // The squad is still aboard, so the search leaves the carrier's cell.
    const MoveTarget target = ResolveMoveTarget(job.tag, carrier->State().x, carrier->State().y, 0);
    if (IsEventSkipping()) {
        ScrollCameraToTag(job.tag, cam, kCameraJump);
        rask::mt::DisembarkTag(job.tag);
        // Without a free cell the squad still leaves the carrier; it is just not given a new
        // position here.
        if (target.found) PlaceTag(job.tag, MapPosition{target.x, target.y});
        return EndJobAtOnce(state);
    }
    AddCameraLeadIn(job, cam);
    // Must come before the move step, so that the squad travels on its own and not as cargo.
    job.AddDisembark();
    if (target.found) job.AddMoveTag(target.x, target.y, kTagMoveSpeed, cam, 0, 0);
    job.AddWaitMoveAndCamera();
    job.AddReleaseTagCtrl();
    return RunJob(state);
}

int ScTagFormChangeB(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    // Only a real string is looked up. lua_type does not treat a number as a string, so a number
    // leaves the id at -1.
    const int32_t robotId = lua_type(state, 3) == LUA_TSTRING ? RobotIdFromName(lua_tostring(state, 3)) : -1;
    const int32_t cam = ScriptIntArgOr(state, 4, kTagCommandCam);
    const int32_t wait = ScriptIntArgOr(state, 5, kDefaultMoveWait);
    const int32_t layerKind = ScriptIntArgOr(state, 6, 0);
    EndScriptArgs(state);
    if (!TestUnitRelation(nullptr, robotId, kFormChangeTest)) return 0;
    const bool skipping = IsEventSkipping();
    MapActionJob& job = BindJob(key);
    // The form change runs through the job even while skipping; the camera, the delay, the effect
    // and the layer animation are what drop out.
    if (!skipping) AddCameraLeadIn(job, cam);
    job.AddWait(skipping ? 0 : wait);
    job.AddChangeForm(robotId);
    if (!skipping) {
        job.AddEffectOnTag(kFormChangeEffect);
        job.AddWaitEffect();
    }
    // The second argument is the animate switch: 0 sets the new layer directly, 1 plays the
    // change.
    if (layerKind != kNoLayerChange) job.AddChangeLayer(layerKind, skipping ? 0 : 1);
    job.AddWaitMoveAndCamera();
    job.AddReleaseTagCtrl();
    SurfaceTag(job.tag);
    if (job.tag != nullptr && rask::mt::IsTagAboard(job.tag)) rask::mt::MoveTagToCarrierPosition(job.tag);
    return RunJob(state);
}

int ScTagMoveoutSecretly(lua_State* state) {
    const MapPosition cell = ScriptCellArg(state, 1);
    EndScriptArgs(state);
    TagDun* tag = GetUnitGridTag(cell.x, cell.y);
    if (tag == nullptr) return 0;
    SurfaceTag(tag);
    BuildBlockedCellBitmap();
    AddEmptySearchCell(cell.x, cell.y);
    int32_t x = cell.x;
    int32_t y = cell.y;
    // The search changes x and y in place, so after a failure both are set back and the squad is
    // placed on the cell it came from.
    if (!FindNearestFreeCell(x, y)) {
        x = cell.x;
        y = cell.y;
    }
    PlaceTag(tag, MapPosition{x, y});
    // No continuation follows this command, so the lists have to be marked here.
    vela::mt::MarkUnitListsDirty();
    return 0;
}

int ScTagLayerCheckB(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const int32_t animate = ScriptIntArgOr(state, 3, 1);
    EndScriptArgs(state);
    TagDun* tag = KeyTag(key);
    if (tag == nullptr) return 0;
    const int32_t layer = tag->State().layer;
    const int32_t cellLayer = rask::mt::CheckUnitCellAction(tag, layer, -1, -1);
    // The cell accepts the present layer or offers none, so there is nothing to change.
    if (cellLayer == layer || cellLayer < 0) return 0;
    const int32_t animation = LayerChangeAnimation(cellLayer, layer);
    // When the pair of layers has no animation the layer is set directly, whereas ChangeTagLayerBy
    // with animate on would leave it unchanged.
    if (IsEventSkipping() || animate == 0 || animation < 0) {
        rask::mt::SetTagLayer(tag, cellLayer);
        return 0;
    }
    tag->State().pendingAction = static_cast<uint8_t>(animation);
    // The slot stays assigned after the wait; with the table full the animation plays unwatched.
    const int32_t slot = AssignTagCtrlSlotForTag(tag);
    if (slot < 0) return 0;
    WatchTagCtrlSlot(slot);
    return YieldWithContinuation(state, kTagCtrlIdleWait);
}

int ScTagLayerChangeB(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const int32_t kind = ScriptIntArgOr(state, 3, 1);
    const int32_t animate = ScriptIntArgOr(state, 4, 1);
    const int32_t cam = ScriptIntArgOr(state, 5, kTagCommandCam);
    const int32_t wait = ScriptIntArgOr(state, 6, kDefaultMoveWait);
    EndScriptArgs(state);
    TagDun* tag = KeyTag(key);
    // Also catches a key without a squad, since the target is then -1. Testing before BindJob
    // means that this exit has nothing to release.
    if (GetLayerChangeTarget(tag, kind) < 0) return 0;
    if (IsEventSkipping() || animate == 0) {
        ChangeTagLayerBy(tag, kind, 0);
        return 0;
    }
    MapActionJob& job = BindJob(key);
    AddCameraLeadIn(job, cam);
    job.AddWait(wait);
    job.AddChangeLayer(kind, 1);
    job.AddWaitMoveAndCamera();
    job.AddReleaseTagCtrl();
    return RunJob(state);
}

int ScTagJudgeLayer(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const int32_t test = ScriptIntArgOr(state, 3, 1);
    EndScriptArgs(state);
    const TagDun* tag = KeyTag(key);
    bool result = false;
    if (tag != nullptr && test == 0) result = true;
    // Tests 1 to 4 stand for layers 0 to 3, so test 3 is true on layer 2. Test 0 asks only whether
    // the squad exists, and any other number gives false.
    if (tag != nullptr && test >= 1 && test <= 4) result = tag->State().layer == test - 1;
    return PushScriptTruth(state, result);
}

int ScTagGetTagTension(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    EndScriptArgs(state);
    const TagDun* tag = KeyTag(key);
    // Three numbers are pushed even without a squad, so the script can always take three results;
    // they are then all 0.
    for (int i = 0; i < 3; ++i) PushScriptInt(state, tag != nullptr ? tag->State().tensionValues[i] : 0);
    return 3;
}

int ScTagSetTagTension(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    int32_t values[3] = {};
    for (int i = 0; i < 3; ++i) values[i] = ScriptIntArg(state, 3 + i);
    EndScriptArgs(state);
    TagDun* tag = KeyTag(key);
    if (tag == nullptr) return 0;
    for (int i = 0; i < 3; ++i) {
        // The clamp has to come before the narrowing to a byte: 256 as the third value becomes 5,
        // where a cast first would make it 0, and -1 becomes 0 instead of 255.
        tag->State().tensionValues[i] = static_cast<uint8_t>(std::clamp<int32_t>(values[i], 0, kTensionValueMax[i]));
    }
    return 0;
}

int ScTagDirectionB(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    // The direction is not checked here; when the event is skipped, SetTagFacing ignores one that
    // is out of range.
    const Turn turn{false, ScriptIntArg(state, 3), {}};
    const int32_t cam = ScriptIntArgOr(state, 4, kTagCommandCam);
    const int32_t wait = ScriptIntArgOr(state, 5, kDefaultMoveWait);
    EndScriptArgs(state);
    return TurnTag(state, key, cam, wait, turn);
}

int ScTagDirectionToB(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    // The direction 0 is only a filler, since toCell makes TurnTag read the cell.
    const Turn turn{true, 0, ScriptCellArg(state, 3)};
    const int32_t cam = ScriptIntArgOr(state, 4, kTagCommandCam);
    const int32_t wait = ScriptIntArgOr(state, 5, kDefaultMoveWait);
    EndScriptArgs(state);
    return TurnTag(state, key, cam, wait, turn);
}

int ScTagDirectionTogether(lua_State* state) {
    const ScriptKey first = ReadScriptKey(state, 1);
    const ScriptKey second = ReadScriptKey(state, 3);
    EndScriptArgs(state);
    // If either key finds no squad, neither squad turns.
    FaceEachOther(KeyTag(first), KeyTag(second));
    return 0;
}

int ScTagsMoveoutPosB(lua_State* state) { return MoveOutOfCells(state, 1, nullptr); }

int ScTagsMoveoutPosExcludeListB(lua_State* state) {
    // The list number takes the first argument, so speed, flags and areas begin at 2 instead of 1.
    // The list is only read, to leave its squads where they are.
    return MoveOutOfCells(state, 2, GetTagList(ScriptIntArg(state, 1)));
}
