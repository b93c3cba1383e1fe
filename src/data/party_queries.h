// Counts over the squads in play that the map windows read, and the party layer's rebuild over every squad.
#pragma once
#include <cstdint>

// Zeroes the four counts, then counts the in-play squads of each side group; returns how many groups are non-empty.
int32_t CountTagsPerSideGroup(int32_t (&counts)[4]);
// The side-0 squads in play that can still act this turn.
int32_t CountActionableSideZeroTags();
// Rebuilds the party layer over every squad.
void BuildAllTagsVectorAndRefresh();
