#include "app/files/unpack_lz.h"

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

inline UnpackStatus ReadCount(const uint8_t*& in, const uint8_t* end, uint32_t& count) {
    if (count != 0) return UnpackStatus::kOk;
    const UnpackStatus status = ReadVarint(in, end, count);
    if (status != UnpackStatus::kOk) return status;
    return count == 0 ? UnpackStatus::kZeroCount : UnpackStatus::kOk;
}

// Copies `length` bytes from `distance` back, with the result of a byte-by-byte copy (patterns repeat).
inline void CopyMatch(uint8_t* out, std::size_t distance, std::size_t length) {
    const uint8_t* from = out - distance;
    if (distance >= length) {
        std::memcpy(out, from, length);
    } else if (distance == 1) {
        std::memset(out, *from, length);
    } else {
        // `from` stays put while the written run grows, so each chunk reads bytes that are already final.
        std::size_t left = length;
        while (left > 0) {
            const std::size_t chunk = std::min(left, static_cast<std::size_t>(out - from));
            std::memcpy(out, from, chunk);
            out += chunk;
            left -= chunk;
        }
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

    while (out < outEnd) {
        if (in == inEnd) return UnpackStatus::kTruncated;
        const uint32_t token = *in++;
        uint32_t literals = token & 0xF;
        uint32_t matches = token >> 4;
        if ((status = ReadCount(in, inEnd, literals)) != UnpackStatus::kOk) return status;
        if ((status = ReadCount(in, inEnd, matches)) != UnpackStatus::kOk) return status;

        if (literals > static_cast<std::size_t>(outEnd - out)) return UnpackStatus::kLiteralOverrun;
        if (literals > static_cast<std::size_t>(inEnd - in)) return UnpackStatus::kTruncated;
        if (literals <= 16 && inEnd - in >= 16 && outEnd - out >= 16) {
            std::memcpy(out, in, 16);  // a fixed-size copy; the bytes past the run are written again later
        } else {
            std::memcpy(out, in, literals);
        }
        out += literals;
        in += literals;
        if (out == outEnd) break;

        for (uint32_t m = 0; m < matches; ++m) {
            if (in == inEnd) return UnpackStatus::kTruncated;
            const uint32_t matchByte = *in++;
            uint32_t value = (matchByte & 0xF) >> 1;
            if ((matchByte & 1) == 0 &&
                (status = ContinueVarint(in, inEnd, matchByte & 0xF, value)) != UnpackStatus::kOk) {
                return status;
            }
            uint32_t lengthCode = matchByte >> 4;
            if (lengthCode == 0 && (status = ReadVarint(in, inEnd, lengthCode)) != UnpackStatus::kOk) return status;

            const std::size_t distance = static_cast<std::size_t>(value) + 1;
            if (distance > static_cast<std::size_t>(out - outStart)) return UnpackStatus::kDistanceBeforeStart;
            std::size_t length = static_cast<std::size_t>(lengthCode) + 1;
            const auto room = static_cast<std::size_t>(outEnd - out);
            if (length > room) length = room;
            if (distance >= 8 && length <= 16 && room >= 16) {
                // Two 8-byte steps give the byte-by-byte result when the distance is at least 8.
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

UnpackStatus UnpackStream(std::span<const uint8_t> stream, std::span<uint8_t> destination, uint32_t* unpackedSize) {
    PackedHeader header;
    const UnpackStatus status = ReadPackedHeader(stream, header);
    if (status != UnpackStatus::kOk) return status;
    if (unpackedSize != nullptr) *unpackedSize = header.unpackedSize;
    if (header.unpackedSize == 0) return UnpackStatus::kOk;
    return UnpackLz(stream.subspan(header.bodyOffset), header.unpackedSize, destination);
}
