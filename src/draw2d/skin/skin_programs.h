// Draw programs: a program part of a skin may name a routine that knows what the part shows (a number built of digit
// images, gauges, ranks, pips, a button icon) and uses the part's elements in a fixed order. The 2D layer keeps the
// table and the generic programs; the programs that read units and squads belong to the game screens and are
// registered by their subsystem at start-up (RegisterUnitSkinPrograms, intermission/seams/unit_skin_programs.h). A slot
// without a program runs the part as it stands. The window passes its
// values through the DrawParam's user data: a pointer to values, a small value stored in the word itself, a unit (flag
// bit 31) or a squad (tag, bit 30; where a unit is needed, the squad's slot-0 unit).
#pragma once
#include "draw2d/skin/skin.h"

#include <array>
#include <cstdint>

using SkinProgram = void (*)(KZT_Skin& skin, SkinRecord part, DrawParam* param);
inline constexpr int kSkinProgramCount = 37;
// Puts a program in slot id (0..36; another id is ignored). Registered once at start-up, before anything draws.
void RegisterSkinProgram(int id, SkinProgram program);
// The program of slot id, or null (no program, or an id outside the table).
SkinProgram GetSkinProgram(int id);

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

// The element helpers every program uses.
namespace skinprog {
inline constexpr int kGroup = skinfmt::kTablePartGroup;
// The user-data word as a value, and a value as the user-data word.
int32_t UserWord(const DrawParam* param);
void* WordData(int32_t value);
// An id in the user-data word; -1 (none) without user data.
int32_t DataWord(const DrawParam* param);
// True when the user data is a unit or a tag (flag bit 31 or 30).
bool UnitMode(const DrawParam* param);
// The normalised bounds of element k's image (all 0 when it is missing).
struct ImageBounds {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};
ImageBounds ElementBounds(const KZT_Skin& skin, SkinRecord part, int k);
int ElementCount(SkinRecord part);
// Element k of the part (nothing past its count), every element from k on, or variant `variant` of group k.
void Element(KZT_Skin& skin, SkinRecord part, int k, DrawParam* param);
void ElementsFrom(KZT_Skin& skin, SkinRecord part, int k, DrawParam* param);
void Variant(KZT_Skin& skin, SkinRecord part, int k, int variant, DrawParam* param);
// Element k run with a value in the user data (a number program below it reads the word); the word is no unit or
// tag, so their flags are off for the element.
void ValueElement(KZT_Skin& skin, SkinRecord part, int k, int32_t value, DrawParam* param);
// Element k of the part a sub-part points to, run with a value as ValueElement runs it; the draw parameters are
// given back whole. Nothing without the sub-part, its target or the parameters.
void TargetValueElement(KZT_Skin& skin, SkinRecord subPart, int k, int32_t value, DrawParam* param);
// Colour table entry 1 at a tenth of the maximum or less, entry 5 at a quarter or less.
void LowValueColor(const KZT_Skin& skin, int32_t value, int32_t maximum, DrawParam* param);
// value / maximum, a negative value counting as 0; 0 for a maximum of 0.
float Ratio(int32_t value, int32_t maximum);
}  // namespace skinprog

// The button-hint key item program 33 reads through the second user data.
struct SkinKeyItem {
    int32_t type = 0;
    int32_t elementOffset = 0;
    int32_t code = 0;
    uint8_t a = 0;
    uint8_t b = 0;
};
// The key item of an input action's glyph, the record {1, 1, action, 1} windows pass with a part to draw.
constexpr SkinKeyItem ActionKeyItem(int32_t action) { return {1, 1, action, 1, 0}; }

// Lends a key item to the DrawParam's second user data for the draws in its scope and puts the previous one back.
class ScopedKeyItem {
public:
    ScopedKeyItem(DrawParam& param, const SkinKeyItem& item) : param_(param), item_(item), saved_(param.userData2) {
        param_.userData2 = &item_;
    }
    ~ScopedKeyItem() { param_.userData2 = saved_; }
    ScopedKeyItem(const ScopedKeyItem&) = delete;
    ScopedKeyItem& operator=(const ScopedKeyItem&) = delete;

private:
    DrawParam& param_;
    SkinKeyItem item_;
    const void* saved_;
};

// Kind-21 sub-part m of the part drawn with the button glyph of an input action (codes 48 and 49: the combined
// direction glyphs); the draw parameters' second user data is put back.
void DrawKeyGlyph(KZT_Skin& skin, SkinRecord part, int m, int32_t code, DrawParam* param);
