/*
 * Draws the changing contents of the dialog layouts: texts, numbers, pictures and cursors. A
 * window draws its layout with one of the tables at the end, and the table's functions receive the
 * sub-part record and a DrawParam whose userData points at the window's content. Each function
 * resolves the image part, casts the content to the type its table is meant for, and draws nothing
 * when a piece it needs is absent. Most of them only read the content; the robot and pilot row
 * panes also store the row pitch in their list window.
 */
#include "ui/dialogs/dialog_panes.h"

#include "draw2d/skin/image_part.h"
#include "ui/providers/battle_reward.h"
#include "data/window_queries.h"
#include "rules/unit_container.h"
#include "save/screens/operation_end.h"
#include "ui/providers/stage_clear.h"
#include "ui/dialogs/list_dialogs.h"
#include "ui/dialogs/notice_sequences.h"
#include "ui/dialogs/window_tables.h"
#include "data/providers/sys_text.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "unitdev/list_window.h"
#include "ui/dialogs/dialog_text_block.h"
#include "ui/dialogs/disp_dialog.h"
#include "ui/dialogs/tac_situation.h"
#include "ui/menus/skin_geometry.h"
#include "app/progress/game_progress.h"
#include "app/progress/game_state_counter.h"
#include "data/coordinator.h"
#include "data/progress_display.h"
#include "data/records/tag_map_state.h"
#include "data/scenario/scenario_table.h"
#include "data/spirit_info_helper.h"
#include "data/squads/tag_dun.h"
#include "data/windows/progress_values.h"
#include "rules/pilots/pilot_stats.h"
#include "rules/pilots/pilot_values.h"
#include "ui/providers/view_restore.h"
#include "unitdev/sortie/select_list.h"

#include <algorithm>
#include <span>
#include <string>

namespace {

using skinfmt::Read;

// Byte 15 of the record. Several table entries can share one function, and this value tells it
// which group or button the sub-part stands for.
int PaneParameter(SkinRecord subPart) { return subPart[15]; }

// userData carries no type, so the cast is right only if the window that uses the table passes a
// DialogTextBlock. The same holds for the other content casts in the panes below.
const DialogTextBlock* PaneText(const DrawParam* param) {
    return param != nullptr ? static_cast<const DialogTextBlock*>(param->userData) : nullptr;
}

// Element n of image sub-part m of a part (the pattern of that image).
void DrawImagePattern(SkinRecord part, int m, int pattern, DrawParam* param) {
    // m picks the image sub-part within the part and pattern the element inside it; callers choose
    // the pattern from a state, such as a rank, an icon or the cursor.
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
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    const DialogTextBlock* block = PaneText(param);
    // The layout has a separate group for each line count, with its own placing. With three lines
    // only the sub-part with parameter 3 goes on, and the others return here.
    if (part == nullptr || block == nullptr || PaneParameter(subPart) != block->lineCount) return;
    DrawLines(part, *block, 0, block->lineCount, param);
}

// Line groups of the clear reports: group k holds lines 3k - 3 .. 3k - 1.
void LineGroupPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    const DialogTextBlock* block = PaneText(param);
    if (part == nullptr || block == nullptr) return;
    DrawLines(part, *block, 3 * PaneParameter(subPart) - 3, 3, param);
}

// The yes / no cursor: pattern 1 on "no".
void QuestionCursorPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    const DialogTextBlock* block = PaneText(param);
    if (part == nullptr || block == nullptr) return;
    // A choice other than 1 shows the yes pattern, matching the confirm dialog, which also treats
    // only 1 as no.
    DrawImagePattern(part, 0, block->choice == 1 ? 1 : 0, param);
}

// The text entry: content is a caller text of at least two 256-byte lines.
void TextEntryPane(SkinRecord subPart, DrawParam* param, int line) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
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
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    const auto* button = param != nullptr ? static_cast<const KZT_UIT_OkButton*>(param->userData) : nullptr;
    if (part == nullptr || button == nullptr) return;
    const int parameter = PaneParameter(subPart);
    bool hovered = false;
    const char* label = nullptr;
    // A negative slot means that the button is absent. Slot 2 matches parameter 5; even parameters
    // match neither button. If both buttons had the same slot, the first one would win.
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
        // Image 1 goes first so that image 0 lies on top of it; neither pulses while the button is
        // hovered.
        skin->DrawImageSubPart(0, part, 1, param);
        skin->DrawImageSubPart(0, part, 0, param);
    } else {
        DrawParam::PushPulse(param, -1, false, false, false, 256, 0);
        skin->DrawImageSubPart(0, part, 0, param);
        DrawParam::PopPulse(param, false);
        // Copied after PopPulse, so the second image starts from the param without the pulse and
        // keeps a steady alpha of 255 while image 0 pulses.
        DrawParam fixed = *param;
        fixed.flags |= 0x6E0;
        fixed.alpha = 255;
        DrawImagePattern(part, 1, 0, &fixed);
    }
    // Drawn last in both states, so the label lies above the images.
    DrawTextInImageSubPart(*skin, part, 2, label, *param);
}

