/*
 * Draws the pieces of one skin pane (texts, numbers, images and program elements) by sub-part
 * number, through a draw parameter lent by the caller. Begin saves that parameter and resolves the
 * pane's part, the drawing methods look up sub-part n inside it, and End puts the saved parameter
 * back. Program elements get their input through the parameter's userData, set by DrawElement just
 * for the call. BeginDim and BeginTextOverride instead stay in force until their own end call or
 * End. Without a skin or a parameter nothing is drawn.
 */
#include "intermission/scenekit/pane_draw_context.h"

#include "battle/prep/weapon_name.h"
#include "data/coordinator.h"
#include "data/records/unit_objects.h"
#include "data/window_queries.h"
#include "data/windows/unit_states.h"
#include "draw2d/skin/skin_programs.h"
#include "intermission/scenekit/scene_text_format.h"
#include "rules/providers/text_table.h"
#include "rules/pilots/pilot_relations.h"
#include "rules/robots/robot_values.h"
#include "rules/unit_rule_values.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int kTypeArea = 5;
constexpr int kTypeText = skinfmt::kTableText;
constexpr int kTypeNumber = skinfmt::kTableNumber;
constexpr int kTypeImage = skinfmt::kTablePartGroup;
constexpr int kTypeProgram = skinfmt::kTableProgramPart;

constexpr uint32_t kTransparent = 0x20000000u;  // with the alpha flag: nothing visible
constexpr uint32_t kTextOverride = drawflag::kColorOperation | drawflag::kPaletteOverride;
constexpr std::size_t kPaneTextSize = 1024;
constexpr std::size_t kPaneFormatSize = 256;
constexpr uint8_t kDefaultRank = 5;

// Sub-part record: x and y at 4 and 8. Text record: x and y at 20 and 24, outline bits at 40, palette at 45.
// Number record: x and y at 4 and 8, colour alpha at 15, palette at 19, outline bits at 20.
constexpr uint32_t kSubPartX = 4;
constexpr uint32_t kSubPartY = 8;
constexpr uint32_t kTextRecordX = 20;
constexpr uint32_t kTextRecordY = 24;
constexpr uint32_t kTextOutline = 40;
constexpr uint32_t kTextPalette = 45;
constexpr uint32_t kNumberRecordX = 4;
constexpr uint32_t kNumberRecordY = 8;
constexpr uint32_t kNumberAlpha = 15;
constexpr uint32_t kNumberPalette = 19;
constexpr uint32_t kNumberOutline = 20;

// A record copied and moved by the sub-part's offset.
template <std::size_t Size>
std::array<uint8_t, Size> MovedRecord(SkinRecord record, SkinRecord subPart, uint32_t xAt, uint32_t yAt) {
    // Working on a copy leaves the skin's own record unchanged for later draws. The sub-part's
    // offset is added by hand because callers draw the record directly: a record at x 10 under a
    // sub-part at x 200 ends up at 210. The record must be of the type whose size is given, as
    // Size bytes are read from it.
    std::array<uint8_t, Size> copy{};
    std::memcpy(copy.data(), record, Size);
    skinfmt::Write<float>(copy.data(), xAt, skinfmt::Read<float>(copy.data(), xAt) + skinfmt::Read<float>(subPart, kSubPartX));
    skinfmt::Write<float>(copy.data(), yAt, skinfmt::Read<float>(copy.data(), yAt) + skinfmt::Read<float>(subPart, kSubPartY));
    return copy;
}

// The text of a text-table key, every line joined; false for an absent key.
bool TableText(const char* key, std::span<char> out) {
    return TextTable::GetLine(key, 0, out) != nullptr;
}

}  // namespace

void PaneDrawContext::ClearArea() { x0 = y0 = x1 = y1 = width = height = 0; }

void PaneDrawContext::Begin(SkinRecord subPart, DrawParam* param) {
    // A pass still open is closed first. Otherwise saved_ would be overwritten and the earlier
    // parameter never restored, or its altered state saved as the original.
    End();
    subPart_ = subPart;
    param_ = param;
    if (param_ != nullptr) saved_ = *param_;
    skin_ = GetSystemSkin();
    part_ = skin_ != nullptr && subPart_ != nullptr ? skin_->GetSubPartTarget(subPart_) : nullptr;
    ClearArea();
    linePitch = 0;
    // Depends on the parameter alone, so End restores it even when the skin or the part could not
    // be resolved.
    begun_ = param_ != nullptr;
}

