// What the unit page and its help windows draw: pilot and robot on one sheet, read from the status screen's two
// display records and state.
#include "data/coordinator.h"
#include "data/windows/pilot_display.h"
#include "intermission/scenekit/pane_draw_context.h"
#include "rules/pilots/pilot_relations.h"
#include "rules/status/ailments.h"
#include "unitdev/status/status_pane_lines.h"
#include "unitdev/status/status_pages.h"

#include <array>

namespace {

using RankBytes = std::array<uint8_t, 4>;
// Stands for a missing pilot or robot. UnitSheetPane also compares against it, so a present pilot
// with four ranks of 5 is styled as missing too.
constexpr RankBytes kNoRanks = {5, 5, 5, 5};
constexpr uint32_t kNoneStyle = 0x10000;
constexpr uint32_t kTagWithRobot = 0x80000000u;
constexpr uint32_t kTagWithoutRobot = 0x40000000u;
// Positions 2 and 3 are swapped against the record: number 6 on the sheet shows stats[3] and
// number 7 shows stats[2].
constexpr int kUnitStatOrder[6] = {0, 1, 3, 2, 4, 5};
constexpr uint8_t kFeatureMarkBit = 0x04;
// Help cursor bars: design pixels per row of columns 0 to 3.
constexpr float kUnitHelpRowStep[4] = {48.0f, 64.0f, 54.0f, 54.0f};
constexpr float kUnitHelpIconStep = 70.0f;

const PilotDisplayRecord& UnitPilot() { return GetStatusScreenState().pilotRecord; }
const RobotDisplayRecord& UnitRobot() { return GetStatusScreenState().robotRecord; }

// Draws the element with the flags added for the call.
void WithFlags(DrawParam* param, uint32_t add, bool when, auto&& draw) {
    if (param == nullptr) return;
    // The flags are saved and put back so that the style covers this one draw and does not leak
    // into later elements of the pane. The draw runs whether or not the condition holds; only a
    // null param skips it.
    const uint32_t flags = param->flags;
    if (when) param->flags |= add;
    draw();
    param->flags = flags;
}

void DrawRanks(PaneDrawContext& ctx, const RankBytes& ranks, int n) {
    ctx.DrawElementWithData(const_cast<uint8_t*>(ranks.data()), 0, n);
}

// Draws from the records that Refresh built. A missing pilot or robot does not end the pane: the
// pointers in the records are tested, and many of the values are still drawn, with kNoneStyle
// added.
void UnitSheetPane(SkinRecord subPart, DrawParam* param) {
    const StatusScreenState& s = GetStatusScreenState();
    const PilotDisplayRecord& pilot = UnitPilot();
    const RobotDisplayRecord& robot = UnitRobot();
    PaneDrawContext ctx(subPart, param);
    if (param == nullptr) return;
    const bool hasPilot = pilot.pilot != nullptr;
    const bool hasRobot = robot.robot != nullptr;
    // A pilot whose definition is missing or has 0 as its first base stat still shows name, level,
    // will and sp, but its terrain ranks and six stats are styled as absent.
    const bool combatPilot = hasPilot && pilot.pilot->definition != nullptr && pilot.pilot->definition->baseStats[0] != 0;
    ctx.DrawText(hasPilot ? pilot.displayName.c_str() : GetNoPilotDisplayName(), 0, 0, false);
    ctx.DrawText(robot.name.c_str(), 1, 0, false);
    ctx.DrawIdElement(pilot.pilot, 0, 0);
    DrawStatusRelationMark(ctx, 0);
    // Ranks count from 1 and images from 0, so rank 1 uses image 0 and rank 0 draws nothing.
    if (pilot.killRank > 0) ctx.DrawImage(pilot.killRank - 1, 1, pilot.ability.state != 0);
    ctx.DrawUnitGauges(s.chosen, 0, 1);
    ctx.DrawElementOrNone(pilot.killCount, 0, 2);
    // The unit's combined ranks need both a robot and a pilot and a unit that fails
    // CanUnitUsePilotSkillsB; otherwise null is passed in place of the unit.
    const bool unitRanks = s.chosen != nullptr && s.chosen->HasRobotAndPilot() && !CanUnitUsePilotSkillsB(s.chosen);
    ctx.DrawUnitTerrainRanks(unitRanks ? s.chosen : nullptr, 0, 3);
    const RankBytes pilotRanks = combatPilot ? pilot.terrainRanks : kNoRanks;
    DrawRanks(ctx, pilotRanks, 4);
    WithFlags(param, kNoneStyle, pilotRanks == kNoRanks, [&] { DrawRanks(ctx, pilotRanks, 4); });
    const RankBytes robotRanks = hasRobot ? robot.terrainRanks : kNoRanks;
    DrawRanks(ctx, robotRanks, 5);
    if (hasRobot) {
        ctx.DrawTagElement(s.chosen, kTagWithRobot, 0, 6);
    } else {
        ctx.DrawTagElement(nullptr, kTagWithoutRobot, 0, 6);
    }
    DrawPaneNumber(ctx, pilot.level, 0);
    DrawPaneNumber(ctx, pilot.will, 1);
    WithFlags(param, kNoneStyle, !hasPilot, [&] { DrawPaneNumber(ctx, pilot.sp, 2); });
    WithFlags(param, kNoneStyle, !combatPilot, [&] {
        for (int i = 0; i < 6; ++i) {
            // The six stats take numbers 4 to 9, the robot's three values 10 to 12 and the
            // experience 13, so a longer loop here would run into the next group.
            ctx.DrawNumberSigned(pilot.stats.stats[kUnitStatOrder[i]], pilot.stats.changes[kUnitStatOrder[i]], 4 + i);
        }
    });
    WithFlags(param, kNoneStyle, !hasRobot, [&] {
        // combatStats holds three values followed by their three changes: number 11 shows
        // combatStats[1] with the change in combatStats[4].
        for (int i = 0; i < 3; ++i) ctx.DrawNumberSigned(robot.combatStats[i], robot.combatStats[3 + i], 10 + i);
    });
    // Part slots follow the shown unit, while the gauges, terrain ranks and tag above follow the
    // chosen one. The two differ when Refresh switched to a main unit.
    ctx.DrawPartSlotMarks(s.shown, 0, 7);
    DrawRobotFeatureIcons(robot, ctx, 2);
    DrawPaneNumber(ctx, pilot.expToNextLevel, 13);
}

void UnitBasePane(SkinRecord subPart, DrawParam* param) {
    const RobotDisplayRecord& robot = UnitRobot();
    // A base value of 0 leaves out the whole pane, the image and the other number included.
    if (robot.baseValue == 0) return;
    PaneDrawContext ctx;
    ctx.BeginWithOffset(subPart, param);
    ctx.DrawImage(0, 0, false);
    ctx.DrawElementWithValue(robot.baseValue, 0, 0);
    DrawPaneNumber(ctx, robot.definitionByte108, 0);
    DrawPaneNumber(ctx, robot.baseValue, 1);
}

// A listed robot feature carries the mark bit.
bool RobotFeaturesHaveMark(const RobotAbilityList& features) {
    // The loop is limited twice, by the listed count and by the maximum, so a larger count does
    // not take it past the listed entries.
    for (int i = 0; i < features.listedCount && i < kRobotAbilityListedMax; ++i) {
        if ((features.entries[i].flags & kFeatureMarkBit) != 0) return true;
    }
    return false;
}

// The status marks of panes 3 to 10.
bool StatusMark(int pane) {
    const StatusScreenState& s = GetStatusScreenState();
    const PilotDisplayRecord& pilot = UnitPilot();
    const RobotObject* robot = UnitRobot().robot;
    // The case numbers are the pane numbers used in RegisterUnitStatusPanes. A pane registered
    // without a case here falls to the default and stays empty.
    switch (pane) {
    case 3: return RobotFeaturesHaveMark(UnitRobot().features);
    case 4: return pilot.skillActive != 0;
    case 5: return s.squadUnitMark != 0;
    case 6: return GetPilotAilmentLevel(pilot.pilot, 8) > 0;
    case 7: return pilot.ailmentMark != 0;
    case 8: return GetRobotAilmentLevel(robot, 4) > 0;
    case 9: return GetRobotAilmentLevel(robot, 2) > 0;
    case 10: return GetRobotAilmentLevel(robot, 7) > 0;
    default: return false;
    }
}

// A pane drawer is not told which pane it draws, so the number is a template argument and each
// mark gets a function of its own.
template <int Pane>
void UnitStatusMarkPane(SkinRecord subPart, DrawParam* param) {
    if (!StatusMark(Pane)) return;
    PaneDrawContext ctx(subPart, param);
    ctx.DrawImage(0, 0, true);
}

void UnitHeroPane(SkinRecord subPart, DrawParam* param) {
    const int16_t hero = UnitPilot().heroSetting;
    // Only negative settings mean that there is nothing to draw; 0 is a valid value and is drawn.
    if (hero < 0) return;
    PaneDrawContext ctx(subPart, param);
    ctx.DrawElementWithValue(hero, 0, 0);
}

// Spirit names of slots first .. first + 2 in text n.
void DrawSpiritNames(PaneDrawContext& ctx, int first, int count, int n) {
    DrawParam* param = ctx.Param();
    if (param == nullptr) return;
    ctx.SetTextElement(n);
    // Each name moves param->y down one line. The start is put back at the end, because the
    // callers go on drawing with the same param and the next list has to begin at the same height.
    const float top = param->y;
    // First 3 with count 3 covers slots 3, 4 and 5; the second test stops at the end of the spirit
    // slots whatever the count is.
    for (int slot = first; slot < first + count && slot < kSpiritSlotViewCount; ++slot) {
        ctx.DrawText(UnitPilot().spirits[static_cast<std::size_t>(slot)].title.c_str(), n, 0, false);
        param->y += ctx.linePitch;
    }
    param->y = top;
}

void UnitSecondPanelPane(SkinRecord subPart, DrawParam* param) {
    const StatusScreenState& s = GetStatusScreenState();
    const RobotDisplayRecord& robot = UnitRobot();
    PaneDrawContext ctx(subPart, param);
    DrawStatusSkillLines(ctx, 0, 8, 0);
    // Without a robot the feature and part lists are left out, while the pilot's skills and spirit
    // names are still drawn.
    if (robot.robot != nullptr) {
        DrawRobotFeatureList(robot, ctx, 3, s.featureMark != 0);
        DrawPartSlotList(robot, ctx, 4, 0);
    }
    // The page splits the spirit commands into two texts of three, whereas the help window lists
    // them in one text.
    DrawSpiritNames(ctx, 0, 3, 1);
    DrawSpiritNames(ctx, 3, 3, 2);
}

void UnitHelpListPane(SkinRecord subPart, DrawParam* param) {
    const StatusScreenState& s = GetStatusScreenState();
    const RobotDisplayRecord& robot = UnitRobot();
    PaneDrawContext ctx(subPart, param);
    DrawStatusSkillLines(ctx, 0, 8, 0);
    // Texts 1, 2 and 3 here are spirit commands, part slots and features, the same order as the
    // cursor columns in UnitStatusHelpCellText. The unit page numbers them differently, with
    // features in text 3 and parts in text 4.
    DrawSpiritNames(ctx, 0, kSpiritSlotViewCount, 1);
    if (robot.robot != nullptr) {
        DrawPartSlotList(robot, ctx, 2, 0);
        DrawRobotFeatureList(robot, ctx, 3, s.featureMark != 0);
    }
    ctx.DrawPartSlotMarks(s.shown, 0, 0);
    DrawRobotFeatureIcons(robot, ctx, 1);
}

// Column c's row bar (rows below `rows` only).
template <int Column, int Rows>
void UnitHelpRowBar(SkinRecord subPart, DrawParam* param) {
    const pelk::scene::statusinfo::SIHelpCursor& cursor = GetStatusScreenState().helpCursor;
    // Past the last text row the bar disappears and the panes for the icons take over. In column
    // 2, row 3 shifts the bar by 3 * 54 = 162 design pixels and row 4 draws none.
    if (cursor.Column() != Column || cursor.Row() >= Rows) return;
    DrawStatusCursorBar(subPart, param, 0.0f, static_cast<float>(cursor.Row()) * kUnitHelpRowStep[Column]);
}

template <int Row>
void UnitHelpIconBar(SkinRecord subPart, DrawParam* param) {
    const pelk::scene::statusinfo::SIHelpCursor& cursor = GetStatusScreenState().helpCursor;
    if (cursor.Column() != 3 || cursor.Row() != Row) return;
    // Icon rows move the bar sideways: icon 3 lies 3 * 70 = 210 design pixels to the right of icon
    // 0.
    DrawStatusCursorBar(subPart, param, static_cast<float>(cursor.iconIndex) * kUnitHelpIconStep, 0.0f);
}

void UnitHelpPartsIcon(SkinRecord subPart, DrawParam* param) {
    const pelk::scene::statusinfo::SIHelpCursor& cursor = GetStatusScreenState().helpCursor;
    // This cell is a single icon, so the bar needs no offset from the pane's own position.
    if (cursor.Column() == 2 && cursor.Row() == 4) DrawStatusCursorBar(subPart, param, 0.0f, 0.0f);
}

}  // namespace

