/*
 * Writes a whole movie to a Matroska file in one call, asking a callback for the pixels and
 * filling the sound track with one constant level per channel. EncodeMovieFile checks the
 * settings, opens the encoders, gives each a stream, creates the file and writes its header, then
 * alternates one picture with the sound that lasts as long. Pictures and sound both pass through
 * Encode, which turns frames into packets for the muxer. The steps share one frame and one packet
 * in MovieOutput, and the first failure ends the run with false.
 */
#include "platform/movie/movie_encoder.h"

#include "platform/os/paths.h"

#include "platform/audio/av_holder.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <utility>

namespace plat::movie {

namespace {

// Also the audio encoder's time base, so one tick is one sample and a chunk's time stamp is the
// index of its first sample.
constexpr int kWriterAudioRate = 44100;
constexpr int kWriterAudioChunk = 1024;  // samples a packet

// Owns everything one write opens, and closes it on every path (the file with the format context).
struct MovieOutput {
    // Declared first and so destroyed last, after the packet, the frame and both encoders.
    plat::audio::AvOutput format;
    plat::audio::AvCodecContext audio;
    plat::audio::AvCodecContext video;
    AVStream* videoStream = nullptr;  // the format context's
    AVStream* audioStream = nullptr;
    plat::audio::AvFrame frame;
    plat::audio::AvPacket packet;
};

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Sends one frame (null flushes) and writes every packet the encoder gives back.
bool Encode(MovieOutput& out, AVCodecContext* codec, AVStream* stream, const AVFrame* frame, std::string& error) {
    int rc = avcodec_send_frame(codec, frame);
    if (rc < 0) {
        error = "movie encoder refused a frame: " + AvError(rc);
        return false;
    }
    for (;;) {
        rc = avcodec_receive_packet(codec, out.packet);
        // EAGAIN means the encoder wants another frame first, EOF that a flush is complete. Both
        // end the draining normally.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) {
            error = "movie encoder failed: " + AvError(rc);
            return false;
        }
        // The encoder counts in its own time base, but the muxer may have picked another for the
        // stream when the header was written. At 30 frames a second and a stream in milliseconds,
        // time stamp 3 becomes 100.
        av_packet_rescale_ts(out.packet, codec->time_base, stream->time_base);
        out.packet->stream_index = stream->index;
        // Takes over the packet's data and leaves the packet blank, so the next round can reuse
        // it. The muxer may hold data back to order the two streams by time.
        rc = av_interleaved_write_frame(out.format, out.packet);
        if (rc < 0) {
            error = "cannot write a movie packet: " + AvError(rc);
            return false;
        }
    }
}

// Opens a set-up encoder context; an empty holder (the context freed) on failure.
plat::audio::AvCodecContext OpenEncoder(const MovieOutput& out, plat::audio::AvCodecContext ctx,
                                        const AVCodec* codec, std::string& error) {
    // Such containers keep the codec's setup data in the file header instead of in the packets.
    // The flag has to be set before avcodec_open2, which produces that data.
    if (out.format->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    ctx->flags |= AV_CODEC_FLAG_BITEXACT;
    const int rc = avcodec_open2(ctx, codec, nullptr);
    if (rc < 0) {
        error = std::string("cannot open the movie encoder ") + codec->name + ": " + AvError(rc);
        ctx.reset();
    }
    return ctx;
}

plat::audio::AvCodecContext OpenVideoEncoder(MovieOutput& out, const EncodeParams& settings, std::string& error) {
    const AVCodecID id = settings.codec == EncodeCodec::Ffv1 ? AV_CODEC_ID_FFV1 : AV_CODEC_ID_MPEG1VIDEO;
    const AVCodec* codec = avcodec_find_encoder(id);
    if (codec == nullptr) {
        error = "no movie video encoder";
        return {};
    }
    plat::audio::AvCodecContext ctx(avcodec_alloc_context3(codec));
    if (ctx == nullptr) return {};
    ctx->width = static_cast<int>(settings.width);
    ctx->height = static_cast<int>(settings.height);
    // One tick is one picture, so a picture's index serves directly as its time stamp.
    ctx->time_base = AVRational{1, static_cast<int>(settings.frameRate)};
    ctx->framerate = AVRational{static_cast<int>(settings.frameRate), 1};
    ctx->pix_fmt = settings.alpha ? AV_PIX_FMT_YUVA420P : AV_PIX_FMT_YUV420P;
    ctx->thread_count = 1;
    if (id == AV_CODEC_ID_MPEG1VIDEO) {
        ctx->gop_size = 12;
        // Without B-frames, packets leave the encoder in display order.
        ctx->max_b_frames = 0;
        // Asks for a fixed quantizer of 2 instead of a bit rate. global_quality is in lambda
        // units, hence the factor.
        ctx->flags |= AV_CODEC_FLAG_QSCALE;
        ctx->global_quality = FF_QP2LAMBDA * 2;
    }
    return OpenEncoder(out, std::move(ctx), codec, error);
}

plat::audio::AvCodecContext OpenAudioEncoder(MovieOutput& out, std::string& error) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (codec == nullptr) {
        error = "no movie audio encoder";
        return {};
    }
    plat::audio::AvCodecContext ctx(avcodec_alloc_context3(codec));
    if (ctx == nullptr) return {};
    ctx->sample_rate = kWriterAudioRate;
    ctx->sample_fmt = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&ctx->ch_layout, 2);
    ctx->time_base = AVRational{1, kWriterAudioRate};
    return OpenEncoder(out, std::move(ctx), codec, error);
}

