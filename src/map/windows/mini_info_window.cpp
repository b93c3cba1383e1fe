/*
 * Draws the small land and unit windows over the map, either as a task that slides in and follows
 * the cursor's squad or through functions that other windows call when they draw. Both ways put a
 * record in DrawParam::userData and let the skin run callbacks that read it back and fill the
 * panes. The window stands on the side away from the cursor, and the last side is passed in again
 * so that it holds in the middle of the screen. The task keeps its own icons, while
 * DrawTagInfoWindow uses one cache shared by its callers.
 */
#include "ui/providers/mini_info_window.h"

#include "base/design_screen.h"
#include "base/utf8.h"
#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/tag_crew.h"
#include "data/window_queries.h"
#include "data/windows/unit_states.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/skin/skin_programs.h"
#include "ui/providers/map_window_services.h"
#include "ui/providers/mini_info.h"
#include "map/windows/map_window_input.h"
#include "data/providers/sys_text.h"
#include "ui/menus/skin_geometry.h"
#include "ui/task_manager.h"

#include <algorithm>
#include <cstdio>

namespace {

// The edges lie equally far from the middle, 0.1459 on either side of 0.5. Between them the window
// keeps the side it had.
constexpr float kInfoWindowLeftEdge = 0.3541f;
constexpr float kInfoWindowRightEdge = 0.6459f;
constexpr float kInfoWindowWidthPixels = 675.0f;
// These flags accompany the pointer given to DrawSubPart21WithData: the first when it is a unit,
// the second when it is a squad. Words and icon bytes go without either, so a flag must not leak
// into the next draw.
constexpr uint32_t kUnitDataFlag = 0x80000000u;
constexpr uint32_t kSquadDataFlag = 0x40000000u;
constexpr uint32_t kDimmedValueFlag = 0x10000u;

constexpr const char* kLandLayout = "KZFK_DL_Komado_MapLand";
constexpr const char* kUnitLayout = "KZFK_DL_Komado_MapUnit_ExV";
constexpr const char* kUnitFrameLayouts[4] = {"KZFK_DL_Komado_Unit_1_M", "KZFK_DL_Komado_Unit_2_M",
                                              "KZFK_DL_Komado_Unit_3_M", "KZFK_DL_Komado_Unit_4_M"};

constexpr SkinCallback kLandCallbacks[] = {nullptr, MiniInfoLand_DrawValues};
constexpr SkinCallback kUnitCallbacks[] = {nullptr, MiniInfoUnit_DrawHeader, MiniInfoUnit_DrawCrew,
                                           MiniInfoUnit_DrawStatus};

// The squad the unit window of DrawTagInfoWindow showed last and its icons.
struct TagInfoCache {
    // The pointer is a key for comparison. Icons are read again only when it changes, so a new
    // squad at the same address, or new icons of the same squad, need a reset to show.
    const rask::mt::TagDun* tag = nullptr;
    uint8_t icons[3] = {};
};
TagInfoCache g_tagInfoCache;

const MiniInfoUnitRecord* UnitRecordOf(const DrawParam* param) {
    return param != nullptr ? static_cast<const MiniInfoUnitRecord*>(param->userData) : nullptr;
}

// One null test on the result covers both a missing record and an empty slot.
vela::mt::Coordinator* RecordUnit(const MiniInfoUnitRecord* record, int32_t slot) {
    return record != nullptr ? GetTagSlotUnit(record->link.tag, slot) : nullptr;
}

void FillIcons(const rask::mt::TagDun* tag, uint8_t (&icons)[3]) {
    // Cleared first, so a null squad leaves empty icons rather than those of the squad before.
    std::fill(std::begin(icons), std::end(icons), uint8_t{0});
    if (tag != nullptr) GetUnitFormIconBytes(tag, icons);
}

// The side-group frame, then the contents with the record.
void DrawUnitWindow(KZT_Skin& skin, rask::mt::TagDun* tag, MiniInfoUnitRecord& record, DrawParam& param) {
    const int32_t group = GetTagSideGroup(tag);
    // A group outside 0 to 3 gets no frame, but its contents are still drawn.
    if (group >= 0 && group < 4) skin.DrawPartByName(kUnitFrameLayouts[group], &param, nullptr);
    param.userData = &record;
    skin.DrawPartByName(kUnitLayout, &param, kUnitCallbacks);
    // The record is a local of the caller, so the param must not go on pointing at it.
    param.userData = nullptr;
}

}  // namespace

