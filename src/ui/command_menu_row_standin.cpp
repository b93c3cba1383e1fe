// Stand-in: no command menu class exists, so no menu has a row.
#include "ui/command_menu_row.h"

int32_t GetCommandMenuRow(const KZT_UITask*) { return -1; }
