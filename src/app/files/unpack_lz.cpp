#include "app/files/unpack_lz.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Continues a varint whose accumulator so far is `acc` (bit 0 clear: more bytes follow).
inline UnpackStatus ContinueVarint(const uint8_t*& in, const uint8_t* end, uint32_t acc, uint32_t& value) {
    while ((acc & 1) == 0) {
        if (in == end) return UnpackStatus::kTruncated;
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

// The fast varint: a number of up to four bytes read with one 4-byte load, its last byte found by a bit scan of the
// stop flags. `acc` is the accumulator so far (0 for a new number, the match byte's nibble for a distance). False,
// consuming nothing, when no stop flag is among the four bytes; the caller then takes the careful byte loop. Four
// bytes never overflow the accumulator (the nibble plus 28 value bits fit 32 bits), so no range check is needed.
// The caller guarantees four readable bytes at `in`.
inline bool FastVarint(const uint8_t*& in, uint32_t acc, uint32_t& value) {
    uint32_t word;
    std::memcpy(&word, in, 4);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
    const uint32_t stops = word & 0x01010101u;
    if (stops == 0) return false;
    const int last = std::countr_zero(stops);  // 0, 8, 16 or 24: the bit position of the last byte
    const uint32_t bytes = __builtin_bswap32(word) >> (24 - last);  // the number's bytes, first one highest
    // Each byte moves down one bit per byte that follows it: 8-bit bytes in 7-bit slots, where the overlapping bit
    // is the (clear) stop flag of the byte before.
    const uint32_t groups = ((bytes >> 3) & 0x1FE00000u) | ((bytes >> 2) & 0x003FC000u) |
                            ((bytes >> 1) & 0x00007F80u) | (bytes & 0xFFu);
    const int count = last / 8 + 1;
    value = ((acc << (7 * count)) | groups) >> 1;
    in += count;
    return true;
}

inline UnpackStatus NextVarint(const uint8_t*& in, const uint8_t* end, uint32_t& value) {
    if (end - in >= 4 && FastVarint(in, 0, value)) return UnpackStatus::kOk;
    return ReadVarint(in, end, value);
}

inline UnpackStatus NextCount(const uint8_t*& in, const uint8_t* end, uint32_t& count) {
    if (count != 0) return UnpackStatus::kOk;
    const UnpackStatus status = NextVarint(in, end, count);
    if (status != UnpackStatus::kOk) return status;
    return count == 0 ? UnpackStatus::kZeroCount : UnpackStatus::kOk;
}

// Copies n bytes from `from` to `to` with fixed-size moves only (no library call) and nothing written past to + n.
// Valid when the ranges do not overlap, and also for a match whose distance (to - from) is at least 16: every
// 16-byte move then reads bytes that are already final.
inline void CopyBytes(uint8_t* to, const uint8_t* from, std::size_t n) {
    if (n >= 16) {
        uint8_t* const last = to + n - 16;
        const uint8_t* const lastFrom = from + n - 16;
        do {
            std::memcpy(to, from, 16);
            to += 16;
            from += 16;
        } while (to < last);
        std::memcpy(last, lastFrom, 16);  // the tail, overlapping bytes already written with the same values
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n >> 1] = from[n >> 1];
        to[n - 1] = from[n - 1];
    }
}

// Copies `length` bytes from `distance` back, with the result of a byte-by-byte copy (patterns repeat) and nothing
// written past the copy's end. Long copies go to the library's block moves.
// Writes n copies of `value` with fixed-size moves for runs up to 256 bytes, nothing past out + n.
inline void FillBytes(uint8_t* out, uint8_t value, std::size_t n) {
    if (n > 256) return static_cast<void>(std::memset(out, value, n));
    if (n >= 16) {
        uint8_t* const last = out + n - 16;
        for (; out < last; out += 16) std::memset(out, value, 16);
        std::memset(last, value, 16);
    } else if (n >= 8) {
        std::memset(out, value, 8);
        std::memset(out + n - 8, value, 8);
    } else if (n >= 4) {
        std::memset(out, value, 4);
        std::memset(out + n - 4, value, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) out[i] = value;
    }
}

inline void CopyMatch(uint8_t* out, std::size_t distance, std::size_t length) {
    if (distance == 1) return FillBytes(out, out[-1], length);
    if (distance >= length || distance >= 16) {
        if (length > 64 && distance >= length) return static_cast<void>(std::memcpy(out, out - distance, length));
        if (length <= 64) return CopyBytes(out, out - distance, length);
    }
    // A pattern shorter than the copy: each step copies what lies between the source and the output, after which
    // the run is periodic over twice the distance.
    const uint8_t* const from = out - distance;
    while (length > 0) {
        const auto chunk = std::min(length, static_cast<std::size_t>(out - from));
        if (chunk <= 64) {
            CopyBytes(out, from, chunk);
        } else {
            std::memcpy(out, from, chunk);
        }
        out += chunk;
        length -= chunk;
    }
}

// Output this far from its end takes fast copies that write 16 bytes (and the saving of the 16 bytes after those);
// input this far from its end takes fast copies that read 16 bytes.
constexpr std::ptrdiff_t kFastOutputMargin = 64;
constexpr std::ptrdiff_t kFastInputMargin = 32;

// Puts back the destination's own bytes from `out` up to `saved`: they lie in the last two of the `chunks` chunks
// saved in the ring. Out of line, so that the decode loop's pointers stay in registers.
[[gnu::noinline]] void PutBack(uint8_t* out, const uint8_t* saved, uint32_t chunks, const uint8_t (*ring)[16]) {
    for (uint8_t* at = out; at < saved; ++at) {
        const auto back = static_cast<uint32_t>(saved - at - 1) / 16;  // 0: the last chunk, 1: the one before
        *at = ring[(chunks - 1 - back) & 3][at - (saved - 16 * (back + 1))];
    }
}

}  // namespace

