// Stand-in: the map target selection window does not exist, so no window is choosing and no command goes on.
#include "map/select_map_target.h"

int32_t GetSelectMapTargetMode(const KZT_UITask*) { return 0; }

bool KZT_UIT_SelectMapTarget::ContinueWithUnit(vela::mt::Coordinator*) { return false; }
bool KZT_UIT_SelectMapTarget::ContinueWithTags(TagListMng*) { return false; }
