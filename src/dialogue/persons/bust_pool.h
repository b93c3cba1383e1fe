// The bust pool of a story demo: up to 11 (person, face) pictures loaded one after another before the scene shows
// them. While the pool is active, persons take their pictures from it instead of loading their own.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

template <class T>
class HeapSingleton;

namespace vela::mt {
class RawBustData;
}

namespace MtA {

class PoolRawBustData {
public:
    static constexpr int32_t kEntryCount = 11;

    static PoolRawBustData* Instance();
    static void DestroyInstance();
    // Active while entry 0 holds a handle, a person and a face; false while no pool exists.
    static bool IsPoolActive();
    virtual ~PoolRawBustData();

    void ClearPool();
    // False for person -1, a face id with bit 15 set, a position without frame id, or a full pool; a pair
    // already registered is accepted again without a new entry.
    bool RegisterBust(int32_t personId, int32_t faceId, int32_t position, int32_t kindFlags);
    void StartBustLoading();
    // Requests the picture of the entry under the cursor -> true when the face loader accepted it.
    bool LoadCurrentBust();
    // Polled by the engine's wait: true once every entry is loaded or has failed.
    bool StepBustLoading();
    vela::mt::RawBustData* FindBust(int32_t personId, int32_t faceId) const;

    int32_t Cursor() const { return cursor_; }
    int32_t EntryPersonId(int32_t i) const { return entries_[static_cast<std::size_t>(i)].personId; }
    int32_t EntryFrameId(int32_t i) const { return entries_[static_cast<std::size_t>(i)].frameId; }

private:
    friend class HeapSingleton<PoolRawBustData>;
    PoolRawBustData();
    struct Entry {
        std::unique_ptr<vela::mt::RawBustData> bust;
        int32_t personId = -1;
        int16_t faceId = -1;
        int32_t frameId = 0;
    };
    std::array<Entry, kEntryCount> entries_;
    int32_t cursor_ = 0;
};

// The story demo's still picture. No loader serves it, so every request is refused and nothing is shown.
class PictureAtSDemo {
public:
    static PictureAtSDemo* Instance();
    static void DestroyInstance();
    virtual ~PictureAtSDemo() = default;

    // Clears the picture, then refuses a negative id or a duration of 0 or less, and otherwise asks the loader,
    // which refuses: always false.
    bool StartStillPicture(int32_t pictureId, int32_t duration);
    // 1 while inactive (the engine's wait then ends).
    int32_t StepStillPicture();
    void ClearStillPicture();
    bool IsActive() const { return active_ != 0; }

private:
    friend class HeapSingleton<PictureAtSDemo>;
    PictureAtSDemo() = default;
    uint8_t active_ = 0;
    int32_t pictureId_ = -1;
    int32_t countdown_ = 0;
};

}  // namespace MtA
