// Notices shown one after another in general dialog window 0: the battle result with the parts taken, level-ups
// and ace bonuses after a battle, and the parts bonus, reward parts, skill programs and report pages after a
// stage. Each notice is closed by the player; the owner steps the sequence once a frame until it reports the end.
#pragma once
#include <cstdint>

struct BattleRewardRecord;
struct StageClearRecord;

inline constexpr int kNoticeCapacity = 2 + 3 * 16;

struct NoticeItem {
    int32_t id = 0;
    const void* data = nullptr;
};

// The battle-result notices: built from the battle reward record.
struct BattleResultNotices {
    uint8_t count = 0;
    const BattleRewardRecord* source = nullptr;
    int32_t current = -1;  // -1 when all are shown
    int32_t firstLevelUp = -1;
    int32_t firstAce = -1;
    int32_t firstGreatAce = -1;
    NoticeItem items[kNoticeCapacity];
};

BattleResultNotices& GetBattleResultNotices();
// Builds the sequence from the battle reward record and opens window 0 on its first notice.
void OpenBattleResultNotices();
// One input step: 1 when the sequence is over (and the emblem awards have nothing more to do), else 0.
int StepBattleResultNotices();
void DrawBattleResultNotices();

// Opens window 0 on the first pending notice of the record.
void OpenStageClearNotices(StageClearRecord* record);
// One step with input and drawing: -1 while a notice shows or the next was opened, 0 when none is pending.
int StepStageClearNotices();
