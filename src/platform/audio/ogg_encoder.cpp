#include "platform/audio/ogg_encoder.h"

#include "platform/audio/av_holder.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cstring>

namespace plat::audio {

namespace {

const AVCodec* FindVorbisEncoder() {
    const AVCodec* codec = avcodec_find_encoder_by_name("libvorbis");
    return codec != nullptr ? codec : avcodec_find_encoder(AV_CODEC_ID_VORBIS);
}

#if LIBAVFORMAT_VERSION_MAJOR >= 61
int AppendEncoded(void* opaque, const uint8_t* buffer, int size) {
#else
int AppendEncoded(void* opaque, uint8_t* buffer, int size) {
#endif
    auto* out = static_cast<std::vector<uint8_t>*>(opaque);
    out->insert(out->end(), buffer, buffer + size);
    return size;
}

struct EncoderState {
    AvIo io;  // freed after the format context that writes through it
    AvOutput format;
    AvCodecContext codec;
    AvFrame frame;
    AvPacket packet;
    AVStream* stream = nullptr;  // the format context's

    // Sends one frame (null: end of data) and writes every packet that comes out.
    bool Encode(const AVFrame* input) { return EncodeAndWrite(format, stream, codec, packet, input); }
};

}  // namespace

bool CanEncodeOggVorbis() { return FindVorbisEncoder() != nullptr; }

bool EncodeOggVorbis(std::span<const float> interleaved, int32_t rate, int32_t channels, float quality,
                     std::vector<uint8_t>& out) {
    out.clear();
    const AVCodec* encoder = FindVorbisEncoder();
    if (encoder == nullptr || channels < 1 || channels > 2 || rate <= 0) return false;
    EncoderState s;
    if (avformat_alloc_output_context2(s.format.Slot(), nullptr, "ogg", nullptr) < 0) return false;
    constexpr int kIoSize = 16384;
    auto* ioBuffer = static_cast<uint8_t*>(av_malloc(kIoSize));
    if (ioBuffer == nullptr) return false;
    s.io.reset(avio_alloc_context(ioBuffer, kIoSize, 1, &out, nullptr, &AppendEncoded, nullptr));
    if (s.io == nullptr) {
        av_free(ioBuffer);
        return false;
    }
    s.format->pb = s.io;
    // Same samples, same bytes: no random stream serial numbers and no version strings in the headers.
    s.format->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;

    s.codec.reset(avcodec_alloc_context3(encoder));
    if (s.codec == nullptr) return false;
    s.codec->sample_rate = rate;
    av_channel_layout_default(&s.codec->ch_layout, channels);
    s.codec->sample_fmt = encoder->sample_fmts != nullptr ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    s.codec->time_base = AVRational{1, rate};
    s.codec->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
    s.codec->global_quality = static_cast<int>(FF_QP2LAMBDA * std::clamp(quality, 0.0f, 10.0f));
    s.codec->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    if ((s.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(s.codec, encoder, nullptr) < 0) return false;
    if (s.codec->sample_fmt != AV_SAMPLE_FMT_FLTP && s.codec->sample_fmt != AV_SAMPLE_FMT_FLT) return false;

    s.stream = avformat_new_stream(s.format, nullptr);
    if (s.stream == nullptr || avcodec_parameters_from_context(s.stream->codecpar, s.codec) < 0) return false;
    s.stream->time_base = s.codec->time_base;
    AVDictionary* muxerOptions = nullptr;
    av_dict_set(&muxerOptions, "serial_offset", "1", 0);  // a fixed serial number for the one stream
    const int written = avformat_write_header(s.format, &muxerOptions);
    av_dict_free(&muxerOptions);
    if (written < 0) return false;

    s.frame.reset(av_frame_alloc());
    s.packet.reset(av_packet_alloc());
    if (s.frame == nullptr || s.packet == nullptr) return false;
    const int frameSize = s.codec->frame_size > 0 ? s.codec->frame_size : 1024;
    const std::size_t total = interleaved.size() / static_cast<std::size_t>(channels);
    for (std::size_t at = 0; at < total; at += static_cast<std::size_t>(frameSize)) {
        const int n = static_cast<int>(std::min<std::size_t>(frameSize, total - at));
        av_frame_unref(s.frame);
        s.frame->nb_samples = n;
        s.frame->format = s.codec->sample_fmt;
        s.frame->sample_rate = rate;
        if (av_channel_layout_copy(&s.frame->ch_layout, &s.codec->ch_layout) < 0) return false;
        if (av_frame_get_buffer(s.frame, 0) < 0) return false;
        const float* src = interleaved.data() + at * static_cast<std::size_t>(channels);
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                const float sample = src[static_cast<std::size_t>(i) * channels + c];
                if (s.codec->sample_fmt == AV_SAMPLE_FMT_FLTP) {
                    reinterpret_cast<float*>(s.frame->data[c])[i] = sample;
                } else {
                    reinterpret_cast<float*>(s.frame->data[0])[i * channels + c] = sample;
                }
            }
        }
        s.frame->pts = static_cast<int64_t>(at);
        if (!s.Encode(s.frame)) return false;
    }
    if (!s.Encode(nullptr) || av_write_trailer(s.format) < 0) return false;
    avio_flush(s.io);
    return !out.empty();
}

}  // namespace plat::audio
