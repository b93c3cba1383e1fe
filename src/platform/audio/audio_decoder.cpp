/*
 * Decodes a file range or a memory block into interleaved float frames with FFmpeg, as the caller
 * asks for them. Open feeds the demuxer through ReadInput and SeekInput, picks the audio stream
 * and sets up its codec and resampler. Read hands out frames from a pending buffer and refills it
 * by passing packets through the codec and Convert. Skip and DecodeWholeClip are loops over Read.
 * The state of a decoder sits in one Impl, and Read returns -1 until Open has succeeded.
 */
#include "platform/audio/audio_decoder.h"
#include "platform/os/regular_file.h"

#include "platform/audio/av_holder.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace plat::audio {

// Closes the decoder's input file (outside the anonymous namespace: the decoder's Impl holds one).
struct DecoderFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

namespace {

constexpr int kIoBufferSize = 16384;
// What a sound bank's clips may be, and the widest stream any sound of the game is decoded from.
constexpr const char* kBankFormats = "wav,ogg";
constexpr const char* kBankCodecs = "pcm_s16le,pcm_s24le,pcm_s32le,pcm_u8,pcm_f32le,vorbis";
constexpr int kMaxInputChannels = 8;
constexpr int kMaxInputRate = 192000;
// Consecutive undecodable packets after which a stream counts as broken.
constexpr int kMaxBadPackets = 32;

// The log level is global to the process, so it is set once, even when decoders open on several
// threads.
void QuietFfmpegLogs() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

}  // namespace

// The I/O context keeps a raw pointer to this object for its callbacks, so an Impl must not move
// once OpenInput has run; AudioDecoder holds it on the heap for that.
struct AudioDecoder::Impl {
    // Input: a file range or memory.
    std::unique_ptr<std::FILE, DecoderFileCloser> file;  // closed after the FFmpeg objects that read through it
    // The input's start within the file. position counts from here, so FFmpeg sees the range as a
    // whole file beginning at 0; for memory it stays 0.
    uint64_t base = 0;
    uint64_t length = 0;
    uint64_t position = 0;
    std::span<const uint8_t> memory;

    // Freed in reverse order: the frame first, the I/O context the format reads through last.
    AvIo io;
    AvInput format;
    AvCodecContext codec;
    AvResampler swr;
    AvPacket packet;
    AvFrame frame;
    int stream = -1;
    int32_t outRate = 0;
    int32_t outChannels = 0;
    bool loop = false;

    bool inputEnded = false;      // the demuxer is at its end and the decoder was told so
    bool resamplerFlushed = false;
    // Keeps a looping stream without any samples from starting over forever.
    bool producedThisPass = false;  // samples came out since the last start-over
    bool finished = false;
    int badPackets = 0;
    // Ogg knows its exact length from the last page's granule position, but the demuxer does not trim the encoder's
    // padding when the audio fits in one page; frames past that length are dropped here.
    int64_t exactFrames = -1;
    // Counts whole frames as the codec gave them, before trimming, so it may run past exactFrames.
    int64_t passFrames = 0;  // decoded frames (at the source rate) since the last start-over

    // Grows to the largest conversion and is not shrunk, so its size says nothing about the
    // content; the valid frames are pendingPos up to pendingFrames.
    std::vector<float> pending;  // converted frames not yet handed out
    std::size_t pendingFrames = 0;
    std::size_t pendingPos = 0;

