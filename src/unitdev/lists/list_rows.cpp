#include "unitdev/lists/list_rows.h"

#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/tag_crew.h"
#include "data/windows/unit_states.h"
#include "data/window_queries.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/skin/skin_programs.h"
#include "unitdev/lists/list_window.h"

#include <array>

namespace {

constexpr int kCursorPulseTimer = 6;
constexpr int kNumberColourFlag = 33;  // game flag: list numbers in colour 2
constexpr uint8_t kFlaggedNumberColour = 2;
constexpr uint32_t kDimFlags = drawflag::kBrightness;

// The part a list cell refers to when it is an image part (kind 20); null otherwise or without a skin.
SkinRecord ListCellPart(SkinRecord cell) {
    const KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || cell == nullptr || cell[14] != skinfmt::kTablePartGroup) return nullptr;
    return skin->GetSubPartTarget(cell);
}

KZT_UIT_SF_ListWindow* ListOf(const DrawParam* param) {
    return param != nullptr ? static_cast<KZT_UIT_SF_ListWindow*>(param->userData) : nullptr;
}

void Dim(DrawParam* param, uint16_t brightness) {
    param->flags |= kDimFlags;
    param->brightness = brightness;
}

// Element n of the part with the unit as data (flag 0x80000000), extra flags added; the draw parameters kept.
void UnitElement(KZT_Skin& skin, SkinRecord part, int n, const vela::mt::Coordinator* unit, DrawParam* param,
                 uint32_t flags = 0) {
    const DrawParam saved = *param;
    param->userData = const_cast<vela::mt::Coordinator*>(unit);
    param->flags |= listrow::kUnitData | flags;
    skin.DrawSubPart21(0, part, n, param);
    *param = saved;
}

void ValueSubPart21(KZT_Skin& skin, SkinRecord part, int n, int32_t value, DrawParam* param, uint32_t flags = 0) {
    const DrawParam saved = *param;
    param->userData = skinprog::WordData(value);
    param->flags = (param->flags & ~(listrow::kUnitData | listrow::kSquadData)) | flags;
    skin.DrawSubPart21(0, part, n, param);
    *param = saved;
}

void Image(KZT_Skin& skin, SkinRecord part, int n, int32_t index, DrawParam* param) {
    skin.DrawImageSubPart(index, part, n, param);
}

// Text n: a string, nothing for null.
void Text(KZT_Skin& skin, SkinRecord part, int n, const char* text, DrawParam* param) {
    if (text != nullptr) skin.DrawTextSubPart(text, part, n, param, 0);
}

void Number(KZT_Skin& skin, SkinRecord part, int n, int32_t value, DrawParam* param, bool zeroStyle) {
    if (zeroStyle) {
        skin.DrawNumberSubPartZero(value, part, n, param);
    } else {
        skin.DrawNumberSubPart(value, part, n, param);
    }
}

// Sets the window's row pitch to the line pitch of the part's first text sub-part.
void TakeTextRowPitch(KZT_Skin& skin, SkinRecord part, KZT_UIT_SF_ListWindow* window) {
    if (SkinRecord text = skin.FindSubPart(part, skinfmt::kTableText, 0)) {
        const float pitch = GetLayoutLinePitch(text);
        if (pitch > 0.0f) window->rowPitch = pitch;
    }
}

// The rows of the current page: calls draw(unit) for each entry with the row position, the list cursor unset.
template <typename Draw>
void ForPageUnits(KZT_UIT_SF_ListWindow* window, DrawParam* param, Draw draw) {
    const int32_t first = window->cursor.page * window->cursor.rowsPerPage;
    const DrawParam saved = *param;
    for (int32_t i = 0; i < window->cursor.rowsPerPage; ++i) {
        vela::mt::Coordinator* unit = nullptr;
        if (window->tags != nullptr) {
            auto* tag = static_cast<rask::mt::TagDun*>(window->tags->GetAt(first + i));
            if (tag == nullptr) break;
            unit = GetTagSlotUnit(tag, 0);
        } else if (window->units != nullptr) {
            unit = static_cast<vela::mt::Coordinator*>(window->units->GetAt(first + i));
            if (unit == nullptr) break;
        } else {
            break;
        }
        if (draw(unit)) param->y += window->rowPitch;
        const float y = param->y;
        *param = saved;
        param->y = y;
    }
    *param = saved;
    if (window->units != nullptr) window->units->ResetCursor();
    if (window->tags != nullptr) window->tags->ResetCursor();
}

