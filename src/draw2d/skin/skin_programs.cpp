#include "draw2d/skin/skin_programs.h"

#include "app/input/button_hints.h"
#include "app/input/input_manager.h"
#include "app/input/keyboard_device.h"
#include "app/input/steam_input_state.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/window_queries.h"
#include "draw2d/renderer2d.h"
#include "intermission/pilot_portrait.h"
#include "map/map_icons.h"
#include "map/unit_spirit_word.h"
#include "rules/unit_rule_values.h"
#include "script/scenario_flags.h"
#include "ui/sys_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

using skinfmt::Read;

constexpr int kGroup = skinfmt::kTablePartGroup;

int32_t UserWord(const DrawParam* param) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(param->userData));
}
void* WordData(int32_t value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }
// An id in the user-data word; -1 (none) without user data.
int32_t DataWord(const DrawParam* param) { return param->userData == nullptr ? -1 : UserWord(param); }

bool UnitMode(const DrawParam* param) {
    return (param->flags & (programflag::kUnit | programflag::kTag)) != 0;
}

// The unit of the user data: the unit itself (bit 31) or the tag's slot-0 unit (bit 30); null in pointer mode.
const Coordinator* ProgramUnit(const DrawParam* param) {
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
        return unit != nullptr ? unit->owner : nullptr;
    }
    if ((param->flags & programflag::kTag) != 0) return static_cast<const TagDun*>(param->userData);
    return nullptr;
}

// The normalised bounds of element k's image (all 0 when it is missing).
struct ImageBounds {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};
ImageBounds ElementBounds(const KZT_Skin& skin, SkinRecord part, int k) {
    int32_t kind = -1;
    SkinRecord image = skin.GetElementTarget(part, k, &kind);
    ImageBounds b;
    skin.GetPartBounds(image, kind, b.minX, b.minY, b.maxX, b.maxY);
    return b;
}

int ElementCount(SkinRecord part) { return Read<uint16_t>(part, 6); }

void Element(KZT_Skin& skin, SkinRecord part, int k, DrawParam* param) {
    if (k < ElementCount(part)) skin.RunPartElement(part, k, param);
}

void ElementsFrom(KZT_Skin& skin, SkinRecord part, int k, DrawParam* param) {
    for (int e = k; e < ElementCount(part); ++e) skin.RunPartElement(part, e, param);
}

void Variant(KZT_Skin& skin, SkinRecord part, int k, int variant, DrawParam* param) {
    skin.DrawSubPart(skin.FindSubPart(part, kGroup, k), variant, param, nullptr);
}

// Element k run with a value in the user data (a number program below it reads the word); the word is no unit or
// tag, so their flags are off for the element.
void ValueElement(KZT_Skin& skin, SkinRecord part, int k, int32_t value, DrawParam* param) {
    void* saved = param->userData;
    const uint32_t savedFlags = param->flags;
    param->userData = WordData(value);
    param->flags &= ~(programflag::kUnit | programflag::kTag);
    Element(skin, part, k, param);
    param->userData = saved;
    param->flags = savedFlags;
}

// Colour table entry 1 at a tenth of the maximum or less, entry 5 at a quarter or less.
void LowValueColor(const KZT_Skin& skin, int32_t value, int32_t maximum, DrawParam* param) {
    if (maximum == 0) return;
    int entry = -1;
    if (maximum / 10 >= value) {
        entry = 1;
    } else if (maximum / 4 >= value) {
        entry = 5;
    }
    if (entry < 0) return;
    param->colorOverride = skin.ColorAt(entry);
    param->flags |= drawflag::kColorOverride;
}

float Ratio(int32_t value, int32_t maximum) {
    return maximum == 0 ? 0.0f : static_cast<float>(std::max(value, 0)) / static_cast<float>(maximum);
}

// ---- the programs -----------------------------------------------------------------------------------------------

