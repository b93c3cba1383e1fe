// The tag-list commands that act on the map: each blocking one binds the list to the map-action job, appends a loop
// over its squads and yields with the job's continuation.
//
// Modes: 0 gives every squad in turn the camera and the waits, 1 appends no camera or wait steps so that the squads
// act together and the program waits for all of them at the end, 2 acts at once without animation. The event skip
// flag makes the mode 2 and the speed, camera and wait 0.
#include "script/taglist/taglist_commands.h"

#include <lua.hpp>

#include <algorithm>
#include <array>
#include <span>

#include "data/lists/unit_list_mng.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_list_ops.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "script/commands/script_args.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "script/map_action_job.h"
#include "data/providers/placement_search.h"
#include "script/selectors/unit_selectors.h"
#include "script/taglist/tag_list_slots.h"
#include "data/providers/tag_map_ops.h"
#include "script/tags/tag_command_waits.h"

using rask::mt::TagDun;

namespace {

// Turns each blocking list command into a program of steps for the map-action job: bind the list,
// append a loop whose body handles one squad, append the closing waits, then yield until the job
// is done. ResolveListMode settles mode, camera, speed and wait first, and the steps appended
// depend on its answer. Moving to given cells works directly on the squads without yielding, and
// the idle wait yields on a poll of the watched list instead of the job. Each command reads its
// script arguments before it calls EndScriptArgs.
constexpr int32_t kModeWithCamera = 0;
constexpr int32_t kModeTogether = 1;
constexpr int32_t kModeAtOnce = 2;
constexpr int32_t kListMoveSpeed = 16;
constexpr int32_t kListCameraSpeed = 16;
constexpr int32_t kListLeadInWait = 10;
// Below zero, so AddListLeadIn appends no wait step; 0 would still append one of 0 frames.
constexpr int32_t kNoLeadInWait = -1;
constexpr int32_t kSelectorAboard = 14;
// A MOVE_N cell taken by a squad already standing on it; outside every map.
constexpr int16_t kUsedCell = 142;
constexpr int kFirstMoveCellArg = 5;
constexpr int kMaxMoveCells = 64;

// Polled until it answers 0, which lets the script go on; a number that names no list answers 0 at
// the first poll.
uint8_t PollTagListIdle(TQLuaMng*) { return IsWatchedTagListBusy() ? kContinuationWaiting : 0; }
const ScriptContinuation kTagListIdleWait{PollTagListIdle};

// A blocking list command's mode, camera speed index, move speed and wait after the skip flag has had its say.
struct ListMode {
    int32_t mode = kModeWithCamera;
    int32_t cam = 0;
    int32_t speed = kListMoveSpeed;
    int32_t wait = 0;