    static int ReadInput(void* opaque, uint8_t* buffer, int size) {
        auto* self = static_cast<Impl*>(opaque);
        // Taking the smaller of position and length keeps the unsigned subtraction from wrapping
        // round.
        const uint64_t left = self->length - std::min(self->position, self->length);
        const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(left, static_cast<uint64_t>(size)));
        if (want == 0) return AVERROR_EOF;
        std::size_t got;
        if (self->file != nullptr) {
            // SeekInput only changes position, so the file is moved to the right place before each
            // read.
            if (::fseeko(self->file.get(), static_cast<off_t>(self->base + self->position), SEEK_SET) != 0) {
                return AVERROR(EIO);
            }
            got = std::fread(buffer, 1, want, self->file.get());
            if (got == 0) return AVERROR_EOF;
        } else {
            std::memcpy(buffer, self->memory.data() + self->position, want);
            got = want;
        }
        self->position += got;
        return static_cast<int>(got);
    }

    static int64_t SeekInput(void* opaque, int64_t offset, int whence) {
        auto* self = static_cast<Impl*>(opaque);
        // FFmpeg may add this flag to whence; with it left in, no case below would match.
        whence &= ~AVSEEK_FORCE;
        int64_t target;
        switch (whence) {
            // A question about the size, which must leave position alone.
            case AVSEEK_SIZE: return static_cast<int64_t>(self->length);
            case SEEK_SET: target = offset; break;
            case SEEK_CUR: target = static_cast<int64_t>(self->position) + offset; break;
            case SEEK_END: target = static_cast<int64_t>(self->length) + offset; break;
            default: return -1;
        }
        // A target equal to length is allowed: the next read then reports the end.
        if (target < 0 || static_cast<uint64_t>(target) > self->length) return -1;
        self->position = static_cast<uint64_t>(target);
        return target;
    }

    bool OpenInput(const EncodedSource& source) {
        if (source.path.empty()) {
            memory = source.memory;
            length = memory.size();
        } else {
            file.reset(plat::os::OpenRegularFileStream(source.path));
            if (file == nullptr) return false;
            if (::fseeko(file.get(), 0, SEEK_END) != 0) return false;
            const off_t end = ::ftello(file.get());
            // The range must lie within the file. With 1000 bytes and offset 200, size 0 becomes
            // 800 and size 900 is refused; comparing with what is left avoids an overflow of
            // offset + size.
            if (end < 0 || source.offset > static_cast<uint64_t>(end)) return false;
            const uint64_t available = static_cast<uint64_t>(end) - source.offset;
            if (source.size > available) return false;
            base = source.offset;
            length = source.size != 0 ? source.size : available;
        }
        if (length == 0) return false;
        auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
        if (buffer == nullptr) return false;
        io.reset(avio_alloc_context(buffer, kIoBufferSize, 0, this, &Impl::ReadInput, nullptr, &Impl::SeekInput));
        // Without a context nothing has taken over the buffer, so it is freed here.
        if (io == nullptr) {
            av_free(buffer);
            return false;
        }
        format.reset(avformat_alloc_context());
        if (format == nullptr) return false;
        format->pb = io;
        // Tells FFmpeg that the I/O context is the caller's, so closing the format leaves it to
        // `io`.
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        // Clips in memory come from the game's own sound banks, which hold WAV or Ogg Vorbis: nothing else is probed
        // in them, so a damaged bank cannot reach another demuxer or decoder.
        if (source.path.empty()) {
            // The format context frees these strings itself, so they must be FFmpeg allocations. A
            // failed copy ends the opening, since a null list would mean no restriction.
            format->format_whitelist = av_strdup(kBankFormats);
            format->codec_whitelist = av_strdup(kBankCodecs);
            if (format->format_whitelist == nullptr || format->codec_whitelist == nullptr) return false;
        }
        if (avformat_open_input(format.Slot(), nullptr, nullptr, nullptr) < 0) return false;  // frees format
        return avformat_find_stream_info(format, nullptr) >= 0;
    }

    bool OpenCodec(int32_t wantedRate, int32_t maxChannels) {
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (stream < 0 || decoder == nullptr) return false;
        codec.reset(avcodec_alloc_context3(decoder));
        if (codec == nullptr) return false;
        // Brings over the stream's set-up data, such as the Vorbis headers, which the codec needs
        // before it is opened.
        if (avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0) return false;
        codec->thread_count = 1;
        if (avcodec_open2(codec, decoder, nullptr) < 0) return false;
        const int inChannels = codec->ch_layout.nb_channels;
        if (inChannels <= 0 || inChannels > kMaxInputChannels || codec->sample_rate <= 0 ||
            codec->sample_rate > kMaxInputRate) {
            return false;
        }
        // Never more channels than the source has: with maxChannels 2, six become two and mono
        // stays mono. A maxChannels outside 1..2 is brought into that range first.
        outChannels = std::clamp(inChannels, 1, std::clamp(maxChannels, 1, 2));
        outRate = wantedRate > 0 ? wantedRate : codec->sample_rate;

        AVChannelLayout inLayout{};
        // Such a stream states only a channel count, so the usual layout for that count is
        // assumed; the resampler needs one to mix down.
        if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            av_channel_layout_default(&inLayout, inChannels);
        } else if (av_channel_layout_copy(&inLayout, &codec->ch_layout) < 0) {
            return false;
        }
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, outChannels);
        // The resampler is used even when the rates match, because it also turns the codec's
        // sample format into interleaved floats.
        const int made = swr_alloc_set_opts2(swr.Slot(), &outLayout, AV_SAMPLE_FMT_FLT, outRate, &inLayout,
                                             codec->sample_fmt, codec->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&inLayout);
        av_channel_layout_uninit(&outLayout);
        if (made < 0 || swr_init(swr) < 0) return false;
        const AVStream* s = format->streams[stream];
        if (std::strcmp(format->iformat->name, "ogg") == 0 && s->duration > 0 && s->duration != AV_NOPTS_VALUE) {
            // From the stream's time base to frames at the source rate, the unit passFrames counts
            // in.
            exactFrames = av_rescale_q(s->duration, s->time_base, AVRational{1, codec->sample_rate});
        }
        packet.reset(av_packet_alloc());
        frame.reset(av_frame_alloc());
        return packet != nullptr && frame != nullptr;
    }

    // Returns the demuxer and codec to the start for the next loop pass. The resampler is left as
    // it is: the samples it still holds run straight into the new pass, which keeps the loop free
    // of a gap.
    bool StartOver() {
        const AVStream* s = format->streams[stream];
        const int64_t start = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
        // The second call is a fallback for when the first seek fails; the pass fails only when
        // both do.
        if (av_seek_frame(format, stream, start, AVSEEK_FLAG_BACKWARD) < 0 &&
            avformat_seek_file(format, stream, INT64_MIN, start, start, 0) < 0) {
            return false;
        }
        // After the end was signalled the codec accepts no packets until it is flushed.
        avcodec_flush_buffers(codec);
        inputEnded = false;
        producedThisPass = false;
        passFrames = 0;
        return true;
    }

    // Converts one decoded frame (or, with no frame, what the resampler still holds) into `pending`.
    bool Convert(const AVFrame* in) {
        int inSamples = in != nullptr ? in->nb_samples : 0;
        if (in != nullptr && exactFrames >= 0) {
            // Keeps the part of the frame before the exact end: with exactFrames 1000 and 896
            // already passed, a frame of 256 gives 104 samples, and the next one gives 0.
            inSamples = static_cast<int>(std::clamp<int64_t>(exactFrames - passFrames, 0, inSamples));
            passFrames += in->nb_samples;
            if (inSamples == 0) {
                // Marks the buffer empty, so Read goes on to the next frame.
                pendingFrames = pendingPos = 0;
                return true;
            }
        }
        // An upper bound that includes what the resampler has buffered, with some room to spare.
        const int capacity = swr_get_out_samples(swr, inSamples) + 16;
        if (capacity <= 0) return capacity == 0;
        const std::size_t needed = static_cast<std::size_t>(capacity) * static_cast<std::size_t>(outChannels);
        if (pending.size() < needed) pending.resize(needed);
        uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(pending.data())};
        // A null input makes the resampler give out its remaining samples.
        const int converted = swr_convert(swr, outPlanes, capacity,
                                          in != nullptr ? const_cast<const uint8_t**>(in->extended_data) : nullptr,
                                          inSamples);
        if (converted < 0) return false;
        pendingFrames = static_cast<std::size_t>(converted);
        pendingPos = 0;
        if (converted > 0) producedThisPass = true;
        return true;
    }

    // Each turn takes the first step that applies: hand out pending frames, take a decoded frame,
    // or feed a packet. An error returns -1 even when this call has already written frames to
    // `out`.
    int64_t Read(float* out, uint32_t frames) {
        uint32_t produced = 0;
        while (produced < frames) {
            if (pendingPos < pendingFrames) {
                const std::size_t n = std::min<std::size_t>(pendingFrames - pendingPos, frames - produced);
                std::memcpy(out + static_cast<std::size_t>(produced) * outChannels,
                            pending.data() + pendingPos * outChannels, n * outChannels * sizeof(float));
                pendingPos += n;
                produced += static_cast<uint32_t>(n);
                continue;
            }
            if (finished) break;
            const int received = avcodec_receive_frame(codec, frame);
            if (received == 0) {
                // A decoded frame ends the run of bad packets, so scattered damage does not add up
                // to a failure.
                badPackets = 0;
                const bool ok = Convert(frame);
                av_frame_unref(frame);
                if (!ok) return -1;
                continue;
            }
            // The codec has no frame ready and wants another packet.
            if (received == AVERROR(EAGAIN)) {
                const int read = av_read_frame(format, packet);
                if (read < 0) {
                    // A failed read at the end of the input counts as the end of the data;
                    // anywhere else it is an error.
                    if (read != AVERROR_EOF && !avio_feof(format->pb)) return -1;
                    // A null packet starts draining: the codec gives its last frames and then
                    // reports AVERROR_EOF.
                    avcodec_send_packet(codec, nullptr);
                    inputEnded = true;
                    continue;
                }
                // The container may hold other streams, such as cover art; their packets are
                // dropped.
                if (packet->stream_index == stream) {
                    const int sent = avcodec_send_packet(codec, packet);
                    if (sent < 0 && sent != AVERROR(EAGAIN)) {
                        // Invalid data is skipped until the 33rd bad packet in a row; other errors
                        // end decoding at once.
                        if (sent != AVERROR_INVALIDDATA || ++badPackets > kMaxBadPackets) {
                            av_packet_unref(packet);
                            return -1;
                        }
                    }
                }
                av_packet_unref(packet);
                continue;
            }
            if (received == AVERROR_EOF) {
                // Checked before the resampler is flushed, as flushing at every pass would break
                // up the join.
                if (loop && producedThisPass) {
                    if (!StartOver()) return -1;
                    continue;
                }
                // The resampler holds back a few samples, drained once here. After they are handed
                // out, the codec reports its end again and `finished` is set.
                if (!resamplerFlushed) {
                    resamplerFlushed = true;
                    if (!Convert(nullptr)) return -1;
                    continue;
                }
                finished = true;
                break;
            }
            if (received == AVERROR_INVALIDDATA && ++badPackets <= kMaxBadPackets) continue;
            return -1;
        }
        return produced;
    }
};

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
AudioDecoder::AudioDecoder() = default;
AudioDecoder::~AudioDecoder() = default;

