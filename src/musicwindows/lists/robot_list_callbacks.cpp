// The robot lists' row and column-page drawing (the list window walks the page and hands each unit over).
#include "music/screens/robot_list_callbacks.h"

#include "draw2d/skin/image_part.h"
#include "app/input/input_actions.h"
#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/records/robot_data.h"
#include "data/records/unit_objects.h"
#include "data/window_queries.h"
#include "data/windows/unit_states.h"
#include "data/windows/weapon_reads.h"
#include "musicwindows/settings/bgm_window_common.h"
#include "unitdev/lists/list_row_draw.h"
#include "ui/providers/list_rows.h"

namespace {

using namespace listdraw;

// Every slot is measured with this same value, so the powers StrongestNonComboWeapon compares are
// computed alike.
constexpr int32_t kAllBonuses = 63;
constexpr uint8_t kHasTransferCandidates = 0x02;
// Added to the pilot variant to pick the state of image 2. Variant 1 draws state 4 in the robot
// list, while the transfer list passes a shift of 0 and draws state 1.
constexpr int32_t kRobotListVariantShift = 3;

// The user data is an untyped pointer, and the flag is the only sign that it holds a unit. Without
// the flag the cast would read some other object as a unit, so the answer is null.
const vela::mt::Coordinator* UnitOf(const DrawParam* param) {
    if (param == nullptr || (param->flags & listrow::kUnitData) == 0) return nullptr;
    return static_cast<const vela::mt::Coordinator*>(param->userData);
}

// The row's part and unit, the draw parameters without the unit flag; false when either is missing.
bool RowOf(SkinRecord cell, const DrawParam* param, SkinRecord& part, const vela::mt::Coordinator*& unit,
           DrawParam& local) {
    // Part and unit are written even when the result is false; the parameter copy is filled only
    // on success.
    part = ImagePartOf(GetSystemSkin(), cell);
    unit = UnitOf(param);
    if (part == nullptr || unit == nullptr) return false;
    local = *param;
    // The unit now travels as a separate argument, so flag and pointer leave the copy together;
    // the caller's parameters keep both.
    local.flags &= ~listrow::kUnitData;
    local.userData = nullptr;
    return true;
}

// A unit without a robot record counts as having no candidates, so the transfer list dims it as
// well.
bool HasTransferCandidates(const vela::mt::Coordinator* unit) {
    const RobotData* robot = vela::mt::RobotRecordOf(unit);
    return robot != nullptr && (robot->status & kHasTransferCandidates) != 0;
}

// Shared body of both robot lists, which differ only in the variant shift and the dimming. A
// missing part or unit draws nothing.
void DrawRobotRow(SkinRecord cell, DrawParam* param, int32_t variantShift, bool dimWithoutCandidates) {
    SkinRecord part = nullptr;
    const vela::mt::Coordinator* unit = nullptr;
    DrawParam local;
    if (!RowOf(cell, param, part, unit, local)) return;
    KZT_Skin& skin = *GetSystemSkin();
    // Dimming comes before the first draw because all elements below use this one copy; later it
    // would leave the earlier ones bright.
    if (dimWithoutCandidates && !HasTransferCandidates(unit)) Dim(&local, listrow::kDimBrightness);
    UnitElement(skin, part, 1, unit, &local);
    Text(skin, part, 0, GetUnitRobotName(unit), &local);
    Image(skin, part, 0, GetUnitIconState(unit), &local);
    Image(skin, part, 1, GetUnitRelationState(unit, unit->pilot), &local);
    UnitElement(skin, part, 0, unit, &local);
    Image(skin, part, 2, GetUnitPilotVariant(unit) + variantShift, &local);
}

SkinRecord ImageCellOf(KZT_Skin& skin, SkinRecord part, int n) {
    return skin.FindSubPart(part, skinfmt::kTablePartGroup, n);
}

}  // namespace

// Returns -1 with power 0 when there is no unit, no weapon table or no eligible weapon, so callers
// must test the slot before using the power. On equal powers the lower slot stays: 3000, 4200,
// 4200 in slots 0 to 2 gives slot 1 and 4200.
int32_t StrongestNonComboWeapon(const vela::mt::Coordinator* unit, int32_t& power) {
    power = 0;
    int32_t best = -1;
    if (unit == nullptr || unit->GetWeaponTable() == nullptr) return best;
    for (int32_t slot = 0; slot < kWeaponSlotCount; ++slot) {
        if (unit->GetWeaponTable()->weapons[slot] == nullptr || IsComboWeapon(unit, slot)) continue;
        const int32_t value = GetWeaponPower(unit, slot, kAllBonuses);
        // The test on best admits the first eligible weapon even at power 0, which the comparison
        // with the starting power alone would reject.
        if (best < 0 || value > power) {
            best = slot;
            power = value;
        }
    }
    return best;
}

