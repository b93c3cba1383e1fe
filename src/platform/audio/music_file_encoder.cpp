/*
 * Synthesizes a short mono tone and passes it through an FFmpeg encoder and muxer chosen by file
 * kind. WriteMusicFile builds up one MusicFileWriter in a fixed order: container context, opened
 * codec, stream, tags, output file, header. It then alternates FillFrame, which refills the one
 * shared frame, with Drain, which encodes it and writes the resulting packets, and ends with a
 * flush and the trailer. A failing step returns false at once.
 */
#include "platform/audio/music_file_encoder.h"

#include "platform/audio/av_holder.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cmath>

namespace plat::audio {

namespace {

constexpr int kMusicFileRate = 44100;
constexpr int kMusicFileFrames = kMusicFileRate / 4;

struct MusicFileCodec {
    const char* muxer;
    const char* encoder;
};

MusicFileCodec CodecOf(MusicFileKind kind) {
    switch (kind) {
        case MusicFileKind::OggVorbis: return {"ogg", "libvorbis"};
        case MusicFileKind::Mp3: return {"mp3", "libmp3lame"};
        case MusicFileKind::Wav: return {"wav", "pcm_s16le"};
        case MusicFileKind::Aiff: return {"aiff", "pcm_s16be"};
    }
    return {"wav", "pcm_s16le"};
}

struct MusicFileWriter {
    AvOutput format;
    AvCodecContext codec;
    AvFrame frame;
    AvPacket packet;
    AVStream* stream = nullptr;  // the format context's

    // A null `input` ends the data and makes the encoder hand over what it still buffers.
    bool Drain(const AVFrame* input) { return EncodeAndWrite(format, stream, codec, packet, input); }

    // One frame of a 440 Hz tone at a quarter of full scale, from sample `at` on.
    bool FillFrame(int at, int count) {
        // Drops the last buffer and resets the fields, so they are all set anew below. A new
        // buffer per frame also leaves alone samples that the encoder may still reference.
        av_frame_unref(frame);
        frame->nb_samples = count;
        frame->format = codec->sample_fmt;
        frame->sample_rate = kMusicFileRate;
        if (av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout) < 0) return false;
        // Sizes the buffer from nb_samples, format and channel layout, so those must be set first.
        if (av_frame_get_buffer(frame, 0) < 0) return false;
        for (int i = 0; i < count; ++i) {
            // Counting from `at` keeps the phase continuous across frames. The peak is 0.25, so a
            // 16-bit sample reaches at most 0.25 * 32767 = 8191.75, cut to 8191.
            const double value = 0.25 * std::sin(2.0 * M_PI * 440.0 * (at + i) / kMusicFileRate);
            // One channel: the planar and the packed forms are laid out alike.
            switch (av_get_packed_sample_fmt(codec->sample_fmt)) {
                case AV_SAMPLE_FMT_S16:
                    reinterpret_cast<int16_t*>(frame->data[0])[i] = static_cast<int16_t>(value * 32767.0);
                    break;
                case AV_SAMPLE_FMT_S32:
                    reinterpret_cast<int32_t*>(frame->data[0])[i] = static_cast<int32_t>(value * 2147483647.0);
                    break;
                case AV_SAMPLE_FMT_FLT: reinterpret_cast<float*>(frame->data[0])[i] = static_cast<float>(value); break;
                default: return false;
            }
        }
        frame->pts = at;
        return true;
    }
};

}  // namespace

bool WriteMusicFile(const std::string& path, MusicFileKind kind, std::span<const MusicTagPair> tags) {
    av_log_set_level(AV_LOG_QUIET);
    const MusicFileCodec names = CodecOf(kind);
    const AVCodec* encoder = avcodec_find_encoder_by_name(names.encoder);
    if (encoder == nullptr) return false;
    MusicFileWriter w;
    if (avformat_alloc_output_context2(w.format.Slot(), nullptr, names.muxer, path.c_str()) < 0) return false;
    w.format->flags |= AVFMT_FLAG_BITEXACT;
    w.codec.reset(avcodec_alloc_context3(encoder));
    if (w.codec == nullptr) return false;
    w.codec->sample_rate = kMusicFileRate;
    av_channel_layout_default(&w.codec->ch_layout, 1);
    w.codec->sample_fmt = encoder->sample_fmts != nullptr ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    // One tick is one sample, which lets FillFrame use the sample index as pts.
    w.codec->time_base = AVRational{1, kMusicFileRate};
    w.codec->bit_rate = 64000;
    w.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    // Must precede avcodec_open2: the encoder then puts its headers in extradata, which is copied
    // to the stream below.
    if ((w.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) w.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(w.codec, encoder, nullptr) < 0) return false;
    w.stream = avformat_new_stream(w.format, nullptr);
    if (w.stream == nullptr || avcodec_parameters_from_context(w.stream->codecpar, w.codec) < 0) return false;
    w.stream->time_base = w.codec->time_base;
    // Ogg keeps comments on the stream; the other muxers write the container's metadata.
    AVDictionary** metadata = kind == MusicFileKind::OggVorbis ? &w.stream->metadata : &w.format->metadata;
    for (const MusicTagPair& tag : tags) {
        // MULTIKEY keeps repeated keys as separate entries instead of replacing the earlier one.
        if (av_dict_set(metadata, tag.first.c_str(), tag.second.c_str(), AV_DICT_MULTIKEY) < 0) return false;
    }
    if (avio_open(&w.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    if (avformat_write_header(w.format, nullptr) < 0) return false;
    w.frame.reset(av_frame_alloc());
    w.packet.reset(av_packet_alloc());
    if (w.frame == nullptr || w.packet == nullptr) return false;
    // A frame_size of 0 means the encoder takes frames of any length, as PCM does. With 1024, the
    // 11025 samples make ten full frames and a last one of 785.
    const int frameSize = w.codec->frame_size > 0 ? w.codec->frame_size : 1024;
    for (int at = 0; at < kMusicFileFrames; at += frameSize) {
        if (!w.FillFrame(at, std::min(frameSize, kMusicFileFrames - at)) || !w.Drain(w.frame)) return false;
    }
    return w.Drain(nullptr) && av_write_trailer(w.format) >= 0;
}

}  // namespace plat::audio
