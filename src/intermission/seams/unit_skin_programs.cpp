/*
 * Draws the parts of a skin that show a unit: gauges, terrain ranks, movement, portrait, map icon,
 * tag badge and spirit icons. RegisterUnitSkinPrograms ties each drawing function to a program
 * number. A function first collects its values, either from the unit or tag that flag bits say
 * userData points to or from plain data in pointer mode, and then draws the part's elements by
 * index, where the order decides what lies on top. The DrawParam belongs to the caller, so changes
 * meant for one element are saved and undone before the next one.
 */
#include "intermission/seams/unit_skin_programs.h"

#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/window_queries.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/skin_programs.h"
#include "intermission/pictures/status_pictures.h"
#include "map/map_icons.h"
#include "map/unit_spirit_word.h"
#include "rules/unit_rule_values.h"
#include "data/providers/scenario_flags.h"
#include "data/providers/sys_text.h"

#include <algorithm>
#include <cstring>

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

using skinfmt::Read;
using skinprog::DataWord;
using skinprog::Element;
using skinprog::ElementBounds;
using skinprog::ElementCount;
using skinprog::ElementsFrom;
using skinprog::ImageBounds;
using skinprog::kGroup;
using skinprog::LowValueColor;
using skinprog::Ratio;
using skinprog::UnitMode;
using skinprog::UserWord;
using skinprog::ValueElement;
using skinprog::Variant;
using skinprog::WordData;

// The unit of the user data: the unit itself (bit 31) or the tag's slot-0 unit (bit 30); null in pointer mode.
const Coordinator* ProgramUnit(const DrawParam* param) {
    // The unit bit is tested first and wins when both bits are set.
    if ((param->flags & programflag::kUnit) != 0) return static_cast<const Coordinator*>(param->userData);
    if ((param->flags & programflag::kTag) != 0) {
        const auto* tag = static_cast<const TagDun*>(param->userData);
        return tag != nullptr ? tag->Unit() : nullptr;
    }
    return nullptr;
}

// The tag of the user data: the tag itself (bit 30) or the unit's tag (bit 31); null in pointer mode.
const TagDun* ProgramTag(const DrawParam* param) {
    if ((param->flags & programflag::kUnit) != 0) {
        const auto* unit = static_cast<const Coordinator*>(param->userData);
        // The tag comes from the unit's owner pointer, which may be null, so callers must accept a
        // null tag.
        return unit != nullptr ? unit->owner : nullptr;
    }
    if ((param->flags & programflag::kTag) != 0) return static_cast<const TagDun*>(param->userData);
    return nullptr;
}

// HP, max HP, EN, max EN of the unit or from the pointer; false (all 0) without values: no pointer, or a unit without
// robot.
bool GaugeValues(const DrawParam* param, std::array<int32_t, 4>& values) {
    if (UnitMode(param)) {
        const Coordinator* unit = ProgramUnit(param);
        // The array is left untouched on failure; the zeros come from the callers, which clear it
        // before the call.
        if (unit == nullptr || unit->robot == nullptr) return false;
        values = {GetUnitHp(unit), GetUnitMaxHp(unit), GetUnitEn(unit), GetUnitMaxEn(unit)};
        return true;
    }
    if (param->userData == nullptr) return false;
    // Pointer mode expects four consecutive 32-bit integers in the order HP, max HP, EN, max EN.
    std::memcpy(values.data(), param->userData, sizeof values);
    return true;
}

