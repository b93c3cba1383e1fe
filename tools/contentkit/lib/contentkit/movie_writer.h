// Writes short movies that the movie layer plays: synthetic frames encoded by plat::movie::EncodeMovieFile into a
// Matroska container, whatever name the file carries. The pictures follow MovieTestPixel, so tests can check the
// decoded planes against it.
#pragma once
#include "platform/movie/movie_encoder.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace contentkit {

using MovieCodec = plat::movie::EncodeCodec;
using MovieSpec = plat::movie::EncodeSpec;
using MoviePixel = plat::movie::EncodePixel;

// The picture of frame `frame` at (x, y), chroma at the chroma plane's (x, y): luma is a ramp across and down the
// picture lifted by 8 per frame (cycling every 16 frames), the chroma planes are flat and differ from each other,
// and alpha (when written) varies with x, y and the frame.
MoviePixel MovieTestPixel(const MovieSpec& spec, uint32_t frame, uint32_t x, uint32_t y);

// Levels of the two audio channels of a movie written with audio.
inline constexpr float kMovieAudioLeft = 0.25f;
inline constexpr float kMovieAudioRight = -0.125f;

// Writes one movie (creating its folder); on failure returns false and puts a message in `error`.
bool WriteMovie(const std::string& path, const MovieSpec& spec, std::string& error);

// The game's 35 movie files in the order of its movie table: the first series' 00 to 18, the second series' 00 to 07,
// the first series' 19, then the seven map movies. The map movies' names are the game's own; the others are ours.
inline constexpr std::array<std::string_view, 35> kMovieFiles = {
    "data\\quenby\\MOVIE_A00.usm", "data\\quenby\\MOVIE_A01.usm", "data\\quenby\\MOVIE_A02.usm",
    "data\\quenby\\MOVIE_A03.usm", "data\\quenby\\MOVIE_A04.usm", "data\\quenby\\MOVIE_A05.usm",
    "data\\quenby\\MOVIE_A06.usm", "data\\quenby\\MOVIE_A07.usm", "data\\quenby\\MOVIE_A08.usm",
    "data\\quenby\\MOVIE_A09.usm", "data\\quenby\\MOVIE_A10.usm", "data\\quenby\\MOVIE_A11.usm",
    "data\\quenby\\MOVIE_A12.usm", "data\\quenby\\MOVIE_A13.usm", "data\\quenby\\MOVIE_A14.usm",
    "data\\quenby\\MOVIE_A15.usm", "data\\quenby\\MOVIE_A16.usm", "data\\quenby\\MOVIE_A17.usm",
    "data\\quenby\\MOVIE_A18.usm", "data\\quenby\\MOVIE_B00.usm", "data\\quenby\\MOVIE_B01.usm",
    "data\\quenby\\MOVIE_B02.usm", "data\\quenby\\MOVIE_B03.usm", "data\\quenby\\MOVIE_B04.usm",
    "data\\quenby\\MOVIE_B05.usm", "data\\quenby\\MOVIE_B06.usm", "data\\quenby\\MOVIE_B07.usm",
    "data\\quenby\\MOVIE_A19.usm", "data\\quenby\\MAP_M01.usm",   "data\\quenby\\MAP_M02.usm",
    "data\\quenby\\MAP_M03.usm",   "data\\quenby\\MAP_M04.usm",   "data\\quenby\\MAP_M05.usm",
    "data\\quenby\\MAP_M06.usm",   "data\\quenby\\MAP_M07.usm",
};

// Writes a movie under every name of kMovieFiles below `gameDir` ('\\' becomes '/'): one two-second 320 x 180 movie
// with sound, the same under each name.
bool WriteDemoMovies(const std::string& gameDir, std::string& error);

}  // namespace contentkit
