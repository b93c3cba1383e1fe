// Stand-in: no command menu class exists, so no menu has a row and no action ends.
#include "ui/command_menu_row.h"

int32_t GetCommandMenuRow(const KZT_UITask*) { return -1; }
void EndUnitActionForTask(KZT_UITask*) {}