// Draws both gauges: the frame, two bars for HP and two for EN, three overlay elements, then the
// numbers. A unit without a robot still gets its frame with the bars at zero values but no
// numbers; pointer mode without data draws nothing at all.
void ProgramGauges(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    std::array<int32_t, 4> v{};
    const bool numbers = GaugeValues(param, v);
    if (!numbers && !UnitMode(param) && param->userData == nullptr) return;
    void* savedData = param->userData;
    const uint32_t savedFlags = param->flags;
    const uint32_t savedColor = param->colorOverride;
    Element(skin, part, 0, param);
    DrawSkinBar(skin, part, 0, Ratio(v[0], v[1]), param);
    DrawSkinBar(skin, part, 1, Ratio(v[0], v[1]), param);
    DrawSkinBar(skin, part, 2, Ratio(v[2], v[3]), param);
    DrawSkinBar(skin, part, 3, Ratio(v[2], v[3]), param);
    Element(skin, part, 5, param);
    Element(skin, part, 6, param);
    Element(skin, part, 7, param);
    if (numbers) {
        param->flags |= programflag::kBit27;
        // From 100000 on, HP is hidden behind question marks; 99999 is still printed, coloured by
        // how low it is against the maximum.
        if (v[0] >= 100000) {
            param->flags |= drawflag::kQuestionMarks;
        } else {
            LowValueColor(skin, v[0], v[1], param);
        }
        ValueElement(skin, part, 8, v[0], param);
        // The maxima are optional: a part with 11 elements has one for HP at index 10, and one
        // with 12 also has one for EN at index 11.
        if (ElementCount(part) >= 11) ValueElement(skin, part, 10, v[1], param);
        // Undone between HP and EN, otherwise the low-HP colour or the question marks would carry
        // over to the EN number.
        param->colorOverride = savedColor;
        param->flags = savedFlags;
        if (v[2] > 999) param->flags |= drawflag::kQuestionMarks;
        ValueElement(skin, part, 9, v[2], param);
        if (ElementCount(part) >= 12) ValueElement(skin, part, 11, v[3], param);
    }
    param->userData = savedData;
    param->colorOverride = savedColor;
    param->flags = savedFlags;
}

// The single-gauge form of ProgramGauges; the part's own parameter chooses HP when it is 0 and EN
// otherwise. Without values the frame and bars are still drawn with zeros, and only the number is
// left out.
void ProgramOneGauge(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    std::array<int32_t, 4> v{};
    const bool numbers = GaugeValues(param, v);
    const bool hp = Read<uint16_t>(part, 10) == 0;
    const int32_t value = hp ? v[0] : v[2];
    const int32_t maximum = hp ? v[1] : v[3];
    const uint32_t savedFlags = param->flags;
    const uint32_t savedColor = param->colorOverride;
    Element(skin, part, 0, param);
    DrawSkinBar(skin, part, 0, Ratio(value, maximum), param);
    DrawSkinBar(skin, part, 1, Ratio(value, maximum), param);
    Element(skin, part, 3, param);
    Element(skin, part, 4, param);
    if (numbers) {
        // Question marks and the low-value colour apply to HP only; EN is printed as it is.
        if (hp && value > 99999) {
            param->flags |= drawflag::kQuestionMarks;
        } else if (hp) {
            LowValueColor(skin, value, maximum, param);
        }
        // A negative value is printed as 0.
        ValueElement(skin, part, 5, std::max(value, 0), param);
    }
    param->colorOverride = savedColor;
    param->flags = savedFlags;
}

// Indexed by rank value, 0 to 4 for S to D; index 5 is the bar shown when there is no rank.
constexpr std::array<const char*, 6> kRankTexts = {"BTKW_S", "BTKW_A", "BTKW_B", "BTKW_C", "BTKW_D", "BTKW_BAR_2"};

