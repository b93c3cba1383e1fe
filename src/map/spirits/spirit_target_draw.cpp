/*
 * Draws the guide, key glyphs, caster boxes and help text shown while the target of a spirit
 * command is chosen. The skin runs the callbacks of three tables by index, and each finds its
 * state through the draw parameter's user data: the selection task for the guide and boxes, a task
 * whose parent is the spirit window for the help. Costs and SP are worked out again at each draw
 * from the caster, the code and the count of selected targets, so nothing is kept here between
 * frames. The box and the list's pane take their figures from one function, which keeps their
 * numbers and colours alike.
 */
#include "map/spirits/spirit_target_draw.h"

#include <algorithm>
#include <cstring>

#include "app/input/input_actions.h"
#include "data/records/master_rows.h"
#include "data/squads/tag_dun.h"
#include "data/window_queries.h"
#include "data/windows/unit_states.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin_programs.h"
#include "ui/providers/select_map_target.h"
#include "map/spirit_window.h"
#include "map/spirits/map_list_cache.h"
#include "map/spirits/spirit_window_draw.h"
#include "rules/spirits/spirit_kinds.h"
#include "data/providers/sys_text.h"

namespace {

// The cast is unchecked: a table using this must be drawn with a selection task as its user data,
// or the fields read later are garbage.
KZT_UIT_SelectMapTarget* TaskOf(const DrawParam* param) {
    return param != nullptr ? static_cast<KZT_UIT_SelectMapTarget*>(param->userData) : nullptr;
}

// Replaces the first "%s" only, by plain search rather than printf, so other percent signs in a
// text stay as they are: "%s to %s" with "A" gives "A to %s". Neither pointer may be null.
std::string ReplaceName(const char* format, const char* name) {
    std::string text = format;
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, name);
    return text;
}

struct CasterFacts {
    vela::mt::Coordinator* caster = nullptr;
    PilotObject* pilot = nullptr;
    int32_t code = 0;
    int32_t cost = 0;
    int32_t sp = 0;
    int32_t selected = 0;
};

// Asks for the figures with 0 targets paid, because only the cost and the full SP are wanted; the
// selected count is kept apart so that each drawing can decide how often the cost is paid.
CasterFacts FactsOf(const KZT_UIT_SelectMapTarget& task) {
    CasterFacts facts;
    facts.caster = task.preselected;
    facts.pilot = facts.caster != nullptr ? facts.caster->pilot : nullptr;
    facts.code = static_cast<int32_t>(task.classWords[kSpiritCodeWord]);
    const SpiritCasterFigures figures = GetSpiritCasterFigures(facts.caster, facts.code, 0);
    facts.cost = figures.cost;
    facts.sp = figures.sp;
    facts.selected = CountSelectedCastTargets(0);
    return facts;
}

// Number #1 of a caster box or pane: the SP left, in its colour while below the SP.
void DrawSpLeft(KZT_Skin& skin, SkinRecord part, const SpiritCasterFigures& figures, const DrawParam* param) {
    // Works on a copy so that the colour doesn't carry over to whatever the caller draws next with
    // the same parameter.
    DrawParam number = *param;
    if (figures.leftColor != 0) {
        number.colorOverride = figures.leftColor;
        number.flags |= drawflag::kColorOverride;
    }
    skin.DrawNumberSubPart(figures.left, part, 1, &number);
}

void Guide(SkinRecord record, DrawParam* param) {
    KZT_UIT_SelectMapTarget* task = TaskOf(param);
    KZT_Skin* skin = SpiritSkin();
    if (task == nullptr || skin == nullptr) return;
    SkinRecord part = skin->GetSubPartTarget(record);
    const CasterFacts facts = FactsOf(*task);
    const SpiritRow* row = GetSpiritKindRow(facts.code);
    // A code without a row gets the friend text, as does a target side other than 2.
    const char* key = row != nullptr && row->targetSide == 2 ? "BTKW_SPTARGET_MAPGUIDE_ENEMY"
                                                             : "BTKW_SPTARGET_MAPGUIDE_FRIEND";
    const char* format = GetSysText(key, 0);
    skin->DrawTextSubPart(ReplaceName(format != nullptr ? format : "", SpiritName(facts.code)).c_str(), part, 0, param,
                          0);
    skin->DrawNumberSubPart(facts.cost, part, 0, param);
    // "Special1" is dimmed while nothing at the cursor can be toggled.
    vela::mt::Coordinator* unit = task->SelectedUnit();
    auto* tags = dynamic_cast<KZT_UIT_SelectMapTag*>(task);
    const bool candidate = unit != nullptr && unit->owner != nullptr && tags != nullptr &&
                           tags->IsCandidateSquad(unit->owner);
    // The shift binds tighter than the mask, so this reads bits 8 and 9: a mode word of 0x0200
    // gives 2 and counts as selected. The candidate test comes first because it proves that the
    // unit and its owner exist.
    const bool selected = candidate && (unit->owner->State().modeWord >> 8 & 3u) == 2;
    DrawParam glyph = *param;
    // A squad already selected keeps the glyph bright however little SP is left; the SP test only
    // concerns adding another one.
    if (!candidate || (facts.sp - facts.cost * facts.selected < facts.cost + 1 && !selected)) DimDrawParam(glyph);
    DrawSpiritKeyGlyph(*skin, part, 0, kActionSpecial1, &glyph);
}

void GuideKeys(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = SpiritSkin();
    if (skin == nullptr || TaskOf(param) == nullptr) return;
    SkinRecord part = skin->GetSubPartTarget(record);
    DrawSpiritKeyGlyph(*skin, part, 0, kActionOk, param);
    DrawSpiritKeyGlyph(*skin, part, 1, kActionSpecial2, param);
}

