// Playing a bonus record scenario: started on top of a stage backup that carries the rewards to pay (an 80-byte reward
// block in the backup's extra data), entered through soft reset 7 and left through soft reset 8, which restores the
// backup, pays the rewards into the restored progress and marks the scenario's bonus slot.
#pragma once
#include <cstdint>

struct BonusScenarioRecord;

inline constexpr uint32_t kEnterBonusRecordReason = 7;
inline constexpr uint32_t kLeaveBonusRecordReason = 8;

// The reward block: id, money, TacP and up to 16 part kinds (zero-ended when fewer).
struct BonusRewardBlock {
    char id[8];
    int32_t money;
    int32_t tacP;
    int32_t parts[16];
};
static_assert(sizeof(BonusRewardBlock) == 80);

// False for a missing record or one without a bonus slot. Otherwise the reward block (repeat money and TacP without
// parts once the slot is cleared, else the clear rewards) goes into a new stage backup, the record is held for the
// entry, and soft reset 7 is requested.
bool StartBonusRecordScenario(const BonusScenarioRecord* record);
// Soft reset 7: the held record's id as current and next scenario, the backup's flag set 13 copied, game flag 33
// cleared, a pending content scan finished, the event manager set up for the id (reset mode 1), main state 50.
void EnterBonusRecordScenario();
// Soft reset 8: the backup restored with its reward block, the rewards paid, the slot of the block's id marked
// cleared, rewarded and taken this lap (and parts given when the block lists any), main state 62.
void LeaveBonusRecordScenario();
// The id of the held record ("" when none).
const char* GetHeldBonusRecordId();
