// Stand-in: list cells draw nothing.
#include "unitdev/list_window.h"

void DrawListImageShifted(SkinRecord, DrawParam*, int, float) {}

void DrawEquipmentLine(SkinRecord, DrawParam*) {}
