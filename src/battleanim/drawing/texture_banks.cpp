/*
 * Keeps one table of texture sets in raw aligned memory, so elements are constructed and destroyed
 * by hand around each allocation. Creating the table leaves every set empty until Allocate gives
 * it groups. Destroying it releases each set's groups before the table's own memory goes.
 */
#include "battleanim/drawing/texture_banks.h"

#include <memory>
#include <new>

#include "base/memory.h"

namespace {

BattleTextureSet* g_banks = nullptr;
int g_bankCount = 0;

}  // namespace

bool BattleTextureSet::Allocate(int n) {
    if (groups != nullptr || n <= 0) return false;
    const std::size_t bytes = sizeof(PendingTextureGroup) * static_cast<std::size_t>(n);
    void* block = AlignedAlloc16(bytes);
    if (block == nullptr) return false;
    groups = static_cast<PendingTextureGroup*>(block);
    std::uninitialized_default_construct_n(groups, n);
    RegisterAllocation(block, bytes);
    count = static_cast<uint16_t>(n);
    return true;
}

void BattleTextureSet::Release() {
    if (groups == nullptr) return;
    for (uint16_t i = 0; i < count; ++i) ReleaseTextureGroup(&groups[i]);
    std::destroy_n(groups, count);
    UnregisterAllocation(groups);
    AlignedFree(groups);
    groups = nullptr;
    count = 0;
}

void CreateTextureBanks(int n) {
    // Replaces the table even when n is 0 or less, which just leaves none. Pointers GetTextureBank
    // gave out earlier dangle after this.
    DestroyTextureBanks();
    if (n <= 0) return;
    const std::size_t bytes = sizeof(BattleTextureSet) * static_cast<std::size_t>(n);
    void* block = AlignedAlloc16(bytes);
    if (block == nullptr) return;
    g_banks = static_cast<BattleTextureSet*>(block);
    std::uninitialized_default_construct_n(g_banks, n);
    RegisterAllocation(block, bytes);
    g_bankCount = n;
}

void DestroyTextureBanks() {
    if (g_banks == nullptr) return;
    for (int i = 0; i < g_bankCount; ++i) g_banks[i].Release();
    std::destroy_n(g_banks, g_bankCount);
    UnregisterAllocation(g_banks);
    AlignedFree(g_banks);
    g_banks = nullptr;
    g_bankCount = 0;
}

// The count is 0 whenever the table is null, so the range test covers both cases.
BattleTextureSet* GetTextureBank(int n) { return n >= 0 && n < g_bankCount ? &g_banks[n] : nullptr; }

int GetTextureBankCount() { return g_bankCount; }