void DrawSquadBattleCounter(KZT_Skin& skin, SkinRecord counter, const rask::mt::TagDun* tag, DrawParam* param) {
    if (tag != nullptr) skin.DrawImageSubPart(GetTagBattleCounterCapped(tag), counter, 0, param);
}

void DrawSquadExActionMarks(KZT_Skin& skin, SkinRecord marks, const rask::mt::TagDun* tag, DrawParam* param) {
    // The flag's bit number is also the image's index, so a cleared flag leaves a gap and does not
    // move the later marks. A null squad draws nothing.
    for (int32_t bit = 0; tag != nullptr && bit < 4; ++bit) {
        if (TestTagRuntimeFlagForward(tag, bit)) skin.DrawImageSubPart(0, marks, bit, param);
    }
}

// ---- side and offset ---------------------------------------------------------------------------------------------

void ResetTagInfoCache() { g_tagInfoCache = TagInfoCache{}; }

float GetInfoWindowRightOffset() {
    int32_t width = kDesignWidth;
    int32_t height = kDesignHeight;
    if (const KZT_Skin* skin = GetSystemSkin(); skin != nullptr && skin->IsBound()) skin->GetScreenSize(width, height);
    // The width is a divisor below, so zero or less is replaced by the design width.
    if (width <= 0) width = kDesignWidth;
    // The screen is 2 units wide here, so this is the distance from the left place to the right
    // one: at a width of 1920 it is 2 - 1350 / 1920, about 1.297.
    return 2.0f - 2.0f * kInfoWindowWidthPixels / static_cast<float>(width);
}

// A ratio of 0.2 gives 1, the right side; 0.8 gives 0, the left; 0.5 returns the side passed in.
int32_t InfoWindowSideFor(float ratio, int32_t side) {
    if (ratio < kInfoWindowLeftEdge) return 1;
    if (ratio > kInfoWindowRightEdge) return 0;
    return side;
}

int32_t GetInfoWindowSide(DrawParam* param, int32_t side) {
    float x = 0.0f;
    float y = 0.0f;
    GetMapCursorScreenPos(x, y);
    side = InfoWindowSideFor(x / static_cast<float>(kDesignWidth), side);
    // With a param the shift is already applied here, so a caller that passes one must not add the
    // offset again.
    if (param != nullptr && side == 1) param->x += GetInfoWindowRightOffset();
    return side;
}

// ---- the window task -------------------------------------------------------------------------------------------

int KZT_UIT_MiniInfoWindow::Open(void*, const KZT_TagCoordSet* source) {
    TakeOpenLink(source);
    shownUnit = GetTagSetUnit(&link);
    // Slides in from the left by default; once the side is known to be the right, the slide is
    // started again below with the opposite sign.
    StartSlide(*this, 1, -0.2f, 0.1f, 0.0f, 0.0f, 0);
    landRecord = nullptr;
    side = 0;
    FillIcons(link.tag, icons);
    // A value of -1 means no forecast, and the status callback leaves its gauge out.
    forecast.fill(-1);
    // Nothing is drawn yet, so there is no param to shift and only the side is wanted.
    side = static_cast<uint8_t>(GetInfoWindowSide(nullptr, 0));
    if (side == 1) StartSlide(*this, 1, 0.2f, 0.1f, 0.0f, 0.0f, 0);
    return 0;
}