void PaneDrawContext::BeginWithOffset(SkinRecord subPart, DrawParam* param) {
    Begin(subPart, param);
    // Added after Begin has taken its copy, so End removes the offset along with everything else
    // changed in the parameter.
    AddPartOffset(skin_, subPart_, param_);
}

void PaneDrawContext::End() {
    // Writes through the caller's pointer, so the parameter must live until End or until the next
    // Begin, which calls it. begun_ makes a second End do nothing.
    if (begun_) *param_ = saved_;
    begun_ = false;
}

void PaneDrawContext::SetArea(int n) {
    // Cleared up front so that each early return below leaves an empty area instead of the
    // previous one.
    ClearArea();
    if (skin_ == nullptr) return;
    const SkinRecord area = skin_->FindSubPart(part_, kTypeArea, n);
    if (area == nullptr) return;
    const SkinRecord target = skin_->GetSubPartTarget(area);
    if (target == nullptr) return;
    // Bounds of 100, 40 to 340, 100 give a width of 240 and a height of 60.
    skin_->GetPartBounds(target, kTypeArea, x0, y0, x1, y1);
    width = x1 - x0;
    height = y1 - y0;
}

void PaneDrawContext::SetTextElement(int n) {
    // Choosing a text element drops the area, while SetArea leaves linePitch alone, so a caller
    // needing both calls this first and SetArea second.
    ClearArea();
    linePitch = skin_ != nullptr ? GetLayoutLinePitch(skin_->FindSubPart(part_, kTypeText, n)) : 0;
}

void PaneDrawContext::DrawImage(int state, int n, bool pulse) {
    if (skin_ == nullptr || param_ == nullptr) return;
    // The push changes the parameter for this image only; the pop must run under the same
    // condition to keep the two paired.
    if (pulse) DrawParam::PushPulse(param_, 1, false, false, false, 256, 0);
    skin_->DrawImageSubPart(state, part_, n, param_);
    if (pulse) DrawParam::PopPulse(param_, false);
}

void PaneDrawContext::DrawShiftedImage(int index, float step) {
    // The pane's own part is run here, not a numbered sub-part of it, so the sub-part given to
    // Begin must itself be of the image type; byte 14 holds that type.
    if (skin_ == nullptr || param_ == nullptr || subPart_ == nullptr || subPart_[14] != kTypeImage || part_ == nullptr) {
        return;
    }
    const DrawParam before = *param_;
    param_->userData = nullptr;
    // Index 3 with a step of 24 draws the part 72 lower, which lets one part serve as every row of
    // a list.
    param_->y += static_cast<float>(index) * step;
    DrawParam::PushPulse(param_, 6, false, false, false, 256, 0);
    skin_->RunPart(part_, param_);
    DrawParam::PopPulse(param_, false);
    // Four fields are put back one by one; whatever else the run leaves in the parameter stays
    // until End.
    param_->y = before.y;
    param_->alpha = before.alpha;
    param_->flags = before.flags;
    param_->userData = before.userData;
}

void PaneDrawContext::DrawText(const char* text, int n, int variant, bool fromTable) {
    if (skin_ == nullptr || param_ == nullptr) return;
    std::array<char, kPaneTextSize> joined{};
    if (fromTable) {
        if (!TableText(text, joined)) return;
        // text now points into the local buffer, which therefore has to stay in scope until the
        // draw call below.
        text = joined.data();
    }
    skin_->DrawTextSubPart(text, part_, n, param_, variant);
}

void DrawPaneText(PaneDrawContext& ctx, const char* text, int n, int variant, bool fromTable) {
    ctx.DrawText(text, n, variant, fromTable);
}

void PaneDrawContext::DrawFormatted(const char* format, uint32_t value, int n, int variant, bool fromTable) {
    std::array<char, kPaneTextSize> joined{};
    if (fromTable) {
        if (!TableText(format, joined)) return;
        format = joined.data();
    }
    std::array<char, kPaneFormatSize> text{};
    FormatSceneText(text, format, {value});
    // The text is already looked up and formatted, so it goes on with fromTable false; otherwise
    // the finished string would be taken for a key.
    DrawText(text.data(), n, variant, false);
}