// The four ranks a unit shows: parameter bits 0-1 choose the pilot's (1), the robot's (2), none (3) or both combined
// (0: the mean, rounded up, where both exist).
void UnitTerrainRanks(const Coordinator* unit, uint16_t parameter, std::array<uint8_t, 4>& ranks) {
    // Both sets start at zero, so choosing the pilot's or the robot's ranks where that record is
    // missing gives zeros.
    std::array<uint8_t, 4> pilot{}, robot{};
    const bool hasPilot = PilotRecordOf(unit) != nullptr;
    const bool hasRobot = RobotRecordOf(unit) != nullptr;
    if (hasPilot) GetPilotTerrainRanks(unit, unit->pilot, pilot);
    if (hasRobot) vela::mt::GetTerrainRanks(unit, robot);
    ranks.fill(0);
    switch (parameter & 3) {
        case 1: ranks = pilot; break;
        case 2: ranks = robot; break;
        case 3: break;
        default:
            for (std::size_t i = 0; i < 4; ++i) {
                const int p = pilot[i], r = robot[i];
                if (hasPilot && hasRobot) {
                    // The last term is 1 when exactly one rank is odd, which makes the sum even: 2
                    // and 3 give (5 + 1) / 2 = 3, while 2 and 4 give 3 with nothing added.
                    // Rounding up therefore leans towards the later letter.
                    ranks[i] = static_cast<uint8_t>((p + r + ((p ^ r) & 1)) / 2);
                } else {
                    ranks[i] = static_cast<uint8_t>(hasPilot ? p : r);
                }
            }
    }
}

// Draws four ranks as text, one for each text slot of the part, followed by the remaining
// elements. Pointer mode takes four rank bytes; with neither unit nor data, every slot shows the
// bar.
void ProgramTerrainRanks(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    const uint16_t parameter = Read<uint16_t>(part, 10);
    std::array<uint8_t, 4> ranks{};
    uint8_t mask = 0xf;
    bool haveRanks = false;
    if (UnitMode(param)) {
        UnitTerrainRanks(ProgramUnit(param), parameter, ranks);
        haveRanks = true;
    } else if (param->userData != nullptr) {
        const auto* bytes = static_cast<const uint8_t*>(param->userData);
        std::copy(bytes, bytes + 4, ranks.begin());
        // The fifth byte is read only under this flag, so callers that do not set it need to
        // supply just four.
        if ((param->flags & programflag::kBit29) != 0) mask = bytes[4];
        haveRanks = true;
    }
    const uint32_t savedFlags = param->flags;
    const uint16_t savedAlpha = param->alpha;
    for (int i = 0; i < 4; ++i) {
        SkinRecord slot = skin.FindElementRecord(part, skinfmt::kTableText, i);
        int rank = 5;
        if (haveRanks) {
            // A slot that is masked out stays empty, which differs from the bar of a missing rank.
            if ((mask & (1u << i)) == 0) continue;
            // Larger values are cut to 5, which keeps the index inside kRankTexts.
            rank = std::min<int>(ranks[static_cast<std::size_t>(i)], 5);
        }
        // Parameter bit 2 makes rank 4 count as none: it shows the bar and is dimmed like one.
        if ((parameter & 0x4) != 0 && rank == 4) rank = 5;
        const bool dim = rank == 5 || ((parameter & 0x4) != 0 && rank > 3);
        if (dim) {
            param->flags |= drawflag::kAlpha;
            // Half of the caller's alpha if one is set, otherwise half of 256: 200 becomes 100,
            // and no alpha becomes 128.
            param->alpha = static_cast<uint16_t>(((savedFlags & drawflag::kAlpha) != 0 ? savedAlpha : 256) / 2);
        }
        skin.DrawTextRecord(GetSysText(kRankTexts[static_cast<std::size_t>(rank)], 0), slot, param);
        // Restored for each slot, so a dimmed rank does not dim the ones after it.
        param->flags = savedFlags;
        param->alpha = savedAlpha;
    }
    // The elements from 4 on are left out only when flag bit 29 is set and bit 28 is clear.
    if (((param->flags >> 28) & 3) != 2) ElementsFrom(skin, part, 4, param);
}

