#include "platform/movie/decode_job.h"
#include "platform/os/regular_file.h"

#include "platform/audio/av_holder.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cmath>
#include <utility>

namespace plat::movie {

void AvFreeDeleter::operator()(uint8_t* p) const {
    av_free(p);
}

namespace {

constexpr int kDecodeThreads = 2;         // FFmpeg's own decoding threads per movie
constexpr int kMaxReadErrorsInRow = 64;   // a demuxer that keeps failing without reaching the end is given up
constexpr double kMaxFrameGap = 1.0;      // seconds; a corrupt time stamp never stalls a movie for longer
constexpr double kDefaultFrameDuration = 1.0 / 30.0;

// Everything FFmpeg-side one job opens; freed on every way out of the worker.
struct MovieDecoder {
    // Freed in reverse order: the scratch, frame and packet first, the decoders (which join their threads) and
    // last the format context.
    plat::audio::AvInput format;
    plat::audio::AvCodecContext video;
    plat::audio::AvCodecContext audio;
    int videoIndex = -1;
    int audioIndex = -1;
    AVRational videoTimeBase{1, 1};
    AVPixelFormat target = AV_PIX_FMT_YUV420P;
    plat::audio::AvScaler scaler;
    plat::audio::AvResampler resampler;
    int audioInRate = 0;
    int audioInChannels = 0;
    int audioInFormat = -1;
    plat::audio::AvPacket packet;
    plat::audio::AvFrame frame;
    float* audioScratch = nullptr;
    unsigned int audioScratchBytes = 0;
    int64_t firstPts = AV_NOPTS_VALUE;
    double previousTime = -1.0;
    double frameDuration = kDefaultFrameDuration;
    bool rateKnown = false;