void ProgramOptionalMarks(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr || param->userData == nullptr) return;
    uint16_t flags = 0;
    std::memcpy(&flags, param->userData, sizeof flags);
    Element(skin, part, 0, param);
    if ((flags & 0x8) != 0) Element(skin, part, 1, param);
    if ((flags & 0x10) != 0) Element(skin, part, 2, param);
    if ((flags & 0x2) != 0) Element(skin, part, 3, param);
    if ((flags & 0x20) != 0) Element(skin, part, 4, param);
    if (ElementCount(part) < 6) return;
    if ((flags & 0x4) != 0) Element(skin, part, 5, param);
    if (flags >= 256) Variant(skin, part, 6, flags / 256 - 1, param);
}

void ProgramDigits(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    const int n = Read<uint16_t>(part, 10);
    if ((param->flags & programflag::kBit27) != 0) {
        DrawDigitRun(skin, part, param, n, 0, true);
    } else {
        DrawDigitSlots(skin, part, param, n, 0, true);
    }
}

// HP, max HP, EN, max EN of the unit or from the pointer; false (all 0) without values: no pointer, or a unit without
// robot.
bool GaugeValues(const DrawParam* param, std::array<int32_t, 4>& values) {
    if (UnitMode(param)) {
        const Coordinator* unit = ProgramUnit(param);
        if (unit == nullptr || unit->robot == nullptr) return false;
        values = {GetUnitHp(unit), GetUnitMaxHp(unit), GetUnitEn(unit), GetUnitMaxEn(unit)};
        return true;
    }
    if (param->userData == nullptr) return false;
    std::memcpy(values.data(), param->userData, sizeof values);
    return true;
}

// The two int32 values a program reads from its user data; without user data the part runs as it stands and the
// answer is false (also for no parameters).
bool ReadTwoValuesOrRunPart(KZT_Skin& skin, SkinRecord part, DrawParam* param, std::array<int32_t, 2>& v) {
    if (param == nullptr) return false;
    if (param->userData == nullptr) {
        skin.RunPart(part, param);
        return false;
    }
    std::memcpy(v.data(), param->userData, sizeof v);
    return true;
}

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
        if (v[0] >= 100000) {
            param->flags |= drawflag::kQuestionMarks;
        } else {
            LowValueColor(skin, v[0], v[1], param);
        }
        ValueElement(skin, part, 8, v[0], param);
        if (ElementCount(part) >= 11) ValueElement(skin, part, 10, v[1], param);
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
        if (hp && value > 99999) {
            param->flags |= drawflag::kQuestionMarks;
        } else if (hp) {
            LowValueColor(skin, value, maximum, param);
        }
        ValueElement(skin, part, 5, std::max(value, 0), param);
    }
    param->colorOverride = savedColor;
    param->flags = savedFlags;
}

constexpr std::array<const char*, 6> kRankTexts = {"BTKW_S", "BTKW_A", "BTKW_B", "BTKW_C", "BTKW_D", "BTKW_BAR_2"};

// The four ranks a unit shows: parameter bits 0-1 choose the pilot's (1), the robot's (2), none (3) or both combined
// (0: the mean, rounded up, where both exist).
void UnitTerrainRanks(const Coordinator* unit, uint16_t parameter, std::array<uint8_t, 4>& ranks) {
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
                    ranks[i] = static_cast<uint8_t>((p + r + ((p ^ r) & 1)) / 2);
                } else {
                    ranks[i] = static_cast<uint8_t>(hasPilot ? p : r);
                }
            }
    }
}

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
        if ((param->flags & programflag::kBit29) != 0) mask = bytes[4];
        haveRanks = true;
    }
    const uint32_t savedFlags = param->flags;
    const uint16_t savedAlpha = param->alpha;
    for (int i = 0; i < 4; ++i) {
        SkinRecord slot = skin.FindElementRecord(part, skinfmt::kTableText, i);
        int rank = 5;
        if (haveRanks) {
            if ((mask & (1u << i)) == 0) continue;
            rank = std::min<int>(ranks[static_cast<std::size_t>(i)], 5);
        }
        if ((parameter & 0x4) != 0 && rank == 4) rank = 5;
        const bool dim = rank == 5 || ((parameter & 0x4) != 0 && rank > 3);
        if (dim) {
            param->flags |= drawflag::kAlpha;
            param->alpha = static_cast<uint16_t>(((savedFlags & drawflag::kAlpha) != 0 ? savedAlpha : 256) / 2);
        }
        skin.DrawTextRecord(GetSysText(kRankTexts[static_cast<std::size_t>(rank)], 0), slot, param);
        param->flags = savedFlags;
        param->alpha = savedAlpha;
    }
    if (((param->flags >> 28) & 3) != 2) ElementsFrom(skin, part, 4, param);
}