int KZT_UIT_MiniInfoWindow::Update(int) {
    // Tested before the draw-off flag, so a hidden window can still be closed.
    if ((stateFlags & kTaskCloseAtNextUpdate) != 0) {
        if (parent != nullptr) parent->OnMessage(0, kMiniInfoClosedMessage, nullptr);
        return kTaskFinished;
    }
    if ((stateFlags & kTaskDrawOff) != 0) return kTaskKeepRunning;
    KZT_Skin* skin = GetSystemSkin();
    DrawParam param;
    InitDrawParam(param);
    ApplySlide(*this, param.x, param.y, 1, 0);
    if (landRecord != nullptr && skin != nullptr) {
        param.userData = landRecord;
        skin->DrawPartByName(kLandLayout, &param, kLandCallbacks);
        param.userData = nullptr;
    }
    // The land window's slide is dropped, since the unit window starts from its own side offset
    // and applies its own slide.
    param.x = 0.0f;
    param.y = 0.0f;
    // Read from the manager on each drawn update, which is how the window follows the cursor from
    // squad to squad.
    rask::mt::TagDun* tag = MapWindowManager(this).cursorTag;
    if (tag == nullptr) return kTaskKeepRunning;
    vela::mt::Coordinator* unit = GetTagSlotUnit(tag, 0);
    if (unit == nullptr) {
        // Forgotten so that the icons are read afresh when the cursor returns to the same squad.
        shownUnit = nullptr;
        return kTaskKeepRunning;
    }
    // The squad's first unit is the key here, so the icons also change when another unit takes
    // slot 0.
    if (unit != shownUnit) {
        FillIcons(tag, icons);
        shownUnit = unit;
    }
    side = static_cast<uint8_t>(GetInfoWindowSide(nullptr, side));
    // The offset has to be in place before the slide, which works on the param's position.
    if (side == 1) param.x += GetInfoWindowRightOffset();
    ApplySlide(*this, param.x, param.y, 2, 0);
    if (skin == nullptr) return kTaskKeepRunning;
    MiniInfoUnitRecord record;
    record.link.tag = tag;
    record.forecast = forecast;
    std::copy(std::begin(icons), std::end(icons), record.icons);
    DrawUnitWindow(*skin, tag, record, param);
    return kTaskKeepRunning;
}

void KZT_UIT_MiniInfoWindow::Close(int) {
    // The parent gets the message only while it is still listed with its manager, since it may
    // have gone before this window.
    if (parent != nullptr && IsListedWithOwner(this, parent)) parent->OnMessage(0, kMiniInfoClosedMessage, nullptr);
}

int KZT_UIT_MiniInfoWindow::OnMessage(int message, int operation, void* value) {
    // The base class comes first, and a message it has handled goes no further.
    if (KZT_UITask::OnMessage(message, operation, value) != 0) return 1;
    if (message == 0 && operation == kMiniInfoCloseMessage) {
        // Only marks the task; Update does the closing and tells the parent.
        SetStateFlags(kTaskCloseAtNextUpdate);
        return 1;
    }
    return 0;
}

// ---- drawing for other windows -------------------------------------------------------------------------------------

void ResetMiniInfoWindowState() { g_tagInfoCache = TagInfoCache{}; }

void DrawMapLandWindow(MiniInfoLandRecord* record, float y) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    DrawParam param;
    InitDrawParam(param);
    param.y = y;
    // A null record still draws the layout, but its callback then returns before writing any
    // values.
    param.userData = record;
    skin->DrawPartByName(kLandLayout, &param, kLandCallbacks);
}

// Returns the side used, for the caller to keep and pass in on the next draw. The early exits
// return it unchanged and draw nothing.
int32_t DrawTagInfoWindow(rask::mt::TagDun* tag, const TagListMng* candidates, bool onMapOnly, int32_t side,
                          const int32_t* forecast, bool computeSide, float y, SlideState* slide) {
    if (tag == nullptr) return side;
    if (onMapOnly && tag->State().onMap == 0) return side;
    if (candidates != nullptr) {
        bool listed = false;
        // Each candidate overwrites the flag, so the result depends on the walk stopping when the
        // lambda returns true at the match.
        candidates->ForEachInPlace([&](rask::mt::TagDun* candidate) { return listed = candidate == tag; });
        if (!listed) return side;
    }
    DrawParam param;
    InitDrawParam(param);
    param.y = y;
    if (computeSide) {
        // The call shifts the param itself. The other branch adds the offset for a side that the
        // caller has fixed, so it is added once either way.
        side = GetInfoWindowSide(&param, side);
    } else if (side == 1) {
        param.x += GetInfoWindowRightOffset();
    }
    if (slide != nullptr) slide->Apply(param.x, param.y, 0);
    if (g_tagInfoCache.tag != tag) {
        g_tagInfoCache.tag = tag;
        FillIcons(tag, g_tagInfoCache.icons);
    }
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return side;
    MiniInfoUnitRecord record;
    record.link.tag = tag;
    // The caller's array must hold four values. Without one, the record keeps its default
    // forecast.
    if (forecast != nullptr) std::copy(forecast, forecast + 4, record.forecast.begin());
    std::copy(std::begin(g_tagInfoCache.icons), std::end(g_tagInfoCache.icons), record.icons);
    DrawUnitWindow(*skin, tag, record, param);
    return side;
}

