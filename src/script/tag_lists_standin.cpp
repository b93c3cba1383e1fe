// Stand-in: no script tag list is ever assigned, so every number finds none.
#include "script/tag_lists.h"

TagListMng* GetScriptTagList(int32_t /*list*/) { return nullptr; }
