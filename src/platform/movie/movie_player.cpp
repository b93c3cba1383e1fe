/*
 * Drives a movie from the main thread while a worker decodes into a shared DecodeJob. Prepare,
 * Start and Stop mostly record a goal or a flag; Update later compares these with what the worker
 * has reported and moves the status on. Advance turns elapsed time into playback time and passes
 * the sound that became due to the sink. Frames go from Queued to Taken to Free through TakeFrame
 * and ReleaseFrame. Flags and freed slots are changed under the job's mutex and then announced
 * through its wake condition.
 */
#include "platform/movie/movie_player.h"

#include "platform/movie/decode_job.h"
#include "platform/movie/player_registry.h"
#include "platform/os/paths.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace plat::movie {

namespace {

constexpr double kDueTolerance = 1e-6;  // seconds; absorbs rounding in the summed frame times
// Caps the frame count before it is cast to int64_t, because converting a double beyond that range
// is undefined.
constexpr double kMaxAudioFrames = 9.0e15;
// The decode worker: the decoders' own stack needs are those of a default thread.
constexpr const char* kDecodeThreadName = "MovieDecode";
constexpr std::size_t kDecodeThreadStack = 8u << 20;

uint32_t DecodeWorker(void* job) {
    RunDecodeJob(*static_cast<DecodeJob*>(job));
    return 0;
}

// Ten steps of 0.1 s sum to 0.9999999999999999, which must still count as having reached a frame
// due at 1.0.
bool Reached(double time, double due) {
    return time + kDueTolerance >= due;
}

}  // namespace

std::unique_ptr<Player> Player::Create(AudioSink* sink) {
    std::unique_ptr<Player> player(new (std::nothrow) Player(sink != nullptr ? *sink : NullSink()));
    // On refusal the unique_ptr destroys the player, whose destructor copes with having no job and
    // no registration.
    if (!player || !RegisterPlayer(player.get())) return nullptr;
    return player;
}

Player::Player(AudioSink& sink) : sink_(sink) {}

Player::~Player() {
    EndJob();
    UnregisterPlayer(this);
}

void Player::JoinWorker() {
    if (!worker_.Valid()) return;
    worker_.Wait();
    // An empty handle makes Valid() false, which is how Update learns that the worker has gone.
    worker_ = plat::os::ThreadHandle();
}

void Player::EndJob() {
    if (job_) {
        {
            // Setting the flag under the mutex keeps a waiter from missing the wake-up between its
            // check and its wait.
            std::lock_guard lock(job_->mutex);
            job_->stop = true;
        }
        job_->wake.notify_all();
    }
    // The worker holds a raw pointer to the job, so it must have ended before the job is freed.
    JoinWorker();
    job_.reset();
    status_ = Status::Stopped;
    goal_ = Goal::None;
    stopping_ = false;
}

void Player::SetFile(std::string_view path) {
    // A requested stop leaves the old job in place until Update clears it, so a new file is
    // refused until then.
    if (status_ != Status::Stopped || job_ || stopping_) return;
    path_ = path.empty() ? std::string() : os::ResolvePath(path, os::DataDir());
}

void Player::DecodeHeader() {
    if (status_ != Status::Stopped || job_ || stopping_) return;
    // The previous movie's information stays readable after a stop and is cleared only here. Each
    // failure below marks the empty record as available, so GetMovieInfo returns true with
    // playable false.
    info_ = MovieInfo{};
    infoAvailable_ = false;
    goal_ = Goal::Header;
    if (path_.empty()) {
        infoAvailable_ = true;
        status_ = Status::Error;
        return;
    }
    job_.reset(new (std::nothrow) DecodeJob);
    if (!job_) {
        infoAvailable_ = true;
        status_ = Status::Error;
        return;
    }
    job_->path = path_;
    worker_ = plat::os::StartThread(DecodeWorker, job_.get(), kDecodeThreadName, kDecodeThreadStack);
    if (!worker_.Valid()) {
        job_.reset();
        infoAvailable_ = true;
        status_ = Status::Error;
        return;
    }
    status_ = Status::DecodingHeader;
}

