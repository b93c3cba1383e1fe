// The script's tag lists: eight numbered lists of squads that event scripts build from the squads in play with the
// tag selectors, combine like sets and act on as a group. A list keeps its squads in the order they were added; a
// squad leaving the map stays in the lists. Lists live until the script clears them or the event that made them
// ends, unless marked to carry over, and the soft reset empties the work area. Main thread only.
#pragma once
#include <cstdint>

class TagListMng;
struct ScriptKey;

inline constexpr int32_t kTagListSlotCount = 8;

// A list with the squads in play that the key keeps, in the lowest free number; -1 when all eight exist.
int32_t CreateTagList(const ScriptKey& key);
// The list of the number; null for a number outside 0..7 or one that names no list.
TagListMng* GetTagList(int32_t list);
// Frees the list (its carry-over mark cleared); nothing for a number that names no list.
void ClearTagList(int32_t list);
// The list survives the end of events (numbers 0..7).
void SetTagListCarryOver(int32_t list);
bool IsTagListCarriedOver(int32_t list);

// The set operations with the squads in play that the key keeps: the list's new count; -1 when the number names no
// list, 0 for a number outside 0..7. Include appends those it lacks, exclude takes them out, squeeze keeps only them
// (list order kept).
int32_t IncludeInTagList(int32_t list, const ScriptKey& key);
int32_t ExcludeFromTagList(int32_t list, const ScriptKey& key);
int32_t SqueezeTagList(int32_t list, const ScriptKey& key);

// A tag-control slot for the list's first squad; -1 for a number that names no list or an empty list.
int32_t AssignFirstToTagCtrl(int32_t list);

// An event's start and end drop every list not marked to carry over; the soft reset forgets them all (the
// allocation registry's release frees them).
void DropUncarriedTagLists();
void ReleaseUncarriedTagLists();
void ResetTagListSlots();

// Whether a squad of the list plays an animation.
bool AnyTagAnimating(const TagListMng& list);
// The list SC_TAGLIST_WAIT_B waits on, and its test: busy while a squad of it animates; not for a number that names
// no list.
void WatchTagList(int32_t list);
bool IsWatchedTagListBusy();
