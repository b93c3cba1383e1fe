/*
 * Loads event pictures and stage data files through a fixed set of slots. A request only fills a
 * free slot; repeated UpdateLoader calls then take it from requested through loading to ready.
 * Pictures are effects started paused, while data files go through the shared file loader. A slot
 * stays taken until it is released, and the release too is carried out by later UpdateLoader
 * calls.
 */
#include "script/events/event_picture_loader.h"

#include "draw2d/effect/effect_slots.h"
#include "app/files/stage_data_path.h"

#include <cstring>

namespace {

void FreePictureSlot(EventPictureSlot& slot) { slot = EventPictureSlot{}; }

// The state a load reaches when it ends: ready, or straight to release when a release was asked for meanwhile.
int32_t StateAfterLoad(const EventPictureSlot& slot) {
    return slot.releaseWhenReady == 1 ? kEventPictureReleaseRequested : kEventPictureReady;
}

}  // namespace

EventPictureLoader::~EventPictureLoader() {
    for (EventPictureSlot& slot : slots_) {
        if (slot.kind == kEventPictureKindDataFile && slot.state != kEventPictureLoading) FreeLoadResult(&slot.result);
    }
}

// Init itself neither frees a loaded buffer nor finishes an effect, so slots in use have to be
// released first.
void EventPictureLoader::Init() {
    for (EventPictureSlot& slot : slots_) FreePictureSlot(slot);
}

// An index out of range gives null, so the -1 of a failed request can be passed to the index
// functions: a release does nothing and the state reads as free.
EventPictureSlot* EventPictureLoader::Find(int slot) {
    return slot >= 0 && slot < kEventPictureSlotCount ? &slots_[static_cast<std::size_t>(slot)] : nullptr;
}

const EventPictureSlot* EventPictureLoader::Find(int slot) const {
    return slot >= 0 && slot < kEventPictureSlotCount ? &slots_[static_cast<std::size_t>(slot)] : nullptr;
}

int EventPictureLoader::TakeFreeSlot() {
    for (int i = 0; i < kEventPictureSlotCount; ++i) {
        EventPictureSlot& slot = slots_[static_cast<std::size_t>(i)];
        if (slot.kind != kEventPictureFree) continue;
        FreePictureSlot(slot);
        // The kind is still free here. The caller has to set it, or the next request would take
        // the same slot.
        slot.state = kEventPictureRequested;
        return i;
    }
    return -1;
}

int EventPictureLoader::RequestPicture(int effectId, int drawMode, int frameStep, int effectGroup, int startFrame,
                                       int frameLimit, int loopStart, int loop) {
    const int index = TakeFreeSlot();
    if (index < 0) return -1;
    EventPictureSlot& slot = slots_[static_cast<std::size_t>(index)];
    slot.kind = kEventPictureKindPicture;
    slot.effectId = effectId;
    slot.drawMode = drawMode;
    slot.frameStep = frameStep;
    slot.effectGroup = effectGroup;
    slot.startFrame = startFrame;
    slot.frameLimit = frameLimit;
    slot.loopStart = loopStart;
    slot.loop = loop;
    // No effect exists yet, so GetPictureHandle answers -1 until StepPicture has started one.
    slot.handle = -1;
    return index;
}

int EventPictureLoader::RequestDataFile(int entry) {
    StageDataPath where{};
    // The path is built before a slot is taken, so a failure here leaves no slot occupied.
    if (!BuildStageDataPath(entry, &where)) return -1;
    const int index = TakeFreeSlot();
    if (index < 0) return -1;
    EventPictureSlot& slot = slots_[static_cast<std::size_t>(index)];
    slot.kind = kEventPictureKindDataFile;
    // The path is cut to 127 characters.
    const std::size_t length = strnlen(where.path, sizeof slot.path - 1);
    std::memcpy(slot.path, where.path, length);
    slot.path[length] = 0;
    slot.entryIndex = where.entryIndex;
    slot.size = static_cast<int32_t>(where.size);
    return index;
}

