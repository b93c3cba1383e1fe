/*
 * Checks a cache that maps 64-bit keys to a fixed number of slots and fills and releases them
 * through callbacks, and then a string hash table with chained buckets. A missing key takes a free
 * entry; when none is left, the cache looks for a victim among the entries of list zero, oldest
 * first, provided the owner allows eviction and agrees to the release. The Owner struct steers
 * those answers and records what was created and released, and the fixture wires it in as the
 * default context.
 */
#include "base/keyed_slot_cache.h"
#include "base/string_hash_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace {

// The owner's side: which list a new key goes to, which keys refuse release, and what was released.
struct Owner {
    // The number is what CreateItem returns for the key: 0 makes the entry evictable, 1 and 2 keep
    // it, and a negative one makes the creation fail.
    std::map<uint64_t, int32_t> listOf;  // missing: list 0
    std::vector<uint64_t> refuseRelease;
    std::vector<uint64_t> released;
    std::vector<uint64_t> created;
    bool allowEviction = true;
};

// The key is its own hash, so collisions can be planned: with four buckets, keys 1 and 5 meet in
// bucket 1.
uint32_t HashKey(uint64_t key, void*) { return static_cast<uint32_t>(key); }
bool EqualKeys(uint64_t a, uint64_t b, void*) { return a == b; }
bool MayEvict(uint64_t, void* context) { return static_cast<Owner*>(context)->allowEviction; }
// Writes the key's low byte into the slot, so that a test can tell whose slot it holds. The key is
// logged before the list is looked up, so failed creations are recorded too.
int32_t CreateItem(uint8_t* slot, KeyedSlotEntry* entry, void* context) {
    auto* owner = static_cast<Owner*>(context);
    owner->created.push_back(entry->key);
    *slot = static_cast<uint8_t>(entry->key);
    const auto it = owner->listOf.find(entry->key);
    return it == owner->listOf.end() ? 0 : it->second;
}
// Returning false keeps the entry in the cache. A refused key is not logged, so released lists
// just the completed releases.
bool ReleaseItem(uint8_t*, uint64_t key, void* context) {
    auto* owner = static_cast<Owner*>(context);
    for (const uint64_t k : owner->refuseRelease) {
        if (k == key) return false;
    }
    owner->released.push_back(key);
    return true;
}

class KeyedSlotCacheTest : public testing::Test {
protected:
    void Make(int32_t capacity) {
        cache.hash = &HashKey;
        cache.equal = &EqualKeys;
        cache.mayEvict = &MayEvict;
        cache.create = &CreateItem;
        cache.release = &ReleaseItem;
        // The tests pass null as the context, and the callbacks dereference what they receive, so
        // those calls depend on this default.
        cache.defaultContext = &owner;
        ASSERT_TRUE(cache.Init(items.data(), capacity, 4, 0));
    }
    // Goes through Find because Get would create the very key being asked about.
    bool Has(uint64_t key) { return cache.Find(key, nullptr) != nullptr; }

    Owner owner;
    std::array<uint8_t, 64> items{};
    KeyedSlotCache cache;
};

