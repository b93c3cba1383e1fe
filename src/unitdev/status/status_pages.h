// What the status screen's files share: the display records' answers, the page handler sequence, the encyclopedia
// runner, the help overlay's common part and the per-window handlers and pane tables.
#pragma once
#include "intermission/scenekit/scene_window_set.h"
#include "unitdev/status/status_screen.h"

#include <cstdint>
#include <span>

struct PilotObject;
struct RobotObject;
class PaneDrawContext;

// The display records of the state.
void ClearStatusDisplayRecords(StatusScreenState& state);
void BuildStatusDisplayRecords(StatusScreenState& state);
bool StatusRobotHasFeatures(const StatusScreenState& state);
const RobotObject* StatusRobot(const StatusScreenState& state);
const PilotObject* StatusPilot(const StatusScreenState& state);
// Spirit command `row` of the pilot record (the help item of the pilot help); null outside 0..5.
const SlotTextRecord* StatusSpiritItem(const StatusScreenState& state, int32_t row);
// The description of part slot `row`.
const char* StatusPartSlotHelpText(const StatusScreenState& state, int32_t row);
// The help text of robot feature entry `row`; "Com_Bar11" for a row without a feature.
void SetStatusFeatureHelpText(int32_t row);

// The eight robot feature icons: the feature slot each shows and the scene text that explains it.
inline constexpr int32_t kRobotFeatureIconCount = 8;
const char* RobotFeatureIconHelpKey(int32_t icon);
int32_t RobotFeatureIconSlot(int32_t icon);

// The mouse in the hit tests' space: x / 960 - 1 and y / 540 - 1.
struct StatusPointer {
    float x = 0;
    float y = 0;
    bool click = false;
    bool moved = false;
};
StatusPointer ReadStatusPointer();
inline bool InOpenRange(float v, float low, float high) { return low < v && v < high; }

// 1 when the paging (or the passive flag) took the frame.
int32_t HandleStatusUnitPaging();
// 1 when a mode switch (or the lock's buzzer) took the frame.
int32_t HandleStatusModeSwitch();
// The page handler sequence of the unit, pilot and robot pages.
int32_t RunStatusPageInput(int32_t mode);
// Ok on the pilot or robot page.
void StartStatusEncyclopedia(int32_t mode);
// One frame of an encyclopedia started from a page: -2 when it has ended (and is closed), else -1.
int32_t RunStatusEncyclopedia(int32_t kind);
// The handler of the second panels while an encyclopedia runs.
int32_t StatusEncyclopediaPanelInput(int32_t kind);

// The help overlay: entry from a page, and the Ok (key-help page) and Cancel (back to the page) of every help
// window; true when one of them took the frame.
void EnterStatusHelp(int32_t mode);
bool HandleStatusHelpOkCancel(const char* keyHelpPage);
// The help text: a scene text (all its lines), a skill slot's help text, or a plain text.
void SetStatusHelpSceneText(const char* key);
void SetStatusSkillHelpText(int32_t slot);
void SetStatusHelpText(const char* text);
// A help overlay's mouse grid: each column's left edge, width, row count and row pitch, its rows from `top` down.
struct StatusHelpGrid {
    std::span<const float> left;
    std::span<const float> width;
    std::span<const int32_t> rows;
    std::span<const float> pitch;
    float top = 0;
};
// The grid's cell under the pointer; false when it is on none.
bool StatusHelpGridCellAt(const StatusHelpGrid& grid, const StatusPointer& pointer, int32_t& column, int32_t& row);
// A help overlay's cell under the pointer: column and row, and on an icon row the icon; false when it is on none.
using StatusHelpCellAt = bool (*)(const StatusPointer& pointer, int32_t& column, int32_t& row, int32_t& icon);
// While no key moved the cursor from cell (column, row): a moved or clicked pointer on another cell takes the cursor
// there with the cursor sound. True when it did.
bool MoveStatusHelpToPointer(pelk::scene::statusinfo::SIHelpCursor& cursor, int32_t column, int32_t row,
                             StatusHelpCellAt cellAt);
