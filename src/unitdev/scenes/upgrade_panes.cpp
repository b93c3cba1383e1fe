/*
 * Draws the upgrade scene's windows from the shared scene state and the unit's present levels.
 * Each exported function returns a table of callbacks, from which a skin layout picks by number. A
 * callback wraps its sub-part and DrawParam in a PaneDrawContext and draws numbers, texts and
 * images by element index; those that cannot work without a unit or form return early. Levels and
 * targets belong to the scene's unit, while stat values and weapons come from the form shown.
 * Apart from storing the row pitch, nothing here changes the scene state.
 */
#include "unitdev/scenes/upgrade_panes.h"

#include <algorithm>
#include <array>

#include "app/input/input_actions.h"
#include "data/coordinator.h"
#include "data/progress_display.h"
#include "intermission/scenekit/pane_draw_context.h"
#include "rules/robots/robot_values.h"
#include "rules/tables/ability_texts.h"
#include "rules/weapons/weapon_values.h"
#include "rules/robots/upgrade_levels.h"
#include "unitdev/scenes/scene_panes.h"
#include "unitdev/scenes/upgrade_scene.h"

using vela::mt::Coordinator;

namespace upgradepanes {

using scenepanes::AlphaScope;
using scenepanes::DrawKeyHint;
using scenepanes::RobotNameOrNone;

// The weapon row is the last of the upgrade rows, so leaving one out gives the stat rows.
constexpr int32_t kStatRows = kUpgradeRowCount - 1;
constexpr uint16_t kDimAlpha = 128;
// Used as an image number, like the ranks GetTerrainRank returns.
constexpr uint8_t kRankS = 0;
// The step from one grid cell to the next. FullCustomBonusChoiceInput tests the pointer with the
// same 0.77 and 0.11, so the cursor frame and the hit areas must change together.
constexpr float kBonusCellWidth = 0.77f;
constexpr float kBonusCellHeight = 0.11f;

UpgradeSceneState& State() { return GetUpgradeSceneState(); }

// Read from the scene's unit whichever form is shown, so switching the form leaves the gauges as
// they are.
int32_t CurrentLevel(int32_t row) { return GetUnitUpgradeLevel(GetUpgradeSceneUnit(), row); }
int32_t Target(int32_t row) { return State().targets[static_cast<size_t>(row)]; }

bool HasRobot(const Coordinator* unit) { return unit != nullptr && unit->robot != nullptr; }

// The value of stat row r (0 HP, 1 EN, 2..4 combat stats 1..3) of the form shown.
int32_t StatValue(const Coordinator* form, int32_t row) {
    switch (row) {
        case 0: return GetMaxHp(form);
        case 1: return GetMaxEn(form);
        case 2: return GetCombatStat1(form);
        case 3: return GetCombatStat2(form);
        case 4: return GetCombatStat3(form);
        default: return 0;
    }
}

// The upgrade is affordable: something is pending and the money (capped) covers it.
bool PendingAffordable() {
    const int32_t cost = State().pendingCost;
    return cost > 0 && GetMoneyCapped() >= cost;
}

bool BonusChoiceOpen() {
    const Coordinator* unit = GetUpgradeSceneUnit();
    return unit != nullptr && CanChooseCustomBonus(unit->robot);
}

// ---- "KZFK_Jikko_Kaizo_B" -------------------------------------------------------------------------------------

void DrawStatValues(SkinRecord subPart, DrawParam* param) {
    Coordinator* form = GetUpgradeFormShown();
    if (!HasRobot(form)) return;
    PaneDrawContext ctx(subPart, param);
    ctx.SetTextElement(0);
    State().rowPitch = ctx.linePitch;
    const float y = param->y;
    // Each row draws the value now and the value with the pending levels added: 4000 with a gain
    // of 500 shows 4000 and 4500.
    for (int32_t r = 0; r < kStatRows; ++r) {
        param->y = y + ctx.linePitch * static_cast<float>(r);
        const int32_t now = StatValue(form, r);
        const int32_t gain =
            GetUpgradeGain(form->robot, kUpgradeRowCostKinds[static_cast<size_t>(r)], CurrentLevel(r), Target(r));
        DrawPaneNumber(ctx, now, 0);
        DrawPaneNumber(ctx, now + gain, 1);
    }
    // The loop moved the caller's param, so its position is put back.
    param->y = y;
}

void DrawLevelGauges(SkinRecord subPart, DrawParam* param) {
    if (GetUpgradeSceneUnit() == nullptr) return;
    PaneDrawContext ctx(subPart, param);
    const int32_t cells = GetMaxUpgradeLevel();
    const float w = UpgradeGaugeCellWidth();
    const float x = param->x, y = param->y;
    // With the weapon upgrade blocked the last gauge is left out, matching the rows the cursor can
    // reach in StatRowsInput.
    const int32_t rows = State().weaponUpgradeBlocked != 0 ? kStatRows : kUpgradeRowCount;
    for (int32_t r = 0; r < rows; ++r) {
        // The pane's own position is that of row 0, so only the difference of the row tops is
        // added: row 2 lies 0.385 - 0.175 = 0.21 lower.
        param->y = y + UpgradeRowTop(r) - UpgradeRowTop(0);
        for (int32_t j = 1; j <= cells; ++j) {
            param->x = x + w * static_cast<float>(j - 1);
            // The cell state is the image number: at level 3 with target 5, cells 1 to 3 draw
            // image 2, cells 4 and 5 image 1 and the rest image 0.
            ctx.DrawImage(UpgradeGaugeCellState(j, CurrentLevel(r), Target(r)), 0, false);
        }
    }
    param->x = x;
    param->y = y;
}

void DrawWeaponLevel(SkinRecord subPart, DrawParam* param) {
    if (GetUpgradeSceneUnit() == nullptr || State().weaponUpgradeBlocked != 0) return;
    PaneDrawContext ctx(subPart, param);
    // Levels read 0 as a digit, not in the zero style.
    ctx.DrawNumberColoured(CurrentLevel(kUpgradeWeaponRow), 0, 0);
    ctx.DrawNumberColoured(Target(kUpgradeWeaponRow), 0, 1);
}

void DrawMoney(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    const int32_t money = GetMoneyCapped();
    const int32_t cost = State().pendingCost;
    // The cost may exceed the money, so the rest can be negative: 5000 against 7000 gives -2000,
    // drawn in the short colour.
    const int32_t left = std::min(money - cost, kUpgradeMoneyCap);
    DrawPaneNumber(ctx, money, 0);
    DrawPaneNumber(ctx, cost, 1);
    if (left < 0) {
        DrawNumberInColour(ctx, left, 2, kUpgradeShortColour);
    } else {
        DrawPaneNumber(ctx, left, 2);
    }
}

void DrawBonusLine(SkinRecord subPart, DrawParam* param) {
    Coordinator* form = GetUpgradeFormShown();
    if (!HasRobot(form)) return;
    PaneDrawContext ctx(subPart, param);
    const RobotData* data = vela::mt::RobotRecordOf(form);
    // With a nonzero robotAbility the line shows the full custom bonus name, then the robot's own
    // ability text and value. Otherwise it shows only the upgrade percent.
    if (data != nullptr && data->robotAbility != 0) {
        const int32_t index = GetFullCustomBonusTextIndex(form->robot);
        ctx.DrawText(FullCustomBonusTextTable[static_cast<size_t>(index)].nameKey, 0, 0, true);
        std::array<char, kAbilityTextSize> text{};
        int32_t value = 0;
        GetRobotAbilityText(form->robot, text, value);
        ctx.DrawText(text.data(), 1, 0, false);
        DrawPaneNumber(ctx, value, 0);
        return;
    }
    ctx.DrawNumberColoured(GetUpgradePercent(form->robot), 0, 1);
}

void DrawRowCursor(SkinRecord subPart, DrawParam* param) {
    if (GetUpgradeSceneUnit() == nullptr) return;
    PaneDrawContext ctx(subPart, param);
    param->y += UpgradeRowTop(State().currentRow) - UpgradeRowTop(0);
    ctx.DrawImage(0, 0, true);
}

void DrawWeaponRowCursor(SkinRecord subPart, DrawParam* param) {
    if (GetUpgradeSceneUnit() == nullptr) return;
    PaneDrawContext ctx(subPart, param);
    const UpgradeSceneState& s = State();
    // Each arrow appears only if there is a page on its side. They are drawn before param moves
    // because they keep the pane's own position; only the frame goes down to the weapon row, by
    // 0.738 - 0.175 = 0.563.
    if (s.weaponPage > 0) ctx.DrawImage(0, 1, false);
    if (s.weaponPage < s.lastWeaponPage) ctx.DrawImage(0, 2, false);
    param->y += UpgradeRowTop(kUpgradeWeaponRow) - UpgradeRowTop(0);
    ctx.DrawImage(0, 0, true);
}

// ---- "KZFK_Jikko_Kaizo_Weapon" --------------------------------------------------------------------------------

void DrawUpgradeWeaponRows(SkinRecord subPart, DrawParam* param) {
    Coordinator* form = GetUpgradeFormShown();
    if (!HasRobot(form)) return;
    PaneDrawContext ctx(subPart, param);
    ctx.SetTextElement(0);
    const UpgradeSceneState& s = State();
    const int32_t now = CurrentLevel(kUpgradeWeaponRow);
    const int32_t target = Target(kUpgradeWeaponRow);
    const float y = param->y;
    for (int32_t i = 0; i < kUpgradeWeaponsPerPage; ++i) {
        // Entries run on across the pages, so page 1 starts at entry kUpgradeWeaponsPerPage. The
        // last page may be partly filled, hence the stop at weaponCount.
        const int32_t index = s.weaponPage * kUpgradeWeaponsPerPage + i;
        if (index >= s.weaponCount) break;
        const UpgradeWeaponEntry& entry = s.weapons[static_cast<size_t>(index)];
        if (entry.weapon == nullptr) break;
        param->y = y + ctx.linePitch * static_cast<float>(i);
        // The increase depends on the weapon's upgradeClass and on both levels; it is drawn added
        // to the power and also alone.
        const int32_t gain = GetWeaponPowerIncrease(entry.weapon->upgradeClass, now, target);
        ctx.DrawImage(entry.weapon->weaponKind, 0, false);
        ctx.DrawUnitPanelFlags(form, entry.weapon->slotNumber, 0, 0);
        ctx.DrawWeaponNameElement(entry.weapon, 0);
        DrawPaneNumber(ctx, entry.power, 0);
        DrawPaneNumber(ctx, entry.power + gain, 1);
        DrawPaneNumber(ctx, gain, 2);
    }
    param->y = y;
}

// ---- "KZFK_Jikko_Kaizo_A" -------------------------------------------------------------------------------------

void DrawHeaderName(SkinRecord subPart, DrawParam* param) {
    if (GetUpgradeSceneUnit() == nullptr) return;
    PaneDrawContext ctx(subPart, param);
    ctx.DrawText(RobotNameOrNone(GetUpgradeFormShown()), 0, 0, false);
}

void DrawExecuteHint(SkinRecord subPart, DrawParam* param) {
    if (GetUpgradeSceneUnit() == nullptr) return;
    PaneDrawContext ctx(subPart, param);
    const bool bonusChoice = BonusChoiceOpen();
    // AlphaScope does nothing with a null param, so passing null keeps the hint at full alpha. It
    // is dimmed when the pending levels are not affordable and no bonus can be chosen either.
    const AlphaScope dim(!PendingAffordable() && !bonusChoice ? param : nullptr, kDimAlpha);
    DrawKeyHint(ctx, kActionOk, 0);
    // Image 1 announces the bonus choice, which ExecuteUpgrade opens only while nothing is
    // pending; a pending cost brings back image 0.
    ctx.DrawImage(State().pendingCost == 0 && bonusChoice ? 1 : 0, 0, false);
}

void DrawFormHint(SkinRecord subPart, DrawParam* param) {
    // A unit with a single form has nothing for Special1 to switch to.
    if (State().formCount <= 1) return;
    PaneDrawContext ctx(subPart, param);
    DrawKeyHint(ctx, kActionSpecial1, 0);
    ctx.DrawImage(0, 0, false);
    ctx.DrawImage(0, 1, false);
}

// ---- "KZFK_DL_Hanyo_BonusCustom" ------------------------------------------------------------------------------

void DrawCustomNotice(SkinRecord subPart, DrawParam* param) {
    // The notice is about the unit that was upgraded, so it ignores the form shown.
    Coordinator* unit = GetUpgradeSceneUnit();
    if (!HasRobot(unit)) return;
    PaneDrawContext ctx(subPart, param);
    ctx.DrawText(RobotNameOrNone(unit), 0, 0, false);
    std::array<char, kAbilityTextSize> text{};
    int32_t value = 0;
    GetRobotAbilityText(unit->robot, text, value);
    ctx.DrawText(text.data(), 1, 0, false);
    DrawPaneNumber(ctx, value, 0);
    ctx.DrawTagElement(unit, 0, 0, 0);
}

// ---- "KZFK_DL_Hanyo_BonusFull" --------------------------------------------------------------------------------

void DrawBonusCursor(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    // Measured from the first cell: column 1, row 2 puts the frame 0.77 to the right and 0.22
    // down.
    param->x += kBonusCellWidth * static_cast<float>(State().bonusColumn);
    param->y += kBonusCellHeight * static_cast<float>(State().bonusRow);
    ctx.DrawImage(0, 0, true);
}

// A cell outside the grid counts as enabled, because GetFullCustomBonusRow returns null for it.
bool CellDisabled(int32_t cell) {
    const FullCustomBonusRow* row = GetFullCustomBonusRow(cell);
    return row != nullptr && row->disabled != 0;
}

// Text sub-parts 0 robot name, 1 the cell's summary, 2..9 the terrain lines' bars (two a line), 10 the note; image
// sub-parts 0..7 the terrain lines' marks (now, S); numbers 0 and 1 movement now and after, 2 and 3 part slots.
void DrawBonusPreview(SkinRecord subPart, DrawParam* param) {
    Coordinator* form = GetUpgradeFormShown();
    PaneDrawContext ctx(subPart, param);
    ctx.DrawText(RobotNameOrNone(form), 0, 0, false);
    const UpgradeSceneState& s = State();
    // Cells count down the first column and then the second, so column 1, row 2 is cell 2 + 4 * 1
    // = 6.
    if (const FullCustomBonusRow* row = GetFullCustomBonusRow(s.bonusRow + 4 * s.bonusColumn); row != nullptr) {
        ctx.DrawText(row->summaryKey, 1, 0, true);
    }
    for (int32_t t = 0; t < 4; ++t) {
        if (CellDisabled(kTerrainBonusCells[t])) {
            // A terrain whose bonus is closed to the robot's family shows two dimmed bars in place
            // of its ranks. The scope ends with this pass of the loop, so the next line is back at
            // full alpha.
            const AlphaScope dim(param, kDimAlpha);
            ctx.DrawText("Com_Bar1", 2 + 2 * t, 0, true);
            ctx.DrawText("Com_Bar1", 3 + 2 * t, 0, true);
            continue;
        }
        ctx.DrawImage(GetTerrainRank(form, t), 2 * t, false);
        ctx.DrawImage(kRankS, 2 * t + 1, false);
    }
    ctx.DrawText("FCB_S_Note", 10, 0, true);
    const int32_t movement = GetMovement(form);
    DrawPaneNumber(ctx, movement, 0);
    DrawPaneNumber(ctx, movement + 1, 1);
    const int32_t slots = GetPartSlotCount(form);
    DrawPaneNumber(ctx, slots, 2);
    // Without the bonus the count after equals the count now, and it is drawn dimmed.
    if (CellDisabled(kPartSlotBonusCell)) {
        const AlphaScope dim(param, kDimAlpha);
        DrawPaneNumber(ctx, slots, 3);
    } else {
        DrawPaneNumber(ctx, slots + 1, 3);
    }
}

void DrawBonusHint(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    DrawKeyHint(ctx, kActionSpecial2, 0);
}

}  // namespace upgradepanes