void ProgramPageIndicator(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    std::array<int32_t, 2> v{};
    if (!ReadTwoValuesOrRunPart(skin, part, param, v)) return;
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
    pulsed(1, v[0] > 1 || ((param->flags & programflag::kBit29) != 0 && v[0] != 0));
    pulsed(0, v[0] < v[1]);
    if (ElementCount(part) >= 3) {
        Element(skin, part, 3, param);
        skin.DrawNumberRecord(v[0], skin.FindElementRecord(part, skinfmt::kTableNumber, 0), param);
        skin.DrawNumberRecord(v[1], skin.FindElementRecord(part, skinfmt::kTableNumber, 1), param);
    }
}

// The icon bits of a squad's cell move value: the special forms 81, 82 and 83 show air, air and water, water; above
// them nothing; below them each layer that some member can take.
void TagMoveIcons(uint16_t moveValue, uint8_t& icons, bool& special) {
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

void ProgramMovement(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    int32_t value = 0;
    uint8_t icons = 0;
    bool special = false;
    bool dashes = false;
    const bool questions = (param->flags & drawflag::kQuestionMarks) != 0;
    const bool pointerMode = !UnitMode(param) && !questions;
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
        if (!HasTagFirstUnit(tag)) {
            dashes = true;
        } else {
            value = GetTagMoveRange(tag);
            TagMoveIcons(rask::mt::GetCellMoveValue(tag), icons, special);
        }
    } else if (param->userData != nullptr) {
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
                if ((icons >> (shift + k - 1)) & 1) {
                    Variant(skin, part, k, k, param);
                } else if (!special) {
                    Variant(skin, part, k, 0, param);
                }
            }
        };
        if ((param->flags & programflag::kBit27) != 0 && pointerMode) {
            iconSet(4);
            param->flags |= drawflag::kAlpha;
            param->alpha = static_cast<uint16_t>(param->alpha / 4);
        }
        iconSet(0);
    }
    ElementsFrom(skin, part, 6, param);
}

void ProgramPortrait(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    Element(skin, part, 0, param);
    SkinRecord frame = skin.FindSubPart(part, kGroup, 1);
    if (param != nullptr && frame != nullptr) {
        const ImageBounds b = ElementBounds(skin, skin.GetSubPartTarget(frame), 0);
        const int32_t pilotId = UnitMode(param) ? GetUnitPilotId(ProgramUnit(param)) : DataWord(param);
        if (pilotId != -1) {
            const bool alphaOn = (param->flags & drawflag::kAlpha) != 0;
            int alpha = 255;
            if (alphaOn) alpha = (param->flags & programflag::kBit29) != 0 ? 0 : param->alpha;
            const int brightness =
                (param->flags & drawflag::kBrightness) != 0 ? std::min<int>(param->brightness, 255) : 255;
            const float x = (Read<float>(frame, 4) + param->x + b.minX) * 960.0f + 960.000244140625f;
            const float y = (Read<float>(frame, 8) + param->y + b.minY) * 540.0f + 540.00048828125f;
            ResetShadersIfChanged(1, 0);
            DrawPilotPortrait(pilotId, 0, x, y, 0, (b.maxX - b.minX) * 960.0f / 240.0f,
                              static_cast<float>(alpha) / 255.0f, static_cast<float>(brightness) / 255.0f);
            ResetShadersIfChanged(0, 0);
        }
    }
    if (ElementCount(part) >= 3) Element(skin, part, 2, param);
}

