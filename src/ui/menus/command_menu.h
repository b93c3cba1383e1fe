// Command menus: the vertical lists of commands of the map phase (for the whole map, for a unit) and of the sortie
// preparation. One window class serves all of them; its menu row picks a row of the command-menu kind table, which
// names the skin layout, the item table and an optional side panel. The window works out which items are shown and
// which of those are greyed, lays the rows out from the skin, moves its cursor by keys and mouse and runs the chosen
// item's handler, whose result becomes the window's update result.
#pragma once
#include "draw2d/skin/skin.h"
#include "rules/command_availability.h"
#include "data/providers/command_menu_row.h"
#include "ui/ui_task.h"

#include <cstdint>
#include <span>

class KZT_CommandMenuMng;
class KZT_UI_TaskMng;

// An item handler: (menu, task kind or mode, parameter) -> the menu's update result.
using CommandHandler = int32_t (*)(KZT_CommandMenuMng* menu, int32_t kindOrMode, void* parameter);

struct CommandMenuItem {
    const char* textKey = nullptr;  // system-text key of the label; null: an empty row
    int32_t index = 0;              // the item's number in its table, also its index in the availability record
    CommandHandler handler = nullptr;
    int32_t kindOrMode = 0;
    void* parameter = nullptr;
    uint8_t labelImage = 0;        // added to the skin part of the row labels
    uint8_t cursorLabelImage = 0;  // the same for the cursor row
    uint8_t toggle = 0;            // 1: switched between two states with left and right
    int32_t* toggleTarget = nullptr;
    int32_t silent = 0;  // non-zero: no decide sound
};

struct CommandMenuKind {
    const char* layoutKey = nullptr;
    const CommandMenuItem* items = nullptr;
    int32_t itemCount = 0;
    const char* panelKey = nullptr;  // side panel, or null
    SkinCallbacks panel = nullptr;
};

// The nine menu rows: 0 map, 1 unit, 2 unit (one-line layout), 3 a target's unit menu, 4 sortie, 5 preparation,
// 6 mother ship, 7 the free cursor's unit menu, 8 a target turn's unit menu.
std::span<const CommandMenuKind> CommandMenuKindTable();
inline constexpr int32_t kMapMenuRow = 0;
inline constexpr int32_t kUnitMenuRow = 1;
inline constexpr int32_t kOneLineUnitMenuRow = 2;
inline constexpr int32_t kSortieMenuRow = 4;
inline constexpr int32_t kPreparationMenuRow = 5;
inline constexpr int32_t kMotherShipMenuRow = 6;
inline constexpr int32_t kTargetTurnMenuRow = 8;

// The common base of the free cursor and the command menus: a window with a menu row (-1 until opened).
class KZT_CommandLauncher : public KZT_UITask_Wnd {
public:
    int32_t menuRow = -1;
};

class KZT_CommandMenuMng : public KZT_CommandLauncher {
public:
    // `parameters` points at CommandMenuOpenParams; null: nothing.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int unused) override;
    void Close(int unused) override;
    int OnMessage(int message, int operation, void* value) override;

    // The item index of the cursor row; the number of shown items when the cursor is past them.
    static int32_t GetCursorItem(const KZT_CommandMenuMng* menu);
    // Runs the cursor item as the decide key does, without sound; the handler's result.
    static int32_t ExecuteCursorItem(KZT_CommandMenuMng* menu, int32_t* item);
    // Line 0 of the item's label (the space text for the sky move item on a map whose side has flag 10).
    static const char* GetItemText(const KZT_CommandMenuMng* menu, int32_t item);
    // Re-read the row geometry and the hit area from the skin.
    static void MeasureRows(KZT_CommandMenuMng* menu);
    static void MeasureHitArea(KZT_CommandMenuMng* menu);

    const CommandMenuKind& Kind() const;
    bool IsShown(int32_t item) const { return item >= 0 && item < 64 && ((selectable | greyed) >> item & 1u) != 0; }
    bool IsGreyed(int32_t item) const { return item >= 0 && item < 64 && (greyed >> item & 1u) != 0; }

