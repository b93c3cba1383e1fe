/*
 * Draws the spirit command window in its layouts and supplies the names, status colours and key
 * glyphs that other spirit drawings use. DrawSpiritWindow measures the row pitch, puts the window
 * into the draw parameter's user data and runs the layout's skin part with a callback table; the
 * skin calls the entries by number and each draws its own sub-part. The window's focus area
 * decides whether its row counts in the command entries (0) or in the others list (1). Callbacks
 * shift, dim and colour copies of the parameter, so that one part's changes don't reach the next.
 */
#include "map/spirits/spirit_window_draw.h"

#include <array>
#include <cstdio>

#include "app/input/input_actions.h"
#include "data/master/runtime_build.h"
#include "data/records/master_rows.h"
#include "data/window_queries.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_programs.h"
#include "data/providers/im_resources.h"
#include "data/providers/spirit_target_type.h"
#include "map/spirit_window.h"
#include "map/spirits/map_list_cache.h"
#include "map/spirits/spirit_codes.h"
#include "rules/pilots/pilot_values.h"
#include "rules/spirits/spirit_kinds.h"
#include "data/providers/sys_text.h"

namespace {

// Used here only as a source of colours: its text records are looked up by element and the image
// itself isn't drawn.
constexpr const char* kStatusImage = "KZIK_SpiritCommandStatus";

// The position is the timing type of a spirit row, so the order is fixed: type 0 is the turn start
// key and type 6 the move key.
constexpr std::array<const char*, 9> kTimingKeys = {
    "BTKW_SPIRITCOMMAND_CTYPE_TURN_START", "BTKW_SPIRITCOMMAND_CTYPE_SOKUJI", "BTKW_SPIRITCOMMAND_CTYPE_BOUGYO",
    "BTKW_SPIRITCOMMAND_CTYPE_DAMAGE",     "BTKW_SPIRITCOMMAND_CTYPE_BATTLE", "BTKW_SPIRITCOMMAND_CTYPE_ATTACK",
    "BTKW_SPIRITCOMMAND_CTYPE_MOVE",       "BTKW_SPIRITCOMMAND_CTYPE_ACTION", "BTKW_SPIRITCOMMAND_CTYPE_SHOOTDOWN",
};

// The cast is unchecked, so the tables below may only be run with the spirit window as user data.
KZT_UIT_Com_Spirit* WindowOf(const DrawParam* param) {
    return param != nullptr ? static_cast<KZT_UIT_Com_Spirit*>(param->userData) : nullptr;
}

// Turns both a null key and a missing text into an empty string, so an unknown timing type simply
// draws nothing.
const char* Text(const char* key) {
    const char* text = key != nullptr ? GetSysText(key, 0) : nullptr;
    return text != nullptr ? text : "";
}

// The part a callback's sub-part names.
SkinRecord Part(KZT_Skin& skin, SkinRecord record) { return record != nullptr ? skin.GetSubPartTarget(record) : nullptr; }

// A cursor or frame: the part of the record at that layout, pulsing with the window's pulse timer.
void RunPulsing(KZT_Skin& skin, SkinRecord record, DrawParam at) {
    // Push and pop must stay paired around the run. All cursors and frames use the same timer,
    // which keeps them pulsing in step.
    DrawParam::PushPulse(&at, kSpiritPulseTimer, false, false, false, 256, 0);
    skin.RunPart(Part(skin, record), &at);
    DrawParam::PopPulse(&at, false);
}

// The unit of the window (sub-part 21 #m with the unit).
void UnitSubPart(KZT_Skin& skin, SkinRecord part, int m, KZT_UIT_Com_Spirit& window, DrawParam* param) {
    skin.DrawSubPart21WithData(GetSpiritEntryUnit(window.unitIndex), 0, part, m, param);
}

// Gives -1 when there is no pilot or definition, so the portrait parts still receive an id.
int32_t PilotId(const PilotObject* pilot) {
    return pilot != nullptr && pilot->definition != nullptr ? pilot->definition->pilotId : -1;
}

// The code under the cursor: the others list's in area 1, the entry's in area 0.
int32_t CursorCode(const KZT_UIT_Com_Spirit& window) {
    // The same row field serves both areas, so it means nothing without the focus area; whoever
    // changes the area has to set the row as well.
    return window.focusArea == 1 ? GetOthersCode(window.row)
                                 : GetSpiritEntryCode(window.unitIndex, window.crewPage, window.row);
}

// A command's name in the status colour of its display state.
void DrawSpiritName(KZT_Skin& skin, SkinRecord part, int text, int32_t code, int32_t state, DrawParam& param) {
    // The colour is left in the caller's parameter on purpose: what the caller draws next with it,
    // such as the cost of the row, takes the same colour.
    SetSpiritStatusColour(skin, state, param);
    skin.DrawTextSubPart(SpiritName(code), part, text, &param, 0);
}

// One row per entry of a crew pilot: mark image, name, label and cost in the entry's status colour.
void DrawEntryRows(KZT_Skin& skin, SkinRecord part, KZT_UIT_Com_Spirit& window, int32_t crew, DrawParam* param,
                   int markSubPart, int nameText, int labelText, int costNumber) {
    const int32_t count = GetSpiritEntryCount(window.unitIndex, crew);
    for (int32_t c = 0; c < count; ++c) {
        DrawParam rowParam = *param;
        // Each row starts from the unshifted parameter, so the offset is the row number times the
        // pitch and doesn't add up: at a pitch of 0.03, row 2 lies 0.06 lower.
        rowParam.y += static_cast<float>(c) * window.rowPitch;
        const int32_t state = GetSpiritEntryState(window.unitIndex, crew, c);
        const int32_t mark = GetSpiritEntryMark(window.unitIndex, crew, c);
        // In the others-caster layout the command is already chosen, so each row but the cursor's
        // is dimmed; in the other layouts only entries that can't be used here are.
        const bool dim = window.layoutMode == kSpiritLayoutOthersCaster ? c != window.row : state == kSpiritShowNotHere;
        if (dim) DimDrawParam(rowParam);
        // Mark 2 is the first image and mark 3 the second; 0 and below draw none.
        if (mark > 0) skin.DrawImageSubPart(mark - 2, part, markSubPart, &rowParam);
        // Must come before the cost, which takes its status colour from the parameter changed
        // here.
        DrawSpiritName(skin, part, nameText, GetSpiritEntryCode(window.unitIndex, crew, c), state, rowParam);
        skin.DrawTextSubPart("", part, labelText, &rowParam, 0);
        skin.DrawNumberSubPart(GetSpiritEntryCost(window.unitIndex, crew, c), part, costNumber, &rowParam);
    }
}

void DrawOthersList(KZT_Skin& skin, SkinRecord part, KZT_UIT_Com_Spirit& window, DrawParam* param, bool modeDim) {
    DrawParam listParam = *param;
    // Dims the image and, because the rows copy this parameter, the whole list, unless the cursor
    // is in it.
    if (window.focusArea != 1 || (modeDim && window.layoutMode == kSpiritLayoutOthersCaster)) DimDrawParam(listParam);
    skin.DrawImageSubPart(0, part, 0, &listParam);
    for (int32_t i = 0; i < GetOthersCount(); ++i) {
        DrawParam rowParam = listParam;
        rowParam.y += static_cast<float>(i) * window.rowPitch;
        const int32_t state = GetOthersState(i);
        if (state == kSpiritShowNotHere) {
            DimDrawParam(rowParam);
            // Fades the row as well as dimming it: an alpha of 128 becomes 64, which sets unusable
            // commands apart from a list that is merely out of focus.
            rowParam.alpha = static_cast<uint16_t>(rowParam.alpha / 2);
            rowParam.flags |= drawflag::kAlpha;
        }
        DrawSpiritName(skin, part, 0, GetOthersCode(i), state, rowParam);
    }
}

void DrawDescription(KZT_Skin& skin, SkinRecord part, KZT_UIT_Com_Spirit& window, DrawParam* param) {
    DrawParam panel = *param;
    if (window.layoutMode == kSpiritLayoutOthersCaster) DimDrawParam(panel);
    skin.DrawImageSubPart(0, part, 0, &panel);
    skin.DrawImageSubPart(0, part, 1, &panel);
    const int32_t code = CursorCode(window);
    const SpiritRow* row = GetSpiritKindRow(code);
    // Leaves after the two panel images, so a cursor on no command shows an empty panel rather
    // than a hole.
    if (row == nullptr) return;
    skin.DrawTextSubPart(MasterText(row->description), part, 0, &panel, 0);
    // Filled with zeros, so it is a valid empty text even if nothing is written into it.
    std::array<char, 128> label{};
    GetSpiritTargetTypeText(label, row->targetSide, row->targetScope);
    skin.DrawTextSubPart(label.data(), part, 1, &panel, 0);
    skin.DrawTextSubPart(Text(SpiritTimingKey(row->timingType)), part, 2, &panel, 0);
    UnitSubPart(skin, part, 0, window, &panel);
}

void DrawPlannedSp(KZT_Skin& skin, SkinRecord part, KZT_UIT_Com_Spirit& window, int32_t crew, int number,
                   DrawParam* param) {
    DrawParam sp = *param;
    // Passing -1 instead of an entry asks about the crew member as a whole, since the planned SP
    // is one number for all of that pilot's rows.
    if (IsSpiritMarked(window.unitIndex, crew, -1)) SetSpiritStatusColour(skin, kSpiritShowPlanned, sp);
    skin.DrawNumberSubPart(GetCrewPlanSp(window.unitIndex, crew), part, number, &sp);
}

// ---- Single table (modes 0 and 2) -----------------------------------------------------------------------------------

void SingleCursor(SkinRecord record, DrawParam* param, bool others) {
    KZT_UIT_Com_Spirit* window = WindowOf(param);
    KZT_Skin* skin = SpiritSkin();
    // The two cursor parts are both called at each draw, and this test lets just the one of the
    // focused area through.
    if (window == nullptr || skin == nullptr || (window->focusArea == 1) != others) return;
    if (others && GetOthersCount() == 0) return;
    DrawParam cursor = *param;
    cursor.y += static_cast<float>(window->row) * window->rowPitch;
    // Entries lie side by side per unit, so with a cell 0.3 wide the cursor of unit 1 moves 0.3 to
    // the right. The others list has one place and doesn't move.
    if (!others) cursor.x += static_cast<float>(window->unitIndex) * window->largeCell[0];
    RunPulsing(*skin, record, cursor);
}
void Single1(SkinRecord record, DrawParam* param) { SingleCursor(record, param, false); }
void Single2(SkinRecord record, DrawParam* param) { SingleCursor(record, param, true); }

// Chosen like the cursor but without the row offset, as the frame surrounds the area and not a
// row.
void SingleFrame(SkinRecord record, DrawParam* param, bool others) {
    KZT_UIT_Com_Spirit* window = WindowOf(param);
    KZT_Skin* skin = SpiritSkin();
    if (window == nullptr || skin == nullptr || (window->focusArea == 1) != others) return;
    DrawParam frame = *param;
    if (!others) frame.x += static_cast<float>(window->unitIndex) * window->largeCell[0];
    RunPulsing(*skin, record, frame);
}
void Single3(SkinRecord record, DrawParam* param) { SingleFrame(record, param, false); }
void Single4(SkinRecord record, DrawParam* param) { SingleFrame(record, param, true); }

// Stands in both callback tables, so a change here shows in each layout.
void Single5(SkinRecord record, DrawParam* param) {
    KZT_UIT_Com_Spirit* window = WindowOf(param);
    KZT_Skin* skin = SpiritSkin();
    if (window != nullptr && skin != nullptr) DrawDescription(*skin, Part(*skin, record), *window, param);
}

void Single6(SkinRecord record, DrawParam* param) {
    KZT_UIT_Com_Spirit* window = WindowOf(param);
    KZT_Skin* skin = SpiritSkin();
    if (window == nullptr || skin == nullptr) return;
    SkinRecord part = Part(*skin, record);
    DrawParam page = *param;
    // The page is bright only while the cursor is in the entries of unit index 0.
    if (window->focusArea != 0 || window->unitIndex != 0) DimDrawParam(page);
    // A second copy, so that only the background images become half transparent and the texts and
    // numbers keep the page's own alpha.
    DrawParam images = page;
    images.alpha = 128;
    images.flags |= drawflag::kAlpha;
    for (int m = 1; m <= 3; ++m) skin->DrawImageSubPart(0, part, m, &images);
    const int32_t crew = GetCrewCount(window->unitIndex);
    if (crew > 1) {
        // Adding the crew size first keeps the left side from going negative: page 0 of 3 gives 2
        // as the previous page and 1 as the next. With a crew of two, both sides show the same
        // pilot.
        const int32_t previous = (window->crewPage + crew - 1) % crew;
        const int32_t next = (window->crewPage + 1) % crew;
        // The ids are passed by address, so they need variables that outlive the draw calls below.
        int32_t previousId = PilotId(GetCrewPilot(window->unitIndex, previous));
        int32_t nextId = PilotId(GetCrewPilot(window->unitIndex, next));
        skin->DrawSubPart21(0, part, 1, &page);
        skin->DrawSubPart21WithData(&previousId, 0, part, 5, &page);
        skin->DrawSubPart21(0, part, 2, &page);
        skin->DrawSubPart21WithData(&nextId, 0, part, 4, &page);
    }
    UnitSubPart(*skin, part, 0, *window, &page);
    UnitSubPart(*skin, part, 3, *window, &page);
    PilotObject* pilot = GetCrewPilot(window->unitIndex, window->crewPage);
    const char* name = GetPilotName(pilot);
    skin->DrawTextSubPart(name != nullptr ? name : "", part, 1, &page, 0);
    // A missing pilot or missing data shows level 0.
    skin->DrawNumberSubPart(pilot != nullptr && pilot->data != nullptr ? pilot->data->level : 0, part, 0, &page);
    skin->DrawNumberSubPart(GetPilotWill(pilot), part, 1, &page);
    int32_t pilotId = PilotId(pilot);
    skin->DrawSubPart21WithData(&pilotId, 0, part, 6, &page);
    DrawPlannedSp(*skin, part, *window, window->crewPage, 2, &page);
    skin->DrawNumberSubPart(GetPilotMaxSp(pilot), part, 3, &page);
    skin->DrawTextSubPart(Text("BTKW_SLASH"), part, 4, &page, 0);
    // The last four numbers choose this part's own sub-parts for mark, name, label and cost; the
    // crew grid passes different ones for the same rows.
    DrawEntryRows(*skin, part, *window, window->crewPage, &page, 0, 0, 3, 4);
}

void Single7(SkinRecord record, DrawParam* param) {
    KZT_UIT_Com_Spirit* window = WindowOf(param);
    KZT_Skin* skin = SpiritSkin();
    if (window != nullptr && skin != nullptr) DrawOthersList(*skin, Part(*skin, record), *window, param, true);
}

void Single8(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = SpiritSkin();
    if (skin == nullptr || WindowOf(param) == nullptr) return;
    SkinRecord part = Part(*skin, record);
    // The place in this array is the glyph's sub-part number, and the loop bound has to follow its
    // length.
    constexpr int kGlyphs[] = {kActionOk, kActionSpecial1, kActionStart, kActionPrevious, kActionNext};
    for (int i = 0; i < 5; ++i) DrawSpiritKeyGlyph(*skin, part, i, kGlyphs[i], param);
}

// Indexed by the number the skin calls, so entries can't be reordered.
constexpr SkinCallback kSingleTable[] = {nullptr, Single1, Single2, Single3, Single4,
                                         Single5, Single6, Single7, Single8};

// ---- Unit_4 table (mode 1) ------------------------------------------------------------------------------------------

// The offset of crew cell n of the grid.
void AtCrewCell(const KZT_UIT_Com_Spirit& window, int32_t n, DrawParam& param) {
    // The cell's column and row are multiplied by the small cell size read at opening: column 1,
    // row 1 with a cell of 0.2 by 0.3 moves the drawing by 0.2 and 0.3.
    const SpiritCrewCell cell = SpiritCrewGridCell(n);
    param.x += static_cast<float>(cell.column) * window.smallCell[0];
    param.y += static_cast<float>(cell.row) * window.smallCell[1];
}

void Unit1(SkinRecord record, DrawParam* param) {
    KZT_UIT_Com_Spirit* window = WindowOf(param);
    KZT_Skin* skin = SpiritSkin();
    if (window == nullptr || skin == nullptr || window->focusArea == 1) return;
    // A pilot without commands has no row to point at, so no cursor is drawn.
    if (GetSpiritEntryCount(window->unitIndex, window->crewPage) == 0) return;
    DrawParam cursor = *param;
    // Two offsets add up here: first the pilot's cell in the grid, then the row within that cell.
    AtCrewCell(*window, window->crewPage, cursor);
    cursor.y += static_cast<float>(window->row) * window->rowPitch;
    RunPulsing(*skin, record, cursor);
}

void Unit2(SkinRecord record, DrawParam* param) {
    KZT_UIT_Com_Spirit* window = WindowOf(param);
    KZT_Skin* skin = SpiritSkin();
    if (window == nullptr || skin == nullptr || window->focusArea != 1) return;
    // Drawing changes the window here: once a mark is set or the list is empty, the focus returns
    // to the entries. The row goes to 0 with it, since it counted in the others list and could lie
    // past the pilot's last entry. Parts drawn later in the same frame already see the new area.
    if (!KZT_UIT_Com_Spirit::OthersAvailable()) {
        window->focusArea = 0;
        window->row = 0;
        return;
    }
    SingleCursor(record, param, true);
}

void Unit3(SkinRecord record, DrawParam* param) {
    KZT_UIT_Com_Spirit* window = WindowOf(param);
    KZT_Skin* skin = SpiritSkin();
    if (window == nullptr || skin == nullptr || window->focusArea != 0) return;
    SkinRecord part = Part(*skin, record);
    DrawParam cell = *param;
    // Uses the same offset as the cursor and the cells, so the highlight lies exactly on the
    // current pilot's cell.
    AtCrewCell(*window, window->crewPage, cell);
    skin->DrawImageSubPart(0, part, 0, &cell);
    int32_t pilotId = PilotId(GetCrewPilot(window->unitIndex, window->crewPage));
    skin->DrawSubPart21WithData(&pilotId, 0, part, 0, &cell);
}

void Unit4(SkinRecord record, DrawParam* param) { SingleFrame(record, param, true); }

void Unit6(SkinRecord record, DrawParam* param) {
    KZT_UIT_Com_Spirit* window = WindowOf(param);
    KZT_Skin* skin = SpiritSkin();
    if (window == nullptr || skin == nullptr) return;
    SkinRecord part = Part(*skin, record);
    const int32_t crew = GetCrewCount(window->unitIndex);
    // Stops at the crew limit even if the unit carries more pilots, so the grid doesn't grow past
    // its cells.
    for (int32_t n = 0; n < crew && n < kSpiritCrewLimit; ++n) {
        DrawParam cell = *param;
        AtCrewCell(*window, n, cell);
        // Only the current pilot's cell stays bright, and none does while the cursor is in the
        // others list. The rows inherit this through the cell's parameter.
        if (window->focusArea == 1 || n != window->crewPage) DimDrawParam(cell);
        PilotObject* pilot = GetCrewPilot(window->unitIndex, n);
        int32_t pilotId = PilotId(pilot);
        skin->DrawSubPart21WithData(&pilotId, 0, part, 0, &cell);
        const char* name = GetPilotName(pilot);
        skin->DrawTextSubPart(name != nullptr ? name : "", part, 0, &cell, 0);
        skin->DrawImageSubPart(0, part, 1, &cell);
        skin->DrawTextSubPart("", part, 2, &cell, 0);
        DrawPlannedSp(*skin, part, *window, n, 1, &cell);
        skin->DrawNumberSubPart(GetPilotMaxSp(pilot), part, 0, &cell);
        DrawEntryRows(*skin, part, *window, n, &cell, 20, 1, 3, 2);
    }
}

void Unit7(SkinRecord record, DrawParam* param) {
    KZT_UIT_Com_Spirit* window = WindowOf(param);
    KZT_Skin* skin = SpiritSkin();
    // No dimming by layout is asked for, since this table serves only the crew grid and not the
    // others-caster layout.
    if (window != nullptr && skin != nullptr) DrawOthersList(*skin, Part(*skin, record), *window, param, false);
}

void Unit8(SkinRecord record, DrawParam* param) {
    KZT_UIT_Com_Spirit* window = WindowOf(param);
    KZT_Skin* skin = SpiritSkin();
    if (window != nullptr && skin != nullptr) UnitSubPart(*skin, Part(*skin, record), 0, *window, param);
}

void Unit9(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = SpiritSkin();
    if (skin == nullptr || WindowOf(param) == nullptr) return;
    SkinRecord part = Part(*skin, record);
    // Has no previous and next glyphs, unlike the single layout: the grid shows the crew at once
    // instead of page by page.
    constexpr int kGlyphs[] = {kActionOk, kActionSpecial1, kActionStart};
    for (int i = 0; i < 3; ++i) DrawSpiritKeyGlyph(*skin, part, i, kGlyphs[i], param);
}

constexpr SkinCallback kUnit4Table[] = {nullptr, Unit1, Unit2, Unit3, Unit4, Single5, Unit6, Unit7, Unit8, Unit9};

struct SpiritLayout {
    const char* key;
    SkinCallbacks table;
};
// Indexed by the layout mode. Modes 0 and 2 share one skin part and table; what differs between
// them is decided inside the callbacks from the window's mode.
constexpr SpiritLayout kLayouts[3] = {
    {"KZFK_SpiritCommand_Single", kSingleTable},
    {"KZFK_SpiritCommand_Unit_4", kUnit4Table},
    {"KZFK_SpiritCommand_Single", kSingleTable},
};

}  // namespace