void ProgramTwoNumbers(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    std::array<int32_t, 2> v{};
    if (!ReadTwoValuesOrRunPart(skin, part, param, v)) return;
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

void ProgramMapIcon(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    SetVirtualScreen(4);
    const ImageBounds b = ElementBounds(skin, part, 0);
    const int32_t robotId = UnitMode(param) ? GetUnitRobotId(ProgramUnit(param)) : DataWord(param);
    if (robotId != -1) {
        // Centred on the element, standing on its bottom edge, as tall as it is.
        const float x = (b.minX + param->x) * 960.0f + (b.maxX - b.minX) * 480.0f + 960.0f + 1.0f / 3840.0f;
        const float y = (param->y + b.maxY) * 540.0f + 540.00048828125f;
        uint32_t color = 0xffffffffu;
        DrawParam::ModulateColor(color, param);
        DrawUnitMapIcon(robotId, x, y, 0.0f, (param->flags & programflag::kBit28) != 0 ? 1 : 0, 0,
                        (b.maxY - b.minY) * 540.0f, (param->flags & programflag::kBit29) != 0 ? 1 : 0,
                        Read<uint16_t>(part, 10) == 1 ? 1 : 0, color);
    }
    SetVirtualScreen(6);
}

void ProgramFourIcons(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr || param->userData == nullptr) return;
    const auto* bytes = static_cast<const uint8_t*>(param->userData);
    Element(skin, part, 0, param);
    for (int k = 1; k <= 4; ++k) Variant(skin, part, k, bytes[k - 1], param);
}

void ProgramBadge(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    DrawParam saved = *param;
    int32_t d = 0;
    int32_t c = 2;
    bool dashes = true;
    if (UnitMode(param)) {
        const TagDun* tag = ProgramTag(param);
        static constexpr std::array<uint32_t, 4> kSideColors = {0, 0xff4040c0u, 0xff00c0ffu, 0xff00ff00u};
        const int32_t group = GetTagSideGroup(tag);
        if (group >= 1 && group <= 3) {
            param->colorOverride = kSideColors[static_cast<std::size_t>(group)];
            param->flags |= drawflag::kColorOverride;
        }
        c = GetTagKindClass(tag);
        d = GetTagNumberPlusOne(tag);
        dashes = false;
    } else if ((param->flags & programflag::kBit28) != 0) {
        const auto word = static_cast<uint32_t>(UserWord(param));
        d = static_cast<int32_t>(word & 0xffff);
        c = static_cast<int32_t>(word >> 16);
        dashes = false;
    }
    if (c == 3 || c == 4 || d == 0) dashes = true;
    if (c == 1) d -= 1;
    param->userData = WordData(d);
    param->flags &= ~(programflag::kUnit | programflag::kTag);
    param->flags |= drawflag::kLeadingZeros;
    if (dashes) param->flags |= drawflag::kDashes;
    skin.DrawSubPart(skin.FindSubPart(part, skinfmt::kTableProgramPart, std::min(c, 2)), 0, param, nullptr);
    *param = saved;
}

void ProgramBackgroundDigits(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    Element(skin, part, 0, param);
    DrawDigitSlots(skin, part, param, Read<uint16_t>(part, 10), 1, true);
}

void ProgramOneNumber(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    skin.DrawNumberSubPart(UserWord(param), part, 0, param);
    ElementsFrom(skin, part, 1, param);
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
            v = {GetUnitHp(unit), 10000, GetUnitEn(unit), 400};
            a = GetUnitMaxHp(unit);
            b = GetUnitMaxEn(unit);
        }
    } else {
        if (param->userData == nullptr) return;
        const int32_t* values = nullptr;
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
        AddPartOffset(&skin, absolute, param);
        SkinRecord target = skin.GetSubPartTarget(absolute);
        DrawSkinBar(skin, target, 0, std::min(static_cast<float>(a) / 10000.0f, 1.0f), param);
        DrawSkinBar(skin, target, 1, std::min(static_cast<float>(b) / 400.0f, 1.0f), param);
        param->x = x;
        param->y = y;
    }
    DrawDoubleGauge(v, skin, skin.FindSubPart(part, kGroup, 3), 0, param);
    ElementsFrom(skin, part, 5, param);
}

