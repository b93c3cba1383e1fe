// Whole 8 x 8 blocks of the Morton reorder in fixed-size moves. Internal to the library (morton_kernel.h).
//
// On x86-64 (SSE2 is part of it) a block moves as 16-byte vectors: each 2 x 2 group is first put in row order
// (its two rows side by side), then unpacks join the groups and tiles of one row, so a 4-byte block takes sixteen
// loads and sixteen stores and no texel is moved alone (1-byte blocks in row-first order go through four rounds of
// byte and quadword interleaving instead, which needs no byte shuffle). Other processors take the per-texel block move with its
// count fixed at 64, which the compiler unrolls. Both give exactly the per-texel result.
#pragma once
#include "texconv/morton_texels.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define DUN_TEXCONV_SSE2 1
#endif

namespace texconv {

#if DUN_TEXCONV_SSE2
namespace tiles {

inline __m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline void StoreLow(uint8_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }
inline void StoreHigh(uint8_t* p, __m128i v) { StoreLow(p, _mm_srli_si128(v, 8)); }

// Swaps the middle two of every four elements: a 2 x 2 group in row-first order becomes row by row (and back).
inline __m128i SwapMiddle32(__m128i v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 1, 2, 0)); }
inline __m128i SwapMiddle16(__m128i v) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 1, 2, 0)), _MM_SHUFFLE(3, 1, 2, 0));
}

// 4-byte texels: a 4 x 4 tile is four groups of 16 bytes.
template <MortonOrder O>
inline void ScatterTile4(const uint8_t* morton, uint8_t* area, uint64_t pitchBytes) {
    constexpr bool kColumnFirst = O == MortonOrder::kColumnFirst;
    __m128i g0 = Load(morton), g1 = Load(morton + 16), g2 = Load(morton + 32), g3 = Load(morton + 48);
    if constexpr (!kColumnFirst) {
        g0 = SwapMiddle32(g0), g1 = SwapMiddle32(g1), g2 = SwapMiddle32(g2), g3 = SwapMiddle32(g3);
    }
    // Each group is now (row 0 pair, row 1 pair); `right` is the group beside the first one.
    const __m128i top = g0, right = kColumnFirst ? g1 : g2, below = kColumnFirst ? g2 : g1, corner = g3;
    Store(area, _mm_unpacklo_epi64(top, right));
    Store(area + pitchBytes, _mm_unpackhi_epi64(top, right));
    Store(area + 2 * pitchBytes, _mm_unpacklo_epi64(below, corner));
    Store(area + 3 * pitchBytes, _mm_unpackhi_epi64(below, corner));
}

template <MortonOrder O>
inline void GatherTile4(uint8_t* morton, const uint8_t* area, uint64_t pitchBytes) {
    constexpr bool kColumnFirst = O == MortonOrder::kColumnFirst;
    const __m128i r0 = Load(area), r1 = Load(area + pitchBytes);
    const __m128i r2 = Load(area + 2 * pitchBytes), r3 = Load(area + 3 * pitchBytes);
    __m128i top = _mm_unpacklo_epi64(r0, r1), right = _mm_unpackhi_epi64(r0, r1);
    __m128i below = _mm_unpacklo_epi64(r2, r3), corner = _mm_unpackhi_epi64(r2, r3);
    if constexpr (!kColumnFirst) {
        top = SwapMiddle32(top), right = SwapMiddle32(right), below = SwapMiddle32(below);
        corner = SwapMiddle32(corner);
    }
    Store(morton, top);
    Store(morton + 16, kColumnFirst ? right : below);
    Store(morton + 32, kColumnFirst ? below : right);
    Store(morton + 48, corner);
}

