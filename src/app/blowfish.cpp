/*
 * Runs Blowfish over a buffer in place, eight bytes at a time, with a state that BlowfishSetKey
 * must fill first. Key setup starts from the constant tables, mixes the key in and then replaces
 * every entry by enciphering with the half-built state itself. The ECB functions share one loop
 * that loads two 32-bit halves, runs the block function and stores them back in the same byte
 * order.
 */
#include "app/blowfish.h"

#include "app/blowfish_tables.h"
#include "app/data_key.h"

#include <bit>
#include <cstring>
#include <string.h>

namespace {

// Each byte of x, highest first, indexes its own table: 0x01020304 reads s[0][1], s[1][2], s[2][3]
// and s[3][4]. The additions wrap at 2^32, and their order with the XOR matters.
inline uint32_t BlowfishRound(const BlowfishState& st, uint32_t x) {
    return ((st.s[0][x >> 24] + st.s[1][(x >> 16) & 0xFF]) ^ st.s[2][(x >> 8) & 0xFF]) + st.s[3][x & 0xFF];
}

// The bytes 01 02 03 04 load as 0x04030201 for kLittleEndian and as 0x01020304 for kBigEndian, on
// either kind of machine. Copying with memcpy puts no alignment demand on the buffer.
inline uint32_t LoadHalf(const uint8_t* bytes, BlowfishHalves halves) {
    uint32_t v;
    std::memcpy(&v, bytes, 4);
    if constexpr (std::endian::native == std::endian::little) {
        return halves == BlowfishHalves::kLittleEndian ? v : __builtin_bswap32(v);
    } else {
        return halves == BlowfishHalves::kBigEndian ? v : __builtin_bswap32(v);
    }
}

inline void StoreHalf(uint8_t* bytes, uint32_t v, BlowfishHalves halves) {
    if constexpr (std::endian::native == std::endian::little) {
        if (halves == BlowfishHalves::kBigEndian) v = __builtin_bswap32(v);
    } else {
        if (halves == BlowfishHalves::kLittleEndian) v = __builtin_bswap32(v);
    }
    std::memcpy(bytes, &v, 4);
}

// Only whole blocks are processed: of 20 bytes, the first 16 change and the last 4 stay as they
// were.
template <bool kEncipher>
void RunEcb(const BlowfishState& state, std::span<uint8_t> buffer, BlowfishHalves halves) {
    uint8_t* block = buffer.data();
    const std::size_t blocks = buffer.size() / 8;
    for (std::size_t i = 0; i < blocks; ++i, block += 8) {
        uint32_t left = LoadHalf(block, halves);
        uint32_t right = LoadHalf(block + 4, halves);
        if constexpr (kEncipher) {
            BlowfishEncipherBlock(state, left, right);
        } else {
            BlowfishDecipherBlock(state, left, right);
        }
        StoreHalf(block, left, halves);
        StoreHalf(block + 4, right, halves);
    }
}

}  // namespace

void BlowfishEncipherBlock(const BlowfishState& st, uint32_t& left, uint32_t& right) {
    uint32_t l = left, r = right;
    // Two rounds a pass, with l and r trading roles, save the swap after each round.
    for (int i = 0; i < 16; i += 2) {
        l ^= st.p[i];
        r ^= BlowfishRound(st, l);
        r ^= st.p[i + 1];
        l ^= BlowfishRound(st, r);
    }
    // The halves leave crossed, which lets deciphering run the same steps with the p entries in
    // reverse.
    left = r ^ st.p[17];
    right = l ^ st.p[16];
}

void BlowfishDecipherBlock(const BlowfishState& st, uint32_t& left, uint32_t& right) {
    uint32_t l = left, r = right;
    for (int i = 17; i > 1; i -= 2) {
        l ^= st.p[i];
        r ^= BlowfishRound(st, l);
        r ^= st.p[i - 1];
        l ^= BlowfishRound(st, r);
    }
    left = r ^ st.p[0];
    right = l ^ st.p[1];
}

void BlowfishSetKey(BlowfishState& st, std::string_view key) {
    std::memcpy(st.p, kBlowfishInitialP, sizeof st.p);
    std::memcpy(st.s, kBlowfishInitialS, sizeof st.s);
    // The key repeats over the 18 words: "abc" gives 0x61626361, then 0x62636162. An empty key has
    // no byte to read and leaves the initial values.
    if (!key.empty()) {
        std::size_t k = 0;
        for (uint32_t& word : st.p) {
            uint32_t data = 0;
            for (int b = 0; b < 4; ++b) {
                // Without the cast, a key byte of 0x80 or more could sign-extend and overwrite the
                // bytes already gathered.
                data = (data << 8) | static_cast<uint8_t>(key[k]);
                k = k + 1 == key.size() ? 0 : k + 1;
            }
            word ^= data;
        }
    }
    // Each result is the next input, and each pair stored changes the state used for the next, so
    // this order is fixed: p first, then the four boxes.
    uint32_t l = 0, r = 0;
    for (int i = 0; i < 18; i += 2) {
        BlowfishEncipherBlock(st, l, r);
        st.p[i] = l;
        st.p[i + 1] = r;
    }
    for (auto& box : st.s) {
        for (int i = 0; i < 256; i += 2) {
            BlowfishEncipherBlock(st, l, r);
            box[i] = l;
            box[i + 1] = r;
        }
    }
}

void BlowfishEncipherEcb(const BlowfishState& state, std::span<uint8_t> buffer, BlowfishHalves halves) {
    RunEcb<true>(state, buffer, halves);
}

void BlowfishDecipherEcb(const BlowfishState& state, std::span<uint8_t> buffer, BlowfishHalves halves) {
    RunEcb<false>(state, buffer, halves);
}

int DecipherBlowfish(std::span<uint8_t> buffer) {
    BlowfishState state;
    BlowfishSetKey(state, DataKey());
    BlowfishDecipherEcb(state, buffer, BlowfishHalves::kLittleEndian);
    // A plain memset of a local that is not read again may be optimized away; explicit_bzero is
    // not.
    explicit_bzero(&state, sizeof state);  // no key schedule stays behind
    return 0;
}