// The icon bits of a squad's cell move value: the special forms 81, 82 and 83 show air, air and water, water; above
// them nothing; below them each layer that some member can take.
void TagMoveIcons(uint16_t moveValue, uint8_t& icons, bool& special) {
    // The high byte is the form code and the low byte holds four 2-bit fields, one per layer. With
    // code 0 and low byte 0x05, layers 0 and 1 are non-zero and icons becomes 3.
    const int code = moveValue >> 8;
    icons = 0;
    special = false;
    if (code >= 81 && code <= 83) {
        static constexpr std::array<uint8_t, 3> kSpecialIcons = {1, 5, 4};
        icons = kSpecialIcons[static_cast<std::size_t>(code - 81)];
        special = true;
    } else if (code < 81) {
        for (int layer = 0; layer < 4; ++layer) {
            if (((moveValue >> (2 * layer)) & 3) != 0) icons = static_cast<uint8_t>(icons | 1u << layer);
        }
    }
}

// Collects a number, icon bits and the special mark from one of three sources, then draws the
// number, the icons and the remaining elements. Flag bits 29 and 28 leave out the number and the
// icons.
void ProgramMovement(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    int32_t value = 0;
    uint8_t icons = 0;
    bool special = false;
    bool dashes = false;
    const bool questions = (param->flags & drawflag::kQuestionMarks) != 0;
    const bool pointerMode = !UnitMode(param) && !questions;
    // Tested before the sources, so userData is not read when question marks are asked for.
    if (questions) {
        // all zero, no icons
    } else if ((param->flags & programflag::kUnit) != 0) {
        const auto* unit = static_cast<const Coordinator*>(param->userData);
        const RobotObject* robot = unit != nullptr ? unit->robot : nullptr;
        value = GetUnitMovement(unit);
        const int32_t type = vela::mt::GetMoveTypeIndex(unit);
        special = type >= 81 && type <= 83;
        icons = static_cast<uint8_t>((IsRobotMoveFlag0(unit, robot) ? 1 : 0) | (IsRobotMoveFlag1(unit, robot) ? 2 : 0) |
                                     (IsRobotMoveFlag2(unit, robot) ? 4 : 0) | (IsRobotMoveFlag3(unit, robot) ? 8 : 0));
    } else if ((param->flags & programflag::kTag) != 0) {
        const auto* tag = static_cast<const TagDun*>(param->userData);
        // A tag without a first unit has no movement to show, so its number becomes dashes and its
        // icons stay inactive.
        if (!HasTagFirstUnit(tag)) {
            dashes = true;
        } else {
            value = GetTagMoveRange(tag);
            TagMoveIcons(rask::mt::GetCellMoveValue(tag), icons, special);
        }
    } else if (param->userData != nullptr) {
        // Pointer mode packs three bytes: the number, the icon bits and the special mark.
        std::array<uint8_t, 3> bytes{};
        std::memcpy(bytes.data(), param->userData, 3);
        value = bytes[0];
        icons = bytes[1];
        special = bytes[2] != 0;
    }
    Element(skin, part, 0, param);
    const uint32_t savedFlags = param->flags;
    if ((param->flags & programflag::kBit29) == 0) {
        if (dashes) param->flags |= drawflag::kDashes;
        skin.DrawNumberSubPart(value, part, 0, param);
        param->flags = savedFlags;
    }
    if ((param->flags & programflag::kBit28) == 0) {
        auto iconSet = [&](int shift) {
            for (int k = 1; k <= 3; ++k) {
                // Three icons are drawn from consecutive bits; an inactive one shows variant 0, or
                // nothing for a special form. With icons 5, the first and third are active and the
                // second is inactive or absent. The fourth layer's bit has no icon in this loop.
                if ((icons >> (shift + k - 1)) & 1) {
                    Variant(skin, part, k, k, param);
                } else if (!special) {
                    Variant(skin, part, k, 0, param);
                }
            }
        };
        if ((param->flags & programflag::kBit27) != 0 && pointerMode) {
            // Bits 4 to 6 carry a second icon set that only pointer mode can supply; it is drawn
            // before the set in the low bits.
            iconSet(4);
            param->flags |= drawflag::kAlpha;
            param->alpha = static_cast<uint16_t>(param->alpha / 4);
        }
        iconSet(0);
    }
    ElementsFrom(skin, part, 6, param);
}