void DrawImageRowsSelected(SkinRecord cell, DrawParam* param, int32_t selected) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ListCellPart(cell);
    if (part == nullptr || param == nullptr) return;
    for (int i = 0; skin->FindSubPart(part, skinfmt::kTablePartGroup, i) != nullptr; ++i) {
        Image(*skin, part, i, i == selected ? 1 : 0, param);
    }
}

}  // namespace

// ---- shared routines ----

void DrawListImageShifted(SkinRecord cell, DrawParam* param, int index, float step) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || cell == nullptr || param == nullptr) return;
    SkinRecord part = skin->GetSubPartTarget(cell);
    if (part == nullptr) return;
    const DrawParam saved = *param;
    param->y += static_cast<float>(index) * step;
    DrawParam::PushPulse(param, kCursorPulseTimer, false, false, false, 256, 0);
    skin->RunPart(part, param);
    DrawParam::PopPulse(param, false);
    *param = saved;
}

void DrawListCursorBar(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    if (window == nullptr) return;
    const DrawParam saved = *param;
    if ((window->stateFlags & kTaskInputOff) != 0) param->flags |= listrow::kInputOffBar;
    DrawListImageShifted(cell, param, window->cursor.row, window->rowPitch);
    *param = saved;
}

void DrawListCursorBarShifted(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    if (window != nullptr) DrawListImageShifted(cell, param, window->cursor.row, window->rowPitch);
}

void DrawListImageRows(SkinRecord cell, DrawParam* param) {
    if (const KZT_UIT_SF_ListWindow* window = ListOf(param)) DrawImageRowsSelected(cell, param, window->sortRow);
}

void DrawListImageRowsAlt(SkinRecord cell, DrawParam* param) {
    if (const KZT_UIT_SF_ListWindow* window = ListOf(param)) DrawImageRowsSelected(cell, param, window->columnPage);
}

void DrawPageSortLabels(SkinRecord cell, DrawParam* param) {
    const KZT_UIT_SF_ListWindow* window = ListOf(param);
    if (window == nullptr) return;
    const ListColumnPage* page = window->CurrentColumnPage();
    const int32_t first = page != nullptr ? page->firstSortRow : 0;
    DrawImageRowsSelected(cell, param, window->sortRow - first);
}

void DrawPageIndicatorRow(SkinRecord cell, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const KZT_UIT_SF_ListWindow* window = ListOf(param);
    if (skin == nullptr || window == nullptr || cell == nullptr) return;
    const DrawParam saved = *param;
    std::array<int32_t, 2> values = {window->cursor.page + 1, window->cursor.pageCount};
    param->userData = values.data();
    skin->DrawProgramRow(cell[15], param);
    *param = saved;
}

bool DimListRowForUnit(const vela::mt::Coordinator* unit, DrawParam* param, const KZT_UIT_SF_ListWindow* window) {
    if (param == nullptr) return false;
    const rask::mt::TagDun* tag = unit != nullptr ? GetUnitTag(unit) : nullptr;
    return DimListRowForTag(tag, param, window);
}

bool DimListRowForTag(const rask::mt::TagDun* tag, DrawParam* param, const KZT_UIT_SF_ListWindow* window) {
    if (param == nullptr) return false;
    const bool exempt = window != nullptr && (window->borrowFlags & kListNoUnitDimming) != 0;
    if (!exempt && tag != nullptr && !IsTagMapFlag143Bit0(tag) && IsTagActionCounterZero(tag)) {
        Dim(param, listrow::kDimBrightness);
        return true;
    }
    param->flags &= ~kDimFlags;
    return false;
}

void RunListElementWithValue(SkinRecord cell, DrawParam* param, int element, int32_t value) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || cell == nullptr || param == nullptr) return;
    SkinRecord part = skin->GetSubPartTarget(cell);
    if (part == nullptr) return;
    const DrawParam saved = *param;
    skinprog::ValueElement(*skin, part, element, value, param);
    *param = saved;
}

void RunListElementWithPair(SkinRecord cell, DrawParam* param, int32_t a, int32_t b, int style) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || cell == nullptr || param == nullptr) return;
    SkinRecord part = skin->GetSubPartTarget(cell);
    if (part == nullptr) return;
    const DrawParam saved = *param;
    std::array<int32_t, 2> pair = {a, b};
    if (style > 2) {
        param->userData = pair.data();
        skinprog::Element(*skin, part, 3, param);
    } else {
        skinprog::Element(*skin, part, style, param);
    }
    *param = saved;
}

