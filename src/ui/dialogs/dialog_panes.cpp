#include "ui/dialogs/dialog_panes.h"

#include "save/operation_end.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "unitdev/list_window.h"
#include "ui/dialogs/dialog_text_block.h"
#include "ui/dialogs/disp_dialog.h"

#include <algorithm>

namespace {

using skinfmt::Read;

// The image part a pane draws into, or null when the sub-part is not an image sub-part or no skin is bound.
SkinRecord PaneImagePart(SkinRecord subPart) {
    const KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || subPart == nullptr || subPart[14] != skinfmt::kTablePartGroup) return nullptr;
    return skin->GetSubPartTarget(subPart);
}

int PaneParameter(SkinRecord subPart) { return subPart[15]; }

const DialogTextBlock* PaneText(const DrawParam* param) {
    return param != nullptr ? static_cast<const DialogTextBlock*>(param->userData) : nullptr;
}

// Element n of image sub-part m of a part (the pattern of that image).
void DrawImagePattern(SkinRecord part, int m, int pattern, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    skin->DrawSubPartIndexed(skin->FindSubPart(part, skinfmt::kTablePartGroup, m), pattern, param);
}

// Lines first .. first + count - 1 of a block into text sub-parts 0 .. count - 1.
void DrawLines(SkinRecord part, const DialogTextBlock& block, int first, int count, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    for (int i = 0; i < count && first + i < kDialogLineCount; ++i) {
        skin->DrawTextSubPart(block.lines[first + i], part, i, param, 0);
    }
}

// Report lines: only the group made for the block's line count draws.
void ReportLinesPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = PaneImagePart(subPart);
    const DialogTextBlock* block = PaneText(param);
    if (part == nullptr || block == nullptr || PaneParameter(subPart) != block->lineCount) return;
    DrawLines(part, *block, 0, block->lineCount, param);
}

// Line groups of the clear reports: group k holds lines 3k - 3 .. 3k - 1.
void LineGroupPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = PaneImagePart(subPart);
    const DialogTextBlock* block = PaneText(param);
    if (part == nullptr || block == nullptr) return;
    DrawLines(part, *block, 3 * PaneParameter(subPart) - 3, 3, param);
}

// The yes / no cursor: pattern 1 on "no".
void QuestionCursorPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = PaneImagePart(subPart);
    const DialogTextBlock* block = PaneText(param);
    if (part == nullptr || block == nullptr) return;
    DrawImagePattern(part, 0, block->choice == 1 ? 1 : 0, param);
}

// The text entry: content is a caller text of at least two 256-byte lines.
void TextEntryPane(SkinRecord subPart, DrawParam* param, int line) {
    SkinRecord part = PaneImagePart(subPart);
    if (part == nullptr) return;
    const auto* lines = param != nullptr ? static_cast<const char(*)[kDialogLineBytes]>(param->userData) : nullptr;
    const char* text = lines != nullptr ? lines[line] : (line == 0 ? "" : kMissingTextMark);
    GetSystemSkin()->DrawTextSubPart(text, part, 0, param, 0);
}
void TextEntryFirstPane(SkinRecord subPart, DrawParam* param) { TextEntryPane(subPart, param, 0); }
void TextEntrySecondPane(SkinRecord subPart, DrawParam* param) { TextEntryPane(subPart, param, 1); }
void EmptyPane(SkinRecord, DrawParam*) {}

// A button of the OK button window: its parameter is 2 x slot + 1.
void OkButtonPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = PaneImagePart(subPart);
    const auto* button = param != nullptr ? static_cast<const KZT_UIT_OkButton*>(param->userData) : nullptr;
    if (part == nullptr || button == nullptr) return;
    const int parameter = PaneParameter(subPart);
    bool hovered = false;
    const char* label = nullptr;
    if (button->firstSlot >= 0 && 2 * button->firstSlot + 1 == parameter) {
        hovered = button->firstHovered != 0;
        label = button->firstLabel;
    } else if (button->secondSlot >= 0 && 2 * button->secondSlot + 1 == parameter) {
        hovered = button->secondHovered != 0;
        label = button->secondLabel;
    } else {
        return;
    }
    KZT_Skin* skin = GetSystemSkin();
    if (hovered) {
        skin->DrawImageSubPart(0, part, 1, param);
        skin->DrawImageSubPart(0, part, 0, param);
    } else {
        DrawParam::PushPulse(param, -1, false, false, false, 256, 0);
        skin->DrawImageSubPart(0, part, 0, param);
        DrawParam::PopPulse(param, false);
        DrawParam fixed = *param;
        fixed.flags |= 0x6E0;
        fixed.alpha = 255;
        DrawImagePattern(part, 1, 0, &fixed);
    }
    SkinRecord labelSub = skin->FindSubPart(part, skinfmt::kTablePartGroup, 2);
    if (labelSub == nullptr || label == nullptr) return;
    DrawParam labelParam = *param;
    labelParam.x += Read<float>(labelSub, 4);
    labelParam.y += Read<float>(labelSub, 8);
    skin->DrawTextSubPart(label, skin->GetSubPartTarget(labelSub), 0, &labelParam, 0);
}