bool AudioDecoder::Open(const EncodedSource& source, int32_t outRate, int32_t maxChannels, bool loop) {
    QuietFfmpegLogs();
    // Drops any source opened before. If opening fails, the decoder is left closed: Rate and
    // Channels give 0 and Read gives -1.
    impl_ = std::make_unique<Impl>();
    impl_->loop = loop;
    if (!impl_->OpenInput(source) || !impl_->OpenCodec(outRate, maxChannels)) {
        impl_.reset();
        return false;
    }
    return true;
}

int32_t AudioDecoder::Rate() const { return impl_ ? impl_->outRate : 0; }
int32_t AudioDecoder::Channels() const { return impl_ ? impl_->outChannels : 0; }

int64_t AudioDecoder::Read(float* out, uint32_t frames) {
    if (!impl_) return -1;
    return impl_->Read(out, frames);
}

bool AudioDecoder::Skip(uint64_t frames) {
    // Room for 1024 frames of two channels, the most OpenCodec allows.
    float scratch[1024 * 2];
    const uint32_t chunk = 1024;
    while (frames > 0) {
        const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(frames, chunk));
        const int64_t got = Read(scratch, want);
        if (got < 0) return false;
        // Skipping past the end is no error; the next Read returns 0.
        if (got == 0) return true;
        frames -= static_cast<uint64_t>(got);
    }
    return true;
}

