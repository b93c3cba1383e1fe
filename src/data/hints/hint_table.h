// The hint table: the 132 hints that explain the game's rules, each played as a message scene of the fixed stage
// package "700" with its own BGM. The rows (ids, BGM, conditions, weights) are fixed game content; every title is the
// placeholder until the language's hint texts are applied. The seen bits are the 160-bit set of SystemProgress.
#pragma once
#include <cstdint>

inline constexpr int32_t kHintCount = 132;
inline constexpr int32_t kHintStoryStages = 9;

// Unlocked when the game flag equals the value; a negative flag number unlocks at once.
struct HintCondition {
    int32_t flag;
    int32_t value;
};

// The 72-byte record: its third 32-bit word is the hint id (the scene number), its fourth the BGM id.
struct HintRecord {
    const char* title;
    int32_t hintId;
    int32_t bgmId;
    HintCondition conditions[2];
    int32_t weights[kHintStoryStages];
};
static_assert(sizeof(HintRecord) == 72);

// The title every hint shows before its texts are loaded.
inline constexpr const char* kHintTitlePlaceholder = "\xE3\x83\xBC\xE3\x83\xBC\xE3\x83\xBC";

// The record of hint n; null outside 0..131.
const HintRecord* GetHintRecord(int32_t n);
// Replaces the row of hint n (tests and tools); false outside 0..131 (nothing stored).
bool SetHintRecord(int32_t n, const HintRecord& record);
// Hint n's title (the hint texts set it); false outside 0..131.
bool SetHintTitle(int32_t n, const char* title);
// Start-up and tests: every row back to the game's, every title to the placeholder.
void ResetHintTable();
