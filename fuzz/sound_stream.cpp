// Streamed sound decoding from memory: the decoder the kit's streams and memory clips use, opened over the fuzzed
// bytes and read in the chunks a stream's ring takes, once straight and once looping (bounded).
#include "platform/audio/audio_decoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void DecodeChunks(const uint8_t* data, size_t size, bool loop) {
    plat::audio::EncodedSource source;
    source.memory = {data, size};
    plat::audio::AudioDecoder decoder;
    if (!decoder.Open(source, 48000, 2, loop)) return;
    if (decoder.Channels() < 1 || decoder.Channels() > 2 || decoder.Rate() != 48000) __builtin_trap();
    constexpr uint32_t kChunkFrames = 1024;
    std::vector<float> chunk(kChunkFrames * 2);
    uint64_t frames = 0;
    while (frames < 48000 * 4) {  // four seconds at most
        const int64_t got = decoder.Read(chunk.data(), kChunkFrames);
        if (got < 0 || got > kChunkFrames) {
            if (got > kChunkFrames) __builtin_trap();
            return;
        }
        if (got == 0) return;
        frames += static_cast<uint64_t>(got);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecodeChunks(data, size, false);
    DecodeChunks(data, size, true);
    return 0;
}
