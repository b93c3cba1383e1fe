// Stand-in: the equipment line draws nothing.
#include "unitdev/list_window.h"

void DrawEquipmentLine(SkinRecord, DrawParam*) {}
