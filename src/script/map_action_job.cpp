// The map-action job: its bindings, setters and steps.
#include "script/map_action_job.h"

#include <algorithm>

#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/group_record.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "data/squads/tag_slots.h"
#include "data/tag_crew.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "map/unit_relation.h"
#include "script/commands/script_args.h"
#include "script/effects/script_effects.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "script/map_event_services.h"
#include "data/providers/placement_search.h"
#include "script/script_camera.h"
#include "script/script_music.h"
#include "script/tagops/script_effects.h"
#include "script/taglist/tag_list_slots.h"
#include "data/providers/tag_map_ops.h"
#include "script/unit_keys.h"
#include "data/unit_motion_state.h"

namespace {

// Step results. kStepGoOn makes the poll loop run the next step in the same frame, while kStepBusy
// hands the frame back with the program still at the same entry.
constexpr int32_t kStepGoOn = 0;
constexpr int32_t kStepBusy = 1;
constexpr int32_t kStepDone = 2;
// 64 - 1 = 63 entries can be filled. Entry 63 keeps its default kind kMapStepEnd, which Advance
// and JumpToLast count on to end the program.
constexpr int32_t kFillableSteps = kMapActionStepSlots - 1;
constexpr int32_t kCameraScrollSpeed = 16;
// Taken off on top of the normal decrement, so a fast-forwarded wait uses up 1 + 9 = 10 frames per
// poll.
constexpr int32_t kFastWaitExtraFrames = 9;
constexpr int32_t kImmediateWithdraw = 2;
constexpr int32_t kFormChangeApply = 4;
// Bit in the group record's flagsWord that the start of a unit's removal clears.
constexpr uint32_t kGroupRemovalFlag = 0x200;
constexpr int32_t kNoMotion = -1;

// The one job instance. GetMapActionJob hands it out for filling and PollMapActionJob steps it, so
// filling it while a program still runs would alter that program.
MapActionJob g_job;

// Turns the poll's bool into the continuation's result: waiting while a step is busy, 0 once the
// program has ended. The script manager argument is not needed, as all state is in g_job.
uint8_t PollJob(TQLuaMng*) { return PollMapActionJob() ? kContinuationWaiting : 0; }

std::size_t At(int32_t index) { return static_cast<std::size_t>(index); }

// Marks the move's area, or the cells of every carrier squad in play, blocked.
void BlockAreaOrCarriers(const MapActionJob& job) {
    // Adds blocked cells to the current bitmap without clearing it first, so the caller decides
    // which cells are unblocked before and after.
    if (job.useCarrierCells == 0) {
        BlockCellRect(job.area.x1, job.area.y1, job.area.x2, job.area.y2);
        return;
    }
    // The carriers are looked up at each call, so the cells are those the carriers hold when the
    // step runs, not when the program was filled.
    rask::mt::InPlayTagList().ForEachInPlace([](rask::mt::TagDun* tag) {
        int16_t x = 0;
        int16_t y = 0;
        if (rask::mt::IsCarrierUnit(tag->Unit()) && GetScriptTagCell(tag, x, y)) AddEmptySearchCell(x, y);
        return false;
    });
}

// The squad taken off the map at once in the removal mode, through a slot of its own.
void WithdrawAtOnce(rask::mt::TagDun* tag, int32_t mode) {
    // The job's own tagCtrlSlot stays untouched, so squads of a list can be withdrawn while
    // another squad is bound.
    const int32_t slot = AssignTagCtrlSlotForTag(tag);
    StartTagWithdraw(slot, kImmediateWithdraw, mode, 0);
    ReleaseTagCtrlSlot(slot);
}

}  // namespace

// The header's extern declaration gives this const object external linkage; without it a
// namespace-scope const would be local to this source file.
const ScriptContinuation kMapActionJobWait{PollJob};

MapActionJob& GetMapActionJob() { return g_job; }

