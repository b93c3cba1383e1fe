/*
 * Finds the lines and parameters of a text by its key across a linked list of text blocks. Blocks
 * are checked and listed by Attach or Append; BuildIndex then walks them in order and fills a
 * bucket table whose chained records point back into the blocks. Key lookups go through that table
 * and find nothing until it is built, while access by position walks the list and needs no index.
 * Every taken block belongs to the dictionary until Clear or Attach lets go of it.
 */
#include "base/sys_text_dictionary.h"

#include "base/memory.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// One pass over a key: the byte sum that picks the bucket, and a check value (FNV-1a) that a chain walk compares
// before the texts, since keys of one bucket share their byte sum and often a long prefix.
struct KeyDigest {
    uint32_t sum = 0;
    uint32_t check = 2166136261u;
};

KeyDigest DigestKey(const char* key) {
    KeyDigest digest;
    for (const char* p = key; *p != '\0'; ++p) {
        // Bytes are added as unsigned values, so 0xE9 adds 233; the index and the lookups share
        // this digest and therefore agree on the bucket.
        const auto byte = static_cast<uint8_t>(*p);
        digest.sum += byte;
        digest.check = (digest.check ^ byte) * 16777619u;
    }
    return digest;
}

}  // namespace

uint32_t SysTextKeyBucket(const char* key, uint32_t bucketCount) { return DigestKey(key).sum % bucketCount; }

const char* SysTextRef::GetLine(int32_t n) const {
    // As unsigned, a line number of -1 becomes 4294967295 and fails the same test as one that is
    // too high.
    if (entry == nullptr || static_cast<uint32_t>(n) >= TextEntryLineCount(entry)) return nullptr;
    return block->layout.String(TextEntryFirstLine(entry) + static_cast<uint32_t>(n));
}

int32_t SysTextRef::GetParam01(int32_t i) const {
    if (entry == nullptr) return 0;
    return TextEntryParam(entry, i == 1 ? 1 : 0);
}

int32_t GetSysTextParam(const SysTextRef& ref, int32_t i) {
    if (ref.entry == nullptr || i < 0 || i > 3) return 0;
    return TextEntryParam(ref.entry, i);
}

// Blocks still listed are freed with the dictionary, so a caller that wants to keep them must call
// Clear(false) first.
SysTextDictionary::~SysTextDictionary() { Clear(true); }

void SysTextDictionary::DropIndex() {
    AlignedFree(index_);
    AlignedFree(buckets_);
    index_ = nullptr;
    buckets_ = nullptr;
    bucketCount_ = 0;
}

// Sets `refused` both for a block that fails its layout check and for a node that cannot be
// allocated. In neither case is the block freed, so it stays with the caller.
SysTextBlockNode* SysTextDictionary::NewBlockNode(uint8_t* block, uint32_t size, bool& refused) {
    TextBlockLayout layout;
    refused = !ReadTextBlockLayout({block, size}, layout);
    if (refused) return nullptr;
    auto* node = new (std::nothrow) SysTextBlockNode{block, layout, nullptr};
    refused = node == nullptr;
    return node;
}

// Only the nodes of the earlier blocks are deleted here; whoever still needs to free those blocks
// must hold their pointers. The new block is not indexed, so BuildIndex has to follow before keys
// can be found.
int32_t SysTextDictionary::Attach(uint8_t* block, uint32_t size) {
    DropIndex();
    while (blocks_ != nullptr) {
        SysTextBlockNode* next = blocks_->next;
        delete blocks_;
        blocks_ = next;
    }
    totalCount_ = 0;
    if (block == nullptr) return 0;
    bool refused = false;
    // A refused block comes back as a null node, which leaves the list empty and the count at 0.
    blocks_ = NewBlockNode(block, size, refused);
    if (refused) return -1;
    totalCount_ = static_cast<int32_t>(blocks_->layout.entryCount);
    return totalCount_;
}

int32_t SysTextDictionary::Append(uint8_t* block, uint32_t size, bool rebuild, uint32_t bucketCount) {
    if (block == nullptr) return -1;
    bool refused = false;
    SysTextBlockNode* node = NewBlockNode(block, size, refused);
    if (refused) return -1;
    // Walking the address of each link instead of the nodes lets an empty list and a filled one be
    // extended by the same assignment.
    SysTextBlockNode** link = &blocks_;
    while (*link != nullptr) link = &(*link)->next;
    *link = node;
    totalCount_ += static_cast<int32_t>(node->layout.entryCount);
    // Without a rebuild an existing index stays in use: the new entries count in the total and are
    // reachable by position, but not yet by key.
    if (rebuild) BuildIndex(bucketCount);
    return totalCount_;
}

