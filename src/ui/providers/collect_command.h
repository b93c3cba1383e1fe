// The collect command of the unit menu: the collection window (task kind 38) as a child of the menu, and the
// select-map-tag window with the collection record under it.
#pragma once
#include <cstdint>

class KZT_CommandMenuMng;

int32_t OpenCollectCommand(KZT_CommandMenuMng* menu, int32_t kind, void* record);
