/*
 * Finds items through hash buckets and recycles their slots through a node pool. A lookup walks
 * one bucket chain; a miss takes a free node, or evicts one from list 0, lets the create callback
 * fill the slot, then files the node in a retention list and the entry in its bucket. An entry in
 * use is therefore linked twice, and both links must change together. The hash, equal and create
 * callbacks must be set before the first lookup, and Init must have succeeded for anything to be
 * stored.
 */
#include "base/keyed_slot_cache.h"

#include "base/memory.h"

#include <cstring>
#include <new>

static_assert(sizeof(KeyedSlotEntry) == 48);

// Releases what is left with the default context, so whatever that points to must outlive the
// cache.
KeyedSlotCache::~KeyedSlotCache() { Clear(nullptr); }

bool KeyedSlotCache::Init(uint8_t* area, int32_t count, int32_t stride, int32_t bucketsWanted) {
    // Runs before the arguments are checked: even a refused Init has already emptied the cache.
    Clear(nullptr);
    if (count <= 0) return false;
    const int32_t bucketTotal = bucketsWanted == 0 ? count : bucketsWanted;
    if (bucketTotal <= 0) return false;
    const auto entryCount = static_cast<std::size_t>(count);
    auto* newEntries = static_cast<KeyedSlotEntry*>(AlignedAlloc16(sizeof(KeyedSlotEntry) * entryCount));
    auto* newNodes = static_cast<ListNode*>(AlignedAlloc16(sizeof(ListNode) * entryCount));
    auto* newBuckets =
        static_cast<KeyedSlotEntry**>(AlignedAlloc16(sizeof(KeyedSlotEntry*) * static_cast<std::size_t>(bucketTotal)));
    // No member has been assigned yet, so a partial failure only has to give back these three
    // blocks.
    if (newEntries == nullptr || newNodes == nullptr || newBuckets == nullptr) {
        AlignedFree(newEntries);
        AlignedFree(newNodes);
        AlignedFree(newBuckets);
        return false;
    }
    std::memset(static_cast<void*>(newBuckets), 0, sizeof(KeyedSlotEntry*) * static_cast<std::size_t>(bucketTotal));
    for (std::size_t i = 0; i < entryCount; ++i) {
        new (&newEntries[i]) KeyedSlotEntry{};
        new (&newNodes[i]) ListNode{};
    }
    itemArea = area;
    capacity = count;
    itemStride = stride;
    entries = newEntries;
    nodes = newNodes;
    buckets = newBuckets;
    bucketCount = bucketTotal;
    RebuildFreeList();
    for (int32_t i = 0; i < capacity; ++i) {
        // The index is widened before multiplying, so the offset cannot overflow 32 bits: entry 3
        // with stride 4096 starts at byte 12288.
        entries[i].itemSlot = itemArea + static_cast<std::ptrdiff_t>(i) * itemStride;
        entries[i].node = &nodes[i];
    }
    return true;
}

void KeyedSlotCache::RebuildFreeList() {
    if (capacity > 0) pool.Init(nodes, entries, sizeof(KeyedSlotEntry), capacity, nullptr);
}

// Needs a nonzero bucket count. A key must hash alike under every context used with it, since the
// bucket is computed again when its entry is evicted. Hash 70 with 32 buckets gives bucket 6.
uint32_t KeyedSlotCache::BucketOf(uint64_t key, void* context) const {
    return hash(key, context) % static_cast<uint32_t>(bucketCount);
}

KeyedSlotEntry* KeyedSlotCache::Find(uint64_t key, void* context) {
    if (bucketCount == 0) return nullptr;
    context = ContextOr(context);
    for (KeyedSlotEntry* e = buckets[BucketOf(key, context)]; e != nullptr; e = e->nextInBucket) {
        if (equal(key, e->key, context)) return e;
    }
    return nullptr;
}

uint8_t* KeyedSlotCache::Get(uint64_t key, void* context) {
    if (KeyedSlotEntry* found = Find(key, context)) {
        // Only list 0 is evicted by age, so the order within the other lists need not follow use.
        if (found->retentionList == 0) lists[0].MoveToFront(found->node);
        return found->itemSlot;
    }
    KeyedSlotEntry* inserted = Insert(key, context, false);
    return inserted != nullptr ? inserted->itemSlot : nullptr;
}

bool KeyedSlotCache::Lookup(uint64_t key, void* context, bool pin) {
    if (!pin) return Get(key, context) != nullptr;
    if (Find(key, context) != nullptr) return false;
    return Insert(key, context, true) != nullptr;
}

// Appends at the end of the chain. Walking by the address of the link lets an empty bucket and a
// filled one share the same final store.
void KeyedSlotCache::Chain(KeyedSlotEntry* entry, void* context) {
    KeyedSlotEntry** link = &buckets[BucketOf(entry->key, context)];
    KeyedSlotEntry* last = nullptr;
    while (*link != nullptr) {
        last = *link;
        link = &last->nextInBucket;
    }
    entry->prevInBucket = last;
    entry->nextInBucket = nullptr;
    *link = entry;
}