void DrawRobotListRow(SkinRecord cell, DrawParam* param) { DrawRobotRow(cell, param, kRobotListVariantShift, false); }

void DrawTransferRobotListRow(SkinRecord cell, DrawParam* param) { DrawRobotRow(cell, param, 0, true); }

void DrawRobotListFrame(SkinRecord cell, DrawParam* param) {
    bgmwindows::RunElementWithKey(ImagePartOf(GetSystemSkin(), cell), 0, kActionSpecial1, param);
}

// Draws one unit's cells for one column page. Page 0 needs only the pilot's name and level, so it
// is handled before the robot check; a page outside 0 to 4 draws nothing.
void DrawRobotPageRow(int page, SkinRecord cell, DrawParam* param) {
    SkinRecord part = nullptr;
    const vela::mt::Coordinator* unit = nullptr;
    DrawParam local;
    if (!RowOf(cell, param, part, unit, local)) return;
    KZT_Skin& skin = *GetSystemSkin();
    if (page == 0) {
        Text(skin, part, 0, GetUnitPilotName(unit), &local);
        Number(skin, part, 0, GetUnitPilotLevel(unit), &local, true);
        return;
    }
    if (unit->robot == nullptr) return;
    switch (page) {
    case 1:
        UnitElement(skin, part, 0, unit, &local);
        Number(skin, part, 0, GetUnitHp(unit), &local, false);
        Number(skin, part, 1, GetUnitEn(unit), &local, false);
        break;
    case 2:
        Number(skin, part, 0, GetUnitCombatStat1(unit), &local, false);
        Number(skin, part, 1, GetUnitCombatStat2(unit), &local, false);
        Number(skin, part, 2, GetUnitCombatStat3(unit), &local, false);
        UnitElement(skin, part, 0, unit, &local);
        break;
    case 3: {
        int32_t power = 0;
        const int32_t slot = StrongestNonComboWeapon(unit, power);
        // Without an eligible weapon the cells stay blank instead of showing a power of 0.
        if (slot < 0) break;
        WordElement(skin, part, 0, GetUnitPanelFlags(unit, slot), &local);
        Number(skin, part, 0, power, &local, false);
        break;
    }
    case 4: {
        // The position in this array is also the image cell number, so reordering the entries
        // moves the marks to other cells.
        const bool flags[5] = {IsRobotRuntimeFlag103Bit1(unit) != 0, IsRobotRuntimeFlag103Bit0(unit) != 0,
                               GetUnitRobotFlag102Bit7(unit) != 0, GetUnitRobotField134Bits(unit) != 0,
                               GetUnitRobotClassBits(unit) != 0};
        for (int n = 0; n < 5; ++n) RunListElementFlag(ImageCellOf(skin, part, n), &local, flags[n], false);
        break;
    }
    default:
        break;
    }
}

// Unlike DrawRobotPageRow, which is handed one unit, this callback walks the page's units itself
// through ForPageUnits.
void DrawTransferListPilotPage(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (window == nullptr || part == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    ForPageUnits(window, param, [&](vela::mt::Coordinator* unit) {
        // A fresh copy for each unit keeps the dimming of one row from carrying over to the next.
        DrawParam local = *param;
        if (!HasTransferCandidates(unit)) Dim(&local, listrow::kDimBrightness);
        Text(skin, part, 0, GetUnitPilotName(unit), &local);
        Number(skin, part, 0, GetUnitPilotLevel(unit), &local, false);
        return true;
    });
}

namespace {

void DrawTransferUnitPane(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (window == nullptr || part == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    vela::mt::Coordinator* unit = window->GetCurrentUnit();
    // Only element 0 is drawn with this copy, so the notice brightness leaves the other elements
    // and the texts as they were.
    DrawParam picture = *param;
    vela::mt::PilotRelationInfo* relations = vela::mt::PilotRelationInfo::Instance();
    if (unit != nullptr && relations != nullptr && relations->IsLinkedToReserved(unit)) {
        Dim(&picture, listrow::kNoticeBrightness);
    }
    UnitElement(skin, part, 0, unit, &picture);
    UnitElement(skin, part, 1, unit, param);
    UnitElement(skin, part, 2, unit, param);
    Text(skin, part, 0, GetUnitPilotName(unit), param);
    Number(skin, part, 0, GetUnitPilotLevel(unit), param, true);
}

}  // namespace

// The unit pane takes its unit from the window's current row, not from the draw parameters.
void DrawTransferListDetail(SkinRecord cell, DrawParam* param) {
    DrawListFrameWith(cell, param, {DrawListImageRows, DrawTransferUnitPane});
}