UnpackStatus ReadPackedHeader(std::span<const uint8_t> stream, PackedHeader& out) {
    const uint8_t* in = stream.data();
    const uint8_t* const end = in + stream.size();
    uint32_t unpacked = 0, params = 0, skipped = 0;
    UnpackStatus status = ReadVarint(in, end, unpacked);
    if (status != UnpackStatus::kOk) return status;
    if (unpacked != 0) {
        if ((status = ReadVarint(in, end, params)) != UnpackStatus::kOk) return status;
        const uint64_t window = uint64_t{1} << (8 + ((params >> 1) & 0xF));
        if ((params & 0x40) != 0 && (unpacked > window || (params & 0x21) != 1)) {
            if ((status = ReadVarint(in, end, skipped)) != UnpackStatus::kOk) return status;
        }
        if ((status = ReadVarint(in, end, skipped)) != UnpackStatus::kOk) return status;
    }
    out.unpackedSize = unpacked;
    out.bodyOffset = static_cast<std::size_t>(in - stream.data());
    return UnpackStatus::kOk;
}

UnpackStatus UnpackLz(std::span<const uint8_t> body, uint32_t unpackedSize, std::span<uint8_t> destination) {
    if (unpackedSize > destination.size()) return UnpackStatus::kTooLarge;
    const uint8_t* in = body.data();
    const uint8_t* const inEnd = in + body.size();
    uint8_t* const outStart = destination.data();
    uint8_t* out = outStart;
    uint8_t* const outEnd = outStart + unpackedSize;
    UnpackStatus status = UnpackStatus::kOk;

    // Fast copies write 16 bytes, past the bytes they decode; later copies rewrite those. So that a decode that
    // stops leaves every byte past its output as it found it, the bytes from `saved` on are still the destination's
    // own, and each fast copy first saves the next 16 of them into a ring of four chunks (one load, one store, no
    // branch). On an error the bytes from the output to `saved` (within the last two chunks) are put back.
    uint8_t* saved = outStart;
    uint32_t chunks = 0;
    alignas(16) uint8_t ring[4][16];
#define DUN_SAVE_BEFORE_FAST_COPY()                        \
    do {                                                   \
        std::memcpy(ring[chunks & 3], saved, 16);          \
        const bool advance = saved < out + 16;             \
        chunks += advance ? 1 : 0;                         \
        saved += advance ? 16 : 0;                         \
    } while (0)
#define DUN_STOP(failure) return PutBack(out, saved, chunks, ring), (failure)

    while (out < outEnd) {
        if (in == inEnd) DUN_STOP(UnpackStatus::kTruncated);
        const uint32_t token = *in++;
        uint32_t literals = token & 0xF;
        uint32_t matches = token >> 4;
        if ((status = NextCount(in, inEnd, literals)) != UnpackStatus::kOk) DUN_STOP(status);
        if ((status = NextCount(in, inEnd, matches)) != UnpackStatus::kOk) DUN_STOP(status);

        if (literals > static_cast<std::size_t>(outEnd - out)) DUN_STOP(UnpackStatus::kLiteralOverrun);
        if (literals > static_cast<std::size_t>(inEnd - in)) DUN_STOP(UnpackStatus::kTruncated);
        if (literals <= 16 && inEnd - in >= kFastInputMargin && outEnd - out >= kFastOutputMargin) {
            DUN_SAVE_BEFORE_FAST_COPY();
            std::memcpy(out, in, 16);
        } else {
            CopyBytes(out, in, literals);
            saved = out + literals > saved ? out + literals : saved;
        }
        out += literals;
        in += literals;
        if (out == outEnd) break;

        for (uint32_t m = 0; m < matches; ++m) {
            if (in == inEnd) DUN_STOP(UnpackStatus::kTruncated);
            const uint32_t matchByte = *in++;
            uint32_t value = (matchByte & 0xF) >> 1;
            if ((matchByte & 1) == 0 && !(inEnd - in >= 4 && FastVarint(in, matchByte & 0xF, value)) &&
                (status = ContinueVarint(in, inEnd, matchByte & 0xF, value)) != UnpackStatus::kOk) {
                DUN_STOP(status);
            }
            uint32_t lengthCode = matchByte >> 4;
            if (lengthCode == 0 && (status = NextVarint(in, inEnd, lengthCode)) != UnpackStatus::kOk) {
                DUN_STOP(status);
            }

            const std::size_t distance = static_cast<std::size_t>(value) + 1;
            if (distance > static_cast<std::size_t>(out - outStart)) DUN_STOP(UnpackStatus::kDistanceBeforeStart);
            std::size_t length = static_cast<std::size_t>(lengthCode) + 1;
            const auto room = static_cast<std::size_t>(outEnd - out);
            if (length > room) length = room;
            if (distance >= 8 && length <= 16 && outEnd - out >= kFastOutputMargin) {
                // Two 8-byte steps give the byte-by-byte result when the distance is at least 8.
                DUN_SAVE_BEFORE_FAST_COPY();
                std::memcpy(out, out - distance, 8);
                std::memcpy(out + 8, out + 8 - distance, 8);
            } else {
                CopyMatch(out, distance, length);
                saved = out + length > saved ? out + length : saved;
            }
            out += length;
        }
    }
#undef DUN_STOP
#undef DUN_SAVE_BEFORE_FAST_COPY
    return UnpackStatus::kOk;
}

UnpackStatus UnpackStream(std::span<const uint8_t> stream, std::span<uint8_t> destination, uint32_t* unpackedSize) {
    PackedHeader header;
    const UnpackStatus status = ReadPackedHeader(stream, header);
    if (status != UnpackStatus::kOk) return status;
    if (unpackedSize != nullptr) *unpackedSize = header.unpackedSize;
    if (header.unpackedSize == 0) return UnpackStatus::kOk;
    return UnpackLz(stream.subspan(header.bodyOffset), header.unpackedSize, destination);
}
