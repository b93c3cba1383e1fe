// The column drawers of the list windows' column pages: one row callback over the current page's entries.
#include "data/windows/unit_states.h"
#include "unitdev/lists/list_row_draw.h"
#include "unitdev/lists/list_rows.h"

// ---- column pages ----

namespace {

using namespace listdraw;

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
        WordElement(skin, part, 0, GetUnitPilotZeroValue(unit), param, greyed ? listrow::kGreyed : 0);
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