// The one-line select dialog's cursor, one item-text line height a row (40 design pixels without a style).
void OneLineCursorPane(SkinRecord subPart, DrawParam* param) {
    const auto* dialog =
        param != nullptr ? static_cast<const KZT_UIT_SelectDialog_1LineItem*>(param->userData) : nullptr;
    const KZT_Skin* skin = GetSystemSkin();
    if (dialog == nullptr || skin == nullptr) return;
    int32_t width = 0, height = 0;
    skin->GetScreenSize(width, height);
    // Used when the font lookup finds nothing for cursorTextStyle; otherwise the 16-bit value at
    // offset 10 of the font record is the line height.
    int32_t pixels = 40;
    if (SkinRecord font = skin->GetFont(dialog->cursorTextStyle)) pixels = Read<int16_t>(font, 10);
    // Skin space is 2.0 high whatever the screen height, so pixels are scaled by 2 / height: 40
    // pixels on a height of 1080 give about 0.074 a row. A height of 0 gives step 0 instead of a
    // division by zero.
    const float step = height > 0 ? 2.0f / static_cast<float>(height) * static_cast<float>(pixels) : 0.0f;
    DrawListImageShifted(subPart, param, dialog->cursor, step);
}

// Its description lines, then the item text below them.
void OneLineTextsPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    const auto* dialog =
        param != nullptr ? static_cast<const KZT_UIT_SelectDialog_1LineItem*>(param->userData) : nullptr;
    if (part == nullptr || dialog == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    // The clamp matches the four description buffers of the dialog.
    const int count = std::clamp(dialog->descriptionCount, 0, 4);
    for (int i = 0; i < count; ++i) skin->DrawTextSubPart(dialog->descriptions[i], part, i, param, 0);
    // The item text takes the text sub-part right after the last description: with two
    // descriptions it goes into sub-part 2, so the layout can place it by the number of lines
    // above.
    skin->DrawTextSubPart(dialog->itemText, part, count, param, 0);
}

// ---- notices -----------------------------------------------------------------------------------------------------

// The item of the notice sequence that is showing (the dialog's content is the sequence).
const void* CurrentNoticeItem(const DrawParam* param) {
    const auto* notices = param != nullptr ? static_cast<const BattleResultNotices*>(param->userData) : nullptr;
    // Before the first or after the last notice there is no item, and the panes that call this
    // draw nothing. The item is untyped too: the table in use has to match the kind of notice that
    // is current.
    if (notices == nullptr || notices->current < 0 || notices->current >= notices->count) return nullptr;
    return notices->items[notices->current].data;
}

const char* SysTextOrEmpty(const char* key) {
    // Gives the drawing calls and the string building below a text they can use even if the key is
    // missing.
    const char* text = GetSysText(key, 0);
    return text != nullptr ? text : "";
}