// Runs from BuildStatusPaneTables after the default fill. Panes not named here, such as 13 of the
// unit window, keep the default entry.
void RegisterUnitStatusPanes() {
    SetStatusPane(statuswin::kUnitA, 1, UnitSheetPane);
    SetStatusPane(statuswin::kUnitA, 2, UnitBasePane);
    SetStatusPane(statuswin::kUnitA, 3, UnitStatusMarkPane<3>);
    SetStatusPane(statuswin::kUnitA, 4, UnitStatusMarkPane<4>);
    SetStatusPane(statuswin::kUnitA, 5, UnitStatusMarkPane<5>);
    SetStatusPane(statuswin::kUnitA, 6, UnitStatusMarkPane<6>);
    SetStatusPane(statuswin::kUnitA, 7, UnitStatusMarkPane<7>);
    SetStatusPane(statuswin::kUnitA, 8, UnitStatusMarkPane<8>);
    SetStatusPane(statuswin::kUnitA, 9, UnitStatusMarkPane<9>);
    SetStatusPane(statuswin::kUnitA, 10, UnitStatusMarkPane<10>);
    SetStatusPane(statuswin::kUnitA, 11, DrawStatusMotionLevel);
    SetStatusPane(statuswin::kUnitA, 12, DrawStatusSecondMotionLevel);
    SetStatusPane(statuswin::kUnitA, 14, UnitHeroPane);
    SetStatusPane(statuswin::kUnitB, 1, UnitSecondPanelPane);
    SetStatusPane(statuswin::kHelpUnit, 1, UnitHelpListPane);
    SetStatusPane(statuswin::kHelpUnit, 2, DrawStatusHelpTextOrItem);
    // The row limits 8, 6, 4 and 4 must agree with kUnitHelpMouseRows. Together with the icon
    // panes 7 to 9 they cover every cell of the help cursor exactly once, so one bar is drawn at a
    // time.
    SetStatusPane(statuswin::kHelpUnit, 3, UnitHelpRowBar<0, 8>);
    SetStatusPane(statuswin::kHelpUnit, 4, UnitHelpRowBar<1, 6>);
    SetStatusPane(statuswin::kHelpUnit, 5, UnitHelpRowBar<2, 4>);
    SetStatusPane(statuswin::kHelpUnit, 6, UnitHelpRowBar<3, 4>);
    SetStatusPane(statuswin::kHelpUnit, 7, UnitHelpIconBar<4>);
    SetStatusPane(statuswin::kHelpUnit, 8, UnitHelpIconBar<5>);
    SetStatusPane(statuswin::kHelpUnit, 9, UnitHelpPartsIcon);
    SetStatusPane(statuswin::kHelpUnit, 10, DrawStatusHelpElements);
}
