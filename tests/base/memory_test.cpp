// Aligned heap blocks and the allocation registry.
#include "base/memory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Pages that note which of them are written: a private mapping whose pages are made read-only once the test has
// filled them; the first write to one faults, and the handler notes the page and opens it for writing, so that the
// write goes on. What the page's backing or the kernel's accounting do plays no part. An inaccessible page on either
// side keeps the kernel from merging the mapping with a neighbouring one.
class WriteTrackedPages {
public:
    static constexpr std::size_t kPage = 4096;
    static constexpr std::size_t kMaxPages = 64;

    explicit WriteTrackedPages(std::size_t pages) : pages_(pages) {
        if (pages > kMaxPages) return;
        void* at = mmap(nullptr, (pages + 2) * kPage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED) return;
        guarded_ = static_cast<unsigned char*>(at);
        if (mprotect(guarded_ + kPage, pages * kPage, PROT_READ | PROT_WRITE) == 0) bytes_ = guarded_ + kPage;
    }
    ~WriteTrackedPages() {
        StopTracking();
        if (guarded_ != nullptr) munmap(guarded_, (pages_ + 2) * kPage);
    }
    WriteTrackedPages(const WriteTrackedPages&) = delete;
    WriteTrackedPages& operator=(const WriteTrackedPages&) = delete;

    unsigned char* Bytes() const { return bytes_; }

    // Every page read-only, none noted; false when the pages or the handler could not be had.
    bool StartTracking() {
        if (bytes_ == nullptr || mprotect(bytes_, pages_ * kPage, PROT_READ) != 0) return false;
        written_.fill(false);
        tracked_ = this;
        struct sigaction action {};
        action.sa_sigaction = &OnFault;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGSEGV, &action, &previous_) == 0;
    }
    void StopTracking() {
        if (tracked_ != this) return;
        sigaction(SIGSEGV, &previous_, nullptr);
        tracked_ = nullptr;
        if (bytes_ != nullptr) mprotect(bytes_, pages_ * kPage, PROT_READ | PROT_WRITE);
    }
    // The pages written since StartTracking, in order.
    std::vector<std::size_t> Written() const {
        std::vector<std::size_t> pages;
        for (std::size_t page = 0; page < pages_; ++page) {
            if (written_[page]) pages.push_back(page);
        }
        return pages;
    }

private:
    static void OnFault(int, siginfo_t* info, void*) {
        WriteTrackedPages* self = tracked_;
        const auto* at = static_cast<unsigned char*>(info->si_addr);
        if (self != nullptr && at >= self->bytes_ && at < self->bytes_ + self->pages_ * kPage) {
            const auto page = static_cast<std::size_t>(at - self->bytes_) / kPage;
            self->written_[page] = true;
            mprotect(self->bytes_ + page * kPage, kPage, PROT_READ | PROT_WRITE);
            return;
        }
        // A fault of anything else goes, once the handler returns, to the handler that was there before.
        if (self != nullptr) {
            sigaction(SIGSEGV, &self->previous_, nullptr);
        } else {
            std::signal(SIGSEGV, SIG_DFL);
        }
    }

    static inline WriteTrackedPages* tracked_ = nullptr;
    std::size_t pages_;
    unsigned char* guarded_ = nullptr;
    unsigned char* bytes_ = nullptr;
    std::array<bool, kMaxPages> written_{};
    struct sigaction previous_ {};
};

TEST(SparingPagesTest, ZeroingWritesOnlyThePagesThatHoldData) {
    ASSERT_EQ(sysconf(_SC_PAGESIZE), 4096);
    constexpr std::size_t kPage = WriteTrackedPages::kPage;
    WriteTrackedPages pages(16);
    ASSERT_NE(pages.Bytes(), nullptr);
    unsigned char* bytes = pages.Bytes();
    bytes[0] = 9;                    // before the range: kept
    bytes[3 * kPage + 100] = 1;
    bytes[10 * kPage - 1] = 2;       // the last byte of a page
    bytes[16 * kPage - 1] = 7;       // past the range: kept
    ASSERT_TRUE(pages.StartTracking());
    ZeroSparingPages(bytes + 1, 16 * kPage - 2);  // bounds inside the first and the last page
    const std::vector<std::size_t> written = pages.Written();
    pages.StopTracking();
    // Pages 0 and 15 hold data only outside the range: their pieces inside it are all zero already.
    EXPECT_EQ(written, (std::vector<std::size_t>{3, 9}));
    EXPECT_EQ(bytes[0], 9);
    EXPECT_EQ(bytes[16 * kPage - 1], 7);
    for (std::size_t i = 1; i + 1 < 16 * kPage; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST(SparingPagesTest, CopyingWritesOnlyThePagesThatGetOrHoldData) {
    constexpr std::size_t kPage = WriteTrackedPages::kPage;
    WriteTrackedPages pages(16);
    ASSERT_NE(pages.Bytes(), nullptr);
    unsigned char* to = pages.Bytes();
    to[5 * kPage + 7] = 3;  // held, while the source brings zeros there
    std::vector<unsigned char> from(16 * kPage - 10, 0);
    from[2 * kPage] = 4;
    from[12 * kPage + 4000] = 5;
    from.back() = 6;
    ASSERT_TRUE(pages.StartTracking());
    CopySparingPages(to + 10, from.data(), from.size());  // a piece of page 0 first, then whole pages
    const std::vector<std::size_t> written = pages.Written();
    pages.StopTracking();
    // Pages 2 and 12 (the data shifted by 10 bytes stays inside them), 5 (cleared) and 15 (the last byte).
    EXPECT_EQ(written, (std::vector<std::size_t>{2, 5, 12, 15}));
    EXPECT_EQ(std::memcmp(to + 10, from.data(), from.size()), 0);
    std::vector<unsigned char> again(from.size(), 0);
    CopySparingPages(again.data(), to + 10, again.size());
    EXPECT_EQ(again, from);
}

}  // namespace