void PaneDrawContext::DrawTextRecord(const char* text, int n) {
    if (skin_ == nullptr || param_ == nullptr) return;
    skin_->DrawTextRecord(text, skin_->FindElementRecord(part_, kTypeText, n), param_);
}

void PaneDrawContext::DrawTextBordered(const char* text, int n) {
    if (skin_ == nullptr || param_ == nullptr) return;
    const SkinRecord sub = skin_->FindSubPart(part_, kTypeText, n);
    const SkinRecord record = sub != nullptr ? skin_->GetSubPartTarget(sub) : nullptr;
    if (record == nullptr) return;
    auto copy = MovedRecord<skinfmt::kRecordSize[kTypeText]>(record, sub, kTextRecordX, kTextRecordY);
    // Clears the low four bits and sets bit 5, keeping the other high bits: 0x13 becomes 0x30.
    copy[kTextOutline] = static_cast<uint8_t>((copy[kTextOutline] & 0xF0) | 0x20);
    copy[kTextPalette] = 4;
    const uint32_t flags = param_->flags;
    const int32_t border = param_->colorOperation;
    // The operation value is set together with its flag, and both are put back after the draw so
    // the next element is not affected.
    param_->flags |= drawflag::kColorOperation;
    param_->colorOperation = 1;
    skin_->DrawTextRecord(text, copy.data(), param_);
    param_->flags = flags;
    param_->colorOperation = border;
}

// Differs from DrawTextBordered in taking the palette from the caller and leaving the record's
// outline bits as they are. A null text, a missing sub-part or a missing record draws nothing.
void DrawTextInColour(PaneDrawContext& ctx, const char* text, int n, uint8_t colour) {
    KZT_Skin* skin = ctx.Skin();
    DrawParam* param = ctx.Param();
    if (skin == nullptr || param == nullptr || text == nullptr) return;
    const SkinRecord sub = skin->FindSubPart(ctx.Part(), kTypeText, n);
    const SkinRecord record = sub != nullptr ? skin->GetSubPartTarget(sub) : nullptr;
    if (record == nullptr) return;
    auto copy = MovedRecord<skinfmt::kRecordSize[kTypeText]>(record, sub, kTextRecordX, kTextRecordY);
    copy[kTextPalette] = colour;
    const int32_t operation = param->colorOperation;
    param->flags |= drawflag::kColorOperation;
    param->colorOperation = 1;
    skin->DrawTextRecord(text, copy.data(), param);
    // The same copy is drawn a second time in the same place, on top of the first.
    skin->DrawTextRecord(text, copy.data(), param);
    param->flags &= ~drawflag::kColorOperation;
    param->colorOperation = operation;
}

void PaneDrawContext::DrawNumberRecordValue(int32_t value, int n) {
    if (skin_ == nullptr || param_ == nullptr) return;
    skin_->DrawNumberRecord(value, skin_->FindElementRecord(part_, kTypeNumber, n), param_);
}

void DrawPaneNumber(PaneDrawContext& ctx, int32_t value, int n) {
    if (ctx.Skin() == nullptr || ctx.Param() == nullptr) return;
    DrawParam* param = ctx.Param();
    const uint32_t flags = param->flags;
    // A zero is drawn with the dashes flag; other values, negative ones included, keep the
    // caller's flags.
    if (value == 0) param->flags |= drawflag::kDashes;
    ctx.Skin()->DrawNumberSubPart(value, ctx.Part(), n, param);
    param->flags = flags;
}

void PaneDrawContext::DrawNumberBlankZero(int32_t value, int n) {
    if (skin_ == nullptr || param_ == nullptr) return;
    const uint32_t flags = param_->flags;
    // The same scheme as DrawPaneNumber, but a zero gets the question-mark flag instead of dashes.
    if (value == 0) param_->flags |= drawflag::kQuestionMarks;
    skin_->DrawNumberSubPart(value, part_, n, param_);
    param_->flags = flags;
}

