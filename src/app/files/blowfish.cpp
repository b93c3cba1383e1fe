#include "app/files/blowfish.h"

#include "app/files/blowfish_tables.h"
#include "app/files/data_key.h"

#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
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

// One Feistel step of lane k: the left half takes P[a], the right half the round of the left, both in place.
#define DUN_BF_STEP(st, l, r, a) \
    do {                         \
        (l) ^= (st).p[a];        \
        (r) ^= BlowfishRound(st, l); \
    } while (0)

template <bool kEncipher>
inline void CipherOne(const BlowfishState& st, uint32_t& left, uint32_t& right) {
    uint32_t l = left, r = right;
    for (int step = 0; step < 16; step += 2) {
        const int a = kEncipher ? step : 17 - step;
        const int b = kEncipher ? step + 1 : 16 - step;
        DUN_BF_STEP(st, l, r, a);
        DUN_BF_STEP(st, r, l, b);
    }
    left = r ^ (kEncipher ? st.p[17] : st.p[0]);
    right = l ^ (kEncipher ? st.p[16] : st.p[1]);
}

// Four independent blocks in four explicit scalar lanes with every round written out: ECB blocks do not depend on
// each other, so their S-box look-ups overlap instead of waiting on one another. Written this way (and with
// vectorisation off for GCC, whose vectoriser packs the lanes into vector registers and unpacks them again for every
// look-up), the loop runs at the same speed at -O2 and -O3.
#if defined(__GNUC__) && !defined(__clang__)
#define DUN_BF_SCALAR __attribute__((optimize("no-tree-vectorize", "no-tree-slp-vectorize")))
#else
#define DUN_BF_SCALAR
#endif

#define DUN_BF_ROUND4(a, b)                                                                               \
    DUN_BF_STEP(st, l0, r0, a); DUN_BF_STEP(st, l1, r1, a); DUN_BF_STEP(st, l2, r2, a); DUN_BF_STEP(st, l3, r3, a); \
    DUN_BF_STEP(st, r0, l0, b); DUN_BF_STEP(st, r1, l1, b); DUN_BF_STEP(st, r2, l2, b); DUN_BF_STEP(st, r3, l3, b)

template <bool kEncipher>
DUN_BF_SCALAR void RunEcb(const BlowfishState& st, std::span<uint8_t> buffer, BlowfishHalves halves) {
    uint8_t* block = buffer.data();
    std::size_t blocks = buffer.size() / 8;
    for (; blocks >= 4; blocks -= 4, block += 32) {
        uint32_t l0 = LoadHalf(block, halves), r0 = LoadHalf(block + 4, halves);
        uint32_t l1 = LoadHalf(block + 8, halves), r1 = LoadHalf(block + 12, halves);
        uint32_t l2 = LoadHalf(block + 16, halves), r2 = LoadHalf(block + 20, halves);
        uint32_t l3 = LoadHalf(block + 24, halves), r3 = LoadHalf(block + 28, halves);
        if constexpr (kEncipher) {
            DUN_BF_ROUND4(0, 1); DUN_BF_ROUND4(2, 3); DUN_BF_ROUND4(4, 5); DUN_BF_ROUND4(6, 7);
            DUN_BF_ROUND4(8, 9); DUN_BF_ROUND4(10, 11); DUN_BF_ROUND4(12, 13); DUN_BF_ROUND4(14, 15);
        } else {
            DUN_BF_ROUND4(17, 16); DUN_BF_ROUND4(15, 14); DUN_BF_ROUND4(13, 12); DUN_BF_ROUND4(11, 10);
            DUN_BF_ROUND4(9, 8); DUN_BF_ROUND4(7, 6); DUN_BF_ROUND4(5, 4); DUN_BF_ROUND4(3, 2);
        }
        const uint32_t lastLeft = kEncipher ? st.p[17] : st.p[0];
        const uint32_t lastRight = kEncipher ? st.p[16] : st.p[1];
        StoreHalf(block, r0 ^ lastLeft, halves), StoreHalf(block + 4, l0 ^ lastRight, halves);
        StoreHalf(block + 8, r1 ^ lastLeft, halves), StoreHalf(block + 12, l1 ^ lastRight, halves);
        StoreHalf(block + 16, r2 ^ lastLeft, halves), StoreHalf(block + 20, l2 ^ lastRight, halves);
        StoreHalf(block + 24, r3 ^ lastLeft, halves), StoreHalf(block + 28, l3 ^ lastRight, halves);
    }
    for (; blocks > 0; --blocks, block += 8) {
        uint32_t l = LoadHalf(block, halves), r = LoadHalf(block + 4, halves);
        CipherOne<kEncipher>(st, l, r);
        StoreHalf(block, l, halves);
        StoreHalf(block + 4, r, halves);
    }
}

#undef DUN_BF_ROUND4
#undef DUN_BF_SCALAR
#undef DUN_BF_STEP

// The data key's schedule, made once per key and shared by every thread that deciphers. A changed key setting
// (tests, tools) makes a new one; the old one is wiped once its last user has finished.
struct DataKeySchedule {
    std::string key;
    BlowfishState state;
    ~DataKeySchedule() { explicit_bzero(&state, sizeof state); }
};

std::shared_ptr<const DataKeySchedule> ScheduleFor(std::string_view key) {
    static std::mutex lock;
    static std::shared_ptr<const DataKeySchedule> current;
    std::lock_guard guard(lock);
    if (current == nullptr || current->key != key) {
        auto made = std::make_shared<DataKeySchedule>();
        made->key.assign(key);
        BlowfishSetKey(made->state, key);
        current = std::move(made);
    }
    return current;
}

}  // namespace

void BlowfishEncipherBlock(const BlowfishState& st, uint32_t& left, uint32_t& right) {
    CipherOne<true>(st, left, right);
}

void BlowfishDecipherBlock(const BlowfishState& st, uint32_t& left, uint32_t& right) {
    CipherOne<false>(st, left, right);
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
    if (buffer.size() < 8) return 0;
    const std::shared_ptr<const DataKeySchedule> schedule = ScheduleFor(DataKey());
    BlowfishDecipherEcb(schedule->state, buffer, BlowfishHalves::kLittleEndian);
    return 0;
}
