/*
 * Runs the draw routines that a skin's program parts name by slot number, and supplies the helpers
 * those routines share for elements, digit rows, bars and key caps. Each routine takes its values
 * from the DrawParam's user data and runs the part's elements by fixed index, so element order in
 * the skin data is part of the contract. The DrawParam belongs to the caller and is changed in
 * place, which is why so much of the code saves a field, draws and puts the field back. The
 * program table is plain shared state without a lock: RegisterSkinProgram writes it and
 * GetSkinProgram reads it.
 */
#include "draw2d/skin/skin_programs.h"

#include "app/input/button_hints.h"
#include "app/input/input_manager.h"
#include "app/input/keyboard_device.h"
#include "app/input/steam_input_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using skinfmt::Read;

namespace skinprog {

// The pointer's own bits are the number. Going through intptr_t and keeping the low 32 bits brings
// a negative value stored by WordData back unchanged. param must not be null.
int32_t UserWord(const DrawParam* param) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(param->userData));
}
// The value 0 becomes a null pointer, so a program that tests userData for null cannot tell a
// stored 0 from no data.
void* WordData(int32_t value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }
// Id 0 has the same bits as a null pointer, so it also comes back as -1.
int32_t DataWord(const DrawParam* param) { return param->userData == nullptr ? -1 : UserWord(param); }

bool UnitMode(const DrawParam* param) {
    return (param->flags & (programflag::kUnit | programflag::kTag)) != 0;
}

// GetElementTarget reports the kind of the record along with the record itself, and GetPartBounds
// needs both to know how to read it.
ImageBounds ElementBounds(const KZT_Skin& skin, SkinRecord part, int k) {
    int32_t kind = -1;
    SkinRecord image = skin.GetElementTarget(part, k, &kind);
    ImageBounds b;
    skin.GetPartBounds(image, kind, b.minX, b.minY, b.maxX, b.maxY);
    return b;
}

// The count is the 16-bit word at byte 6 of the part record. Loops and index tests here rely on
// it.
int ElementCount(SkinRecord part) { return Read<uint16_t>(part, 6); }

void Element(KZT_Skin& skin, SkinRecord part, int k, DrawParam* param) {
    // Lets a program name optional elements without testing the count first. Only the upper end is
    // checked, so k must not be negative.
    if (k < ElementCount(part)) skin.RunPartElement(part, k, param);
}

void ElementsFrom(KZT_Skin& skin, SkinRecord part, int k, DrawParam* param) {
    for (int e = k; e < ElementCount(part); ++e) skin.RunPartElement(part, e, param);
}

void Variant(KZT_Skin& skin, SkinRecord part, int k, int variant, DrawParam* param) {
    skin.DrawSubPart(skin.FindSubPart(part, kGroup, k), variant, param, nullptr);
}

// Only the user data and the flags are put back, so the next element sees the caller's unit or tag
// again. Other fields the element changes stay changed, which is why TargetValueElement copies the
// whole DrawParam.
void ValueElement(KZT_Skin& skin, SkinRecord part, int k, int32_t value, DrawParam* param) {
    void* saved = param->userData;
    const uint32_t savedFlags = param->flags;
    param->userData = WordData(value);
    param->flags &= ~(programflag::kUnit | programflag::kTag);
    Element(skin, part, k, param);
    param->userData = saved;
    param->flags = savedFlags;
}

void TargetValueElement(KZT_Skin& skin, SkinRecord subPart, int k, int32_t value, DrawParam* param) {
    if (subPart == nullptr || param == nullptr) return;
    SkinRecord part = skin.GetSubPartTarget(subPart);
    // The sub-part serves only to find the target part. Its own offset is not added, so the
    // element draws at the position already in param.
    if (part == nullptr) return;
    const DrawParam saved = *param;
    ValueElement(skin, part, k, value, param);
    *param = saved;
}

void LowValueColor(const KZT_Skin& skin, int32_t value, int32_t maximum, DrawParam* param) {
    if (maximum == 0) return;
    int entry = -1;
    // Whole-number division sets the limits, and the tenth comes first because such a value also
    // lies within the quarter. With a maximum of 50 the limits are 5 and 12: 5 gives entry 1, 6 to
    // 12 give entry 5, and 13 leaves param alone.
    if (maximum / 10 >= value) {
        entry = 1;
    } else if (maximum / 4 >= value) {
        entry = 5;
    }
    if (entry < 0) return;
    // The override and its flag stay set after the return, so later draws with the same param take
    // this colour until the caller restores them.
    param->colorOverride = skin.ColorAt(entry);
    param->flags |= drawflag::kColorOverride;
}