    // Tests for what the mode is not, so a negative mode from a script also runs with the camera.
    bool WithCamera() const { return mode != kModeTogether && mode != kModeAtOnce; }
};

// `aboveTwo` is the mode a command takes for a mode above 2; mode 2 moves at speed 0.
ListMode ResolveListMode(int32_t mode, int32_t cam, int32_t speed, int32_t wait, int32_t aboveTwo) {
    // Example: mode 5 becomes 0 for a command that passes kModeWithCamera and 1 for one that
    // passes kModeTogether. Modes 0 to 2 pass through.
    ListMode resolved{mode > kModeAtOnce ? aboveTwo : mode, cam, speed, wait};
    // Comes after the mode has been mapped, so the skip flag wins over whatever the script asked
    // for.
    if (IsEventSkipping()) resolved = ListMode{kModeAtOnce, 0, 0, 0};
    if (resolved.mode == kModeAtOnce) resolved.speed = 0;
    return resolved;
}

// A fresh job bound to the list.
MapActionJob& BindListJob(TagListMng* list) {
    MapActionJob& job = GetMapActionJob();
    // The reset must come before the binding and before any step is added; callers therefore set
    // areas, second squads and steps only on the job returned here.
    job.Reset();
    job.BindTagList(list);
    return job;
}

// With a filter, the loop step also gets the value to test squads with; without one it takes the
// squads of the list as they come.
void AddLoopStart(MapActionJob& job, MapActionListFilter filter = nullptr, int32_t value = 0) {
    job.AddNextListTag(filter, value);
}

// Closes what AddLoopStart opened. The squad's tag-control slot is released inside the loop,
// before the jump back, so one is not held for each squad passed.
void AddLoopEnd(MapActionJob& job) {
    job.AddReleaseTagCtrl();
    job.AddLoopBack();
    job.AddLoopEnd();
}

// The camera to the bound squad and its wait, then a wait of `frames` (none for -1).
void AddListLeadIn(MapActionJob& job, int32_t cam, int32_t frames) {
    job.AddCameraToTag(kListCameraSpeed, cam);
    job.AddWaitCamera();
    if (frames >= 0) job.AddWait(frames);
}

int RunListJob(lua_State* state) { return YieldWithContinuation(state, kMapActionJobWait); }

// Every squad of the list aboard a carrier (that one carrier, or any for null) leaves the list.
void RemoveTagsAboard(TagListMng& list, TagDun* carrier) {
    // The squads aboard are gathered into a list of their own first, so the bound list is not
    // changed while it is being searched.
    TagListMng aboard;
    rask::mt::CollectTagsAboard(carrier, aboard);
    rask::mt::RemoveAll(list, aboard);
}

// The turn commands' loop: a turn to a direction or toward a cell.
struct ListTurn {
    bool toCell = false;
    int32_t direction = 0;
    MapPosition cell;
};

int TurnListTags(lua_State* state, TagListMng* list, const ListMode& mode, const ListTurn& turn) {
    MapActionJob& job = BindListJob(list);
    AddLoopStart(job);
    // Modes 1 and 2 append the same steps here: the turn alone, with one wait for the whole list
    // after the loop.
    if (mode.WithCamera()) AddListLeadIn(job, mode.cam, kNoLeadInWait);
    if (turn.toCell) {
        job.AddFaceCell(turn.cell.x, turn.cell.y);
    } else {
        job.AddFace(turn.direction);
    }
    if (mode.WithCamera() && mode.wait > 0) job.AddWait(mode.wait);
    AddLoopEnd(job);
    job.AddWaitList();
    return RunListJob(state);
}

bool SameCell(const TagDun* tag, MapPosition cell) {
    // The on-map test comes first because the coordinates of a squad off the map must not claim a
    // cell.
    const TagMapState& state = tag->State();
    return state.onMap != 0 && state.x == cell.x && state.y == cell.y;
}

}  // namespace

int ScTaglistEscapeB(lua_State* state) {
    TagListMng* list = GetTagList(ScriptIntArg(state, 1));
    const int32_t modeArg = ScriptIntArgOr(state, 2, kModeWithCamera);
    const int32_t kind = ScriptIntArgOr(state, 3, 0);
    // An omitted argument counts as 1; a given value other than 1 becomes 0.
    const int32_t removal = ScriptIntArgOr(state, 4, 1) == 1 ? 1 : 0;
    EndScriptArgs(state);
    const ListMode mode = ResolveListMode(modeArg, 0, 0, 0, kModeWithCamera);
    MapActionJob& job = BindListJob(list);
    // Mode 2, which the skip flag also forces, needs no loop: one step withdraws the whole list,
    // but the command still yields to the job.
    if (mode.mode == kModeAtOnce) {
        job.AddWithdrawListNow(removal);
        return RunListJob(state);
    }
    // Stands ahead of the loop, so the cargo is dealt with before the first carrier of the list
    // withdraws.
    job.AddWithdrawCargoNow(removal);
    AddLoopStart(job);
    if (mode.WithCamera()) AddListLeadIn(job, kTagCommandCam, kListLeadInWait);
    job.AddWithdraw(kind, removal, 1);
    if (mode.WithCamera()) job.AddWaitOnMap(0);
    AddLoopEnd(job);
    job.AddWaitList();
    // Runs after the wait for the list, as a closing pass over the whole list once the single
    // withdrawals have played.
    job.AddWithdrawListNow(removal);
    return RunListJob(state);
}

