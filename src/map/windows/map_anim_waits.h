// Two execution tasks that wait for map animations other commands start: the animation end-wait (task kind 29)
// plays an effect on a point, on a list of units one after another or on all of them at once, and calls back when
// it has ended; the tag-animation wait (kind 44) plays a squad array's tag animations as map plates and calls back
// when the last plate has ended. Also the layer-change window's end as the unit move window uses it.
#pragma once
#include <cstdint>
#include <vector>


#include "map/command_targets.h"
#include "map/plates/tag_animations.h"
#include "ui/exec_tasks.h"

inline constexpr int kAnimEndWaitTask = 29;
inline constexpr int kTagAnimationWaitTask = 44;

// The effect slots as the end-wait uses them. By default the effect player; a test installs its own.
struct AnimWaitEffectLayer {
    // A map effect at a world position (the effect player starts it with mode 0 whatever the mode); slot or -1.
    int (*start)(int id, int mode, float x, float height, float z);
    // 0 once the slot has ended.
    int (*state)(int slot);
    bool (*loaderBusy)();
};
const AnimWaitEffectLayer& GetAnimWaitEffectLayer();
// Null: the effect player again.
void SetAnimWaitEffectLayer(const AnimWaitEffectLayer* layer);

class KZT_UIT_AnimExec_EndWait : public KZT_UIT_Exec {
public:
    // `parameters` points at AnimEndWaitParams; null opens nothing to wait for (the task ends on its first update).
    int Open(void* parameters, const KZT_TagCoordSet* source) override;
    int Update(int unused) override;
    void Close(int unused) override;

    AnimEndWaitParams params;
    std::vector<vela::mt::Coordinator*> units;  // the units still to play on, in order
    int32_t slot = -1;
    uint8_t playing = 0;

private:
    void StartAt(float x, float height, float z);
    void StartOnEveryUnitLeft();
    void StartOnNextUnit();
};

// The open parameters of the tag-animation wait: the squad array it takes over (moved out of the caller's), plays
// and releases when it closes, the number of squads to play, and the callback with its argument.
struct TagAnimationWaitParams {
    TagMapAnimationArray* animations = nullptr;
    int32_t count = 0;
    int (*onEnd)(KZT_UITask* window, void* argument) = nullptr;
    void* argument = nullptr;
};

class KZT_UIT_TagAnimationWait : public KZT_UIT_Exec {
public:
    int Open(void* parameters, const KZT_TagCoordSet* source) override;
    int Update(int unused) override;
    // Stops a plate run it started and releases the squad array.
    void Close(int unused) override;

    TagMapAnimationArray animations;
    int32_t count = 0;
    int (*onEnd)(KZT_UITask* window, void* argument) = nullptr;
    void* argument = nullptr;
    uint8_t startPending = 1;
    uint8_t running = 0;
};

// The layer-change window for the unit (its link given) towards `layer`, child of `window`: once the squad's map
// effect step is back at 0 the window is woken after a two-frame wait and the command menus on its parent chain are
// rebuilt. False when the unit stays on its layer (nothing opened).
bool OpenLayerChangeThenReopenMenu(KZT_UITask* window, vela::mt::Coordinator* unit, const KZT_TagCoordSet* link,
                                   int32_t layer);
// The two-frame wait that wakes the window (and rebuilds its command menus) without a layer change.
void OpenMenuReopenWait(KZT_UITask* window);
// The layer-change window's step: MoveLayerChangeStep, and at its end the wake-up above for the change window's
// parent. 1 when done.
int ReopenAfterLayerChange(uint64_t* userWord, KZT_UITask* changeWindow);