// The battle result: the subject's name, money (at most 99,999,999) and points (at most 99,999), and its rank,
// pulsing when it went up.
void BattleResultPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    const auto* record = static_cast<const BattleRewardRecord*>(CurrentNoticeItem(param));
    if (part == nullptr || record == nullptr || record->subjectId < 0) return;
    KZT_Skin* skin = GetSystemSkin();
    skin->DrawTextSubPart(record->subjectName, part, 0, param, 0);
    // Only the upper end is capped, to fit the digits of the number sub-part; a negative value is
    // passed on as it is.
    skin->DrawNumberSubPart(std::min(record->values[0], 99'999'999), part, 0, param);
    skin->DrawNumberSubPart(std::min(record->values[1], 99'999), part, 1, param);
    const bool raised = record->newRank > record->oldRank;
    // The pulse changes the caller's param, so the push needs its pop under the same condition;
    // otherwise later draws with this param would pulse as well.
    if (raised) DrawParam::PushPulse(param, -1, false, false, false, 256, 0);
    DrawImagePattern(part, 0, record->newRank, param);
    if (raised) DrawParam::PopPulse(param, false);
}

// A picture sub-part (kind 21) drawn from a unit: draw flag bit 31 tells the picture it is given a unit.
void DrawUnitPicture(vela::mt::Coordinator* unit, SkinRecord part, int m, const DrawParam& param) {
    // The bit is set on a copy, so it does not reach later draws with the same param that pass an
    // id or no data.
    DrawParam picture = param;
    picture.flags |= 0x80000000u;
    GetSystemSkin()->DrawSubPart21WithData(unit, 0, part, m, &picture);
}

// A picture sub-part drawn from an id.
void DrawIdPicture(int32_t id, SkinRecord part, int m, const DrawParam& param) {
    // The call receives the address of this function's own copy of the id, and the unit bit is not
    // added, as the data here is an id.
    DrawParam picture = param;
    GetSystemSkin()->DrawSubPart21WithData(&id, 0, part, m, &picture);
}

// Pulses the DrawParam around one draw when `on`.
template <typename Draw>
void MaybePulsing(bool on, DrawParam* param, int timer, Draw draw) {
    if (on) DrawParam::PushPulse(param, timer, false, false, false, 256, 0);
    // The draw runs whether or not it pulses. It has to use the same param that is passed in,
    // because the pulse is held in that param.
    draw();
    if (on) DrawParam::PopPulse(param, false);
}

// The battle result's unit card: only the sub-part with parameter 2 draws.
void BattleUnitCardPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    const auto* record = static_cast<const BattleRewardRecord*>(CurrentNoticeItem(param));
    // Two entries of the battle result table lead here, but only one of them may draw the card.
    if (part == nullptr || record == nullptr || PaneParameter(subPart) != 2) return;
    KZT_Skin* skin = GetSystemSkin();
    DrawUnitPicture(record->unit, part, 0, *param);
    DrawUnitPicture(record->unit, part, 1, *param);
    skin->DrawTextSubPart(GetUnitRobotName(record->unit), part, 0, param, 0);
    skin->DrawTextSubPart(GetUnitPilotName(record->unit), part, 1, param, 0);
    // The first flag only decides whether this image shows; the second one makes the card picture
    // pulse.
    if (record->flags[0] != 0) DrawImagePattern(part, 0, 0, param);
    skin->DrawNumberSubPart(record->cardValues[0], part, 0, param);
    skin->DrawNumberSubPart(std::min(record->cardValues[1], 99'999), part, 1, param);
    skin->DrawNumberSubPart(std::min(record->cardValues[2], 99'999), part, 2, param);
    // DrawIdPicture copies the param inside the lambda, that is after the push, so the copy
    // carries the pulse. A copy taken before MaybePulsing would stay steady.
    MaybePulsing(record->flags[1] != 0, param, -1, [&] { DrawIdPicture(record->cardPicture, part, 2, *param); });
}

// The names of the parts taken, one text element each.
void PartsTakenListPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    const auto* record = static_cast<const BattleRewardRecord*>(CurrentNoticeItem(param));
    if (part == nullptr || record == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    // Limits the count to the name array of the record; a negative count draws no names.
    const int count = std::clamp(record->partsCount, 0, kBattleRewardEntryCount);
    for (int i = 0; i < count; ++i) skin->DrawTextSubPart(record->partsNames[i], part, i, param, 0);
}

// The battle counter of the unit's squad, 0 to 10.
int32_t UnitBattleCounter(const vela::mt::Coordinator* unit) {
    // Without a unit the question goes on with a null squad instead of reading the owner.
    return GetTagBattleCounterCapped(unit != nullptr ? unit->owner : nullptr);
}

// Defined below with the clear bonuses, but the level-up rows already need it.
float TextPitch(SkinRecord part, int m);

// A pilot's level-up: what it learned, its spirit slots and its values, the new ones pulsing.
void LevelUpPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    const auto* entry = static_cast<const LevelUpEntry*>(CurrentNoticeItem(param));
    if (part == nullptr || entry == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    vela::mt::Coordinator* unit = entry->unit;
    // Unit and pilot may both be missing. The learned texts, the spirit rows and the levels are
    // still drawn then; only the block of pilot values is left out.
    PilotObject* pilot = unit != nullptr ? unit->pilot : nullptr;

    const float textPitch = TextPitch(part, 1);
    for (int i = 0; i < 8; ++i) {
        // The eight rows share text sub-part 1. Each gets its own copy of the param, moved down by
        // whole pitches, so neither offset nor palette adds up over the loop.
        DrawParam row = *param;
        row.y += static_cast<float>(i) * textPitch;
        row.flags |= drawflag::kPaletteOverride;
        row.paletteIndex = 4;
        // Bit i of newFlags belongs to row i, and the shift binds before the &. A value of 5 makes
        // rows 0 and 2 pulse.
        MaybePulsing((entry->newFlags >> i & 1) != 0, &row, -1,
                     [&] { skin->DrawTextSubPart(entry->texts[i], part, 1, &row, 0); });
    }
    const PilotData* data = pilot != nullptr ? pilot->data : nullptr;
    const float spiritPitch = TextPitch(part, 2);
    for (int i = 0; i < 6; ++i) {
        const uint8_t kind = data != nullptr ? data->spirits[i].kind : 0;
        // The learned bit is asked first. A slot that has a spirit but is not learned yet shows
        // the YET text; a slot of kind 0, or a pilot without data, shows the NULL text.
        const char* name = data != nullptr && (data->learnedSpiritMask >> i & 1) != 0 ? GetSpiritRowName(kind)
                           : kind != 0 ? SysTextOrEmpty("BTKW_SPIRIT_SLOT_YET")
                                       : SysTextOrEmpty("BTKW_SPIRIT_SLOT_NULL");
        DrawParam row = *param;
        row.y += static_cast<float>(i) * spiritPitch;
        // spiritFlags marks the newly gained slots by bit, like newFlags. A name lookup that
        // returns null is drawn as an empty text.
        MaybePulsing((entry->spiritFlags >> i & 1) != 0, &row, -1,
                     [&] { skin->DrawTextSubPart(name != nullptr ? name : "", part, 2, &row, 0); });
    }
    if (data != nullptr) {
        PilotStats stats{};
        ComputePilotStats(pilot, stats, nullptr);
        // Index 0 is the maximum SP and index i from 1 on is stats[i - 1]. statFlags uses the same
        // numbering, so bit 0 makes the SP pulse and bit 4 makes stats[3] pulse.
        const int32_t values[7] = {GetPilotMaxSp(pilot), stats.stats[0], stats.stats[1], stats.stats[2],
                                   stats.stats[3],       stats.stats[4], stats.stats[5]};
        for (int i = 0; i < 7; ++i) {
            // Index 3 is stats[2]. Skipping it leaves number sub-part 5 unwritten, while the
            // values after it keep their own places.
            if (i == 3 && entry->hideStat3 != 0) continue;
            MaybePulsing((entry->statFlags >> i & 1) != 0, param, -1,
                         [&] { skin->DrawNumberSubPart(values[i], part, 2 + i, param); });
        }
    }
    // An id of -1 stands for a pilot or a definition that is not there, so the picture call is
    // still made.
    DrawIdPicture(pilot != nullptr && pilot->definition != nullptr ? pilot->definition->pilotId : -1, part, 0,
                  *param);
    DrawUnitPicture(unit, part, 1, *param);
    skin->DrawTextSubPart(GetUnitPilotName(unit), part, 0, param, 0);
    skin->DrawNumberSubPart(entry->levels[0], part, 0, param);
    skin->DrawNumberSubPart(entry->levels[1], part, 1, param);
    DrawIdPicture(GetUnitRobotId(unit), part, 2, *param);
    // The squad's counter, 0 to 10, is itself the pattern number, so the image needs eleven
    // patterns.
    DrawImagePattern(part, 0, UnitBattleCounter(unit), param);
}

// Ace and great-ace bonuses: the title, and the entry's bonus text or the great ace's description.
void AceBonusPane(SkinRecord subPart, DrawParam* param, bool great) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    const auto* entry = static_cast<const AceBonusEntry*>(CurrentNoticeItem(param));
    if (part == nullptr || entry == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    // The same layout positions serve both bonuses: the title at text 0 and the body at text 2.
    // The great ace takes both from system texts and reads nothing out of the entry, though the
    // entry must still exist.
    skin->DrawTextSubPart(SysTextOrEmpty(great ? "BTKW_GREATACE_GET_TITLE" : "BTKW_ACEBONUS_GET_TITLE"), part, 0,
                          param, 0);
    skin->DrawTextSubPart(great ? SysTextOrEmpty("BTKW_GREATACE_GET_DESC") : entry->bonusText, part, 2, param, 0);
}
void AcePane(SkinRecord subPart, DrawParam* param) { AceBonusPane(subPart, param, false); }
void GreatAcePane(SkinRecord subPart, DrawParam* param) { AceBonusPane(subPart, param, true); }

// A skill program: its name between the two brackets, then its three description lines.
void SkillProgramPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    const auto* lines = param != nullptr ? static_cast<const char(*)[kDialogLineBytes]>(param->userData) : nullptr;
    if (part == nullptr || lines == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    skin->DrawTextSubPart(SysTextOrEmpty("BTKW_GET_SKILLPG"), part, 0, param, 0);
    // Built in a local string because the brackets come from two system texts; it lives until the
    // draw call has returned.
    std::string name = SysTextOrEmpty("BTKW_KK_TOP");
    name += lines[0];
    name += SysTextOrEmpty("BTKW_KK_BOTTOM");
    skin->DrawTextSubPart(name.c_str(), part, 1, param, 0);
    std::string description;
    // Each line gets its line break even when it is empty, so the later lines keep their height
    // within the one text sub-part.
    for (int i = 1; i < 4; ++i) (description += lines[i]) += '\n';
    skin->DrawTextSubPart(description.c_str(), part, 2, param, 0);
}

void PointsGainedPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    if (part == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    // This pane shows fixed system texts and does not look at the content, so its dialog may pass
    // any userData.
    skin->DrawTextSubPart(SysTextOrEmpty("BTKW_GETDNPOINT_TITLE"), part, 0, param, 0);
    skin->DrawTextSubPart(SysTextOrEmpty("BTKW_GETDNPOINT_CONTENTS"), part, 1, param, 0);
}

// ---- clear bonuses (the content is the stage-clear record) ---------------------------------------------------------

const StageClearRecord* PaneRecord(const DrawParam* param) {
    // Shared by the three clear-bonus panes, which show different lists of the same record.
    return param != nullptr ? static_cast<const StageClearRecord*>(param->userData) : nullptr;
}

// The line pitch of the part's text sub-part m, the step between list rows.
float TextPitch(SkinRecord part, int m) {
    // Taking the pitch from the layout's text style keeps pictures, numbers and texts of a row
    // together when the style changes.
    return GetLayoutLinePitch(GetSystemSkin()->FindSubPart(part, skinfmt::kTableText, m));
}
float TextRowPitch(SkinRecord part) { return TextPitch(part, 0); }

// A DrawParam moved down by `rows` row pitches.
DrawParam RowParam(const DrawParam& param, int rows, float pitch) {
    // Returns a copy, so callers can count rows from 0 without undoing the shift: row 0 stays in
    // place, and row 3 with a pitch of 0.05 moves down by 0.15.
    DrawParam row = param;
    row.y += static_cast<float>(rows) * pitch;
    return row;
}

// The record keeps its counts in bytes, which can exceed the arrays; the cap keeps the loops
// inside them.
int ListCount(uint8_t count) { return std::min<int>(count, kStageClearListCount); }

void ClearBonusPartsPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    const StageClearRecord* record = PaneRecord(param);
    if (part == nullptr || record == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    // Number sub-parts 0 and 1 are drawn once and do not move; number 2 belongs to the rows and is
    // repeated for each of them.
    skin->DrawNumberSubPart(record->bonusNumbers[0], part, 0, param);
    skin->DrawNumberSubPart(record->bonusNumbers[1], part, 1, param);
    const float pitch = TextRowPitch(part);
    for (int i = 0; i < ListCount(record->partsCount); ++i) {
        const StageClearParts& parts = record->parts[i];
        DrawParam row = RowParam(*param, i, pitch);
        skin->DrawTextSubPart(parts.name, part, 0, &row, 0);
        skin->DrawImageSubPart(0, part, 1, &row);
        skin->DrawNumberSubPart(parts.count, part, 2, &row);
        // Icon patterns start at 1: icon 0 draws pattern 1 and icon 4 draws pattern 5.
        DrawImagePattern(part, 0, parts.icon + 1, &row);
    }
}

void ClearBonusRobotsPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    const StageClearRecord* record = PaneRecord(param);
    if (part == nullptr || record == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    skin->DrawTextSubPart(SysTextOrEmpty("BTKW_CLEARBONUS_GET_ROBOT"), part, 0, param, 0);
    const float pitch = TextRowPitch(part);
    for (int i = 0; i < ListCount(record->robotCount); ++i) {
        DrawParam row = RowParam(*param, i, pitch);
        // Text 0 is the heading and stays in place, so the names use text 1. The step between rows
        // still comes from the style of text 0.
        skin->DrawTextSubPart(record->robots[i].name, part, 1, &row, 0);
        int32_t robotId = record->robots[i].robotId;
        skin->DrawSubPart21WithData(&robotId, 0, part, 0, &row);
    }
}

void ClearBonusRewardPartsPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    const StageClearRecord* record = PaneRecord(param);
    if (part == nullptr || record == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    skin->DrawTextSubPart(SysTextOrEmpty("BTKW_CLEARBONUS_GET_PARTS"), part, 0, param, 0);
    const float pitch = TextRowPitch(part);
    for (int i = 0; i < ListCount(record->rewardPartsCount); ++i) {
        DrawParam row = RowParam(*param, i, pitch);
        // Laid out like the robot rows, but with an ordinary image beside each name instead of a
        // picture chosen by id.
        skin->DrawTextSubPart(record->rewardPartNames[i], part, 1, &row, 0);
        skin->DrawImageSubPart(0, part, 0, &row);
    }
}

// ---- tactical situation (the user pointer is the window) -------------------------------------------------------------

const KZT_UIT_TacSituation* PaneSituation(const DrawParam* param) {
    return param != nullptr ? static_cast<const KZT_UIT_TacSituation*>(param->userData) : nullptr;
}

void TacSituationPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    const KZT_UIT_TacSituation* window = PaneSituation(param);
    if (part == nullptr || window == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    // Most values are asked for at each draw, while the unit counts, the list counts and the rows
    // are those stored in the window. Number sub-parts 0 to 9 are fixed, and 10 is repeated for
    // the rows.
    skin->DrawNumberSubPart(GetTurnNumberCapped(), part, 0, param);
    skin->DrawNumberSubPart(GetTotalTurnsCapped(), part, 1, param);
    skin->DrawNumberSubPart(GetMoneyEarnedCapped(), part, 2, param);
    skin->DrawNumberSubPart(GetMoneyCapped(), part, 3, param);
    char title[128] = {};
    FormatCurrentScenarioTitle(title, sizeof title);
    skin->DrawTextSubPart(title, part, 0, param, 0);
    skin->DrawTextSubPart(
        SysTextOrEmpty(IsStageDnPointObtained() ? "BTKW_TACSIT_GET_ALREADY" : "BTKW_TACSIT_NOT_GET_YET"), part, 1,
        param, 0);
    skin->DrawNumberSubPart(GetGameStateCounter(), part, 4, param);
    skin->DrawNumberSubPart(GetEventCounter(), part, 5, param);
    skin->DrawNumberSubPart(window->unitCounts[0], part, 6, param);
    skin->DrawNumberSubPart(window->unitCounts[1], part, 7, param);
    skin->DrawNumberSubPart(std::min(window->progressCounter, 999'999), part, 8, param);
    skin->DrawNumberSubPart(window->secondListCount, part, 9, param);
    skin->DrawImageSubPart(0, part, 1, param);
    skin->DrawImageSubPart(0, part, 2, param);
    const float pitch = TextPitch(part, 2);
    // The first row with a count of 0 or less ends the list, so the window has to fill its rows
    // from the front without gaps.
    for (int i = 0; i < KZT_UIT_TacSituation::kRowCount && window->rows[i].count > 0; ++i) {
        const KZT_UIT_TacSituation::CounterRow& row = window->rows[i];
        DrawParam at = RowParam(*param, i, pitch);
        const char* name = row.row != nullptr ? RuntimeRowName(*row.row) : nullptr;
        // Patterns are one above the icon index. A row without a table entry counts as icon 0 and
        // so draws pattern 1, with an empty name.
        DrawImagePattern(part, 0, (row.row != nullptr ? RuntimeRowIconIndex(*row.row) : 0) + 1, &at);
        skin->DrawTextSubPart(name != nullptr ? name : "", part, 2, &at, 0);
        skin->DrawNumberSubPart(row.count, part, 10, &at);
        skin->DrawTextSubPart("", part, 3, &at, 0);
    }
}

// The selected list's image pulsing; the other list's image blank while both lists have units.
void TacSituationSelectorPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    const KZT_UIT_TacSituation* window = PaneSituation(param);
    // A negative selectedList means that no list is selected, and then neither image is touched
    // here.
    if (part == nullptr || window == nullptr || window->selectedList < 0) return;
    // The list number is also the image number. Timer 6 is passed explicitly here, unlike the -1
    // of the other pulsing draws.
    MaybePulsing(true, param, 6, [&] { DrawImagePattern(part, window->selectedList, 0, param); });
    if (window->progressCounter != 0 && window->secondListCount != 0) {
        // Pattern -1 stands for the blank image. When one of the two counts is 0 this draw is left
        // out, and only the selected list's image is handled.
        DrawImagePattern(part, window->selectedList == 0 ? 1 : 0, -1, param);
    }
}

// ---- list windows ------------------------------------------------------------------------------------------------

const KZT_UIT_MultiLineSelectDlg* PaneList(const DrawParam* param) {
    // A cast from void* does not adjust the address, so the window must have stored exactly a
    // KZT_UIT_MultiLineSelectDlg pointer. Panes that need the derived list window go on from here
    // with dynamic_cast, which gives null for another kind of window.
    return param != nullptr ? static_cast<const KZT_UIT_MultiLineSelectDlg*>(param->userData) : nullptr;
}

}  // namespace

// Stands outside the unnamed namespace, unlike the other panes here, so it can be used from other
// source files. It shifts the cursor image by rows of the pitch stored in the window, which
// therefore has to equal the pitch the rows are drawn with.
void ListCursorPane(SkinRecord subPart, DrawParam* param) {
    const KZT_UIT_MultiLineSelectDlg* list = PaneList(param);
    if (list == nullptr) return;
    DrawListImageShifted(subPart, param, list->cursors[0], list->rowPitch);
}

namespace {

// The target-unit list's note, a text its opener sets.
void ListNotePane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    const auto* list = dynamic_cast<const KZT_UIT_ListDialog*>(PaneList(param));
    if (part == nullptr || list == nullptr || list->note == nullptr) return;
    GetSystemSkin()->DrawTextSubPart(list->note, part, 0, param, 0);
}

// The unit rows of a list: each item's robot name at text 0 and its unit's picture, one row pitch apart; disabled
// items dimmed.
void DrawUnitRows(SkinRecord part, const KZT_UIT_ListDialog& list, float pitch, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    // Keeps the loop inside items and itemFlags even if itemCount is larger than the capacity or
    // negative.
    const int count = std::clamp(list.itemCount, 0, kListItemCapacity);
    for (int i = 0; i < count; ++i) {
        const auto* entry = static_cast<const UnitChoiceEntry*>(list.items[i]);
        // A null item leaves its row empty; the rows after it do not move up, so row numbers stay
        // equal to item numbers and to the cursor.
        if (entry == nullptr) continue;
        DrawParam row = RowParam(*param, i, pitch);
        if ((list.itemFlags[i] & kListItemDisabled) != 0) {
            row.brightness = 96;
            // The flag has to go with the value: it is what makes the draw use the brightness.
            row.flags |= drawflag::kBrightness;
        }
        // Copied after the dimming, so a disabled unit's picture is darkened together with its
        // name.
        DrawParam picture = row;
        picture.flags |= 0x80000000u;
        skin->DrawSubPart21WithData(entry->unit, 0, part, 0, &picture);
        const char* name = GetRobotNameById(GetUnitRobotId(entry->unit));
        skin->DrawTextSubPart(name != nullptr ? name : "", part, 0, &row, 0);
    }
}

void TargetUnitRowsPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    const auto* list = dynamic_cast<const KZT_UIT_ListDialog*>(PaneList(param));
    if (part == nullptr || list == nullptr) return;
    // Uses the pitch already stored in the window and does not change it, unlike the robot rows
    // below.
    DrawUnitRows(part, *list, list->rowPitch, param);
}

// The cursor item's unit: its pilot's name, its picture, level and Will.
void TargetUnitCardPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    const auto* list = dynamic_cast<const KZT_UIT_ListDialog*>(PaneList(param));
    if (part == nullptr || list == nullptr) return;
    // The window keeps two cursors, and the lowest bit of cursorSelector names the one to follow.
    const int32_t cursor = list->cursors[list->cursorSelector & 1];
    // Covers an empty list as well: with itemCount 0 even cursor 0 is outside, and no card is
    // drawn.
    if (cursor < 0 || cursor >= std::min(list->itemCount, kListItemCapacity)) return;
    const auto* entry = static_cast<const UnitChoiceEntry*>(list->items[cursor]);
    if (entry == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    skin->DrawTextSubPart(GetUnitPilotName(entry->unit), part, 0, param, 0);
    DrawUnitPicture(entry->unit, part, 0, *param);
    skin->DrawNumberSubPart(GetUnitPilotLevel(entry->unit), part, 0, param);
    skin->DrawNumberSubPart(GetUnitPilotWill(entry->unit), part, 1, param);
}

// The list window of a rows pane, its row pitch set from the part's text 0 style; null when the sub-part is no image
// part or the user pointer no list window.
KZT_UIT_ListDialog* RowsPaneList(SkinRecord part, DrawParam* param) {
    auto* list = param != nullptr
                     ? dynamic_cast<KZT_UIT_ListDialog*>(static_cast<KZT_UIT_MultiLineSelectDlg*>(param->userData))
                     : nullptr;
    if (part == nullptr || list == nullptr) return nullptr;
    // Stored in the window, not just returned, because ListCursorPane reads rowPitch from there;
    // this way the cursor and the rows move by the same step.
    list->rowPitch = TextRowPitch(part);
    return list;
}

// The pilot ring's rows: each pilot's name and SP, one text-0 line pitch apart.
void PilotRowsPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    KZT_UIT_ListDialog* list = RowsPaneList(part, param);
    if (list == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    const int count = std::clamp(list->itemCount, 0, kListItemCapacity);
    for (int i = 0; i < count; ++i) {
        // The items are untyped, so a list drawn with this table must be filled with
        // PilotRingEntry items, while the unit rows expect UnitChoiceEntry items.
        const auto* entry = static_cast<const PilotRingEntry*>(list->items[i]);
        if (entry == nullptr) continue;
        DrawParam row = RowParam(*param, i, list->rowPitch);
        skin->DrawTextSubPart(entry->pilotName != nullptr ? entry->pilotName : "", part, 0, &row, 0);
        skin->DrawNumberSubPart(entry->sp, part, 0, &row);
    }
}

// Robot rows take their pitch from text 0's style at each draw.
void RobotRowsPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    // RowsPaneList has refreshed the pitch by the time DrawUnitRows receives it; beyond that the
    // robot rows are the same as the target-unit rows.
    if (KZT_UIT_ListDialog* list = RowsPaneList(part, param)) DrawUnitRows(part, *list, list->rowPitch, param);
}

// The position in the array is the number of the text sub-part, so a change of order also moves
// the options on screen.
constexpr const char* kSortieOptionsA[] = {"BTKW_SORTIE_CONFIRM_MEMBER", "BTKW_SORTIE_CONFIRM_GO_ALL",
                                           "BTKW_SORTIE_CONFIRM_PLACECHANGE", "BTKW_SORTIE_CONFIRM_RECONSIDER",
                                           "BTKW_SORTIE_CONFIRM_RETURN"};
constexpr const char* kSortieOptionsB[] = {"BTKW_SORTIE_CONFIRM_MOTHER", "BTKW_SORTIE_CONFIRM_GO_MOTHER",
                                           "BTKW_SORTIE_CONFIRM_PLACECHANGE", "BTKW_SORTIE_CONFIRM_RECONSIDER"};

// The sortie question's options at text sub-parts 0, 1, ...; option 0 dimmed while nobody is chosen.
void SortieOptionsPane(SkinRecord subPart, DrawParam* param, std::span<const char* const> keys) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), subPart);
    if (part == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int m = static_cast<int>(i);
        // Ends at the first text sub-part the layout does not have: a layout with four texts shows
        // the first four of the five options in list A.
        if (skin->FindSubPart(part, skinfmt::kTableText, m) == nullptr) break;
        // A fresh copy for each option, so the dimming of option 0 does not reach the ones below
        // it.
        DrawParam option = *param;
        if (i == 0 && CountSelectedSquads() == 0) {
            option.flags |= drawflag::kBrightness;
            // Half of the incoming brightness, not a fixed value: a full 256 becomes 128, and a
            // window that is already darkened gets darker in proportion.
            option.brightness = static_cast<uint16_t>(option.brightness / 2);
        }
        skin->DrawTextSubPart(SysTextOrEmpty(keys[i]), part, m, &option, 0);
    }
}
void SortieOptionsAPane(SkinRecord subPart, DrawParam* param) { SortieOptionsPane(subPart, param, kSortieOptionsA); }
void SortieOptionsBPane(SkinRecord subPart, DrawParam* param) { SortieOptionsPane(subPart, param, kSortieOptionsB); }

}  // namespace