int32_t DrawUnitTagInfoWindow(vela::mt::Coordinator* unit, const TagListMng* candidates, bool onMapOnly,
                              int32_t side, const int32_t* forecast, bool computeSide, float y, SlideState* slide) {
    if (unit == nullptr) return side;
    return DrawTagInfoWindow(rask::mt::GetUnitOwningTag(unit), candidates, onMapOnly, side, forecast, computeSide, y,
                             slide);
}

// ---- labels ----------------------------------------------------------------------------------------------------

TagLabel MakeTagLabel(const rask::mt::TagDun* tag) {
    TagLabel label;
    // The number is one-based, and 0 means that the squad has none and gets no text.
    const int32_t n = GetTagNumberPlusOne(tag);
    const int32_t kindClass = GetTagKindClass(tag);
    switch (kindClass) {
    case 0: label.styleOffset = -2; break;
    case 1: label.styleOffset = -1; break;
    case 3:
    case 4: {
        static constexpr int32_t kBySideGroup[4] = {1, 3, 4, 2};
        const int32_t side = tag != nullptr ? tag->State().side : 0;
        // Sides go in fours: 0 to 3 take style 1, 4 to 7 take 3, 8 to 11 take 4 and 12 to 15 take
        // 2. The mask keeps the index inside the table.
        label.styleOffset = kBySideGroup[(side / 4) & 3];
        break;
    }
    default: label.styleOffset = 0; break;
    }
    // Kind classes 3 and 4 return a style without text, and DrawTagLabel then draws nothing.
    if (n == 0 || kindClass == 3 || kindClass == 4) return label;
    if (kindClass == 1) {
        const char* letters = GetSysText("BTKW_ABCDEFG", 0);
        // Number 1 takes the character at position 0, hence the minus one.
        if (letters != nullptr) utf8::CopyUtf8Range(label.text, letters, n - 1, 1);
        return label;
    }
    const char* digits = GetSysText("BTKW_CMM_0to9_STR", 0);
    if (digits == nullptr) return label;
    // Two digits are shown: 7 takes the characters at positions 0 and 7, and so does 107.
    const int32_t shown = n >= 100 ? n % 100 : n;
    // A digit taken from the system text may be several bytes long in UTF-8, so each gets a buffer
    // and not a single char.
    char tens[8] = {};
    char units[8] = {};
    utf8::CopyUtf8Range(tens, digits, shown / 10, 1);
    utf8::CopyUtf8Range(units, digits, shown % 10, 1);
    std::snprintf(label.text, sizeof label.text, "%s%s", tens, units);
    return label;
}

void DrawTagLabel(rask::mt::TagDun* tag, SkinRecord part, int32_t index, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || part == nullptr) return;
    const TagLabel label = MakeTagLabel(tag);
    if (label.text[0] == '\0') return;
    skin->DrawTextSubPart(label.text, part, index, param, label.styleOffset);
}

// ---- callbacks -------------------------------------------------------------------------------------------------

std::array<int32_t, 3> ShownForecastValues(const std::array<int32_t, 4>& forecast) {
    std::array<int32_t, 3> shown{};
    // The gauges show entries 0, 3 and 1 in that order; entry 2 is not shown. {120, 40, 7, -1}
    // becomes {100, -1, 40}.
    const int32_t picked[3] = {forecast[0], forecast[3], forecast[1]};
    for (size_t i = 0; i < shown.size(); ++i) shown[i] = picked[i] < 0 ? -1 : std::min(picked[i], 100);
    return shown;
}