// Rows 0 and 1 (low and high half) and rows 2 and 3 of a 4 x 4 tile of 2-byte texels (32 bytes).
template <MortonOrder O>
inline void TileRows2(const uint8_t* morton, __m128i& rows01, __m128i& rows23) {
    const __m128i a = Load(morton), b = Load(morton + 16);
    if constexpr (O == MortonOrder::kColumnFirst) {
        // a holds the top two groups side by side, b the bottom two; each group is (row pair, row pair).
        rows01 = SwapMiddle32(a);
        rows23 = SwapMiddle32(b);
    } else {
        // a holds the left two groups one above the other, b the right two.
        const __m128i left = SwapMiddle16(a), right = SwapMiddle16(b);
        rows01 = _mm_unpacklo_epi32(left, right);
        rows23 = _mm_unpackhi_epi32(left, right);
    }
}

// The four tiles' row vectors joined into the block's eight rows; `next` is the tile beside tile 0.
inline void StoreBlockRows2(uint8_t* area, uint64_t pitchBytes, const __m128i (&rows)[4][2], int next) {
    const int other = 3 - next;  // the tile below tile 0
    for (int half = 0; half < 2; ++half) {
        const int left = half == 0 ? 0 : other, right = half == 0 ? next : 3;
        uint8_t* at = area + 4 * half * pitchBytes;
        Store(at, _mm_unpacklo_epi64(rows[left][0], rows[right][0]));
        Store(at + pitchBytes, _mm_unpackhi_epi64(rows[left][0], rows[right][0]));
        Store(at + 2 * pitchBytes, _mm_unpacklo_epi64(rows[left][1], rows[right][1]));
        Store(at + 3 * pitchBytes, _mm_unpackhi_epi64(rows[left][1], rows[right][1]));
    }
}

// The four rows of a 4 x 4 tile of 1-byte texels in column-first order (16 bytes), one per 32-bit element.
inline __m128i ColumnFirstTileRows1(const uint8_t* morton) {
    // Words: top-left group's rows 0 and 1, top-right's, bottom-left's rows 2 and 3, bottom-right's.
    return SwapMiddle16(Load(morton));
}

// One step of an unpack network over the four 16-byte parts of a block: each pair of parts whose indices differ in
// bit kBit is interleaved in elements of kBits bits, low halves into the first part, high halves into the second.
// Both are template arguments and the step is always inlined, so that every optimisation level turns the network
// into straight-line unpacks over registers (at -O2 a run-time bit kept the parts in memory and branched per pair).
template <int kBits>
[[gnu::always_inline]] inline void InterleavePair(__m128i& low, __m128i& high) {
    const __m128i a = low, b = high;
    if constexpr (kBits == 8) {
        low = _mm_unpacklo_epi8(a, b), high = _mm_unpackhi_epi8(a, b);
    } else {
        static_assert(kBits == 64);
        low = _mm_unpacklo_epi64(a, b), high = _mm_unpackhi_epi64(a, b);
    }
}

template <int kBits, int kBit>
[[gnu::always_inline]] inline void InterleavePairs(__m128i (&v)[4]) {
    static_assert(kBit == 0 || kBit == 1);
    constexpr int kOther = 1 << kBit;
    constexpr int kSecond = kBit == 0 ? 2 : 1;  // the other part whose bit kBit is clear, besides part 0
    InterleavePair<kBits>(v[0], v[kOther]);
    InterleavePair<kBits>(v[kSecond], v[kSecond | kOther]);
}