void PaneDrawContext::DrawNumberBlank(int32_t value, int n) {
    if (skin_ == nullptr || param_ == nullptr) return;
    const uint32_t flags = param_->flags;
    // Set whatever the value is, so here even a nonzero number is drawn with the question-mark
    // flag.
    param_->flags |= drawflag::kQuestionMarks;
    skin_->DrawNumberSubPart(value, part_, n, param_);
    param_->flags = flags;
}

void PaneDrawContext::DrawNumberColoured(int32_t value, int colour, int n) {
    if (skin_ == nullptr || param_ == nullptr) return;
    // Colour 0 means no override: the number goes through the normal sub-part path with the
    // record's own palette, alpha and outline.
    if (colour == 0) {
        skin_->DrawNumberSubPart(value, part_, n, param_);
        return;
    }
    const SkinRecord sub = skin_->FindSubPart(part_, kTypeNumber, n);
    const SkinRecord record = sub != nullptr ? skin_->GetSubPartTarget(sub) : nullptr;
    if (record == nullptr) return;
    auto copy = MovedRecord<skinfmt::kRecordSize[kTypeNumber]>(record, sub, kNumberRecordX, kNumberRecordY);
    copy[kNumberAlpha] = 255;
    copy[kNumberPalette] = static_cast<uint8_t>(colour);
    // Clears the low four bits and sets bit 4: 0x23 becomes 0x30. DrawTextBordered sets bit 5 in
    // its record instead.
    copy[kNumberOutline] = static_cast<uint8_t>((copy[kNumberOutline] & 0xF0) | 0x10);
    const uint32_t flags = param_->flags;
    const int32_t border = param_->colorOperation;
    param_->flags |= drawflag::kColorOperation;
    param_->colorOperation = 1;
    skin_->DrawNumberRecord(value, copy.data(), param_);
    param_->flags = flags;
    param_->colorOperation = border;
}

void PaneDrawContext::DrawNumberSigned(int32_t value, int sign, int n) {
    // The colour follows the sign argument, not the value: 120 with sign -1 is drawn in palette 1,
    // with sign 1 in palette 4, and with 0 in the record's own colour.
    DrawNumberColoured(value, sign < 0 ? 1 : sign > 0 ? 4 : 0, n);
}

// The common path of the element methods below. The data pointer sits in userData only while the
// sub-part is drawn and is taken out before returning, which is why callers can pass the address
// of a local array. The added flags join those already set, and a negative alphaValue keeps the
// current alpha.
void PaneDrawContext::DrawElement(void* data, int state, int n, uint32_t addFlags, int32_t alphaValue) {
    if (skin_ == nullptr || param_ == nullptr) return;
    void* userData = param_->userData;
    const uint16_t alpha = param_->alpha;
    const uint32_t flags = param_->flags;
    param_->userData = data;
    param_->flags |= addFlags;
    if (alphaValue >= 0) param_->alpha = static_cast<uint16_t>(alphaValue);
    skin_->DrawSubPart21(state, part_, n, param_);
    param_->userData = userData;
    param_->alpha = alpha;
    param_->flags = flags;
}

void PaneDrawContext::DrawIdElement(const PilotObject* pilot, int state, int n) {
    const PilotDefinition* definition = pilot != nullptr ? pilot->definition : nullptr;
    if (definition == nullptr) {
        // Without a pilot the element is still run, with a placeholder id and flags that make it
        // invisible, so the program has a valid id to read.
        DrawElement(skinprog::WordData(kPlaceholderPilotId), state, n, drawflag::kAlpha | kTransparent, 256);
        return;
    }
    DrawElement(skinprog::WordData(definition->pilotId), state, n, 0, 255);
}

void PaneDrawContext::DrawIdElement(const RobotObject* robot, int state, int n) {
    const RobotDefinition* definition = robot != nullptr ? robot->definition : nullptr;
    if (definition == nullptr) {
        // The cast picks the pilot overload; a bare nullptr would fit both overloads and not
        // compile. A missing robot thus ends in the same invisible placeholder.
        DrawIdElement(static_cast<const PilotObject*>(nullptr), state, n);
        return;
    }
    DrawElement(skinprog::WordData(definition->robotId), state, n, 0, 255);
}

