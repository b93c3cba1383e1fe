// The scripted map-action job: one small program of steps that a blocking command fills and the event layer then
// runs a frame at a time through the job's continuation until the program ends. A command resets the job, binds the
// unit, squad, squad list or second squad the program acts on, appends its steps and yields with kMapActionJobWait.
// The job watches animating squads through the tag-control table and drives squads, camera and effects through the
// tag map operations. Main thread only; at most one program runs at a time.
#pragma once
#include <array>
#include <cstdint>

struct ScriptContinuation;
struct ScriptKey;
class TagListMng;
namespace vela::mt {
class Coordinator;
}
namespace rask::mt {
class TagDun;
}

// Step kinds (0 ends the program; 2 is the running state of a wait and never stored; 36 is unused).
enum MapActionStepKind : int32_t {
    kMapStepEnd = 0,
    kMapStepWait = 1,
    kMapStepWaitCount = 2,
    kMapStepReleaseTagCtrl = 3,
    kMapStepStartUnitRemoval = 4,
    kMapStepDetachUnit = 5,
    kMapStepSelectSubSlot = 6,
    kMapStepChangeForm = 7,
    kMapStepCameraToTag = 8,
    kMapStepMoveTag = 9,
    kMapStepMoveOutOfArea = 10,
    kMapStepWithdraw = 11,
    kMapStepWaitWithdraw = 12,
    kMapStepBoard = 13,
    kMapStepDisembark = 14,
    kMapStepChangeLayer = 15,
    kMapStepFace = 16,
    kMapStepFaceCell = 17,
    kMapStepWaitOnMap = 18,
    kMapStepWaitMoveAndCamera = 19,
    kMapStepReleaseTagCtrlAgain = 20,
    kMapStepReleaseSecondTagCtrl = 21,
    kMapStepCameraToCell = 22,
    kMapStepCursorToCell = 23,
    kMapStepShowCursor = 24,
    kMapStepHideCursor = 25,
    kMapStepWaitCamera = 26,
    kMapStepEffectAtCell = 27,
    kMapStepEffectOnTag = 28,
    kMapStepScreenEffect = 29,
    kMapStepWaitEffect = 30,
    kMapStepEffectSound = 31,
    kMapStepWaitSound = 32,
    kMapStepNextListTag = 33,
    kMapStepLoopBack = 34,
    kMapStepLoopEnd = 35,
    kMapStepWithdrawListNow = 37,
    kMapStepWithdrawCargoNow = 38,
    kMapStepBoardList = 39,
    kMapStepWaitList = 40,
    kMapStepMotion = 41,
};

// One parameter block: a cell, a speed (a squad move's speed; for a camera step 0 jumps), a camera speed index, and
// for a squad move a straight line instead of a searched route and a kept facing.
struct MapActionParam {
    int16_t x = 0;
    int16_t y = 0;
    int32_t speed = 16;
    int32_t speedIndex = 3;
    uint8_t straight = 0;
    uint8_t keepFacing = 0;
};

struct MapActionStep {
    int32_t kind = kMapStepEnd;
    int32_t frames = 0;  // read by the wait only
};

// The rectangle of a move out of an area (corners ordered), or a cell to face in its first two words.
struct MapActionArea {
    int16_t x1 = 0;
    int16_t y1 = 0;
    int16_t x2 = 0;
    int16_t y2 = 0;
};

// The filter of the list loop: true keeps the squad.
using MapActionListFilter = bool (*)(rask::mt::TagDun* tag, int32_t value);

inline constexpr int32_t kMapActionStepSlots = 64;  // the last one is never filled, so every program ends
inline constexpr int32_t kMapActionEffectSlots = 16;
inline constexpr int32_t kRemovalAnimationBombed = 16;
inline constexpr int32_t kRemovalAnimationEscape = 19;

struct MapActionJob {
    int32_t waitCounter = 0;
    vela::mt::Coordinator* unit = nullptr;
    int32_t unitSlot = -1;
    int32_t removalAnimation = 0;
    int32_t formRobotId = -1;
    int32_t tagCtrlSlot = -1;
    MapActionParam cameraToTag;
    MapActionParam move;
    rask::mt::TagDun* tag = nullptr;
    int32_t layerKind = 5;
    uint8_t layerAnimate = 1;
    int32_t direction = 4;
    int32_t onMapWanted = 0;
    uint8_t removalMode = 1;
    int32_t secondTagCtrlSlot = -1;
    rask::mt::TagDun* secondTag = nullptr;
    MapActionArea area;
    uint8_t useCarrierCells = 0;
    MapActionParam cameraToCell;
    MapActionParam cursorToCell;
    int32_t effectId = -1;
    int32_t effectsPlayed = 0;
    int32_t effectsQueued = 0;
    std::array<MapActionParam, kMapActionEffectSlots> effects{};
    int32_t effectNumber = -1;
    TagListMng* tagList = nullptr;
    int32_t removalKind = 2;
    uint8_t removalCargoCheck = 0;
    int32_t motionId = -1;
    int32_t motionMode = 0;
    int16_t current = 0;
    uint8_t failed = 0;
    std::array<MapActionStep, kMapActionStepSlots> steps{};
    int32_t runningKind = kMapStepEnd;
    MapActionListFilter listFilter = nullptr;
    int32_t listFilterValue = 0;

    // Every default back; the skip input must be released before it counts again.
    void Reset();
    // Releases the tag-control slots the job holds, then resets.
    void ReleaseAndReset();

