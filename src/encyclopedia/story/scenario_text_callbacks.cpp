/*
 * Draws the record-driven pieces of the scenario talk windows, the monitor frames and the back log
 * as callbacks of the skin's layout drawing. A window passes one of the tables at the end together
 * with its data; a callback resolves its cell to a part, reads the data through the draw
 * parameters and draws. The parameters belong to the caller, so changes to them are undone before
 * returning. Program rows take their values from a small stack array put in the data pointer,
 * which makes that undo essential.
 */
#include "encyclopedia/story/scenario_text_callbacks.h"

#include "draw2d/renderer2d.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/skin/skin_programs.h"

#include <array>

namespace {

constexpr int kGaugeImages = 4;
constexpr int32_t kGaugeProgram = 48;
constexpr int32_t kFirstMarkProgram = 22;
constexpr int32_t kSecondMarkProgram = 21;

// The cast is unchecked: it holds for windows that pass a TalkWindowRecord. The monitor frames
// pass a bare word in the same pointer and must not come through here.
const TalkWindowRecord* TalkRecord(const DrawParam* param) {
    return param != nullptr ? static_cast<const TalkWindowRecord*>(param->userData) : nullptr;
}

// Program row n of the part with the parameter record {1, 1, program, value}.
void ProgramRecord(KZT_Skin& skin, SkinRecord part, int n, int32_t program, int32_t value, DrawParam* param) {
    // This array dies with the function, so the parameters are put back below before its address
    // could dangle.
    std::array<int32_t, 4> record = {1, 1, program, value};
    const DrawParam saved = *param;
    param->userData = record.data();
    param->flags &= ~(programflag::kUnit | programflag::kTag);
    skin.DrawSubPart21(0, part, n, param);
    *param = saved;
}

}  // namespace

void DrawTalkNames(SkinRecord cell, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    const TalkWindowRecord* record = TalkRecord(param);
    if (part == nullptr || record == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    const DrawParam saved = *param;
    skin.DrawTextSubPart(record->text0 != nullptr ? record->text0 : "", part, 0, param, 0);
    skin.DrawTextSubPart(record->text1 != nullptr ? record->text1 : "", part, 1, param, 0);
    *param = saved;
}

void DrawTalkGauge(SkinRecord cell, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (part == nullptr || param == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    const TalkWindowRecord* record = TalkRecord(param);
    const DrawParam saved = *param;
    skin.DrawImageSubPart(0, part, 0, param);
    const int32_t value = record != nullptr ? record->firstValue : 0;
    for (int j = 1; j <= kGaugeImages; ++j) {
        // Fills from the last image backwards: a value of 3 gives j >= 2, so images 2, 3 and 4 are
        // filled; 0 fills none and 4 fills all. Without a record none is filled.
        const bool filled = record != nullptr && j >= kGaugeImages + 1 - value;
        skin.DrawImageSubPart(filled ? 1 : 0, part, j, param);
    }
    // The row's value says whether there is a record, 1 or 0; it does not carry the gauge level.
    ProgramRecord(skin, part, 0, kGaugeProgram, record != nullptr ? 1 : 0, param);
    *param = saved;
}

void DrawTalkMarks(SkinRecord cell, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (part == nullptr || param == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    const TalkWindowRecord* record = TalkRecord(param);
    const DrawParam saved = *param;
    skinprog::Element(skin, part, 0, param);
    ProgramRecord(skin, part, 0, kFirstMarkProgram, record != nullptr ? record->promptFlagA : 0, param);
    ProgramRecord(skin, part, 1, kSecondMarkProgram, record != nullptr ? record->promptFlagB : 0, param);
    ResetTextStyle();
    *param = saved;
}

void DrawBacklogText(SkinRecord cell, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    const TalkWindowRecord* record = TalkRecord(param);
    if (part == nullptr || record == nullptr) return;
    const DrawParam saved = *param;
    GetSystemSkin()->DrawTextSubPart(record->text0 != nullptr ? record->text0 : "", part, 0, param, 0);
    *param = saved;
}

// The four results for (a, b): neither gives {1, 1}, b alone {1, 3}, a alone {3, 3}, both {2, 3}.
void BacklogStatePair(bool a, bool b, int32_t (&state)[2]) {
    state[0] = 1;
    state[1] = 3;
    if (a) state[0] = b ? 2 : 3;
    if (!a && !b) state[1] = 1;
}

void DrawBacklogState(SkinRecord cell, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || cell == nullptr || param == nullptr || cell[14] != skinfmt::kTableProgramPart) return;
    const TalkWindowRecord* record = TalkRecord(param);
    int32_t state[2] = {};
    const bool a = record != nullptr && record->firstValue != 0;
    const bool b = record != nullptr && record->secondValue != 0;
    BacklogStatePair(a, b, state);
    const DrawParam saved = *param;
    param->userData = state;
    param->flags &= ~(programflag::kUnit | programflag::kTag);
    skin->DrawPartByProgram(skin->GetSubPartTarget(cell), param);
    *param = saved;
}

void DrawMonitorPiece(SkinRecord cell, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (part == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    // The mask keeps the shift below 64, the width of the word it is applied to.
    const int bit = cell[15] & 63;
    if (param == nullptr) {
        DrawParam plain;
        InitDrawParam(plain);
        skin.DrawImageSubPart(0, part, 0, &plain);
        return;
    }
    // The pointer's own value is the word, not an address, so it must not be dereferenced. A word
    // of 10 (bits 1 and 3) draws the cells numbered 1 and 3 and skips 2.
    const auto word = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(param->userData));
    if ((word >> bit & 1u) == 0) return;
    const DrawParam saved = *param;
    skin.DrawImageSubPart(0, part, 0, param);
    *param = saved;
}

const SkinCallback kTalkWindowCallbacks[4] = {nullptr, DrawTalkNames, DrawTalkGauge, DrawTalkMarks};
const SkinCallback kBacklogCallbacks[3] = {nullptr, nullptr, DrawBacklogText};
const SkinCallback kBacklogPageCallbacks[2] = {nullptr, DrawBacklogState};
// One function serves three entries because the bit to test comes from the cell itself.
const SkinCallback kMonitorCallbacks[4] = {nullptr, DrawMonitorPiece, DrawMonitorPiece, DrawMonitorPiece};
