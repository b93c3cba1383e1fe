// The 24 parts-production unlocks of the factory: their conditions, the evaluator that records each condition met
// (in game flags, so the state is saved with the game), and the unlock notices shown in the intermission after any
// pending emblem award.
#pragma once
#include <cstdint>

struct UnlockContext;

inline constexpr int32_t kProductionRowCount = 24;
inline constexpr int32_t kUnlockCheckRowCount = 18;  // evaluator rows 1..18; row 0 is the full scan

using UnlockCondition = bool (*)(const UnlockContext& context);

struct ProductionUnlockRow {
    int32_t kind;  // 1: a part
    int32_t partId;
    int32_t metFlag;        // game flag, 956 + row
    int32_t noticeFlag;     // 980 + row
    int32_t purchasedFlag;  // 1004 + row
    int32_t price;          // TacP
    const char* hintKey;
    const char* conditionKey;
    const char* noticeKey;
    const char* obtainedKey;
    UnlockCondition condition;
};

// Row i for 0 <= i <= 23, else null.
const ProductionUnlockRow* GetProductionRow(int32_t i);

// Row 0: every production row whose condition is null or holds gets its met flag; rows 1..18: the entries of the
// row's check list whose condition holds; any other row does nothing. Nothing is ever cleared.
void RunUnlockEvaluator(const UnlockContext& context, int32_t row);

int32_t CountProductionConditionsMet();
int32_t CountProductionPurchased();
// Only with game flag 207: some row met and not yet noticed.
bool IsProductionNoticePending();
// Every met row noticed, without a dialog (game clear).
void MarkProductionNoticesShown();
// One frame of the notices: -1 when game flag 207 is clear or nothing is pending; else the lowest pending row's
// notice is opened (once) and polled, noticed when the player closes it, and 2 is answered.
int32_t StepProductionUnlockNotice();

// An emblem award or a production notice is waiting.
bool IsAwardNoticePending();
// One frame: the emblem awards first; only when they are done, the production notices. True when both are done.
bool StepAwardNotices();
