// Aligned heap blocks and the allocation registry.
#include "base/memory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

class AllocationRegistryTest : public testing::Test {
protected:
    void SetUp() override { InitAllocationRegistry(); }
    void TearDown() override { FreeAllRegisteredAllocations(); }
};

TEST_F(AllocationRegistryTest, BlocksAreSixteenByteAligned) {
    for (std::size_t size : {1u, 3u, 17u, 4096u}) {
        void* block = AlignedAlloc16(size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        AlignedFree(block);
        auto* array = new char[size];
        EXPECT_EQ(reinterpret_cast<uintptr_t>(array) % 16, 0u);
        delete[] array;
    }
}

TEST_F(AllocationRegistryTest, RegisterTwiceUnregisterFreesOnlyTheFirstEntry) {
    void* block = AlignedAlloc16(64);
    EXPECT_EQ(RegisterAllocation(block, 64), block);
    EXPECT_EQ(RegisterAllocation(block, 64), block);
    EXPECT_EQ(CountRegisteredAllocations(), 2);
    UnregisterAllocation(block);
    EXPECT_EQ(CountRegisteredAllocations(), 1);
    UnregisterAllocation(reinterpret_cast<void*>(0x1234));  // unknown: ignored
    EXPECT_EQ(CountRegisteredAllocations(), 1);
    UnregisterAllocation(block);
    EXPECT_EQ(CountRegisteredAllocations(), 0);
    AlignedFree(block);
}

TEST_F(AllocationRegistryTest, FullRegistryLeavesTheBlockUntrackedButUsable) {
    std::vector<void*> blocks;
    for (int i = 0; i < kAllocationRegistrySize; ++i) blocks.push_back(RegisterAllocation(AlignedAlloc16(16), 16));
    EXPECT_EQ(CountRegisteredAllocations(), kAllocationRegistrySize);
    void* extra = AlignedAlloc16(16);
    EXPECT_EQ(RegisterAllocation(extra, 16), extra);
    EXPECT_EQ(CountRegisteredAllocations(), kAllocationRegistrySize);
    // Freeing one entry makes room again, in that entry.
    UnregisterAllocation(blocks[100]);
    AlignedFree(blocks[100]);
    RegisterAllocation(extra, 16);
    EXPECT_EQ(CountRegisteredAllocations(), kAllocationRegistrySize);
    FreeAllRegisteredAllocations();  // releases every tracked block, `extra` among them
    EXPECT_EQ(CountRegisteredAllocations(), 0);
}

TEST_F(AllocationRegistryTest, ReleaseAllClearsTheRequest) {
    RequestReleaseAll();
    EXPECT_EQ(IsReleaseAllRequested(), 1);
    FreeAllRegisteredAllocations();  // empty registry: only the flag changes
    EXPECT_EQ(IsReleaseAllRequested(), 0);

    RegisterAllocation(AlignedAlloc16(256), 256);
    RegisterAllocation(AlignedAlloc16(512), 512);
    RequestReleaseAll();
    FreeAllRegisteredAllocations();
    EXPECT_EQ(CountRegisteredAllocations(), 0);
    EXPECT_EQ(IsReleaseAllRequested(), 0);
}

// A fresh private mapping of `pages` pages (none backed until written) and the kilobytes of it that are backed. An
// inaccessible page on either side keeps the kernel from merging it with a neighbouring mapping.
class FreshPages {
public:
    explicit FreshPages(std::size_t pages) : size_(pages * kPage) {
        void* at = mmap(nullptr, size_ + 2 * kPage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED) return;
        guarded_ = static_cast<unsigned char*>(at);
        if (mprotect(guarded_ + kPage, size_, PROT_READ | PROT_WRITE) == 0) bytes_ = guarded_ + kPage;
    }
    ~FreshPages() {
        if (guarded_ != nullptr) munmap(guarded_, size_ + 2 * kPage);
    }
    FreshPages(const FreshPages&) = delete;
    FreshPages& operator=(const FreshPages&) = delete;
    unsigned char* Bytes() const { return bytes_; }
    // The mapping's "Rss:" line in /proc/self/smaps (a page only read shows the shared zero page, which is not
    // counted); -1 when the mapping is not found.
    long BackedKb() const {
        char start[32];
        std::snprintf(start, sizeof start, "%lx-", reinterpret_cast<unsigned long>(bytes_));
        std::ifstream smaps("/proc/self/smaps");
        bool inMapping = false;
        for (std::string line; std::getline(smaps, line);) {
            if (line.rfind(start, 0) == 0) inMapping = true;
            if (inMapping && line.rfind("Rss:", 0) == 0) return std::stol(line.substr(4));
        }
        return -1;
    }
    static constexpr std::size_t kPage = 4096;

private:
    std::size_t size_;
    unsigned char* guarded_ = nullptr;
    unsigned char* bytes_ = nullptr;
};

TEST(SparingPagesTest, ZeroingWritesOnlyThePagesThatHoldData) {
    ASSERT_EQ(sysconf(_SC_PAGESIZE), 4096);
    FreshPages fresh(16);
    ASSERT_NE(fresh.Bytes(), nullptr);
    unsigned char* bytes = fresh.Bytes();
    bytes[0] = 9;                          // before the range: kept
    bytes[3 * FreshPages::kPage + 100] = 1;
    bytes[10 * FreshPages::kPage - 1] = 2;  // the last byte of a page
    bytes[16 * FreshPages::kPage - 1] = 7;  // past the range: kept
    ASSERT_EQ(fresh.BackedKb(), 16);
    ZeroSparingPages(bytes + 1, 16 * FreshPages::kPage - 2);  // bounds inside the first and the last page
    EXPECT_EQ(bytes[0], 9);
    EXPECT_EQ(bytes[16 * FreshPages::kPage - 1], 7);
    for (std::size_t i = 1; i + 1 < 16 * FreshPages::kPage; ++i) ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(fresh.BackedKb(), 16) << "a page that was all zero was written";
}

TEST(SparingPagesTest, CopyingWritesOnlyThePagesThatGetOrHoldData) {
    FreshPages fresh(16);
    ASSERT_NE(fresh.Bytes(), nullptr);
    unsigned char* to = fresh.Bytes();
    to[5 * FreshPages::kPage + 7] = 3;  // held, while the source brings zeros there
    std::vector<unsigned char> from(16 * FreshPages::kPage - 10, 0);
    from[2 * FreshPages::kPage] = 4;
    from[12 * FreshPages::kPage + 4000] = 5;
    from.back() = 6;
    CopySparingPages(to + 10, from.data(), from.size());  // a piece of page 0 first, then whole pages
    EXPECT_EQ(std::memcmp(to + 10, from.data(), from.size()), 0);
    // Pages 2 and 12 (the data shifted by 10 bytes stays inside them), 5 (cleared) and 15 (the last byte).
    EXPECT_EQ(fresh.BackedKb(), 16);
    std::vector<unsigned char> again(from.size(), 0);
    CopySparingPages(again.data(), to + 10, again.size());
    EXPECT_EQ(again, from);
}

}  // namespace
