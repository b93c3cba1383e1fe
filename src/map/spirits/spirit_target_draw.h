// The drawing of the spirit commands' target windows: the guide, key glyphs and caster box of the single-target
// selection, the command help of the area selection and of the others confirmation, and the caster box frame.
#pragma once
#include <cstdint>
#include <string>

#include "draw2d/skin/skin.h"

class KZT_UIT_Com_Spirit;
namespace vela::mt {
class Coordinator;
}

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
// The figures of a caster box or pane: the cost of the caster's slot with the code (0 when it has none), its pilot's
// SP and maximum SP, the SP left after paying for `paid` targets and the colour word of that number (SpiritSpLeftColor).
struct SpiritCasterFigures {
    int32_t cost = 0;
    int32_t sp = 0;
    int32_t maxSp = 0;
    int32_t left = 0;
    uint32_t leftColor = 0;
};
SpiritCasterFigures GetSpiritCasterFigures(const vela::mt::Coordinator* caster, int32_t code, int32_t paid);
// The spirit target list's caster pane in `part` (callback data: the list): text #0 the command's name, sub-part 21
// #0 the caster, number #0 the cost, #1 the SP left after paying for every selected target, #2 the maximum SP.
void DrawSpiritCasterPane(KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* caster, int32_t code,
                          DrawParam* param);

// The colour word of the SP left in a caster box: 0 (as drawn) unless below the SP; then 0xFF8080FF below the cost,
// else 0xFFFF80FF.
constexpr uint32_t SpiritSpLeftColor(int32_t left, int32_t sp, int32_t cost) {
    if (left >= sp) return 0;
    return left < cost ? 0xFF8080FFu : 0xFFFF80FFu;
}
