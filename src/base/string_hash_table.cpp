/*
 * Looks names up in a chained table that its owner has built: the byte sum picks a bucket, then
 * the names along that chain are compared.
 */
#include "base/string_hash_table.h"

#include <cstring>

uint32_t StringHashBucket(const char* name, uint32_t bucketCount) {
    uint32_t sum = 0;
    for (const char* p = name; *p != '\0'; ++p) {
        // The step through int8_t fixes the sign whatever the platform's char is: byte 0xE9 adds
        // -23, wrapping in the unsigned sum.
        sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*p)));
    }
    return sum % bucketCount;
}

const StringHashEntry* StringHashTable::Find(const char* name) const {
    if (name == nullptr || buckets == nullptr || bucketCount == 0) return nullptr;
    const StringHashEntry* e = buckets[StringHashBucket(name, bucketCount)];
    // A nameless entry at the head counts as an empty bucket; further down the chain it is just
    // skipped.
    if (e == nullptr || e->name == nullptr) return nullptr;
    for (; e != nullptr; e = e->nextInBucket) {
        if (e->name != nullptr && std::strcmp(e->name, name) == 0) return e;
    }
    return nullptr;
}