// Draws element 0, then the pilot's face inside the frame taken from group sub-part 1, then
// element 2 over it where the part has one. Without a frame, or with pilot id -1, only the face is
// missing.
void ProgramPortrait(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    Element(skin, part, 0, param);
    SkinRecord frame = skin.FindSubPart(part, kGroup, 1);
    if (param != nullptr && frame != nullptr) {
        const ImageBounds b = ElementBounds(skin, skin.GetSubPartTarget(frame), 0);
        const int32_t pilotId = UnitMode(param) ? GetUnitPilotId(ProgramUnit(param)) : DataWord(param);
        if (pilotId != -1) {
            const bool alphaOn = (param->flags & drawflag::kAlpha) != 0;
            int alpha = 255;
            // While the alpha flag is on, flag bit 29 makes the face fully transparent; the part's
            // other elements keep the caller's alpha.
            if (alphaOn) alpha = (param->flags & programflag::kBit29) != 0 ? 0 : param->alpha;
            const int brightness =
                (param->flags & drawflag::kBrightness) != 0 ? std::min<int>(param->brightness, 255) : 255;
            // Turns the -1..1 skin position into 1920 x 1080 pixels: -1 lands at about 0, 0 at
            // about 960 and 1 at about 1920. The y line does the same with 540.
            const float x = (Read<float>(frame, 4) + param->x + b.minX) * 960.0f + 960.000244140625f;
            const float y = (Read<float>(frame, 8) + param->y + b.minY) * 540.0f + 540.00048828125f;
            ResetShadersIfChanged(1, 0);
            DrawPilotPicture(pilotId, 0, pictureflag::kFace, x, y, 0, PictureScaleFromWidth((b.maxX - b.minX) * 960.0f),
                             static_cast<float>(alpha) / 255.0f, static_cast<float>(brightness) / 255.0f);
            // The picture needs its own shader state, so it is switched again before element 2 is
            // drawn.
            ResetShadersIfChanged(0, 0);
        }
    }
    if (ElementCount(part) >= 3) Element(skin, part, 2, param);
}

void ProgramMapIcon(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    // The icon is placed in virtual screen 4 and the skin continues in 6, so there must be no
    // early return between here and the end.
    SetVirtualScreen(4);
    const ImageBounds b = ElementBounds(skin, part, 0);
    const int32_t robotId = UnitMode(param) ? GetUnitRobotId(ProgramUnit(param)) : DataWord(param);
    if (robotId != -1) {
        // Centred on the element, standing on its bottom edge, as tall as it is.
        const float x = (b.minX + param->x) * 960.0f + (b.maxX - b.minX) * 480.0f + 960.0f + 1.0f / 3840.0f;
        const float y = (param->y + b.maxY) * 540.0f + 540.00048828125f;
        uint32_t color = 0xffffffffu;
        // Starts from opaque white, so the icon takes on just the colour changes the param asks
        // for.
        DrawParam::ModulateColor(color, param);
        DrawUnitMapIcon(robotId, x, y, 0.0f, (param->flags & programflag::kBit28) != 0 ? 1 : 0, 0,
                        (b.maxY - b.minY) * 540.0f, (param->flags & programflag::kBit29) != 0 ? 1 : 0,
                        Read<uint16_t>(part, 10) == 1 ? 1 : 0, color);
    }
    SetVirtualScreen(6);
}