void ProgramSingleDigits(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    Variant(skin, part, 0, 0, param);
    if (param->userData == nullptr) return;
    const auto* bytes = static_cast<const int8_t*>(param->userData);
    for (int k = 1; k <= 3; ++k) {
        skin.DrawSubPartIndexed(skin.FindSubPart(part, kGroup, k), bytes[k - 1] % 10 + 2, param);
    }
}

void ProgramPips(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    const auto word = static_cast<uint32_t>(UserWord(param));
    const auto full = static_cast<int8_t>(word & 0xff);
    const auto half = static_cast<int8_t>((word >> 8) & 0xff);
    Element(skin, part, 0, param);
    const int k = std::min(ElementCount(part) - 1, Read<uint16_t>(part, 10) != 0 ? 15 : 10);
    for (int i = 0; i < k; ++i) Variant(skin, part, i + 1, i < full ? 2 : (i < half ? 1 : 0), param);
}

void ProgramNumbersFromData(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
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

// The spirit effects of the icon rows in order: list A is the first 15, list B all 16. Effect n is bit n - 1.
constexpr std::array<uint8_t, 16> kSpiritIconEffects = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 13, 16};
constexpr int kSpiritListA = 15;

void ProgramSpiritIcons(KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (param == nullptr) return;
    Variant(skin, part, 0, 0, param);
    // Each icon takes the colour of a text slot of the first text sub-part, chosen by its offset: 0 inactive, the
    // others as below.
    SkinRecord text = skin.FindSubPart(part, skinfmt::kTableText, 0);
    int count = kSpiritListA;
    std::array<int, 16> offsets{};
    const auto bit = [](uint32_t word, int i) {
        return ((word >> (kSpiritIconEffects[static_cast<std::size_t>(i)] - 1)) & 1) != 0;
    };
    if (Read<uint16_t>(part, 10) == 2) {
        // The crew's active effects against the pilot record's word: 1 where they differ, 2 where both hold it.
        const Coordinator* unit = ProgramUnit(param);
        const uint32_t active = GetCrewSpiritFlags(unit);
        const uint32_t recorded = GetUnitPilotSpiritWord(unit);
        for (int i = 0; i < count; ++i) {
            offsets[static_cast<std::size_t>(i)] = bit(active ^ recorded, i) ? 1 : (bit(active, i) ? 2 : 0);
        }
    } else {
        // The active effects in the colour of the side group; effect 16 only on the sides the first flag word names.
        const Coordinator* unit = ProgramUnit(param);
        const TagDun* tag = ProgramTag(param);
        const int32_t side = tag != nullptr ? tag->State().side : 0;
        if (GetScenarioFlagBit(0, side) != 0) count = static_cast<int>(kSpiritIconEffects.size());
        const uint32_t active = GetCrewSpiritFlags(unit);
        for (int i = 0; i < count; ++i) {
            offsets[static_cast<std::size_t>(i)] = bit(active, i) ? rask::mt::GetSideGroup(side) + 1 : 0;
        }
    }
    const DrawParam saved = *param;
    param->colorOperation = 1;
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

void ProgramButtonIcon(KZT_Skin& skin, SkinRecord, DrawParam* param) {
    if (param == nullptr || param->userData2 == nullptr) return;
    const auto* item = static_cast<const SkinKeyItem*>(param->userData2);
    const int position = item->b != 0 ? 11 : 9 + (item->a == 0 ? 1 : 0);
    int32_t index = skin.NameCount(1) > position ? skin.NameRecordIndex(1, position) : 0;
    SkinRecord part = skin.GetPart(skinfmt::kTableProgramPart, static_cast<uint32_t>(std::max(index, 0)));
    if (part == nullptr) return;
    const int family = static_cast<int>(GetInputManager().activeFamily);
    const DrawParam saved = *param;
    param->overrideGroup = GetButtonHintGroup(family);
    static constexpr std::array<int, 7> kHintIcons = {1, 0, 2, 3, 4, 5, 6};
    auto icon = [&](int element, int number) {
        param->overrideIndex = number;
        Element(skin, part, element, param);
    };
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
        if (first != 0) icons[count++] = hint(static_cast<uint32_t>(first));
        if (second != 0) icons[count++] = hint(static_cast<uint32_t>(second));
    } else if (family >= 3 && family <= 6) {
        std::array<int32_t, 8> origins{};
        const int n = std::min(GetSteamInputState().GetActionOrigins(item->code, origins), 2);
        for (int i = 0; i < n; ++i) {
            const int32_t origin = origins[static_cast<std::size_t>(i)];
            icons[count++] = family == 5   ? ButtonHintIndexSteamPlayStation(origin)
                             : family == 6 ? ButtonHintIndexSteamXbox(origin)
                                           : ButtonHintIndexSteam(origin);
        }
    } else {
        count = 1;
    }
    if (count == 1) {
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
        param->flags |= drawflag::kRectX | drawflag::kRectY;
        param->x0 = param->y0 = -10.0f;
        param->x1 = param->y1 = 10.0f;
    }
    skin.RunPart(part, param);
}

}  // namespace

