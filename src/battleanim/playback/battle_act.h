// The acts of a playback: the opening, each action of the input and the closing, with the HP and EN each
// participant shows before and after.
#pragma once
#include <array>
#include <cstdint>

struct BattleActorEntry;
struct BattleTargetResult;
struct PlaybackAction;

// A unit's HP and EN as the acts carry them from one act to the next.
struct RunningValues {
    int32_t hp = 0;
    int32_t en = 0;
};

struct UnitValueChange {
    int32_t robotSlot = -1;  // -1 until the scene casts the unit
    int32_t hpBefore = 0;
    int32_t hpAfter = 0;
    int32_t enBefore = 0;
    int32_t enAfter = 0;
    // The participant's BattleActorEntry, a target's BattleTargetResult, a secondary target's BattleUnitEntry.
    const void* record = nullptr;

    // An acting participant: HP unchanged (at least 0); EN less the entry's cost, at least 0, carried on.
    void ApplyCost(const BattleActorEntry& actor, RunningValues& running);
    // A target: HP less the result's damage, kept within 0..max HP; EN less the result's EN loss, at least 0; both
    // carried on.
    void ApplyDamage(const BattleTargetResult& result, int32_t maxHp, RunningValues& running);
    // A target or unit the act shows without a change.
    void Keep(RunningValues running);
    // How a target shows its hit: 0 destroyed; below a quarter of its max HP 1, below three quarters 2, unless the
    // damage was at most 50; 3 otherwise.
    static int32_t ClassifyHit(int32_t hpAfter, int32_t maxHp, int32_t damage);
};

// The EN a result takes from its target.
int32_t TargetEnLoss(const BattleTargetResult& result);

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

// The act's leading actor entry; null for an act without an action or actors.
const BattleActorEntry* ActLeader(const BtlAct& act);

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
    // Makes the next act current: the first on the first call; the last act stays current at the end.
    void Advance() {
        if (count == 0) return;
        if (current == nullptr) currentIndex = 0;
        else if (currentIndex + 1 < count) ++currentIndex;
        current = &acts[currentIndex];
    }
    // The act after the current one is the closing act.
    bool NextIsClosing() const { return currentIndex + 1 < count && acts[currentIndex + 1].kind == 2; }
    // The next entry, for the caller to fill; on a full list the last entry again (the count stays 7).
    BtlAct& Push() {
        if (count < kBattleActs) return acts[count++];
        return acts[kBattleActs - 1];
    }
};