// Draws a tag's number in its side's colour, on the sub-part chosen by its kind class c; d is the
// number. The values come from the tag or from a packed word, and with neither the number is
// dashes.
void ProgramBadge(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    // The whole param is copied, because user data, flags and colour are all replaced below.
    DrawParam saved = *param;
    int32_t d = 0;
    int32_t c = 2;
    bool dashes = true;
    if (UnitMode(param)) {
        const TagDun* tag = ProgramTag(param);
        static constexpr std::array<uint32_t, 4> kSideColors = {0, 0xff4040c0u, 0xff00c0ffu, 0xff00ff00u};
        const int32_t group = GetTagSideGroup(tag);
        // Index 0 of the colours is a filler; a group outside 1 to 3 keeps the caller's colour.
        if (group >= 1 && group <= 3) {
            param->colorOverride = kSideColors[static_cast<std::size_t>(group)];
            param->flags |= drawflag::kColorOverride;
        }
        c = GetTagKindClass(tag);
        d = GetTagNumberPlusOne(tag);
        dashes = false;
    } else if ((param->flags & programflag::kBit28) != 0) {
        // The low half is the number and the high half the class: 0x00010005 gives class 1 and
        // number 5, which is shown as 4 after the subtraction below.
        const auto word = static_cast<uint32_t>(UserWord(param));
        d = static_cast<int32_t>(word & 0xffff);
        c = static_cast<int32_t>(word >> 16);
        dashes = false;
    }
    // Zero is tested before class 1 loses one, so a class 1 tag with number 1 shows 0 and not
    // dashes.
    if (c == 3 || c == 4 || d == 0) dashes = true;
    if (c == 1) d -= 1;
    param->userData = WordData(d);
    // The user data is now a plain number; with the unit or tag bit left on, it would be taken for
    // a pointer.
    param->flags &= ~(programflag::kUnit | programflag::kTag);
    param->flags |= drawflag::kLeadingZeros;
    if (dashes) param->flags |= drawflag::kDashes;
    // Classes above 2 share the third sub-part.
    skin.DrawSubPart(skin.FindSubPart(part, skinfmt::kTableProgramPart, std::min(c, 2)), 0, param, nullptr);
    *param = saved;
}

void ProgramFixedScales(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    std::array<int32_t, 4> v{};
    int32_t a = 0, b = 0;  // the values of the absolute bars
    if (UnitMode(param)) {
        // Either bit: the user data is a tag, and its first unit shows its values on the fixed scales.
        const auto* tag = static_cast<const TagDun*>(param->userData);
        const Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
        if (unit != nullptr && unit->robot != nullptr) {
            // The scale ends 10000 and 400 stand where the other gauges have the unit's maxima, so
            // bars of different units can be compared; the real maxima go to the absolute bars.
            v = {GetUnitHp(unit), 10000, GetUnitEn(unit), 400};
            a = GetUnitMaxHp(unit);
            b = GetUnitMaxEn(unit);
        }
    } else {
        if (param->userData == nullptr) return;
        const int32_t* values = nullptr;
        // In pointer mode userData points to a pointer to the four values, one step more than
        // GaugeValues expects; either pointer may be null, and then nothing is drawn.
        std::memcpy(&values, param->userData, sizeof values);
        if (values == nullptr) return;
        std::memcpy(v.data(), values, sizeof v);
        a = v[1];
        b = v[3];
    }
    Element(skin, part, 0, param);
    SkinRecord absolute = skin.FindSubPart(part, kGroup, 1);
    if (absolute != nullptr) {
        const float x = param->x, y = param->y;
        // This shifts the param by the group's offset, so x and y are put back before the double
        // gauge is drawn.
        AddPartOffset(&skin, absolute, param);
        SkinRecord target = skin.GetSubPartTarget(absolute);
        // A maximum of 6500 fills 0.65 of the bar, and anything above 10000 is cut to a full bar.
        DrawSkinBar(skin, target, 0, std::min(static_cast<float>(a) / 10000.0f, 1.0f), param);
        DrawSkinBar(skin, target, 1, std::min(static_cast<float>(b) / 400.0f, 1.0f), param);
        param->x = x;
        param->y = y;
    }
    DrawDoubleGauge(v, skin, skin.FindSubPart(part, kGroup, 3), 0, param);
    ElementsFrom(skin, part, 5, param);
}

