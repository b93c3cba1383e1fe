// The drawing of the spirit commands' target windows: the guide, key glyphs and caster box of the single-target
// selection, the command help of the area selection and of the others confirmation, and the caster box frame.
#pragma once
#include <cstdint>
#include <string>

#include "draw2d/skin/skin.h"

class KZT_UIT_Com_Spirit;

// The selection task's class word holding the spirit code of its cast.
inline constexpr int kSpiritCodeWord = 0;

// "KZFK_MapG_Seisin": 1 guide, 2 key glyphs, 4 caster box.
SkinCallbacks SpiritTargetWindowParts();
// "KZFK_MapG_Seisin_others" (callback data: a task whose parent is the spirit window): 1 command help, 2 key glyph.
SkinCallbacks SpiritAreaWindowParts();
// "KZFK_DL_Komado_SeisinSitei": 1 caster box.
SkinCallbacks SpiritTargetFrameParts();

// "BTKW_COMMANDHELP_SPACTION" with the name in place of its "%s"; without that text, "BTKW_KK_TOP" + name +
// "BTKW_KK_BOTTOM".
std::string SpiritCommandHelpText(const char* name);
// The guide text of the key with the name in place of its "%s"; without the text, the name between "BTKW_KK_TOP" and
// "BTKW_KK_BOTTOM".
std::string GuideTextWithName(const char* key, const char* name);
// The colour word of the SP left in a caster box: 0 (as drawn) unless below the SP; then 0xFF8080FF below the cost,
// else 0xFFFF80FF.
constexpr uint32_t SpiritSpLeftColor(int32_t left, int32_t sp, int32_t cost) {
    if (left >= sp) return 0;
    return left < cost ? 0xFF8080FFu : 0xFFFF80FFu;
}