int ScTaglistLayerChangeB(lua_State* state) {
    TagListMng* list = GetTagList(ScriptIntArg(state, 1));
    const int32_t modeArg = ScriptIntArgOr(state, 2, kModeTogether);
    const int32_t kind = ScriptIntArgOr(state, 3, 1);
    const int32_t animate = ScriptIntArgOr(state, 4, 1);
    EndScriptArgs(state);
    // Unlike the withdrawal, a mode above 2 falls back to acting together here, the same as the
    // default.
    const ListMode mode = ResolveListMode(modeArg, 0, 0, 0, kModeTogether);
    if (mode.mode == kModeAtOnce) {
        if (list != nullptr) {
            // Mode 2 changes the squads on the spot and returns without yielding, so the script
            // runs straight on. The callback returns false to reach every squad.
            list->ForEachInPlace([kind](TagDun* tag) {
                ChangeTagLayerBy(tag, kind, 0);
                return false;
            });
        }
        return 0;
    }
    MapActionJob& job = BindListJob(list);
    // WouldChangeLayer gets the same kind as the change step, so a squad it turns down costs no
    // camera move and no wait.
    AddLoopStart(job, WouldChangeLayer, kind);
    if (mode.WithCamera()) AddListLeadIn(job, 1, kNoLeadInWait);
    job.AddChangeLayer(kind, animate);
    if (mode.WithCamera()) job.AddWait(kListLeadInWait);
    AddLoopEnd(job);
    job.AddWaitList();
    return RunListJob(state);
}

int ScTaglistMoveoutRectB(lua_State* state) {
    TagListMng* list = GetTagList(ScriptIntArg(state, 1));
    const MapPosition a = ScriptCellArg(state, 2);
    const MapPosition b = ScriptCellArg(state, 3);
    const ListMode mode = ResolveListMode(ScriptIntArgOr(state, 4, kModeTogether), ScriptIntArgOr(state, 5, 0),
                                          ScriptIntArgOr(state, 6, kListMoveSpeed), ScriptIntArgOr(state, 7, 0),
                                          kModeWithCamera);
    EndScriptArgs(state);
    MapActionJob& job = BindListJob(list);
    // The two corner cells must be set before PrepareArea, and both before the loop whose moves
    // leave that area.
    job.SetArea(a.x, a.y, b.x, b.y);
    job.PrepareArea();
    AddLoopStart(job);
    // The wait argument serves twice in camera mode: before the squad moves and again after move
    // and camera have finished.
    if (mode.WithCamera()) AddListLeadIn(job, mode.cam, mode.wait);
    job.AddMoveOutOfArea(mode.speed, mode.cam, 0, 0);
    if (mode.WithCamera()) {
        job.AddWaitMoveAndCamera();
        job.AddWait(mode.wait);
    }
    AddLoopEnd(job);
    job.AddWaitList();
    return RunListJob(state);
}

