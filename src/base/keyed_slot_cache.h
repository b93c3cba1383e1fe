// A fixed-capacity cache of equally sized item slots keyed by a 64-bit key and filled on demand by its owner's
// callbacks (the glyph atlases keep one each). Every entry in use sits in one of three retention lists; only list 0
// is evicted, least recently used first, and only with the release callback's consent. Nothing allocates after
// Init.
#pragma once
#include "base/resource_mng.h"

#include <array>
#include <cstdint>

struct KeyedSlotEntry {
    uint64_t key = 0;
    int32_t retentionList = 0;
    uint8_t* itemSlot = nullptr;  // item area + entry index x stride, fixed at Init
    KeyedSlotEntry* nextInBucket = nullptr;
    KeyedSlotEntry* prevInBucket = nullptr;
    ListNode* node = nullptr;  // the entry's own node, fixed at Init
};

class KeyedSlotCache {
public:
    using HashFn = uint32_t (*)(uint64_t key, void* context);
    using EqualFn = bool (*)(uint64_t key, uint64_t storedKey, void* context);
    // Asked before an eviction; false: insert nothing.
    using MayEvictFn = bool (*)(uint64_t key, void* context);
    // Fills the slot of a new entry; answers its retention list (0, 1 or 2) or -1 when the item cannot be made.
    using CreateFn = int32_t (*)(uint8_t* itemSlot, KeyedSlotEntry* entry, void* context);
    // Asked before an entry is dropped; false keeps it (evictions then try the next older entry).
    using ReleaseFn = bool (*)(uint8_t* itemSlot, uint64_t key, void* context);

    KeyedSlotCache() = default;
    KeyedSlotCache(const KeyedSlotCache&) = delete;
    KeyedSlotCache& operator=(const KeyedSlotCache&) = delete;
    ~KeyedSlotCache();

    // Takes the caller's item area (capacity x stride bytes, kept by the caller) and allocates the entries, nodes
    // and buckets (bucket count 0: as many as the capacity). All entries start free. False, with the cache left
    // empty, when an allocation fails.
    bool Init(uint8_t* itemArea, int32_t capacity, int32_t itemStride, int32_t bucketCount);

    // A null context stands for the default context in every operation.
    KeyedSlotEntry* Find(uint64_t key, void* context);
    // The key's slot; a hit in list 0 becomes the most recently used, a miss is inserted (unpinned). Null when the
    // key is absent and cannot be inserted.
    uint8_t* Get(uint64_t key, void* context);
    // Unpinned: Get succeeded. Pinned: false for a key already present (nothing changes), else the key inserted
    // into list 1.
    bool Lookup(uint64_t key, void* context, bool pin);
    // A free entry only (no eviction, no create callback) put first in `list`; null when none is free.
    uint8_t* InsertInto(uint64_t key, int32_t list);
    // Entries in the lists whose bit is set (bit n: list n).
    int32_t CountInLists(uint32_t mask) const;
    // The release callback for every hashed entry (answer ignored), then every entry free again.
    void Flush(void* context);
    // The pool's free list built anew over the same entries and nodes, in entry order. Only for a cache with no
    // entry in use (just initialised or flushed).
    void RebuildFreeList();
    // Flush, then the entries, nodes and buckets freed; capacity and bucket count 0.
    void Clear(void* context);

    int32_t capacity = 0;
    int32_t itemStride = 0;
    uint8_t* itemArea = nullptr;
    KeyedSlotEntry* entries = nullptr;
    KeyedSlotEntry** buckets = nullptr;
    int32_t bucketCount = 0;
    KZT_ResourceMng pool;
    ListNode* nodes = nullptr;
    std::array<KZT_ListMng, 3> lists;

    HashFn hash = nullptr;
    EqualFn equal = nullptr;
    MayEvictFn mayEvict = nullptr;
    CreateFn create = nullptr;
    ReleaseFn release = nullptr;
    void* defaultContext = nullptr;

private:
    void* ContextOr(void* context) const { return context != nullptr ? context : defaultContext; }
    uint32_t BucketOf(uint64_t key, void* context) const;
    KeyedSlotEntry* Insert(uint64_t key, void* context, bool pin);
    // A node of list 0, oldest first, whose entry the release callback lets go (unchained); null when none.
    ListNode* Evict(void* context);
    void Chain(KeyedSlotEntry* entry, void* context);
    void Unchain(KeyedSlotEntry* entry, void* context);
    void ReleasePass(void* context);
};