// There is no upper cap: 120 of 100 gives 1.2. DrawDoubleGauge adds its own limit of 1.
float Ratio(int32_t value, int32_t maximum) {
    return maximum == 0 ? 0.0f : static_cast<float>(std::max(value, 0)) / static_cast<float>(maximum);
}

}  // namespace skinprog

using namespace skinprog;

namespace {

// ---- the programs -----------------------------------------------------------------------------------------------

void ProgramOptionalMarks(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    // The user data must point to a 16-bit flag word. Element 0 is drawn for any word; the bits
    // then add marks in element order, which is not the order of the bits.
    if (param == nullptr || param->userData == nullptr) return;
    uint16_t flags = 0;
    std::memcpy(&flags, param->userData, sizeof flags);
    Element(skin, part, 0, param);
    if ((flags & 0x8) != 0) Element(skin, part, 1, param);
    if ((flags & 0x10) != 0) Element(skin, part, 2, param);
    if ((flags & 0x2) != 0) Element(skin, part, 3, param);
    if ((flags & 0x20) != 0) Element(skin, part, 4, param);
    // Parts with fewer than six elements have no place for the 0x4 mark or the high-byte group, so
    // they end here.
    if (ElementCount(part) < 6) return;
    if ((flags & 0x4) != 0) Element(skin, part, 5, param);
    // The high byte holds the variant plus one, so that 0 can mean none: 0x0300 is 768, and 768 /
    // 256 - 1 picks variant 2.
    if (flags >= 256) Variant(skin, part, 6, flags / 256 - 1, param);
}

void ProgramDigits(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    // The digit count is the word at byte 10 of the part; 0 makes DigitCount take every element.
    // The value is the user-data word itself, so null is a valid 0 and is not turned away.
    const int n = Read<uint16_t>(part, 10);
    if ((param->flags & programflag::kBit27) != 0) {
        DrawDigitRun(skin, part, param, n, 0, true);
    } else {
        DrawDigitSlots(skin, part, param, n, 0, true);
    }
}

// The two int32 values a program reads from its user data; without user data the part runs as it stands and the
// answer is false (also for no parameters).
bool ReadTwoValuesOrRunPart(KZT_Skin& skin, SkinRecord part, DrawParam* param, std::array<int32_t, 2>& v) {
    if (param == nullptr) return false;
    if (param->userData == nullptr) {
        skin.RunPart(part, param);
        return false;
    }
    // The user data must point to two int32 values in a row. They are copied out, so the elements
    // drawn later may change param freely.
    std::memcpy(v.data(), param->userData, sizeof v);
    return true;
}

void ProgramPageIndicator(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    std::array<int32_t, 2> v{};
    if (!ReadTwoValuesOrRunPart(skin, part, param, v)) return;
    // An element that is off still runs, but with alpha 0. Alpha and flags are saved for both
    // branches, so the second call starts from the caller's state and not from what the first one
    // left.
    auto pulsed = [&](int element, bool on) {
        const uint16_t savedAlpha = param->alpha;
        const uint32_t savedFlags = param->flags;
        if (on) {
            DrawParam::PushPulse(param, 5, false, false, false, 256, 0);
            Element(skin, part, element, param);
            DrawParam::PopPulse(param, false);
        } else {
            param->flags |= drawflag::kAlpha;
            param->alpha = 0;
            Element(skin, part, element, param);
        }
        param->alpha = savedAlpha;
        param->flags = savedFlags;
    };
    // Element 1 is on when there is something before the first value, element 0 when there is
    // something after it. With {1, 3} only element 0 pulses, with {3, 3} only element 1. Bit 29
    // lets element 1 pulse at 1 as well.
    pulsed(1, v[0] > 1 || ((param->flags & programflag::kBit29) != 0 && v[0] != 0));
    pulsed(0, v[0] < v[1]);
    if (ElementCount(part) >= 3) {
        Element(skin, part, 3, param);
        skin.DrawNumberRecord(v[0], skin.FindElementRecord(part, skinfmt::kTableNumber, 0), param);
        skin.DrawNumberRecord(v[1], skin.FindElementRecord(part, skinfmt::kTableNumber, 1), param);
    }
}

void ProgramTwoNumbers(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    std::array<int32_t, 2> v{};
    if (!ReadTwoValuesOrRunPart(skin, part, param, v)) return;
    // The word at byte 10 chooses the layout: 1 draws the background group alone, 2 a text
    // background with numbers held in sub-parts, any other value a group background with numbers
    // held directly as elements. The two number calls differ because a sub-part brings its own
    // offset and a direct record does not.
    const uint16_t parameter = Read<uint16_t>(part, 10);
    skin.DrawSubPart(skin.FindSubPart(part, parameter == 2 ? skinfmt::kTableText : kGroup, 0), 0, param, nullptr);
    if (parameter == 1) return;
    if (parameter == 2) {
        skin.DrawNumberSubPart(v[0], part, 0, param);
        skin.DrawNumberSubPart(v[1], part, 1, param);
    } else {
        skin.DrawNumberRecord(v[0], skin.FindElementRecord(part, skinfmt::kTableNumber, 0), param);
        skin.DrawNumberRecord(v[1], skin.FindElementRecord(part, skinfmt::kTableNumber, 1), param);
    }
}

void ProgramFourIcons(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr || param->userData == nullptr) return;
    // The user data must point to at least four bytes. Byte k - 1 is the variant shown by group k,
    // while element 0 is drawn first and so lies beneath.
    const auto* bytes = static_cast<const uint8_t*>(param->userData);
    Element(skin, part, 0, param);
    for (int k = 1; k <= 4; ++k) Variant(skin, part, k, bytes[k - 1], param);
}