void SetSpiritStatusColour(KZT_Skin& skin, int32_t displayState, DrawParam& param) {
    SetSpiritStatusElementColour(skin, SpiritStatusElement(displayState), param);
}

// Without the text record the parameter stays untouched and the text is drawn in the colour it
// already had.
void SetSpiritStatusElementColour(KZT_Skin& skin, int32_t element, DrawParam& param) {
    uint32_t color = 0;
    uint8_t palette = 0;
    if (skin.GetTextRecordByName(kStatusImage, element, &color, &palette) == nullptr) return;
    param.colorOverride = color;
    param.paletteIndex = palette;
    param.flags |= drawflag::kColorOverride | drawflag::kPaletteOverride;
}

// An index outside the table gives null, for example 9 or -1, so callers have to be ready for it.
const char* SpiritTimingKey(int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(kTimingKeys.size()) ? kTimingKeys[static_cast<std::size_t>(index)]
                                                                           : nullptr;
}

// Returns an empty string instead of null for an unknown code, and the text building of the target
// windows relies on that.
const char* SpiritName(int32_t code) {
    const SpiritRow* row = IsSpiritCode(code) ? GetSpiritKindRow(code) : nullptr;
    const char* name = row != nullptr ? MasterText(row->name) : nullptr;
    return name != nullptr ? name : "";
}