// Forgets the slot numbers without releasing them. A job that still holds tag-control slots goes
// through ReleaseAndReset instead.
void MapActionJob::Reset() {
    *this = MapActionJob{};
    LatchSkipReleaseWait();
}

void MapActionJob::ReleaseAndReset() {
    // The slots are released before Reset, which puts both members back to -1 and would lose the
    // numbers. -1 means that no slot was assigned.
    if (tagCtrlSlot != -1) ReleaseTagCtrlSlot(tagCtrlSlot);
    if (secondTagCtrlSlot != -1) ReleaseTagCtrlSlot(secondTagCtrlSlot);
    Reset();
}

// ---- binding --------------------------------------------------------------------------------------------------------

int32_t MapActionJob::BindUnitByKey(const ScriptKey& key) {
    return BindUnit(FindUnitByKey(rask::mt::InPlayTagList(), key));
}

int32_t MapActionJob::BindUnit(vela::mt::Coordinator* bound) {
    // Stored before the lookup, so after a failed binding unit already holds the new pointer while
    // tag, unitSlot and tagCtrlSlot keep their former values. The failed flag keeps the steps from
    // using that mix.
    unit = bound;
    int32_t position = -1;
    // FindTagSlot returns the squad that holds the unit and writes the unit's place in it to
    // position, which is kept as unitSlot.
    rask::mt::TagDun* owner = bound != nullptr ? vela::mt::Coordinator::FindTagSlot(bound, position) : nullptr;
    if (owner == nullptr) {
        failed = 1;
        return -1;
    }
    tag = owner;
    unitSlot = position;
    // Overwrites the previous slot number without releasing it. In a list loop, where each round
    // binds again, the loop's body therefore has to release the slot before jumping back.
    tagCtrlSlot = AssignTagCtrlSlot(bound);
    rask::mt::SelectTagSubSlot(owner, bound);
    if (rask::mt::IsTagAboard(owner)) rask::mt::MoveTagToCarrierPosition(owner);
    return tagCtrlSlot;
}

int32_t MapActionJob::BindTagCurrentUnit(rask::mt::TagDun* bound) {
    const int32_t sub = bound != nullptr ? bound->State().selectedSlot : 0;
    // A sub-slot past the end becomes a null unit, so BindUnit sets the failure in one place. With
    // 3 slots, selectedSlot 2 binds the third unit and selectedSlot 3 fails.
    return BindUnit(sub < GetTagSlotCount(bound) ? rask::mt::TagDun::GetSlot(bound, sub) : nullptr);
}

int32_t MapActionJob::BindUnitAtCell(int32_t x, int32_t y) {
    rask::mt::TagDun* found = GetUnitGridTag(x, y);
    // An empty cell is no failure: failed stays 0 and an earlier binding stays valid, so the
    // caller has to look at the -1.
    return found != nullptr ? BindTagCurrentUnit(found) : -1;
}

void MapActionJob::BindTagList(TagListMng* list) {
    tagList = list;
    if (list == nullptr) {
        failed = 1;
        return;
    }
    // Puts the cursor before the first squad, so that the first Next() in RunNextListTag yields
    // it. The list itself is only pointed to and must outlive the program.
    list->SetCursor(-1);
}

int32_t MapActionJob::BindSecondTagByKey(const ScriptKey& key) {
    secondTag = FindTagByKey(rask::mt::InPlayTagList(), key);
    if (secondTag == nullptr) {
        failed = 1;
        return -1;
    }
    // The second squad has a slot of its own, apart from tagCtrlSlot, so both squads can be
    // controlled and released independently.
    secondTagCtrlSlot = AssignTagCtrlSlot(secondTag->Unit());
    return secondTagCtrlSlot;
}

void MapActionJob::SetArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Narrowed before the corners are ordered, so the comparison sees the values that are stored.
    // Corners (9, 2) and (4, 7) give x1 = 4, y1 = 2, x2 = 9, y2 = 7.
    const auto a = static_cast<int16_t>(x1);
    const auto b = static_cast<int16_t>(x2);
    const auto c = static_cast<int16_t>(y1);
    const auto d = static_cast<int16_t>(y2);
    area = MapActionArea{std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d)};
}

