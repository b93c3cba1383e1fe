// Fuzzes the packed-stream decoder. The first byte picks the destination's capacity, so that streams whose unpacked
// size exceeds it are exercised as well as ones that fit. The input is also packed with the content kit's encoder
// and (for odd first bytes) must unpack to itself, which checks the decoder's fast copies against the format on arbitrary data.
// A stream that unpacks whole into the destination must give the same bytes decoded in pieces (of 1 to 64 bytes,
// from the first byte).
#include "app/files/unpack_lz.h"
#include "contentkit/lz_writer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::size_t capacity = static_cast<std::size_t>(data[0]) * 64;
    std::vector<uint8_t> destination(capacity);
    uint32_t unpacked = 0;
    const UnpackStatus status = UnpackStream({data + 1, size - 1}, destination, &unpacked);
    if (status == UnpackStatus::kOk && unpacked > capacity) __builtin_trap();
    if (status == UnpackStatus::kOk) {
        struct Compare final : UnpackPieceSink {
            const std::vector<uint8_t>* whole = nullptr;
            uint32_t next = 0;
            bool Take(uint32_t offset, std::span<const uint8_t> piece) override {
                if (offset != next || offset + piece.size() > whole->size() ||
                    std::memcmp(piece.data(), whole->data() + offset, piece.size()) != 0) {
                    __builtin_trap();
                }
                next += static_cast<uint32_t>(piece.size());
                return true;
            }
        } compare;
        compare.whole = &destination;
        if (UnpackStreamInPieces({data + 1, size - 1}, 1u + (data[0] & 63u), compare) != UnpackStatus::kOk ||
            compare.next != unpacked) {
            __builtin_trap();
        }
    }

    if ((data[0] & 1) == 0) return 0;  // packing is slow; round-trip half of the inputs
    const std::vector<uint8_t> packed = contentkit::PackLz({data, size});
    std::vector<uint8_t> roundTrip(size);
    if (UnpackStream(packed, roundTrip) != UnpackStatus::kOk || std::memcmp(roundTrip.data(), data, size) != 0) {
        __builtin_trap();
    }
    return 0;
}
