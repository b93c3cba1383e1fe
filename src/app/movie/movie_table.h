// The movie table: the 35 movie files the game plays, by table index. Callers name a movie by its index; the
// battle animation passes one from its own data, the event script's movie command plays the map movies.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

inline constexpr int32_t kMovieCount = 35;

// The first series' movies 00 to 18 (0 to 18), the second series' 00 to 07 (19 to 26), the first series' 19 (27),
// then the seven map movies (28 to 34). The map movies' names are the game's own.
inline constexpr std::array<std::string_view, kMovieCount> kMovieTable = {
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

// The script's movie kinds 0 to 6 are the map movies from this index on.
inline constexpr int32_t kFirstMapMovie = 28;