void Player::SetVolume(float gain) {
    volume_ = std::isnan(gain) || gain < 0.0f ? 0.0f : gain;
}

// Takes the mutex itself, so it must not be called with the mutex held; Update, which already
// holds it, repeats these steps inline.
void Player::GrantPrepare() {
    {
        std::lock_guard lock(job_->mutex);
        job_->prepareGranted = true;
    }
    job_->wake.notify_all();
    status_ = Status::Preparing;
}

void Player::Prepare() {
    if (stopping_) return;
    if (status_ == Status::Stopped) DecodeHeader();
    if (status_ != Status::DecodingHeader && status_ != Status::HeaderDecoded) return;
    // Goals are ordered, and max keeps an earlier Start's Play from being lowered to Prepare.
    goal_ = std::max(goal_, Goal::Prepare);
    if (status_ == Status::HeaderDecoded) GrantPrepare();
}

void Player::Start() {
    if (stopping_) return;
    if (status_ == Status::Ready) {
        BeginPlayback();
        return;
    }
    if (status_ == Status::Stopped || status_ == Status::DecodingHeader || status_ == Status::HeaderDecoded) {
        Prepare();
    }
    // Checked again because Prepare may have ended in Error. The goal then lets Update begin
    // playback as soon as the buffers are full.
    if (status_ == Status::DecodingHeader || status_ == Status::HeaderDecoded || status_ == Status::Preparing) {
        goal_ = Goal::Play;
    }
}

// Also runs inside Update with the job's mutex held, so it must not lock. Pause, speed and volume
// are kept: a movie paused before it starts stays at time 0.
void Player::BeginPlayback() {
    status_ = Status::Playing;
    goal_ = Goal::Play;
    time_ = 0.0;
    audioDue_ = 0;
    audioDone_ = 0;
}

void Player::Stop() {
    if (!job_) {
        // Nothing runs (idle, or a file that could not even be handed to a worker).
        status_ = Status::Stopped;
        goal_ = Goal::None;
        return;
    }
    // The status keeps its old value until Update sees the worker finished and calls EndJob; until
    // then stopping_ makes the other calls refuse or do nothing.
    goal_ = Goal::None;
    stopping_ = true;
    {
        std::lock_guard lock(job_->mutex);
        job_->stop = true;
    }
    job_->wake.notify_all();
}

void Player::Pause(bool paused) {
    paused_ = paused;
}

void Player::SetSpeed(int32_t numerator, int32_t denominator) {
    // A numerator of 0 is accepted and holds playback time still. The pair is not reduced, but 2 /
    // 2 still counts as normal speed because Advance compares the two numbers.
    if (denominator <= 0 || numerator < 0) return;
    speedNum_ = numerator;
    speedDen_ = denominator;
}

bool Player::GetMovieInfo(MovieInfo& info) const {
    if (!infoAvailable_) return false;
    info = info_;
    return true;
}

void Player::Advance(double elapsedSeconds) {
    // The negated comparison also rejects a not-a-number elapsed time, which would otherwise spoil
    // time_ for good.
    if (status_ != Status::Playing || paused_ || stopping_ || !(elapsedSeconds > 0.0)) return;
    time_ += elapsedSeconds * speedNum_ / speedDen_;
    const int64_t previousDue = audioDue_;
    // Computed from the total time rather than added up per step, so rounding down never
    // accumulates: 1/60 s gives 800 frames, 1/30 s gives 1600.
    audioDue_ = static_cast<int64_t>(std::min(time_ * kAudioSampleRate, kMaxAudioFrames));
    HandAudio(previousDue, speedNum_ == speedDen_);
}

