// The combine and separate confirmations of the map's unit commands. A robot-selection dialog (list definitions 28
// and 29) shows the chosen unit's gauges; choosing it opens the change preview (general dialogs 13 and 14) with
// the partner robot the change yields; its decide key asks the yes/no question, and yes either puts the squad back
// aboard (a combination confirmed from the free cursor's menu) or plays map effect 9 on the unit and then runs the
// change, its layer changes and the way back to the command menu.
#pragma once
#include <cstdint>

#include "draw2d/skin/skin.h"
#include "ui/dialogs/window_tables.h"

class KZT_UITask;
class KZT_UIT_DispDialog;
class KZT_UIT_MultiLineSelectDlg;

inline constexpr int32_t kCombineRobotListId = 28;
inline constexpr int32_t kSeparateRobotListId = 29;
inline constexpr int32_t kShapeChangeEffect = 9;

// Decide callbacks of definitions 28 and 29: the row becomes the dialog's link slot, the preview of kind 13 or 14
// opens over the dialog (which waits, its input delayed a frame), cue 18; 0 (the dialog stays open).
int ChooseCombineRobot(KZT_UIT_MultiLineSelectDlg* dialog, int32_t row, int32_t argument);
int ChooseSeparateRobot(KZT_UIT_MultiLineSelectDlg* dialog, int32_t row, int32_t argument);
// The preview of the change kind for the unit at the dialog's link: a display dialog of that id in the dialog's
// manager, child of the dialog, holding the first and second partner ids of the change query (-1 when it found
// nothing); the dialog waits behind it. Null when nothing could open.
KZT_UIT_DispDialog* OpenChangePreview(KZT_UITask* dialog, int32_t kind);
// The preview's two partner ids (-1 none).
int32_t ChangePreviewPartner(const KZT_UITask* preview, int index);

// Open callbacks of definitions 28 and 29: the option block cleared; the first unit of the list (a
// CoordinatorListMng) with its HP, maximum HP, EN and maximum EN as the shared gauge record, the dialog's only
// entry; 1, or 0 without unit. The separate one sets bit 0 of the option block's flag word when the unit does not
// act from the map.
int32_t LoadRobotGauges(KZT_UIT_MultiLineSelectDlg* dialog, void** items, void* data);
int32_t LoadRobotGaugesSeparate(KZT_UIT_MultiLineSelectDlg* dialog, void** items, void* data);
const UnitChoiceEntry& RobotGaugeRecord();

// Input of the previews. A preview that was asked to close stops drawing and ends (1). Cancel tells the parent
// (3), cue 7, 1; the decide key asks the row's three-line question (cursor on no) and waits for it, cue 18, 0.
int CombineDialogInput(KZT_UIT_DispDialog* dialog);
int SeparateDialogInput(KZT_UIT_DispDialog* dialog);
// The question's yes: the preview closes and cue 18 plays. A combination from the free cursor's menu puts the squad
// back aboard the menu's carrier (3); otherwise the change runs under the command menu after effect 9 (1).
int ConfirmChange(KZT_UITask* question);
// The change step of the effect wait (task kind 29), every frame once the effect has ended: 1 done, 2 close every
// task (the map sequence goes on to the action end), 3 close to the focus.
int RunShapeChange(KZT_UITask* wait);
// The done routine of a resulting unit's layer change: the command menu rebuilt; 2 after a combination from the
// after-move or the target's menu (the map sequence goes on to the action end), else 3.
int ShapeChangeLayerEnd(uint64_t* userWord, KZT_UITask* change);

// Elements 2, 3 and 4 of the previews' layout: the partner robot's unit (its pictures and robot name), its pilot
// (name, level, Will, picture and the four gauge values; the separate preview shows the maxima) and the title.
void DrawChangeRobot(SkinRecord element, DrawParam* param);
void DrawChangePilot(SkinRecord element, DrawParam* param);
void DrawChangeTitle(SkinRecord element, DrawParam* param);
extern const SkinCallback ChangePreviewPaneTable[8];

// Enters definitions 28 and 29 in the list family.
void RegisterRobotSelectLists();