// The spirit effects of the icon rows in order: list A is the first 15, list B all 16. Effect n is bit n - 1.
constexpr std::array<uint8_t, 16> kSpiritIconEffects = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 13, 16};

// List B only adds effect 16 at the end, so both lists share one table and differ in the count.
constexpr int kSpiritListA = 15;

// Works out one colour offset per icon, then draws the row of icons with the colours found at
// those offsets. Part parameter 2 compares the crew's effects with the pilot's record; other
// values show the active effects in the side's colour.
void ProgramSpiritIcons(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    Variant(skin, part, 0, 0, param);
    // Each icon takes the colour of a text slot of the first text sub-part, chosen by its offset: 0 inactive, the
    // others as below.
    SkinRecord text = skin.FindSubPart(part, skinfmt::kTableText, 0);
    int count = kSpiritListA;
    std::array<int, 16> offsets{};
    const auto bit = [](uint32_t word, int i) {
        // The table does not run straight through: icon 12 is effect 14, so it tests bit 13.
        return ((word >> (kSpiritIconEffects[static_cast<std::size_t>(i)] - 1)) & 1) != 0;
    };
    if (Read<uint16_t>(part, 10) == 2) {
        // The crew's active effects against the pilot record's word: 1 where they differ, 2 where both hold it.
        const Coordinator* unit = ProgramUnit(param);
        const uint32_t active = GetCrewSpiritFlags(unit);
        const uint32_t recorded = GetUnitPilotSpiritWord(unit);
        for (int i = 0; i < count; ++i) {
            // With active 0b011 and recorded 0b001, icon 0 is in both and gets 2, icon 1 differs
            // and gets 1, and icon 2 is in neither and gets 0.
            offsets[static_cast<std::size_t>(i)] = bit(active ^ recorded, i) ? 1 : (bit(active, i) ? 2 : 0);
        }
    } else {
        // The active effects in the colour of the side group; effect 16 only on the sides the first flag word names.
        const Coordinator* unit = ProgramUnit(param);
        const TagDun* tag = ProgramTag(param);
        // A unit without a tag is treated as side 0.
        const int32_t side = tag != nullptr ? tag->State().side : 0;
        if (GetScenarioFlagBit(0, side) != 0) count = static_cast<int>(kSpiritIconEffects.size());
        const uint32_t active = GetCrewSpiritFlags(unit);
        for (int i = 0; i < count; ++i) {
            // One is added so that side group 0 does not fall on offset 0, the inactive colour.
            offsets[static_cast<std::size_t>(i)] = bit(active, i) ? rask::mt::GetSideGroup(side) + 1 : 0;
        }
    }
    const DrawParam saved = *param;
    param->colorOperation = 1;
    // The override flags are set once for the whole row; the loop changes only the colour and
    // palette they refer to.
    param->flags |= drawflag::kColorOverride | drawflag::kPaletteOverride | drawflag::kColorOperation;
    for (int i = 0; i < count; ++i) {
        uint32_t color = 0;
        uint8_t palette = 0;
        skin.GetTextSubPartColor(text, &color, &palette, offsets[static_cast<std::size_t>(i)]);
        param->colorOverride = color;
        param->paletteIndex = palette;
        skin.DrawSubPart(skin.FindSubPart(part, 7, i), 0, param, nullptr);
    }
    *param = saved;
}

}  // namespace

void RegisterUnitSkinPrograms() {
    RegisterSkinProgram(12, ProgramGauges);
    RegisterSkinProgram(13, ProgramTerrainRanks);
    RegisterSkinProgram(15, ProgramMovement);
    RegisterSkinProgram(16, ProgramPortrait);
    RegisterSkinProgram(18, ProgramOneGauge);
    RegisterSkinProgram(19, ProgramMapIcon);
    RegisterSkinProgram(21, ProgramBadge);
    RegisterSkinProgram(25, ProgramFixedScales);
    RegisterSkinProgram(32, ProgramSpiritIcons);
}
