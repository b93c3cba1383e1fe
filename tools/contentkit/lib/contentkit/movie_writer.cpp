/*
 * Produces test movies whose pixels are computed from frame number and position, so a decoded
 * picture can be compared with MovieTestPixel. WriteMovie passes that function to the encoder as a
 * callback, with the settings as its context. WriteDemoMovies encodes a single movie and copies it
 * to the remaining names of the table.
 */
#include "contentkit/movie_writer.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace contentkit {

namespace {

plat::movie::EncodePixel TestPixelSource(const void* context, uint32_t frame, uint32_t x, uint32_t y) {
    return MovieTestPixel(*static_cast<const MovieParams*>(context), frame, x, y);
}

}  // namespace

MoviePixel MovieTestPixel(const MovieParams& settings, uint32_t frame, uint32_t x, uint32_t y) {
    const uint32_t step = frame % 16;
    MoviePixel p{};
    // Stays inside a byte without wrapping: for positions inside the picture the largest sum is 24
    // + 120 + 47 + 23 = 214. Width and height must not be 0. Only alpha below is meant to wrap,
    // through its mask.
    p.y = static_cast<uint8_t>(24 + 8 * step + x * 48 / settings.width + y * 24 / settings.height);
    p.u = static_cast<uint8_t>(96 + 4 * step);
    p.v = static_cast<uint8_t>(176 - 4 * step);
    p.a = static_cast<uint8_t>((2 * x + y + 16 * frame) & 0xFF);
    return p;
}

bool WriteMovie(const std::string& path, const MovieParams& settings, std::string& error) {
    // The copy takes the fixed channel levels, leaving the caller's settings alone. It also serves
    // as the callback's context during the encoding.
    MovieParams withLevels = settings;
    withLevels.audioLeft = kMovieAudioLeft;
    withLevels.audioRight = kMovieAudioRight;
    return plat::movie::EncodeMovieFile(path, withLevels, TestPixelSource, &withLevels, error);
}

bool WriteDemoMovies(const std::string& gameDir, std::string& error) {
    MovieParams settings;
    settings.width = 320;
    settings.height = 180;
    settings.frameRate = 30;
    settings.frameCount = 60;
    settings.audio = true;
    // One movie, encoded once, stands under every name.
    std::string first;
    for (std::string_view name : kMovieTable) {
        std::string relative(name);
        std::replace(relative.begin(), relative.end(), '\\', '/');
        const std::string path = gameDir + "/" + relative;
        if (first.empty()) {
            if (!WriteMovie(path, settings, error)) return false;
            first = path;
            continue;
        }
        std::error_code ec;
        // Replaces an existing file but creates no folder, so the folder of each further name must
        // already be there.
        std::filesystem::copy_file(first, path, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot write " + path + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace contentkit