int ScTaglistBoardingB(lua_State* state) {
    TagListMng* list = GetTagList(ScriptIntArg(state, 1));
    const ScriptKey carrierKey = ReadScriptKey(state, 2);
    const ListMode mode = ResolveListMode(ScriptIntArgOr(state, 4, kModeTogether), ScriptIntArgOr(state, 5, 0),
                                          ScriptIntArgOr(state, 6, kListMoveSpeed), ScriptIntArgOr(state, 7, 0),
                                          kModeWithCamera);
    EndScriptArgs(state);
    TagDun* carrier = FindTagByKey(rask::mt::InPlayTagList(), carrierKey);
    // A squad already aboard this carrier leaves the list for good, so it is not sent to board
    // again. With no carrier found the list stays as it is.
    if (list != nullptr && carrier != nullptr) RemoveTagsAboard(*list, carrier);
    MapActionJob& job = BindListJob(list);
    // Must follow BindListJob, whose reset comes first; the carrier is bound by its key rather
    // than by the pointer found above.
    job.BindSecondTagByKey(carrierKey);
    AddLoopStart(job);
    if (mode.WithCamera()) AddListLeadIn(job, mode.cam, kNoLeadInWait);
    job.AddMoveToSecondTag(mode.speed, mode.cam, 0, 0);
    if (mode.WithCamera()) {
        job.AddWaitMoveAndCamera();
        // With the camera each squad boards as soon as its own move ends. In the other modes
        // nobody boards inside the loop; the whole list boards in one step after the wait for all
        // moves.
        job.AddBoard();
    }
    // The loop end is written out instead of using AddLoopEnd because the wait has to fall between
    // releasing the tag-control slot and jumping back.
    job.AddReleaseTagCtrl();
    if (mode.WithCamera()) job.AddWait(mode.wait);
    job.AddLoopBack();
    job.AddLoopEnd();
    job.AddWaitList();
    if (!mode.WithCamera()) job.AddBoardList();
    return RunListJob(state);
}

int ScTaglistDepartureB(lua_State* state) {
    const int32_t number = ScriptIntArg(state, 1);
    const ListMode mode = ResolveListMode(ScriptIntArgOr(state, 2, kModeTogether), ScriptIntArgOr(state, 3, 0),
                                          ScriptIntArgOr(state, 4, kListMoveSpeed), ScriptIntArgOr(state, 5, 0),
                                          kModeWithCamera);
    EndScriptArgs(state);
    ScriptKey aboard;
    aboard.kind = kSelectorAboard;
    aboard.number = 1;
    // This narrows the script's own list for good: of five squads with two aboard, the three
    // others drop out. Zero or less covers an empty result, a free slot (-1) and a number out of
    // range (0), so the list fetched below exists.
    if (SqueezeTagList(number, aboard) <= 0) return 0;
    MapActionJob& job = BindListJob(GetTagList(number));
    // Chosen before PrepareArea, so that the area to move out of is made from the carriers' cells
    // and not from a rectangle.
    job.UseCarrierCells();
    job.PrepareArea();
    AddLoopStart(job);
    if (mode.WithCamera()) AddListLeadIn(job, mode.cam, mode.wait);
    // The squad has to be off its carrier before the move step can take it out of the area.
    job.AddDisembark();
    job.AddMoveOutOfArea(mode.speed, mode.cam, 0, 0);
    if (mode.WithCamera()) job.AddWaitMoveAndCamera();
    AddLoopEnd(job);
    job.AddWaitList();
    return RunListJob(state);
}

int ScTaglistDirection(lua_State* state) {
    TagListMng* list = GetTagList(ScriptIntArg(state, 1));
    // Argument 2 is a direction here; the toCell flag is false, so the cell stays unused. The move
    // speed passed below is 0 because a turn moves nobody.
    const ListTurn turn{false, ScriptIntArg(state, 2), {}};
    const ListMode mode = ResolveListMode(ScriptIntArgOr(state, 3, kModeTogether), ScriptIntArgOr(state, 4, 0), 0,
                                          ScriptIntArgOr(state, 5, 0), kModeTogether);
    EndScriptArgs(state);
    return TurnListTags(state, list, mode, turn);
}

int ScTaglistDirectionTo(lua_State* state) {
    TagListMng* list = GetTagList(ScriptIntArg(state, 1));
    const ListTurn turn{true, 0, ScriptCellArg(state, 2)};
    const ListMode mode = ResolveListMode(ScriptIntArgOr(state, 3, kModeTogether), ScriptIntArgOr(state, 4, 0), 0,
                                          ScriptIntArgOr(state, 5, 0), kModeTogether);
    EndScriptArgs(state);
    return TurnListTags(state, list, mode, turn);
}