void MapActionJob::UseCarrierCells() { useCarrierCells = 1; }

// Has to run before a move-out-of-area step, which edits the bitmap in place and does not rebuild
// it. Carrier cells are left out here because that step marks them itself.
void MapActionJob::PrepareArea() {
    BuildBlockedCellBitmap();
    if (useCarrierCells == 0) BlockCellRect(area.x1, area.y1, area.x2, area.y2);
}

// ---- setters --------------------------------------------------------------------------------------------------------

void MapActionJob::Append(int32_t kind, int32_t frames) {
    // The first entry of kind kMapStepEnd is the free one, so steps run in the order they were
    // added. With all 63 taken, the loop ends and the new step is dropped silently.
    for (int32_t i = 0; i < kFillableSteps; ++i) {
        MapActionStep& step = steps[At(i)];
        if (step.kind != kMapStepEnd) continue;
        step = MapActionStep{kind, frames};
        // Only the first step primes runningKind. After a reset, AddWait(30) then AddFace(2) fills
        // entries 0 and 1, and runningKind stays kMapStepWait until Advance moves on.
        if (runningKind == kMapStepEnd) runningKind = kind;
        return;
    }
}

void MapActionJob::AddWait(int32_t frames) {
    // The length is also stored in the step entry, and the running wait loads its counter from
    // there, so several waits in one program keep their own lengths.
    waitCounter = frames;
    Append(kMapStepWait, frames);
}

void MapActionJob::AddReleaseTagCtrl() { Append(kMapStepReleaseTagCtrl, 0); }

void MapActionJob::AddStartUnitRemoval(int32_t bombed) {
    // Only the value 1 selects the bombed animation; any other value, 0 included, selects the
    // escape one.
    removalAnimation = bombed == 1 ? kRemovalAnimationBombed : kRemovalAnimationEscape;
    Append(kMapStepStartUnitRemoval, 0);
}

void MapActionJob::AddDetachUnit() { Append(kMapStepDetachUnit, 0); }
void MapActionJob::AddSelectSubSlot() { Append(kMapStepSelectSubSlot, 0); }

void MapActionJob::AddChangeForm(int32_t robotId) {
    formRobotId = robotId;
    Append(kMapStepChangeForm, 0);
}

void MapActionJob::AddCameraToTag(int32_t speed, int32_t speedIndex) {
    cameraToTag.speed = speed;
    cameraToTag.speedIndex = speedIndex;
    Append(kMapStepCameraToTag, 0);
}

void MapActionJob::AddMoveTag(int32_t x, int32_t y, int32_t speed, int32_t speedIndex, int32_t straight,
                              int32_t keepFacing) {
    // The job has one move block, read when the step runs. A second AddMoveTag before then changes
    // the target of the first move step too.
    move = MapActionParam{static_cast<int16_t>(x), static_cast<int16_t>(y), speed, speedIndex,
                          static_cast<uint8_t>(straight), static_cast<uint8_t>(keepFacing)};
    Append(kMapStepMoveTag, 0);
}

void MapActionJob::AddMoveToSecondTag(int32_t speed, int32_t speedIndex, int32_t straight, int32_t keepFacing) {
    int16_t x = 0;
    int16_t y = 0;
    // The target cell is read while the program is being filled, not when the move runs, so a
    // second squad that moves in between is not followed.
    if (secondTag == nullptr || secondTag->State().onMap == 0 || !GetScriptTagCell(secondTag, x, y)) return;
    AddMoveTag(x, y, speed, speedIndex, straight, keepFacing);
}

void MapActionJob::AddMoveOutOfArea(int32_t speed, int32_t speedIndex, int32_t straight, int32_t keepFacing) {
    // The target (-1, -1) is a placeholder; RunMoveOutOfArea writes the cell it finds before it
    // starts the move. The other values are used as given.
    move = MapActionParam{-1, -1, speed, speedIndex, static_cast<uint8_t>(straight), static_cast<uint8_t>(keepFacing)};
    Append(kMapStepMoveOutOfArea, 0);
}

