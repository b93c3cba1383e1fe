// The hint table: the 132 hints that explain the game's rules, each played as a message scene of the fixed stage
// package "700" with its own BGM. The rows are content data: they start as placeholders (the placeholder title,
// id 0, BGM 0, no weight) and the content supplies them; the seen bits are the 160-bit set of SystemProgress.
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
// The content's row of hint n; false outside 0..131 (nothing stored).
bool SetHintRecord(int32_t n, const HintRecord& record);
// Hint n's title (the hint texts set it); false outside 0..131.
bool SetHintTitle(int32_t n, const char* title);
// Start-up and tests: every row back to its placeholder.
void ResetHintTable();