// Reached cells are tested first, so a target at or below the current level leaves no pending
// cells.
int UpgradeGaugeCellState(int32_t j, int32_t current, int32_t target) {
    if (j <= current) return kGaugeCellReached;
    if (j <= target) return kGaugeCellPending;
    return kGaugeCellEmpty;
}

// The position in the array is the callback number of the layout. The numbers start at 1, so entry
// 0 is null. Static storage keeps the array alive after the return.
PaneTable UpgradeStatRowsPanes() {
    static constexpr SkinCallback kPanes[] = {
        nullptr,
        upgradepanes::DrawStatValues,
        upgradepanes::DrawLevelGauges,
        upgradepanes::DrawWeaponLevel,
        upgradepanes::DrawMoney,
        upgradepanes::DrawBonusLine,
        upgradepanes::DrawRowCursor,
    };
    return kPanes;
}

// Callbacks 1 to 5 have to stay the same as in UpgradeStatRowsPanes, since both windows use one
// layout and replace each other as the cursor enters or leaves the weapon row.
PaneTable UpgradeWeaponRowPanes() {
    static constexpr SkinCallback kPanes[] = {
        nullptr,
        upgradepanes::DrawStatValues,
        upgradepanes::DrawLevelGauges,
        upgradepanes::DrawWeaponLevel,
        upgradepanes::DrawMoney,
        upgradepanes::DrawBonusLine,
        upgradepanes::DrawWeaponRowCursor,
    };
    return kPanes;
}

PaneTable UpgradeWeaponListPanes() {
    static constexpr SkinCallback kPanes[] = {
        nullptr,
        upgradepanes::DrawUpgradeWeaponRows,
    };
    return kPanes;
}

PaneTable UpgradeHeaderPanes() {
    static constexpr SkinCallback kPanes[] = {
        nullptr,
        upgradepanes::DrawHeaderName,
        upgradepanes::DrawExecuteHint,
        upgradepanes::DrawFormHint,
    };
    return kPanes;
}

PaneTable UpgradeCustomNoticePanes() {
    static constexpr SkinCallback kPanes[] = {
        nullptr,
        upgradepanes::DrawCustomNotice,
    };
    return kPanes;
}

PaneTable UpgradeBonusGridPanes() {
    static constexpr SkinCallback kPanes[] = {
        nullptr,
        upgradepanes::DrawBonusCursor,
        upgradepanes::DrawBonusPreview,
        upgradepanes::DrawBonusHint,
    };
    return kPanes;
}
