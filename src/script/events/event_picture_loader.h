// The event-picture loader: eight slots that bring pictures (effect-slot animations) and numbered stage-data files
// into memory in the background and hand them out when they are ready. Loads run one at a time, in slot order.
//
// Owner protocol: create and Init; request entries; each frame UpdateLoader, then wait while IsLoaderBusy; take
// the data of each ready slot (GetLoadedData or GetPictureHandle) and ReleaseSlot it once copied; at the end
// ReleaseAllSlots and keep calling UpdateLoader until IsLoaderBusy is false, then delete the loader.
//
// Main thread only.
#pragma once
#include "app/files/file_loader.h"

#include <array>
#include <cstdint>

inline constexpr int kEventPictureSlotCount = 8;
inline constexpr int kEventPicturePathCapacity = 128;

// Slot kinds and states.
inline constexpr int32_t kEventPictureFree = -1;
inline constexpr int32_t kEventPictureKindPicture = 0;
inline constexpr int32_t kEventPictureKindDataFile = 2;
inline constexpr int32_t kEventPictureRequested = 0;
inline constexpr int32_t kEventPictureLoading = 1;
inline constexpr int32_t kEventPictureReady = 2;
inline constexpr int32_t kEventPictureReleaseRequested = 3;
inline constexpr int32_t kEventPictureReleasing = 4;

struct EventPictureSlot {
    int32_t kind = kEventPictureFree;
    int32_t state = kEventPictureFree;
    uint8_t releaseWhenReady = 0;  // a release asked for before the slot was ready
    // A picture. A negative start frame, frame limit or loop start leaves the effect's own value.
    int32_t effectId = 0;
    int32_t drawMode = 0;
    int32_t frameStep = 0;
    int32_t effectGroup = 0;
    int32_t startFrame = 0;
    int32_t frameLimit = 0;
    int32_t loopStart = 0;
    int32_t loop = 0;
    int32_t handle = -1;  // the effect slot, -1 until started
    // A stage-data file: the pack's path, the entry's index in it and its listed size.
    char path[kEventPicturePathCapacity] = {};
    int32_t entryIndex = 0;
    int32_t size = 0;
    LoadResult result;
};

class EventPictureLoader {
public:
    EventPictureLoader() = default;
    // Frees the buffers of data files the owner still holds (a load still in flight is the owner's to wait for).
    ~EventPictureLoader();
    EventPictureLoader(const EventPictureLoader&) = delete;
    EventPictureLoader& operator=(const EventPictureLoader&) = delete;

    // Every slot free.
    void Init();
    // Takes the lowest free slot for an effect, started by a later UpdateLoader; -1 when all eight are taken.
    int RequestPicture(int effectId, int drawMode, int frameStep, int effectGroup, int startFrame, int frameLimit,
                       int loopStart, int loop);
    // Takes the lowest free slot for stage-data number `entry` (BuildStageDataPath); -1 when all eight are taken or
    // no pack holds the number.
    int RequestDataFile(int entry);
    // One step of the slots: at most one load started, and the first slot still loading ends the step.
    void UpdateLoader();
    // True while any used slot is requested, loading or being released (ready slots do not count).
    bool IsLoaderBusy() const;
    // The loaded bytes of a ready data-file slot; null otherwise.
    const uint8_t* GetLoadedData(int slot) const;
    // The number of those bytes; 0 when there are none.
    uint32_t GetLoadedSize(int slot) const;
    // The effect slot of a picture slot (-1 before it starts, or when its start failed); -1 for other kinds.
    int GetPictureHandle(int slot) const;
    // A requested or loading slot is released when its load ends; a ready slot now. Slot numbers outside 0-7 and
    // free slots are ignored.
    void ReleaseSlot(int slot);
    void ReleaseAllSlots();
    // The slot's state (kEventPictureFree for a free slot or a number outside 0-7).
    int32_t SlotState(int slot) const;

private:
    // True when the visit of the slots ends here.
    bool StepPicture(EventPictureSlot& slot);
    bool StepDataFile(EventPictureSlot& slot);
    int TakeFreeSlot();
    EventPictureSlot* Find(int slot);
    const EventPictureSlot* Find(int slot) const;

    std::array<EventPictureSlot, kEventPictureSlotCount> slots_{};
};
