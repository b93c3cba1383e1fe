// What the robot page and its help window draw, and the part-slot, feature and feature-icon lists the unit page
// shares: every pane reads the status screen's robot display record and state.
#include "data/coordinator.h"
#include "intermission/scenekit/pane_draw_context.h"
#include "rules/robots/robot_values.h"
#include "rules/tables/ability_texts.h"
#include "data/windows/unit_states.h"
#include "rules/script_rules/event_services.h"
#include "unitdev/rules/tac_customise.h"
#include "unitdev/scenes/upgrade_scene.h"
#include "unitdev/status/status_pane_lines.h"
#include "unitdev/status/status_pages.h"

#include <array>

namespace {

constexpr int32_t kTacOptionMovement = 9;
// Distance between the help bar's rows; it has to match the line spacing of the lists it marks.
constexpr float kRobotHelpRow = 80.0f;
constexpr float kIconStep = 70.0f;
// The first values that no longer go through the normal number drawing: 99999 is drawn as a
// number, 100000 is not. The energy limit below works the same way.
constexpr int32_t kMaxHpShown = 100000;
constexpr int32_t kMaxEnShown = 1000;
constexpr uint32_t kElementFlag31 = 0x80000000u;
// Bit numbers count from byte 100 of the record: 41 is 5 * 8 + 1, and 39 is 4 * 8 + 7.
constexpr int kMotionFeatureBit = 41;        // byte 105 bit 1 of the robot record
constexpr int kSecondMotionFeatureBit = 39;  // byte 104 bit 7

const RobotDisplayRecord& Robot() { return GetStatusScreenState().robotRecord; }

// The robot page's lists: part slots (text 0, image 0), features (text 1), the part-slot marks on element
// `marksElement` and the feature icons from image 1.
void DrawRobotSlotsAndFeatures(PaneDrawContext& ctx, int marksElement) {
    // Shared by the page and its help window, which differ only in the element for the marks. Both
    // lists restore the param position, so the feature list starts from the same origin as the
    // part slots.
    const StatusScreenState& s = GetStatusScreenState();
    const RobotDisplayRecord& record = Robot();
    DrawPartSlotList(record, ctx, 0, 0);
    DrawRobotFeatureList(record, ctx, 1, s.featureMark != 0);
    ctx.DrawPartSlotMarks(s.shown, 0, marksElement);
    // Image 0 belongs to the part slots, so the icons take the images from 1 upwards.
    DrawRobotFeatureIcons(record, ctx, 1);
}

void RobotFramePane(SkinRecord subPart, DrawParam* param) {
    const StatusScreenState& s = GetStatusScreenState();
    const RobotDisplayRecord& record = Robot();
    // Without a chosen unit that has a robot the frame stays empty, before anything is read from
    // the record.
    if (s.chosen == nullptr || s.chosen->robot == nullptr) return;
    PaneDrawContext ctx(subPart, param);
    // -1 stands for no image when the record has no robot. 0 is a real image number, so the test
    // below is >= 0.
    const int32_t pose = record.robot != nullptr ? GetRobotDefinitionByte85(record.robot) : -1;
    if (pose >= 0) ctx.DrawImage(pose, 0, false);
    const int32_t icon = GetUnitIconState(s.chosen);
    // Here the state is used directly as the image number and 0 draws nothing.
    if (icon > 0) ctx.DrawImage(icon, 1, false);
    ctx.DrawText(record.name.c_str(), 0, 0, false);
    ctx.DrawText(record.secondName.c_str(), 1, 0, false);
    // The array holds three values followed by their three changes: i = 1 draws entry 1 with entry
    // 4.
    for (int i = 0; i < 3; ++i) ctx.DrawNumberSigned(record.combatStats[i], record.combatStats[3 + i], i);
}

void RobotPanelPane(SkinRecord subPart, DrawParam* param) {
    const StatusScreenState& s = GetStatusScreenState();
    const RobotDisplayRecord& record = Robot();
    if (record.robot == nullptr) return;
    PaneDrawContext ctx(subPart, param);
    DrawRobotSlotsAndFeatures(ctx, 3);
    ctx.DrawNumberColoured(record.movement, IsTacOptionActiveOnTag(s.squad, kTacOptionMovement) ? 2 : 0, 0);
    if (param != nullptr) {
        const uint32_t flags = param->flags;
        // The flag is wanted for these three elements alone, so it is set after the lists and the
        // movement number are drawn and removed straight after the loop.
        param->flags |= kElementFlag31;
        for (int n = 0; n < 3; ++n) ctx.DrawElementWithData(s.shown, 0, n);
        param->flags = flags;
    }
}

// Everything here depends on the record's robot, including the two text lookups, so a null robot
// leaves the pane empty.
void RobotValuesPane(SkinRecord subPart, DrawParam* param) {
    const RobotDisplayRecord& record = Robot();
    if (record.robot == nullptr) return;
    PaneDrawContext ctx(subPart, param);
    if (record.maxHp >= kMaxHpShown) {
        ctx.DrawNumberBlank(record.maxHp, 0);
    } else {
        DrawPaneNumber(ctx, record.maxHp, 0);
    }
    if (record.maxEn >= kMaxEnShown) {
        ctx.DrawNumberBlank(record.maxEn, 1);
    } else {
        DrawPaneNumber(ctx, record.maxEn, 1);
    }
    // Asked once and passed on for all five upgrade kinds, so they share one state.
    const int state = IsGameModeByteSet() ? 1 : 0;
    for (int kind = 0; kind < 5; ++kind) {
        const uint8_t level = record.upgradeLevels[static_cast<std::size_t>(kind)];
        ctx.DrawElementWithBytes(level, level, state, kind);
    }
    ctx.DrawText(GetRobotBonusText(record.robot), 0, 0, false);
    std::array<char, kAbilityTextSize> ability{};
    int32_t value = 0;
    GetRobotAbilityText(record.robot, ability, value);
    // The number of lines picks the text sub-part that fits the ability: "a" uses 1 and "a\nb"
    // uses 2. Empty text still counts as one line because the buffer starts zeroed. Longer texts
    // need a matching sub-part in the skin.
    int lines = 1;
    for (const char c : ability) {
        if (c == '\0') break;
        if (c == '\n') ++lines;
    }
    ctx.DrawText(ability.data(), lines, 0, false);
}

void RobotUpgradePane(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    ctx.DrawImage(0, 0, false);
    DrawPaneNumber(ctx, Robot().upgradePercent, 0);
}

void RobotHelpListPane(SkinRecord subPart, DrawParam* param) {
    if (Robot().robot == nullptr) return;
    PaneDrawContext ctx(subPart, param);
    DrawRobotSlotsAndFeatures(ctx, 0);
}

// One instance per column. Row 4 is left out because the parts icon and the icon row have bars of
// their own.
template <int Column>
void RobotHelpRowBar(SkinRecord subPart, DrawParam* param) {
    const pelk::scene::statusinfo::SIHelpCursor& cursor = GetStatusScreenState().helpCursor;
    if (cursor.Column() == Column && cursor.Row() < 4) {
        DrawStatusCursorBar(subPart, param, 0.0f, static_cast<float>(cursor.Row()) * kRobotHelpRow);
    }
}

// The eight icons are split over two panes of four, each with its own place in the skin. The
// offset is counted within the group: icon 6 belongs to the instance for 4 and moves by 2 * 70 =
// 140.
template <int FirstIcon>
void RobotHelpIconBar(SkinRecord subPart, DrawParam* param) {
    const pelk::scene::statusinfo::SIHelpCursor& cursor = GetStatusScreenState().helpCursor;
    const int32_t icon = cursor.iconIndex;
    if (cursor.Column() == 1 && cursor.Row() == 4 && icon >= FirstIcon && icon < FirstIcon + 4) {
        DrawStatusCursorBar(subPart, param, static_cast<float>(icon % 4) * kIconStep, 0.0f);
    }
}

// Drawn without an offset, since the parts icon is a single cell.
void RobotHelpPartsIcon(SkinRecord subPart, DrawParam* param) {
    const pelk::scene::statusinfo::SIHelpCursor& cursor = GetStatusScreenState().helpCursor;
    if (cursor.Column() == 0 && cursor.Row() == 4) DrawStatusCursorBar(subPart, param, 0.0f, 0.0f);
}

void RobotHelpTextPane(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    ctx.DrawText(GetStatusScreenState().helpCursor.label.c_str(), 0, 0, false);
}

void RobotHelpElementPane(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    ctx.DrawElementWithValue(0, 0, 0);
}

}  // namespace

