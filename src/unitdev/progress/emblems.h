// The five emblems (iron, bronze, silver, gold, platinum): a condition flag set by the unlock triggers' checks, an
// emblem flag set by the award, a reward part, and the got-emblem window that announces each award.
#pragma once
#include <cstdint>

#include "draw2d/skin/skin.h"
#include "intermission/seams/emblems.h"

struct UnlockContext;

inline constexpr int32_t kEmblemCount = 5;

struct EmblemRow {
    const char* grade;
    int32_t conditionFlag;  // game flag; negative ends the table
    int32_t emblemFlag;     // game flag; negative counts as obtained
    const char* titleKey;   // the got-emblem window's title
    const char* textKey;    // its text
    int32_t rewardPart;     // part kind added on the award
};

// The five emblems in table order.
const EmblemRow& GetEmblemRow(int32_t n);

// One frame of the award walk: true when it is finished (nothing more to show). No emblem is awarded while the
// current scenario is of kind 5.
bool CheckEmblemAwards();
bool IsEmblemAwardPending();
// Game clear: every pending emblem set, without reward part, window or sound.
void AwardPendingEmblemsSilently();
bool AreAllEmblemsObtained();
bool IsAnyEmblemObtained();
// The award walk from the start (intermission start-up, new game).
void ResetEmblemAwardState();

// Emblem n's combat-record line, then, once obtained, a line break and its extra line; empty for n outside 0..4.
// One shared 512-byte buffer, valid until the next call; a text too long is cut after a whole character.
const char* BuildEmblemText(int32_t n);
inline constexpr int32_t kEmblemTextSize = 512;

// The condition checks the unlock triggers run; each sets a condition flag once.
void CheckChipsEmblem();
void CheckMoneyEmblem();
void CheckPointsEmblem();
void CheckPilotEmblems(const UnlockContext& context);

// The got-emblem window: its pane (the awarded emblem's picture and texts) and its input (Ok: cue 18, Cancel: cue 7;
// either closes with -1, else 0).
void DrawGotEmblemPane(SkinRecord subPart, DrawParam* param);
int32_t GotEmblemDialogInput();