TEST_F(KeyedSlotCacheTest, EvictsTheLeastRecentlyUsedKeyOfListZero) {
    Make(2);
    uint8_t* a = cache.Get(1, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(*a, 1);
    ASSERT_NE(cache.Get(2, nullptr), nullptr);
    EXPECT_EQ(cache.Get(1, nullptr), a);  // touched: b is now the oldest
    ASSERT_NE(cache.Get(3, nullptr), nullptr);
    EXPECT_TRUE(Has(1));
    EXPECT_FALSE(Has(2));
    EXPECT_TRUE(Has(3));
    EXPECT_EQ(owner.released, (std::vector<uint64_t>{2}));
    EXPECT_EQ(owner.created, (std::vector<uint64_t>{1, 2, 3}));
    // The argument is a bit mask over the lists: 1 selects list 0, 2 list 1, 4 list 2, and 7 all
    // three together.
    EXPECT_EQ(cache.CountInLists(1), 2);
}

TEST_F(KeyedSlotCacheTest, AHitOnTheNewestKeyKeepsItInListZero) {
    Make(4);
    // "hello": the second l is a hit on the entry just made.
    for (const uint64_t key : {'h', 'e', 'l', 'l', 'o'}) ASSERT_NE(cache.Get(key, nullptr), nullptr);
    // The four creations fill the four slots exactly. If the repeated l had taken an entry of its
    // own, the o would have pushed out the h.
    EXPECT_EQ(owner.created, (std::vector<uint64_t>{'h', 'e', 'l', 'o'}));
    EXPECT_EQ(cache.CountInLists(1), 4);
    EXPECT_EQ(cache.pool.freeList.GetCount(), 0);
    EXPECT_EQ(cache.pool.freeCount, 0);
    for (const uint64_t key : {'h', 'e', 'l', 'o'}) EXPECT_TRUE(Has(key)) << static_cast<char>(key);
    // After a flush every entry is free again, hit or not.
    cache.Flush(nullptr);
    EXPECT_EQ(cache.pool.freeList.GetCount(), 4);
    EXPECT_EQ(cache.pool.freeCount, 4);
    EXPECT_EQ(cache.CountInLists(7), 0);
}

TEST_F(KeyedSlotCacheTest, ACacheOfOneEvictsAgainAndAgain) {
    Make(1);
    // With one slot, each new key evicts the one before it. The second 3 is a hit, so 3 is
    // released once, when 4 arrives.
    for (const uint64_t key : {1, 2, 3, 3, 4}) {
        uint8_t* slot = cache.Get(key, nullptr);
        ASSERT_NE(slot, nullptr) << key;
        EXPECT_EQ(*slot, key);
        EXPECT_EQ(cache.CountInLists(1), 1) << key;
    }
    EXPECT_EQ(owner.released, (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_TRUE(Has(4));
    EXPECT_FALSE(Has(3));
}

TEST_F(KeyedSlotCacheTest, ARefusedReleaseMovesEvictionToTheNextOlderEntry) {
    Make(3);
    for (const uint64_t key : {1, 2, 3}) cache.Get(key, nullptr);
    // Key 1 is the oldest and refuses, so key 2 goes instead, which leaves 1, 3 and 4 in the
    // cache.
    owner.refuseRelease = {1};
    ASSERT_NE(cache.Get(4, nullptr), nullptr);
    EXPECT_TRUE(Has(1));
    EXPECT_FALSE(Has(2));
    // Everything refuses: nothing is evicted and the key gets no slot.
    owner.refuseRelease = {1, 3, 4};
    EXPECT_EQ(cache.Get(5, nullptr), nullptr);
    EXPECT_FALSE(cache.Lookup(5, nullptr, false));
    // The owner forbids evicting at all.
    owner.refuseRelease.clear();
    // Releases would succeed again, but mayEvict is answered with false, so key 6 gets no slot and
    // the three entries stay.
    owner.allowEviction = false;
    EXPECT_EQ(cache.Get(6, nullptr), nullptr);
    EXPECT_EQ(cache.CountInLists(7), 3);
}

TEST_F(KeyedSlotCacheTest, EntriesOfListsOneAndTwoAreNeverEvicted) {
    Make(2);
    // Both entries sit outside list zero, so the cache is full with no candidate for eviction,
    // although the owner would agree to any release.
    owner.listOf = {{1, 1}, {2, 2}};
    cache.Get(1, nullptr);
    cache.Get(2, nullptr);
    EXPECT_EQ(cache.CountInLists(2), 1);
    EXPECT_EQ(cache.CountInLists(4), 1);
    EXPECT_EQ(cache.Get(3, nullptr), nullptr);
    EXPECT_TRUE(Has(1));
    EXPECT_TRUE(Has(2));
    EXPECT_TRUE(owner.released.empty());
}

TEST_F(KeyedSlotCacheTest, PinningAPresentKeyFailsAndAFailedCreateLeavesTheSlotFree) {
    Make(2);
    cache.Get(1, nullptr);
    // The third argument asks for the key to be pinned. A key that is already present is refused
    // and stays in its list, while a new one goes to list 1 even though CreateItem answers 0 for
    // it.
    EXPECT_FALSE(cache.Lookup(1, nullptr, true));
    EXPECT_EQ(cache.Find(1, nullptr)->retentionList, 0);
    EXPECT_TRUE(cache.Lookup(2, nullptr, true));
    EXPECT_EQ(cache.Find(2, nullptr)->retentionList, 1);

    // Makes the creation of key 3 fail. The flush frees both entries first, so the null result
    // cannot come from a lack of room, and afterwards both must be free again.
    owner.listOf[3] = -1;
    cache.Flush(nullptr);
    EXPECT_EQ(cache.Get(3, nullptr), nullptr);
    EXPECT_FALSE(Has(3));
    EXPECT_EQ(cache.CountInLists(7), 0);
    EXPECT_EQ(cache.pool.freeList.GetCount(), 2);

    // A direct insertion takes a free entry without the create callback, and never evicts.
    owner.created.clear();
    EXPECT_NE(cache.InsertInto(7, 2), nullptr);
    EXPECT_NE(cache.InsertInto(8, 0), nullptr);
    EXPECT_EQ(cache.InsertInto(9, 0), nullptr);
    EXPECT_TRUE(owner.created.empty());
    EXPECT_EQ(cache.CountInLists(4), 1);
}

TEST_F(KeyedSlotCacheTest, FlushReleasesEveryHashedEntryOnceAndClearEmptiesTheCache) {
    Make(4);
    // Puts key 3 into list 1, which eviction passes over; a flush releases it all the same.
    owner.listOf = {{3, 1}};
    for (const uint64_t key : {1, 5, 3}) cache.Get(key, nullptr);  // 1 and 5 share bucket 1
    cache.Flush(nullptr);
    EXPECT_EQ(owner.released, (std::vector<uint64_t>{1, 5, 3}));
    EXPECT_EQ(cache.CountInLists(7), 0);
    EXPECT_EQ(cache.pool.freeList.GetCount(), 4);
    for (const uint64_t key : {1, 5, 3}) EXPECT_FALSE(Has(key));
    EXPECT_NE(cache.Get(5, nullptr), nullptr);

    owner.released.clear();
    // Unlike a flush, after which key 5 could be cached again, this also sets the capacity to 0,
    // so later calls to Get return null.
    cache.Clear(nullptr);
    EXPECT_EQ(owner.released, (std::vector<uint64_t>{5}));
    EXPECT_EQ(cache.capacity, 0);
    EXPECT_EQ(cache.Get(1, nullptr), nullptr);
}

TEST(StringHashTable, SignedByteSumsPickTheBucketAndChainsMatchExactly) {
    // "ab" and "ba" share a bucket; a byte of 0x80 or more counts negative.
    std::array<StringHashEntry, 4> entries{{{"ab"}, {"ba"}, {"\x80"}, {"x"}}};
    std::array<StringHashEntry*, 8> buckets{};
    StringHashTable table{entries.data(), 4, buckets.data(), 8};
    // Links each entry at the end of its chain. The walk stops at a null link, so the buckets have
    // to start out null.
    for (StringHashEntry& e : entries) {
        StringHashEntry** link = &buckets[StringHashBucket(e.name, 8)];
        while (*link != nullptr) link = &(*link)->nextInBucket;
        *link = &e;
    }
    EXPECT_EQ(StringHashBucket("\x80", 8), 0u);  // signed: -128 mod 2^32 is a multiple of 8
    EXPECT_EQ(StringHashBucket("\x81", 8), 1u);  // -127 -> 0xFFFFFF81
    // -127 is 2^32 - 127 unsigned; 2^32 leaves 1 over 5, so the sum leaves 1 - 127 = -126, that is 4.
    EXPECT_EQ(StringHashBucket("\x81", 5), 4u);
    EXPECT_EQ(table.Find("ab"), &entries[0]);
    EXPECT_EQ(table.Find("ba"), &entries[1]);
    // This bucket holds two entries: \x80 sums to -128 and x to 120, both multiples of 8.
    EXPECT_EQ(table.Find("\x80"), &entries[2]);
    EXPECT_EQ(StringHashBucket("ab", 8), 3u);  // 97 + 98 = 195 = 24 x 8 + 3
    EXPECT_EQ(StringHashBucket("ba", 8), 3u);
    // The literal is split because a hex escape would otherwise swallow the following a's as
    // digits. Its sum is 1 + 97 + 97 = 195, the same as for "ab".
    ASSERT_EQ(StringHashBucket("\x01" "aa", 8), StringHashBucket("ab", 8));
    EXPECT_EQ(table.Find("\x01" "aa"), nullptr);  // same bucket, not stored
    EXPECT_EQ(table.Find("a"), nullptr);
    EXPECT_EQ(table.Find(nullptr), nullptr);
}

}  // namespace
