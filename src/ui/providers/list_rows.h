// The skin callbacks that draw a list window: page frames, rows, the cursor bar and the column pages, and the
// drawing routines that other windows (map lists, sortie lists, list dialogs) share. Every callback takes a
// sub-part cell and the draw parameters whose data pointer is the list window, and puts the draw parameters back.
//
// Sub-parts are named by kind: text n (kind 14), number n (15), image n (20) and element n (21, program-drawn).
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>

#include "draw2d/skin/skin.h"

class KZT_UIT_SF_ListWindow;
namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

// Draw flags of the rows.
namespace listrow {
inline constexpr uint32_t kUnitData = 0x80000000;   // the data pointer is a unit
inline constexpr uint32_t kSquadData = 0x40000000;  // the data pointer is a squad
inline constexpr uint32_t kSecondCrew = 0x8000000;
inline constexpr uint32_t kGreyed = 0x10000;
inline constexpr uint32_t kInputOffBar = 0x100000;
inline constexpr uint16_t kDimBrightness = 96;
inline constexpr uint16_t kNoticeBrightness = 128;
inline constexpr int kMarkerToggleOffset = 3;  // marker images of a list with the marker toggle
}  // namespace listrow

// ---- shared routines ----
// The cell's part shifted down by the window's row x row pitch, pulsing with timer 6.
void DrawListCursorBar(SkinRecord cell, DrawParam* param);
// The cell's part moved down by index x step (normalised), pulsing with timer 6.
void DrawListImageShifted(SkinRecord cell, DrawParam* param, int index, float step);
void DrawListCursorBarShifted(SkinRecord cell, DrawParam* param);
// Image sub-part i of the referenced part selected when i is the sort row / the column page / the page's sort row.
void DrawListImageRows(SkinRecord cell, DrawParam* param);
void DrawListImageRowsAlt(SkinRecord cell, DrawParam* param);
void DrawPageSortLabels(SkinRecord cell, DrawParam* param);
// Program row n of the skin with {page + 1, page count}.
void DrawPageIndicatorRow(SkinRecord cell, DrawParam* param);
// Dims the row (flags 0xe0, brightness 96) of a unit whose squad is not disabled and has no action left and whose
// slot-0 unit belongs to the player's or a friendly side (0..3), unless the window's borrow flags say not to;
// otherwise clears the dim flags. Whether dimmed.
bool DimListRowForUnit(const vela::mt::Coordinator* unit, DrawParam* param, const KZT_UIT_SF_ListWindow* window);
// Whether a column-page row is dimmed: the window's group-dim option (option bit 8) is set and the unit's group
// record has flag 0x200.
bool IsGroupDimmedListRow(const vela::mt::Coordinator* unit, const KZT_UIT_SF_ListWindow* window);
bool DimListRowForTag(const rask::mt::TagDun* tag, DrawParam* param, const KZT_UIT_SF_ListWindow* window);
// Element `element` of the cell's part with `value` as data.
void RunListElementWithValue(SkinRecord cell, DrawParam* param, int element, int32_t value);
// Style above 2: element 3 with {a, b}; otherwise the element numbered by the style.
void RunListElementWithPair(SkinRecord cell, DrawParam* param, int32_t a, int32_t b, int style);
// The element numbered by the style when below 3, else element level + 2.
void RunListElementLevel(SkinRecord cell, DrawParam* param, int32_t level, int style);
// Element 1 when off, 2 when the flag is set, else 0.
void RunListElementFlag(SkinRecord cell, DrawParam* param, bool flag, bool off);
// A number sub-part, in colour 2 while game flag 33 is set.
void DrawListNumberPartStyled(SkinRecord part, int n, int32_t value, DrawParam* param);
// The same in the part the cell refers to.
void DrawListNumberStyled(SkinRecord cell, int n, int32_t value, DrawParam* param);
// The cell's part with the unit's robot id as data, pulsing with timer 7.
void DrawUnitSubPart(const vela::mt::Coordinator* unit, SkinRecord cell, DrawParam* param);
// Element 0 of the cell's part with the parameter record {1, 1, 25, 1} ({1, 1, 0, 1} for the launch list).
void RunFooterElement(SkinRecord cell, DrawParam* param);
void RunLaunchFooter(SkinRecord cell, DrawParam* param);

