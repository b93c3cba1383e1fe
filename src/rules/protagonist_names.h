// The protagonist's names in the game: the protagonist pilots' name texts bound to the two stored name records,
// the placeholders of event messages, and the protagonist pilot's level and name.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "base/text_utils.h"

// The protagonist pilots: list A takes stored record 1, list B record 0.
inline constexpr std::array<int32_t, 8> kProtagonistPilotsA = {
    static_cast<int32_t>(0xC8D0001Au), static_cast<int32_t>(0xC8D0011Au), static_cast<int32_t>(0xC8D0021Au),
    static_cast<int32_t>(0xC8D0031Au), static_cast<int32_t>(0xC8D0041Au), static_cast<int32_t>(0xC8D0051Au),
    static_cast<int32_t>(0xC8D0061Au), static_cast<int32_t>(0xC8D0071Au)};
inline constexpr std::array<int32_t, 8> kProtagonistPilotsB = {
    static_cast<int32_t>(0xC8E0001Au), static_cast<int32_t>(0xC8E0011Au), static_cast<int32_t>(0xC8E0021Au),
    static_cast<int32_t>(0xC8E0031Au), static_cast<int32_t>(0xC8E0041Au), static_cast<int32_t>(0xC8E0051Au),
    static_cast<int32_t>(0xC8E0061Au), static_cast<int32_t>(0xC8E0071Au)};

// The placeholders of event messages and their current replacements; the texts it points at live as long as it
// does (the composed full name and the numbers in its own buffers, the names in the progress record).
struct NamePlaceholderTable {
    static constexpr std::size_t kFullNameSize = 187;
    static constexpr std::size_t kNumberSize = 32;
    char fullName[kFullNameSize] = {};
    char numbers[5][kNumberSize] = {};  // work values 0..2, remaining turns, remaining shoot-downs (full-width)
    std::array<TextReplacement, 13> pairs{};  // ended by a null placeholder

    // Fills the buffers and pairs from the current game state.
    void Build();
};

// Copies the text into dst (length bytes, always terminated) with every placeholder replaced; true when any was.
bool ReplaceNamePlaceholders(const char* text, char* dst, std::size_t length);
// Points the protagonist pilots' name texts at the two stored name records and activates the selected one. It runs
// after every load of the progress record and first ends each stored name text with a zero byte inside its field
// (save data need not hold one), so every later reader of the names reads bounded texts.
void ApplyProtagonistNames();
// The protagonist pilot's level, 0 when the pilot is not among the units or the current scenario is of kind 6.
int32_t GetProtagonistLevel();
// The selected record's nickname; "" under the same conditions as the level's 0.
const char* GetProtagonistName();
