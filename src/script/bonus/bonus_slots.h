// The bonus slots: one per bonus record scenario id ("300" + slot), kept in the event layer's progress bytes and saved
// with the game, remembering whether the scenario was cleared and which rewards were handed out; and the list of bonus
// scenarios announced as newly playable at a point of the story.
#pragma once
#include <cstdint>
#include <span>

inline constexpr int kBonusSlotCount = 50;
inline constexpr int kBonusAnnouncementCapacity = 8;

// Flag bits of a slot.
inline constexpr uint8_t kBonusSlotCleared = 0x01;
inline constexpr uint8_t kBonusSlotPartsGiven = 0x02;
inline constexpr uint8_t kBonusSlotRewardsGiven = 0x04;
inline constexpr uint8_t kBonusSlotTakenThisLap = 0x08;
inline constexpr uint8_t kBonusSlotAnnounced = 0x10;

// 16 bytes in the progress data: id, flags, reserved byte, 2 unused, reserved word.
struct BonusSlot {
    char id[8];
    uint8_t flags;
    uint8_t reserved8;
    uint8_t unused[2];
    int32_t reserved32;
};
static_assert(sizeof(BonusSlot) == 16);

// A new game: slot i gets id "300" + i, flag bits 0 to 4 and the reserved fields cleared.
void InitBonusSlots();
// A new lap: flag bits 1 to 4 and the reserved fields cleared; bit 0 (cleared once) kept.
void ResetBonusSlotsForNewLap();
// The first slot with that id; null when none (and for an empty id).
BonusSlot* FindBonusSlot(const char* id);
bool IsAnyBonusSlotCleared();
// Adds the money, TacP and one piece of each part kind of the zero-ended list (at most 16), then marks the slot of the
// id cleared, rewarded and taken this lap (parts given too with a non-empty list). The slot, or null without one (the
// rewards are paid all the same).
BonusSlot* GrantBonusRewards(const char* id, int32_t money, int32_t tacP, std::span<const int32_t> parts);
// Every cleared and rewarded slot whose parts were not given gets its record's clear parts and bit 1. Always false.
bool RegrantBonusSlotParts();

// Empties the announcement list, then lists (at most 8) the slots neither cleared nor announced whose record has the
// story number of that scenario's record; true when one qualified. False when the scenario has no valid record.
bool CollectAnnouncedBonusScenarios(const char* scenarioId);
// The title of the first listed entry not yet announced, marking it when `mark`; null when every entry is.
const char* TakeBonusAnnouncement(bool mark);
