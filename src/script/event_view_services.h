// What the event view state asks of other layers besides the map camera and the squads: the player's map display
// options that an event switches off, the date display, the refresh of marked squads, and the release of the
// script's tag lists that do not carry over.
#pragma once
#include <cstdint>

class TagListMng;

// The map display options an event switches off while it runs: A0 and A1 (the first two bytes of the player's
// first map option group) and B0 (the first byte of the second group). The option settings have no such groups:
// the three bytes are kept here, 0 at start, and nothing else reads them.
enum class MapDisplayOption : int32_t { A0 = 0, A1 = 1, B0 = 2 };
uint8_t GetMapDisplayOption(MapDisplayOption option);
void SetMapDisplayOption(MapDisplayOption option, uint8_t value);

// The stage reset of the date display: the date caption closed, its text the current scenario's date text.
void UpdateNowDateFlag();
// Recomputes the parameters (RecomputeParameters with every source) of the unit in each slot of each squad of the
// list.
void RefreshMarkedTags(const TagListMng& list);