void RunListElementLevel(SkinRecord cell, DrawParam* param, int32_t level, int style) {
    RunListElementWithValue(cell, param, style < 3 ? style : level + 2, level);
}

void RunListElementFlag(SkinRecord cell, DrawParam* param, bool flag, bool off) {
    RunListElementWithValue(cell, param, off ? 1 : (flag ? 2 : 0), 0);
}

void DrawListNumberPartStyled(SkinRecord part, int n, int32_t value, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || part == nullptr || param == nullptr) return;
    const DrawParam saved = *param;
    if (GameFlagGet(kNumberColourFlag)) {
        param->flags |= drawflag::kPaletteOverride;
        param->paletteIndex = kFlaggedNumberColour;
    }
    skin->DrawNumberSubPart(value, part, n, param);
    *param = saved;
}

namespace {
void RunFooterWith(SkinRecord cell, DrawParam* param, int32_t third) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || cell == nullptr || param == nullptr) return;
    SkinRecord part = skin->GetSubPartTarget(cell);
    if (part == nullptr) return;
    const DrawParam saved = *param;
    std::array<int32_t, 4> record = {1, 1, third, 1};
    param->userData = record.data();
    param->flags &= ~(listrow::kUnitData | listrow::kSquadData);
    skinprog::Element(*skin, part, 0, param);
    *param = saved;
}
}  // namespace

void RunFooterElement(SkinRecord cell, DrawParam* param) { RunFooterWith(cell, param, 25); }
void RunLaunchFooter(SkinRecord cell, DrawParam* param) { RunFooterWith(cell, param, 0); }

int32_t ListRowMarkerValue(const vela::mt::Coordinator* unit, const KZT_UIT_SF_ListWindow* window) {
    const int32_t marker = GetUnitPilotVariant(unit);
    return window != nullptr && window->HasMarkerToggle() ? marker + listrow::kMarkerToggleOffset : marker;
}

// ---- rows ----