void CasterBox(SkinRecord record, DrawParam* param) {
    KZT_UIT_SelectMapTarget* task = TaskOf(param);
    KZT_Skin* skin = SpiritSkin();
    if (task == nullptr || skin == nullptr) return;
    SkinRecord part = skin->GetSubPartTarget(record);
    const CasterFacts facts = FactsOf(*task);
    skin->DrawSubPart21WithData(facts.caster, 0, part, 0, param);
    const char* name = GetPilotName(facts.pilot);
    skin->DrawTextSubPart(name != nullptr ? name : "", part, 0, param, 0);
    // Commands on the caster's squad or the area around it are paid once, whatever their targets.
    const SpiritRow* row = GetSpiritKindRow(facts.code);
    const bool once = row != nullptr && (row->targetScope == 1 || row->targetScope == 2);
    // With 100 SP, a cost of 30 and three selected targets, a command paid once leaves 70 and one
    // paid per target leaves 10. A command paid once also shows its payment before anything is
    // selected, while the others still show the full SP.
    const SpiritCasterFigures figures = GetSpiritCasterFigures(facts.caster, facts.code, once ? 1 : facts.selected);
    skin->DrawNumberSubPart(figures.cost, part, 0, param);
    skin->DrawNumberSubPart(figures.maxSp, part, 2, param);
    DrawSpLeft(*skin, part, figures, param);
}

// The command help over the spirit window's cursor command (the task's parent).
void CommandHelp(SkinRecord record, DrawParam* param) {
    // The window is reached through the parent, so the user data here is the task opened by the
    // window, not the window itself; a parent of another type draws no help.
    auto* task = param != nullptr ? static_cast<KZT_UITask*>(param->userData) : nullptr;
    auto* window = task != nullptr ? dynamic_cast<KZT_UIT_Com_Spirit*>(task->parent) : nullptr;
    KZT_Skin* skin = SpiritSkin();
    if (window == nullptr || skin == nullptr) return;
    const int32_t code = GetSpiritEntryCode(window->unitIndex, window->crewPage, window->row);
    skin->DrawTextSubPart(SpiritCommandHelpText(SpiritName(code)).c_str(), skin->GetSubPartTarget(record), 0, param, 0);
}

void OkKey(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = SpiritSkin();
    // The parameter is tested here because the glyph drawing copies it without a check.
    if (skin != nullptr && param != nullptr) DrawSpiritKeyGlyph(*skin, skin->GetSubPartTarget(record), 0, kActionOk, param);
}

// The position in a table is the number the skin calls, so the null entries must stay to keep
// later callbacks at their numbers.
constexpr SkinCallback kTargetWindowParts[] = {nullptr, Guide, GuideKeys, nullptr, CasterBox};
constexpr SkinCallback kAreaWindowParts[] = {nullptr, CommandHelp, OkKey};
constexpr SkinCallback kFrameParts[] = {nullptr, CasterBox};

}  // namespace

SkinCallbacks SpiritTargetWindowParts() { return kTargetWindowParts; }
SkinCallbacks SpiritAreaWindowParts() { return kAreaWindowParts; }
SkinCallbacks SpiritTargetFrameParts() { return kFrameParts; }

// Without a caster or pilot data the SP stays 0, and with nothing to pay the colour stays 0 too,
// since the SP left isn't below the SP.
SpiritCasterFigures GetSpiritCasterFigures(const vela::mt::Coordinator* caster, int32_t code, int32_t paid) {
    SpiritCasterFigures figures;
    const PilotObject* pilot = caster != nullptr ? caster->pilot : nullptr;
    // Raised to 0 before it is multiplied, as a cost of -1 would add SP for each paid target.
    figures.cost = std::max(GetPilotSpiritCost(pilot, code, false), 0);  // -1: the pilot lacks the command
    if (pilot != nullptr && pilot->data != nullptr) {
        figures.sp = pilot->data->sp;
        figures.maxSp = pilot->data->maxSp;
    }
    // With 60 SP and a cost of 25, one target leaves 35 and two leave 10, which is below the cost
    // and takes the other colour. The result isn't held at 0: three targets give -15.
    figures.left = figures.sp - figures.cost * paid;
    figures.leftColor = SpiritSpLeftColor(figures.left, figures.sp, figures.cost);
    return figures;
}

// Charges the cost for each selected target whatever the command's scope, unlike the caster box.
void DrawSpiritCasterPane(KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* caster, int32_t code,
                          DrawParam* param) {
    if (part == nullptr || param == nullptr) return;
    skin.DrawTextSubPart(SpiritName(code), part, 0, param, 0);
    skin.DrawSubPart21WithData(caster, 0, part, 0, param);
    const SpiritCasterFigures figures = GetSpiritCasterFigures(caster, code, CountSelectedCastTargets(0));
    skin.DrawNumberSubPart(figures.cost, part, 0, param);
    skin.DrawNumberSubPart(figures.maxSp, part, 2, param);
    DrawSpLeft(skin, part, figures, param);
}

std::string SpiritCommandHelpText(const char* name) { return GuideTextWithName("BTKW_COMMANDHELP_SPACTION", name); }

// The name must not be null, since both ways of building the text read it; SpiritName meets this
// by returning an empty string for an unknown code.
std::string GuideTextWithName(const char* key, const char* name) {
    if (const char* format = GetSysText(key, 0)) return ReplaceName(format, name);
    const char* top = GetSysText("BTKW_KK_TOP", 0);
    const char* bottom = GetSysText("BTKW_KK_BOTTOM", 0);
    return std::string(top != nullptr ? top : "") + name + (bottom != nullptr ? bottom : "");
}