void MiniInfoLand_DrawValues(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    // The userData must be a MiniInfoLandRecord, as the cast below cannot check it.
    if (skin == nullptr || param == nullptr || param->userData == nullptr) return;
    SkinRecord part = ImagePartOf(skin, record);
    if (part == nullptr) return;
    const auto* land = static_cast<const MiniInfoLandRecord*>(param->userData);
    skin->DrawNumberSubPart(land->defenceBonus, part, 0, param);
    skin->DrawNumberSubPart(land->evasionBonus, part, 1, param);
    skin->DrawNumberSubPart(land->hpRecovery, part, 2, param);
    skin->DrawNumberSubPart(land->enRecovery, part, 3, param);
    skin->DrawTextSubPart(land->name != nullptr ? land->name : "", part, 0, param, 0);
}

void MiniInfoUnit_DrawHeader(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const MiniInfoUnitRecord* unitRecord = UnitRecordOf(param);
    if (skin == nullptr || RecordUnit(unitRecord, 0) == nullptr) return;
    SkinRecord part = ImagePartOf(skin, record);
    if (part == nullptr) return;
    rask::mt::TagDun* tag = unitRecord->link.tag;
    // The three robot marks of the squad's first unit, each held by the robot or granted by a part.
    for (int32_t mark = 0; mark < 3; ++mark) {
        if (TestUnitRobotAbilityKind(tag, mark + 1)) skin->DrawImageSubPart(0, part, mark, param);
    }
    // The icon program reads four bytes: the squad's three and an empty fourth.
    uint8_t icons[4] = {unitRecord->icons[0], unitRecord->icons[1], unitRecord->icons[2], 0};
    skin->DrawSubPart21WithData(icons, 0, part, 0, param);
    // The squad flag goes on a copy, so that the caller's param stays free of it for later draws.
    DrawParam squad = *param;
    squad.flags |= kSquadDataFlag;
    skin->DrawSubPart21WithData(tag, 0, part, 1, &squad);
}

void MiniInfoUnit_DrawCrew(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const MiniInfoUnitRecord* unitRecord = UnitRecordOf(param);
    if (skin == nullptr || RecordUnit(unitRecord, 0) == nullptr) return;
    SkinRecord part = ImagePartOf(skin, record);
    if (part == nullptr) return;
    // The panes are drawn inside AtImageSubPart, which hands over the record found at the
    // sub-part, so the pane functions work on that record and not on this part.
    AtImageSubPart(*skin, part, 0, param, [&](SkinRecord pane) { DrawPilotPane(pane, unitRecord, param, 0); });
    AtImageSubPart(*skin, part, 1, param, [&](SkinRecord pane) { DrawRobotPane(pane, unitRecord, param, 0); });
}

void DrawPilotPane(SkinRecord part, const MiniInfoUnitRecord* record, DrawParam* param, int32_t slot) {
    KZT_Skin* skin = GetSystemSkin();
    vela::mt::Coordinator* unit = RecordUnit(record, slot);
    if (skin == nullptr || part == nullptr || unit == nullptr || param == nullptr) return;
    const bool byte45Clear = IsUnitPilotDefinitionByte45Clear(unit) != 0;
    DrawParam withUnit = *param;
    withUnit.flags |= kUnitDataFlag;
    skin->DrawSubPart21WithData(unit, 0, part, 0, &withUnit);
    skin->DrawTextSubPart(GetUnitPilotName(unit), part, 0, param, 0);
    // Copied from the plain param and not from withUnit, because the kill count and the score are
    // words and must not carry the unit flag.
    DrawParam values = *param;
    if (byte45Clear) values.flags |= kDimmedValueFlag;
    skin->DrawSubPart21WithData(skinprog::WordData(GetUnitPilotKillCount(unit)), 0, part, 1, &values);
    skin->DrawSubPart21WithData(skinprog::WordData(GetUnitPilotTotalScore(unit)), 0, part, 2, &values);
    skin->DrawNumberSubPart(GetUnitPilotLevel(unit), part, 0, param);
    skin->DrawNumberSubPart(GetUnitPilotWill(unit), part, 1, param);
    // Growth is shown only for side 0 with the definition byte set. Otherwise zeros go into the
    // same two number places.
    const bool hideGrowth = record->link.tag->State().side != 0 || byte45Clear;
    if (hideGrowth) {
        skin->DrawNumberSubPartZero(0, part, 3, param);
        skin->DrawNumberSubPartZero(0, part, 2, param);
    } else {
        skin->DrawNumberSubPart(GetUnitPilotExpToNextLevel(unit), part, 3, param);
        skin->DrawNumberSubPart(GetUnitPilotZeroValue(unit), part, 2, param);
    }
}

