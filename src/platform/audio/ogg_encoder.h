// Encoding float samples as an Ogg Vorbis file in memory. The game only decodes; the content tools write the
// compressed waves of the demo content with this.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace plat::audio {

// True when this machine's FFmpeg has a Vorbis encoder.
bool CanEncodeOggVorbis();

// Encodes interleaved samples (channels 1 or 2) at `rate` with Vorbis quality 0..10. False on any failure.
bool EncodeOggVorbis(std::span<const float> interleaved, int32_t rate, int32_t channels, float quality,
                     std::vector<uint8_t>& out);

}  // namespace plat::audio