// Up or down in column `column` of `rows` rows: the cursor sound and the row one on or back, wrapping.
void StepStatusHelpRow(pelk::scene::statusinfo::SIHelpCursor& cursor, int32_t column, int32_t row, bool down,
                       int32_t rows);
// Special2 between a help window and its skill list: the confirm sound, the cursor to cell (0, 0) unless it is in
// column 0, no icon and no item, `text` for the cell, and window `self` hidden for `other`.
void SwitchStatusHelpWindow(int32_t self, int32_t other, void (*text)());
// The shared skill-list grid of windows 19 and 21: 4 columns of 8 skill slots. `back` is the window Special2 returns
// to; `backText` refreshes that window's text for cell (0, row).
int32_t RunStatusSkillListInput(int32_t self, int32_t back, const char* keyHelpPage, void (*backText)());

// Per-window handlers.
int32_t UnitStatusPageInput();
int32_t UnitStatusHelpInput();
int32_t UnitStatusSkillListInput();
int32_t PilotStatusPageInput();
int32_t PilotStatusHelpInput();
int32_t PilotStatusSkillListInput();
int32_t RobotStatusPageInput();
int32_t RobotStatusHelpInput();
int32_t WeaponStatusPageInput();
int32_t WeaponStatusHelpInput();
// The help texts each page's overlay starts with.
void PrepareUnitStatusHelp();
void PreparePilotStatusHelp();
void PrepareRobotStatusHelp();
void PrepareWeaponStatusHelp();

// Pane tables of the windows (every entry the no-op pane where a page draws nothing).
void BuildStatusPaneTables();
void SetStatusPane(int32_t window, int32_t pane, SkinCallback drawer);
void RegisterUnitStatusPanes();
void RegisterPilotStatusPanes();
void RegisterRobotStatusPanes();
void RegisterWeaponStatusPanes();
PaneTable StatusPaneTable(int32_t window);
void DrawStatusTab(SkinRecord subPart, DrawParam* param);
// A help window's cursor bar: the pane's part run (pulsing) moved right and down by design pixels.
void DrawStatusCursorBar(SkinRecord subPart, DrawParam* param, float dxDesign, float dyDesign);
// The help windows' part elements 0 and 1 (element 1 with the value 26).
void DrawStatusHelpElements(SkinRecord subPart, DrawParam* param);
// The help text, or in the spirit column the explained spirit command's texts (the pilot and unit helps' pane 2).
void DrawStatusHelpTextOrItem(SkinRecord subPart, DrawParam* param);
// The skill-list grid's seven panes from pane `first`: names, help text, the four column bars, the elements.
void RegisterStatusSkillListPanes(int32_t window, int32_t first);
// The lists the robot page and the unit page share: part slots (text n, image m), robot features (text n, bordered
// while the feature mark is set) and the eight feature icons from image n.
void DrawPartSlotList(const RobotDisplayRecord& record, PaneDrawContext& ctx, int text, int image);
void DrawRobotFeatureList(const RobotDisplayRecord& record, PaneDrawContext& ctx, int text, bool bordered);
void DrawRobotFeatureIcons(const RobotDisplayRecord& record, PaneDrawContext& ctx, int firstImage);
// The robot's first ready special-motion level on element 0, while its motion feature is set; the second level
// likewise, while the second motion's feature is set.
void DrawStatusMotionLevel(SkinRecord subPart, DrawParam* param);
void DrawStatusSecondMotionLevel(SkinRecord subPart, DrawParam* param);
// The pilot's relation mark on image n (the pilot page's frame and the unit page).
void DrawStatusRelationMark(PaneDrawContext& ctx, int image);
// The skill names of slots first .. first + count - 1 in text n, coloured by item.
void DrawStatusSkillLines(PaneDrawContext& ctx, int first, int count, int n);