namespace {

// The level on element 0 while the shown robot carries the motion's feature and the level is above 0.
void DrawMotionLevelWhile(SkinRecord subPart, DrawParam* param, int featureBit, int32_t (*level)()) {
    const RobotObject* robot = GetStatusScreenState().robotRecord.robot;
    // The feature is tested before level() is called, so the level isn't worked out for a robot
    // that can't show it. The pointer tests must come first in this chain.
    if (robot == nullptr || robot->data == nullptr || !robot->data->abilityBits.Test(featureBit)) return;
    const int32_t value = level();
    if (value <= 0) return;
    PaneDrawContext ctx(subPart, param);
    ctx.DrawElementWithValue(value, 0, 0);
}

// Fixes the condition argument so that the function fits the parameterless pointer
// DrawMotionLevelWhile takes.
int32_t FirstMotionLevel() { return GetFirstReadyMotionLevel(kMotionLevelConditionMenuList); }

}  // namespace

void DrawStatusMotionLevel(SkinRecord subPart, DrawParam* param) {
    DrawMotionLevelWhile(subPart, param, kMotionFeatureBit, FirstMotionLevel);
}

void DrawStatusSecondMotionLevel(SkinRecord subPart, DrawParam* param) {
    DrawMotionLevelWhile(subPart, param, kSecondMotionFeatureBit, GetSecondMotionLevel);
}

