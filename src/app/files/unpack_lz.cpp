#include "app/files/unpack_lz.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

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

// A match read from its match byte on: its distance's value (distance - 1) and its length code (length - 1).
inline UnpackStatus ReadMatch(const uint8_t*& in, const uint8_t* end, uint32_t& value, uint32_t& lengthCode) {
    if (in == end) return UnpackStatus::kTruncated;
    const uint32_t matchByte = *in++;
    value = (matchByte & 0xF) >> 1;
    if ((matchByte & 1) == 0) {
        const UnpackStatus status = ContinueVarint(in, end, matchByte & 0xF, value);
        if (status != UnpackStatus::kOk) return status;
    }
    lengthCode = matchByte >> 4;
    return lengthCode == 0 ? NextVarint(in, end, lengthCode) : UnpackStatus::kOk;
}

// Copies n bytes from `from` to `to` with fixed-size moves only (no library call) and nothing written past to + n.
// Valid when the ranges do not overlap, and also for a match whose distance (to - from) is at least 16: every
// 16-byte move then reads bytes that are already final.
inline void CopyBytes(uint8_t* to, const uint8_t* from, std::size_t n) {
    if (n >= 16) {
        uint8_t* const last = to + n - 16;
        const uint8_t* const lastFrom = from + n - 16;
        for (; to + 32 <= last; to += 32, from += 32) {
            std::memcpy(to, from, 16);
            std::memcpy(to + 16, from + 16, 16);
        }
        for (; to < last; to += 16, from += 16) std::memcpy(to, from, 16);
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

// Writes n copies of `value` with fixed-size moves, nothing past out + n.
inline void FillBytes(uint8_t* out, uint8_t value, std::size_t n) {
    if (n >= 16) {
        uint8_t pattern[16];
        std::memset(pattern, value, 16);
        uint8_t* const last = out + n - 16;
        for (; out < last; out += 16) std::memcpy(out, pattern, 16);
        std::memcpy(last, pattern, 16);
    } else if (n >= 8) {
        std::memset(out, value, 8);
        std::memset(out + n - 8, value, 8);
    } else if (n >= 4) {
        std::memset(out, value, 4);
        std::memset(out + n - 4, value, 4);
    } else if (n > 0) {
        out[0] = value;
        out[n >> 1] = value;
        out[n - 1] = value;
    }
}

// Copies `length` bytes from `distance` back, with the result of a byte-by-byte copy (patterns repeat) and nothing
// written past the copy's end. No library calls: a call would make the decode loop keep its pointers on the stack.
inline void CopyMatch(uint8_t* out, std::size_t distance, std::size_t length) {
    if (distance == 1) return FillBytes(out, out[-1], length);
    if (distance >= length || distance >= 16) return CopyBytes(out, out - distance, length);
    // A pattern shorter than the copy: each step copies what lies between the source and the output, after which
    // the run is periodic over twice the distance.
    const uint8_t* const from = out - distance;
    while (length > 0) {
        const auto chunk = std::min(length, static_cast<std::size_t>(out - from));
        CopyBytes(out, from, chunk);
        out += chunk;
        length -= chunk;
    }
}

// Hides from the compiler that `flag` is 0 or 1, so that what it selects is computed, not branched on.
inline void BranchFree(uint32_t& flag) { asm("" : "+r"(flag)); }

// The fast run decodes while the input has this many bytes left (a sequence head of up to 9 bytes and 16 literal
// bytes read at once; a match of up to 9 bytes) and the output has room for this many (copies write 16 bytes, and
// a window of the destination's own bytes is saved ahead of them).
constexpr std::size_t kFastInputMargin = 32;
constexpr std::size_t kSaveWindow = 256;
constexpr std::size_t kFastOutputMargin = kSaveWindow + 32;

// Saved windows of the destination's own bytes: four slots, the window starting at address a in the slot at offset
// a & (3 * kSaveWindow), so that consecutive windows take consecutive slots and no counter is needed.
struct alignas(16) SavedRing {
    uint8_t bytes[4 * kSaveWindow];
    static std::size_t Slot(const uint8_t* window) { return reinterpret_cast<uintptr_t>(window) & (3 * kSaveWindow); }
    // Saves the window at `from`, with fixed-size moves only (a library call would push the fast run's pointers to
    // the stack).
    void Save(const uint8_t* from) {
        uint8_t* const to = bytes + Slot(from);
        for (std::size_t k = 0; k < kSaveWindow; k += 16) std::memcpy(to + k, from + k, 16);
    }
};

// Where decoding stands between the fast run and the careful steps.
struct Decoder {
    const uint8_t* in = nullptr;
    uint8_t* out = nullptr;
    // Fast copies write 16 bytes, past the bytes they decode; later copies rewrite those. So that a decode that
    // stops leaves every byte past its output as it found it, the bytes from `saved` on are still the destination's
    // own, and a fast copy that would write past `saved` first saves the next window of them into the ring. On an
    // error the bytes from the output to `saved` (within the last two windows) are put back.
    uint8_t* saved = nullptr;
    uint32_t matchesLeft = 0;  // of the current sequence
    SavedRing ring;
};

// Puts back the destination's own bytes from `out` up to `saved`: they lie in the last two windows saved in the
// ring, which end at `saved`.
[[gnu::noinline]] void PutBack(uint8_t* out, const uint8_t* saved, const SavedRing& ring) {
    for (uint8_t* at = out; at < saved; ++at) {
        const auto back = static_cast<std::size_t>(saved - at - 1) / kSaveWindow;  // 0: the last window
        const uint8_t* const window = saved - kSaveWindow * (back + 1);
        *at = ring.bytes[SavedRing::Slot(window) + static_cast<std::size_t>(at - window)];
    }
}

// A count of a sequence head, when its nibble was 0: false, consuming nothing, for anything the careful path must
// judge (a count of 0, a number of more than four bytes).
inline bool FastCount(const uint8_t*& in, uint32_t& count) {
    const uint8_t* at = in;
    if (!FastVarint(at, 0, count) || count == 0) return false;
    in = at;
    return true;
}

// Decodes whole sequence heads and matches while away from both ends (input before inFastEnd, output before
// outFastEnd) and each is of the usual shape; it stops at the first that is not, leaving it untouched to the careful
// steps. Out of line with its own locals, so that the loop's pointers and counts stay in registers.
[[gnu::noinline]] void FastRun(Decoder& d, const uint8_t* const inFastEnd, uint8_t* const outStart,
                               uint8_t* const outFastEnd) {
    const uint8_t* in = d.in;
    uint8_t* out = d.out;
    uint8_t* saved = d.saved;
    uint32_t matches = d.matchesLeft;
    const uint8_t* const inEnd = inFastEnd + kFastInputMargin;
    uint8_t* const outEnd = outFastEnd + kFastOutputMargin;
    // Before a copy that writes 16 bytes: when those reach past `saved`, the next window is saved first.
    auto saveBeforeFastCopy = [&] {
        if (out + 16 > saved) [[unlikely]] {
            d.ring.Save(saved);
            saved += kSaveWindow;
        }
    };

    while (in < inFastEnd && out < outFastEnd) {
        for (; matches != 0; --matches) {
            if (in >= inFastEnd || out >= outFastEnd) goto leave;
            // Most distances take one or two bytes after the match byte, in no order a branch predictor foresees:
            // both are read and the choice is computed. Longer numbers take the 4-byte load; lengths of 2 to 16
            // are in the nibble, longer ones follow the distance.
            const uint8_t* const at = in;
            const uint32_t matchByte = *in++;
            uint32_t value = 0;
            if ((matchByte & 1) != 0) {
                value = (matchByte & 0xF) >> 1;
            } else if (((in[0] | in[1]) & 1) != 0) {
                const uint32_t first = in[0];
                uint32_t one = first & 1;
                BranchFree(one);
                const uint32_t twoBytes = ((matchByte & 0xE) << 14 | first << 7 | in[1]) >> 1;
                value = twoBytes >> (7 * one);
                in += 2 - one;
            } else if (!FastVarint(in, matchByte & 0xF, value)) {
                in = at;
                goto leave;
            }
            const std::size_t distance = std::size_t{value} + 1;
            if (distance > static_cast<std::size_t>(out - outStart)) {
                in = at;  // the careful step reports it
                goto leave;
            }
            const uint32_t lengthNibble = matchByte >> 4;
            if (lengthNibble != 0 && distance >= 16) {
                // A length of 2 to 16 from at least 16 back: one 16-byte move.
                saveBeforeFastCopy();
                std::memcpy(out, out - distance, 16);
                out += lengthNibble + 1;
                continue;
            }
            if (lengthNibble != 0 && distance >= 8) {
                // Two 8-byte steps give the byte-by-byte result when the distance is at least 8.
                const uint8_t* const from = out - distance;
                saveBeforeFastCopy();
                std::memcpy(out, from, 8);
                std::memcpy(out + 8, from + 8, 8);
                out += lengthNibble + 1;
                continue;
            }
            uint32_t lengthCode = lengthNibble;
            if (lengthCode == 0) {
                if ((in[0] & 1) != 0) {
                    lengthCode = in[0] >> 1;
                    in += 1;
                } else if (!FastVarint(in, 0, lengthCode)) {
                    in = at;
                    goto leave;
                }
            }
            std::size_t length = std::size_t{lengthCode} + 1;
            if (distance >= 16 && length <= 16) {
                saveBeforeFastCopy();
                std::memcpy(out, out - distance, 16);
            } else if (distance >= 8 && length <= 16) {
                const uint8_t* const from = out - distance;
                saveBeforeFastCopy();
                std::memcpy(out, from, 8);
                std::memcpy(out + 8, from + 8, 8);
            } else {
                length = std::min(length, static_cast<std::size_t>(outEnd - out));
                CopyMatch(out, distance, length);
                saved = std::max(saved, out + length);
            }
            out += length;
        }
        if (in >= inFastEnd || out >= outFastEnd) break;
        const uint8_t* const head = in;
        const uint32_t token = *in++;
        uint32_t literals = token & 0xF;
        uint32_t next = token >> 4;
        if ((literals == 0 && !FastCount(in, literals)) || (next == 0 && !FastCount(in, next))) {
            in = head;
            break;
        }
        if (literals <= 16) {
            saveBeforeFastCopy();
            std::memcpy(out, in, 16);
        } else if (literals <= static_cast<std::size_t>(inEnd - in) &&
                   literals <= static_cast<std::size_t>(outEnd - out)) {
            CopyBytes(out, in, literals);
            saved = std::max(saved, out + literals);
        } else {
            in = head;
            break;
        }
        out += literals;
        in += literals;
        if (out == outEnd) break;  // complete: its matches are not read
        matches = next;
    }
leave:
    d.in = in;
    d.out = out;
    d.saved = saved;
    d.matchesLeft = matches;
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
    const uint8_t* const inEnd = body.data() + body.size();
    uint8_t* const outStart = destination.data();
    uint8_t* const outEnd = outStart + unpackedSize;
    const bool fast = body.size() > kFastInputMargin && unpackedSize > kFastOutputMargin;
    const uint8_t* const inFastEnd = fast ? inEnd - kFastInputMargin : nullptr;
    uint8_t* const outFastEnd = fast ? outEnd - kFastOutputMargin : nullptr;
    Decoder d;
    d.in = body.data();
    d.out = outStart;
    d.saved = outStart;
    UnpackStatus status = UnpackStatus::kOk;
#define DUN_STOP(failure) return PutBack(d.out, d.saved, d.ring), (failure)

    // The careful steps: one sequence head or one match at a time, every read and write checked, exact copies.
    while (true) {
        if (fast) FastRun(d, inFastEnd, outStart, outFastEnd);
        const uint8_t*& in = d.in;
        uint8_t*& out = d.out;
        if (d.matchesLeft == 0) {
            if (out == outEnd) return UnpackStatus::kOk;
            if (in == inEnd) DUN_STOP(UnpackStatus::kTruncated);
            const uint32_t token = *in++;
            uint32_t literals = token & 0xF;
            uint32_t matches = token >> 4;
            if ((status = NextCount(in, inEnd, literals)) != UnpackStatus::kOk) DUN_STOP(status);
            if ((status = NextCount(in, inEnd, matches)) != UnpackStatus::kOk) DUN_STOP(status);
            if (literals > static_cast<std::size_t>(outEnd - out)) DUN_STOP(UnpackStatus::kLiteralOverrun);
            if (literals > static_cast<std::size_t>(inEnd - in)) DUN_STOP(UnpackStatus::kTruncated);
            CopyBytes(out, in, literals);
            out += literals;
            in += literals;
            d.saved = std::max(d.saved, out);
            if (out == outEnd) return UnpackStatus::kOk;  // complete: its matches are not read
            d.matchesLeft = matches;
            continue;
        }

        uint32_t value = 0;
        uint32_t lengthCode = 0;
        if ((status = ReadMatch(in, inEnd, value, lengthCode)) != UnpackStatus::kOk) DUN_STOP(status);
        const std::size_t distance = static_cast<std::size_t>(value) + 1;
        if (distance > static_cast<std::size_t>(out - outStart)) DUN_STOP(UnpackStatus::kDistanceBeforeStart);
        const std::size_t length =
            std::min(static_cast<std::size_t>(lengthCode) + 1, static_cast<std::size_t>(outEnd - out));
        CopyMatch(out, distance, length);
        out += length;
        d.saved = std::max(d.saved, out);
        --d.matchesLeft;
    }
#undef DUN_STOP
}

UnpackStatus UnpackStream(std::span<const uint8_t> stream, std::span<uint8_t> destination, uint32_t* unpackedSize) {
    PackedHeader header;
    const UnpackStatus status = ReadPackedHeader(stream, header);
    if (status != UnpackStatus::kOk) return status;
    if (unpackedSize != nullptr) *unpackedSize = header.unpackedSize;
    if (header.unpackedSize == 0) return UnpackStatus::kOk;
    return UnpackLz(stream.subspan(header.bodyOffset), header.unpackedSize, destination);
}

UnpackStatus CheckLz(std::span<const uint8_t> body, uint32_t unpackedSize, uint32_t* farthest) {
    uint32_t farthestDistance = 0;  // a value is at most 2^31 - 1: its distance fits
    const uint8_t* in = body.data();
    const uint8_t* const inEnd = in + body.size();
    // Output bytes so far: a match may reach back this far, and a literal run may add at most what is left of U.
    std::size_t out = 0;
    UnpackStatus status = UnpackStatus::kOk;
    while (out < unpackedSize) {
        if (in == inEnd) return UnpackStatus::kTruncated;
        const uint32_t token = *in++;
        uint32_t literals = token & 0xF;
        uint32_t matches = token >> 4;
        if ((status = NextCount(in, inEnd, literals)) != UnpackStatus::kOk) return status;
        if ((status = NextCount(in, inEnd, matches)) != UnpackStatus::kOk) return status;
        if (literals > unpackedSize - out) return UnpackStatus::kLiteralOverrun;
        if (literals > static_cast<std::size_t>(inEnd - in)) return UnpackStatus::kTruncated;
        in += literals;
        out += literals;
        if (out == unpackedSize) break;  // complete: its matches are not read
        // Matches after the output is full copy nothing but are still read, and must be whole.
        for (; matches != 0; --matches) {
            uint32_t value = 0;
            uint32_t lengthCode = 0;
            if ((status = ReadMatch(in, inEnd, value, lengthCode)) != UnpackStatus::kOk) return status;
            if (std::size_t{value} + 1 > out) return UnpackStatus::kDistanceBeforeStart;
            farthestDistance = std::max(farthestDistance, value + 1);
            out += std::min(std::size_t{lengthCode} + 1, unpackedSize - out);
        }
    }
    if (farthest != nullptr) *farthest = farthestDistance;
    return UnpackStatus::kOk;
}

UnpackStatus CheckStream(std::span<const uint8_t> stream, uint32_t* unpackedSize) {
    PackedHeader header;
    const UnpackStatus status = ReadPackedHeader(stream, header);
    if (status != UnpackStatus::kOk) return status;
    if (unpackedSize != nullptr) *unpackedSize = header.unpackedSize;
    if (header.unpackedSize == 0) return UnpackStatus::kOk;
    return CheckLz(stream.subspan(header.bodyOffset), header.unpackedSize);
}

namespace {

// The output of a decode in pieces: a buffer holding the last stretch of it, slid down once full so that what the
// farthest match reaches back to stays in it.
class PieceWindow {
public:
    PieceWindow(uint32_t keep, uint32_t capacity, UnpackPieceSink& sink)
        : bytes_(new uint8_t[capacity]), keep_(keep), capacity_(capacity), sink_(sink) {}
    uint8_t* Out() { return bytes_.get() + used_; }
    // Room at Out() for at least one byte: the buffer's complete bytes handed on and the last `keep` slid down when it
    // is full. False when the sink stops the decode.
    bool MakeRoom() {
        if (used_ < capacity_) return true;
        if (!HandOn()) return false;
        std::memmove(bytes_.get(), bytes_.get() + (used_ - keep_), keep_);
        base_ += used_ - keep_;
        used_ = keep_;
        return true;
    }
    std::size_t Room() const { return capacity_ - used_; }
    void Advance(std::size_t n) { used_ += static_cast<uint32_t>(n); }
    uint32_t Position() const { return base_ + used_; }
    // What is in the buffer and not yet handed on.
    bool HandOn() {
        const uint32_t end = base_ + used_;
        if (end == handed_) return true;
        const bool more = sink_.Take(handed_, {bytes_.get() + (handed_ - base_), end - handed_});
        handed_ = end;
        return more;
    }

private:
    std::unique_ptr<uint8_t[]> bytes_;
    uint32_t keep_;
    uint32_t capacity_;
    uint32_t used_ = 0;
    uint32_t base_ = 0;    // the output offset of the buffer's first byte
    uint32_t handed_ = 0;  // output bytes handed on
    UnpackPieceSink& sink_;
};

}  // namespace

UnpackStatus UnpackLzInPieces(std::span<const uint8_t> body, uint32_t unpackedSize, uint32_t pieceBytes,
                              UnpackPieceSink& sink) {
    uint32_t farthest = 0;
    UnpackStatus status = CheckLz(body, unpackedSize, &farthest);
    if (status != UnpackStatus::kOk || unpackedSize == 0) return status;
    // The walk found the body whole: every count, number and distance below reads as it did there.
    const uint64_t wanted = uint64_t{farthest} + std::max<uint32_t>(pieceBytes, 1);
    PieceWindow window(farthest, static_cast<uint32_t>(std::min<uint64_t>(wanted, unpackedSize)), sink);
    const uint8_t* in = body.data();
    const uint8_t* const inEnd = in + body.size();
    // Writes `n` output bytes through `write(out, count)` in stretches that fit the buffer; false when stopped.
    const auto put = [&window](std::size_t n, auto&& write) {
        while (n > 0) {
            if (!window.MakeRoom()) return false;
            const std::size_t part = std::min(n, window.Room());
            write(window.Out(), part);
            window.Advance(part);
            n -= part;
        }
        return true;
    };
    while (window.Position() < unpackedSize) {
        const uint32_t token = *in++;
        uint32_t literals = token & 0xF;
        uint32_t matches = token >> 4;
        if ((status = NextCount(in, inEnd, literals)) != UnpackStatus::kOk) return status;
        if ((status = NextCount(in, inEnd, matches)) != UnpackStatus::kOk) return status;
        const bool more = put(literals, [&in](uint8_t* out, std::size_t n) {
            std::memcpy(out, in, n);
            in += n;
        });
        if (!more) return UnpackStatus::kOk;
        if (window.Position() == unpackedSize) break;  // complete: its matches are not read
        for (; matches != 0; --matches) {
            uint32_t value = 0;
            uint32_t lengthCode = 0;
            if ((status = ReadMatch(in, inEnd, value, lengthCode)) != UnpackStatus::kOk) return status;
            const std::size_t length =
                std::min(std::size_t{lengthCode} + 1, std::size_t{unpackedSize - window.Position()});
            // The distance is at most `farthest`, which the buffer keeps behind its position, and at most the output
            // so far (the walk saw to both).
            const std::size_t distance = std::size_t{value} + 1;
            if (!put(length, [distance](uint8_t* out, std::size_t n) { CopyMatch(out, distance, n); })) {
                return UnpackStatus::kOk;
            }
        }
    }
    window.HandOn();
    return UnpackStatus::kOk;
}

UnpackStatus UnpackStreamInPieces(std::span<const uint8_t> stream, uint32_t pieceBytes, UnpackPieceSink& sink) {
    PackedHeader header;
    const UnpackStatus status = ReadPackedHeader(stream, header);
    if (status != UnpackStatus::kOk) return status;
    return UnpackLzInPieces(stream.subspan(header.bodyOffset), header.unpackedSize, pieceBytes, sink);
}