void MapActionJob::AddWithdraw(int32_t kind, int32_t mode, int32_t cargoCheck) {
    // removalKind can still change before the step runs, since Step replaces it with the immediate
    // kind when the skip mode is seen. removalMode is shared with the two withdraw-now steps.
    removalKind = kind;
    removalMode = static_cast<uint8_t>(mode);
    removalCargoCheck = static_cast<uint8_t>(cargoCheck);
    Append(kMapStepWithdraw, 0);
}

void MapActionJob::AddWaitWithdraw() { Append(kMapStepWaitWithdraw, 0); }
void MapActionJob::AddBoard() { Append(kMapStepBoard, 0); }
void MapActionJob::AddDisembark() { Append(kMapStepDisembark, 0); }

void MapActionJob::AddChangeLayer(int32_t kind, int32_t animate) {
    layerKind = kind;
    layerAnimate = static_cast<uint8_t>(animate);
    Append(kMapStepChangeLayer, 0);
}

void MapActionJob::AddFace(int32_t facing) {
    direction = facing;
    Append(kMapStepFace, 0);
}

void MapActionJob::AddFaceCell(int32_t x, int32_t y) {
    // The cell is kept in the area's first corner, so a program that faces a cell cannot also rely
    // on a rectangle from SetArea.
    area.x1 = static_cast<int16_t>(x);
    area.y1 = static_cast<int16_t>(y);
    Append(kMapStepFaceCell, 0);
}

void MapActionJob::AddWaitOnMap(int32_t value) {
    onMapWanted = value;
    Append(kMapStepWaitOnMap, 0);
}

void MapActionJob::AddWaitMoveAndCamera() { Append(kMapStepWaitMoveAndCamera, 0); }
void MapActionJob::AddReleaseTagCtrlAgain() { Append(kMapStepReleaseTagCtrlAgain, 0); }
void MapActionJob::AddReleaseSecondTagCtrl() { Append(kMapStepReleaseSecondTagCtrl, 0); }

void MapActionJob::AddCameraToCell(int32_t x, int32_t y, int32_t speedIndex, int32_t scroll) {
    cameraToCell.x = static_cast<int16_t>(x);
    cameraToCell.y = static_cast<int16_t>(y);
    // Only zero or non-zero matters to the camera step: scroll 0 gives 0 and a jump, scroll 1
    // gives 16 and scroll 2 gives 32, both of which scroll.
    cameraToCell.speed = kCameraScrollSpeed * scroll;
    cameraToCell.speedIndex = speedIndex;
    Append(kMapStepCameraToCell, 0);
}

void MapActionJob::AddCursorToCell(int32_t x, int32_t y, int32_t speed, int32_t speedIndex) {
    cursorToCell = MapActionParam{static_cast<int16_t>(x), static_cast<int16_t>(y), speed, speedIndex};
    Append(kMapStepCursorToCell, 0);
}

void MapActionJob::AddShowCursor() { Append(kMapStepShowCursor, 0); }
void MapActionJob::AddHideCursor() { Append(kMapStepHideCursor, 0); }
void MapActionJob::AddWaitCamera() { Append(kMapStepWaitCamera, 0); }

bool MapActionJob::TakeEffectEntry(int32_t effect) {
    // Checked before anything is stored, so a refused effect leaves the effectId of the earlier
    // ones in place.
    if (effectsQueued >= kMapActionEffectSlots) return false;
    effectId = effect;
    ++effectsQueued;
    return true;
}

