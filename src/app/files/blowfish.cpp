#include "app/files/blowfish.h"

#include "app/files/blowfish_tables.h"
#include "app/files/data_key.h"

#include <bit>
#include <cstring>
#include <string.h>

namespace {

inline uint32_t BlowfishRound(const BlowfishState& st, uint32_t x) {
    return ((st.s[0][x >> 24] + st.s[1][(x >> 16) & 0xFF]) ^ st.s[2][(x >> 8) & 0xFF]) + st.s[3][x & 0xFF];
}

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

// Runs the 16 rounds on kLanes independent blocks at once: ECB blocks do not depend on each other, so their S-box
// look-ups overlap instead of waiting on one another.
template <bool kEncipher, int kLanes>
inline void CipherLanes(const BlowfishState& st, uint32_t (&l)[kLanes], uint32_t (&r)[kLanes]) {
    for (int step = 0; step < 16; step += 2) {
        const int a = kEncipher ? step : 17 - step;
        const int b = kEncipher ? step + 1 : 16 - step;
        for (int k = 0; k < kLanes; ++k) {
            l[k] ^= st.p[a];
            r[k] ^= BlowfishRound(st, l[k]);
            r[k] ^= st.p[b];
            l[k] ^= BlowfishRound(st, r[k]);
        }
    }
    const uint32_t lastLeft = kEncipher ? st.p[17] : st.p[0];
    const uint32_t lastRight = kEncipher ? st.p[16] : st.p[1];
    for (int k = 0; k < kLanes; ++k) {
        const uint32_t t = l[k];
        l[k] = r[k] ^ lastLeft;
        r[k] = t ^ lastRight;
    }
}

template <bool kEncipher, int kLanes>
inline void CipherBlocks(const BlowfishState& state, uint8_t* block, BlowfishHalves halves) {
    uint32_t l[kLanes], r[kLanes];
    for (int k = 0; k < kLanes; ++k) {
        l[k] = LoadHalf(block + 8 * k, halves);
        r[k] = LoadHalf(block + 8 * k + 4, halves);
    }
    CipherLanes<kEncipher, kLanes>(state, l, r);
    for (int k = 0; k < kLanes; ++k) {
        StoreHalf(block + 8 * k, l[k], halves);
        StoreHalf(block + 8 * k + 4, r[k], halves);
    }
}

template <bool kEncipher>
void RunEcb(const BlowfishState& state, std::span<uint8_t> buffer, BlowfishHalves halves) {
    constexpr int kLanes = 4;
    uint8_t* block = buffer.data();
    std::size_t blocks = buffer.size() / 8;
    for (; blocks >= kLanes; blocks -= kLanes, block += 8 * kLanes) {
        CipherBlocks<kEncipher, kLanes>(state, block, halves);
    }
    for (; blocks > 0; --blocks, block += 8) CipherBlocks<kEncipher, 1>(state, block, halves);
}

}  // namespace

void BlowfishEncipherBlock(const BlowfishState& st, uint32_t& left, uint32_t& right) {
    uint32_t l[1] = {left}, r[1] = {right};
    CipherLanes<true, 1>(st, l, r);
    left = l[0];
    right = r[0];
}

void BlowfishDecipherBlock(const BlowfishState& st, uint32_t& left, uint32_t& right) {
    uint32_t l[1] = {left}, r[1] = {right};
    CipherLanes<false, 1>(st, l, r);
    left = l[0];
    right = r[0];
}

void BlowfishSetKey(BlowfishState& st, std::string_view key) {
    std::memcpy(st.p, kBlowfishInitialP, sizeof st.p);
    std::memcpy(st.s, kBlowfishInitialS, sizeof st.s);
    if (!key.empty()) {
        std::size_t k = 0;
        for (uint32_t& word : st.p) {
            uint32_t data = 0;
            for (int b = 0; b < 4; ++b) {
                data = (data << 8) | static_cast<uint8_t>(key[k]);
                k = k + 1 == key.size() ? 0 : k + 1;
            }
            word ^= data;
        }
    }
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
    explicit_bzero(&state, sizeof state);  // no key schedule stays behind
    return 0;
}
