// The script's tag lists: the numbered lists of squads event scripts build and act on.
#pragma once
#include <cstdint>

class TagListMng;

// The list of the number; null for a number outside the work area or a list not assigned.
TagListMng* GetScriptTagList(int32_t list);