    ~MovieDecoder() { av_freep(&audioScratch); }
};

int StopRequested(void* opaque) {
    return static_cast<DecodeJob*>(opaque)->stop.load() ? 1 : 0;
}

plat::audio::AvCodecContext OpenStreamDecoder(const AVStream* stream, const AVCodec* codec, int threads) {
    plat::audio::AvCodecContext ctx(avcodec_alloc_context3(codec));
    if (ctx == nullptr || avcodec_parameters_to_context(ctx, stream->codecpar) < 0) return {};
    ctx->thread_count = threads;
    ctx->pkt_timebase = stream->time_base;
    if (avcodec_open2(ctx, codec, nullptr) < 0) return {};
    return ctx;
}

// The sound track is optional: any failure here leaves the movie silent.
void OpenAudio(MovieDecoder& dec) {
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(dec.format, AVMEDIA_TYPE_AUDIO, -1, dec.videoIndex, &codec, 0);
    if (index < 0 || codec == nullptr) return;
    plat::audio::AvCodecContext ctx = OpenStreamDecoder(dec.format->streams[index], codec, 1);
    if (ctx == nullptr || ctx->sample_rate <= 0 || ctx->ch_layout.nb_channels <= 0) return;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(dec.resampler.Slot(), &stereo, AV_SAMPLE_FMT_FLT, static_cast<int>(kAudioSampleRate),
                            &ctx->ch_layout, ctx->sample_fmt, ctx->sample_rate, 0, nullptr) < 0 ||
        swr_init(dec.resampler) < 0) {
        dec.resampler.reset();
        return;
    }
    dec.audioIndex = index;
    dec.audioInRate = ctx->sample_rate;
    dec.audioInChannels = ctx->ch_layout.nb_channels;
    dec.audioInFormat = ctx->sample_fmt;
    dec.audio = std::move(ctx);
}

bool AllocateBuffers(DecodeJob& job, bool alpha) {
    FrameLayout& l = job.layout;
    const uint32_t w = job.info.width;
    const uint32_t h = job.info.height;
    const uint32_t sizes[kPlaneCount][2] = {{w, h}, {(w + 1) / 2, (h + 1) / 2}, {(w + 1) / 2, (h + 1) / 2}, {w, h}};
    std::size_t offset = 0;
    for (uint32_t i = 0; i < kPlaneCount; ++i) {
        if (i == kPlaneA && !alpha) break;
        l.width[i] = sizes[i][0];
        l.height[i] = sizes[i][1];
        l.stride[i] = (sizes[i][0] + 63u) & ~63u;
        l.offset[i] = offset;
        offset += static_cast<std::size_t>(l.stride[i]) * l.height[i];
    }
    l.slotBytes = (offset + 63u) & ~static_cast<std::size_t>(63u);
    job.frameStorage.reset(static_cast<uint8_t*>(av_malloc(l.slotBytes * kFrameSlots)));
    if (!job.frameStorage) return false;
    for (int s = 0; s < kFrameSlots; ++s) {
        uint8_t* base = job.frameStorage.get() + l.slotBytes * static_cast<std::size_t>(s);
        for (uint32_t i = 0; i < kPlaneCount; ++i) {
            job.slots[s].planes[i] = (i == kPlaneA && !alpha) ? nullptr : base + l.offset[i];
        }
    }
    return job.audio.Allocate(kAudioRingFrames);
}

// Opens the file and reads what the header tells; fills job.info and the buffers. False when nothing plays.
bool OpenMovie(DecodeJob& job, MovieDecoder& dec) {
    if (!plat::os::IsRegularFile(job.path)) return false;  // a FIFO or device would block the open
    dec.format.reset(avformat_alloc_context());
    if (dec.format == nullptr) return false;
    dec.format->interrupt_callback.callback = StopRequested;
    dec.format->interrupt_callback.opaque = &job;
    if (avformat_open_input(dec.format.Slot(), job.path.c_str(), nullptr, nullptr) < 0) return false;  // frees format
    if (avformat_find_stream_info(dec.format, nullptr) < 0) return false;

    const AVCodec* codec = nullptr;
    dec.videoIndex = av_find_best_stream(dec.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (dec.videoIndex < 0 || codec == nullptr) return false;
    AVStream* stream = dec.format->streams[dec.videoIndex];
    dec.video = OpenStreamDecoder(stream, codec, kDecodeThreads);
    if (dec.video == nullptr) return false;
    const int w = dec.video->width;
    const int h = dec.video->height;
    if (w <= 0 || h <= 0 || w > static_cast<int>(kMaxMovieSide) || h > static_cast<int>(kMaxMovieSide)) return false;
    dec.videoTimeBase = stream->time_base;
    if (dec.videoTimeBase.num <= 0 || dec.videoTimeBase.den <= 0) dec.videoTimeBase = AVRational{1, 90000};

    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(dec.video->pix_fmt);
    const bool alpha = desc != nullptr && (desc->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;
    dec.target = alpha ? AV_PIX_FMT_YUVA420P : AV_PIX_FMT_YUV420P;

    const AVRational rate = av_guess_frame_rate(dec.format, stream, nullptr);
    MovieInfo& info = job.info;
    if (rate.num > 0 && rate.den > 0 && av_q2d(rate) >= 1.0 && av_q2d(rate) <= 1000.0) {
        info.frameRateNum = static_cast<uint32_t>(rate.num);
        info.frameRateDen = static_cast<uint32_t>(rate.den);
        dec.frameDuration = av_q2d(av_inv_q(rate));
        dec.rateKnown = true;
    }
    OpenAudio(dec);
    info.width = static_cast<uint32_t>(w);
    info.height = static_cast<uint32_t>(h);
    info.hasAlpha = alpha;
    info.hasAudio = dec.audio != nullptr;
    dec.packet.reset(av_packet_alloc());
    dec.frame.reset(av_frame_alloc());
    if (dec.packet == nullptr || dec.frame == nullptr) return false;
    if (!AllocateBuffers(job, alpha)) return false;
    info.playable = true;
    return true;
}

// Claims a free frame slot, sleeping while there is none; -1 when the job is stopped meanwhile.
int ClaimSlot(DecodeJob& job) {
    std::unique_lock lock(job.mutex);
    for (;;) {
        if (job.stop) return -1;
        for (int s = 0; s < kFrameSlots; ++s) {
            if (job.slots[s].state == SlotState::Free) {
                job.slots[s].state = SlotState::Filling;
                return s;
            }
        }
        job.waitingForSpace = true;
        job.wake.wait(lock);
        job.waitingForSpace = false;
    }
}

// Copies or converts a decoded picture into a claimed slot.
bool FillSlot(DecodeJob& job, MovieDecoder& dec, const AVFrame* frame, FrameSlot& slot) {
    const FrameLayout& l = job.layout;
    const bool alpha = slot.planes[kPlaneA] != nullptr;
    const int planeCount = alpha ? 4 : 3;
    if (frame->format == dec.target && frame->width == static_cast<int>(job.info.width) &&
        frame->height == static_cast<int>(job.info.height)) {
        for (int i = 0; i < planeCount; ++i) {
            av_image_copy_plane(slot.planes[i], static_cast<int>(l.stride[i]), frame->data[i], frame->linesize[i],
                                static_cast<int>(l.width[i]), static_cast<int>(l.height[i]));
        }
        return true;
    }
    // Another pixel format or a size the header did not announce: convert to the stored layout.
    // The cached context frees the old one itself when it makes a new one.
    *dec.scaler.Slot() = sws_getCachedContext(dec.scaler, frame->width, frame->height,
                                      static_cast<AVPixelFormat>(frame->format), static_cast<int>(job.info.width),
                                      static_cast<int>(job.info.height), dec.target, SWS_BILINEAR, nullptr, nullptr,
                                      nullptr);
    if (dec.scaler == nullptr) return false;
    int strides[4] = {};
    for (int i = 0; i < planeCount; ++i) strides[i] = static_cast<int>(l.stride[i]);
    return sws_scale(dec.scaler, frame->data, frame->linesize, 0, frame->height, slot.planes, strides) > 0;
}

// Seconds from the first frame at which this one is due; never before the previous frame, never far after it.
double FrameTime(MovieDecoder& dec, const AVFrame* frame) {
    double t;
    const int64_t pts = frame->best_effort_timestamp;
    if (pts != AV_NOPTS_VALUE) {
        if (dec.firstPts == AV_NOPTS_VALUE) dec.firstPts = pts;
        t = (static_cast<double>(pts) - static_cast<double>(dec.firstPts)) * av_q2d(dec.videoTimeBase);
    } else {
        t = dec.previousTime < 0 ? 0.0 : dec.previousTime + dec.frameDuration;
    }
    // Containers round time stamps (often to milliseconds): put a frame back on the grid of the frame rate when its
    // stamp is that grid point rounded to the time base.
    if (dec.rateKnown) {
        const double onGrid = std::round(t / dec.frameDuration) * dec.frameDuration;
        if (std::abs(onGrid - t) <= 0.5 * av_q2d(dec.videoTimeBase) + 1e-9) t = onGrid;
    }
    if (dec.previousTime >= 0) {
        t = std::clamp(t, dec.previousTime, dec.previousTime + kMaxFrameGap);
    } else {
        t = 0.0;
    }
    dec.previousTime = t;
    return t;
}

void DeliverVideo(DecodeJob& job, MovieDecoder& dec, const AVFrame* frame) {
    const int s = ClaimSlot(job);
    if (s < 0) return;
    FrameSlot& slot = job.slots[s];
    const bool filled = FillSlot(job, dec, frame, slot);
    std::lock_guard lock(job.mutex);
    if (!filled) {
        slot.state = SlotState::Free;
        return;
    }
    slot.time = FrameTime(dec, frame);
    slot.number = job.framesQueued++;
    slot.state = SlotState::Queued;
    job.lastFrameEnd = slot.time + dec.frameDuration;
}

void PushAudio(DecodeJob& job, const float* samples, int frames) {
    std::unique_lock lock(job.mutex);
    std::size_t done = 0;
    const std::size_t total = static_cast<std::size_t>(frames);
    while (done < total && !job.stop) {
        done += job.audio.Write(std::span<const float>(samples + done * 2, (total - done) * 2));
        if (done < total) {
            job.waitingForSpace = true;
            job.wake.wait(lock);
            job.waitingForSpace = false;
        }
    }
}

// Resamples one decoded block (null drains the resampler) and queues it.
void DeliverAudio(DecodeJob& job, MovieDecoder& dec, const AVFrame* frame) {
    int inSamples = 0;
    const uint8_t** in = nullptr;
    if (frame != nullptr) {
        // A block that does not match what the resampler was set up for would be read out of bounds: skip it.
        if (frame->sample_rate != dec.audioInRate || frame->ch_layout.nb_channels != dec.audioInChannels ||
            frame->format != dec.audioInFormat || frame->nb_samples <= 0) {
            return;
        }
        inSamples = frame->nb_samples;
        in = const_cast<const uint8_t**>(frame->extended_data);
    }
    const int capacity = swr_get_out_samples(dec.resampler, inSamples);
    if (capacity <= 0) return;
    av_fast_malloc(&dec.audioScratch, &dec.audioScratchBytes,
                   static_cast<std::size_t>(capacity) * kAudioChannels * sizeof(float));
    if (dec.audioScratch == nullptr) return;
    auto* out = reinterpret_cast<uint8_t*>(dec.audioScratch);
    const int made = swr_convert(dec.resampler, &out, capacity, in, inSamples);
    if (made > 0) PushAudio(job, dec.audioScratch, made);
}

// Sends a packet (null flushes) to one decoder and delivers everything it gives back.
void DecodePacket(DecodeJob& job, MovieDecoder& dec, AVCodecContext* ctx, const AVPacket* packet) {
    // A damaged packet is refused and skipped; the decoder carries on with the next one.
    if (avcodec_send_packet(ctx, packet) < 0 && packet != nullptr) return;
    while (!job.stop && avcodec_receive_frame(ctx, dec.frame) >= 0) {
        if (ctx == dec.video) {
            DeliverVideo(job, dec, dec.frame);
        } else {
            DeliverAudio(job, dec, dec.frame);
        }
        av_frame_unref(dec.frame);
    }
}

void DecodeAll(DecodeJob& job, MovieDecoder& dec) {
    int errorsInRow = 0;
    while (!job.stop) {
        const int rc = av_read_frame(dec.format, dec.packet);
        if (rc < 0) {
            const bool atEnd = rc == AVERROR_EOF || (dec.format->pb != nullptr && avio_feof(dec.format->pb));
            if (atEnd || ++errorsInRow > kMaxReadErrorsInRow) break;
            continue;
        }
        errorsInRow = 0;
        if (dec.packet->stream_index == dec.videoIndex) {
            DecodePacket(job, dec, dec.video, dec.packet);
        } else if (dec.packet->stream_index == dec.audioIndex) {
            DecodePacket(job, dec, dec.audio, dec.packet);
        }
        av_packet_unref(dec.packet);
    }
    if (job.stop) return;
    DecodePacket(job, dec, dec.video, nullptr);
    if (dec.audio != nullptr) {
        DecodePacket(job, dec, dec.audio, nullptr);
        DeliverAudio(job, dec, nullptr);
    }
}

void RunJob(DecodeJob& job) {
    MovieDecoder dec;
    const bool opened = OpenMovie(job, dec);
    {
        std::unique_lock lock(job.mutex);
        if (!opened) {
            job.info = MovieInfo{};
            job.header = HeaderResult::Failed;
            return;
        }
        job.header = HeaderResult::Ok;
        job.wake.wait(lock, [&] { return job.prepareGranted || job.stop.load(); });
    }
    DecodeAll(job, dec);
    // `dec` goes out of scope first, so the decoder's threads have ended before the job reports its end.
}

}  // namespace

void RunDecodeJob(DecodeJob& job) {
    RunJob(job);
    {
        std::lock_guard lock(job.mutex);
        job.ended = true;
    }
    job.finished = true;
}

}  // namespace plat::movie