int32_t SysTextDictionary::BuildIndex(uint32_t minimumBuckets) {
    if (blocks_ == nullptr || totalCount_ <= 0) return 0;
    DropIndex();
    const auto total = static_cast<uint32_t>(totalCount_);
    // At least one bucket per entry keeps chains short and the modulus above zero: a minimum of 16
    // with 100 entries gives 100 buckets.
    const uint32_t bucketCount = std::max(minimumBuckets, total);
    index_ = static_cast<SysTextIndexRecord*>(AlignedAlloc16(sizeof(SysTextIndexRecord) * std::size_t{total}));
    buckets_ =
        static_cast<SysTextIndexRecord**>(AlignedAlloc16(sizeof(SysTextIndexRecord*) * std::size_t{bucketCount}));
    if (index_ == nullptr || buckets_ == nullptr) {
        // Either allocation may have succeeded alone; dropping both leaves no half-built index for
        // lookups to use.
        DropIndex();
        return 0;
    }
    // Each chain ends at a null pointer, so the buckets must be zero before the first record is
    // linked.
    std::memset(static_cast<void*>(buckets_), 0, sizeof(SysTextIndexRecord*) * std::size_t{bucketCount});
    bucketCount_ = bucketCount;

    // Counts the records handed out from the array. A repeated key takes none, so the count cannot
    // pass the total the array was sized for.
    uint32_t used = 0;
    int32_t longest = 0;
    for (SysTextBlockNode* node = blocks_; node != nullptr; node = node->next) {
        const TextBlockLayout& layout = node->layout;
        for (uint32_t i = 0; i < layout.entryCount; ++i) {
            const uint8_t* entry = layout.EntryAt(i);
            const char* key = layout.String(TextEntryKey(entry));
            const KeyDigest digest = DigestKey(key);
            SysTextIndexRecord** link = &buckets_[digest.sum % bucketCount];
            // Holds the position reached in the chain, starting at 1: a record added behind two
            // others ends the loop with 3.
            int32_t length = 1;
            bool replaced = false;
            for (; *link != nullptr; link = &(*link)->next, ++length) {
                // On a repeated key the record is redirected to the later entry but keeps its
                // place and its `next`, so the rest of the chain survives. A key in the first and
                // third block thus resolves to the third.
                if ((*link)->check == digest.check && std::strcmp((*link)->key, key) == 0) {
                    (*link)->key = key;
                    (*link)->block = node;
                    (*link)->entry = entry;
                    replaced = true;
                    break;
                }
            }
            if (!replaced) *link = new (&index_[used++]) SysTextIndexRecord{key, node, entry, nullptr, digest.check};
            longest = std::max(longest, length);
        }
    }
    return longest;
}

void SysTextDictionary::Clear(bool freeBlocks) {
    DropIndex();
    while (blocks_ != nullptr) {
        SysTextBlockNode* next = blocks_->next;
        // The block pointer is stored in the node, so the block has to be freed before the node is
        // deleted.
        if (freeBlocks) AlignedFree(blocks_->block);
        delete blocks_;
        blocks_ = next;
    }
    totalCount_ = 0;
}

const SysTextIndexRecord* SysTextDictionary::FindRecord(const char* key) const {
    // The bucket count is 0 whenever there are no buckets, so this test also keeps the modulo
    // below from dividing by zero.
    if (key == nullptr || buckets_ == nullptr) return nullptr;
    const KeyDigest digest = DigestKey(key);
    for (const SysTextIndexRecord* r = buckets_[digest.sum % bucketCount_]; r != nullptr; r = r->next) {
        if (r->check == digest.check && std::strcmp(r->key, key) == 0) return r;
    }
    return nullptr;
}

bool SysTextDictionary::Find(const char* key, SysTextRef& ref) const {
    const SysTextIndexRecord* r = FindRecord(key);
    ref = r == nullptr ? SysTextRef{} : SysTextRef{r->block, r->entry};
    return r != nullptr;
}

const char* SysTextDictionary::GetLine(const char* key, int32_t n) const {
    SysTextRef ref;
    // The result can be ignored because a miss leaves an empty ref, whose line is null.
    Find(key, ref);
    return ref.GetLine(n);
}

int32_t SysTextDictionary::GetLineCount(const char* key) const {
    SysTextRef ref;
    Find(key, ref);
    return ref.GetLineCount();
}

bool SysTextDictionary::GetRefAt(int32_t i, SysTextRef& ref) const {
    ref = SysTextRef{};
    if (i < 0 || i >= totalCount_) return false;
    // Each block passed takes its entry count off the position: with blocks of 3 and 5 entries,
    // position 4 becomes entry 1 of the second. Repeated keys are still separate entries here.
    auto remaining = static_cast<uint32_t>(i);
    for (const SysTextBlockNode* node = blocks_; node != nullptr; node = node->next) {
        if (remaining < node->layout.entryCount) {
            ref = SysTextRef{node, node->layout.EntryAt(remaining)};
            return true;
        }
        remaining -= node->layout.entryCount;
    }
    return false;
}