int ScTaglistMapeffB(lua_State* state) {
    TagListMng* list = GetTagList(ScriptIntArg(state, 1));
    const int32_t effect = ScriptIntArg(state, 2);
    const int32_t modeArg = ScriptIntArgOr(state, 3, kModeTogether);
    EndScriptArgs(state);
    // Tested before the mode is resolved, so a skipped event takes the common finish for tag
    // commands; mode 2 asked for by the script just returns without an effect.
    if (IsEventSkipping()) return FinishTagCommandAtOnce(state);
    const ListMode mode = ResolveListMode(modeArg, 0, 0, 0, kModeWithCamera);
    if (mode.mode == kModeAtOnce) return 0;
    MapActionJob& job = BindListJob(list);
    AddLoopStart(job);
    if (mode.WithCamera()) AddListLeadIn(job, kTagCommandCam, kListLeadInWait);
    job.AddEffectOnTag(effect);
    if (mode.WithCamera()) job.AddWait(kListLeadInWait);
    AddLoopEnd(job);
    // Waits for the effect rather than for the list, since the squads themselves do nothing in
    // this loop.
    job.AddWaitEffect();
    return RunListJob(state);
}

int ScTaglistMoveN(lua_State* state) {
    TagListMng* list = GetTagList(ScriptIntArg(state, 1));
    const int32_t cam = ScriptIntArg(state, 2);
    const int32_t speed = IsEventSkipping() ? 0 : ScriptIntArg(state, 3);
    const auto flags = static_cast<uint32_t>(ScriptIntArg(state, 4));
    std::array<MapPosition, kMaxMoveCells> cells{};
    // Must be read before EndScriptArgs. Cells start at argument 5, one argument each: 7 arguments
    // give 3 cells, 4 or fewer give none, and cells past the 64th are ignored.
    const int given = std::clamp(lua_gettop(state) - (kFirstMoveCellArg - 1), 0, kMaxMoveCells);
    for (int i = 0; i < given; ++i) cells[static_cast<size_t>(i)] = ScriptCellArg(state, kFirstMoveCellArg + i);
    EndScriptArgs(state);
    if (list == nullptr) return 0;
    const std::span<MapPosition> used(cells.data(), static_cast<size_t>(given));
    RemoveTagsAboard(*list, nullptr);
    // A squad already on one of the cells keeps it and leaves the list.
    for (const TagDun* tag : rask::mt::TagsInList(*list)) {
        for (MapPosition& cell : used) {
            if (!SameCell(tag, cell)) continue;
            // Marking the cell keeps a second squad from claiming it and makes the handing-out
            // loop pass over it. The break lets a squad claim just one cell even when the script
            // names it twice.
            cell = MapPosition{kUsedCell, kUsedCell};
            list->Remove(tag);
            break;
        }
    }
    // The remaining squads take the remaining cells in order. With cells A, B, C and a squad
    // standing on B, the first two squads left in the list get A and C.
    size_t next = 0;
    bool first = true;
    for (TagDun* tag : rask::mt::TagsInList(*list)) {
        while (next < used.size() && used[next].x == kUsedCell && used[next].y == kUsedCell) ++next;
        // When the cells run out, the squads left over stay where they are and stay in the list.
        if (next == used.size()) break;
        const MapPosition cell = used[next++];
        rask::mt::ForwardTagState3Action(tag, nullptr);
        const MoveTarget target =
            ResolveMoveTarget(tag, cell.x, cell.y, first ? flags : flags | kMoveTargetKeepBitmap);
        // A squad on the map stays put when no target is found; one off the map is placed at the
        // returned position either way.
        if (target.found || tag->State().onMap == 0) {
            MoveTagTo(tag, target.x, target.y, speed, first ? cam : 0, TagMoveFlag(flags, kTagMoveStraight),
                      TagMoveFlag(flags, kTagMoveKeepFacing));
        }
        // Cleared even if the first squad did not move, so the camera argument is never passed on
        // to a later squad.
        first = false;
    }
    return 0;
}

int ScTaglistWaitB(lua_State* state) {
    const int32_t list = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    // Must be set before the yield, because the poll takes no list argument and reads the watched
    // number.
    WatchTagList(list);
    return YieldWithContinuation(state, kTagListIdleWait);
}