const std::array<SkinProgram, kSkinProgramCount> kSkinDrawPrograms = {
    nullptr,                 nullptr,         nullptr,           nullptr,           nullptr,
    nullptr,                 nullptr,         nullptr,           nullptr,           nullptr,
    ProgramOptionalMarks,    ProgramDigits,   ProgramGauges,     ProgramTerrainRanks, ProgramPageIndicator,
    ProgramMovement,         ProgramPortrait, ProgramTwoNumbers, ProgramOneGauge,   ProgramMapIcon,
    ProgramFourIcons,        ProgramBadge,    ProgramBackgroundDigits, ProgramOneNumber, nullptr,
    ProgramFixedScales,      nullptr,         ProgramSingleDigits, nullptr,         nullptr,
    ProgramPips,             ProgramNumbersFromData, ProgramSpiritIcons, ProgramButtonIcon, ProgramPlainRun,
    nullptr,                 ProgramFullScreen,
};

// ---- shared routines --------------------------------------------------------------------------------------------

void SkinDigitCodes(const DrawParam& param, int n, std::array<int8_t, 16>& codes) {
    n = std::clamp(n, 0, 16);
    codes.fill(-3);
    if (n == 0) return;
    const int32_t c = UserWord(&param);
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
    for (int i = 0; i < n - 1 && codes[static_cast<std::size_t>(i)] == 0; ++i) {
        if (dashes || questions || !keepZeros) codes[static_cast<std::size_t>(i)] = blank;
    }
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
    n = std::min(DigitCount(part, n, a), 16);
    std::array<int8_t, 16> codes{};
    const bool questions = (param->flags & drawflag::kQuestionMarks) != 0;
    if (!questions) SkinDigitCodes(*param, n, codes);
    const uint32_t keep = param->flags & drawflag::kKeepState;
    for (int i = 0; i < n; ++i) {
        const int g = questions ? -1 : codes[static_cast<std::size_t>(i)];
        if (g == -3) continue;
        skin.DrawSubPartIndexed(skin.FindSubPart(part, kGroup, a + i), g + 2, param);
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
    SkinRecord p0 = skin.GetPart(skinfmt::kTablePointA, Read<uint16_t>(bar, 4));
    SkinRecord p1 = skin.GetPart(skinfmt::kTablePointA, Read<uint16_t>(bar, 4) + 1u);
    if (p0 == nullptr || p1 == nullptr) return;
    const float x0 = Read<float>(p0, 0), y0 = Read<float>(p0, 4), x1 = Read<float>(p1, 0), y1 = Read<float>(p1, 4);
    std::array<float, 4> points = {x0, y0, x0 + (x1 - x0) * ratio, y1};
    void* savedData = param->userData;
    const uint32_t savedFlags = param->flags;
    param->userData = points.data();
    param->flags |= drawflag::kUserPoints;
    skin.DrawPartImage(5, static_cast<uint32_t>(index), true, false, false, 0, param);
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
    AddPartOffset(&skin, groupSubPart, param);
    SkinRecord group = skin.GetSubPartTarget(groupSubPart);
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
    std::snprintf(text.data(), text.size(), "[%.9s]", name.data());
    skin.DrawTextRecord(text.data(), skin.FindElementRecord(part, skinfmt::kTableText, base + slot), param);
}