// The one-line select dialog's cursor, one item-text line height a row (40 design pixels without a style).
void OneLineCursorPane(SkinRecord subPart, DrawParam* param) {
    const auto* dialog =
        param != nullptr ? static_cast<const KZT_UIT_SelectDialog_1LineItem*>(param->userData) : nullptr;
    const KZT_Skin* skin = GetSystemSkin();
    if (dialog == nullptr || skin == nullptr) return;
    int32_t width = 0, height = 0;
    skin->GetScreenSize(width, height);
    int32_t pixels = 40;
    if (SkinRecord font = skin->GetFont(dialog->cursorTextStyle)) pixels = Read<int16_t>(font, 10);
    const float step = height > 0 ? 2.0f / static_cast<float>(height) * static_cast<float>(pixels) : 0.0f;
    DrawListImageShifted(subPart, param, dialog->cursor, step);
}

// Its description lines, then the item text below them.
void OneLineTextsPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = PaneImagePart(subPart);
    const auto* dialog =
        param != nullptr ? static_cast<const KZT_UIT_SelectDialog_1LineItem*>(param->userData) : nullptr;
    if (part == nullptr || dialog == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    const int count = std::clamp(dialog->descriptionCount, 0, 4);
    for (int i = 0; i < count; ++i) skin->DrawTextSubPart(dialog->descriptions[i], part, i, param, 0);
    skin->DrawTextSubPart(dialog->itemText, part, count, param, 0);
}

}  // namespace

const SkinCallback kOneLineSelectPaneTable[3] = {nullptr, OneLineCursorPane, OneLineTextsPane};
const SkinCallback kBattleResultPaneTable[4] = {};
const SkinCallback kPartsTakenPaneTable[3] = {};
const SkinCallback kLevelUpPaneTable[2] = {};
const SkinCallback kReportPaneTable[6] = {nullptr, ReportLinesPane, ReportLinesPane, ReportLinesPane,
                                          ReportLinesPane, ReportLinesPane};
const SkinCallback kClearReportPaneTable[6] = {nullptr, LineGroupPane, LineGroupPane, LineGroupPane,
                                               LineGroupPane, LineGroupPane};
const SkinCallback kQuestionPaneTable[6] = {nullptr, ReportLinesPane, ReportLinesPane, ReportLinesPane,
                                            ReportLinesPane, QuestionCursorPane};
const SkinCallback kTextEntryPaneTable[6] = {nullptr, TextEntryFirstPane, TextEntrySecondPane, EmptyPane,
                                             EmptyPane, EmptyPane};
const SkinCallback kAceBonusPaneTable[2] = {};
const SkinCallback kGreatAcePaneTable[2] = {};
const SkinCallback kPointsGainedPaneTable[2] = {};
const SkinCallback kSkillProgramPaneTable[2] = {};
const SkinCallback kClearBonusPartsPaneTable[2] = {};
const SkinCallback kClearBonusRobotsPaneTable[2] = {};
const SkinCallback kClearBonusRewardPartsPaneTable[2] = {};
const SkinCallback kTacSituationPaneTable[3] = {};
const SkinCallback kOperationEndPaneTable[2] = {nullptr, OperationEndPane};
const SkinCallback kOkButtonPaneTable[7] = {nullptr, OkButtonPane, OkButtonPane, OkButtonPane,
                                            OkButtonPane, OkButtonPane, OkButtonPane};
const SkinCallback kTargetUnitPaneTable[5] = {};
const SkinCallback kRobotChoicePaneTable[3] = {};
const SkinCallback kPilotRingPaneTable[3] = {};
const SkinCallback kSortieQuestionAPaneTable[3] = {};
const SkinCallback kSortieQuestionBPaneTable[3] = {};
