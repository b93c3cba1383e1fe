// A dictionary of text blocks (text_block.h): text key to lines and four parameters. Blocks are attached or
// appended, then indexed once; a key present in several entries resolves to the last one attached. Lookups are one
// pass over the key (its byte sum picks the bucket) and a chain walk that compares a second hash before the text,
// and allocate nothing. Strings point into the blocks, so nothing found stays valid across a clear or a new attach.
#pragma once
#include "base/text_block.h"

#include <cstdint>

struct SysTextBlockNode {
    uint8_t* block = nullptr;
    TextBlockLayout layout;
    SysTextBlockNode* next = nullptr;
};

// One entry of a dictionary; both null when empty.
struct SysTextRef {
    const SysTextBlockNode* block = nullptr;
    const uint8_t* entry = nullptr;

    // Line n, or null when n (taken as unsigned) is not below the line count or the ref is empty.
    const char* GetLine(int32_t n) const;
    int32_t GetLineCount() const { return entry == nullptr ? 0 : static_cast<int32_t>(TextEntryLineCount(entry)); }
    // Parameter 1 for i = 1, parameter 0 for any other i; 0 for an empty ref.
    int32_t GetParam01(int32_t i) const;
};

// Parameter i (0..3) of the entry; 0 for other i and for an empty ref.
int32_t GetSysTextParam(const SysTextRef& ref, int32_t i);

struct SysTextIndexRecord {
    const char* key = nullptr;
    SysTextBlockNode* block = nullptr;
    const uint8_t* entry = nullptr;
    SysTextIndexRecord* next = nullptr;
    uint32_t check = 0;  // a second hash of the key, compared before the text
};

class SysTextDictionary {
public:
    SysTextDictionary() = default;
    SysTextDictionary(const SysTextDictionary&) = delete;
    SysTextDictionary& operator=(const SysTextDictionary&) = delete;
    // Frees the index and the blocks.
    ~SysTextDictionary();

    // Forgets every block (without freeing it) and the index, then takes `block` (size bytes, from AlignedAlloc16)
    // as the only one. Returns its entry count: 0 for a null block, -1 when the block fails its checks (it is then
    // not taken, the caller still owns it, and the dictionary stays empty).
    int32_t Attach(uint8_t* block, uint32_t size);
    // Adds a block after the others (and indexes again with at least `bucketCount` buckets when asked). Returns the
    // total entry count, or -1 when the block is null or fails its checks (not taken; the dictionary unchanged).
    int32_t Append(uint8_t* block, uint32_t size, bool rebuild, uint32_t bucketCount);
    // Indexes every entry, with at least `minimumBuckets` buckets and at least one per entry. Returns the longest
    // bucket chain.
    int32_t BuildIndex(uint32_t minimumBuckets);
    // Drops the index and every block, freeing the blocks when asked.
    void Clear(bool freeBlocks);

    const SysTextIndexRecord* FindRecord(const char* key) const;
    // Fills the ref; false and an empty ref when the key is absent.
    bool Find(const char* key, SysTextRef& ref) const;
    const char* GetLine(const char* key, int32_t n) const;
    int32_t GetLineCount(const char* key) const;
    // The i-th entry in attach order across the blocks; false and an empty ref past the end.
    bool GetRefAt(int32_t i, SysTextRef& ref) const;

    int32_t TotalCount() const { return totalCount_; }
    uint32_t BucketCount() const { return bucketCount_; }

private:
    void DropIndex();
    SysTextBlockNode* NewBlockNode(uint8_t* block, uint32_t size, bool& refused);

    SysTextBlockNode* blocks_ = nullptr;
    int32_t totalCount_ = 0;
    SysTextIndexRecord* index_ = nullptr;
    SysTextIndexRecord** buckets_ = nullptr;
    uint32_t bucketCount_ = 0;
};

// The bucket of a key: its bytes summed as unsigned values, modulo the bucket count.
uint32_t SysTextKeyBucket(const char* key, uint32_t bucketCount);