void ProgramBackgroundDigits(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    Element(skin, part, 0, param);
    // Element 0 is the background, so the digit slots start at 1. A count of 0 in the part takes
    // all elements after the background as digits.
    DrawDigitSlots(skin, part, param, Read<uint16_t>(part, 10), 1, true);
}

void ProgramOneNumber(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    // The number is the user-data word, so null simply shows as 0. Element 0 is left out of the
    // run that follows because the number sub-part has been drawn in its place.
    skin.DrawNumberSubPart(UserWord(param), part, 0, param);
    ElementsFrom(skin, part, 1, param);
}

void ProgramSingleDigits(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    Variant(skin, part, 0, 0, param);
    if (param->userData == nullptr) return;
    const auto* bytes = static_cast<const int8_t*>(param->userData);
    for (int k = 1; k <= 3; ++k) {
        // Digit images start at index 2, the same layout DrawDigitSlots uses. A byte of 17 keeps
        // its last digit 7 and draws index 9.
        skin.DrawSubPartIndexed(skin.FindSubPart(part, kGroup, k), bytes[k - 1] % 10 + 2, param);
    }
}

void ProgramPips(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    // The low byte and the next byte are both counts from the first pip, so the second includes
    // the first. The word 0x0503 gives pips 0 to 2 variant 2, pips 3 and 4 variant 1 and the rest
    // variant 0.
    const auto word = static_cast<uint32_t>(UserWord(param));
    const auto full = static_cast<int8_t>(word & 0xff);
    const auto half = static_cast<int8_t>((word >> 8) & 0xff);
    Element(skin, part, 0, param);
    // Element 0 is the background and not a pip, hence the minus one. The row is also limited to
    // 15 or 10 pips by the word at byte 10.
    const int k = std::min(ElementCount(part) - 1, Read<uint16_t>(part, 10) != 0 ? 15 : 10);
    for (int i = 0; i < k; ++i) Variant(skin, part, i + 1, i < full ? 2 : (i < half ? 1 : 0), param);
}

void ProgramNumbersFromData(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    // Each number element shows the same user-data word. They are drawn here by record, while
    // elements of other kinds run in the normal way, so the drawing order of the part is kept.
    for (int e = 0; e < ElementCount(part); ++e) {
        int32_t kind = -1;
        SkinRecord record = skin.GetElementTarget(part, e, &kind);
        if (kind == skinfmt::kTableNumber) {
            skin.DrawNumberRecord(UserWord(param), record, param);
        } else {
            skin.RunPartElement(part, e, param);
        }
    }
}