    // ---- binding: a failed binding sets `failed` and the program ends at its next step ----
    // The unit the key finds among the squads in play, bound as BindUnit does; the tag-control slot or -1.
    int32_t BindUnitByKey(const ScriptKey& key);
    // The unit, its squad, its position there and a tag-control slot; the unit becomes the squad's current sub-slot
    // and a squad aboard a carrier takes the carrier's cell. -1 (failed) for null or a unit without squad.
    int32_t BindUnit(vela::mt::Coordinator* unit);
    // The unit of the squad's current sub-slot (failed when that sub-slot is past the squad's slots).
    int32_t BindTagCurrentUnit(rask::mt::TagDun* tag);
    // The current unit of the squad the unit grid holds at the cell; -1 without touching the job when it is empty.
    int32_t BindUnitAtCell(int32_t x, int32_t y);
    // The list the loop steps walk, from its first squad (failed for null).
    void BindTagList(TagListMng* list);
    // The second squad (a carrier to board, a move's reference) and a tag-control slot for its slot-0 unit; -1
    // (failed) when the key finds no squad in play.
    int32_t BindSecondTagByKey(const ScriptKey& key);
    // The rectangle a move out of an area leaves (each pair of corners ordered as int16).
    void SetArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // A move out of an area keeps clear of every carrier squad in play instead of the rectangle.
    void UseCarrierCells();
    // The blocked-cell bitmap rebuilt, with the rectangle marked blocked unless the carriers' cells are used.
    void PrepareArea();

    // ---- setters: each appends its step (the first free entry of the first 63; the parameters are stored even
    // when the program is full) ----
    void AddWait(int32_t frames);
    void AddReleaseTagCtrl();
    // The removal animation (16 bombed when `bombed` is 1, else 19) and the unit leaving its squad after it.
    void AddStartUnitRemoval(int32_t bombed);
    void AddDetachUnit();
    void AddSelectSubSlot();
    void AddChangeForm(int32_t robotId);
    // The camera to the bound squad; speed 0 jumps.
    void AddCameraToTag(int32_t speed, int32_t speedIndex);
    void AddMoveTag(int32_t x, int32_t y, int32_t speed, int32_t speedIndex, int32_t straight, int32_t keepFacing);
    // A move to the second squad's cell; nothing at all when the second squad is not on the map.
    void AddMoveToSecondTag(int32_t speed, int32_t speedIndex, int32_t straight, int32_t keepFacing);
    // A move to the nearest cell outside the area (or the carriers' cells).
    void AddMoveOutOfArea(int32_t speed, int32_t speedIndex, int32_t straight, int32_t keepFacing);
    void AddWithdraw(int32_t kind, int32_t mode, int32_t cargoCheck);
    void AddWaitWithdraw();
    void AddBoard();
    void AddDisembark();
    void AddChangeLayer(int32_t kind, int32_t animate);
    void AddFace(int32_t facing);
    void AddFaceCell(int32_t x, int32_t y);
    void AddWaitOnMap(int32_t value);
    // Waits for the watched squad's move, then puts the camera and cursor on its new cell.
    void AddWaitMoveAndCamera();
    void AddReleaseTagCtrlAgain();
    void AddReleaseSecondTagCtrl();
    // `scroll` 0 makes the camera step a jump.
    void AddCameraToCell(int32_t x, int32_t y, int32_t speedIndex, int32_t scroll);
    void AddCursorToCell(int32_t x, int32_t y, int32_t speed, int32_t speedIndex);
    void AddShowCursor();
    void AddHideCursor();
    void AddWaitCamera();
    // The effect steps each take one of the 16 effect entries and are refused (nothing appended, nothing stored)
    // once all are taken; each starts its effect and watches its id. The wait lasts while the id plays.
    void AddEffectAtCell(int32_t effect, int32_t x, int32_t y);
    void AddEffectOnTag(int32_t effect);
    void AddScreenEffect(int32_t effect);
    void AddWaitEffect();
    // The voice of an effect number (EffectVoiceCue) and the wait until no voice plays.
    void AddEffectSound(int32_t number);
    void AddWaitSound();
    // The list loop: the next squad of the bound list that the filter keeps (any with no filter) is bound; after
    // the last one the program goes on after the loop's end.
    void AddNextListTag(MapActionListFilter filter, int32_t value);
    void AddLoopBack();
    void AddLoopEnd();
    // Every squad of the list (only those aboard a carrier, which leave the list) removed at once.
    void AddWithdrawListNow(int32_t mode);
    void AddWithdrawCargoNow(int32_t mode);
    // Every squad of the list boards the second squad.
    void AddBoardList();
    // Waits until no squad of the list animates.
    void AddWaitList();
    // A special motion (nothing for motion -1).
    void AddMotion(int32_t motion, int32_t mode);

    // Runs the running step once: 0 go on at once, 1 busy (again next frame), 2 the program has ended.
    int32_t Step();

private:
    void Append(int32_t kind, int32_t frames);
    int32_t Advance();
    int32_t JumpToLast(int32_t kind);
    int32_t RunMove();
    int32_t RunMoveOutOfArea();
    int32_t RunNextListTag();
    bool TakeEffectEntry(int32_t effect);
};

MapActionJob& GetMapActionJob();
// The job's continuation: steps until a step is busy or the program ends (then the skip input is re-armed).
bool PollMapActionJob();
extern const ScriptContinuation kMapActionJobWait;
