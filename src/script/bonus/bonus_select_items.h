// The items of the bonus scenario selection: one per record of the record table, with what the screen knows of it
// (its stage package present or failed, cleared, rewards taken), and from that its state code, mark, condition label
// and texts. At most 100 items are listed.
#pragma once
#include "data/providers/bonus_records.h"

#include <cstdint>
#include <vector>

// State codes of a listed item.
inline constexpr int32_t kBonusItemFailed = 3;          // the package failed to load
inline constexpr int32_t kBonusItemLocked = 4;          // locked by the story number
inline constexpr int32_t kBonusItemPlayable = 5;        // not cleared
inline constexpr int32_t kBonusItemReplay = 6;          // cleared, first lap
inline constexpr int32_t kBonusItemRewardsToTake = 7;   // cleared, later lap, rewards not taken
inline constexpr int32_t kBonusItemRewardsTaken = 8;    // cleared, later lap, rewards taken
inline constexpr int32_t kBonusItemPackOfScenarios = 9;  // never listed

inline constexpr int32_t kBonusListMaxItems = 100;

struct BonusListItem {
    int32_t listed = 0;
    int32_t present = 0;  // the record's stage package is loaded
    int32_t known = 0;    // loaded or failed to load
    int32_t cleared = 0;
    int32_t taken = 0;
    int32_t stateCode = 0;
    int32_t mark = 0;       // 0 none, 2 not cleared, 3 rewards to take, 4 taken
    int32_t labelKind = 0;  // 1 locked by the story number, 2 otherwise
    char title[64] = {};
    char description[512] = {};
    char label[32] = {};
    const BonusScenarioRecord* record = nullptr;
    char packageCode[48] = {};
};

struct BonusItemList {
    std::vector<BonusListItem> items;
    std::vector<BonusListItem*> listed;  // at most kBonusListMaxItems
};

// The list, made on first use from the record table (one item per record, in table order) with its states
// refreshed.
BonusItemList& GetBonusItemList();
// Forgets the list (the records reloaded, a soft reset).
void ReleaseBonusItemList();
// cleared and taken of every item with a record from its bonus slot (both 0 without a slot): taken is, in a later
// lap, slot bit 3 or an item without clear money, clear TacP and parts; in the first lap slot bit 1.
void ReadBonusItemSlots(BonusItemList& list);
// State code, mark, label kind, title, description and label of every item; the listed items collected anew.
void RefreshBonusItemStates(BonusItemList& list);