// Ignores the part it was called for and draws one found by name, since the key item decides which
// layout is needed. It reads userData2, which leaves userData free for the caller's values.
void ProgramButtonIcon(KZT_Skin& skin, SkinRecord, DrawParam* param) {
    if (param == nullptr || param->userData2 == nullptr) return;
    const auto* item = static_cast<const SkinKeyItem*>(param->userData2);
    // b wins over a: position 11 when b is set, otherwise 9 for a non-zero a and 10 for 0. An item
    // from ActionKeyItem has a = 1 and b = 0 and so uses 9.
    const int position = item->b != 0 ? 11 : 9 + (item->a == 0 ? 1 : 0);
    // A name table that is too short, or a negative index, falls back to program part 0.
    int32_t index = skin.NameCount(1) > position ? skin.NameRecordIndex(1, position) : 0;
    SkinRecord part = skin.GetPart(skinfmt::kTableProgramPart, static_cast<uint32_t>(std::max(index, 0)));
    if (part == nullptr) return;
    const int family = static_cast<int>(GetInputManager().activeFamily);
    // The whole DrawParam is kept because the override group, the override index and anything the
    // elements change must not reach the caller's next draw. Each way out below this point has to
    // restore it.
    const DrawParam saved = *param;
    param->overrideGroup = GetButtonHintGroup(family);
    static constexpr std::array<int, 7> kHintIcons = {1, 0, 2, 3, 4, 5, 6};
    auto icon = [&](int element, int number) {
        param->overrideIndex = number;
        Element(skin, part, element, param);
    };
    // These codes have fixed icons and skip the binding lookup. The table swaps the first two, and
    // devices other than family 0 use a set 10 further on: code 49 is icon 0 for family 0 and icon
    // 10 for the others.
    if (item->code >= 48 && item->code <= 54) {
        icon(item->elementOffset, kHintIcons[static_cast<std::size_t>(item->code - 48)] + (family == 0 ? 0 : 10));
        *param = saved;
        return;
    }
    std::array<int32_t, 2> icons{};
    int count = 0;
    if (family == 0) {
        int32_t key = 0, modifier = 0;
        GetInputManager().GetKeyboardBinding(item->code, key, modifier);
        // A lone key uses text slot 0, or 3 for an item of type 2. With a modifier, the modifier
        // goes in slot 1 and the key in slot 2, and element 3 is added as it is for two icons
        // below.
        if (modifier == 0) {
            DrawKeyCapText(skin, param, part, key, item->type == 2 ? 3 : 0, 0);
        } else {
            DrawKeyCapText(skin, param, part, modifier, 0, 1);
            DrawKeyCapText(skin, param, part, key, 0, 2);
            Element(skin, part, 3, param);
        }
        *param = saved;
        return;
    }
    if (family == 1 || family == 2) {
        int32_t first = 0, second = 0;
        if (family == 1) {
            GetInputManager().GetPadBindingPS4(item->code, first, second);
        } else {
            GetInputManager().GetPadBindingXInput(item->code, first, second);
        }
        auto hint = family == 1 ? ButtonHintIndexPS4 : ButtonHintIndexXInput;
        // A binding of 0 means none and takes no place in icons, so a lone second binding moves to
        // the front and is drawn as a single icon.
        if (first != 0) icons[count++] = hint(static_cast<uint32_t>(first));
        if (second != 0) icons[count++] = hint(static_cast<uint32_t>(second));
    } else if (family >= 3 && family <= 6) {
        std::array<int32_t, 8> origins{};
        // An action may have more origins than the part can show, so only the first two are used.
        const int n = std::min(GetSteamInputState().GetActionOrigins(item->code, origins), 2);
        for (int i = 0; i < n; ++i) {
            const int32_t origin = origins[static_cast<std::size_t>(i)];
            icons[count++] = family == 5   ? ButtonHintIndexSteamPlayStation(origin)
                             : family == 6 ? ButtonHintIndexSteamXbox(origin)
                                           : ButtonHintIndexSteam(origin);
        }
    } else {
        // For any other family the list keeps its initial 0, and icon 0 of the group is drawn.
        count = 1;
    }
    if (count == 1) {
        // Only a single icon follows the item's elementOffset. Two icons always take elements 0
        // and 2, and element 3 is then drawn with the caller's own override group in place of the
        // hint group.
        icon(item->elementOffset, icons[0]);
    } else if (count == 2) {
        icon(0, icons[0]);
        icon(2, icons[1]);
        param->overrideGroup = saved.overrideGroup;
        Element(skin, part, 3, param);
    }
    *param = saved;
}