void DrawUnitRows(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    SkinRecord part = ListCellPart(cell);
    if (window == nullptr || part == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    TakeTextRowPitch(skin, part, window);
    const bool shotDown = window->definition != nullptr && window->definition->listId == 9;
    ForPageUnits(window, param, [&](vela::mt::Coordinator* unit) {
        if (!(unit->robot != nullptr)) return false;
        DimListRowForUnit(unit, param, window);
        if (shotDown) {
            ValueSubPart21(skin, part, 0, 0, param);
        } else {
            UnitElement(skin, part, 0, unit, param);
        }
        Image(skin, part, 0, GetUnitIconState(unit), param);
        Image(skin, part, 1, GetUnitRelationState(unit, unit->pilot), param);
        Image(skin, part, 2, ListRowMarkerValue(unit, window), param);
        UnitElement(skin, part, 1, unit, param, listrow::kSecondCrew);
        return true;
    });
    ForPageUnits(window, param, [&](vela::mt::Coordinator* unit) {
        if (!(unit->robot != nullptr)) return false;
        DimListRowForUnit(unit, param, window);
        Text(skin, part, 0, GetUnitRobotName(unit), param);
        return true;
    });
}

void DrawPilotRows(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    SkinRecord part = ListCellPart(cell);
    if (window == nullptr || part == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    TakeTextRowPitch(skin, part, window);
    ForPageUnits(window, param, [&](vela::mt::Coordinator* unit) {
        if (!(unit->pilot != nullptr)) return false;
        Text(skin, part, 0, GetUnitPilotName(unit), param);
        Image(skin, part, 0, GetUnitIconState(unit), param);
        Image(skin, part, 1, GetUnitRelationState(unit, unit->pilot), param);
        UnitElement(skin, part, 0, unit, param);
        Number(skin, part, 0, GetUnitPilotLevel(unit), param, true);
        Image(skin, part, 2, ListRowMarkerValue(unit, window), param);
        return true;
    });
}

void DrawTransferPilotRows(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    SkinRecord part = ListCellPart(cell);
    if (window == nullptr || part == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    TakeTextRowPitch(skin, part, window);
    ForPageUnits(window, param, [&](vela::mt::Coordinator* unit) {
        if (!(unit->pilot != nullptr)) return false;
        Text(skin, part, 0, GetUnitPilotName(unit), param);
        UnitElement(skin, part, 0, unit, param);
        UnitElement(skin, part, 1, unit, param);
        Image(skin, part, 0, GetUnitIconState(unit), param);
        Image(skin, part, 1, GetUnitRelationState(unit, unit->pilot), param);
        Image(skin, part, 2, ListRowMarkerValue(unit, window), param);
        Number(skin, part, 0, GetUnitPilotLevel(unit), param, false);
        return true;
    });
}

// ---- column pages ----

namespace {
// A column drawer over the page's rows: dims each drawn unit as the window asks.
template <typename Draw>
void DrawColumn(SkinRecord cell, DrawParam* param, Draw draw) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    SkinRecord part = ListCellPart(cell);
    if (window == nullptr || part == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    ForPageUnits(window, param, [&](vela::mt::Coordinator* unit) {
        DimListRowForUnit(unit, param, window);
        if ((window->stateFlags & 8) != 0 && IsUnitTagMapFlag40000000(unit)) Dim(param, listrow::kDimBrightness);
        draw(skin, part, unit);
        return true;
    });
}

bool IsGreyedPilot(const vela::mt::Coordinator* unit) { return IsPilotDefinitionByte45Clear(unit->pilot) != 0; }
}  // namespace

void DrawUnitPageP1(SkinRecord cell, DrawParam* param) {
    DrawColumn(cell, param, [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit) {
        if ((unit->robot != nullptr)) UnitElement(skin, part, 0, unit, param);
    });
}

void DrawUnitPageP2(SkinRecord cell, DrawParam* param) {
    DrawColumn(cell, param, [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit) {
        const bool pilot = (unit->pilot != nullptr);
        Text(skin, part, 0, pilot ? GetUnitPilotName(unit) : "", param);
        Number(skin, part, 0, GetUnitPilotLevel(unit), param, true);
        Number(skin, part, 1, pilot ? GetUnitPilotSp(unit) : 0, param, false);
        Number(skin, part, 2, pilot ? GetUnitPilotWill(unit) : 0, param, false);
    });
}

void DrawUnitPageP3(SkinRecord cell, DrawParam* param) {
    DrawColumn(cell, param, [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit) {
        if (!(unit->pilot != nullptr)) return;
        if (IsGreyedPilot(unit)) param->flags |= listrow::kGreyed;
        Number(skin, part, 1, GetUnitPilotKillCount(unit), param, false);
        Number(skin, part, 0, GetUnitPilotExpToNextLevel(unit), param, true);
        UnitElement(skin, part, 0, unit, param);
    });
}

void DrawPilotPage2(SkinRecord cell, DrawParam* param) {
    DrawColumn(cell, param, [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit) {
        const bool greyed = IsGreyedPilot(unit);
        const int32_t stats[6] = {GetUnitPilotStat1(unit), GetUnitPilotStat2(unit), GetUnitPilotStat4(unit),
                                  GetUnitPilotStat3(unit), GetUnitPilotStat5(unit), GetUnitPilotStat6(unit)};
        for (int i = 0; i < 6; ++i) {
            int32_t value = greyed ? 0 : stats[i];
            if (i == 1 && IsUnitPilotKind4(unit)) value = 0;
            Number(skin, part, i, value, param, false);
        }
    });
}

void DrawPilotPage3(SkinRecord cell, DrawParam* param) {
    DrawColumn(cell, param, [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit) {
        const bool greyed = IsGreyedPilot(unit);
        ValueSubPart21(skin, part, 0, GetUnitPilotZeroValue(unit), param, greyed ? listrow::kGreyed : 0);
        Number(skin, part, 1, greyed ? 0 : GetUnitPilotKillCount(unit), param, false);
        std::array<int32_t, 4> ranks{};
        for (int t = 0; t < 4; ++t) ranks[static_cast<std::size_t>(t)] = greyed ? 5 : GetUnitPilotTerrainRank(unit, t);
        const DrawParam saved = *param;
        param->userData = ranks.data();
        param->flags &= ~(listrow::kUnitData | listrow::kSquadData);
        skin.DrawSubPart21(0, part, 1, param);
        *param = saved;
        Number(skin, part, 0, GetUnitPilotSp(unit), param, false);
    });
}

void DrawKillPage(SkinRecord cell, DrawParam* param) {
    DrawColumn(cell, param, [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit) {
        Number(skin, part, 0, GetUnitPilotTotalScore(unit), param, false);
        Text(skin, part, 0, GetUnitPilotName(unit), param);
        Number(skin, part, 1, GetUnitPilotLevel(unit), param, true);
    });
}

void DrawShotDownPage(SkinRecord cell, DrawParam* param) {
    DrawColumn(cell, param, [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit) {
        Text(skin, part, 0, GetUnitPilotName(unit), param);
        Number(skin, part, 0, GetUnitPilotLevel(unit), param, true);
    });
}