bool DecodeWholeClip(std::span<const uint8_t> bytes, int32_t maxChannels, std::vector<float>& samples, int32_t& rate,
                     int32_t& channels) {
    AudioDecoder decoder;
    EncodedSource source;
    source.memory = bytes;
    if (!decoder.Open(source, 0, maxChannels, false)) return false;
    const int32_t ch = decoder.Channels();
    std::vector<float> all;
    constexpr uint32_t kChunk = 4096;
    for (;;) {
        const std::size_t at = all.size();
        // Checked before growing, with a full chunk counted, so the buffer never exceeds the
        // limit: a stereo chunk adds 4096 x 2 = 8192 samples.
        if (at + static_cast<std::size_t>(kChunk) * ch > kMaxClipSamples) return false;
        all.resize(at + static_cast<std::size_t>(kChunk) * ch);
        const int64_t got = decoder.Read(all.data() + at, kChunk);
        if (got < 0) return false;
        // Cuts the chunk to what was decoded; at the end this removes it entirely.
        all.resize(at + static_cast<std::size_t>(got) * ch);
        if (got == 0) break;
    }
    if (all.empty()) return false;
    // The outputs are set only here, so a failed call leaves the caller's values unchanged.
    samples = std::move(all);
    rate = decoder.Rate();
    channels = ch;
    return true;
}

}  // namespace plat::audio