// Takes the sound up to audioDue_ out of the ring. Frames that were due before this step (`lateUntil`) arrived too
// late and are dropped, as is everything while the speed is not 1; the rest goes to the sink.
void Player::HandAudio(int64_t lateUntil, bool audible) {
    while (audioDone_ < audioDue_) {
        uint32_t frames = 0;
        {
            std::lock_guard lock(job_->mutex);
            // Sound that is missing now is not waited for. If 800 frames were due and absent and
            // the next step makes 1600 due, the first 800 are dropped and the other 800 played.
            if (job_->audio.Size() == 0) break;
            if (audioDone_ < lateUntil || !audible) {
                const int64_t until = audioDone_ < lateUntil ? lateUntil : audioDue_;
                audioDone_ += job_->audio.Drop(static_cast<uint32_t>(std::min<int64_t>(until - audioDone_, 1 << 30)));
            } else {
                // Limited to the scratch buffer, so 1600 due frames go out as blocks of up to 1024
                // and then the remainder.
                const auto want = static_cast<std::size_t>(std::min<int64_t>(audioDue_ - audioDone_, kScratchFrames));
                frames = job_->audio.Read(std::span<float>(audioScratch_.data(), want * kAudioChannels));
                audioDone_ += frames;
            }
        }
        // Reached with the mutex released, so the worker can refill the ring while the sink takes
        // the block.
        job_->wake.notify_all();
        if (frames == 0) continue;
        const std::span<float> block(audioScratch_.data(), frames * kAudioChannels);
        for (float& sample : block) sample *= volume_;
        sink_.WriteAudio(block);
    }
}

void Player::Update() {
    if (!job_) return;
    // Joining and EndJob come before the lock below: EndJob destroys the job together with its
    // mutex.
    if (worker_.Valid() && job_->finished) JoinWorker();
    if (stopping_) {
        if (!worker_.Valid()) EndJob();
        return;
    }
    std::lock_guard lock(job_->mutex);
    // The cases fall through, so one call can carry a movie from a decoded header to Playing if
    // the goal and the buffers allow it.
    switch (status_) {
    case Status::DecodingHeader:
        if (job_->header == HeaderResult::Pending) return;
        info_ = job_->info;
        infoAvailable_ = true;
        if (job_->header == HeaderResult::Failed) {
            status_ = Status::Error;
            return;
        }
        status_ = Status::HeaderDecoded;
        [[fallthrough]];
    case Status::HeaderDecoded:
        if (goal_ < Goal::Prepare) return;
        job_->prepareGranted = true;
        job_->wake.notify_all();
        status_ = Status::Preparing;
        [[fallthrough]];
    case Status::Preparing:
        if (job_->ended && job_->framesQueued == 0) {
            status_ = Status::Error;  // the file decoded to no picture at all
            return;
        }
        // Ready once the worker sleeps on full buffers (or has read everything).
        if (!job_->ended && !job_->waitingForSpace) return;
        status_ = Status::Ready;
        [[fallthrough]];
    case Status::Ready:
        if (goal_ == Goal::Play) BeginPlayback();
        return;
    case Status::Playing: {
        // A queued frame that nobody takes keeps the movie in Playing, while taken frames do not
        // hold up the end.
        const bool framesLeft = std::any_of(job_->slots.begin(), job_->slots.end(),
                                            [](const FrameSlot& s) { return s.state == SlotState::Queued; });
        if (job_->ended && !framesLeft && job_->audio.Size() == 0 && Reached(time_, job_->lastFrameEnd)) {
            status_ = Status::PlayEnded;
        }
        return;
    }
    default:
        return;
    }
}

// The caller must hold the job's mutex. Comparing the number catches a stale FrameInfo: if slot 0
// held frame 3 and was refilled with frame 7, the record for frame 3 no longer matches.
bool Player::Holds(const FrameInfo& frame, bool queuedOnly) const {
    if (!job_ || stopping_ || frame.slot < 0 || frame.slot >= kFrameSlots) return false;
    const FrameSlot& slot = job_->slots[static_cast<std::size_t>(frame.slot)];
    if (slot.number != frame.frameNumber) return false;
    return slot.state == SlotState::Queued || (!queuedOnly && slot.state == SlotState::Taken);
}

