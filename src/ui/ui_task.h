// UI tasks: every window, cursor, menu and waiting step runs as a task that a task manager (task_manager.h) opens,
// updates once per frame, closes and deletes. A task knows its kind, its manager, the parent that waits for it and
// a target link naming the unit it is about; two state bits switch its input and its drawing off.
#pragma once
#include "base/kzt_object.h"

#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

class KZT_UI_TaskMng;

// The target link of a task: a squad and the unit's slot in it. Copies keep the serial id.
class KZT_TagCoordSet : public KZT_Object {
public:
    // With a unit: its squad and its slot there (slot 0 without squad); with null: no squad, slot 0.
    static void SetUnit(KZT_TagCoordSet& link, const vela::mt::Coordinator* unit);

    rask::mt::TagDun* tag = nullptr;
    int32_t slot = 0;
    int32_t extra = 0;  // carried along with the link, read by its users
};

// The unit at the tag set's slot of its squad; null without set or squad, or past the squad's slots.
vela::mt::Coordinator* GetTagSetUnit(const KZT_TagCoordSet* set);

class KZT_UITask_Base {
public:
    virtual ~KZT_UITask_Base() = default;
};

// State flag bits of every task.
inline constexpr uint16_t kTaskInputOff = 1;
inline constexpr uint16_t kTaskDrawOff = 2;
inline constexpr uint16_t kTaskSuspended = kTaskInputOff | kTaskDrawOff;

// Results of Update, read by the manager (other values count as 0).
inline constexpr int kTaskKeepRunning = 0;
inline constexpr int kTaskFinished = 1;
inline constexpr int kTaskCloseAll = 2;
inline constexpr int kTaskCloseToFocus = 3;

class KZT_UITask : public KZT_UITask_Base {
public:
    KZT_UITask() = default;
    KZT_UITask(const KZT_UITask&) = delete;
    KZT_UITask& operator=(const KZT_UITask&) = delete;

    // Clears kind, owner, parent, class words and state flags, sets the skip byte and copies the link (or clears
    // it). Returns the link's extra (0 without link). Only unlisted tasks use it directly: it forgets kind and owner.
    virtual int Open(void* parameters, const KZT_TagCoordSet* link);
    virtual int Update(int unused);
    virtual void Close(int unused);
    // Message 1 ops 0 and 1 set and clear the state flags given in the value's low 16 bits (and return 1); the
    // classes answer further messages (the map system window, kind 30, reloads its display settings on (0, 34)).
    virtual int OnMessage(int message, int operation, void* value);
    virtual void AddStateFlags(uint16_t flags);
    virtual void RemoveStateFlags(uint16_t flags);

    // Copies the link (or clears it without one) and clears the state flags, as windows do when they open.
    void TakeOpenLink(const KZT_TagCoordSet* source);
    // Input and drawing both off.
    bool IsSuspended() const { return (stateFlags & kTaskSuspended) == kTaskSuspended; }

    // Change the state flags directly, without a message.
    void SetStateFlags(uint16_t flags) { stateFlags = static_cast<uint16_t>(stateFlags | flags); }
    void ClearStateFlags(uint16_t flags) { stateFlags = static_cast<uint16_t>(stateFlags & ~flags); }

    // The unit in the link's slot of the link's squad; null without squad or past its slots.
    static vela::mt::Coordinator* GetTargetUnit(const KZT_UITask* task);
    // For a non-null `other`: the task has no manager, or its manager lists `other`.
    static bool IsListedWithOwner(const KZT_UITask* task, const KZT_UITask* other);
    // Gives the parent (when listed as above) RemoveStateFlags(flags); for flags 1 and 3 the parent skips the rest
    // of the frame in any case, so it cannot act on the key press that ended this task.
    static void NotifyParent(KZT_UITask* task, uint16_t flags);
    static void AddParentStateFlags(KZT_UITask* task, uint16_t flags);
    // The parent; with `check`, only when the task has a manager that lists it.
    static KZT_UITask* GetParent(const KZT_UITask* task, bool check);
    // The nearest ancestor of that kind the predicate accepts (null predicate: any).
    static KZT_UITask* FindAncestorByKind(const KZT_UITask* task, int kind, bool (*predicate)(KZT_UITask*));
    // A wait task (kind 35) in the window's own manager, with the window's link: after `frames` frames it calls
    // `callback` with the first `count` (0..3) arguments as its user words. The parent is not set. Null when the
    // window is not listed in a manager or the task cannot be opened.
    // A function task (kind 37) in the task's manager that runs `step` with `data` until it reports the end, and
    // moves the unit to the layer it asks for: `layer` when not negative, else the layer of the terrain under the
    // unit (read for water under the free cursor's menu). Null when the unit stays where it is (its movement type
    // outside 0..3, the layer unchanged, no terrain and no layer) or nothing could open.
    static KZT_UITask* OpenMoveLayerChange(KZT_UITask* task, vela::mt::Coordinator* unit,
                                           int (*step)(uint64_t* userWord, KZT_UITask* task), void* data,
                                           const KZT_TagCoordSet* link, int32_t layer);
    static KZT_UITask* OpenWaitExec(KZT_UITask* window, int32_t frames, int (*callback)(KZT_UITask*, uint64_t*),
                                    const uint64_t* arguments, int count);

    int32_t kind = 0;
    uint16_t stateFlags = 0;
    uint8_t skipThisFrame = 1;
    uint8_t autoDelete = 0;
    KZT_UI_TaskMng* owner = nullptr;
    KZT_UITask* parent = nullptr;
    uintptr_t classWords[5] = {};
    KZT_TagCoordSet link;
};

// AddStateFlags(flags) on each ancestor of the task, up to (not including) the first one of the given kind.
void AddStateFlagsUpToKind(KZT_UITask* task, uint16_t flags, int kind);

// The opening slide of a window: a fixed offset, or (type 1) an offset that halves its way back to zero.
template <typename TypeField>
struct SlideRecord {
    // Stores offsets and steps and saves them; type 1 replaces the steps by 0.1 (x) and 0.05 (y) towards zero.
    void Start(int32_t slideType, float offX, float offY, float stepXIn, float stepYIn);
    // Idle: state 10 and everything zero; otherwise state 0 and the saved values back.
    void Restart(bool idle);
    // Adds the offset to the position (flag bit 0 keeps x, bit 1 keeps y) and, for type 1, advances it.
    void Apply(float& x, float& y, uint32_t flags);

    int32_t state = 0;
    TypeField type = 0;
    float stepX = 0, stepY = 0;
    float offsetX = 0, offsetY = 0;
    float savedStepX = 0, savedStepY = 0;
    float savedOffsetX = 0, savedOffsetY = 0;
};

// A free-standing slide, its type held as a full int.
using SlideState = SlideRecord<int32_t>;

// A window: a task with two slide slots (0 and 1).
class KZT_UITask_Wnd : public KZT_UITask {
public:
    static void StartSlide(KZT_UITask_Wnd& wnd, int32_t type, float offsetX, float offsetY, float stepX,
                           float stepY, int slot);
    static void RestartSlide(KZT_UITask_Wnd& wnd, bool idle, int slot);
    static void ApplySlide(KZT_UITask_Wnd& wnd, float& x, float& y, uint32_t flags, int slot);

    SlideRecord<uint8_t> slides[2];
    uint8_t windowByte = 0;
    int32_t windowWord = 0;
};
