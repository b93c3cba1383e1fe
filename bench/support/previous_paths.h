// The deciphering and unpacking loops as they were before their rework, kept only so that every benchmark run
// measures the gain in the same process: the key schedule made for each call and a four-lane loop left to the
// compiler's vectoriser; the unpack loop with byte-by-byte numbers, 16-byte write-ahead and library copies.
#pragma once
#include "app/files/blowfish.h"
#include "app/files/data_key.h"
#include "app/files/unpack_lz.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

namespace bench::previous {

// The four bytes of x, highest first, each pick an entry from their own table; the results are
// joined by add, xor, add. The adds rely on uint32_t wrapping modulo 2^32, and the order matters
// because add and xor don't commute with each other.
inline uint32_t Round(const BlowfishState& st, uint32_t x) {
    return ((st.s[0][x >> 24] + st.s[1][(x >> 16) & 0xFF]) ^ st.s[2][(x >> 8) & 0xFF]) + st.s[3][x & 0xFF];
}

// Deciphers kLanes separate 8-byte blocks in place. No block feeds another, so the lanes can
// advance together and give the same bytes as one lane at a time. The halves go through memcpy, so
// `block` needs no alignment.
template <int kLanes>
inline void DecipherLanes(const BlowfishState& st, uint8_t* block) {
    uint32_t l[kLanes], r[kLanes];
    for (int k = 0; k < kLanes; ++k) {
        std::memcpy(&l[k], block + 8 * k, 4);
        std::memcpy(&r[k], block + 8 * k + 4, 4);
    }
    // Each pass does two rounds with the roles of l and r exchanged, so no swap is needed between
    // rounds. The subkeys run downwards: p[17] and p[16] in the first pass, p[3] and p[2] in the
    // last, leaving p[0] and p[1] for the end.
    for (int step = 0; step < 16; step += 2) {
        const int a = 17 - step, b = 16 - step;
        for (int k = 0; k < kLanes; ++k) {
            l[k] ^= st.p[a];
            r[k] ^= Round(st, l[k]);
            r[k] ^= st.p[b];
            l[k] ^= Round(st, r[k]);
        }
    }
    for (int k = 0; k < kLanes; ++k) {
        const uint32_t t = l[k];
        l[k] = r[k] ^ st.p[0];
        r[k] = t ^ st.p[1];
        std::memcpy(block + 8 * k, &l[k], 4);
        std::memcpy(block + 8 * k + 4, &r[k], 4);
    }
}

// Works in place on whole blocks; a tail shorter than 8 bytes stays as it was. A 44-byte buffer
// takes one four-lane call and one single-lane call, and its last 4 bytes are untouched.
inline void DecipherBlowfish(std::span<uint8_t> buffer) {
    BlowfishState state;
    BlowfishSetKey(state, DataKey());
    uint8_t* block = buffer.data();
    std::size_t blocks = buffer.size() / 8;
    for (; blocks >= 4; blocks -= 4, block += 32) DecipherLanes<4>(state, block);
    for (; blocks > 0; --blocks, block += 8) DecipherLanes<1>(state, block);
}

// A set low bit marks the last byte of a number. While it is clear, the shift by 7 puts that clear
// bit under the next byte's top bit, so the OR loses nothing: 0x02 then 0x81 gives 0x181, value
// 192. `value` is written only on success.
inline UnpackStatus ContinueVarint(const uint8_t*& in, const uint8_t* end, uint32_t acc, uint32_t& value) {
    while ((acc & 1) == 0) {
        if (in == end) return UnpackStatus::kTruncated;
        // Tested before the shift, which would otherwise push set bits out of the 32-bit
        // accumulator.
        if ((acc >> 25) != 0) return UnpackStatus::kNumberTooLarge;
        acc = (acc << 7) | *in++;
    }
    value = acc >> 1;
    return UnpackStatus::kOk;
}

inline UnpackStatus ReadVarint(const uint8_t*& in, const uint8_t* end, uint32_t& value) {
    if (in == end) return UnpackStatus::kTruncated;
    const uint32_t first = *in++;
    if ((first & 1) != 0) {
        value = first >> 1;
        return UnpackStatus::kOk;
    }
    return ContinueVarint(in, end, first, value);
}

// `count` comes in as a token nibble. Nonzero is already the answer; zero means the count follows
// as a number, and a zero there is refused, so success means at least 1.
inline UnpackStatus ReadCount(const uint8_t*& in, const uint8_t* end, uint32_t& count) {
    if (count != 0) return UnpackStatus::kOk;
    const UnpackStatus status = ReadVarint(in, end, count);
    if (status != UnpackStatus::kOk) return status;
    return count == 0 ? UnpackStatus::kZeroCount : UnpackStatus::kOk;
}

inline void CopyMatch(uint8_t* out, std::size_t distance, std::size_t length) {
    const uint8_t* from = out - distance;
    if (distance >= length) {
        std::memcpy(out, from, length);
    } else if (distance == 1) {
        std::memset(out, *from, length);
    } else {
        // `from` stays put while `out` moves on, so the gap doubles and each memcpy stays free of
        // overlap. Distance 3 and length 10 copy 3, 6, then 1 bytes.
        std::size_t left = length;
        while (left > 0) {
            const std::size_t chunk = std::min(left, static_cast<std::size_t>(out - from));
            std::memcpy(out, from, chunk);
            out += chunk;
            left -= chunk;
        }
    }
}

[[gnu::noinline]] inline UnpackStatus UnpackLz(std::span<const uint8_t> body, uint32_t unpackedSize,
                                               std::span<uint8_t> destination) {
    if (unpackedSize > destination.size()) return UnpackStatus::kTooLarge;
    const uint8_t* in = body.data();
    const uint8_t* const inEnd = in + body.size();
    uint8_t* const outStart = destination.data();
    uint8_t* out = outStart;
    uint8_t* const outEnd = outStart + unpackedSize;
    UnpackStatus status = UnpackStatus::kOk;
    while (out < outEnd) {
        if (in == inEnd) return UnpackStatus::kTruncated;
        const uint32_t token = *in++;
        uint32_t literals = token & 0xF;
        uint32_t matches = token >> 4;
        if ((status = ReadCount(in, inEnd, literals)) != UnpackStatus::kOk) return status;
        if ((status = ReadCount(in, inEnd, matches)) != UnpackStatus::kOk) return status;
        // Literals that don't fit the output are an error, whereas a match that is too long is cut
        // to the room left.
        if (literals > static_cast<std::size_t>(outEnd - out)) return UnpackStatus::kLiteralOverrun;
        if (literals > static_cast<std::size_t>(inEnd - in)) return UnpackStatus::kTruncated;
        // Copies a fixed 16 bytes when both sides have that many left. With 5 literals, `out`
        // still moves by 5, and later output overwrites the other 11 bytes.
        if (literals <= 16 && inEnd - in >= 16 && outEnd - out >= 16) {
            std::memcpy(out, in, 16);
        } else {
            std::memcpy(out, in, literals);
        }
        out += literals;
        in += literals;
        // The stream may end on literals; the match count already read from this token is then
        // ignored.
        if (out == outEnd) break;
        for (uint32_t m = 0; m < matches; ++m) {
            if (in == inEnd) return UnpackStatus::kTruncated;
            const uint32_t matchByte = *in++;
            // The low nibble starts the distance and the high nibble holds the length code, both
            // stored less one. 0x25 gives value 2, so distance 3, and code 2, so length 3. An even
            // nibble continues in the following bytes, before any extra length bytes.
            uint32_t value = (matchByte & 0xF) >> 1;
            if ((matchByte & 1) == 0 &&
                (status = ContinueVarint(in, inEnd, matchByte & 0xF, value)) != UnpackStatus::kOk) {
                return status;
            }
            uint32_t lengthCode = matchByte >> 4;
            if (lengthCode == 0 && (status = ReadVarint(in, inEnd, lengthCode)) != UnpackStatus::kOk) return status;
            const std::size_t distance = static_cast<std::size_t>(value) + 1;
            // Keeps the copy's source inside the output already written.
            if (distance > static_cast<std::size_t>(out - outStart)) return UnpackStatus::kDistanceBeforeStart;
            std::size_t length = static_cast<std::size_t>(lengthCode) + 1;
            const auto room = static_cast<std::size_t>(outEnd - out);
            if (length > room) length = room;
            // With a distance of at least 8, neither 8-byte copy overlaps itself. The first must
            // precede the second, which at distance 8 reads exactly the bytes just written.
            if (distance >= 8 && length <= 16 && room >= 16) {
                std::memcpy(out, out - distance, 8);
                std::memcpy(out + 8, out + 8 - distance, 8);
            } else {
                CopyMatch(out, distance, length);
            }
            out += length;
        }
    }
    return UnpackStatus::kOk;
}

}  // namespace bench::previous