// An 8 x 8 block of 1-byte texels in row-first order to its eight rows: four interleaving steps take the byte
// index bits (row 0, column 0, row 1, column 1) and part bits (row 2, column 2) to the byte bits (column 0, 1, 2,
// row 0) and part bits (row 2, row 1), so that part n holds rows 4 (n & 1) + 2 (n >> 1) and the one after.
[[gnu::always_inline]] inline void ScatterRowFirstBlock1(const uint8_t* morton, uint8_t* area, uint64_t pitch) {
    __m128i v[4] = {Load(morton), Load(morton + 16), Load(morton + 32), Load(morton + 48)};
    InterleavePairs<8, 1>(v);
    InterleavePairs<8, 1>(v);
    InterleavePairs<64, 0>(v);
    InterleavePairs<8, 0>(v);
    StoreLow(area, v[0]);
    StoreHigh(area + pitch, v[0]);
    StoreLow(area + 4 * pitch, v[1]);
    StoreHigh(area + 5 * pitch, v[1]);
    StoreLow(area + 2 * pitch, v[2]);
    StoreHigh(area + 3 * pitch, v[2]);
    StoreLow(area + 6 * pitch, v[3]);
    StoreHigh(area + 7 * pitch, v[3]);
}

}  // namespace tiles
#endif

// Moves a whole 8 x 8 block held in Morton order into a row-major area of `pitch` texels.
template <MortonOrder O, uint32_t B>
inline void ScatterBlock8x8(const uint8_t* morton, uint8_t* area, uint64_t pitch) {
#if DUN_TEXCONV_SSE2
    constexpr bool kColumnFirst = O == MortonOrder::kColumnFirst;
    const uint64_t pitchBytes = pitch * B;
    // Tile t of the block: its data starts at t * 16 texels; `next` is the tile beside tile 0 in data order.
    constexpr int kNext = kColumnFirst ? 1 : 2;
    if constexpr (B == 4) {
        for (int t = 0; t < 4; ++t) {
            const bool right = (t == kNext || t == 3), down = (t == 3 - kNext || t == 3);
            tiles::ScatterTile4<O>(morton + t * 64, area + (down ? 4 * pitchBytes : 0) + (right ? 16 : 0),
                                   pitchBytes);
        }
    } else if constexpr (B == 2) {
        __m128i rows[4][2];
        for (int t = 0; t < 4; ++t) tiles::TileRows2<O>(morton + t * 32, rows[t][0], rows[t][1]);
        tiles::StoreBlockRows2(area, pitchBytes, rows, kNext);
    } else if constexpr (!kColumnFirst) {
        static_assert(B == 1);
        tiles::ScatterRowFirstBlock1(morton, area, pitchBytes);
    } else {
        static_assert(B == 1);
        __m128i rows[4];
        for (int t = 0; t < 4; ++t) rows[t] = tiles::ColumnFirstTileRows1(morton + t * 16);
        for (int half = 0; half < 2; ++half) {
            const __m128i left = rows[half == 0 ? 0 : 3 - kNext], right = rows[half == 0 ? kNext : 3];
            const __m128i rows01 = _mm_unpacklo_epi32(left, right), rows23 = _mm_unpackhi_epi32(left, right);
            uint8_t* at = area + 4 * half * pitchBytes;
            tiles::StoreLow(at, rows01);
            tiles::StoreHigh(at + pitchBytes, rows01);
            tiles::StoreLow(at + 2 * pitchBytes, rows23);
            tiles::StoreHigh(at + 3 * pitchBytes, rows23);
        }
    }
#else
    ScatterBlock<O, B>(morton, area, pitch, 64);
#endif
}

// The inverse for 4-byte texels: reads an 8 x 8 block from a row-major area of `pitch` texels into Morton order.
template <MortonOrder O>
inline void GatherBlock8x8(uint8_t* morton, const uint8_t* area, uint64_t pitch) {
#if DUN_TEXCONV_SSE2
    constexpr int kNext = O == MortonOrder::kColumnFirst ? 1 : 2;
    const uint64_t pitchBytes = pitch * 4;
    for (int t = 0; t < 4; ++t) {
        const bool right = (t == kNext || t == 3), down = (t == 3 - kNext || t == 3);
        tiles::GatherTile4<O>(morton + t * 64, area + (down ? 4 * pitchBytes : 0) + (right ? 16 : 0), pitchBytes);
    }
#else
    GatherBlock<O, 4>(morton, area, pitch, 64);
#endif
}

}  // namespace texconv
