// Aligned heap blocks and the allocation registry.
#include "base/memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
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

}  // namespace
