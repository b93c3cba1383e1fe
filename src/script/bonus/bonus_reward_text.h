// The reward lines of the bonus scenario selection's messages: the scenario's title, the heading, one line per kind
// of reward (money, TacP, parts) or the no-reward line, then the message's own text.
#pragma once
#include "data/providers/bonus_records.h"
#include "script/bonus/bonus_select_items.h"

#include <cstddef>
#include <cstdint>
#include <span>

struct BonusRewardAmounts {
    int32_t money = 0;
    int32_t tacP = 0;
    std::span<const int32_t> parts;  // part kinds; empty: no parts line
};

// The clear rewards (money, TacP, the clear parts of the record's parts count) and the repeat rewards (money and
// TacP, no parts) of a record.
BonusRewardAmounts ClearRewardsOf(const BonusScenarioRecord& record);
BonusRewardAmounts RepeatRewardsOf(const BonusScenarioRecord& record);

// Appends the reward text and `tail` (may be null) to the terminated text in `buffer`, cut to `size`. The label
// separators follow the language index (0..4).
void BuildBonusRewardText(char* buffer, std::size_t size, const BonusScenarioRecord& record,
                          const BonusRewardAmounts& rewards, const char* tail, int32_t languageIndex);

// Posts the message of the item's state code as a system message with value 0: the failed and locked notices
// (kind 3), the reward text and question of the playable codes (kind 1), an error text (kind 4) for any other code.
void ShowBonusItemMessage(const BonusListItem& item, int32_t languageIndex);
