// The column drawers of the list windows' column pages: one row callback over the current page's entries.
#include "data/unit_marks.h"
#include "draw2d/skin/image_part.h"
#include "data/windows/unit_states.h"
#include "data/windows/weapon_reads.h"
#include "music/screens/robot_list_callbacks.h"
#include "rules/robots/robot_values.h"
#include "unitdev/lists/list_row_draw.h"
#include "ui/providers/list_rows.h"

// ---- column pages ----

namespace {

using namespace listdraw;

// A column drawer over the page's rows: dims each drawn unit as the window asks.
template <typename Draw>
void DrawColumn(SkinRecord cell, DrawParam* param, Draw draw) {
    // The page drawers capture the same parameter block that is given here, so what the row walk
    // and the dimming put into it is what their own draws see.
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (window == nullptr || part == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    ForPageUnits(window, param, [&](vela::mt::Coordinator* unit) {
        DimListRowForUnit(unit, param, window);
        // Applied after the window's own dimming and before the draw, so it covers all that the
        // drawer then draws for this row from the block. It needs both state flag 8 on the window
        // and the map flag on the unit's squad.
        if ((window->stateFlags & 8) != 0 && IsUnitTagMapFlag40000000(unit)) Dim(param, listrow::kDimBrightness);
        draw(skin, part, unit);
        // The walk gets true whatever the drawer did, so a drawer that returns early gives up only
        // its own row.
        return true;
    });
}
}  // namespace

void DrawUnitPageP1(SkinRecord cell, DrawParam* param) {
    DrawColumn(cell, param, [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit) {
        // A unit without a robot leaves its cell empty.
        if (unit->robot != nullptr) UnitElement(skin, part, 0, unit, param);
    });
}

void DrawUnitPageP2(SkinRecord cell, DrawParam* param) {
    DrawColumn(cell, param, [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit) {
        const bool pilot = unit->pilot != nullptr;
        Text(skin, part, 0, pilot ? GetUnitPilotName(unit) : "", param);
        // The level is read without the pilot test, whereas SP and will are replaced by 0 here
        // when there is no pilot.
        Number(skin, part, 0, GetUnitPilotLevel(unit), param, true);
        Number(skin, part, 1, pilot ? GetUnitPilotSp(unit) : 0, param, false);
        Number(skin, part, 2, pilot ? GetUnitPilotWill(unit) : 0, param, false);
    });
}

void DrawUnitPageP3(SkinRecord cell, DrawParam* param) {
    DrawColumn(cell, param, [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit) {
        if (unit->pilot == nullptr) return;
        // Set on the shared block, not on a copy, so both numbers and the element below are greyed
        // together.
        if (IsGreyedPilot(unit)) param->flags |= listrow::kGreyed;
        Number(skin, part, 1, GetUnitPilotKillCount(unit), param, false);
        Number(skin, part, 0, GetUnitPilotExpToNextLevel(unit), param, true);
        UnitElement(skin, part, 0, unit, param);
    });
}

void DrawPilotPage2(SkinRecord cell, DrawParam* param) {
    DrawColumn(cell, param, [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit) {
        const bool greyed = IsGreyedPilot(unit);
        // The same order as PanelStats: index 2 is stat 4 and index 3 is stat 3.
        const int32_t stats[6] = {GetUnitPilotStat1(unit), GetUnitPilotStat2(unit), GetUnitPilotStat4(unit),
                                  GetUnitPilotStat3(unit), GetUnitPilotStat5(unit), GetUnitPilotStat6(unit)};
        for (int i = 0; i < 6; ++i) {
            int32_t value = greyed ? 0 : stats[i];
            // Index 1 is stat 2, which a kind-4 pilot shows as 0, as on the pilot panels. A greyed
            // pilot shows 0 in all six.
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
        // A greyed pilot gets 5 in place of each of the four terrain ranks, whatever his real
        // ranks are.
        for (int t = 0; t < 4; ++t) ranks[static_cast<std::size_t>(t)] = greyed ? 5 : GetUnitPilotTerrainRank(unit, t);
        // The user data is about to point at the local rank array, so the whole block is saved
        // first. It must be put back before the SP number below and before this row ends, since
        // the array does not outlive the row.
        const DrawParam saved = *param;
        param->userData = ranks.data();
        // The user data no longer leads to a unit or a squad while the ranks are drawn, so the
        // flags that say it does are cleared with it.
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
        // The same name and level as on the kill page, but without the score, so the level moves
        // up to number 0.
        Text(skin, part, 0, GetUnitPilotName(unit), param);
        Number(skin, part, 0, GetUnitPilotLevel(unit), param, true);
    });
}

namespace {

// Keys passed to GetUnitPilotSkill. The pages treat the result as a level, where 0 or less picks
// style 0.
constexpr int32_t kSkillKey32 = 32;
constexpr int32_t kSkillKey36 = 36;
constexpr int32_t kSkillKey87 = 87;

// The cell of image sub-part n of the part, for the element routines.
SkinRecord ImageCell(KZT_Skin& skin, SkinRecord part, int n) {
    // Returns the sub-part itself, not its target part, and null when the part has no image with
    // that number.
    return skin.FindSubPart(part, skinfmt::kTablePartGroup, n);
}

// A column drawer over the page's squads: dims each by its squad (and its map flag under state flag 8).
template <typename Draw>
void DrawSquadColumn(SkinRecord cell, DrawParam* param, Draw draw) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (window == nullptr || part == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    // The callback gets both the unit and the squad of the entry. Either may be null, so the
    // drawers below test whichever they read from.
    ForPageEntries(window, param, [&](vela::mt::Coordinator* unit, rask::mt::TagDun* tag) {
        DimListRowForTag(tag, param, window);
        // The squad's version of the test in DrawColumn: it reads the squad's own map flag, so no
        // unit is needed.
        if ((window->stateFlags & 8) != 0 && IsTagMapStateFlag40000000(tag)) Dim(param, listrow::kDimBrightness);
        draw(skin, part, unit, tag);
        return true;
    });
}

}  // namespace

void DrawUnitPageP4(SkinRecord cell, DrawParam* param) {
    DrawColumn(cell, param, [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit) {
        if (unit->robot == nullptr) return;
        int32_t power = 0;
        // The slot comes back as the result and the power through the reference. A negative slot
        // means no such weapon was found, and then both the number and the flags are 0.
        const int32_t slot = StrongestNonComboWeapon(unit, power);
        Number(skin, part, 0, slot >= 0 ? power : 0, param, false);
        WordElement(skin, part, 0, slot >= 0 ? GetUnitPanelFlags(unit, slot) : 0, param);
    });
}

void DrawUnitPageP5(SkinRecord cell, DrawParam* param) {
    DrawColumn(cell, param, [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit) {
        if (unit->robot == nullptr) return;
        // One copy serves all four cells, so anything the element routines change in it stays out
        // of the block the row walk uses.
        DrawParam local = *param;
        RunListElementFlag(ImageCell(skin, part, 0), &local, IsRobotRuntimeFlag103Bit1(unit) != 0, false);
        RunListElementFlag(ImageCell(skin, part, 1), &local, IsRobotRuntimeFlag103Bit0(unit) != 0, false);
        const int32_t level32 = GetUnitPilotSkill(unit, kSkillKey32);
        const int32_t level36 = GetUnitPilotSkill(unit, kSkillKey36);
        // Style 3 is used for a skill level above 0 and style 0 otherwise: level 2 gives 3, level
        // 0 gives 0. The next cell follows the same rule with the other key.
        RunListElementWithPair(ImageCell(skin, part, 2), &local, GetUnitPilotByte102(unit), level32,
                               level32 > 0 ? 3 : 0);
        RunListElementWithPair(ImageCell(skin, part, 3), &local, GetUnitPilotFlags103(unit), level36,
                               level36 > 0 ? 3 : 0);
    });
}

void DrawPilotPage1(SkinRecord cell, DrawParam* param) {
    // Fetched once for the group test below. It may be null at this point, but the callback runs
    // only after DrawColumn has made its own null check.
    const KZT_UIT_SF_ListWindow* window = ListOf(param);
    DrawColumn(cell, param, [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit) {
        // Added on top of the dimming DrawColumn has already applied, and before the element and
        // the name, so both are covered.
        if (IsGroupDimmedListRow(unit, window)) Dim(param, listrow::kDimBrightness);
        UnitElement(skin, part, 0, unit, param);
        Text(skin, part, 0, GetUnitRobotName(unit), param);
    });
}

void DrawPilotPage4(SkinRecord cell, DrawParam* param) {
    DrawColumn(cell, param, [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit) {
        const bool greyed = IsGreyedPilot(unit);
        const int32_t keys[3] = {kSkillKey32, kSkillKey36, kSkillKey87};
        DrawParam local = *param;
        for (int i = 0; i < 3; ++i) {
            const int32_t level = GetUnitPilotSkill(unit, keys[i]);
            // Greying wins over the level: a greyed pilot with level 4 gets style 1, not 3. The
            // level itself is still passed on unchanged.
            const int style = greyed ? 1 : (level > 0 ? 3 : 0);
            RunListElementLevel(ImageCell(skin, part, i), &local, level, style);
        }
    });
}

void DrawUpgradePage(SkinRecord cell, DrawParam* param) {
    DrawColumn(cell, param, [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit) {
        // The palette change is kept in a copy, so only the upgrade percentage can take the other
        // colour; the texts and the second number use the plain block.
        DrawParam coloured = *param;
        coloured.paletteIndex = 4;
        // The palette index is always filled in, but the override flag is set only when the
        // robot's value is not 0.
        if (GetUnitRobotNibble132(unit) != 0) coloured.flags |= drawflag::kPaletteOverride;
        Number(skin, part, 0, GetUpgradePercent(unit->robot), &coloured, false);
        Text(skin, part, 0, nullptr, param);
        Text(skin, part, 1, nullptr, param);
        // A kind-4 pilot shows 0 here, whatever the robot's data holds.
        Number(skin, part, 1, IsUnitPilotKind4(unit) ? 0 : GetUnitRobotDataByte45(unit), param, false);
    });
}

void DrawSquadPageP1(SkinRecord cell, DrawParam* param) {
    DrawSquadColumn(cell, param, [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator*, rask::mt::TagDun* tag) {
        SquadElement(skin, part, 0, tag, param);
    });
}

void DrawSquadPageP2(SkinRecord cell, DrawParam* param) {
    DrawSquadColumn(cell, param, [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit, rask::mt::TagDun*) {
        // Unlike the unit pages, a squad row may come without a unit, so the unit is tested before
        // its pilot is.
        const bool pilot = unit != nullptr && unit->pilot != nullptr;
        Number(skin, part, 0, GetUnitPilotLevel(unit), param, true);
        Number(skin, part, 1, pilot ? GetUnitPilotSp(unit) : 0, param, false);
        Number(skin, part, 2, pilot ? GetUnitPilotWill(unit) : 0, param, false);
    });
}

void DrawSquadPageP3(SkinRecord cell, DrawParam* param) {
    DrawSquadColumn(cell, param, [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit, rask::mt::TagDun*) {
        // A row without a unit shows greyed zeros, while a unit without a pilot, tested below,
        // leaves its cells undrawn.
        if (unit == nullptr) {
            WordElement(skin, part, 0, 0, param, listrow::kGreyed);
            Number(skin, part, 0, 0, param, false);
            Number(skin, part, 1, 0, param, false);
            return;
        }
        if (unit->pilot == nullptr) return;
        // Greying goes into a copy used for the kill count only; the word element and the
        // experience number keep the row's normal look, whereas DrawUnitPageP3 greys all three.
        DrawParam kills = *param;
        if (IsGreyedPilot(unit)) kills.flags |= listrow::kGreyed;
        Number(skin, part, 1, GetUnitPilotKillCount(unit), &kills, false);
        WordElement(skin, part, 0, GetUnitPilotZeroValue(unit), param);
        Number(skin, part, 0, GetUnitPilotExpToNextLevel(unit), param, true);
    });
}

void DrawSquadPageP4(SkinRecord cell, DrawParam* param) {
    DrawSquadColumn(cell, param,
                    [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit, rask::mt::TagDun* tag) {
                        vela::mt::Coordinator* second = tag != nullptr ? GetTagSlotUnit(tag, 1) : nullptr;
                        // The powers are looked up only when both the entry's unit and the squad's
                        // slot 1 unit exist; otherwise both are -1. Zero is a valid power, so the
                        // test below is for 0 or more.
                        const int32_t first = unit != nullptr && second != nullptr ? GetUnitMaxWeaponPower(unit) : -1;
                        const int32_t other = unit != nullptr && second != nullptr ? GetUnitMaxWeaponPower(second) : -1;
                        if (first >= 0 && other >= 0) {
                            Text(skin, part, 0, nullptr, param);
                            Text(skin, part, 1, nullptr, param);
                            // The sum comes first, then its two parts: powers of 3200 and 2800 are
                            // drawn as 6000, 3200 and 2800.
                            Number(skin, part, 0, first + other, param, false);
                            Number(skin, part, 1, first, param, false);
                            Number(skin, part, 2, other, param, false);
                            return;
                        }
                        // Without a full pair the numbers are drawn as 0, and the two texts are
                        // left out.
                        for (int n = 0; n < 4; ++n) Number(skin, part, n, 0, param, false);
                    });
}

void DrawSquadPageP5(SkinRecord cell, DrawParam* param) {
    DrawSquadColumn(cell, param, [&](KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator*, rask::mt::TagDun* tag) {
        SquadElement(skin, part, 0, tag, param);
    });
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (window == nullptr || part == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    // A second walk over the same entries draws the images after all the squad elements. It calls
    // none of the dimming that DrawSquadColumn applies to its rows.
    ForPageEntries(window, param, [&](vela::mt::Coordinator* unit, rask::mt::TagDun* tag) {
        for (int kind = 1; kind <= 3; ++kind) {
            // Kind 1 goes to image 0, kind 2 to image 1 and kind 3 to image 2. The value passed is
            // the kind itself when the squad has it and 0 when not, so a squad with only kind 2
            // gives 0, 2, 0.
            Image(skin, part, kind - 1, TestUnitRobotAbilityKind(tag, kind) ? kind : 0, param);
        }
        // The pilot's data is tested as well as the pilot; when either is missing, images 3 and 4
        // stay undrawn for this entry instead of showing 0.
        if (unit != nullptr && unit->pilot != nullptr && unit->pilot->data != nullptr) {
            Image(skin, part, 3, GetUnitPilotSkill(unit, kSkillKey32), param);
            Image(skin, part, 4, GetUnitPilotSkill(unit, kSkillKey36), param);
        }
        return true;
    });
}