// In each of these tables entry 0 is null and the panes start at 1. Entries are found by position,
// so moving one binds the function to a different sub-part.
const SkinCallback kOneLineSelectPaneTable[3] = {nullptr, OneLineCursorPane, OneLineTextsPane};
const SkinCallback kBattleResultPaneTable[4] = {nullptr, BattleResultPane, BattleUnitCardPane, BattleUnitCardPane};
// The first pane is shared with the battle result, which works because both tables are drawn from
// a BattleRewardRecord.
const SkinCallback kPartsTakenPaneTable[3] = {nullptr, BattleResultPane, PartsTakenListPane};
const SkinCallback kLevelUpPaneTable[2] = {nullptr, LevelUpPane};
// Five entries with one function: the parameter of each sub-part decides which of them draws for
// the current line count.
const SkinCallback kReportPaneTable[6] = {nullptr, ReportLinesPane, ReportLinesPane, ReportLinesPane,
                                          ReportLinesPane, ReportLinesPane};
const SkinCallback kClearReportPaneTable[6] = {nullptr, LineGroupPane, LineGroupPane, LineGroupPane,
                                               LineGroupPane, LineGroupPane};
// Lines and cursor read the same DialogTextBlock. The confirm dialog changes its choice, and entry
// 5 shows the change at the next draw.
const SkinCallback kQuestionPaneTable[6] = {nullptr, ReportLinesPane, ReportLinesPane, ReportLinesPane,
                                            ReportLinesPane, QuestionCursorPane};