void MapActionJob::AddEffectAtCell(int32_t effect, int32_t x, int32_t y) {
    if (!TakeEffectEntry(effect)) return;
    // TakeEffectEntry has already counted this effect, so its entry is one below the count: the
    // first effect uses entry 0 and the sixteenth entry 15.
    MapActionParam& entry = effects[At(effectsQueued - 1)];
    entry.x = static_cast<int16_t>(x);
    entry.y = static_cast<int16_t>(y);
    Append(kMapStepEffectAtCell, 0);
}

void MapActionJob::AddEffectOnTag(int32_t effect) {
    if (TakeEffectEntry(effect)) Append(kMapStepEffectOnTag, 0);
}

void MapActionJob::AddScreenEffect(int32_t effect) {
    if (TakeEffectEntry(effect)) Append(kMapStepScreenEffect, 0);
}

void MapActionJob::AddWaitEffect() { Append(kMapStepWaitEffect, 0); }

void MapActionJob::AddEffectSound(int32_t number) {
    effectNumber = number;
    Append(kMapStepEffectSound, 0);
}

void MapActionJob::AddWaitSound() { Append(kMapStepWaitSound, 0); }

void MapActionJob::AddNextListTag(MapActionListFilter filter, int32_t value) {
    // One filter and value serve the whole program and are tested when the loop fetches a squad,
    // not while the list is bound.
    listFilter = filter;
    listFilterValue = value;
    Append(kMapStepNextListTag, 0);
}

void MapActionJob::AddLoopBack() { Append(kMapStepLoopBack, 0); }
void MapActionJob::AddLoopEnd() { Append(kMapStepLoopEnd, 0); }

void MapActionJob::AddWithdrawListNow(int32_t mode) {
    // Shares removalMode with AddWithdraw and AddWithdrawCargoNow, so the last of these calls sets
    // the mode for each of those steps.
    removalMode = static_cast<uint8_t>(mode);
    Append(kMapStepWithdrawListNow, 0);
}

void MapActionJob::AddWithdrawCargoNow(int32_t mode) {
    removalMode = static_cast<uint8_t>(mode);
    Append(kMapStepWithdrawCargoNow, 0);
}

void MapActionJob::AddBoardList() { Append(kMapStepBoardList, 0); }
void MapActionJob::AddWaitList() { Append(kMapStepWaitList, 0); }

void MapActionJob::AddMotion(int32_t motion, int32_t mode) {
    // Returns before storing, so a motion set earlier in the same program keeps its id and mode.
    if (motion == kNoMotion) return;
    motionId = motion;
    motionMode = mode;
    Append(kMapStepMotion, 0);
}

// ---- steps ----------------------------------------------------------------------------------------------------------

int32_t MapActionJob::Advance() {
    // Moves to the next entry and loads its kind. Returning kStepGoOn lets step code end with
    // "return Advance()" and have the next step run in the same poll.
    ++current;
    runningKind = current < kMapActionStepSlots ? steps[At(current)].kind : kMapStepEnd;
    return kStepGoOn;
}

// The entry of the kind with the highest index below 63 runs next, in this frame; without one the program ends.
int32_t MapActionJob::JumpToLast(int32_t kind) {
    // Starts from entry 63, which is never filled, so if the search finds nothing runningKind
    // becomes kMapStepEnd. As the search goes downwards and stops at the first match, a program
    // can hold just one list loop.
    current = kFillableSteps;
    for (int32_t i = kFillableSteps - 1; i >= 0; --i) {
        if (steps[At(i)].kind != kind) continue;
        current = static_cast<int16_t>(i);
        break;
    }
    runningKind = steps[At(current)].kind;
    return kStepGoOn;
}

int32_t MapActionJob::RunMove() {
    // The slot is watched only if MoveTagTo reports a started move; otherwise a later wait would
    // have no new movement to wait for.
    if (MoveTagTo(tag, move.x, move.y, move.speed, move.speedIndex, move.straight, move.keepFacing)) {
        WatchTagCtrlSlot(tagCtrlSlot);
    }
    return Advance();
}