bool EventPictureLoader::StepPicture(EventPictureSlot& slot) {
    switch (slot.state) {
    case kEventPictureRequested: {
        const int handle = StartEffect(slot.effectId, slot.drawMode, 0.0f, 0.0f, 0.0f, slot.frameStep,
                                       slot.effectGroup, slot.loop, -1, 0, nullptr, 1.0f, 255, 255, 255, 255);
        // A failed start gives the slot back, so the index the requester holds then reads as free.
        if (handle < 0) {
            FreePictureSlot(slot);
            return false;
        }
        slot.handle = handle;
        // A negative value in these three settings leaves the effect's own setting alone.
        if (slot.startFrame >= 0) SetEffectFrame(handle, slot.startFrame);
        if (slot.frameLimit >= 0) SetEffectFrameLimit(handle, slot.frameLimit);
        if (slot.loopStart >= 0) SetEffectLoopStart(handle, slot.loopStart);
        SetEffectPaused(handle, 1);
        slot.state = kEventPictureLoading;
        return true;
    }
    case kEventPictureLoading:
        // The change to the playing state marks the end of the load. Until then the true result
        // holds back the slots after this one.
        if (GetEffectState(slot.handle) != kEffectStatePlaying) return true;
        slot.state = StateAfterLoad(slot);
        return false;
    case kEventPictureReleaseRequested:
        // An effect that has already ended needs no finish request, so its slot is freed at once.
        if (IsEffectSlotInUse(slot.handle) != 0) {
            RequestEffectFinish(slot.handle);
            slot.state = kEventPictureReleasing;
        } else {
            FreePictureSlot(slot);
        }
        return false;
    case kEventPictureReleasing:
        // The group is updated from here so that the requested finish can go through, and the slot
        // is kept until the effect reads idle.
        UpdateEffectSlots(slot.effectGroup);
        if (GetEffectState(slot.handle) == kEffectStateIdle) FreePictureSlot(slot);
        return false;
    default: return false;
    }
}

bool EventPictureLoader::StepDataFile(EventPictureSlot& slot) {
    switch (slot.state) {
    case kEventPictureRequested:
        // The busy state belongs to the file loader as a whole, so a load starts only when it is
        // idle. Otherwise the slot stays requested and is tried again on the next call.
        if (IsFileLoadBusy() == 0 && TryStartLoadByIndex(slot.path, slot.entryIndex, &slot.result) == 0) {
            slot.state = kEventPictureLoading;
            return true;
        }
        return false;
    case kEventPictureLoading:
        if (IsFileLoadBusy() != 0) return true;
        slot.state = StateAfterLoad(slot);
        return false;
    case kEventPictureReleaseRequested:
    case kEventPictureReleasing:
        // Unlike an effect, a buffer needs no winding down, so it goes in one step. Pointers from
        // GetLoadedData are invalid from here on.
        FreeLoadResult(&slot.result);
        FreePictureSlot(slot);
        return false;
    default: return false;
    }
}

void EventPictureLoader::UpdateLoader() {
    for (EventPictureSlot& slot : slots_) {
        if (slot.kind == kEventPictureFree || slot.state == kEventPictureReady) continue;
        const bool ends = slot.kind == kEventPictureKindPicture ? StepPicture(slot) : StepDataFile(slot);
        // A slot that starts or continues a load ends the pass. With slots 1 and 2 requested, slot
        // 1 starts first, and slot 2 starts in the pass that finds slot 1 loaded.
        if (ends) return;
    }
}

bool EventPictureLoader::IsLoaderBusy() const {
    for (const EventPictureSlot& slot : slots_) {
        // Slots being released count as busy too, so false means that each slot is either free or
        // ready.
        if (slot.kind != kEventPictureFree && slot.state != kEventPictureReady) return true;
    }
    return false;
}

const uint8_t* EventPictureLoader::GetLoadedData(int index) const {
    const EventPictureSlot* slot = Find(index);
    if (slot == nullptr || slot->kind != kEventPictureKindDataFile || slot->state != kEventPictureReady) return nullptr;
    return slot->result.buffer;
}

uint32_t EventPictureLoader::GetLoadedSize(int index) const {
    // A non-null answer proves that the index is valid, so Find cannot return null here.
    return GetLoadedData(index) != nullptr ? Find(index)->result.size : 0;
}

int EventPictureLoader::GetPictureHandle(int index) const {
    const EventPictureSlot* slot = Find(index);
    // The handle is given out while the picture is still loading or being released, so SlotState
    // has to be asked whether it is ready.
    return slot != nullptr && slot->kind == kEventPictureKindPicture ? slot->handle : -1;
}

void EventPictureLoader::ReleaseSlot(int index) {
    EventPictureSlot* slot = Find(index);
    if (slot == nullptr || slot->kind == kEventPictureFree) return;
    if (slot->state == kEventPictureRequested || slot->state == kEventPictureLoading) {
        // A request is not cancelled: the load runs to its end, and StateAfterLoad then sends the
        // slot on to its release.
        slot->releaseWhenReady = 1;
    } else if (slot->state == kEventPictureReady) {
        slot->state = kEventPictureReleaseRequested;
    }
}

void EventPictureLoader::ReleaseAllSlots() {
    // This only marks the slots. UpdateLoader has to keep running until IsLoaderBusy answers
    // false.
    for (int i = 0; i < kEventPictureSlotCount; ++i) ReleaseSlot(i);
}

int32_t EventPictureLoader::SlotState(int index) const {
    const EventPictureSlot* slot = Find(index);
    return slot != nullptr ? slot->state : kEventPictureFree;
}
