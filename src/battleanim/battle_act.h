// The acts of a playback: the opening, each action of the input and the closing, with the HP and EN each
// participant shows before and after.
#pragma once
#include <array>
#include <cstdint>

struct PlaybackAction;

struct UnitValueChange {
    int32_t robotSlot = -1;  // -1 until the scene casts the unit
    int32_t hpBefore = 0;
    int32_t hpAfter = 0;
    int32_t enBefore = 0;
    int32_t enAfter = 0;
    const void* record = nullptr;  // the participant's BattleActorEntry, or its BattleTargetResult for a target
};

struct BtlAct {
    const PlaybackAction* action = nullptr;
    int32_t side = 0;
    int32_t kind = 0;  // 0 opening, 1 action, 2 closing
    std::array<UnitValueChange, 3> actors{};
    int32_t leaderIndex = 0;
    int32_t actorCount = 0;
    std::array<UnitValueChange, 2> targets{};
    int32_t targetCount = 0;
    std::array<UnitValueChange, 2> secondaryTargets{};
    int32_t secondaryTargetCount = 0;
    int32_t sceneCount = 0;
};

inline constexpr uint32_t kBattleActs = 7;

struct BtlActList {
    std::array<BtlAct, kBattleActs> acts{};
    uint32_t count = 0;
    uint32_t currentIndex = 0;
    BtlAct* current = nullptr;

    // Empties the list; the entries keep what they held until they are pushed again.
    void Clear() {
        count = 0;
        currentIndex = 0;
        current = nullptr;
    }
    // The next entry, for the caller to fill; on a full list the last entry again (the count stays 7).
    BtlAct& Push() {
        if (count < kBattleActs) return acts[count++];
        return acts[kBattleActs - 1];
    }
};