// The encoder must be open already, because its setup data is copied into the stream for the file
// header. Null on failure, which EncodeMovieFile checks for both streams together.
AVStream* AddStream(MovieOutput& out, const AVCodecContext* codec) {
    AVStream* stream = avformat_new_stream(out.format, nullptr);
    if (stream == nullptr) return nullptr;
    if (avcodec_parameters_from_context(stream->codecpar, codec) < 0) return nullptr;
    stream->time_base = codec->time_base;
    if (codec->codec_type == AVMEDIA_TYPE_VIDEO) {
        // Lets the container record the frame duration, so readers know the rate without guessing.
        stream->avg_frame_rate = codec->framerate;
        stream->r_frame_rate = codec->framerate;
    }
    return stream;
}

bool WriteVideoFrame(MovieOutput& out, const EncodeParams& settings, PixelSource pixels, const void* context,
                     uint32_t index, std::string& error) {
    AVFrame* frame = out.frame;
    // Pictures and sound take turns with this frame. Unreferencing clears the previous fields and
    // lets go of the old buffer, which the encoder may still hold; a new one is allocated below
    // from the format and size set here.
    av_frame_unref(frame);
    frame->format = out.video->pix_fmt;
    frame->width = out.video->width;
    frame->height = out.video->height;
    if (av_frame_get_buffer(frame, 0) < 0) {
        error = "cannot allocate a movie frame";
        return false;
    }
    // Chroma planes have half the size, rounded up so that an odd last column or row is covered: a
    // width of 5 gives 3 columns.
    const uint32_t cw = (settings.width + 1) / 2;
    const uint32_t ch = (settings.height + 1) / 2;
    for (uint32_t y = 0; y < settings.height; ++y) {
        for (uint32_t x = 0; x < settings.width; ++x) {
            const EncodePixel p = pixels(context, index, x, y);
            // Rows are linesize bytes apart, which can be more than the width because of alignment
            // padding.
            frame->data[0][y * frame->linesize[0] + x] = p.y;
            if (settings.alpha) frame->data[3][y * frame->linesize[3] + x] = p.a;
        }
    }
    for (uint32_t y = 0; y < ch; ++y) {
        for (uint32_t x = 0; x < cw; ++x) {
            // Here x and y count chroma samples, so the source is called again with the smaller
            // coordinates and only its u and v are used.
            const EncodePixel p = pixels(context, index, x, y);
            frame->data[1][y * frame->linesize[1] + x] = p.u;
            frame->data[2][y * frame->linesize[2] + x] = p.v;
        }
    }
    frame->pts = index;
    return Encode(out, out.video, out.videoStream, frame, error);
}

// Queues `count` samples per channel starting at sample `first` of the track.
bool WriteAudioChunk(MovieOutput& out, const EncodeParams& settings, int64_t first, int count, std::string& error) {
    AVFrame* frame = out.frame;
    av_frame_unref(frame);
    frame->format = AV_SAMPLE_FMT_S16;
    frame->sample_rate = kWriterAudioRate;
    frame->nb_samples = count;
    av_channel_layout_default(&frame->ch_layout, 2);
    if (av_frame_get_buffer(frame, 0) < 0) {
        error = "cannot allocate a movie audio frame";
        return false;
    }
    auto* samples = reinterpret_cast<int16_t*>(frame->data[0]);
    // A level of 1.0 becomes 32767 and 0.5 becomes 16384, since lround takes 16383.5 away from
    // zero.
    const auto left = static_cast<int16_t>(std::lround(settings.audioLeft * 32767.0f));
    const auto right = static_cast<int16_t>(std::lround(settings.audioRight * 32767.0f));
    for (int i = 0; i < count; ++i) {
        samples[2 * i] = left;
        samples[2 * i + 1] = right;
    }
    frame->pts = first;
    return Encode(out, out.audio, out.audioStream, frame, error);
}