void DrawRobotPane(SkinRecord part, const MiniInfoUnitRecord* record, DrawParam* param, int32_t slot) {
    KZT_Skin* skin = GetSystemSkin();
    vela::mt::Coordinator* unit = RecordUnit(record, slot);
    if (skin == nullptr || part == nullptr || unit == nullptr || param == nullptr) return;
    DrawParam withUnit = *param;
    withUnit.flags |= kUnitDataFlag;
    skin->DrawSubPart21WithData(unit, 0, part, 0, &withUnit);
    skin->DrawSubPart21WithData(unit, 0, part, 1, &withUnit);
    const int32_t supportAttacks = GetUnitPilotByte102(unit);
    const int32_t supportDefences = GetUnitPilotFlags103(unit);
    // The element depends on whether there is a value, and the two rows count differently: attacks
    // use 1 for none and 2 for some, defences 0 and 1.
    skinprog::TargetValueElement(*skin, skin->FindSubPart(part, skinfmt::kTablePartGroup, 0),
                                 supportAttacks != 0 ? 2 : 1, supportAttacks, param);
    skinprog::TargetValueElement(*skin, skin->FindSubPart(part, skinfmt::kTablePartGroup, 1),
                                 supportDefences != 0 ? 1 : 0, supportDefences, param);
    skin->DrawTextSubPart(GetUnitRobotName(unit), part, 0, param, 0);
    skin->DrawTextSubPart("", part, 1, param, 0);
}

void MiniInfoUnit_DrawStatus(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const MiniInfoUnitRecord* unitRecord = UnitRecordOf(param);
    // Unlike the header and the crew, this does not ask for a unit in slot 0; only the ailment
    // mark below depends on one.
    if (skin == nullptr || unitRecord == nullptr || unitRecord->link.tag == nullptr) return;
    SkinRecord part = ImagePartOf(skin, record);
    if (part == nullptr) return;
    rask::mt::TagDun* tag = unitRecord->link.tag;
    if (tag->State().side == 0) {
        AtImageSubPart(*skin, part, 0, param, [&](SkinRecord marks) { DrawSquadExActionMarks(*skin, marks, tag, param); });
        AtImageSubPart(*skin, part, 1, param,
                       [&](SkinRecord counter) { DrawSquadBattleCounter(*skin, counter, tag, param); });
    }
    vela::mt::Coordinator* unit = GetTagSlotUnit(tag, 0);
    AtImageSubPart(*skin, part, 2, param, [&](SkinRecord ailment) {
        // Returns before the push, so that the pulse is never left without its pop.
        if (unit == nullptr || !(UnitRobotHasAilment(unit) || UnitPilotHasAilment(unit))) return;
        DrawParam::PushPulse(param, 1, false, false, false, 256, 0);
        skin->DrawImageSubPart(0, ailment, 0, param);
        DrawParam::PopPulse(param, false);
    });
    AtImageSubPart(*skin, part, 3, param, [&](SkinRecord gauges) {
        DrawParam::PushPulse(param, 2, false, true, false, 256, 0);
        const std::array<int32_t, 3> shown = ShownForecastValues(unitRecord->forecast);
        for (int32_t i = 0; i < 3; ++i) {
            // A missing forecast is skipped rather than drawn as 0. The index still advances, so
            // the other gauges keep their places.
            if (shown[static_cast<size_t>(i)] < 0) continue;
            skin->DrawSubPart21WithData(skinprog::WordData(shown[static_cast<size_t>(i)]), 0, gauges, i, param);
        }
        DrawParam::PopPulse(param, false);
    });
}
