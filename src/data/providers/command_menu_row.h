// The command menu window (task kind 3) as the task managers read it.
#pragma once
#include <cstdint>

class KZT_UITask;

// The menu row the command menu was opened with (7: the free cursor's menu, 3: a target's command menu).
int32_t GetCommandMenuRow(const KZT_UITask* menu);

inline constexpr int kCommandMenuTask = 3;

// The open parameters of a command menu: its row and a parameter of the opener (a carrier's squad list, ...).
struct CommandMenuOpenParams {
    int32_t menuRow = 0;
    void* openingParameter = nullptr;
};
inline constexpr int32_t kTargetCommandMenuRow = 3;
// The after-move menu (row 2 of a unit move window).
inline constexpr int32_t kAfterMoveMenuRow = 2;
// The value of message (0, 1) to a unit move window when its after-move menu has gone: the window that sends it
// and whether the move is undone (1).
struct AfterMoveReturn {
    KZT_UITask* sender = nullptr;
    int32_t undo = 0;
};
inline constexpr int32_t kFreeCursorMenuRow = 7;

// Asks the map sequence to end the unit's action for the task's command (a row-3 command menu among its ancestors
// ends a target's action, any other an ordinary one); nothing for null.
void EndUnitActionForTask(KZT_UITask* task);