// Draws as many lines as CollectPartSlotLines reports, each with its own alpha, and then restores
// y, alpha and flags. A null param draws nothing.
void DrawPartSlotList(const RobotDisplayRecord& record, PaneDrawContext& ctx, int text, int image) {
    DrawParam* param = ctx.Param();
    if (param == nullptr) return;
    std::array<StatusTextLine, kPartSlotViewCount> lines{};
    const int32_t count = CollectPartSlotLines(record.parts, lines);
    ctx.SetTextElement(text);
    const float top = param->y;
    const uint16_t alpha = param->alpha;
    const uint32_t flags = param->flags;
    ctx.BeginDim();
    param->flags |= drawflag::kAlpha;
    for (int32_t i = 0; i < count; ++i) {
        const StatusTextLine& line = lines[static_cast<std::size_t>(i)];
        param->alpha = line.alpha;
        ctx.DrawText(line.text, text, 0, false);
        // For part slots the line's value is an image number, not a figure to print. Text and
        // image use the same y, so both must be drawn before it advances.
        ctx.DrawImage(line.value, image, false);
        param->y += ctx.linePitch;
    }
    ctx.EndDim();
    param->y = top;
    param->alpha = alpha;
    param->flags = flags;
}

// Unlike the part slots there is no count: all kStatusFeatureLines lines are drawn, which keeps
// each feature on its fixed row for the help cursor. Only y is changed, so only y is restored.
void DrawRobotFeatureList(const RobotDisplayRecord& record, PaneDrawContext& ctx, int text, bool bordered) {
    DrawParam* param = ctx.Param();
    if (param == nullptr) return;
    std::array<StatusTextLine, kStatusFeatureLines> lines{};
    CollectFeatureLines(record.features, GetStatusScreenState().barTexts[0], bordered, lines);
    ctx.SetTextElement(text);
    const float top = param->y;
    ctx.BeginDim();
    for (const StatusTextLine& line : lines) {
        // The border is decided per line by CollectFeatureLines; the bordered argument is only an
        // input to it.
        if (line.bordered != 0) {
            ctx.DrawTextBordered(line.text, text);
        } else {
            ctx.DrawText(line.text, text, 0, false);
        }
        param->y += ctx.linePitch;
    }
    ctx.EndDim();
    param->y = top;
}

// Each icon has its own image place, so a missing feature leaves a gap and the others don't move
// up. With firstImage 1, icon 3 is drawn as image 4. The help picks its text by the same index k.
void DrawRobotFeatureIcons(const RobotDisplayRecord& record, PaneDrawContext& ctx, int firstImage) {
    for (int32_t k = 0; k < kRobotFeatureIconCount; ++k) {
        if (HasRobotFeatureSlot(record.features, RobotFeatureIconSlot(k))) ctx.DrawImage(0, firstImage + k, false);
    }
}

// Each template instance takes a pane number of its own. The two icon bars are registered for
// icons 0 to 3 and 4 to 7, so between them they cover the whole row.
void RegisterRobotStatusPanes() {
    SetStatusPane(statuswin::kRobot, 1, RobotFramePane);
    SetStatusPane(statuswin::kRobotA, 1, RobotPanelPane);
    SetStatusPane(statuswin::kRobotA, 2, DrawStatusMotionLevel);
    SetStatusPane(statuswin::kRobotA, 3, DrawStatusSecondMotionLevel);
    SetStatusPane(statuswin::kRobotB, 1, RobotValuesPane);
    SetStatusPane(statuswin::kRobotB, 2, RobotUpgradePane);
    SetStatusPane(statuswin::kHelpRobot, 1, RobotHelpListPane);
    SetStatusPane(statuswin::kHelpRobot, 2, RobotHelpTextPane);
    SetStatusPane(statuswin::kHelpRobot, 3, RobotHelpRowBar<0>);
    SetStatusPane(statuswin::kHelpRobot, 4, RobotHelpRowBar<1>);
    SetStatusPane(statuswin::kHelpRobot, 5, RobotHelpIconBar<0>);
    SetStatusPane(statuswin::kHelpRobot, 6, RobotHelpIconBar<4>);
    SetStatusPane(statuswin::kHelpRobot, 7, RobotHelpPartsIcon);
    SetStatusPane(statuswin::kHelpRobot, 8, RobotHelpElementPane);
}
