// Decoding ahead of the mixer: the rings, the feeds and the decoding thread.
#include "platform/audio/decode_stream.h"
#include "platform/audio/kit_internal.h"
#include "platform/os/paths.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat::audio {

namespace detail {

// Frees its own block, then takes the other's and leaves that one empty, so one holder frees each
// block. Without the self check, Reset would free the very block about to be taken.
KitFloats& KitFloats::operator=(KitFloats&& other) noexcept {
    if (this != &other) {
        Reset();
        data_ = other.data_;
        size_ = other.size_;
        other.data_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

bool KitFloats::Allocate(std::size_t count) {
    if (!AllocateUncleared(count)) return false;
    if (count != 0) std::memset(data_, 0, count * sizeof(float));
    return true;
}

// The old block goes first, so its contents are lost even when the new allocation fails; the
// holder is then empty. A count of 0 succeeds without a block.
bool KitFloats::AllocateUncleared(std::size_t count) {
    Reset();
    if (count == 0) return true;
    data_ = static_cast<float*>(KitAllocate(count * sizeof(float)));
    if (data_ == nullptr) return false;
    size_ = count;
    return true;
}

void KitFloats::Reset() {
    if (data_ != nullptr) KitFree(data_);
    data_ = nullptr;
    size_ = 0;
}

// The storage is sized once, in floats, and Reset later divides it by the channel count in use. A
// ring allocated for 24,000 stereo frames holds 48,000 floats, so for a mono file it has room for
// 48,000 frames and a refill mark of 24,000.
bool StreamRing::Allocate(uint32_t capacityFrames, int32_t maxChannels) {
    const int32_t channels = std::clamp(maxChannels, 1, 2);
    // Only frames written are ever read: the storage is not cleared, and a ring takes memory as it fills.
    if (!storage_.AllocateUncleared(static_cast<std::size_t>(capacityFrames) * channels)) return false;
    storageFloats_ = capacityFrames * static_cast<uint32_t>(channels);
    Reset(channels);
    return true;
}

// Changes the frame size and both counters together, so nothing may read or write the ring
// meanwhile. Callers hold the mix lock or reset a ring whose voice is not being mixed.
void StreamRing::Reset(int32_t channels) {
    channels_ = std::clamp(channels, 1, 2);
    capacity_ = storageFloats_ / static_cast<uint32_t>(channels_);
    refillMark_ = capacity_ / 2;
    written_.store(0, std::memory_order_relaxed);
    read_.store(0, std::memory_order_relaxed);
    ended.store(false, std::memory_order_relaxed);
    failed.store(false, std::memory_order_release);
}

// Both counters are running totals that do not wrap at the capacity, so their difference is the
// fill level: 50,000 written and 47,000 read leave 3,000 frames.
uint32_t StreamRing::AvailableFrames() const {
    return static_cast<uint32_t>(written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire));
}

uint32_t StreamRing::FreeFrames() const { return capacity_ - AvailableFrames(); }

// For one writer at a time. It takes what fits and copies in up to two pieces. With a capacity of
// 100, 280 written and 210 read, 30 frames are free: a request for 50 is cut to 30, of which 20 go
// to position 80 and 10 to the front.
uint32_t StreamRing::Write(const float* frames, uint32_t count) {
    const uint64_t w = written_.load(std::memory_order_relaxed);
    const uint64_t r = read_.load(std::memory_order_acquire);
    count = std::min<uint32_t>(count, capacity_ - static_cast<uint32_t>(w - r));
    const std::size_t ch = static_cast<std::size_t>(channels_);
    const uint32_t start = static_cast<uint32_t>(w % capacity_);
    const uint32_t first = std::min(count, capacity_ - start);
    std::memcpy(storage_.Data() + start * ch, frames, first * ch * sizeof(float));
    std::memcpy(storage_.Data(), frames + first * ch, (count - first) * ch * sizeof(float));
    // Published after the copies: a reader that sees the new total also sees the samples behind
    // it.
    written_.store(w + count, std::memory_order_release);
    return count;
}

uint32_t StreamRing::Read(float* out, uint32_t count) {
    const uint64_t r = read_.load(std::memory_order_relaxed);
    const uint64_t w = written_.load(std::memory_order_acquire);
    count = std::min<uint32_t>(count, static_cast<uint32_t>(w - r));
    if (count == 0) return 0;
    const std::size_t ch = static_cast<std::size_t>(channels_);
    const uint32_t start = static_cast<uint32_t>(r % capacity_);
    const uint32_t first = std::min(count, capacity_ - start);
    std::memcpy(out, storage_.Data() + start * ch, first * ch * sizeof(float));
    std::memcpy(out + first * ch, storage_.Data(), (count - first) * ch * sizeof(float));
    read_.store(r + count, std::memory_order_release);
    const auto before = static_cast<uint32_t>(w - r);
    // Signals when this read crosses the mark, not on each read below it. With a mark of 24,000,
    // going from 24,100 to 23,588 wakes the decoder once. An ended ring has nothing left to
    // refill.
    if (before >= refillMark_ && before - count < refillMark_ && !ended.load(std::memory_order_relaxed)) {
        if (plat::os::AutoResetEvent* signal = refillSignal_.load(std::memory_order_acquire)) signal->Set();
    }
    return count;
}

// Without a thread the rings are filled by Ex_ExecuteMain, which then calls ServiceAll itself.
bool DecodeService::Start(bool withThread) {
    quit_.store(false);
    if (!withThread) return true;
    thread_ = plat::os::StartThread(&DecodeService::ThreadMain, this, "DUN_AUDIO_DEC", 1024 * 1024);
    return thread_.Valid();
}

void DecodeService::Stop() {
    if (thread_.Valid()) {
        // The flag is set before the wake-up. The other way round, the thread could wake, find no
        // reason to quit and sleep again, and the wait below would not end.
        quit_.store(true);
        wake_.Set();
        thread_.Wait();
        thread_ = plat::os::ThreadHandle();
    }
    std::lock_guard<std::mutex> lock(mutex);
    feedCount_ = 0;
}

// Serves the feeds before the first wait. A wake-up that arrives during a pass stays set in the
// event and brings another pass, so a request made meanwhile is not lost.
uint32_t DecodeService::ThreadMain(void* parameter) {
    auto* self = static_cast<DecodeService*>(parameter);
    while (!self->quit_.load()) {
        self->ServiceAll();
        self->wake_.Wait();
    }
    return 0;
}

void DecodeService::Register(Feed* feed) {
    std::lock_guard<std::mutex> lock(mutex);
    if (feedCount_ < kMaxFeeds) {
        feeds_[feedCount_++] = feed;
        feed->ring.SetRefillSignal(&wake_);
    }
}

// Once this returns, the decoding thread is not using the feed, as a pass holds the same mutex;
// the owner may then free it. The last feed moves into the gap, so the order of feeds is not kept.
void DecodeService::Unregister(Feed* feed) {
    std::lock_guard<std::mutex> lock(mutex);
    for (int i = 0; i < feedCount_; ++i) {
        if (feeds_[i] == feed) {
            feed->ring.SetRefillSignal(nullptr);
            feeds_[i] = feeds_[--feedCount_];
            feeds_[feedCount_] = nullptr;
            return;
        }
    }
}

void DecodeService::ServiceAll() {
    std::lock_guard<std::mutex> lock(mutex);
    for (int i = 0; i < feedCount_; ++i) FillLocked(*feeds_[i]);
}

// Opens a requested file if one is pending, then decodes until the ring is full, the data ends or
// decoding fails. The caller holds the service's mutex, which guards the decoder, the request and
// the shared scratch buffer.
void DecodeService::FillLocked(Feed& feed) {
    if (!feed.active) return;
    StreamRing& ring = feed.ring;
    if (feed.openPending) {
        // Cleared before the attempt, so a file that fails to open is not tried again on the next
        // pass.
        feed.openPending = false;
        const FeedRequest& request = feed.request;
        auto decoder = std::make_unique<AudioDecoder>();
        bool opened = decoder->Open(request.source, request.outRate, request.maxChannels, request.loop);
        // A file faster than the pool allows is opened again at the pool's rate: 96,000 Hz in a
        // 48,000 Hz pool is decoded to 48,000.
        if (opened && request.maxRate > 0 && decoder->Rate() > request.maxRate) {
            opened = decoder->Open(request.source, request.maxRate, request.maxChannels, request.loop);
        }
        if (opened && request.startMs > 0) {
            // Milliseconds to frames, multiplied before dividing to keep the precision: 1500 ms at
            // 48,000 Hz skips 72,000 frames.
            opened = decoder->Skip(static_cast<uint64_t>(request.startMs) * static_cast<uint64_t>(decoder->Rate()) / 1000);
        }
        if (!opened) {
            feed.decoder.reset();
            feed.active = false;
            // `failed` is set before `ready`, since Ex_ExecuteMain looks at `failed` as soon as it
            // sees `ready`.
            ring.failed.store(true);
            feed.ready.store(true);
            return;
        }
        // The ring is not read while its playback prepares, so its frame size may change here.
        ring.Reset(decoder->Channels());
        feed.rate.store(decoder->Rate());
        feed.decoder = std::move(decoder);
    }
    if (!feed.decoder) return;
    // A chunk is the same number of floats either way: kChunkFrames stereo frames or twice as many
    // mono ones.
    const uint32_t chunk = kChunkFrames * 2 / static_cast<uint32_t>(ring.Channels());
    while (!ring.ended.load(std::memory_order_relaxed) && !ring.failed.load(std::memory_order_relaxed)) {
        const uint32_t room = std::min(ring.FreeFrames(), chunk);
        if (room == 0) break;
        const int64_t got = feed.decoder->Read(scratch_, room);
        if (got < 0) {
            ring.failed.store(true, std::memory_order_release);
            break;
        }
        ring.Write(scratch_, static_cast<uint32_t>(got));
        // A short read means the end of the data. The flag follows the write, so a reader that
        // sees it can also see the last frames.
        if (static_cast<uint32_t>(got) < room) ring.ended.store(true, std::memory_order_release);
    }
    // Set after the first fill, so a playback starts with a full ring or with the whole of a short
    // file.
    feed.ready.store(true, std::memory_order_release);
}

}  // namespace detail

// --- DecodeStream ---------------------------------------------------------------------------------------------

DecodeStream::DecodeStream(int32_t rate, int32_t channels, std::unique_ptr<Feed> feed)
    : rate_(rate), channels_(channels), feed_(std::move(feed)) {}

std::unique_ptr<DecodeStream> DecodeStream::Create(int32_t rate, int32_t channels, uint32_t ringFrames) {
    detail::Kit* kit = detail::CurrentKit();
    if (kit == nullptr || rate <= 0 || channels < 1 || channels > 2 || ringFrames == 0) return nullptr;
    auto feed = std::make_unique<Feed>();
    if (!feed->ring.Allocate(ringFrames, channels)) return nullptr;
    feed->ring.Reset(channels);
    // With no file open the ring counts as ended, so IsActive answers false until Commit.
    feed->ring.ended.store(true);
    kit->decode.Register(feed.get());
    return std::unique_ptr<DecodeStream>(new DecodeStream(rate, channels, std::move(feed)));
}

// Takes the feed away from the decoding thread, then passes through the mix lock to wait for a
// mixing step under way. The members, and the ring with them, are freed after both.
DecodeStream::~DecodeStream() {
    if (detail::Kit* kit = detail::CurrentKit()) {
        kit->decode.Unregister(feed_.get());
        std::lock_guard<std::mutex> mix(kit->mixLock);  // no reader left in the ring
    }
}

bool DecodeStream::Open(const char* path, bool loop) {
    if (!Prepare(path, loop)) return false;
    Commit();
    return true;
}

bool DecodeStream::Prepare(const char* path, bool loop) {
    prepared_.reset();
    if (detail::CurrentKit() == nullptr || path == nullptr) return false;
    EncodedSource source;
    source.path = plat::os::ResolvePath(path);
    auto decoder = std::make_unique<AudioDecoder>();
    if (!decoder->Open(source, rate_, channels_, loop)) return false;
    prepared_ = std::move(decoder);
    return true;
}

// Takes the decode mutex before the mix lock, the same order as Close and ReleaseVoice; the
// reverse order elsewhere could deadlock. The mix lock covers just the ring's reset, so the mixer
// does not wait for the first fill, which runs on the caller's thread. Does nothing when no file
// is prepared.
void DecodeStream::Commit() {
    detail::Kit* kit = detail::CurrentKit();
    if (kit == nullptr || prepared_ == nullptr) return;
    // A mono file keeps a mono ring (the decoder mixes down, never up); Read spreads it over both channels.
    std::lock_guard<std::mutex> decode(kit->decode.mutex);
    {
        std::lock_guard<std::mutex> mix(kit->mixLock);
        feed_->ring.Reset(prepared_->Channels());
    }
    feed_->decoder = std::move(prepared_);
    feed_->rate.store(rate_);
    feed_->openPending = false;
    feed_->active = true;
    kit->decode.FillLocked(*feed_);
}

void DecodeStream::Close() {
    detail::Kit* kit = detail::CurrentKit();
    if (kit == nullptr) return;
    std::lock_guard<std::mutex> decode(kit->decode.mutex);
    std::lock_guard<std::mutex> mix(kit->mixLock);
    feed_->active = false;
    feed_->decoder.reset();
    feed_->ring.Reset(channels_);
    // Comes after Reset, which clears the flag; the mix lock keeps a reader from seeing the state
    // in between.
    feed_->ring.ended.store(true);
}

// Frames still in the ring keep an ended stream active, while a failed one turns inactive at once,
// whatever is left in its ring.
bool DecodeStream::IsActive() const {
    const detail::StreamRing& ring = feed_->ring;
    if (ring.failed.load(std::memory_order_acquire)) return false;
    return !ring.ended.load(std::memory_order_acquire) || ring.AvailableFrames() > 0;
}

uint32_t DecodeStream::AvailableFrames() const { return feed_->ring.AvailableFrames(); }

uint32_t DecodeStream::Read(std::span<float> out) {
    detail::StreamRing& ring = feed_->ring;
    const uint32_t ringChannels = static_cast<uint32_t>(ring.Channels());
    const uint32_t frames = static_cast<uint32_t>(out.size() / static_cast<std::size_t>(channels_));
    if (ringChannels == static_cast<uint32_t>(channels_)) return ring.Read(out.data(), frames);
    // A mono file in a stereo stream: read into the back half of `out`, then spread each sample over both channels.
    float* mono = out.data() + frames;
    const uint32_t got = ring.Read(mono, frames);
    // Going upwards, no sample is overwritten before it is read. With room for 4 frames the mono
    // samples lie at 4 to 7: step 2 reads 6 and writes 4 and 5, step 3 reads 7 and writes 6 and 7.
    for (uint32_t i = 0; i < got; ++i) {
        const float s = mono[i];
        out[2 * i] = s;
        out[2 * i + 1] = s;
    }
    return got;
}

}  // namespace plat::audio
