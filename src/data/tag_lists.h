// The global squad (tag) lists of the data model and the tag search's cache.
#pragma once

void ClearTagSearchCache();
void ClearTagSearchCacheAlt();
// Empties the three global tag lists (player tags, tags in play, all tags).
void ResetGlobalTagLists();
// Builds the player's squad lists.
void BuildPlayerTagsForward();
