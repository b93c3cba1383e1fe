/*
 * Checks the Blowfish code from the inside out: the cipher against fixed vectors, the multi-block
 * ECB loop against the single-block routine, then the archive-level decipher call against the
 * content kit's encipher call. Buffers are changed in place, so each test keeps the plain bytes
 * aside for comparison. The two byte orders for a block's halves run through most of it, because
 * archives use the little-endian one while the vectors are written big-endian. The last test
 * covers where the key comes from: an environment variable with a built-in default and a length
 * limit.
 */
#include "app/files/blowfish.h"
#include "app/files/data_key.h"
#include "support/log_capture.h"
#include "contentkit/cipher.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads two digits a byte, so "4142" gives 0x41 and 0x42. A single digit left at the end is
// dropped, and std::stoi throws on a pair that does not start with a hex digit.
std::vector<uint8_t> Hex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Gives 11, 48, 85 and so on, wrapping at 256: index 7 is 270, stored as 14. As 37 is odd, the
// values repeat only after 256 bytes, so neighbouring blocks differ and a mixed-up lane shows.
std::vector<uint8_t> Sample(std::size_t n) {
    std::vector<uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    return bytes;
}

// Published and independently computed vectors, in the usual big-endian reading: they pin the initial tables, the
// key schedule and the round function.
TEST(Blowfish, MatchesKnownVectors) {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"0000000000000000", "0000000000000000", "4ef997456198dd78"},
        {"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
        {"30000000000000000000000000000000", "1000000000000001", "668c212c78b36a2f"},
        {"00112233445566778899aabbccddeeff", "4142434445464748", "4d8919c160fe93e3"},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> keyBytes = Hex(c.key);
        // Built from the byte range and not from a C string, because a key may contain zero bytes:
        // the last one starts with 00 and would otherwise end up empty.
        const std::string key(keyBytes.begin(), keyBytes.end());
        BlowfishState state;
        BlowfishSetKey(state, key);
        std::vector<uint8_t> block = Hex(c.plain);
        BlowfishEncipherEcb(state, block, BlowfishHalves::kBigEndian);
        EXPECT_EQ(block, Hex(c.cipher)) << c.key;
        BlowfishDecipherEcb(state, block, BlowfishHalves::kBigEndian);
        EXPECT_EQ(block, Hex(c.plain)) << c.key;
    }
}

// The ECB loop works four blocks at a time with a one-block loop for the rest: every block must come out as the
// single-block cipher gives it, whichever loop took it.
TEST(Blowfish, EcbAgreesWithTheSingleBlockCipherInEveryLane) {
    BlowfishState state;
    BlowfishSetKey(state, "lanes");
    // 1 and 3 stay in the one-block loop, 4 fills the wide loop exactly, 5 leaves one block over,
    // and 13 is three wide rounds and one single block. The 3 extra bytes below make a tail that
    // must stay as it was.
    for (const std::size_t blocks : {1u, 3u, 4u, 5u, 13u}) {
        const std::vector<uint8_t> plain = Sample(blocks * 8 + 3);
        for (const BlowfishHalves halves : {BlowfishHalves::kLittleEndian, BlowfishHalves::kBigEndian}) {
            std::vector<uint8_t> ecb = plain;
            BlowfishEncipherEcb(state, ecb, halves);
            for (std::size_t b = 0; b < blocks; ++b) {
                uint32_t l, r;
                std::memcpy(&l, plain.data() + 8 * b, 4);
                std::memcpy(&r, plain.data() + 8 * b + 4, 4);
                // memcpy loads a half in the machine's order, taken here to be little-endian:
                // bytes 01 02 03 04 become 0x04030201, and the swap makes that 0x01020304. The
                // result is swapped back after the cipher so that it compares with the bytes as
                // stored.
                if (halves == BlowfishHalves::kBigEndian) l = __builtin_bswap32(l), r = __builtin_bswap32(r);
                BlowfishEncipherBlock(state, l, r);
                if (halves == BlowfishHalves::kBigEndian) l = __builtin_bswap32(l), r = __builtin_bswap32(r);
                uint32_t gotL, gotR;
                std::memcpy(&gotL, ecb.data() + 8 * b, 4);
                std::memcpy(&gotR, ecb.data() + 8 * b + 4, 4);
                EXPECT_EQ(gotL, l) << blocks << " blocks, block " << b;
                EXPECT_EQ(gotR, r) << blocks << " blocks, block " << b;
            }
            EXPECT_EQ(std::memcmp(ecb.data() + blocks * 8, plain.data() + blocks * 8, 3), 0);
            BlowfishDecipherEcb(state, ecb, halves);
            EXPECT_EQ(ecb, plain);
        }
    }
}

