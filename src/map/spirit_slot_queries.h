// Small services around spirit commands on the map: whether a pilot can use a spirit command (for the unit search),
// putting the acting unit's squad back on the map once a spirit command is carried out, and bringing a unit list
// (or the list of units on the map) up to date before a window walks it.
#pragma once
#include <cstdint>

#include "data/lists/unit_list_mng.h"

struct PilotObject;

// 0 when the spirit rows are missing, the index lies outside them or the row is not marked usable by players;
// 2 without a pilot; 1 for a pilot without runtime data. Otherwise, of the pilot's first enabled slot holding the
// index: 2 when its display state (low four bits) is above 5, else 1; 1 when no enabled slot holds it.
int32_t GetSpiritSlotAvailability(int32_t index, const PilotObject* pilot);
// The on-map byte of the unit's squad: 0 while the unit is aboard a carrier, else 1. Nothing without a unit. Always
// false.
bool RestoreUnitTagOnMapFlag(vela::mt::Coordinator* unit);
// With a list: walks it from before its first element to its end (its cursor ends past the last element). Without
// one: fetches the list of units on the map, which is rebuilt first when its refresh bit is set.
void RebuildUnitListOnMap(CoordinatorListMng* list);