void PaneDrawContext::DrawUnitPilotIdElement(const vela::mt::Coordinator* unit, int state, int n) {
    DrawIdElement(unit != nullptr ? unit->pilot : nullptr, state, n);
}

void PaneDrawContext::DrawElementWithValue(int32_t value, int state, int n) {
    DrawElement(skinprog::WordData(value), state, n);
}

void PaneDrawContext::DrawElementWithData(void* data, int state, int n) { DrawElement(data, state, n); }

void PaneDrawContext::DrawElementOrNone(int32_t value, int state, int n) {
    // A negative value means no entry: it is still handed over, but with the dashes flag.
    DrawElement(skinprog::WordData(value), state, n, value < 0 ? drawflag::kDashes : 0);
}

void PaneDrawContext::DrawElementWithBytes(uint8_t a, uint8_t b, int state, int n) {
    // Packs a into the low byte and b into the next: a = 3 and b = 2 give 0x0203, or 515.
    DrawElement(skinprog::WordData(static_cast<int32_t>(a | (uint32_t{b} << 8))), state, n);
}

void PaneDrawContext::DrawElementWithPair(int32_t a, int32_t b, int state, int n) {
    // The first number is handed over raised by one, the second as it is: 0 and 7 become {1, 7}.
    int32_t pair[2] = {a + 1, b};
    DrawElement(pair, state, n);
}

void PaneDrawContext::DrawTagElement(const vela::mt::Coordinator* unit, uint32_t extraFlags, int state, int n) {
    // userData is not const, so the cast is needed to hand over the unit itself; no copy is made.
    DrawElement(const_cast<vela::mt::Coordinator*>(unit), state, n, extraFlags);
}

void PaneDrawContext::DrawUnitPanelFlags(const vela::mt::Coordinator* unit, int32_t index, int state, int n) {
    // Cut to 16 bits, and the element gets the address of this local, so its program has to read a
    // 16-bit value rather than an int.
    uint16_t value = static_cast<uint16_t>(GetUnitPanelFlags(unit, index));
    DrawElement(&value, state, n);
}

void PaneDrawContext::DrawUnitGauges(const vela::mt::Coordinator* unit, int state, int n) {
    if (unit == nullptr || unit->robot == nullptr) return;
    // The element reads the four ints by position, so their order must stay: current and maximum
    // HP, then current and maximum EN.
    int32_t gauges[4] = {GetUnitHp(unit), GetUnitMaxHp(unit), GetUnitEn(unit), GetUnitMaxEn(unit)};
    DrawElement(gauges, state, n);
}

namespace {

// The pilot's or the robot's four ranks; 5 each when there is none.
std::array<uint8_t, 4> PilotRanks(const vela::mt::Coordinator* unit, const PilotObject* pilot) {
    std::array<uint8_t, 4> ranks{kDefaultRank, kDefaultRank, kDefaultRank, kDefaultRank};
    if (pilot != nullptr && pilot->data != nullptr) GetPilotTerrainRanks(unit, pilot, ranks);
    return ranks;
}

std::array<uint8_t, 4> RobotRanks(const vela::mt::Coordinator* unit, const RobotObject* robot) {
    std::array<uint8_t, 4> ranks{kDefaultRank, kDefaultRank, kDefaultRank, kDefaultRank};
    if (unit != nullptr && robot != nullptr && robot->data != nullptr) vela::mt::GetTerrainRanks(unit, ranks);
    return ranks;
}

}  // namespace

void PaneDrawContext::DrawRankBytes(const uint8_t (&ranks)[4], int state, int n) {
    // userData takes a pointer to non-const data, so the ranks are copied rather than casting the
    // const away.
    uint8_t copy[4] = {ranks[0], ranks[1], ranks[2], ranks[3]};
    DrawElement(copy, state, n);
}

void PaneDrawContext::DrawUnitTerrainRanks(const vela::mt::Coordinator* unit, int state, int n) {
    uint8_t ranks[4] = {kDefaultRank, kDefaultRank, kDefaultRank, kDefaultRank};
    // All four ranks stay 5 without a unit or when CanUnitUsePilotSkillsB holds. Otherwise each is
    // mixed from the pilot's and the robot's rank at the same index, a missing robot counting as
    // 5.
    if (unit != nullptr && !CanUnitUsePilotSkillsB(unit)) {
        const std::array<uint8_t, 4> pilot = PilotRanks(unit, unit->pilot);
        const std::array<uint8_t, 4> robot = RobotRanks(unit, unit->robot);
        for (std::size_t i = 0; i < 4; ++i) ranks[i] = MixedTerrainRank(pilot[i], robot[i]);
    }
    DrawRankBytes(ranks, state, n);
}