void ProgramPlainRun(KZT_Skin& skin, SkinRecord part, DrawParam* param) { skin.RunPart(part, param); }

void ProgramFullScreen(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param != nullptr) {
        // The rectangle and its flags are left in param after the run, so a caller that draws
        // again with the same param still has them.
        param->flags |= drawflag::kRectX | drawflag::kRectY;
        param->x0 = param->y0 = -10.0f;
        param->x1 = param->y1 = 10.0f;
    }
    skin.RunPart(part, param);
}

// The generic programs; the game screens' programs of units and squads take the empty slots 12, 13, 15, 16, 18,
// 19, 21, 25 and 32 when their subsystem registers them at start-up.
std::array<SkinProgram, kSkinProgramCount> g_skinDrawPrograms = {
    nullptr,                 nullptr,         nullptr,           nullptr,           nullptr,
    nullptr,                 nullptr,         nullptr,           nullptr,           nullptr,
    ProgramOptionalMarks,    ProgramDigits,   nullptr,           nullptr,           ProgramPageIndicator,
    nullptr,                 nullptr,         ProgramTwoNumbers, nullptr,           nullptr,
    ProgramFourIcons,        nullptr,         ProgramBackgroundDigits, ProgramOneNumber, nullptr,
    nullptr,                 nullptr,         ProgramSingleDigits, nullptr,         nullptr,
    ProgramPips,             ProgramNumbersFromData, nullptr, ProgramButtonIcon, ProgramPlainRun,
    nullptr,                 ProgramFullScreen,
};

}  // namespace

// The new program replaces whatever the slot held, a generic one included, and null empties the
// slot.
void RegisterSkinProgram(int id, SkinProgram program) {
    if (id >= 0 && id < kSkinProgramCount) g_skinDrawPrograms[static_cast<std::size_t>(id)] = program;
}

SkinProgram GetSkinProgram(int id) {
    return id >= 0 && id < kSkinProgramCount ? g_skinDrawPrograms[static_cast<std::size_t>(id)] : nullptr;
}

// ---- shared routines --------------------------------------------------------------------------------------------

void SkinDigitCodes(const DrawParam& param, int n, std::array<int8_t, 16>& codes) {
    n = std::clamp(n, 0, 16);
    codes.fill(-3);
    if (n == 0) return;
    const int32_t c = UserWord(&param);
    // The limit is built in 64 bits because ten or more digits no longer fit in 32. A positive
    // value that is too large shows as all nines: 1234 in three digits becomes 999. The negative
    // side is widened first because the lowest int32 has no positive counterpart in 32 bits.
    int64_t maximum = 1;
    for (int i = 0; i < n; ++i) maximum *= 10;
    maximum -= 1;
    const bool dashes = (param.flags & drawflag::kDashes) != 0;
    const bool questions = (param.flags & drawflag::kQuestionMarks) != 0;
    const bool keepZeros = (param.flags & drawflag::kLeadingZeros) != 0;
    int64_t d = c < 0 ? -static_cast<int64_t>(c) : std::min<int64_t>(c, maximum);
    if (dashes) d = 0;
    for (int i = n - 1; i >= 0; --i) {
        codes[static_cast<std::size_t>(i)] = static_cast<int8_t>(d % 10);
        d /= 10;
    }
    const int8_t blank = dashes ? -2 : -3;
    if (dashes) codes[static_cast<std::size_t>(n - 1)] = -2;
    // The scan stops before the last digit so that a value of 0 still shows one 0. With three
    // digits, 7 becomes blank, blank, 7, or 0, 0, 7 with leading zeros kept. For dashes the last
    // place is therefore set separately above.
    for (int i = 0; i < n - 1 && codes[static_cast<std::size_t>(i)] == 0; ++i) {
        if (dashes || questions || !keepZeros) codes[static_cast<std::size_t>(i)] = blank;
    }
    // The minus takes the blank just before the first digit, so -7 in three digits reads blank,
    // minus, 7. With leading zeros there is no blank and the first zero gives way: minus, 0, 7.
    if (c < 0 && !dashes && !questions) {
        if (!keepZeros) {
            for (int i = 0; i + 1 < n; ++i) {
                if (codes[static_cast<std::size_t>(i)] == -3 && codes[static_cast<std::size_t>(i + 1)] >= 0) {
                    codes[static_cast<std::size_t>(i)] = -2;
                    break;
                }
            }
        } else if (codes[0] == 0) {
            codes[0] = -2;
        }
    }
}