int32_t MapActionJob::RunMoveOutOfArea() {
    int16_t ownX = 0;
    int16_t ownY = 0;
    // A squad without a cell on the map has nothing to leave, so the step is passed over and the
    // bitmap stays as it was.
    if (!GetScriptTagCell(tag, ownX, ownY)) return Advance();
    // Working copies for the search, which overwrites them with the cell it finds. ownX and ownY
    // stay unchanged for the bitmap edits and the comparison below.
    int32_t x = ownX;
    int32_t y = ownY;
    // The squad's own cell must not count as taken by itself. If it lies in the area, or is a
    // carrier's cell in that mode, the next call blocks it again and the squad has to leave.
    UnblockCell(ownX, ownY);
    BlockAreaOrCarriers(*this);
    FindNearestFreeCellForTag(tag, x, y);
    move.x = static_cast<int16_t>(x);
    move.y = static_cast<int16_t>(y);
    // The found cell stays reserved for the later moves of the same program.
    UnblockCell(ownX, ownY);
    // Example: a squad at (5, 5) in the area (4, 4) to (6, 6) gets (7, 5) from the search. (5, 5)
    // is freed, (7, 5) becomes blocked, and the next squad of a list loop has to find another
    // cell.
    AddEmptySearchCell(x, y);
    // Freeing the squad's old cell may have opened a hole in the area, so the area is marked once
    // more before the next squad searches.
    BlockAreaOrCarriers(*this);
    // The squad already stands on the cell found, so no move is started and no slot is watched.
    if (x == ownX && y == ownY) return Advance();
    return RunMove();
}

int32_t MapActionJob::RunNextListTag() {
    // Rejected squads are passed over within this one step, so they cost no frame. The cursor
    // stays in the list between rounds, which is how the next round continues after the squad
    // bound here.
    for (rask::mt::TagDun* next = tagList->Next(); next != nullptr; next = tagList->Next()) {
        if (listFilter != nullptr && !listFilter(next, listFilterValue)) continue;
        // A squad whose current unit cannot be bound sets failed, so the whole program ends at the
        // next step instead of going on to the next squad.
        BindTagCurrentUnit(next);
        return Advance();
    }
    return JumpToLast(kMapStepLoopEnd);
}

