// Encodes a short movie from a picture function: MPEG-1 video (or lossless FFV1, the one kind with an alpha plane)
// and optionally a stereo 16-bit PCM track of two constant levels, in a Matroska container. The game never
// encodes; the content kit writes its test and demo movies with it.
#pragma once
#include <cstdint>
#include <string>

namespace plat::movie {

enum class EncodeCodec : uint8_t {
    Mpeg1,  // MPEG-1 video (lossy), the usual kind
    Ffv1,   // FFV1 (lossless); the only one that carries an alpha plane
};

struct EncodeParams {
    uint32_t width = 64;
    uint32_t height = 48;
    uint32_t frameRate = 30;  // frames a second (MPEG-1 accepts 24, 25, 30, 50 and 60)
    uint32_t frameCount = 12;
    EncodeCodec codec = EncodeCodec::Mpeg1;
    bool alpha = false;  // an alpha plane (FFV1 only)
    bool audio = false;  // a stereo 44.1 kHz track of audioLeft / audioRight for the movie's length
    float audioLeft = 0.0f;
    float audioRight = 0.0f;
};

struct EncodePixel {
    uint8_t y, u, v, a;
};

// The picture of `frame` at (x, y); for the chroma planes it is asked at the chroma plane's (x, y).
using PixelSource = EncodePixel (*)(const void* context, uint32_t frame, uint32_t x, uint32_t y);

// Writes the movie to `path` (creating its folder); on failure returns false and puts a message in `error`.
bool EncodeMovieFile(const std::string& path, const EncodeParams& settings, PixelSource pixels, const void* context,
                     std::string& error);

}  // namespace plat::movie
