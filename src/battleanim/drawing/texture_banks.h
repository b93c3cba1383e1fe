// The texture sets battle sprites take their textures from: a table of sets created when a playback starts and
// destroyed when it ends, each set an array of texture groups that the archive loaders fill. A sprite names its
// texture by (set, group index, texture index).
#pragma once
#include <cstdint>

#include "draw2d/texture_group.h"

inline constexpr int kBattleTextureSets = 13;
inline constexpr int kDemoTextureSet = 12;

struct BattleTextureSet {
    PendingTextureGroup* groups = nullptr;
    uint16_t count = 0;

    // Gives an empty set n groups (registered) and returns true; false, changing nothing, when it has its groups.
    bool Allocate(int n);
    // Releases every group's textures, frees and unregisters the array; nothing on an empty set.
    void Release();
};

// The table of n empty sets (registered); an existing table is destroyed first.
void CreateTextureBanks(int n);
// Releases every set and the table; nothing without a table.
void DestroyTextureBanks();
// Set n, or null without a table or past its count.
BattleTextureSet* GetTextureBank(int n);
int GetTextureBankCount();