// Runs before anything is created, so refused settings leave no folder or file behind. A frame
// rate of 0 must not pass: it is a divisor in the time base and in the audio length.
bool ValidParams(const EncodeParams& settings, std::string& error) {
    if (settings.width == 0 || settings.height == 0 || settings.width > 4095 || settings.height > 4095 || settings.frameRate == 0 ||
        settings.frameRate > 240 || settings.frameCount == 0) {
        error = "movie size, frame rate or frame count out of range";
        return false;
    }
    if (settings.alpha && settings.codec != EncodeCodec::Ffv1) {
        error = "only FFV1 movies carry alpha";
        return false;
    }
    return true;
}

}  // namespace

bool EncodeMovieFile(const std::string& path, const EncodeParams& settings, PixelSource pixels, const void* context,
                     std::string& error) {
    if (!ValidParams(settings, error)) return false;
    const auto slash = path.rfind('/');
    // A bare file name, or a file directly under the root, needs no folder made.
    if (slash != std::string::npos && slash > 0 && !plat::os::MakeDirectories(path.substr(0, slash))) {
        error = "cannot create the folder of " + path;
        return false;
    }

    MovieOutput out;
    if (avformat_alloc_output_context2(out.format.Slot(), nullptr, "matroska", path.c_str()) < 0 || out.format == nullptr) {
        error = "no Matroska muxer";
        return false;
    }
    // Same frames, same bytes: no random segment id, no date and no version strings in the file.
    out.format->flags |= AVFMT_FLAG_BITEXACT;
    // The encoders come after the format context, whose flags they read, and the streams must all
    // exist before the header is written.
    out.video = OpenVideoEncoder(out, settings, error);
    if (out.video == nullptr) return false;
    out.videoStream = AddStream(out, out.video);
    if (settings.audio) {
        out.audio = OpenAudioEncoder(out, error);
        if (out.audio == nullptr) return false;
        out.audioStream = AddStream(out, out.audio);
    }
    out.frame.reset(av_frame_alloc());
    out.packet.reset(av_packet_alloc());
    if (out.videoStream == nullptr || (settings.audio && out.audioStream == nullptr) || out.frame == nullptr ||
        out.packet == nullptr) {
        error = "cannot set up the movie streams";
        return false;
    }
    // The file is opened only once encoders and streams are ready, so a failure in their setup
    // does not touch the path.
    int rc = avio_open(&out.format->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (rc < 0) {
        error = "cannot create " + path + ": " + AvError(rc);
        return false;
    }
    rc = avformat_write_header(out.format, nullptr);
    if (rc < 0) {
        error = "cannot write the movie header: " + AvError(rc);
        return false;
    }

    int64_t samplesWritten = 0;
    for (uint32_t i = 0; i < settings.frameCount; ++i) {
        if (!WriteVideoFrame(out, settings, pixels, context, i, error)) return false;
        // Audio up to the end of this frame, so the two streams stay interleaved.
        const int64_t until = static_cast<int64_t>(i + 1) * kWriterAudioRate / settings.frameRate;
        // The target is worked out from the start of the movie, so rounding does not add up. At 30
        // frames a second the first picture needs 1470 samples, written as 1024 and 446; at 24 the
        // first two pictures get 1837 and 1838.
        while (settings.audio && samplesWritten < until) {
            const int count = static_cast<int>(std::min<int64_t>(kWriterAudioChunk, until - samplesWritten));
            if (!WriteAudioChunk(out, settings, samplesWritten, count, error)) return false;
            samplesWritten += count;
        }
    }
    // Packets the encoders still hold must reach the muxer before the trailer, which writes out
    // what the muxer has queued and completes the file.
    if (!Encode(out, out.video, out.videoStream, nullptr, error)) return false;
    if (settings.audio && !Encode(out, out.audio, out.audioStream, nullptr, error)) return false;
    rc = av_write_trailer(out.format);
    if (rc < 0) {
        error = "cannot finish the movie: " + AvError(rc);
        return false;
    }
    return true;
}

}  // namespace plat::movie