// ---- frames, panels, rows and pages ----
// A frame: element 0 with {page + 1, page count}, then each image sub-part n drawn by images[n] at its offset.
void DrawListFrameWith(SkinRecord cell, DrawParam* param, std::initializer_list<SkinCallback> images);
// Program row 0 with {page + 1, page count}, then at the offsets of the image sub-parts: the page tabs, the
// sort-row labels and the panel of the entry at the cursor (the kill list: the labels and the panel).
void DrawTeamListFrame(SkinRecord cell, DrawParam* param);
void DrawLaunchListFrame(SkinRecord cell, DrawParam* param);
void DrawKillListFrame(SkinRecord cell, DrawParam* param);
// The map's target lists: the page, the tabs, the sort-row labels, the entry at the cursor (its squad's first
// unit in the squad list) and, in image 3, the title a target list window was opened with.
void DrawTargetUnitPane(SkinRecord cell, DrawParam* param);
void DrawTargetTagPane(SkinRecord cell, DrawParam* param);
// The spirit target list's frame: the page, the tabs, the sort-row labels, the squad at the cursor and, in image 3,
// the caster pane of the command (map/spirits/spirit_target_draw.h).
void DrawSpiritTargetPane(SkinRecord cell, DrawParam* param);
// The target lists' frame: the skin's first textured quad with a colour per corner.
void DrawListFrame(SkinRecord cell, DrawParam* param);
void DrawPilotListFrame(SkinRecord cell, DrawParam* param);
void DrawTrainingListFrame(SkinRecord cell, DrawParam* param);
void DrawUpgradeListFrame(SkinRecord cell, DrawParam* param);
// The equipment-change list: the variant-parts text of the unit at the cursor and its elements.
void DrawEquipListFrame(SkinRecord cell, DrawParam* param);
// The enhancement list: the part names of the unit at the cursor, and a notice dimmed while no unit carries a part.
void DrawEnhanceListFrame(SkinRecord cell, DrawParam* param);
// The whole footer part with {1, 1, 25, 1}, dimmed (brightness 128) while no unit of the list carries a part.
void RunPartsFooter(SkinRecord cell, DrawParam* param);
// The entry at the cursor: its pilot's name, level and Will and its elements (the squad's first unit with `squad`).
void DrawSelectedEntryPane(SkinRecord cell, DrawParam* param, bool squad);
void DrawPilotPanel(SkinRecord cell, DrawParam* param);
void DrawTrainingPilotPanel(SkinRecord cell, DrawParam* param);
void DrawUpgradePanel(SkinRecord cell, DrawParam* param);
void DrawTransferPilotPanel(SkinRecord cell, DrawParam* param);
// The transfer's side layout ("KZFK_List_Nosekae2", robot-list window as data): image 0, then in image 1's part the
// robot list's current unit (element 0 dimmed while its pilot relation is linked to a reserved entry, element 1,
// pilot name, level, image 0 unless its pilot relation is linked); and the robot rows, dimmed without candidates.
void DrawTransferRobotPanel(SkinRecord cell, DrawParam* param);
void DrawTransferRobotRows(SkinRecord cell, DrawParam* param);
// The side layout's callback table: {none, DrawTransferRobotPanel, DrawTransferRobotRows}.
extern const SkinCallback kTransferRobotSideCallbacks[3];
void DrawUnitRows(SkinRecord cell, DrawParam* param);
void DrawPilotRows(SkinRecord cell, DrawParam* param);
void DrawTransferPilotRows(SkinRecord cell, DrawParam* param);
void DrawSquadRows(SkinRecord cell, DrawParam* param);
void DrawTrainingPilotRows(SkinRecord cell, DrawParam* param);
void DrawPartsRobotRows(SkinRecord cell, DrawParam* param);
// The rows of the map's target lists (the squad list shows each squad's first unit): per unit its robot name, icon
// and relation states and, when its squad is aboard a carrier, the carrier in element 2. The spirit target list's
// rows add the selection (image 2: 1 while the squad is in mode 2) and the pilot variant (image 3).
void DrawTargetUnitRows(SkinRecord cell, DrawParam* param);
void DrawTargetTagRows(SkinRecord cell, DrawParam* param);
void DrawSpiritTargetRows(SkinRecord cell, DrawParam* param);
// The spirit target list's key glyph: image 0 of the cell's part with the "Special1" key.
void DrawSpiritTargetListKey(SkinRecord cell, DrawParam* param);
// The rows of the pilot-select list dialogs (the list dialog as data pointer): the row pitch of text 0, kept as
// the dialog's; per entry its pilot's name, SP and maximum SP, dimmed while its row is disabled; an empty entry
// takes no row.
void DrawPilotSelectRows(SkinRecord cell, DrawParam* param);
// The robot lists' rows and column pages: the robot-list callbacks (music/screens/robot_list_callbacks.h) with each unit.
void DrawRobotRows(SkinRecord cell, DrawParam* param);
void DrawTransferRobotListRows(SkinRecord cell, DrawParam* param);
void DrawRobotPage1(SkinRecord cell, DrawParam* param);
void DrawRobotPage2(SkinRecord cell, DrawParam* param);
void DrawRobotPage3(SkinRecord cell, DrawParam* param);
void DrawRobotPage4(SkinRecord cell, DrawParam* param);
void DrawRobotPage5(SkinRecord cell, DrawParam* param);
// The part-slot column of a robot row: per slot 2 holding a part, 1 empty, 0 beyond the unit's usable slots.
void PartSlotValues(const vela::mt::Coordinator* unit, std::array<int32_t, 4>& slots);
void DrawUnitPageP1(SkinRecord cell, DrawParam* param);
void DrawUnitPageP2(SkinRecord cell, DrawParam* param);
void DrawUnitPageP3(SkinRecord cell, DrawParam* param);
void DrawUnitPageP4(SkinRecord cell, DrawParam* param);
void DrawUnitPageP5(SkinRecord cell, DrawParam* param);
void DrawSquadPageP1(SkinRecord cell, DrawParam* param);
void DrawSquadPageP2(SkinRecord cell, DrawParam* param);
void DrawSquadPageP3(SkinRecord cell, DrawParam* param);
void DrawSquadPageP4(SkinRecord cell, DrawParam* param);
void DrawSquadPageP5(SkinRecord cell, DrawParam* param);
void DrawPilotPage1(SkinRecord cell, DrawParam* param);
void DrawPilotPage4(SkinRecord cell, DrawParam* param);
void DrawUpgradePage(SkinRecord cell, DrawParam* param);
void DrawPilotPage2(SkinRecord cell, DrawParam* param);
void DrawPilotPage3(SkinRecord cell, DrawParam* param);
void DrawKillPage(SkinRecord cell, DrawParam* param);
void DrawShotDownPage(SkinRecord cell, DrawParam* param);

// The marker image value of a unit's row: the pilot marker, + 3 with the marker toggle.
int32_t ListRowMarkerValue(const vela::mt::Coordinator* unit, const KZT_UIT_SF_ListWindow* window);