int32_t MapActionJob::Step() {
    // Tested before every step, so a failure in the middle of a list loop stops the program as
    // well as one during filling.
    if (failed != 0) return kStepDone;
    const int32_t mode = GetSkipMode();
    // Stays in effect for the rest of the program: once skip is seen at any step, later
    // withdrawals are immediate even if the mode changes back.
    if (mode == kSkipModeSkip) removalKind = kImmediateWithdraw;
    switch (runningKind) {
    case kMapStepEnd:
        return kStepDone;
    case kMapStepWait:
        if (mode == kSkipModeSkip) return Advance();
        // Reloaded from the entry each time, so a wait inside a list loop has its full length in
        // every round.
        waitCounter = steps[At(current)].frames;
        // Only runningKind changes to the counting state; the stored entry remains a wait. Step
        // switches on runningKind and not on the entry for this reason.
        runningKind = kMapStepWaitCount;
        return kStepGoOn;
    case kMapStepWaitCount:
        // The count starts in the same poll as the wait, so 3 frames give two busy polls and go on
        // in the third, and 0 or 1 gives no busy poll at all.
        if (--waitCounter <= 0) return Advance();
        // With 20 frames in fast mode the counter goes 19 then 10, 9 then 0, and -1 ends the wait:
        // two busy polls instead of nineteen.
        if (mode == kSkipModeFast) waitCounter -= kFastWaitExtraFrames;
        return kStepBusy;
    case kMapStepReleaseTagCtrl:
    case kMapStepReleaseTagCtrlAgain:
        ReleaseTagCtrlSlot(tagCtrlSlot);
        return Advance();
    case kMapStepStartUnitRemoval:
        if (tag != nullptr) tag->State().pendingAction = static_cast<uint8_t>(removalAnimation);
        if (unit != nullptr && unit->GetGroupRecord() != nullptr) {
            unit->GetGroupRecord()->flagsWord &= ~kGroupRemovalFlag;
        }
        // Watched so that the detach step can hold the unit in its squad until the slot is no
        // longer busy.
        WatchTagCtrlSlot(tagCtrlSlot);
        return Advance();
    case kMapStepDetachUnit:
        if (IsWatchedTagCtrlBusy()) return kStepBusy;
        rask::mt::DetachUnitFromTagB(tag, unit);
        return Advance();
    case kMapStepSelectSubSlot:
        if (tag != nullptr) tag->State().selectedSlot = static_cast<uint8_t>(unitSlot);
        return Advance();
    case kMapStepChangeForm:
        TestUnitRelation(unit, formRobotId, kFormChangeApply);
        return Advance();
    case kMapStepCameraToTag:
        if (mode != kSkipModeSkip) {
            // Fast mode turns a scroll into a jump whatever the speed. Under skip the camera is
            // not moved by this step at all.
            const int32_t jump = cameraToTag.speed == 0 || mode == kSkipModeFast ? kCameraJump : 0;
            ScrollCameraToTag(tag, cameraToTag.speedIndex, jump);
        }
        return Advance();
    case kMapStepMoveTag:
        return RunMove();
    case kMapStepMoveOutOfArea:
        return RunMoveOutOfArea();
    case kMapStepWithdraw:
        StartTagWithdraw(tagCtrlSlot, removalKind, removalMode, removalCargoCheck);
        return Advance();
    case kMapStepWaitWithdraw:
        // FinishWatchedWithdraw is asked again each frame and returns true as long as the
        // withdrawal is still under way.
        return FinishWatchedWithdraw() ? kStepBusy : Advance();
    case kMapStepBoard:
        rask::mt::BoardCarrier(tag, secondTag);
        return Advance();
    case kMapStepDisembark:
        rask::mt::DisembarkTag(tag);
        return Advance();
    case kMapStepChangeLayer:
        // An animated change is watched like a move, so that the wait for the move waits for it too.
        if (ChangeTagCtrlLayer(tagCtrlSlot, layerKind, layerAnimate) == 1) WatchTagCtrlSlot(tagCtrlSlot);
        return Advance();
    case kMapStepFace:
        SetTagFacing(tag, direction);
        return Advance();
    case kMapStepFaceCell:
        FaceTagToCell(tag, area.x1, area.y1);
        return Advance();
    case kMapStepWaitOnMap:
        if (tag == nullptr || tag->State().onMap != onMapWanted) return kStepBusy;
        return Advance();
    case kMapStepWaitMoveAndCamera:
        if (IsWatchedTagCtrlBusy()) return kStepBusy;
        // The camera speed index comes from the move block, so it is the one given with the move,
        // or the default 3 if no move was added.
        PutMapCameraOnTag(tag, 0, move.speedIndex);
        return Advance();
    case kMapStepReleaseSecondTagCtrl:
        ReleaseTagCtrlSlot(secondTagCtrlSlot);
        return Advance();
    case kMapStepCameraToCell: {
        const int32_t jump = cameraToCell.speed == 0 || mode == kSkipModeFast ? kCameraJump : 0;
        ScrollMapCameraTo(cameraToCell.x, cameraToCell.y, cameraToCell.speedIndex, jump);
        return Advance();
    }
    case kMapStepCursorToCell:
        GlideMapCameraTo(cursorToCell.x, cursorToCell.y, cursorToCell.speed, cursorToCell.speedIndex, 0);
        return Advance();
    case kMapStepShowCursor:
        SetMapCursorVisible(true);
        return Advance();
    case kMapStepHideCursor:
        SetMapCursorVisible(false);
        return Advance();
    case kMapStepWaitCamera:
        return IsCameraBusy() ? kStepBusy : Advance();
    case kMapStepEffectAtCell: {
        // effectsPlayed goes on rising when a loop runs the step again, so the modulo keeps the
        // index inside the 16 entries: a count of 16 reads entry 0.
        const MapActionParam& cell = effects[At(effectsPlayed % kMapActionEffectSlots)];
        ++effectsPlayed;
        StartMapEffectAtCell(effectId, cell.x, cell.y, 0);
        WatchEffectId(effectId);
        return Advance();
    }
    case kMapStepEffectOnTag:
        StartMapEffectOnTag(effectId, tag, 0);
        WatchEffectId(effectId);
        return Advance();
    case kMapStepScreenEffect:
        ++effectsPlayed;
        StartScreenEffect(effectId, 0, 0);
        WatchEffectId(effectId);
        return Advance();
    case kMapStepWaitEffect:
        return IsWatchedEffectPlaying() ? kStepBusy : Advance();
    case kMapStepEffectSound:
        // A negative cue means that the effect number has no voice; the step then plays nothing
        // and the program goes on.
        if (const int32_t cue = EffectVoiceCue(effectNumber); cue >= 0) PlayScriptVoice(cue, 0);
        return Advance();
    case kMapStepWaitSound:
        return IsScriptVoicePlaying() ? kStepBusy : Advance();
    case kMapStepNextListTag:
        return RunNextListTag();
    case kMapStepLoopBack:
        return JumpToLast(kMapStepNextListTag);
    case kMapStepLoopEnd:
        return Advance();
    case kMapStepWithdrawListNow:
        if (tagList != nullptr) {
            const int32_t mode1 = removalMode;
            tagList->ForEachInPlace([mode1](rask::mt::TagDun* each) {
                WithdrawAtOnce(each, mode1);
                return false;
            });
        }
        // Marked once after all withdrawals, not once per squad.
        vela::mt::MarkUnitListsDirty();
        return Advance();
    case kMapStepWithdrawCargoNow:
        if (tagList != nullptr) {
            // The squads are sorted into two local lists first, so the bound list is not changed
            // while it is being walked.
            TagListMng aboard;
            TagListMng kept;
            tagList->ForEachInPlace([&](rask::mt::TagDun* each) {
                (rask::mt::GetTagCarrierTag(each) != nullptr ? aboard : kept).Append(each);
                return false;
            });
            // The bound list must be emptied before the copy so that just the kept squads remain.
            // Later list steps then no longer meet the withdrawn cargo.
            tagList->Clear();
            kept.CopyTo(*tagList);
            // Clearing unset the cursor; the list loop that follows walks the kept squads from the first.
            tagList->SetCursor(-1);
            const int32_t mode1 = removalMode;
            aboard.ForEachInPlace([mode1](rask::mt::TagDun* each) {
                // Whether the squad is aboard is tested again right before its own withdrawal, as
                // the sorting was finished before the first squad was taken off.
                if (rask::mt::IsTagAboard(each)) WithdrawAtOnce(each, mode1);
                return false;
            });
        }
        vela::mt::MarkUnitListsDirty();
        return Advance();
    case kMapStepBoardList:
        if (tagList != nullptr) {
            rask::mt::TagDun* carrier = secondTag;
            tagList->ForEachInPlace([carrier](rask::mt::TagDun* each) {
                rask::mt::BoardCarrier(each, carrier);
                return false;
            });
        }
        return Advance();
    case kMapStepWaitList:
        // Without a bound list there is nothing to wait for, so the step passes at once.
        return tagList != nullptr && AnyTagAnimating(*tagList) ? kStepBusy : Advance();
    case kMapStepMotion:
        ActivateMotion(motionId, motionMode);
        return Advance();
    default:
        return kStepBusy;
    }
}

bool PollMapActionJob() {
    // Runs steps back to back until one is busy, so a chain of instant steps, such as facing,
    // showing the cursor and starting an effect, completes in a single frame.
    for (;;) {
        const int32_t result = g_job.Step();
        if (result == kStepBusy) return true;
        if (result == kStepDone) {
            LatchSkipReleaseWait();
            return false;
        }
    }
}
