// What the list row, frame and page callbacks share: the window behind the draw parameters, the sub-part draws by
// kind with the draw parameters put back, and the walk over the current page's entries.
#pragma once
#include <array>
#include <cstdint>

#include "data/coordinator.h"
#include "data/tag_crew.h"
#include "data/window_queries.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/skin/skin_programs.h"
#include "ui/providers/list_rows.h"
#include "ui/providers/list_window.h"

namespace listdraw {

inline constexpr uint32_t kDimFlags = drawflag::kBrightness;

inline KZT_UIT_SF_ListWindow* ListOf(const DrawParam* param) {
    return param != nullptr ? static_cast<KZT_UIT_SF_ListWindow*>(param->userData) : nullptr;
}

inline void Dim(DrawParam* param, uint16_t brightness) {
    param->flags |= kDimFlags;
    param->brightness = brightness;
}

// Element n (kind 21) of the part with the unit (or squad) as data, extra flags added.
inline void UnitElement(KZT_Skin& skin, SkinRecord part, int n, const vela::mt::Coordinator* unit, DrawParam* param,
                        uint32_t flags = 0) {
    const DrawParam saved = *param;
    param->userData = const_cast<vela::mt::Coordinator*>(unit);
    param->flags |= listrow::kUnitData | flags;
    skin.DrawSubPart21(0, part, n, param);
    *param = saved;
}
inline void SquadElement(KZT_Skin& skin, SkinRecord part, int n, const rask::mt::TagDun* tag, DrawParam* param) {
    const DrawParam saved = *param;
    param->userData = const_cast<rask::mt::TagDun*>(tag);
    param->flags |= listrow::kSquadData;
    skin.DrawSubPart21(0, part, n, param);
    *param = saved;
}
// Element n with a small value (or a value record) as data.
inline void ValueElement(KZT_Skin& skin, SkinRecord part, int n, void* data, DrawParam* param, uint32_t flags = 0) {
    const DrawParam saved = *param;
    param->userData = data;
    param->flags = (param->flags & ~(listrow::kUnitData | listrow::kSquadData)) | flags;
    skin.DrawSubPart21(0, part, n, param);
    *param = saved;
}
inline void WordElement(KZT_Skin& skin, SkinRecord part, int n, int32_t value, DrawParam* param, uint32_t flags = 0) {
    ValueElement(skin, part, n, skinprog::WordData(value), param, flags);
}

inline void Image(KZT_Skin& skin, SkinRecord part, int n, int32_t index, DrawParam* param) {
    skin.DrawImageSubPart(index, part, n, param);
}
// Text n with a string; null draws the layout's own text (a label).
inline void Text(KZT_Skin& skin, SkinRecord part, int n, const char* text, DrawParam* param) {
    skin.DrawTextSubPart(text, part, n, param, 0);
}
inline void Number(KZT_Skin& skin, SkinRecord part, int n, int32_t value, DrawParam* param, bool zeroStyle) {
    if (zeroStyle) {
        skin.DrawNumberSubPartZero(value, part, n, param);
    } else {
        skin.DrawNumberSubPart(value, part, n, param);
    }
}

// Sets the window's row pitch to the line pitch of the part's first text sub-part.
inline void TakeTextRowPitch(KZT_Skin& skin, SkinRecord part, KZT_UIT_SF_ListWindow* window) {
    if (SkinRecord text = skin.FindSubPart(part, skinfmt::kTableText, 0)) {
        const float pitch = GetLayoutLinePitch(text);
        if (pitch > 0.0f) window->rowPitch = pitch;
    }
}

// Calls draw(unit, tag) for each entry of the current page (the squad and its first unit in squad mode, else the
// unit and no squad), each a row pitch below the last when draw answers true; the list cursors unset afterwards.
template <typename Draw>
void ForPageEntries(KZT_UIT_SF_ListWindow* window, DrawParam* param, Draw draw) {
    const int32_t first = window->cursor.page * window->cursor.rowsPerPage;
    const DrawParam saved = *param;
    for (int32_t i = 0; i < window->cursor.rowsPerPage; ++i) {
        vela::mt::Coordinator* unit = nullptr;
        rask::mt::TagDun* tag = nullptr;
        if (window->tags != nullptr) {
            tag = static_cast<rask::mt::TagDun*>(window->tags->GetAt(first + i));
            if (tag == nullptr) break;
            unit = GetTagSlotUnit(tag, 0);
        } else if (window->units != nullptr) {
            unit = static_cast<vela::mt::Coordinator*>(window->units->GetAt(first + i));
            if (unit == nullptr) break;
        } else {
            break;
        }
        const bool advance = draw(unit, tag);
        const float y = param->y + (advance ? window->rowPitch : 0.0f);
        *param = saved;
        param->y = y;
    }
    *param = saved;
    if (window->units != nullptr) window->units->ResetCursor();
    if (window->tags != nullptr) window->tags->ResetCursor();
}

template <typename Draw>
void ForPageUnits(KZT_UIT_SF_ListWindow* window, DrawParam* param, Draw draw) {
    ForPageEntries(window, param, [&](vela::mt::Coordinator* unit, rask::mt::TagDun*) { return draw(unit); });
}

inline bool IsGreyedPilot(const vela::mt::Coordinator* unit) {
    return unit != nullptr && IsPilotDefinitionByte45Clear(unit->pilot) != 0;
}

}  // namespace listdraw