namespace {
int DigitCount(SkinRecord part, int n, int a) { return n != 0 ? n : std::max(ElementCount(part) - a, 0); }
}  // namespace

void DrawDigitSlots(KZT_Skin& skin, SkinRecord part, DrawParam* param, int n, int a, bool runRest) {
    if (param == nullptr || part == nullptr) return;
    // The codes array holds 16 entries, so the count is cut to that before anything is indexed.
    n = std::min(DigitCount(part, n, a), 16);
    std::array<int8_t, 16> codes{};
    const bool questions = (param->flags & drawflag::kQuestionMarks) != 0;
    if (!questions) SkinDigitCodes(*param, n, codes);
    const uint32_t keep = param->flags & drawflag::kKeepState;
    for (int i = 0; i < n; ++i) {
        const int g = questions ? -1 : codes[static_cast<std::size_t>(i)];
        if (g == -3) continue;
        // Adding 2 turns a code into an image index: minus is 0, the question mark 1, and the
        // digits 0 to 9 are 2 to 11. Blanks were skipped above and leave their slot empty.
        skin.DrawSubPartIndexed(skin.FindSubPart(part, kGroup, a + i), g + 2, param);
        // After the first digit drawn, the others keep the style already set, as
        // ApplyTextRecordStyle returns early on this flag. Only this bit is put back afterwards,
        // to what the caller had.
        param->flags |= drawflag::kKeepState;
    }
    param->flags = (param->flags & ~drawflag::kKeepState) | keep;
    if (runRest) ElementsFrom(skin, part, a + n, param);
}

void DrawDigitRun(KZT_Skin& skin, SkinRecord part, DrawParam* param, int n, int a, bool runRest) {
    if (param == nullptr || part == nullptr) return;
    n = std::min(DigitCount(part, n, a), 16);
    SkinRecord slotA = skin.FindSubPart(part, kGroup, a);
    SkinRecord slotB = skin.FindSubPart(part, kGroup, a + 1);
    // The spacing is the distance between the x offsets of the first two slots; without both slots
    // it is 0 and the digits fall on one another.
    const float step = slotA != nullptr && slotB != nullptr ? Read<float>(slotB, 4) - Read<float>(slotA, 4) : 0.0f;
    const float savedX = param->x;
    std::array<int8_t, 16> codes{};
    const bool questions = (param->flags & drawflag::kQuestionMarks) != 0;
    if (questions) {
        codes.fill(-1);
    } else {
        SkinDigitCodes(*param, n, codes);
    }
    SkinRecord digitGroup = nullptr;
    float offset = 0;
    for (int i = 0; i < n; ++i) {
        const int g = codes[static_cast<std::size_t>(i)];
        // A null digitGroup means no digit is drawn yet. The first one goes through its slot, and
        // the rest come straight from that slot's group, so x must then include the slot's offset.
        // With slots at 10 and 18 and the codes blank, 4, 2, the 4 is drawn at 18 and the 2 at 26.
        if (digitGroup == nullptr) {
            if (g == -3) {
                offset += step;
                continue;
            }
            SkinRecord slot = questions ? slotA : skin.FindSubPart(part, kGroup, a + i);
            if (slot == nullptr) break;
            skin.DrawSubPartIndexed(slot, g + 2, param);
            digitGroup = skin.GetSubPartTarget(slot);
            param->x = savedX + (questions ? Read<float>(slotA, 4) : Read<float>(slot, 4));
            continue;
        }
        // The step is taken before the blank test, so a blank after the first digit still uses up
        // its width.
        param->x += step;
        if (g == -3) continue;
        int32_t kind = -1;
        SkinRecord record = skin.GetElementTarget(digitGroup, g + 2, &kind);
        if (kind == 7 || kind == 11) {
            skin.DrawTexturedElement(record, kind, param, false, nullptr, 0, -1);
        } else {
            skin.RunPartElement(digitGroup, g + 2, param);
        }
    }
    (void)offset;
    param->x = savedX;
    if (runRest) ElementsFrom(skin, part, a + n, param);
}

