/*
 * Implements the task base with its owner, parent and target links, and the slides that move a
 * window into place. AddStateFlags and RemoveStateFlags travel through the virtual OnMessage, so a
 * derived class can react to them, while SetStateFlags and ClearStateFlags write the bits
 * directly. The static helpers climb the parent chain and ask the owner whether a parent is listed
 * before sending it flags. StartSlide stores a slide, RestartSlide replays it, and ApplySlide adds
 * its offset and moves a type-1 slide one step on, so its speed follows the number of calls.
 */
#include "ui/ui_task.h"

#include "data/coordinator.h"
#include "data/tag_crew.h"
#include "ui/task_manager.h"

#include <cmath>

void KZT_TagCoordSet::SetUnit(KZT_TagCoordSet& link, const vela::mt::Coordinator* unit) {
    if (unit == nullptr) {
        link.tag = nullptr;
        link.slot = 0;
        return;
    }
    // The slot is stored as a number at this moment, so the link follows the slot, not the unit,
    // if the squad's order changes later. extra keeps its old value.
    link.tag = unit->owner;
    link.slot = unit->owner != nullptr ? GetTagCrewSlot(unit->owner, unit) : 0;
}

// owner and parent are cleared here, so they have to be set after this call, not before it.
int KZT_UITask::Open(void*, const KZT_TagCoordSet* source) {
    kind = 0;
    owner = nullptr;
    parent = nullptr;
    for (uintptr_t& word : classWords) word = 0;
    stateFlags = 0;
    skipThisFrame = 1;
    if (source != nullptr) {
        link = *source;
        return source->extra;
    }
    link.tag = nullptr;
    link.slot = 0;
    link.extra = 0;
    return 0;
}

void KZT_UITask::TakeOpenLink(const KZT_TagCoordSet* source) {
    if (source != nullptr) {
        link = *source;
    } else {
        link.tag = nullptr;
        link.slot = 0;
        link.extra = 0;
    }
    stateFlags = 0;
}

int KZT_UITask::Update(int) { return kTaskKeepRunning; }

void KZT_UITask::Close(int) {}

int KZT_UITask::OnMessage(int message, int operation, void* value) {
    // The value is not a pointer to follow: only its low 16 bits count, so 0x10003 acts as flags
    // 3.
    const auto flags = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(value) & 0xFFFFu);
    if (message == 1 && operation == 0) {
        SetStateFlags(flags);
        return 1;
    }
    if (message == 1 && operation == 1) {
        ClearStateFlags(flags);
        return 1;
    }
    return 0;
}

void KZT_UITask::AddStateFlags(uint16_t flags) { OnMessage(1, 0, reinterpret_cast<void*>(uintptr_t{flags})); }

void KZT_UITask::RemoveStateFlags(uint16_t flags) { OnMessage(1, 1, reinterpret_cast<void*>(uintptr_t{flags})); }

vela::mt::Coordinator* GetTagSetUnit(const KZT_TagCoordSet* set) {
    const rask::mt::TagDun* tag = set != nullptr ? set->tag : nullptr;
    if (tag == nullptr || set->slot < 0 || set->slot >= GetTagSlotCount(tag)) return nullptr;
    return GetTagSlotUnit(tag, set->slot);
}

vela::mt::Coordinator* KZT_UITask::GetTargetUnit(const KZT_UITask* task) { return GetTagSetUnit(&task->link); }

bool KZT_UITask::IsListedWithOwner(const KZT_UITask* task, const KZT_UITask* other) {
    if (other == nullptr) return false;
    return task->owner == nullptr || task->owner->IsListed(other);
}

void KZT_UITask::NotifyParent(KZT_UITask* task, uint16_t flags) {
    KZT_UITask* parent = task->parent;
    if (parent == nullptr) return;
    if (IsListedWithOwner(task, parent)) parent->RemoveStateFlags(flags);
    // Flag 2 alone leaves the skip byte as it was, since it concerns drawing and not input.
    if (flags == 1 || flags == 3) parent->skipThisFrame = 1;
}

void KZT_UITask::AddParentStateFlags(KZT_UITask* task, uint16_t flags) {
    if (task->parent != nullptr && IsListedWithOwner(task, task->parent)) task->parent->AddStateFlags(flags);
}

KZT_UITask* KZT_UITask::GetParent(const KZT_UITask* task, bool check) {
    if (!check) return task->parent;
    // Stricter than IsListedWithOwner: a task without an owner gets null here, where that test
    // would pass.
    if (task->owner == nullptr || task->parent == nullptr || !task->owner->IsListed(task->parent)) return nullptr;
    return task->parent;
}