TEST(Blowfish, DeciphersWhatTheContentKitEnciphersWithLittleEndianHalvesOnly) {
    // 512 whole blocks and a tail of 5 bytes.
    const std::vector<uint8_t> plain = Sample(4096 + 5);
    std::vector<uint8_t> little = plain;
    contentkit::EncipherBlowfish(little);
    EXPECT_NE(little, plain);
    DecipherBlowfish(little);
    EXPECT_EQ(little, plain);

    std::vector<uint8_t> big = plain;
    // The key is the same one the decipher call uses, so the order of the halves is the only
    // difference between the two sides.
    contentkit::EncipherBlowfish(big, DataKey(), BlowfishHalves::kBigEndian);
    DecipherBlowfish(big);
    // One block is enough to show the mismatch.
    EXPECT_NE(std::vector<uint8_t>(big.begin(), big.begin() + 8), std::vector<uint8_t>(plain.begin(), plain.begin() + 8));
}

TEST(Blowfish, LeavesTheTailUnderOneBlockPlain) {
    const std::vector<uint8_t> seven = Sample(7);
    std::vector<uint8_t> buffer = seven;
    DecipherBlowfish(buffer);
    EXPECT_EQ(buffer, seven);

    const std::vector<uint8_t> fifteen = Sample(15);
    buffer = fifteen;
    DecipherBlowfish(buffer);
    // 15 bytes are one block and 7 left over: the first 8 must change and the rest must not.
    EXPECT_NE(std::memcmp(buffer.data(), fifteen.data(), 8), 0);
    EXPECT_EQ(std::memcmp(buffer.data() + 8, fifteen.data() + 8, 7), 0);
    // The first block on its own deciphers to the same bytes: ECB, no chaining into the tail.
    std::vector<uint8_t> first(fifteen.begin(), fifteen.begin() + 8);
    DecipherBlowfish(first);
    EXPECT_EQ(std::memcmp(buffer.data(), first.data(), 8), 0);
}

TEST(DataKey, DefaultsToFifteenCharactersAndTakesAnOverride) {
    {
        testsupport::ScopedEnv unset("DUN_DATA_KEY", nullptr);
        EXPECT_EQ(DataKey(), kDefaultDataKey);
        EXPECT_EQ(kDefaultDataKey.size(), 15u);
    }
    const std::vector<uint8_t> plain = Sample(64);
    std::vector<uint8_t> bytes = plain;
    // Enciphered with the key passed directly, before the variable is set. The decipher call below
    // takes no key, so it succeeds only if it picks up the variable's value at the time of the
    // call.
    contentkit::EncipherBlowfish(bytes, "another key");
    {
        testsupport::ScopedEnv key("DUN_DATA_KEY", "another key");
        EXPECT_EQ(DataKey(), "another key");
        DecipherBlowfish(bytes);
        EXPECT_EQ(bytes, plain);
    }
    // Empty counts as not set; 56 bytes is the longest key.
    for (const std::string& good : {std::string(), std::string(56, 'k')}) {
        // The setting lasts for one round of the loop, so each value is checked on its own.
        testsupport::ScopedEnv key("DUN_DATA_KEY", good.c_str());
        testsupport::CaptureLog();
        EXPECT_TRUE(CheckDataKeySetting());
        EXPECT_EQ(testsupport::TakeCapturedErrorLog(), "");
        EXPECT_EQ(DataKey(), good.empty() ? kDefaultDataKey : std::string_view(good));
    }
    // Longer than Blowfish takes: no archive could be read with it. The start-up check names it and refuses.
    const std::string tooLong(57, 'k');
    testsupport::ScopedEnv key("DUN_DATA_KEY", tooLong.c_str());
    testsupport::CaptureLog();
    EXPECT_FALSE(CheckDataKeySetting());
    EXPECT_EQ(testsupport::TakeCapturedErrorLog(), "DUN_DATA_KEY=" + tooLong +
                                                       " is longer than 56 bytes: no archive can be read with it, "
                                                       "so the program stops.\n");
    // The same over-long value is also reported as unusable to code that reads the setting
    // directly.
    EXPECT_FALSE(ReadDataKeySetting().usable);
}

}  // namespace
