#include "dialogue/persons/bust_pool.h"

#include "data/heap_singleton.h"
#include "data/scenario/raw_bust_data.h"
#include "dialogue/message_adapters.h"

namespace MtA {

namespace {

// The pool requests its pictures as person kind 1.
constexpr int32_t kPoolPersonKind = 1;
// The kind its frame ids are looked up with.
constexpr int32_t kPoolFrameKind = 3;
}  // namespace

PoolRawBustData* PoolRawBustData::Instance() { return HeapSingleton<PoolRawBustData>::Get(); }

void PoolRawBustData::DestroyInstance() { HeapSingleton<PoolRawBustData>::Destroy(); }

bool PoolRawBustData::IsPoolActive() {
    const PoolRawBustData* pool = HeapSingleton<PoolRawBustData>::Find();
    if (pool == nullptr) return false;
    const Entry& first = pool->entries_[0];
    return first.bust != nullptr && first.personId != -1 && first.faceId >= 0;
}

PoolRawBustData::PoolRawBustData() = default;
PoolRawBustData::~PoolRawBustData() = default;

void PoolRawBustData::ClearPool() {
    for (Entry& entry : entries_) {
        entry.bust.reset();
        entry.personId = -1;
        entry.faceId = -1;
        entry.frameId = 0;
    }
    cursor_ = 0;
}

bool PoolRawBustData::RegisterBust(int32_t personId, int32_t faceId, int32_t position, int32_t kindFlags) {
    if (personId == -1 || (faceId & 0x8000) != 0) return false;
    const auto face = static_cast<int16_t>(faceId);
    for (Entry& entry : entries_) {
        if (entry.personId == personId && entry.faceId == face) return true;
        if (entry.bust == nullptr && entry.personId == -1 && entry.faceId < 0) {
            int32_t frameId = 0;
            if (!GetFrameId(position, frameId, kPoolFrameKind, kindFlags)) return false;
            entry.frameId = frameId;
            entry.personId = personId;
            entry.faceId = face;
            return true;
        }
    }
    return false;
}

void PoolRawBustData::StartBustLoading() {
    cursor_ = 0;
    LoadCurrentBust();
}

bool PoolRawBustData::LoadCurrentBust() {
    if (cursor_ < 0 || cursor_ >= kEntryCount) return false;
    Entry& entry = entries_[static_cast<std::size_t>(cursor_)];
    if (entry.personId == -1 || entry.faceId < 0) return false;
    if (entry.bust == nullptr) entry.bust = std::make_unique<vela::mt::RawBustData>();
    const rask::mt::FaceStyle style{entry.frameId, static_cast<uint8_t>(kPoolPersonKind)};
    return entry.bust->Request(entry.personId, entry.faceId, &style);
}

bool PoolRawBustData::StepBustLoading() {
    if (cursor_ >= kEntryCount) return true;
    const Entry& entry = entries_[static_cast<std::size_t>(cursor_)];
    // A picture that failed (or whose request was refused) is not waited for: its person shows without it.
    if (entry.bust != nullptr && !entry.bust->IsLoaded(entry.frameId) && !entry.bust->LoadFailed()) return false;
    // The next registered entry; one whose request is refused is passed over, so that every later entry still gets
    // its handle (a person looks for its handle in the pool and waits until it is there).
    for (++cursor_; cursor_ < kEntryCount; ++cursor_) {
        const Entry& next = entries_[static_cast<std::size_t>(cursor_)];
        if (next.personId == -1 || next.faceId < 0) return true;
        if (LoadCurrentBust()) return false;
    }
    return true;
}

vela::mt::RawBustData* PoolRawBustData::FindBust(int32_t personId, int32_t faceId) const {
    const auto face = static_cast<int16_t>(faceId);
    for (const Entry& entry : entries_) {
        if (entry.personId == personId && entry.faceId == face && entry.bust != nullptr) return entry.bust.get();
    }
    return nullptr;
}

PictureAtSDemo* PictureAtSDemo::Instance() { return HeapSingleton<PictureAtSDemo>::Get(); }

void PictureAtSDemo::DestroyInstance() { HeapSingleton<PictureAtSDemo>::Destroy(); }

bool PictureAtSDemo::StartStillPicture(int32_t pictureId, int32_t duration) {
    ClearStillPicture();
    if (pictureId < 0 || duration <= 0) return false;
    // No still-picture loader exists: the request is refused.
    return false;
}

int32_t PictureAtSDemo::StepStillPicture() { return active_ == 0 ? 1 : 0; }

void PictureAtSDemo::ClearStillPicture() {
    active_ = 0;
    pictureId_ = -1;
    countdown_ = 0;
}

}  // namespace MtA
