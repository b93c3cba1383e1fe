// The name-keyed table of the layout data: entries chained in buckets chosen by the sum of the name's bytes taken
// as signed 8-bit values. The owner builds it with StringHashBucket, the same rule Find uses.
#pragma once
#include <cstdint>

struct StringHashEntry {
    const char* name = nullptr;  // zero-terminated
    void* ownerData0 = nullptr;
    void* ownerData1 = nullptr;
    StringHashEntry* nextInBucket = nullptr;
};

// The bucket of a name: its bytes summed as signed values, taken as unsigned, modulo the bucket count.
uint32_t StringHashBucket(const char* name, uint32_t bucketCount);

struct StringHashTable {
    StringHashEntry* entries = nullptr;
    int32_t entryCount = 0;
    StringHashEntry** buckets = nullptr;
    uint32_t bucketCount = 0;

    // The entry whose name equals `name` byte for byte; null when there is none (or for a null name).
    const StringHashEntry* Find(const char* name) const;
};