void DrawSkinBar(KZT_Skin& skin, SkinRecord part, int k, float ratio, DrawParam* param) {
    if (param == nullptr) return;
    int32_t index = -1;
    SkinRecord bar = skin.FindElementRecord(part, 5, k, &index);
    if (bar == nullptr) return;
    // The bar's word at byte 4 is the index of its first corner in the point table, and the
    // opposite corner is the next entry.
    SkinRecord p0 = skin.GetPart(skinfmt::kTablePointA, Read<uint16_t>(bar, 4));
    SkinRecord p1 = skin.GetPart(skinfmt::kTablePointA, Read<uint16_t>(bar, 4) + 1u);
    if (p0 == nullptr || p1 == nullptr) return;
    const float x0 = Read<float>(p0, 0), y0 = Read<float>(p0, 4), x1 = Read<float>(p1, 0), y1 = Read<float>(p1, 4);
    // Only the right edge moves: from 10 to 110 at a ratio of 0.25 it ends at 35. The ratio is not
    // limited here, so one above 1 runs past the bar.
    std::array<float, 4> points = {x0, y0, x0 + (x1 - x0) * ratio, y1};
    void* savedData = param->userData;
    const uint32_t savedFlags = param->flags;
    param->userData = points.data();
    param->flags |= drawflag::kUserPoints;
    skin.DrawPartImage(5, static_cast<uint32_t>(index), true, false, false, 0, param);
    // points lives on this function's stack, so the user data must stop pointing at it before the
    // return.
    param->userData = savedData;
    param->flags = savedFlags;
}

void DrawDoubleGauge(const std::array<int32_t, 4>& values, KZT_Skin& skin, SkinRecord groupSubPart, int firstBar,
                     DrawParam* param) {
    if (param == nullptr || groupSubPart == nullptr) return;
    auto ratio = [](int32_t v, int32_t m) { return m == 0 ? 0.0f : std::min(Ratio(v, m), 1.0f); };
    const float r0 = ratio(values[0], values[1]);
    const float r1 = ratio(values[2], values[3]);
    const float x = param->x, y = param->y;
    // The bars are drawn straight from the target group, which does not know where its sub-part
    // sits, so the offset is added to param here and x and y are put back at the end.
    AddPartOffset(&skin, groupSubPart, param);
    SkinRecord group = skin.GetSubPartTarget(groupSubPart);
    // Bars come in pairs that share a ratio: {30, 60, 90, 60} fills the first two to 0.5 and the
    // other two to 1, cut from 1.5.
    DrawSkinBar(skin, group, firstBar, r0, param);
    DrawSkinBar(skin, group, firstBar + 1, r0, param);
    DrawSkinBar(skin, group, firstBar + 2, r1, param);
    DrawSkinBar(skin, group, firstBar + 3, r1, param);
    if (group != nullptr) ElementsFrom(skin, group, 4, param);
    param->x = x;
    param->y = y;
}

void DrawKeyCapText(KZT_Skin& skin, DrawParam* param, SkinRecord part, int keyCode, int base, int slot) {
    if (keyCode == 0) return;
    std::array<char, 64> name{};
    GetKeyboardDevice().GetKeyName(keyCode, name);
    std::array<char, 16> text{};
    // Nine bytes of name, two brackets and the closing zero need 12 of the 16 bytes, so the
    // closing bracket is always kept.
    std::snprintf(text.data(), text.size(), "[%.9s]", name.data());
    skin.DrawTextRecord(text.data(), skin.FindElementRecord(part, skinfmt::kTableText, base + slot), param);
}

void DrawKeyGlyph(KZT_Skin& skin, SkinRecord part, int m, int32_t code, DrawParam* param) {
    if (param == nullptr) return;
    // The guard holds its own copy of the item and lends out that copy's address, so it has to
    // stay alive until the draw below has returned.
    const ScopedKeyItem key(*param, ActionKeyItem(code));
    skin.DrawSubPart21(0, part, m, param);
}