// Combines two tests, so callers can treat a skin that isn't bound yet like a missing one and
// simply not draw.
KZT_Skin* SpiritSkin() {
    KZT_Skin* skin = GetSystemSkin();
    return skin != nullptr && skin->IsBound() ? skin : nullptr;
}

void DrawSpiritKeyGlyph(KZT_Skin& skin, SkinRecord part, int m, int action, DrawParam* param) {
    // The whole parameter is saved and put back, because the key item below is a local variable:
    // its address must not stay in the parameter after this function returns. The parameter must
    // not be null.
    const DrawParam saved = *param;
    SkinKeyItem item;
    item.code = action;
    param->userData2 = &item;
    skin.DrawImageSubPart(0, part, m, param);
    *param = saved;
}

// Sets the brightness instead of scaling it, so dimming twice looks the same as dimming once; rows
// of a dimmed list rely on this.
void DimDrawParam(DrawParam& param) {
    param.flags |= drawflag::kBrightness;
    param.brightness = 128;
}

void DrawSpiritWindow(KZT_UIT_Com_Spirit& window) {
    // The shader setting is changed for the background and changed back before the skin is drawn.
    // The background appears even when there is no usable skin.
    ResetShadersIfChanged(1, 0);
    DrawIntermissionBgAt(0);
    ResetShadersIfChanged(0, 0);
    KZT_Skin* skin = SpiritSkin();
    if (skin == nullptr) return;
    // The list rows advance by the list template's text height (already in normalised units).
    const float height = skin->GetTextHeightByName("KZFK_SpiritCommand_Single", 0, 0, 0);
    // A height of 0 keeps the earlier pitch; otherwise the rows would all be drawn on top of each
    // other.
    if (height > 0.0f) window.rowPitch = height;
    DrawParam param;
    InitDrawParam(param);
    // Has to be set before the part is drawn, as each callback finds the window through it.
    param.userData = &window;
    // Moves the base position, which the callbacks copy, so the whole window slides as one.
    KZT_UITask_Wnd::ApplySlide(window, param.x, param.y, 0, 0);
    // Guards the table index: a mode outside 0 to 2 is drawn as the single layout.
    const int32_t mode = window.layoutMode >= 0 && window.layoutMode <= 2 ? window.layoutMode : 0;
    skin->DrawPartByName(kLayouts[mode].key, &param, kLayouts[mode].table);
}