// EmptyPane fills the entries that need a function but have nothing to draw.
const SkinCallback kTextEntryPaneTable[6] = {nullptr, TextEntryFirstPane, TextEntrySecondPane, EmptyPane,
                                             EmptyPane, EmptyPane};
const SkinCallback kAceBonusPaneTable[2] = {nullptr, AcePane};
const SkinCallback kGreatAcePaneTable[2] = {nullptr, GreatAcePane};
const SkinCallback kPointsGainedPaneTable[2] = {nullptr, PointsGainedPane};
const SkinCallback kSkillProgramPaneTable[2] = {nullptr, SkillProgramPane};
const SkinCallback kClearBonusPartsPaneTable[2] = {nullptr, ClearBonusPartsPane};
const SkinCallback kClearBonusRobotsPaneTable[2] = {nullptr, ClearBonusRobotsPane};
const SkinCallback kClearBonusRewardPartsPaneTable[2] = {nullptr, ClearBonusRewardPartsPane};
const SkinCallback kTacSituationPaneTable[3] = {nullptr, TacSituationPane, TacSituationSelectorPane};
const SkinCallback kOperationEndPaneTable[2] = {nullptr, OperationEndPane};
// The same function serves six sub-parts, of which at most two draw, one for each button that has
// a slot.
const SkinCallback kOkButtonPaneTable[7] = {nullptr, OkButtonPane, OkButtonPane, OkButtonPane,
                                            OkButtonPane, OkButtonPane, OkButtonPane};
const SkinCallback kTargetUnitPaneTable[5] = {nullptr, ListCursorPane, TargetUnitRowsPane, TargetUnitCardPane,
                                              ListNotePane};
// The cursor pane takes its step from the pitch that the rows pane of the same table stores; the
// pilot ring below works in the same way.
const SkinCallback kRobotChoicePaneTable[3] = {nullptr, ListCursorPane, RobotRowsPane};
const SkinCallback kPilotRingPaneTable[3] = {nullptr, ListCursorPane, PilotRowsPane};
const SkinCallback kSortieQuestionAPaneTable[3] = {nullptr, ListCursorPane, SortieOptionsAPane};
const SkinCallback kSortieQuestionBPaneTable[3] = {nullptr, ListCursorPane, SortieOptionsBPane};
