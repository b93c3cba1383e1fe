// AvHolder: the one owner of an FFmpeg object. It frees the object with FFmpeg's own free call on every way out,
// converts to the raw pointer for FFmpeg's calls, and hands out the address of the pointer for the calls that fill,
// replace or free it in place (avformat_open_input, avformat_alloc_output_context2, ...). Members of a struct are
// freed in reverse order of declaration: declare what others depend on (the format context, its I/O) first.
#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <utility>

namespace plat::audio {

template <class T, void (*Free)(T*)>
class AvHolder {
public:
    AvHolder() = default;
    explicit AvHolder(T* object) : object_(object) {}
    ~AvHolder() { reset(); }
    AvHolder(const AvHolder&) = delete;
    AvHolder& operator=(const AvHolder&) = delete;
    AvHolder(AvHolder&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    AvHolder& operator=(AvHolder&& other) noexcept {
        if (this != &other) reset(std::exchange(other.object_, nullptr));
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    operator T*() const { return object_; }  // NOLINT: handed to FFmpeg's calls as they are
    T** Slot() { return &object_; }
    void reset(T* object = nullptr) {
        if (object_ != nullptr) Free(object_);
        object_ = object;
    }

private:
    T* object_ = nullptr;
};

namespace av_release {
inline void Frame(AVFrame* p) { av_frame_free(&p); }
inline void Packet(AVPacket* p) { av_packet_free(&p); }
inline void CodecContext(AVCodecContext* p) { avcodec_free_context(&p); }  // joins a decoder's threads
inline void Input(AVFormatContext* p) { avformat_close_input(&p); }
// An output context; the file it opened is closed, an I/O context the caller brought (custom I/O) is left alone.
inline void Output(AVFormatContext* p) {
    if (p->pb != nullptr && (p->flags & AVFMT_FLAG_CUSTOM_IO) == 0 && (p->oformat->flags & AVFMT_NOFILE) == 0) {
        avio_closep(&p->pb);
    }
    avformat_free_context(p);
}
// A custom I/O context together with its buffer.
inline void Io(AVIOContext* p) {
    av_freep(&p->buffer);
    avio_context_free(&p);
}
inline void Resampler(SwrContext* p) { swr_free(&p); }
inline void Scaler(SwsContext* p) { sws_freeContext(p); }
}  // namespace av_release

using AvFrame = AvHolder<AVFrame, av_release::Frame>;
using AvPacket = AvHolder<AVPacket, av_release::Packet>;
using AvCodecContext = AvHolder<AVCodecContext, av_release::CodecContext>;
using AvInput = AvHolder<AVFormatContext, av_release::Input>;
using AvOutput = AvHolder<AVFormatContext, av_release::Output>;
using AvIo = AvHolder<AVIOContext, av_release::Io>;
using AvResampler = AvHolder<SwrContext, av_release::Resampler>;
using AvScaler = AvHolder<SwsContext, av_release::Scaler>;

// Sends one frame to an encoder (null: end of data) and writes every packet that comes out to the stream of the
// output, in the stream's time base. False when the encoder or the writer fails.
inline bool EncodeAndWrite(AVFormatContext* output, AVStream* stream, AVCodecContext* codec, AVPacket* packet,
                           const AVFrame* input) {
    if (avcodec_send_frame(codec, input) < 0) return false;
    for (;;) {
        const int got = avcodec_receive_packet(codec, packet);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
        if (got < 0) return false;
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(output, packet) < 0) return false;
    }
}

}  // namespace plat::audio