    int32_t toggleValue = 0;
    int32_t availability[kAvailabilityWords] = {};
    float frameX = 0, frameY = 0, frameWidth = 64, frameHeight = 64;
    float bottomGap = 0;
    uint16_t partIndex = 0;
    const CommandMenuKind* kinds = nullptr;
    uint64_t selectable = 0;
    uint64_t greyed = 0;
    int32_t visibleRows = 0;
    int32_t cursor = 0;
    float rowPitch = 0, firstRowTop = 0;
    float hitLeft = 0, hitTop = 0, hitWidth = 0, hitRowHeight = 0;
    int32_t openDelay = 0;
    uint8_t skipCounter = 0;
    uint8_t keepPulse = 0;
    uint8_t rebuild = 0;
    int32_t cameraCountdown = 0;
    void* openingParameter = nullptr;
    void* carriedList = nullptr;  // a squad list another window left for row 7's cancel (a TagListMng)

protected:
    int32_t Execute();
};

// The sortie preparation's menu: one static window the preparation scene opens and resets itself.
class KZT_SortieCommandMenu : public KZT_CommandMenuMng {
public:
    // Open delay 2; toggle, masks, cursor, rebuild flag, camera countdown and the other words cleared.
    static void Reset(KZT_SortieCommandMenu* menu);

    int32_t slotCount = 0;    // the sortie's slots; shown by the sortie panel in place of the turn number
    int32_t filledCount = 0;  // the slots holding a squad
};

// The visible row whose hit area holds the point (normalised units, exclusive bounds), or -1.
int32_t CommandMenuRowAt(const KZT_CommandMenuMng& menu, float x, float y);
// Rebuild the masks (the opening parameter given or null) and the layout.
void BuildCommandMenuItems(KZT_CommandMenuMng* menu, void* openingParameter);
void LayoutCommandMenu(KZT_CommandMenuMng* menu);
// The mask computation for callers without a window: the selectable mask; greyed and the availability record out.
uint64_t ComputeCommandMenuMasks(int32_t menuRow, void* openingParameter, vela::mt::Coordinator* unit,
                                 rask::mt::TagDun* tag, KZT_UI_TaskMng& mapManager, uint64_t& greyedOut,
                                 int32_t* availability);

// The first command menu on the parent chain, starting with the task itself; null when none.
KZT_CommandMenuMng* FindCommandMenuAncestor(KZT_UITask* task);
// Gives every command menu with a target on the task's parent chain (all, or those whose target is the tag) the
// new link through message (0, 0); the walk stops after the first such menu of row 7.
void RelinkCommandMenus(KZT_UITask* task, const KZT_TagCoordSet* link, const rask::mt::TagDun* tag);
bool IsCommandMenuRow3(KZT_UITask* task);
bool IsCommandMenuRow1(KZT_UITask* task);

// The menu's skin callbacks (1 rows, 2 cursor row, 3 marks) and the side panels.
void DrawCommandMenuRows(SkinRecord record, DrawParam* param);
void DrawCommandMenuCursor(SkinRecord record, DrawParam* param);
void DrawCommandMenuMarks(SkinRecord record, DrawParam* param);
void DrawCommandMenuExtraMarks(SkinRecord record, DrawParam* param);
void DrawMapMenuPanel(SkinRecord record, DrawParam* param);
void DrawSortieMenuPanel(SkinRecord record, DrawParam* param);

// Item tables of the menus (command_items.cpp).
std::span<const CommandMenuItem> MapCommandItems();
std::span<const CommandMenuItem> UnitCommandItems();
std::span<const CommandMenuItem> SortieCommandItems();
std::span<const CommandMenuItem> PreparationCommandItems();
std::span<const CommandMenuItem> MotherShipCommandItems();
inline constexpr int32_t kMoveItem = 2;      // unit items: move
inline constexpr int32_t kSkyLayerItem = 10;  // unit items: move to the sky