bool Player::ReferFrame(FrameInfo& frame) const {
    if (!job_ || stopping_) return false;
    std::lock_guard lock(job_->mutex);
    const FrameSlot* oldest = nullptr;
    for (const FrameSlot& slot : job_->slots) {
        if (slot.state == SlotState::Queued && (oldest == nullptr || slot.number < oldest->number)) oldest = &slot;
    }
    if (oldest == nullptr) return false;
    frame.frameNumber = oldest->number;
    frame.time = oldest->time;
    frame.width = info_.width;
    frame.height = info_.height;
    frame.slot = static_cast<int32_t>(oldest - job_->slots.data());
    return true;
}

bool Player::IsFrameDue(const FrameInfo& frame) const {
    return status_ == Status::Playing && !stopping_ && Reached(time_, frame.time);
}

bool Player::TakeFrame(const FrameInfo& frame) {
    if (!job_ || stopping_) return false;
    std::lock_guard lock(job_->mutex);
    if (!Holds(frame, true)) return false;
    // Frames leave in display order: with 5 and 6 queued, taking 6 fails until 5 has been taken.
    for (const FrameSlot& slot : job_->slots) {
        if (slot.state == SlotState::Queued && slot.number < frame.frameNumber) return false;
    }
    job_->slots[static_cast<std::size_t>(frame.slot)].state = SlotState::Taken;
    return true;
}

void Player::ReleaseFrame(const FrameInfo& frame) {
    if (!job_ || stopping_) return;
    {
        std::lock_guard lock(job_->mutex);
        if (!Holds(frame, false)) return;
        FrameSlot& slot = job_->slots[static_cast<std::size_t>(frame.slot)];
        // A frame that is still queued cannot be released; it has to be taken first.
        if (slot.state != SlotState::Taken) return;
        slot.state = SlotState::Free;
    }
    job_->wake.notify_all();
}

bool Player::CopyPlanes(const FrameInfo& frame, std::span<const PlaneBuffer, kPlaneCount> planes) const {
    {
        if (!job_) return false;
        std::lock_guard lock(job_->mutex);
        if (!Holds(frame, false)) return false;
    }
    // Queued and taken slots are the main thread's: the worker never writes them, so no lock is needed to read.
    const FrameSlot& slot = job_->slots[static_cast<std::size_t>(frame.slot)];
    const FrameLayout& layout = job_->layout;
    bool ok = true;
    for (uint32_t i = 0; i < kPlaneCount; ++i) {
        const PlaneBuffer& out = planes[i];
        if (out.bytes.empty()) continue;
        const bool chroma = i == kPlaneU || i == kPlaneV;
        const std::size_t width = chroma ? info_.width / 2 : info_.width;
        const std::size_t height = chroma ? info_.height / 2 : info_.height;
        // A movie one pixel wide or high has no chroma (1 / 2 is 0), and skipping it also keeps
        // height - 1 from wrapping.
        if (width == 0 || height == 0) continue;
        // The last row needs no padding: 64 by 48 at pitch 80 needs 80 * 47 + 64 = 3824 bytes, not
        // 3840.
        if (out.pitch < width || out.bytes.size() < out.pitch * (height - 1) + width) {
            ok = false;
            continue;
        }
        for (std::size_t row = 0; row < height; ++row) {
            uint8_t* dst = out.bytes.data() + row * out.pitch;
            if (slot.planes[i] == nullptr) {
                std::memset(dst, 0xFF, width);  // no alpha in the movie: opaque
            } else {
                std::memcpy(dst, slot.planes[i] + row * layout.stride[i], width);
            }
        }
    }
    return ok;
}

}  // namespace plat::movie
