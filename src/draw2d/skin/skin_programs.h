// Draw programs: a program part of a skin may name a routine that knows what the part shows (a number built of digit
// images, gauges, ranks, pips, a button icon) and uses the part's elements in a fixed order. The window passes its
// values through the DrawParam's user data: a pointer to values, a small value stored in the word itself, a unit (flag
// bit 31) or a squad (tag, bit 30; where a unit is needed, the squad's slot-0 unit).
#pragma once
#include "draw2d/skin/skin.h"

#include <array>
#include <cstdint>

using SkinProgram = void (*)(KZT_Skin& skin, SkinRecord part, DrawParam* param);
inline constexpr int kSkinProgramCount = 37;
extern const std::array<SkinProgram, kSkinProgramCount> kSkinDrawPrograms;

// Program mode bits of the DrawParam flags: the user data is a unit (31) or a tag (30); 27 to 29 belong to each
// program.
namespace programflag {
inline constexpr uint32_t kUnit = 0x80000000u;
inline constexpr uint32_t kTag = 0x40000000u;
inline constexpr uint32_t kBit29 = 0x20000000u;
inline constexpr uint32_t kBit28 = 0x10000000u;
inline constexpr uint32_t kBit27 = 0x08000000u;
}  // namespace programflag

// The digit codes of a number of n digits (at most 16), most significant first: -3 blank, -2 minus or dash, 0..9.
// The value is the user-data word; the flags choose dashes (0x10000) and leading zeros (0x40000).
void SkinDigitCodes(const DrawParam& param, int n, std::array<int8_t, 16>& codes);
// A number in fixed slots: digit i in group sub-part a + i (n = 0: every slot from a on); then, when asked, the part's
// elements from a + n on.
void DrawDigitSlots(KZT_Skin& skin, SkinRecord part, DrawParam* param, int n, int a, bool runRest);
// A number drawn one step apart from the first drawn slot's digit group.
void DrawDigitRun(KZT_Skin& skin, SkinRecord part, DrawParam* param, int n, int a, bool runRest);
// Two bar pairs filled by values[0] / values[1] and values[2] / values[3] (capped at 1).
void DrawDoubleGauge(const std::array<int32_t, 4>& values, KZT_Skin& skin, SkinRecord groupSubPart, int firstBar,
                     DrawParam* param);
// "[" + the key's display name cut to 9 characters + "]" in text slot base + slot, for a key code not 0.
void DrawKeyCapText(KZT_Skin& skin, DrawParam* param, SkinRecord part, int keyCode, int base, int slot);
// Bar k of a part (its k-th one-colour quad) filled to `ratio` of its width.
void DrawSkinBar(KZT_Skin& skin, SkinRecord part, int k, float ratio, DrawParam* param);

// The button-hint key item program 33 reads through the second user data.
struct SkinKeyItem {
    int32_t type = 0;
    int32_t elementOffset = 0;
    int32_t code = 0;
    uint8_t a = 0;
    uint8_t b = 0;
};