void KeyedSlotCache::Unchain(KeyedSlotEntry* entry, void* context) {
    // No predecessor means the entry heads its chain, so the bucket itself must be redirected.
    if (entry->prevInBucket != nullptr) {
        entry->prevInBucket->nextInBucket = entry->nextInBucket;
    } else {
        buckets[BucketOf(entry->key, context)] = entry->nextInBucket;
    }
    if (entry->nextInBucket != nullptr) entry->nextInBucket->prevInBucket = entry->prevInBucket;
    entry->nextInBucket = nullptr;
    entry->prevInBucket = nullptr;
}

ListNode* KeyedSlotCache::Evict(void* context) {
    // Starts at the least recently used end and moves towards newer entries until a release is
    // granted.
    for (ListNode* n = lists[0].tail.prev; n != &lists[0].head; n = n->prev) {
        auto* entry = static_cast<KeyedSlotEntry*>(n->payload);
        bool chained = false;
        for (const KeyedSlotEntry* e = buckets[BucketOf(entry->key, context)]; e != nullptr; e = e->nextInBucket) {
            if (e == entry && equal(entry->key, e->key, context)) {
                chained = true;
                break;
            }
        }
        // An entry not found in the bucket its key hashes to under this context is passed over,
        // before its release callback is asked.
        if (!chained) continue;
        if (release == nullptr || release(entry->itemSlot, entry->key, context)) {
            Unchain(entry, context);
            // The node is still linked in list 0 here; Insert moves or releases it.
            return n;
        }
    }
    return nullptr;
}

// Does not look for the key itself; Get and Lookup call Find first, which keeps keys unique.
KeyedSlotEntry* KeyedSlotCache::Insert(uint64_t key, void* context, bool pin) {
    if (bucketCount == 0) return nullptr;
    context = ContextOr(context);
    ListNode* node = pool.PeekFree();
    if (node == nullptr) {
        if (mayEvict != nullptr && !mayEvict(key, context)) return nullptr;
        node = Evict(context);
        if (node == nullptr) return nullptr;
    } else {
        node->Unlink();
        --pool.freeCount;
    }
    auto* entry = static_cast<KeyedSlotEntry*>(node->payload);
    entry->key = key;
    // The entry has its key but is in no bucket yet, so a Find made during the callback misses it.
    const int32_t list = create(entry->itemSlot, entry, context);
    // If the node came from an eviction, the old item is already gone although nothing replaces
    // it.
    if (list == -1) {
        pool.Release(node);
        return nullptr;
    }
    // Pinning overrides the list the callback chose, but not its refusal.
    entry->retentionList = pin ? 1 : list;
    lists[static_cast<std::size_t>(entry->retentionList)].MoveToFront(node);
    entry->nextInBucket = nullptr;
    entry->prevInBucket = nullptr;
    Chain(entry, context);
    return entry;
}

// The caller must know the key is absent: a duplicate would be chained behind the first entry,
// which Find would go on returning. The slot comes back unfilled.
uint8_t* KeyedSlotCache::InsertInto(uint64_t key, int32_t list) {
    if (bucketCount == 0) return nullptr;
    ListNode* node = pool.PeekFree();
    if (node == nullptr) return nullptr;
    --pool.freeCount;
    auto* entry = static_cast<KeyedSlotEntry*>(node->payload);
    entry->key = key;
    entry->retentionList = list;
    lists[static_cast<std::size_t>(list)].MoveToFront(node);
    Chain(entry, defaultContext);
    return entry->itemSlot;
}

int32_t KeyedSlotCache::CountInLists(uint32_t mask) const {
    int32_t count = 0;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // Mask 5 counts lists 0 and 2; bits above 2 have no effect.
        if ((mask & (1u << i)) != 0) count += lists[i].GetCount();
    }
    return count;
}

void KeyedSlotCache::ReleasePass(void* context) {
    for (int32_t b = 0; b < bucketCount; ++b) {
        for (KeyedSlotEntry* e = buckets[b]; e != nullptr;) {
            // Read before the links are cleared, or the walk would stop after one entry.
            KeyedSlotEntry* next = e->nextInBucket;
            if (release != nullptr) release(e->itemSlot, e->key, context);
            e->nextInBucket = nullptr;
            e->prevInBucket = nullptr;
            e = next;
        }
        buckets[b] = nullptr;
    }
}

// Goes by buckets, so pinned entries are released too. The buckets are emptied before the nodes
// return to the pool, leaving no chain that leads to a free entry.
void KeyedSlotCache::Flush(void* context) {
    ReleasePass(ContextOr(context));
    for (KZT_ListMng& list : lists) pool.ReleaseAll(list);
}

void KeyedSlotCache::Clear(void* context) {
    Flush(context);
    pool.freeList.Reset();  // before the nodes it holds are freed
    AlignedFree(entries);
    AlignedFree(buckets);
    AlignedFree(nodes);
    entries = nullptr;
    buckets = nullptr;
    nodes = nullptr;
    pool.nodes = nullptr;
    pool.payloadArea = nullptr;
    pool.nodeCount = 0;
    pool.freeCount = 0;
    capacity = 0;
    // With no buckets, Find and both inserts answer null until the next Init. The callbacks and
    // default context stay set, and the item area remains the caller's to free.
    bucketCount = 0;
}
