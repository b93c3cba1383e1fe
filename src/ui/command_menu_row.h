// The command menu window (task kind 3) as the task managers read it.
#pragma once
#include <cstdint>

class KZT_UITask;

// The menu row the command menu was opened with (7: the free cursor's menu, 3: a target's command menu).
int32_t GetCommandMenuRow(const KZT_UITask* menu);

inline constexpr int kCommandMenuTask = 3;
inline constexpr int32_t kTargetCommandMenuRow = 3;
inline constexpr int32_t kFreeCursorMenuRow = 7;
