// The weapon list's drawing: its layouts with their pane callback tables, the text keys of its effect, kind, map-
// weapon and reason tables.
#pragma once
#include <cstdint>

#include "draw2d/skin/skin.h"

struct WeaponListPanel;
struct WeaponRecord;
namespace vela::mt {
class Coordinator;
}

// Scene text keys by effect kind 0..11 (null outside).
const char* GetWeaponEffectKey(int32_t kind);
// By the weapon record's kind byte 0..2, the map-weapon target choice 0..2 and the area kind 0..4 (null outside).
const char* GetWeaponKindKey(int32_t kind);
const char* GetMapWeaponTargetKey(int32_t choice);
const char* GetMapWeaponAreaKey(int32_t areaKind);
// The heading layout of a mode.
const char* GetWeaponListHeading(int32_t mode);

// Detail panel B of the unit's weapon in `slot`: its note, the combination and map-weapon lines, its kind and its
// attribute lines, the draw parameter's y as it was; the weapon list's detail page and the weapon status page share it.
void DrawWeaponDetailLinesB(SkinRecord subPart, DrawParam* param, const vela::mt::Coordinator* unit, int32_t slot,
                            const WeaponRecord* weapon);

// The layouts of one frame while the help panel is closed: the rows, the heading, the detail page (toggled first when
// `toggleDetail`), and over it the map-weapon viewer or the caution window.
void DrawWeaponListLayouts(WeaponListPanel& panel, bool toggleDetail);

// Row alpha: 128 for a listed weapon that cannot be used, else 256.
inline uint16_t WeaponRowAlpha(int32_t usable) { return usable == 0 ? 128 : 256; }