void PaneDrawContext::DrawPilotTerrainRanks(const vela::mt::Coordinator* unit, const PilotObject* pilot, int state,
                                            int n) {
    const std::array<uint8_t, 4> r = PilotRanks(unit, pilot);
    DrawRankBytes({r[0], r[1], r[2], r[3]}, state, n);
}

void PaneDrawContext::DrawRobotTerrainRanks(const vela::mt::Coordinator* unit, const RobotObject* robot, int state,
                                            int n) {
    const std::array<uint8_t, 4> r = RobotRanks(unit, robot);
    DrawRankBytes({r[0], r[1], r[2], r[3]}, state, n);
}

void PaneDrawContext::DrawSlotMarks(int32_t count, int32_t filled, int state, int n) {
    // The cap keeps the loop inside the four marks, and a count of 0 or less leaves them all 0.
    // Marks are 2 for filled, 1 for empty and 0 for no slot: count 3 with filled 1 gives {2, 1, 1,
    // 0}.
    count = std::min(count, 4);
    uint8_t marks[4] = {};
    for (int32_t i = 0; i < count; ++i) marks[i] = i < filled ? 2 : 1;
    DrawElement(marks, state, n);
}

void PaneDrawContext::DrawPartSlotMarks(const vela::mt::Coordinator* unit, int state, int n) {
    const int32_t count = std::min(GetPartSlotCount(unit), 4);
    uint8_t marks[4] = {};
    // Each mark follows its own slot, so gaps stay visible: two slots of which only the second is
    // in use give {1, 2, 0, 0}, where DrawSlotMarks would fill from the left.
    for (int32_t i = 0; i < count; ++i) marks[i] = GetUnitRobotSlotByte(unit, i) != 0 ? 2 : 1;
    DrawElement(marks, state, n);
}

void PaneDrawContext::DrawPilotKills(const PilotObject* pilot, int state, int n) {
    // A missing or unassigned pilot shows dashes, which sets that case apart from a pilot whose
    // kill count is 0.
    if (pilot == nullptr || pilot->data == nullptr || IsPilotUnassigned(pilot)) {
        DrawElement(nullptr, state, n, drawflag::kDashes);
        return;
    }
    DrawElement(skinprog::WordData(pilot->data->killCount), state, n);
}

void PaneDrawContext::DrawWeaponNameElement(const WeaponRecord* weapon, int n) {
    if (skin_ == nullptr || param_ == nullptr) return;
    DrawWeaponName(weapon, skin_->FindSubPart(part_, kTypeText, n), param_, 17, 21, -1, 1);
}

void PaneDrawContext::BeginDim() {
    if (param_ == nullptr) return;
    // The flag goes with the brightness value: 128 of 255 is about half. Everything drawn until
    // EndDim or End is dimmed.
    param_->flags |= drawflag::kBrightness;
    param_->brightness = 128;
}

void PaneDrawContext::EndDim() {
    if (param_ == nullptr) return;
    param_->flags &= ~drawflag::kBrightness;
    // Returns to full brightness, not to the value saved by Begin; that one comes back at End.
    param_->brightness = 255;
}

void PaneDrawContext::BeginTextOverride(uint8_t colour) {
    if (param_ == nullptr) return;
    // Sets both override flags at once, so the palette and the colour operation below apply to
    // each later draw until EndTextOverride or End.
    param_->flags |= kTextOverride;
    param_->paletteIndex = colour;
    param_->colorOperation = 1;
}

void PaneDrawContext::EndTextOverride() {
    if (param_ == nullptr) return;
    param_->flags &= ~kTextOverride;
    // The values come from the copy Begin took, so no extra save is needed. Calling
    // BeginTextOverride twice just replaces the colour, and one end call undoes both.
    param_->paletteIndex = saved_.paletteIndex;
    param_->colorOperation = saved_.colorOperation;
}