KZT_UITask* KZT_UITask::FindAncestorByKind(const KZT_UITask* task, int kind, bool (*predicate)(KZT_UITask*)) {
    // The search starts at the parent, so the task itself is no match, and an ancestor the
    // predicate refuses does not stop the climb.
    for (KZT_UITask* ancestor = task->parent; ancestor != nullptr; ancestor = ancestor->parent) {
        if (ancestor->kind == kind && (predicate == nullptr || predicate(ancestor))) return ancestor;
    }
    return nullptr;
}

void AddStateFlagsUpToKind(KZT_UITask* task, uint16_t flags, int kind) {
    if (task == nullptr) return;
    // Without an ancestor of that kind, the flags reach the whole chain up to its root.
    for (KZT_UITask* ancestor = task->parent; ancestor != nullptr && ancestor->kind != kind;
         ancestor = ancestor->parent) {
        ancestor->AddStateFlags(flags);
    }
}

namespace {

// A type-1 step towards zero on one axis: the step halves each frame; a crossing of zero or a tiny step ends it.
void AdvanceHalving(float& offset, float& step) {
    // Halved steps of 0.1 add up to less than 0.2, so a larger offset would not arrive by itself.
    // From -0.3 six calls reach about -0.103; the step is then about 0.0016 and the seventh call
    // jumps to zero.
    if (offset == 0.0f || std::fabs(step) <= 0.002f) {
        offset = 0.0f;
        return;
    }
    const float oldStep = step;
    step *= 0.5f;
    offset += oldStep;
    // Offset and step having the same sign means zero was passed: 0.05 with step -0.1 becomes
    // -0.05 with step -0.05, and both end at zero.
    if ((offset < 0.0f && step < 0.0f) || (offset > 0.0f && step > 0.0f)) {
        step = 0.0f;
        offset = 0.0f;
    }
}

float StepTowardsZero(float offset, float magnitude, float given) {
    if (offset > 0.0f) return -magnitude;
    if (offset < 0.0f) return magnitude;
    return given;
}

}  // namespace

template <typename TypeField>
void SlideRecord<TypeField>::Start(int32_t slideType, float offX, float offY, float stepXIn, float stepYIn) {
    type = static_cast<TypeField>(slideType);
    state = 0;
    offsetX = savedOffsetX = offX;
    offsetY = savedOffsetY = offY;
    stepX = stepXIn;
    stepY = stepYIn;
    if (type == 1) {
        stepX = StepTowardsZero(offX, 0.1f, stepX);
        stepY = StepTowardsZero(offY, 0.05f, stepY);
    }
    // Saved after the type-1 steps are chosen, so Restart replays the same movement.
    savedStepX = stepX;
    savedStepY = stepY;
}

template <typename TypeField>
void SlideRecord<TypeField>::Restart(bool idle) {
    // The saved values are left alone, so a later Restart(false) can still play the slide.
    if (idle) {
        state = 10;
        stepX = stepY = offsetX = offsetY = 0.0f;
        return;
    }
    state = 0;
    stepX = savedStepX;
    stepY = savedStepY;
    offsetX = savedOffsetX;
    offsetY = savedOffsetY;
}

template <typename TypeField>
void SlideRecord<TypeField>::Apply(float& x, float& y, uint32_t flags) {
    // The offset is added before it advances, so the first call shows the full start offset. The
    // flags hold back only the addition; a masked axis still advances.
    if ((flags & 1u) == 0) x += offsetX;
    if ((flags & 2u) == 0) y += offsetY;
    if (type != 1) return;
    AdvanceHalving(offsetX, stepX);
    AdvanceHalving(offsetY, stepY);
}

template struct SlideRecord<int32_t>;
template struct SlideRecord<uint8_t>;

void KZT_UITask_Wnd::StartSlide(KZT_UITask_Wnd& wnd, int32_t type, float offsetX, float offsetY, float stepX,
                                float stepY, int slot) {
    // A window keeps the type in eight bits, so 257 would act as type 1. Slots other than 0 and 1
    // are ignored.
    if (slot == 0 || slot == 1) wnd.slides[slot].Start(type, offsetX, offsetY, stepX, stepY);
}

void KZT_UITask_Wnd::RestartSlide(KZT_UITask_Wnd& wnd, bool idle, int slot) {
    if (slot == 0 || slot == 1) wnd.slides[slot].Restart(idle);
}

void KZT_UITask_Wnd::ApplySlide(KZT_UITask_Wnd& wnd, float& x, float& y, uint32_t flags, int slot) {
    if (slot == 0 || slot == 1) wnd.slides[slot].Apply(x, y, flags);
}
