// The packed-stream format of plain-file ranges, and its decoder.
//
// Numbers ("varints") are big-endian groups of 7 bits: each byte carries 7 value bits in bits 7..1 and a stop flag
// in bit 0 (1 on the last byte). The decoder's accumulator is 32 bits wide; a number that would not fit is refused.
//
// Stream: varint U (unpacked size; 0 is an empty stream), varint P (bits 1..4: window exponent w, window
// 2^(8 + w) bytes; bits 0, 5, 6 flags), a skipped varint present when bit 6 of P is set and either U exceeds the
// window or (P & 0x21) != 1, a skipped varint that is always present, then the body.
//
// Body: sequences of one literal run and a group of matches. Token byte: literal count L in the low nibble and
// match count M in the high nibble; a 0 nibble means the count follows as a varint (L's first), and a count of 0 is
// invalid. Then L literal bytes; when the output holds U bytes the stream is complete. Then M matches, each a match
// byte whose low nibble starts the distance (bit 0 set: value = nibble >> 1; clear: the nibble begins a varint that
// the next bytes continue) and whose high nibble N gives the length N + 1 (N = 0: N follows as a varint after the
// distance). Distance = value + 1 counts back from the output position; the copy runs byte by byte, so a distance
// shorter than the length repeats a pattern; a copy passing U is cut at U.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

enum class UnpackStatus : int32_t {
    kOk = 0,
    kDistanceBeforeStart = 1,  // a match reaches before the first output byte
    kTooLarge = 2,             // U exceeds the destination's capacity
    kTruncated = 3,            // the stream ends before U bytes are written
    kZeroCount = 4,            // a literal or match count of 0
    kLiteralOverrun = 5,       // a literal run passes U
    kNumberTooLarge = 6,       // a varint beyond the 32-bit accumulator
};

struct PackedHeader {
    uint32_t unpackedSize = 0;
    std::size_t bodyOffset = 0;  // where the body starts in the stream
};

// Reads the header fields; for U = 0 the rest of the header is not needed and bodyOffset is where it would start.
UnpackStatus ReadPackedHeader(std::span<const uint8_t> stream, PackedHeader& out);

// Decodes `body` into the first unpackedSize bytes of `destination`. Every read stays inside `body` and every write
// inside those unpackedSize bytes. On an error decoding stops: the bytes it decoded are in place and every byte after
// them is as it was.
UnpackStatus UnpackLz(std::span<const uint8_t> body, uint32_t unpackedSize, std::span<uint8_t> destination);

// Header and body together: what the unpack worker runs on a loaded range. `unpackedSize` receives U when not null.
UnpackStatus UnpackStream(std::span<const uint8_t> stream, std::span<uint8_t> destination,
                          uint32_t* unpackedSize = nullptr);

// Walks `body` as UnpackLz does and returns the status UnpackLz gives it with a destination of unpackedSize bytes or
// more, writing nothing: only the counts, numbers and distances are read, never a literal or a copied byte. Its cost
// is the packed size, not the unpacked one. `farthest`, when not null, receives the longest distance of a match read
// (0 without one) when the status is kOk: how much of the output a decode must keep behind its position.
UnpackStatus CheckLz(std::span<const uint8_t> body, uint32_t unpackedSize, uint32_t* farthest = nullptr);

// Header and body together, as UnpackStream with a destination large enough; `unpackedSize` receives U when not null.
UnpackStatus CheckStream(std::span<const uint8_t> stream, uint32_t* unpackedSize = nullptr);

// Where a decode in pieces hands its output: every byte once, in order.
class UnpackPieceSink {
public:
    virtual ~UnpackPieceSink() = default;
    // Output bytes offset .. offset + piece.size() - 1; false stops the decode.
    virtual bool Take(uint32_t offset, std::span<const uint8_t> piece) = 0;
};

// Decodes `body` as UnpackLz does without holding all of its output: for a reader that wants a part of a large
// output (some cells of an image) and not the memory of the whole. The body is walked first (CheckLz), and when that
// gives any other status than kOk it is returned and nothing is handed on; else the output goes through a buffer of the
// farthest match distance plus `pieceBytes` (at most unpackedSize), handed to `sink` as each stretch of it is complete
// (the first the buffer's size, then `pieceBytes` each, the last what is left). kOk, also when the sink stops it.
UnpackStatus UnpackLzInPieces(std::span<const uint8_t> body, uint32_t unpackedSize, uint32_t pieceBytes,
                              UnpackPieceSink& sink);
// Header and body together.
UnpackStatus UnpackStreamInPieces(std::span<const uint8_t> stream, uint32_t pieceBytes, UnpackPieceSink& sink);
