// Writes short movies that the movie layer plays: synthetic frames encoded by plat::movie::EncodeMovieFile into a
// Matroska container, whatever name the file carries. The pictures follow MovieTestPixel, so tests can check the
// decoded planes against it.
#pragma once
#include "app/movie/movie_table.h"
#include "platform/movie/movie_encoder.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace contentkit {

using MovieCodec = plat::movie::EncodeCodec;
using MovieParams = plat::movie::EncodeParams;
using MoviePixel = plat::movie::EncodePixel;

// The picture of frame `frame` at (x, y), chroma at the chroma plane's (x, y): luma is a ramp across and down the
// picture lifted by 8 per frame (cycling every 16 frames), the chroma planes are flat and differ from each other,
// and alpha (when written) varies with x, y and the frame.
MoviePixel MovieTestPixel(const MovieParams& settings, uint32_t frame, uint32_t x, uint32_t y);

// Levels of the two audio channels of a movie written with audio.
inline constexpr float kMovieAudioLeft = 0.25f;
inline constexpr float kMovieAudioRight = -0.125f;

// Writes one movie (creating its folder); on failure returns false and puts a message in `error`.
bool WriteMovie(const std::string& path, const MovieParams& settings, std::string& error);

// The game's movie files, in the order of its movie table (app/movie/movie_table.h).
inline constexpr const auto& kMovieFiles = kMovieTable;

// Writes a movie under every name of kMovieFiles below `gameDir` ('\\' becomes '/'): one two-second 320 x 180 movie
// with sound, the same under each name.
bool WriteDemoMovies(const std::string& gameDir, std::string& error);

}  // namespace contentkit
